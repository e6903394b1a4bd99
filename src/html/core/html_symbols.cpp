/*
 * Maps upper-case tag and attribute names to symbols, symbols back to lower-case tag names, and
 * entity names to their text. Name and symbol tables run in parallel: the position found in one is
 * the index into the other, so an entry added, dropped or moved must be matched in its partner.
 * Tags with an end symbol come first, which lets one index serve both the start and the end table.
 * Tag and attribute names go through hash indexes built at first use, while entities and symbols
 * are searched in order.
 */
#include "html/core/html_symbols.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

// The first 51 names have an end symbol; the order decides the first match.
const char* const TagNameTable[TagNameCount] = {
    "HTML",   "TITLE",    "BODY",     "HEAD",   "B",        "I",        "H",       "EM",
    "STRONG", "U",        "CITE",     "VAR",    "TT",       "CODE",     "KBD",     "SAMP",
    "OL",     "UL",       "DIR",      "MENU",   "DL",       "A",        "ADDRESS", "BLOCKQUOTE",
    "PRE",    "CENTER",   "TABLE",    "TD",     "TH",       "CAPTION",  "FORM",    "TEXTAREA",
    "SELECT", "OPTION",   "FONT",     "SUB",    "SUP",      "BIG",      "SMALL",   "P",
    "MAP",    "FRAMESET", "NOFRAMES", "SCRIPT", "DIV",      "S",        "STRIKE",  "TR",
    "NOBR",   "STYLE",    "SPAN",     "LI",     "BR",       "HR",       "DD",      "DT",
    "IMG",    "BASE",     "BUTTON",   "INPUT",  "SELECTED", "BASEFONT", "AREA",    "FRAME",
    "PAGE",   "BGSOUND",  "WRAP",     "META",   "PANEL",    "WBR",      "LINK",
};

// Same order as TagNameTable: "TD" is entry 27 there and symTD is entry 27 here. Some symbols,
// such as symLink, symWrap and symStyle, also stand in the attribute table, so the symbol alone
// does not tell a tag from an attribute.
const THtmlSymbol TagStartSymbols[TagNameCount] = {
    symHtml,     symTitle,   symBody,       symHead,     symB,        symI,        symH,
    symEm,       symStrong,  symU,          symCite,     symVar,      symTT,       symCode,
    symKbd,      symSamp,    symOL,         symUL,       symDir,      symMenu,     symDL,
    symA,        symAddress, symBlockQuote, symPre,      symCenter,   symTable,    symTD,
    symTH,       symCaption, symForm,       symTextArea, symSelect,   symOption,   symFont,
    symSub,      symSup,     symBig,        symSmall,    symP,        symMap,      symFrameSet,
    symNoFrames, symScript,  symDiv,        symS,        symStrike,   symTR,       symNoBr,
    symStyle,    symSpan,    symLI,         symBR,       symHR,       symDD,       symDT,
    symImg,      symBase,    symButton,     symInput,    symSelected, symBaseFont, symArea,
    symFrame,    symPage,    symBgSound,    symWrap,     symMeta,     symPanel,    symWbr,
    symLink,
};

// Covers just the leading part of the tag table, up to "SPAN" at index 50. A new tag with an end
// symbol must go in before "LI", in all three tables, and raise both counts.
const THtmlSymbol TagEndSymbols[TagWithEndCount] = {
    symEndHtml,     symEndTitle,    symEndBody,   symEndHead,   symEndB,       symEndI,
    symEndH,        symEndEm,       symEndStrong, symEndU,      symEndCite,    symEndVar,
    symEndTT,       symEndCode,     symEndKbd,    symEndSamp,   symEndOL,      symEndUL,
    symEndDir,      symEndMenu,     symEndDL,     symEndA,      symEndAddress, symEndBlockQuote,
    symEndPre,      symEndCenter,   symEndTable,  symEndTD,     symEndTH,      symEndCaption,
    symEndForm,     symEndTextArea, symEndSelect, symEndOption, symEndFont,    symEndSub,
    symEndSup,      symEndBig,      symEndSmall,  symEndP,      symEndMap,     symEndFrameSet,
    symEndNoFrames, symEndScript,   symEndDiv,    symEndS,      symEndStrike,  symEndTR,
    symEndNoBr,     symEndStyle,    symEndSpan,
};

// "VALUE" stands here twice with the same symbol at both places, so it does not matter which entry
// a search finds.
const char* const AttributeNameTable[AttributeNameCount] = {
    "HREF",        "NAME",        "SRC",          "ALT",       "ALIGN",    "TEXT",
    "BGCOLOR",     "LINK",        "BACKGROUND",   "COLSPAN",   "ROWSPAN",  "BORDER",
    "CELLPADDING", "CELLSPACING", "VALIGN",       "WIDTH",     "START",    "VALUE",
    "TYPE",        "CHECKBOX",    "RADIO",        "METHOD",    "ACTION",   "CHECKED",
    "SIZE",        "MAXLENGTH",   "COLS",         "ROWS",      "MULTIPLE", "VALUE",
    "SELECTED",    "FACE",        "COLOR",        "TRANSP",    "CLEAR",    "ISMAP",
    "BORDERCOLOR", "USEMAP",      "SHAPE",        "COORDS",    "NOHREF",   "HEIGHT",
    "PLAIN",       "TARGET",      "NORESIZE",     "SCROLLING", "HSPACE",   "LANGUAGE",
    "FRAMEBORDER", "MARGINWIDTH", "MARGINHEIGHT", "LOOP",      "ONCLICK",  "WRAP",
    "NOSHADE",     "HTTP-EQUIV",  "CONTENT",      "ENCTYPE",   "VLINK",    "OLINK",
    "ACTIVE",      "VSPACE",      "CLASS",        "ID",        "STYLE",    "REL",
    "REV",         "NOWRAP",
};

