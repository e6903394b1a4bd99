// The reader's inline content: one inline construct at a time, and the small
// blocks met among inline content (paragraphs, line-break blocks, headings).
#include <algorithm>
#include <memory>
#include <string>

#include "html/core/url_target.h"
#include "html/document/id_names.h"
#include "html/document/section_base.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"
#include "html/style/colors.h"
#include "platform/code_page.h"

// What a paragraph may contain.
constinit const TSymbolSet InlineSymbols = {
    symB,        symI,           symEm,     symStrong,    symU,          symCite,      symVar,
    symTT,       symCode,        symKbd,    symSamp,      symS,          symStrike,    symSpan,
    symEndB,     symEndI,        symEndEm,  symEndStrong, symEndU,       symEndCite,   symEndVar,
    symEndTT,    symEndCode,     symEndKbd, symEndSamp,   symEndS,       symEndStrike, symEndSpan,
    symBR,       symImg,         symA,      symEndA,      symUnknownTag, symText,      symInput,
    symTextArea, symEndTextArea, symSelect, symFont,      symEndFont,    symBaseFont,  symSub,
    symEndSub,   symSup,         symEndSup, symBig,       symEndBig,     symSmall,     symEndSmall,
    symMap,      symPage,        symScript, symEndScript, symPanel,      symNoBr,      symEndNoBr,
    symWbr};

namespace {

// The same without BR for a line-break block.
const TSymbolSet InlineSymbolsNoBr = InlineSymbols - TSymbolSet{symBR};

// Point sizes of the FONT size levels 1 to 7, outside and inside PRE.
constexpr int FontLevelSizes[7] = {8, 10, 12, 14, 18, 24, 36};
// Both tables are indexed by level - 1, so a level must be within 1 to 7 before it is used.
constexpr int PreFontLevelSizes[7] = {7, 8, 10, 12, 15, 20, 30};

// BR stays allowed, so a heading can hold several lines.
const TSymbolSet HeadingSymbols = InlineSymbols - TSymbolSet{symMap, symPage};

// A relative FONT SIZE is held to this before the base level is added, so
// that nothing can overflow.
constexpr int MaxRelativeFontLevel = 100;
// Longest FACE kept.
constexpr std::size_t MaxFontFaceLength = 50;

}  // namespace

void THtmlReader::EnsureSection() {
  // Does nothing when a section is open. Call it before using the result of OpenSection without a
  // null check.
  if (!HasOpenSection()) StartSection(nullptr);
}

void THtmlReader::SwitchToTopFont() {
  if (TSection* section = OpenSection()) section->SwitchFont(TopProp());
}

// PushProperties with the current tag's class, id and inline style.
void THtmlReader::PushElement(const std::string& TagName) {
  // Must run before NextToken, because the class, id and style come from the tag just read.
  PushProperties(TagName, TagClass(), TagId(), TagInlineStyle());
}

void THtmlReader::TakeTopBackground() {
  if (TProperties* entry = PushedProp()) entry->TakeBackgroundColor();
}

// B, I, SPAN and the like, with their end tags.
void THtmlReader::ParseStyleTag(bool IsStart) {
  if (IsStart) {
    PushElement(SymbolToTagName(CurSymbol));
    TakeTopBackground();
  } else {
    PopPropertiesFor(EndSymbolToTagName(CurSymbol));
  }
  // After a push or a pop alike, the open section has to follow the new top of the stack before
  // NextToken brings text that will be added to it.
  SwitchToTopFont();
  NextToken();
}

void THtmlReader::ParseSubSup(bool IsStart) {
  if (IsStart) {
    EnsureSection();
    // BIG and SMALL share this path but leave the sub/superscript state alone; they work through
    // the pushed properties only.
    if (CurSymbol == symSub) SetSubSupState(scSubscript);
    if (CurSymbol == symSup) SetSubSupState(scSuperscript);
    PushElement(SymbolToTagName(CurSymbol));
    TakeTopBackground();
  } else {
    if (CurSymbol == symEndSub || CurSymbol == symEndSup) SetSubSupState(scNormal);
    PopPropertiesFor(EndSymbolToTagName(CurSymbol));
  }
  SwitchToTopFont();
  NextToken();
}

// The document's id list keys anchors by upper-case name without the "#".
void THtmlReader::RegisterAnchorName(const std::string& Value) {
  // "#Top" and "top" both become "TOP". The caller must have a section open, since it is used here
  // without a check; the section is marked even when there is no name list.
  std::string name = platform::UpperCase1251(Value);
  if (!name.empty() && name[0] == '#') name.erase(0, 1);
  if (DocList != nullptr && DocList->Names) DocList->Names->AddObject(name, OpenSection());
  OpenSection()->HasAnchor = true;
}

