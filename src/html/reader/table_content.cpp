// The reader's tables: TABLE with its rows, cells and caption, nested tables,
// and the recovery from rows and cells that are never closed.
#include <memory>
#include <string>

#include "html/document/section_list.h"
#include "html/document/table.h"
#include "html/document/table_block.h"
#include "html/reader/html_reader.h"
#include "platform/code_page.h"

namespace {

// What ends the content of a cell or a caption, and text met between cells.
const TSymbolSet CellEndSymbols = {symEndTable, symTD,    symEndTD,   symTR,        symEndTR,
                                   symTH,       symEndTH, symCaption, symEndCaption};

// VALIGN values are compared on this many characters.
constexpr std::size_t MaxVAlignLength = 9;

}  // namespace

// The table being read: the open row and cell belong to it until they are
// handed to the table, so that an error while they are read frees them.
struct THtmlReader::TTableState {
  TCellBasic* Enclosing = nullptr;
  ThtmlTable* Table = nullptr;
  std::unique_ptr<TCellList> Row;
  std::unique_ptr<TCellObj> Cell;
  uint8_t RowAlignment = caMiddle;
  // The style-stack level below the open row's entry.
  int Level = 0;
};

uint8_t THtmlReader::VAlignAttribute(uint8_t Default) const {
  TAttribute* attr = nullptr;
  if (!TagAttributes || !TagAttributes->FindAttribute(symVAlign, attr)) return Default;
  const std::string value = platform::LowerCase1251(attr->Value.substr(0, MaxVAlignLength));
  if (value == "top" || value == "baseline") return caTop;
  if (value == "middle") return caMiddle;
  if (value == "bottom") return caBottomAttribute;
  return Default;
}

void THtmlReader::EndTableCell(TTableState& Table) {
  if (CurCell == nullptr) return;
  FinishSection();
  if (Table.Cell) {
    DropLastBottomMargin(Table.Cell->Cell.get());
    if (Table.Row) Table.Row->Add(Table.Cell.release());
  }
  Table.Cell.reset();
  CurCell = nullptr;
}

void THtmlReader::EndTableRow(TTableState& Table) {
  if (!Table.Row) return;
  EndTableCell(Table);
  Table.Table->Rows.Add(Table.Row.release());
  while (PropStackLastIndex() > Table.Level) PopTopProperties();
}

void THtmlReader::ParseTableCell(TTableState& Table) {
  if (InLink) EndAnchor();
  TAttribute* attr = nullptr;
  BuildAskedSection();
  NoWrapMode = TagAttributes && TagAttributes->FindAttribute(symNoWrap, attr);
  if (Table.Row) {
    EndTableCell(Table);
    // The row's own entry stays.
    while (PropStackLastIndex() > Table.Level + 1) PopTopProperties();
  } else {
    Table.RowAlignment = caMiddle;
    Table.Level = PropStackLastIndex();
    PushProperties("tr", std::string(), std::string(), nullptr);
    Table.Row = std::make_unique<TCellList>(nullptr, TopProp());
  }
  const bool header = CurSymbol == symTH;
  PushProperties(header ? "th" : "td", TagClass(), TagId(), TagInlineStyle());
  ApplyAlignAttribute();
  if (TProperties* top = TopProp(); top && top->Slots[piTextAlign].IsText("none"))
    top->AssignOnce(TPropertyValue::Text(header ? "center" : "left"), piTextAlign);
  Table.Cell = std::make_unique<TCellObj>(DocList, VAlignAttribute(Table.RowAlignment),
                                          TagAttributes.get(), TopProp());
  CurCell = Table.Cell->Cell.get();
  SkipBlanks();
  NextToken();
  ParseBody(CellEndSymbols);
}

void THtmlReader::ParseTableRow(TTableState& Table) {
  if (InLink) EndAnchor();
  EndTableRow(Table);
  Table.Level = PropStackLastIndex();
  PushProperties("tr", TagClass(), TagId(), TagInlineStyle());
  ApplyAlignAttribute();
  Table.Row = std::make_unique<TCellList>(TagAttributes.get(), TopProp());
  Table.RowAlignment = VAlignAttribute(caMiddle);
  NextToken();
}