const THtmlSymbol AttributeSymbols[AttributeNameCount] = {
    symHref,        symName,        symSrc,          symAlt,       symAlign,    symText,
    symBgColor,     symLink,        symBackground,   symColSpan,   symRowSpan,  symBorder,
    symCellPadding, symCellSpacing, symVAlign,       symWidth,     symStart,    symValue,
    symType,        symCheckBox,    symRadio,        symMethod,    symAction,   symChecked,
    symSize,        symMaxLength,   symCols,         symRows,      symMultiple, symValue,
    symSelected,    symFace,        symColor,        symTransp,    symClear,    symIsMap,
    symBorderColor, symUseMap,      symShape,        symCoords,    symNoHref,   symHeight,
    symPlain,       symTarget,      symNoResize,     symScrolling, symHSpace,   symLanguage,
    symFrameBorder, symMarginWidth, symMarginHeight, symLoop,      symOnClick,  symWrap,
    symNoShade,     symHttpEquiv,   symContent,      symEncType,   symVLink,    symOLink,
    symActive,      symVSpace,      symClass,        symID,        symStyle,    symRel,
    symRev,         symNoWrap,
};

// From "nbsp" on the order is data, since FindEntity computes the byte from the position.
// Inserting or leaving out a name there would shift every later character by one.
const char* const EntityNameTable[EntityNameCount] = {
    "amp",    "lt",     "gt",     "quot",   "rsquo",  "ndash",  "trade",  "hellip", "nbsp",
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",
    "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",
    "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",
    "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute",
    "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave",
    "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde",
    "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// The first eight names; from "nbsp" on a name stands for one Latin-1 byte.
// 0x99 is the trade-mark sign of code page 1251.
const char* const EntityReplacements[8] = {"&", "<", ">", "\"", "'", "-", "\x99", "..."};

namespace {

// Names looked up by hash: the reader asks for one at every tag and attribute.
template <int N>
std::unordered_map<std::string_view, int> IndexOfNames(const char* const (&Table)[N]) {
  // The keys are views of the table's string literals, which last as long as the program, so
  // nothing is copied.
  std::unordered_map<std::string_view, int> Index;
  for (int i = 0; i < N; ++i) Index.try_emplace(Table[i], i);  // the first match wins
  return Index;
}

int IndexIn(const std::unordered_map<std::string_view, int>& Index, std::string_view Name) {
  const auto found = Index.find(Name);
  return found == Index.end() ? -1 : found->second;
}

// The lower-case names are made once, at the first call, and live until the program ends, so the
// reference stays valid. The index is not checked and must lie within the tag table.
const std::string& LowerTagName(int i) {
  static const auto Names = [] {
    std::array<std::string, TagNameCount> Lower;
    for (int k = 0; k < TagNameCount; ++k) {
      Lower[std::size_t(k)] = TagNameTable[k];
      for (char& c : Lower[std::size_t(k)])
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return Lower;
  }();
  return Names[std::size_t(i)];
}

}  // namespace

// Gives the position in the tag tables, or -1. The match is exact, so "td" in lower case is not
// found. A position below TagWithEndCount is also valid in TagEndSymbols.
int FindTagName(std::string_view upperName) {
  static const auto Index = IndexOfNames(TagNameTable);
  return IndexIn(Index, upperName);
}

THtmlSymbol FindAttributeSymbol(std::string_view upperName) {
  static const auto Index = IndexOfNames(AttributeNameTable);
  const int i = IndexIn(Index, upperName);
  // An unknown name is no error: it gets a symbol of its own kind, so the caller can still read
  // past the attribute.
  return i < 0 ? symOtherAttribute : AttributeSymbols[i];
}

// Takes the bare name, without "&" and ";". Case counts: "Eacute" and "eacute" are different
// letters. When nothing matches, result keeps its old content.
bool FindEntity(std::string_view name, std::string& result) {
  for (int i = 0; i < EntityNameCount; ++i) {
    if (name != EntityNameTable[i]) continue;
    // The position plus 152 is the byte: "nbsp" at 8 gives 160, "eacute" at 81 gives 233 and
    // "yuml", the last at 103, gives 255.
    if (i < 8)
      result = EntityReplacements[i];
    else
      result = std::string(1, static_cast<char>(i + 1 + 151));
    return true;
  }
  return false;
}

// Empty for a symbol that is not in the tag table.
std::string SymbolToTagName(THtmlSymbol sym) {
  for (int i = 0; i < TagNameCount; ++i)
    if (TagStartSymbols[i] == sym) return LowerTagName(i);
  return {};
}

// Gives the bare name without a slash, the same as for the start tag: symEndTD gives "td". A start
// symbol is not found here and gives an empty text.
std::string EndSymbolToTagName(THtmlSymbol sym) {
  for (int i = 0; i < TagWithEndCount; ++i)
    if (TagEndSymbols[i] == sym) return LowerTagName(i);
  return {};
}

// The search stops at TagWithEndCount, so a tag such as BR, which lies beyond it, gives 0. Callers
// have to take 0 as "no end symbol" before using the result.
THtmlSymbol EndSymbolOf(THtmlSymbol sym) {
  for (int i = 0; i < TagWithEndCount; ++i)
    if (TagStartSymbols[i] == sym) return TagEndSymbols[i];
  return static_cast<THtmlSymbol>(0);
}