void THtmlReader::ParseAnchor() {
  // The attributes have to be applied first, as NextToken may replace them with those of another
  // tag.
  ApplyAnchorTag();
  NextToken();
}

void THtmlReader::ApplyAnchorTag() {
  PushElement("a");
  TakeTopBackground();
  std::string target;
  bool hasTarget = false;
  // TARGET is looked up in a pass of its own because it may stand after HREF in the tag. If it is
  // repeated, the last one counts.
  for (int i = 0; i < TagAttributes->Count(); ++i)
    if (TagAttributes->Items(i)->Symbol == symTarget) {
      target = TagAttributes->Items(i)->Value;
      hasTarget = true;
    }
  // The attribute list is walked by index: EndAnchor does not touch it.
  for (int i = 0; i < TagAttributes->Count(); ++i) {
    const TAttribute* attr = TagAttributes->Items(i);
    if (attr->Symbol == symHref) {
      // Links do not nest: a new HREF closes the link still open.
      if (InLink) EndAnchor();
      InLink = true;
      // This comes before CurUrlTarget changes, here as in EndAnchor. Keep the order, or a section
      // built later would meet the new target instead of the old one.
      BuildAskedSection();
      CurUrlTarget->SetLink(attr->Value, hasTarget ? target : std::string(), LinkSerials);
      PushLinkProperties("a", TagClass(), TagId(), nullptr);
      TakeTopBackground();
      if (TSection* section = OpenSection())
        section->BeginLink(symHref, DocList, CurUrlTarget.get(), TopProp());
    } else if (attr->Symbol == symName) {
      // A named anchor needs a section to point to, even when no text has come yet. A tag with
      // both HREF and NAME goes through both branches, in attribute order.
      EnsureSection();
      OpenSection()->SwitchFont(TopProp());
      RegisterAnchorName(attr->Value);
    }
  }
}

void THtmlReader::ParseFontTag() {
  // A false result means the tag set nothing, so the font need not be switched.
  if (ApplyFontAttributes(CurSymbol, false)) SwitchToTopFont();
  NextToken();
}

void THtmlReader::ParseHeading() {
  // At the nesting limit only the start tag is passed over; what the heading contains is then read
  // by the caller as ordinary content.
  if (TNestingGuard::Full(*this)) return NextToken();
  TNestingGuard guard(*this);
  const std::string name = "h" + std::to_string(HeadingLevel);
  // The text before the heading is finished first, so that it does not take on the heading's
  // properties. Everything that needs the tag's level or attributes is done before NextToken.
  FinishSection();
  PushElement(name);
  ApplyAlignAttribute();
  TCellBasic* holder = OpenBlock();
  StartSection(TagAttributes.get());
  NextToken();
  // Any symbol not handled here ends the heading, including the end of the text, so a missing end
  // tag cannot swallow the following blocks.
  for (;;) {
    if (CurSymbol == symP)
      ParseParagraph(TSymbolSet());
    else if (CurSymbol == symUnknownTag)
      NextToken();
    else if (HeadingSymbols.Contains(CurSymbol))
      ParseInline();
    else
      break;
  }
  FinishSection();
  PopPropertiesFor(name);
  // OpenBlock returned the cell that was current before, and it is put back once the block's
  // section is finished.
  CurCell = holder;
  // The level of the end tag is not compared, so "</H3>" also closes an H1. Any other symbol is
  // left for the caller.
  if (CurSymbol == symEndH) NextToken();
}

namespace {

// The ALIGN, CLASS, ID and inline style of a P tag, kept past the tags that follow it.
struct TParagraphTag {
  std::string Align, Class, Id;
  std::unique_ptr<TProperties> Style;
  void Take(THtmlReader& Reader) {
    Align = Reader.AlignAttribute();
    Class = Reader.TagClass();
    Id = Reader.TagId();
    const TProperties* style = Reader.TagInlineStyle();
    // The style is copied because the reader's own belongs to the current tag, and more tags are
    // read before the paragraph's properties are pushed.
    Style = style ? std::make_unique<TProperties>(*style) : nullptr;
  }
};

}  // namespace

