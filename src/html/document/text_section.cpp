/*
 * Builds a paragraph piece by piece into one text buffer, with a source position kept for each
 * character and a font run for each change of looks. The constructor makes the first run, so there
 * is a last run for later font and link changes to extend or replace. Text is stripped of surplus
 * blanks on its way in, while a picture, panel or visible control adds one marker character at the
 * offset its object records. Each append updates PosCount, which the next object takes as its
 * place. BuildSourceIndex closes the work by packing the positions into runs and freeing them, so
 * appending has to be finished before it is called.
 */
#include "html/document/text_section.h"

#include <algorithm>
#include <cstdlib>

#include "html/core/attributes.h"
#include "html/core/html_symbols.h"
#include "html/core/token_obj.h"
#include "html/document/cells.h"
#include "html/document/id_names.h"
#include "html/document/section_list.h"
#include "html/style/fonts.h"
#include "html/style/properties.h"
#include "html/style/style_text.h"

namespace {

std::unique_ptr<TMyFont> StyleFont(TProperties* style) {
  return style ? style->BuildFont() : std::make_unique<TMyFont>();
}
std::unique_ptr<TMyFont> StyleLinkFont(TProperties* style) {
  return style ? style->BuildLinkFont() : std::make_unique<TMyFont>();
}
// Each run takes ownership of its fonts, so looks that match the plain font still need an object
// of their own.
std::unique_ptr<TMyFont> CopyOfFont(const TMyFont& base) {
  auto font = std::make_unique<TMyFont>();
  font->Assign(base);
  return font;
}
std::unique_ptr<TMyFont> StyleHoverFont(TProperties* style, const TMyFont& base) {
  return style ? style->BuildHoverFont(base) : CopyOfFont(base);
}
std::unique_ptr<TMyFont> StyleVisitedFont(TProperties* style, const TMyFont& base) {
  return style ? style->BuildVisitedFont(base) : CopyOfFont(base);
}

// When the attribute is absent, text keeps what the caller put there; AppendFormControl relies on
// this for an input without a type.
bool AttributeText(TAttributeList* attributes, THtmlSymbol symbol, std::string& text) {
  TAttribute* attribute = nullptr;
  if (!attributes || !attributes->FindAttribute(symbol, attribute)) return false;
  text = attribute->Value;
  return true;
}

TPtrList<TFontObj>* DocumentLinkRuns(TSectionList* document) {
  return document ? document->LinkRuns.get() : nullptr;
}

// NoBreakSpace is not counted, because CollapseNoBreakBlanks has turned it into HardSpace by the
// time it is in the buffer.
bool IsSpace(char c) {
  return c == ' ' || c == HardSpace;
}

// Drops a leading character of the token when it is one of the given ones.
bool DropLeading(TokenObj& token, char a, char b) {
  // Text and Positions lose the same entry, so they stay in step. Positions must not be shorter
  // than the text here, which AppendTextRun ensures first.
  if (token.Text.empty() || (token.Text[0] != a && token.Text[0] != b)) return false;
  token.Text.erase(0, 1);
  token.Positions.erase(token.Positions.begin());
  return true;
}

// Keeps the characters for which keep(i) holds, with their positions.
template <class Keep>
void Filter(TokenObj& token, Keep keep) {
  // The token is left unchanged until the swap, so keep can look ahead in it by index while also
  // seeing what has been kept so far.
  std::string text;
  std::vector<int32_t> positions;
  text.reserve(token.Text.size());
  positions.reserve(token.Text.size());
  for (size_t i = 0; i < token.Text.size(); ++i)
    if (keep(text, i)) {
      text.push_back(token.Text[i]);
      positions.push_back(i < token.Positions.size() ? token.Positions[i] : -1);
    }
  token.Text.swap(text);
  token.Positions.swap(positions);
}

// The no-break blank rules, each to its fixed point, in linear passes: a blank
// after a space goes, runs of blanks keep their last, a blank before a space goes,
// and what is left becomes a hard space.
void CollapseNoBreakBlanks(TokenObj& token) {
  // The order matters: once the second pass has cut each run of blanks to one, the third needs to
  // look only one character ahead. Writing N for NoBreakSpace, "aNN b" becomes "aN b" and then "a
  // b", while "aNNb" becomes "aNb" and ends with one hard space.
  Filter(token, [&](const std::string& out, size_t i) {
    return !(token.Text[i] == NoBreakSpace && !out.empty() && out.back() == ' ');
  });
  Filter(token, [&](const std::string&, size_t i) {
    return !(token.Text[i] == NoBreakSpace && i + 1 < token.Text.size() &&
             token.Text[i + 1] == NoBreakSpace);
  });
  Filter(token, [&](const std::string&, size_t i) {
    return !(token.Text[i] == NoBreakSpace && i + 1 < token.Text.size() &&
             token.Text[i + 1] == ' ');
  });
  for (char& c : token.Text)
    if (c == NoBreakSpace) c = HardSpace;
}

}  // namespace

