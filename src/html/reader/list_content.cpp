// The reader's lists: OL, UL, DIR, MENU and DL (and ADDRESS and BLOCKQUOTE, read the
// same way), with their items LI, DD and DT, nested lists, START and TYPE.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <string>

#include "html/core/html_symbols.h"
#include "html/document/block.h"
#include "html/document/list_item.h"
#include "html/document/section_list.h"
#include "html/reader/html_reader.h"

namespace {

// Met directly after a list's start tag, these close the list at once.
const TSymbolSet ListCloseSymbols = {symEndOL,   symEndUL, symEndDir,
                                     symEndMenu, symEndDL, symEndBlockQuote};
// Added to the terminators of CENTER, DIV and FORM content read inside a list.
const TSymbolSet ListBlockSymbols = {symEndOL, symLI, symEndUL, symEndDir,        symEndMenu,
                                     symEndDL, symDD, symDT,    symEndBlockQuote, symEof};
// Added to the terminators of block content read inside a list item. The lists' end
// tags stop it too, so that a list whose last item holds a DIV still ends at its end
// tag and does not take the rest of the page into that item.
const TSymbolSet ItemBlockSymbols = {symOL,     symLI,      symUL,    symDir,          symMenu,
                                     symDL,     symDD,      symDT,    symEndOL,        symEndUL,
                                     symEndDir, symEndMenu, symEndDL, symEndBlockQuote};

const TSymbolSet ListStartSymbols = {symOL, symUL, symDir, symMenu, symDL};

// Inline content of an item: a paragraph's, with headings and tables; a list also
// takes rules, PRE and the end of a heading among its own text.
const TSymbolSet ItemInlineSymbols =
    InlineSymbols - TSymbolSet{symUnknownTag} + TSymbolSet{symH, symTable};
const TSymbolSet ListInlineSymbols = ItemInlineSymbols + TSymbolSet{symEndH, symHR, symPre};

// Lists whose items show markers, and whose content is indented for them.
bool IsMarkedList(THtmlSymbol Sym) {
  return Sym == symOL || Sym == symUL || Sym == symDir || Sym == symMenu;
}

// A START value as written, held within 32 bits.
int32_t StartNumber(const TAttribute& Attr) {
  if (Attr.IntValue > -MaxAttributeNumber && Attr.IntValue < MaxAttributeNumber)
    return Attr.IntValue;
  // The token layer holds large numbers back; the list takes the page's own.
  std::size_t I = 0;
  const std::string& Text = Attr.Value;
  while (I < Text.size() && Text[I] == ' ') ++I;
  const bool Negative = I < Text.size() && Text[I] == '-';
  if (I < Text.size() && (Text[I] == '-' || Text[I] == '+')) ++I;
  int64_t V = 0;
  for (; I < Text.size() && std::isdigit(static_cast<unsigned char>(Text[I])); ++I)
    V = std::min<int64_t>(V * 10 + (Text[I] - '0'), int64_t(INT32_MAX) + 1);
  if (Negative) V = -V;
  return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX));
}

}  // namespace