void THtmlReader::EndAnchor() {
  // Also called by ApplyAnchorTag, so it does not read the next token; ParseInline does that for
  // an end tag.
  if (InLink) {
    BuildAskedSection();
    CurUrlTarget->ClearLink();
    InLink = false;
    // A link puts entries named "a" on the stack from both PushElement and PushLinkProperties, so
    // it takes more pops than an anchor with only a name, which needs just the one below.
    for (int i = 0; i < 3; ++i) PopPropertiesFor("a");
  }
  PopPropertiesFor("a");
  if (TSection* section = OpenSection()) section->BeginLink(symEndA, DocList, CurUrlTarget.get(), TopProp());
}

bool THtmlReader::ApplyFontAttributes(THtmlSymbol Sym, bool InsidePre) {
  int level = 0;
  bool hasColor = false;
  TColor color = clBlack;
  std::string face;
  for (int i = 0; i < TagAttributes->Count(); ++i) {
    const TAttribute* attr = TagAttributes->Items(i);
    if (attr->Symbol == symSize) {
      const std::string& text = attr->Value;
      // With BaseFontLevel 3, "+2" gives level 5, which is 18 points or 15 inside PRE; "-9" gives
      // -6 and is raised to 1. An unsigned "9" is lowered to 7.
      int value = std::clamp(AttributeNumber(text), -MaxRelativeFontLevel, MaxRelativeFontLevel);
      if (text.size() > 1 && (text[0] == '+' || text[0] == '-')) value += BaseFontLevel;
      level = std::clamp(value, 1, 7);
      if (Sym == symBaseFont) BaseFontLevel = level;
    } else if (attr->Symbol == symColor) {
      hasColor = ParseColor(attr->Value, false, color);
    } else if (attr->Symbol == symFace && Sym == symFont && !attr->Value.empty()) {
      face = attr->Value.substr(0, MaxFontFaceLength);
    }
  }
  // An entry is pushed even when the tag sets nothing, so that a later end tag has its own entry
  // to pop and does not remove an outer one.
  TProperties* top = PushProperties("font", std::string(), std::string(), nullptr);
  // Level 0 means that no SIZE was met, since the clamp above never gives less than 1.
  if (level == 0 && !hasColor && face.empty()) return false;
  top->TakeBackgroundColor();
  if (hasColor)
    top->AssignOnce(TPropertyValue::Integer(static_cast<std::int32_t>(color | PaletteRgbFlag)),
                    piColor);
  if (level > 0) {
    const int points = InsidePre ? PreFontLevelSizes[level - 1] : FontLevelSizes[level - 1];
    top->AssignOnce(TPropertyValue::Real(points), piFontSize);
  }
  if (!face.empty()) top->AssignOnce(TPropertyValue::Text(face), piFontFamily);
  return true;
}

void THtmlReader::ParseParagraph(const TSymbolSet& Terminators) {
  // Returns without reading on: the P is left for the caller that named it as a terminator.
  if (Terminators.Contains(symP)) return;
  if (TNestingGuard::Full(*this)) return NextToken();
  TNestingGuard guard(*this);
  FinishSection();
  // Blanks after the tag are skipped as characters, before NextToken could turn them into a text
  // token at the start of the paragraph.
  SkipBlanks();
  TParagraphTag tag;
  tag.Take(*this);
  NextToken();
  // A row of P and end tags makes one paragraph, and the last P decides: "<P ALIGN=left></P><P
  // ALIGN=right>x" is aligned right.
  while (CurSymbol == symP || CurSymbol == symEndP) {
    if (CurSymbol == symP) tag.Take(*this);
    SkipBlanks();
    NextToken();
  }
  TProperties* entry = PushProperties("p", tag.Class, tag.Id, tag.Style.get());
  if (!tag.Align.empty()) entry->AssignOnce(TPropertyValue::Text(tag.Align), piTextAlign);
  TCellBasic* holder = OpenBlock();
  // No section is started up front, unlike in a heading; the first content that needs one opens it
  // through EnsureSection. A symbol outside InlineSymbols, such as a table or heading, ends the
  // paragraph.
  while (!Terminators.Contains(CurSymbol) && InlineSymbols.Contains(CurSymbol)) {
    if (CurSymbol == symUnknownTag)
      NextToken();
    else
      ParseInline();
  }
  FinishSection();
  PopPropertiesFor("p");
  CurCell = holder;
  if (CurSymbol == symEndP) NextToken();
}