void THtmlReader::ParseTableCaption(TTableState& Table) {
  if (InLink) EndAnchor();
  BuildAskedSection();
  NoWrapMode = false;
  EndTableCell(Table);
  TAttribute* attr = nullptr;
  if (TagAttributes && TagAttributes->FindAttribute(symAlign, attr))
    Table.Table->CaptionOnTop = platform::LowerCase1251(attr->Value) != "bottom";
  CurCell = Table.Table->Caption->Cell.get();
  PushProperties("caption", TagClass(), TagId(), TagInlineStyle());
  NextToken();
  ParseBody(CellEndSymbols);
  FinishSection();
  PopPropertiesFor("caption");
  CurCell = nullptr;
  if (CurSymbol == symEndCaption) NextToken();
}

// An error cut the table short: the row and cell still open go, and nothing
// of the document's lists keeps pointing into them.
void THtmlReader::DiscardOpenCells(TTableState& Table) {
  CurCell = nullptr;
  auto forget = [this](TCellObj* Cell) {
    if (Cell == nullptr || DocList == nullptr) return;
    for (TSectionBase* section : *Cell->Cell) DocList->ForgetSection(section);
  };
  forget(Table.Cell.get());
  if (Table.Row)
    for (TCellObj* cell : *Table.Row) forget(cell);
  Table.Cell.reset();
  Table.Row.reset();
}

// Whatever road leaves the table, the part read so far joins the cell that
// holds it.
void THtmlReader::CloseTable(TTableState& Table, std::unique_ptr<TTableBlock>& Block,
                             bool SavedNoWrap) {
  PopPropertiesFor("table");
  CurCell = Table.Enclosing;
  if (CurCell != nullptr) {
    CurCell->AddSection(Block.release());
  } else if (DocList != nullptr) {
    DocList->ForgetSection(Block.get());
    Block.reset();
  }
  BuildAskedSection();
  NoWrapMode = SavedNoWrap;
}

// Text between cells goes before the table, into the cell that holds it.
void THtmlReader::ParseTextBetweenCells(TTableState& Table) {
  if (Table.Enclosing == nullptr) return NextToken();
  TCellBasic* saved = CurCell;
  CurCell = Table.Enclosing;
  ParseBody(CellEndSymbols);
  FinishSection();
  CurCell = saved;
}

void THtmlReader::ParseTable() {
  if (TNestingGuard::Full(*this)) return NextToken();
  TNestingGuard guard(*this);
  if (InLink) EndAnchor();
  FinishSection();
  TTableState table;
  table.Enclosing = CurCell;
  const bool savedNoWrap = NoWrapMode;
  CurCell = nullptr;
  PushProperties("table", TagClass(), TagId(), TagInlineStyle());
  table.Table = new ThtmlTable(DocList, TagAttributes.get(), TopProp(), table.Enclosing);
  auto block = std::make_unique<TTableBlock>(DocList, TopProp(), table.Enclosing, table.Table,
                                             TagAttributes.get());
  block->ContentCell->AddSection(table.Table);
  if (!block->IsFloated() && InsideCenter()) block->Centered = true;
  table.RowAlignment = caMiddle;
  table.Level = PropStackLastIndex();

  NextToken();
  try {
    while (CurSymbol != symEndTable && CurSymbol != symEof) {
      switch (CurSymbol) {
        case symTD:
        case symTH:
          ParseTableCell(table);
          break;
        case symEndTD:
        case symEndTH:
          EndTableCell(table);
          NextToken();
          break;
        case symTR:
          ParseTableRow(table);
          break;
        case symEndTR:
          if (InLink) EndAnchor();
          EndTableRow(table);
          NextToken();
          break;
        case symCaption:
          ParseTableCaption(table);
          break;
        case symText:
          ParseTextBetweenCells(table);
          break;
        default:
          // Other tags between cells are dropped.
          NextToken();
          break;
      }
    }
    if (InLink) EndAnchor();
    EndTableCell(table);
    EndTableRow(table);
  } catch (...) {
    DiscardOpenCells(table);
    CloseTable(table, block, savedNoWrap);
    throw;
  }
  CloseTable(table, block, savedNoWrap);
  NextToken();
}
