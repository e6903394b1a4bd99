#pragma once
// The one numbering shared by tags, attributes and token kinds, and the
// name tables the token reader looks names up in.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// A byte enumeration of 192 symbols; several numbers serve a tag and an
// attribute at once (TEXT, LINK, SELECTED, WRAP, STYLE).
enum THtmlSymbol : std::uint8_t {
  symHtml = 0,
  symTitle = 1,
  symBody = 2,
  symHead = 3,
  symP = 4,
  symEndP = 5,
  symB = 6,
  symEndB = 7,
  symI = 8,
  symEndI = 9,
  symEndHtml = 10,
  symEndTitle = 11,
  symEndBody = 12,
  symEndHead = 13,
  symBR = 14,
  symH = 15,
  symEndH = 16,
  symEm = 17,
  symEndEm = 18,
  symStrong = 19,
  symEndStrong = 20,
  symU = 21,
  symEndU = 22,
  symHR = 23,
  symCite = 24,
  symVar = 25,
  symEndCite = 26,
  symEndVar = 27,
  symBase = 28,
  symTT = 29,
  symCode = 30,
  symKbd = 31,
  symSamp = 32,
  symEndTT = 33,
  symEndCode = 34,
  symEndKbd = 35,
  symEndSamp = 36,
  symOL = 37,
  symEndOL = 38,
  symLI = 39,
  symUL = 40,
  symEndUL = 41,
  symDir = 42,
  symEndDir = 43,
  symMenu = 44,
  symEndMenu = 45,
  symDL = 46,
  symEndDL = 47,
  symDD = 48,
  symDT = 49,
  symAddress = 50,
  symEndAddress = 51,
  symBlockQuote = 52,
  symEndBlockQuote = 53,
  symPre = 54,
  symEndPre = 55,
  symImg = 56,
  symCenter = 57,
  symEndCenter = 58,
  symOtherAttribute = 59,
  symA = 60,
  symEndA = 61,
  symHref = 62,
  symName = 63,
  symSrc = 64,
  symAlt = 65,
  symAlign = 66,
  symOtherChar = 67,
  symUnused68 = 68,
  symUnknownTag = 69,
  symText = 70,
  symEof = 71,
  symLink = 72,
  symBgColor = 73,
  symBackground = 74,
  symTable = 75,
  symEndTable = 76,
  symTD = 77,
  symEndTD = 78,
  symTR = 79,
  symEndTR = 80,
  symTH = 81,
  symEndTH = 82,
  symColSpan = 83,
  symRowSpan = 84,
  symBorder = 85,
  symCellPadding = 86,
  symCellSpacing = 87,
  symVAlign = 88,
  symWidth = 89,
  symCaption = 90,
  symEndCaption = 91,
  symStart = 92,
  symButton = 93,
  symInput = 94,
  symValue = 95,
  symType = 96,
  symCheckBox = 97,
  symRadio = 98,
  symForm = 99,
  symEndForm = 100,
  symMethod = 101,
  symAction = 102,
  symChecked = 103,
  symSize = 104,
  symMaxLength = 105,
  symTextArea = 106,
  symEndTextArea = 107,
  symCols = 108,
  symRows = 109,
  symSelect = 110,
  symEndSelect = 111,
  symOption = 112,
  symEndOption = 113,
  symSelected = 114,
  symMultiple = 115,
  symFont = 116,
  symEndFont = 117,
  symColor = 118,
  symFace = 119,
  symBaseFont = 120,
  symTransp = 121,
  symSub = 122,
  symEndSub = 123,
  symSup = 124,
  symEndSup = 125,
  symClear = 126,
  symIsMap = 127,
  symBig = 128,
  symEndBig = 129,
  symSmall = 130,
  symEndSmall = 131,
  symBorderColor = 132,
  symMap = 133,
  symEndMap = 134,
  symArea = 135,
  symShape = 136,
  symCoords = 137,
  symNoHref = 138,
  symUseMap = 139,
  symHeight = 140,
  symPlain = 141,
  symFrameSet = 142,
  symEndFrameSet = 143,
  symFrame = 144,
  symTarget = 145,
  symNoFrames = 146,
  symEndNoFrames = 147,
  symNoResize = 148,
  symScrolling = 149,
  symPage = 150,
  symHSpace = 151,
  symVSpace = 152,
  symScript = 153,
  symEndScript = 154,
  symLanguage = 155,
  symDiv = 156,
  symEndDiv = 157,
  symS = 158,
  symEndS = 159,
  symStrike = 160,
  symEndStrike = 161,
  symFrameBorder = 162,
  symMarginWidth = 163,
  symMarginHeight = 164,
  symBgSound = 165,
  symLoop = 166,
  symOnClick = 167,
  symWrap = 168,
  symNoShade = 169,
  symMeta = 170,
  symHttpEquiv = 171,
  symContent = 172,
  symEncType = 173,
  symVLink = 174,
  symOLink = 175,
  symActive = 176,
  symPanel = 177,
  symNoBr = 178,
  symEndNoBr = 179,
  symWbr = 180,
  symClass = 181,
  symID = 182,
  symStyle = 183,
  symEndStyle = 184,
  symSpan = 185,
  symEndSpan = 186,
  symOrphanItem = 187,
  symRel = 188,
  symRev = 189,
  symNoWrap = 190,
  symEndOfLine = 191,
};