TSection::TSection(TSectionList* document, TAttributeList* attributes, TProperties* style,
                   TUrlTarget* link, TCellBasic* cell)
    : TSectionBase(document) {
  TFontObj* run;
  // The run gets its plain font first, since GiveLinkLooks derives the hover and visited fonts
  // from it.
  if (link && !link->Url.empty()) {
    run = new TFontObj(this, 0, StyleLinkFont(style));
    run->RunLink.CopyLink(*link);
    FontRuns.Add(run);
    GiveLinkLooks(run, style);
  } else {
    run = new TFontObj(this, 0, StyleFont(style));
    FontRuns.Add(run);
  }
  // A copy, because StartRun may still replace the first run's font while the paragraph has no
  // text.
  SectionFont = std::make_unique<TMyFont>();
  SectionFont->Assign(*run->FontPlain);
  // A font height can be negative, so its size is taken before the style works out the line
  // height. Without a style StyleLineHeight is 0.
  const int fontHeight = std::abs(SectionFont->Height());
  StyleLineHeight = std::clamp(style ? style->LineHeightFor(fontHeight) : 0, 0, MaxLineHeight);

  if (attributes) {
    std::string clear;
    if (AttributeText(attributes, symClear, clear)) {
      clear = LowerAscii(clear);
      // A value other than left or right, an empty one included, clears both sides.
      ClearKind = clear == "left" ? ckLeft : clear == "right" ? ckRight : ckBoth;
    }
    const std::string id = attributes->IdValue();
    if (!id.empty() && document && document->Names) document->Names->AddObject(id, this);
  }
  TClearKind side;
  // Runs after the attribute is read, so the style wins when both are given.
  if (style && style->ClearSide(side)) ClearKind = side;
  const std::string align = style ? style->Slots[piTextAlign].AsText() : std::string();
  Alignment = align == "right" ? haRight : align == "center" ? haCenter : haLeft;
}

// The lines and the source index are not copied, so the duplicate has to be laid out before it can
// be painted. The control pointers are shared with the source, as the forms own the controls.
TSection::TSection(TSectionList* document, const TSection& source)
    : TSectionBase(document, source),
      TextBuffer(source.TextBuffer),
      FontRuns(this, source.FontRuns),
      InlineObjects(document, source.InlineObjects),
      Alignment(source.Alignment),
      ClearKind(source.ClearKind),
      StyleLineHeight(source.StyleLineHeight),
      Preformatted(source.Preformatted) {
  PosCount = int(TextBuffer.size());
  for (TFormControlObj* control : source.SectionControls) SectionControls.Add(control);
  SectionFont = std::make_unique<TMyFont>();
  SectionFont->Assign(*source.SectionFont);
}

TSection::~TSection() = default;

TSectionBase* TSection::CreateDuplicate(TSectionList* document) const {
  return new TSection(document, *this);
}

// An anchor keeps a paragraph without text from counting as empty, since something may jump to it.
bool TSection::IsEmptyParagraph() const {
  return !Preformatted && TextBuffer.empty() && !HasAnchor;
}