void THtmlReader::ParseBreak(const TSymbolSet& Terminators) {
  if (Terminators.Contains(symBR)) return;
  TAttribute* clear = nullptr;
  const bool hasClear = TagAttributes->FindAttribute(symClear, clear);
  // The plain case: inside a line of text a break is just a marker character. With CLEAR, or with
  // no section open, the break becomes a block of its own.
  if (HasOpenSection() && !hasClear) {
    OpenSection()->AppendChar(LineBreakMarker, TagPos);
    NextToken();
    return;
  }
  if (TNestingGuard::Full(*this)) return NextToken();
  TNestingGuard guard(*this);
  // Tags read inside the block change TagPos, so the position of this BR is kept for
  // EnsureNotEmpty.
  const int pos = TagPos;
  FinishSection();
  PushElement("br");
  TCellBasic* holder = OpenBlock();
  StartSection(TagAttributes.get());
  SkipBlanks();
  NextToken();
  // The next BR ends the block and is not taken. As the section is finished by then, that BR
  // starts a block of its own.
  while (!Terminators.Contains(CurSymbol) && InlineSymbolsNoBr.Contains(CurSymbol)) {
    if (CurSymbol == symUnknownTag)
      NextToken();
    else
      ParseInline();
  }
  // Content may have closed the section, so one is opened again if needed; EnsureNotEmpty then
  // gives a break with nothing after it something to show.
  if (!HasOpenSection()) StartSection(nullptr);
  OpenSection()->EnsureNotEmpty(pos);
  FinishSection();
  PopPropertiesFor("br");
  CurCell = holder;
}

// The loops in ParseHeading, ParseParagraph and ParseBreak rely on each call moving past the
// current token. A new case must read on itself or end in NextToken, or those loops will not
// finish.
void THtmlReader::ParseInline() {
  switch (CurSymbol) {
    case symB:
    case symI:
    case symEm:
    case symStrong:
    case symU:
    case symCite:
    case symVar:
    case symTT:
    case symCode:
    case symKbd:
    case symSamp:
    case symS:
    case symStrike:
    case symSpan:
      return ParseStyleTag(true);
    case symEndB:
    case symEndI:
    case symEndEm:
    case symEndStrong:
    case symEndU:
    case symEndCite:
    case symEndVar:
    case symEndTT:
    case symEndCode:
    case symEndKbd:
    case symEndSamp:
    case symEndS:
    case symEndStrike:
    case symEndSpan:
      return ParseStyleTag(false);
    case symBR:
      // With an empty terminator set ParseBreak cannot return early, so the BR is used up.
      return ParseBreak(TSymbolSet());
    case symH:
      // "<H7>" arrives with HeadingLevel 0 and is passed over. The loops in this file do not get
      // here, as symH is not in InlineSymbols.
      if (HeadingLevel >= 1 && HeadingLevel <= 6) return ParseHeading();
      return NextToken();
    case symA:
      return ParseAnchor();
    case symEndA:
      EndAnchor();
      return NextToken();
    case symText:
      EnsureSection();
      AppendTextRun(CurToken);
      return NextToken();
    case symFont:
    case symBaseFont:
      return ParseFontTag();
    case symEndFont:
      PopPropertiesFor("font");
      SwitchToTopFont();
      return NextToken();
    case symSub:
    case symSup:
    case symBig:
    case symSmall:
      return ParseSubSup(true);
    case symEndSub:
    case symEndSup:
    case symEndBig:
    case symEndSmall:
      return ParseSubSup(false);
    case symScript:
      ParseScript();
      return NextToken();
    case symNoBr:
    case symEndNoBr:
      // The mode is changed before NextToken because ReadText looks at NoWrapMode while it builds
      // the next run.
      SetNoWrapMode(CurSymbol == symNoBr);
      return NextToken();
    case symHR:
      return ParseRule();
    case symPre:
      return ParsePre();
    case symPage:
      return ParsePageBreak();
    case symWbr:
      // Inside NOBR the blanks of the text are NoBreakSpace, so an ordinary blank is added as a
      // place where the line may break. Elsewhere the tag has no effect.
      if (HasOpenSection() && NoWrapMode) OpenSection()->AppendChar(' ', TagPos);
      return NextToken();
    case symInput:
    case symSelect:
      return ParseFormControl();
    case symTextArea:
      return ParseTextArea();
    case symEndTextArea:
      return NextToken();
    case symMap:
      return ParseMap();
    case symImg:
    case symPanel:
      return ParseImageOrPanel();
    case symTable:
      return ParseTable();
    default:
      // Form controls and maps are passed over until their builders are in.
      return NextToken();
  }
}
