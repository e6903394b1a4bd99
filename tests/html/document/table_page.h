#pragma once
// A page with tables read into a document of its own and laid out, with its
// tables, rows and cells at hand.

#include <string>
#include <vector>

#include "html/document/block_page.h"
#include "html/document/table.h"
#include "html/document/table_block.h"

// A folder host that also keeps the layout errors the document reports.
class TTableHost : public TFolderHost {
 public:
  std::vector<std::string> LayoutErrors;
  void ReportLayoutError(const std::string& Message) override { LayoutErrors.push_back(Message); }
};

// The tables of a cell, of the blocks in it and of the cells of those tables, outer
// ones first, in document order.
inline void CollectTables(const TCellBasic* Cell, std::vector<ThtmlTable*>& Out) {
  for (TSectionBase* S : *Cell) {
    if (auto* T = dynamic_cast<ThtmlTable*>(S)) {
      Out.push_back(T);
      CollectTables(T->Caption->Cell.get(), Out);
      for (TCellList* Row : T->Rows)
        for (TCellObj* C : *Row)
          if (C) CollectTables(C->Cell.get(), Out);
    } else if (auto* B = dynamic_cast<TBlock*>(S)) {
      CollectTables(B->ContentCell.get(), Out);
    }
  }
}

// Holds the host, so that it is made before the page reads into it.
struct TTableHostHolder {
  TTableHost ErrorHost;
};

class TTablePage : public TTableHostHolder, public TBlockPage {
 public:
  explicit TTablePage(const std::string& Html, int Width = 400)
      : TBlockPage(Html, Width, &ErrorHost) {}

  std::vector<ThtmlTable*> Tables() const {
    std::vector<ThtmlTable*> Out;
    CollectTables(&Doc, Out);
    return Out;
  }
  ThtmlTable* Table(size_t Index = 0) const {
    auto All = Tables();
    return Index < All.size() ? All[Index] : nullptr;
  }
  TTableBlock* BlockOf(const ThtmlTable* T) const {
    for (TBlock* B : Blocks())
      if (auto* TB = dynamic_cast<TTableBlock*>(B); TB && TB->Table == T) return TB;
    return nullptr;
  }
};

// The cell that starts at Row, Column of the grid, or null.
inline TCellObj* CellAt(const ThtmlTable& T, int Row, int Column) {
  if (Row >= T.Rows.Count()) return nullptr;
  const TCellList* R = T.Rows.Items(Row);
  return Column < R->Count() ? R->Items(Column) : nullptr;
}

// The top of the first line of a cell's content, in document coordinates.
inline int ContentTop(const TCellObj& C) {
  for (TSectionBase* S : *C.Cell) return S->LayoutY;
  return -1;
}