constexpr int HtmlSymbolCount = 192;

// A set of symbols as 192 bits; symbol n is bit n. Element handlers pass
// these down as the symbols that end their content.
class TSymbolSet {
 public:
  constexpr TSymbolSet() = default;
  constexpr TSymbolSet(std::initializer_list<THtmlSymbol> symbols) {
    for (THtmlSymbol s : symbols) Include(s);
  }
  constexpr bool Contains(THtmlSymbol s) const { return (Bits[s >> 6] >> (s & 63)) & 1u; }
  constexpr void Include(THtmlSymbol s) { Bits[s >> 6] |= std::uint64_t{1} << (s & 63); }
  constexpr void Exclude(THtmlSymbol s) { Bits[s >> 6] &= ~(std::uint64_t{1} << (s & 63)); }
  constexpr bool Empty() const { return (Bits[0] | Bits[1] | Bits[2]) == 0; }
  constexpr int Count() const {
    int n = 0;
    for (std::uint64_t w : Bits) n += __builtin_popcountll(w);
    return n;
  }
  constexpr TSymbolSet operator+(const TSymbolSet& o) const {
    TSymbolSet r = *this;
    for (int i = 0; i < 3; ++i) r.Bits[i] |= o.Bits[i];
    return r;
  }
  constexpr TSymbolSet operator-(const TSymbolSet& o) const {
    TSymbolSet r = *this;
    for (int i = 0; i < 3; ++i) r.Bits[i] &= ~o.Bits[i];
    return r;
  }
  constexpr bool operator==(const TSymbolSet& o) const = default;

 private:
  std::uint64_t Bits[3] = {0, 0, 0};
};

constexpr int TagNameCount = 71;
constexpr int TagWithEndCount = 51;
constexpr int AttributeNameCount = 68;
constexpr int EntityNameCount = 104;

extern const char* const TagNameTable[TagNameCount];
extern const THtmlSymbol TagStartSymbols[TagNameCount];
extern const THtmlSymbol TagEndSymbols[TagWithEndCount];
extern const char* const AttributeNameTable[AttributeNameCount];
extern const THtmlSymbol AttributeSymbols[AttributeNameCount];
extern const char* const EntityNameTable[EntityNameCount];
extern const char* const EntityReplacements[8];

// Index of an upper-case tag name in TagNameTable, or -1.
int FindTagName(std::string_view upperName);
// Symbol of an upper-case attribute name; symOtherAttribute when unknown.
THtmlSymbol FindAttributeSymbol(std::string_view upperName);
// Decoded text of a character-reference name (exact case); false when unknown.
bool FindEntity(std::string_view name, std::string& result);

// Lower-case tag names: the keys of style entries.
std::string SymbolToTagName(THtmlSymbol sym);
std::string EndSymbolToTagName(THtmlSymbol sym);
// End symbol of the tag whose start symbol is given, or 0.
THtmlSymbol EndSymbolOf(THtmlSymbol sym);