// Gathers plain pointers and passes on no ownership. An inline object goes into Named and, by its
// kind, into Images or Panels too. Runs that were not entered in the document's link runs are left
// out.
void TSection::CollectHeldObjects(THeldObjects& held) const {
  TSectionBase::CollectHeldObjects(held);
  for (const TFontObj* run : FontRuns)
    if (run->InLinkRuns) held.LinkRuns.push_back(run);
  for (const TFloatingObj* object : InlineObjects) {
    held.Named.push_back(object);
    if (auto* image = dynamic_cast<const TImageObj*>(object)) {
      held.Images.push_back(image);
      if (const TGIFImage* gif = image->Gif()) held.Pictures.push_back(gif);
    }
    if (auto* panel = dynamic_cast<const TPanelObj*>(object)) held.Panels.push_back(panel);
  }
  for (const TFormControlObj* control : HeldControls) held.Named.push_back(control);
}

// Goes through the virtual AppendTextRun, so a single character meets the same blank rules as a
// longer token, including those of a derived class.
void TSection::AppendChar(char ch, int sourcePos) {
  TokenObj token;
  token.PushChar(ch, sourcePos);
  AppendTextRun(token);
}

// Changes the token it is given: leading blanks may be dropped and no-break blanks replaced. Text
// and positions are cut together throughout.
void TSection::AppendTextRun(TokenObj& token) {
  if (token.Text.empty()) return;
  if (token.Positions.size() < token.Text.size()) token.Positions.resize(token.Text.size(), -1);
  // The break takes the place of the blank before it, so the length, PosCount and the stored
  // source position stay as they are.
  if (token.Text[0] == LineBreakMarker && !TextBuffer.empty() && IsSpace(TextBuffer.back())) {
    TextBuffer.back() = LineBreakMarker;
    return;
  }
  const char last = TextBuffer.empty() ? 0 : TextBuffer.back();
  if (!NoWrapMode) {
    // A space is dropped at the start, after a break or after another space, so "a " followed by "
    // b" gives "a b". A hard space before it does not count, and only one leading space goes.
    if (TextBuffer.empty() || last == LineBreakMarker || last == ' ') DropLeading(token, ' ', ' ');
  } else {
    if (TextBuffer.empty() || last == NoBreakSpace || last == LineBreakMarker || IsSpace(last))
      DropLeading(token, NoBreakSpace, NoBreakSpace);
    CollapseNoBreakBlanks(token);
  }
  // Dropping blanks may have used up the whole token.
  if (token.Text.empty()) return;
  if (!TextBuffer.empty() &&
      (TextBuffer[0] == ImageMarker || TextBuffer[0] == NoBreakImageMarker)) {
    // Text after floating pictures alone starts without a blank.
    bool onlyFloats = true;
    for (size_t i = 0; i < TextBuffer.size() && onlyFloats; ++i) {
      const char c = TextBuffer[i];
      // One character that is not the marker of a floating object ends the test, so the scan is
      // short in ordinary text.
      TFloatingObj* object = InlineObjects.ObjectAtPosition(int(i));
      onlyFloats = IsObjectMarker(c) && object && object->IsFloat();
    }
    if (onlyFloats) DropLeading(token, ' ', HardSpace);
  }
  if (token.Text.empty()) return;
  // The text goes in first, because AppendSourcePositions takes the new length from the buffer.
  TextBuffer += token.Text;
  AppendSourcePositions(token.Positions);
}

// Call it after the characters are in TextBuffer. It brings the positions and PosCount up to the
// buffer's length.
void TSection::AppendSourcePositions(const std::vector<int32_t>& positions) {
  const size_t needed = TextBuffer.size() + 1;
  if (needed > size_t(SourceCapacity)) {
    // Grows by half again, so a long paragraph appends in linear time while the
    // many short ones of a long page take little room.
    SourceCapacity = int(std::max(needed + needed / 2 + 16, size_t(SourceCapacity) * 3 / 2));
    SourcePositions.reserve(size_t(SourceCapacity));
  }
  SourcePositions.insert(SourcePositions.end(), positions.begin(), positions.end());
  // Characters that came without a position get -1, which keeps one entry for each character.
  SourcePositions.resize(TextBuffer.size(), -1);
  PosCount = int(TextBuffer.size());
}

