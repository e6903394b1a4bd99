// Preformatted text (PRE), horizontal rules (HR) and page breaks (PAGE).
//
// PRE is read character by character: every line end starts a new section, so
// each line of the text is one preformatted section of the PRE's block.
#include <memory>

#include "html/core/attributes.h"
#include "html/document/block.h"
#include "html/document/horizontal_rule.h"
#include "html/document/page_break.h"
#include "html/document/preformatted.h"
#include "html/document/section_list.h"
#include "html/reader/html_reader.h"

namespace {

// Keeps the reader in preformatted mode while a PRE is read, also when an
// error ends the read inside it.
class TPreformattedScope {
 public:
  // The destructor sets the flag to false instead of restoring an earlier value, so scopes must
  // not nest. A PRE start tag inside a PRE opens no second scope, because PreTag passes over it.
  explicit TPreformattedScope(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TPreformattedScope() { FFlag = false; }
  TPreformattedScope(const TPreformattedScope&) = delete;
  TPreformattedScope& operator=(const TPreformattedScope&) = delete;

 private:
  bool& FFlag;
};

bool IsPreStyleTag(THtmlSymbol S) {
  switch (S) {
    case symB:
    case symI:
    case symEm:
    case symStrong:
    case symU:
    case symCite:
    case symVar:
    case symS:
    case symStrike:
    case symSpan:
      return true;
    default:
      return false;
  }
}

// Keep this in step with the start tags above: PreTag pushes a style entry for each of those and
// relies on the matching end tag to pop it.
bool IsPreStyleEndTag(THtmlSymbol S) {
  switch (S) {
    case symEndB:
    case symEndI:
    case symEndEm:
    case symEndStrong:
    case symEndU:
    case symEndCite:
    case symEndVar:
    case symEndS:
    case symEndStrike:
    case symEndSpan:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The new section takes its style from the top of the stack and its link from CurUrlTarget. Push
// or pop elements before calling this; a link still open at a line end carries on into the next
// line.
void THtmlReader::StartPreformattedSection() {
  FinishSection();
  CurSection = new TPreFormated(DocList, nullptr, TopProp(), CurUrlTarget.get(), CurCell);
}

// The PRE reader's state between its characters and tags.
struct THtmlReader::TPreState {
  // Text read but not yet in the section. It must be flushed before the font, link or section
  // changes, or it would take on the new one.
  TokenObj Pending;
  // Stack index just after PRE's own push. ParsePre finally pops everything from here up, so an
  // unclosed B does not leak out: with Level 3 and last index 5, three pops leave 2.
  int Level = 0;
  bool ParagraphOpen = false;
  TCellBasic* ParagraphHolder = nullptr;
  bool FormOpen = false;
  TCellBasic* FormHolder = nullptr;
};

void THtmlReader::FlushPending(TPreState& State) {
  // With no section open, the pending text is dropped.
  if (HasOpenSection() && State.Pending.Length() > 0) OpenSection()->AppendTextRun(State.Pending);
  State.Pending.Clear();
}

// Adds the open section to the cell when it holds text, else frees it.
void THtmlReader::FinishPreSection(TPreState& State) {
  FlushPending(State);
  if (HasOpenSection() && OpenSection()->TextBuffer.empty())
    DropOpenSection();
  else
    FinishSection();
}

// The text is finished while the paragraph's style and cell are still current. No section is open
// afterwards, so the caller starts the next one.
void THtmlReader::ClosePreParagraph(TPreState& State) {
  FinishPreSection(State);
  PopPropertiesFor("p");
  CurCell = State.ParagraphHolder;
  State.ParagraphOpen = false;
}

void THtmlReader::ClosePreForm(TPreState& State) {
  FlushPending(State);
  FinishSection();
  EndForm();
  PopPropertiesFor("form");
  CurCell = State.FormHolder;
  State.FormOpen = false;
}

// One tag inside PRE; false when it ends the PRE.
bool THtmlReader::PreTag(TPreState& State) {
  const THtmlSymbol S = CurSymbol;
  if (IsPreStyleTag(S) || IsPreStyleEndTag(S)) {
    // In "ab<B>cd", "ab" is appended before the font switches, and "cd" follows in the same
    // section, so the line is not broken.
    FlushPending(State);
    if (IsPreStyleTag(S)) {
      PushElement(SymbolToTagName(S));
      TakeTopBackground();
    } else {
      PopPropertiesFor(EndSymbolToTagName(S));
    }
    SwitchToTopFont();
    return true;
  }
  switch (S) {
    case symEndPre:
    // A table cell's end tag also ends a PRE that was left unclosed.
    case symEndTD:
    case symEndTH:
      return false;
    case symP:
      if (State.ParagraphOpen)
        ClosePreParagraph(State);
      else
        FinishPreSection(State);
      // A line end right after the tag is skipped; ParsePre would otherwise start another section
      // for it and leave an empty line.
      if (CurChar == 13) NextChar();
      PushElement("p");
      State.ParagraphHolder = OpenBlock();
      StartPreformattedSection();
      State.ParagraphOpen = true;
      return true;
    case symEndP:
      if (State.ParagraphOpen) {
        ClosePreParagraph(State);
        StartPreformattedSection();
      }
      return true;
    case symBR:
      FlushPending(State);
      StartPreformattedSection();
      // "a<BR>", a line end and "b" give two lines; without this skip an empty one would come
      // between them.
      if (CurChar == 13) NextChar();
      return true;
    case symImg:
      FlushPending(State);
      if (HasOpenSection()) {
        // The entry exists only while the image is styled, so the text after it keeps its font.
        PushElement("img");
        if (TImageObj* Image = OpenSection()->AppendImage(TagAttributes.get(), CurCell, TagPos))
          Image->ApplyImageStyle(TopProp());
        PopPropertiesFor("img");
      }
      return true;
    case symPanel:
      FlushPending(State);
      if (HasOpenSection()) {
        PushElement("panel");
        OpenSection()->AppendPanel(DocList, TagAttributes.get(), CurCell, TagPos);
        PopPropertiesFor("panel");
      }
      return true;
    case symA:
      FlushPending(State);
      ApplyAnchorTag();
      return true;
    case symEndA:
      FlushPending(State);
      EndAnchor();
      return true;
    case symForm:
      // Forms do not nest here: a second FORM closes the first.
      if (State.FormOpen) {
        ClosePreForm(State);
      } else {
        FlushPending(State);
        FinishSection();
      }
      PushElement("form");
      State.FormHolder = OpenBlock();
      BeginForm();
      StartPreformattedSection();
      State.FormOpen = true;
      return true;
    case symEndForm:
      if (State.FormOpen) {
        ClosePreForm(State);
        StartPreformattedSection();
      }
      return true;
    case symFont:
    case symBaseFont:
      FlushPending(State);
      if (ApplyFontAttributes(S, true)) SwitchToTopFont();
      return true;
    case symEndFont:
      // Only a FONT opened inside this PRE is closed here.
      if (PropStackLastIndex() > State.Level) {
        PopPropertiesFor("font");
        FlushPending(State);
        SwitchToTopFont();
      }
      return true;
    case symInput:
    case symSelect:
    case symTextArea:
      FlushPending(State);
      if (HasOpenSection()) ReadPreFormControl(S);
      return true;
    case symMap:
      FlushPending(State);
      // The text after the map is read on by this loop, character by character.
      ParseMap(false);
      return true;
    case symPage:
      FlushPending(State);
      FinishSection();
      if (CurCell != nullptr) CurCell->AddSection(new TPage(DocList));
      StartPreformattedSection();
      return true;
    case symScript:
      ParseScript();
      return true;
    case symText:
      // A "<" that starts no tag stays in the text.
      State.Pending.AppendToken(CurToken);
      return true;
    default:
      // Other tags are passed over without a flush, and the text runs on in the same section.
      return true;
  }
}

void THtmlReader::ParsePre() {
  FinishSection();
  PushElement("pre");
  TPreState State;
  State.Level = PropStackLastIndex();
  TCellBasic* holder = OpenBlock();
  StartPreformattedSection();
  {
    // The scope closes before the last NextToken, so the token after the PRE is read in normal
    // mode.
    TPreformattedScope preformatted(Preformatted);
    for (;;) {
      const unsigned char c = CurChar;
      if (c == 13) {
        FlushPending(State);
        StartPreformattedSection();
        NextChar();
      } else if (c == EofChar) {
        break;
      } else if (c == '&') {
        // Only "&" and "<" go through the token reader; other characters are taken as they are,
        // which keeps runs of spaces.
        NextToken();
        State.Pending.AppendToken(CurToken);
      } else if (c == '<') {
        NextToken();
        if (CurSymbol == symEof || !PreTag(State)) break;
      } else {
        State.Pending.PushChar(static_cast<char>(c), SourcePos);
        // A long line is handed over in pieces, but no section is started, so it remains one line.
        if (State.Pending.Length() > MaxPlainTextPiece) FlushPending(State);
        NextChar();
      }
    }
    // An open form needs EndForm. An open paragraph needs no step of its own: the pops below
    // remove its style, and CurCell returns to the PRE's holder.
    if (State.FormOpen) {
      ClosePreForm(State);
    } else {
      FlushPending(State);
      FinishSection();
    }
    CurSection = nullptr;
    // Cleared before the pops below, since each of them calls BuildAskedSection.
    SectionAsked = false;
  }
  while (PropStackLastIndex() >= State.Level && PropStackLastIndex() > 0) PopTopProperties();
  CurCell = holder;
  NextToken();
}

void THtmlReader::ParseRule() {
  FinishSection();
  PushElement("hr");
  if (CurCell != nullptr) {
    // Built while the "hr" entry is on top, as it takes its style from there. The pointer owns the
    // rule until the block's content cell receives it; block->Rule only refers to it.
    auto line = std::make_unique<THorzLine>(DocList, TagAttributes.get(), TopProp());
    auto* block = new THRBlock(DocList, TopProp(), CurCell);
    block->Alignment = line->RuleAlign;
    block->Rule = line.get();
    CurCell->AddSection(block);
    block->ContentCell->AddSection(line.release());
  }
  PopPropertiesFor("hr");
  CurSection = nullptr;
  SectionAsked = false;
  NextToken();
}

void THtmlReader::ParsePageBreak() {
  FinishSection();
  // Without a cell nothing is added, but the tag is still read past.
  if (CurCell != nullptr) CurCell->AddSection(new TPage(DocList));
  NextToken();
}