bool THtmlReader::ParseList(THtmlSymbol ListSym, const TSymbolSet& Terminators) {
  // Too deep: the caller reads past the start tag as if it were not there.
  if (TNestingGuard::Full(*this)) return true;
  TNestingGuard guard(*this);
  int32_t number = 1;
  char type = '1';
  bool plain = false;
  for (int i = 0; i < TagAttributes->Count(); ++i) {
    const TAttribute* attr = TagAttributes->Items(i);
    if (ListSym == symOL && attr->Symbol == symStart) {
      const int32_t start = StartNumber(*attr);
      if (start >= 0) number = start;
    } else if (ListSym == symOL && attr->Symbol == symType && !attr->Value.empty()) {
      type = attr->Value[0];
    } else if (ListSym == symUL && attr->Symbol == symPlain) {
      plain = true;
    }
  }
  FinishSection();
  const std::string tag = SymbolToTagName(ListSym);
  PushElement(tag);
  TCellBasic* holder = CurCell;
  if (holder != nullptr) {
    auto* block = new TBlock(DocList, TopProp(), holder);
    block->IsListBlock = IsMarkedList(ListSym);
    holder->AddSection(block);
    CurCell = block->ContentCell.get();
  }
  NextToken();
  if (ListCloseSymbols.Contains(CurSymbol)) {
    PopPropertiesFor(tag);
    CurCell = holder;
    return true;
  }
  const THtmlSymbol endSym = EndSymbolOf(ListSym);
  while (CurSymbol != endSym && CurSymbol != symEof) {
    const THtmlSymbol sym = CurSymbol;
    if (sym == symP) {
      // A P that ends the enclosing content ends the list before it.
      if (Terminators.Contains(sym)) break;
      ParseParagraph(Terminators);
    } else if (sym == symLI || sym == symDD || sym == symDT) {
      ParseListItem(ListSym, sym, number, type, plain, Terminators);
      if (number < INT32_MAX) ++number;
    } else if (ListStartSymbols.Contains(sym) || sym == symAddress || sym == symBlockQuote) {
      if (ParseList(sym, Terminators)) NextToken();
    } else if (sym == symCenter || sym == symDiv || sym == symForm) {
      if (Terminators.Contains(sym)) break;
      ParseBody(ListBlockSymbols + Terminators);
    } else if (ListInlineSymbols.Contains(sym)) {
      // Text outside the items goes into a section of the list's own.
      ParseInline();
    } else if (Terminators.Contains(sym)) {
      break;
    } else {
      NextToken();
    }
  }
  FinishSection();
  DropLastBottomMargin(CurCell);
  PopPropertiesFor(tag);
  CurCell = holder;
  // What ended the enclosing content (a TD, an end DIV) stays for it to see.
  return CurSymbol == endSym || CurSymbol == symEof;
}

void THtmlReader::ParseListItem(THtmlSymbol ListSym, THtmlSymbol ItemSym, int32_t Number,
                                char TypeChar, bool Plain, const TSymbolSet& Terminators) {
  if (TNestingGuard::Full(*this)) return NextToken();
  TNestingGuard guard(*this);
  FinishSection();
  const std::string tag = ItemSym == symDD ? "dd" : ItemSym == symDT ? "dt" : "li";
  PushElement(tag);
  TCellBasic* holder = CurCell;
  if (holder != nullptr) {
    auto* item = new TBlockLI(DocList, TopProp(), holder, ListSym, Plain, TypeChar, Number);
    holder->AddSection(item);
    CurCell = item->ContentCell.get();
  }
  StartSection(nullptr);
  SkipBlanks();
  NextToken();
  // In a real list a P is part of the item; elsewhere it ends the item.
  const bool paragraphsInside = IsMarkedList(ListSym) || ListSym == symDL;
  for (;;) {
    const THtmlSymbol sym = CurSymbol;
    if (sym == symP) {
      if (!paragraphsInside) break;
      ParseParagraph(TSymbolSet());
    } else if (ItemInlineSymbols.Contains(sym)) {
      ParseInline();
    } else if (ListStartSymbols.Contains(sym)) {
      const bool readPast = ParseList(sym, Terminators);
      DropLastBottomMargin(CurCell);
      if (readPast) NextToken();
    } else if (sym == symAddress || sym == symBlockQuote || sym == symCenter || sym == symForm ||
               sym == symDiv) {
      if (Terminators.Contains(sym)) break;
      ParseBody(ItemBlockSymbols + Terminators);
    } else if (sym == symUnknownTag) {
      NextToken();
    } else {
      break;
    }
  }
  FinishSection();
  DropLastBottomMargin(CurCell);
  PopPropertiesFor(tag);
  CurCell = holder;
}

void THtmlReader::ListElement(const TSymbolSet& Terminators) {
  if (ParseList(CurSymbol, Terminators)) NextToken();
}

void THtmlReader::StrayListItem(const TSymbolSet& Terminators) {
  const THtmlSymbol item = CurSymbol;
  ParseListItem(item == symLI ? symOrphanItem : symDL, item, 1, '1', false, Terminators);
}