void TSection::EnsureNotEmpty(int sourcePos) {
  if (PosCount != 0) return;
  // Written straight to the buffer, since AppendTextRun would drop a space at the start of a
  // paragraph.
  TextBuffer.push_back(' ');
  AppendSourcePositions({sourcePos});
}

void TSection::AddToLinkRuns(TFontObj* run) {
  // The flag keeps a run from being listed twice when its looks are set again. It stays false if
  // the document has no list, so ReleaseLinkFonts removes only what was added.
  if (run->InLinkRuns) return;
  if (TPtrList<TFontObj>* list = DocumentLinkRuns(Document)) {
    list->Add(run);
    run->InLinkRuns = true;
  }
}

// Needs the run's final plain font, so call it after StartRun.
void TSection::GiveLinkLooks(TFontObj* run, TProperties* style) {
  run->FontHover = StyleHoverFont(style, *run->FontPlain);
  run->FontVisited = StyleVisitedFont(style, *run->FontPlain);
  AddToLinkRuns(run);
}

TFontObj* TSection::StartRun(std::unique_ptr<TMyFont> font) {
  TFontObj* last = FontRuns.Last();
  // A last run that starts at the end of the text has no characters yet, so it is reused and no
  // two runs share a start. With 12 characters, a last run starting at 12 gets the new font, and
  // one starting at 5 is followed by a new run at 12. A reused run keeps its old link, so callers
  // set the link afterwards.
  if (int(TextBuffer.size()) == last->RunStart) {
    last->ReplaceFont(std::move(font));
    return last;
  }
  TFontObj* run = new TFontObj(this, int(TextBuffer.size()), std::move(font));
  FontRuns.Add(run);
  return run;
}

void TSection::SwitchFont(TProperties* style) {
  TUrlTarget link;
  // The link is saved before StartRun, because a new run begins without one. This lets a link
  // carry on through a change of style inside it.
  link.CopyLink(FontRuns.Last()->RunLink);
  const bool isLink = !link.Url.empty();
  TFontObj* run = StartRun(isLink ? StyleLinkFont(style) : StyleFont(style));
  run->RunLink.CopyLink(link);
  if (isLink) GiveLinkLooks(run, style);
  run->ScriptShift = SubSupState;
}

// Also ends a link: a null target clears the run's link, which matters when StartRun hands back an
// empty run that still has one.
void TSection::BeginLink(THtmlSymbol symbol, TSectionList* document, TUrlTarget* link,
                         TProperties* style) {
  const bool isLink = symbol == symHref;
  TFontObj* run = StartRun(isLink ? StyleLinkFont(style) : StyleFont(style));
  if (isLink) GiveLinkLooks(run, style);
  run->ScriptShift = SubSupState;
  if (link)
    run->RunLink.CopyLink(*link);
  else
    run->RunLink.ClearLink();
}

TImageObj* TSection::AppendImage(TAttributeList* attributes, TCellBasic* cell, int sourcePos) {
  // PosCount is still the old length here, which is the offset the marker is about to take: after
  // 7 characters the picture records 7 and PosCount becomes 8.
  auto* image = new TImageObj(Document, PosCount, attributes);
  image->Cell = cell;
  InlineObjects.Add(image);
  TextBuffer.push_back(NoWrapMode ? NoBreakImageMarker : ImageMarker);
  AppendSourcePositions({sourcePos});
  return image;
}

TPanelObj* TSection::AppendPanel(TSectionList* document, TAttributeList* attributes,
                                 TCellBasic* cell, int sourcePos) {
  auto* panel = new TPanelObj(document, PosCount, attributes, cell);
  InlineObjects.Add(panel);
  // The no-wrap marker tells the panel apart from one that stands in ordinary text, as for
  // pictures. It must follow the panel's creation, which reads PosCount as its offset.
  TextBuffer.push_back(NoWrapMode ? NoBreakImageMarker : ImageMarker);
  AppendSourcePositions({sourcePos});
  return panel;
}

TFormControlObj* TSection::AppendFormControl(THtmlSymbol symbol, TSectionList* document,
                                             TAttributeList* attributes, TCellBasic* cell,
                                             int sourcePos) {
  std::string type;
  TFormControlKind kind = fcTextArea;
  if (symbol == symInput) {
    // Lower case makes the comparisons below ignore case. A missing or unknown type ends up as an
    // edit field.
    if (AttributeText(attributes, symType, type)) type = LowerAscii(type).substr(0, 20);
    if (type == "submit" || type == "reset" || type == "button")
      kind = fcButton;
    else if (type == "radio")
      kind = fcRadioButton;
    else if (type == "checkbox")
      kind = fcCheckBox;
    else if (type == "hidden")
      kind = fcHidden;
    else if (type == "image")
      kind = fcImage;
    else
      kind = fcEdit;
  } else if (symbol == symSelect) {
    TAttribute* attribute = nullptr;
    const bool multiple = attributes && attributes->FindAttribute(symMultiple, attribute);
    // A select becomes a list box if it has the multiple attribute or a size above 1; size 1 alone
    // leaves it a combo.
    const bool tall =
        attributes && attributes->FindAttribute(symSize, attribute) && attribute->IntValue > 1;
    kind = multiple || tall ? fcListBox : fcCombo;
  }
  // The control's form owns it.
  if (!document) document = Document;
  TFormControlObj* control = MakeFormControl(kind, document, attributes, PosCount, type, cell);
  // Holds hidden and picture controls as well, which SectionControls leaves out, so
  // CollectHeldObjects can report them.
  HeldControls.Add(control);
  control->Cell = cell;
  if (kind == fcImage) {
    // The picture stands for the control in the text.
    control->Image = AppendImage(attributes, cell, sourcePos);
    // Linked in both directions: LinkAt finds the control through the picture it hits.
    control->Image->ImageButton = control;
  } else if (kind != fcHidden) {
    // A hidden control does not get here: it takes no character in the text and has nothing to lay
    // out.
    SectionControls.Add(control);
    TextBuffer.push_back(NoWrapMode ? NoBreakControlMarker : ControlMarker);
    AppendSourcePositions({sourcePos});
  }
  return control;
}

void TSection::ReleaseLinkFonts() {
  TPtrList<TFontObj>* list = DocumentLinkRuns(Document);
  if (!list) return;
  // Walks the section's own runs rather than the list, so removing entries does not disturb the
  // loop. Clearing the flag makes a second call harmless.
  for (TFontObj* run : FontRuns)
    if (run->InLinkRuns) {
      list->Remove(run);
      run->InLinkRuns = false;
    }
}

void TSection::BuildSourceIndex() {
  // After a first call the positions are gone, so calling again returns here and keeps the index
  // already built.
  if (TextBuffer.empty() || SourcePositions.empty()) return;
  SourceIndex.clear();
  const int32_t* positions = SourcePositions.data();
  const size_t count = std::min(TextBuffer.size(), SourcePositions.size());
  // A paragraph's runs break at its tags: a few, mostly.
  SourceIndex.reserve(8);
  // One entry for each run of consecutive positions.
  for (size_t i = 0; i < count;) {
    // Positions 10, 11, 12, 40, 41 give two entries, {0, 10} and {3, 40}. DocToSourcePos and
    // SourceToDocPos work out all other positions from these.
    SourceIndex.push_back({int(i), positions[i]});
    size_t j = i + 1;
    while (j < count && positions[j] == positions[j - 1] + 1) ++j;
    i = j;
  }
  // Swapping with an empty vector gives the memory back, which clear() would not. The capacity is
  // reset to match.
  std::vector<int>().swap(SourcePositions);
  SourceCapacity = 0;
  // The section is complete: its text takes little more than the room it needs.
  if (TextBuffer.capacity() - TextBuffer.size() > TextBuffer.size() / 4) TextBuffer.shrink_to_fit();
}
