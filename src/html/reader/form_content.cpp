// The reader's form controls (INPUT, SELECT with its options, TEXTAREA with
// its content) and client-side image maps (MAP with its AREA tags).
#include <memory>
#include <string>

#include "html/document/form_controls.h"
#include "html/document/image_maps.h"
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"
#include "platform/code_page.h"

namespace {

// A MAP that meets this many tokens other than AREA and text before its end
// is not a map.
constexpr int MaxForeignMapTokens = 3;

// Strips control characters as well as spaces. The unsigned comparison keeps letters from 0x80 up,
// which would be negative as signed char and pass for blanks. Text of blanks alone gives an empty
// string.
std::string TrimBlanks(const std::string& text) {
  std::size_t from = 0, to = text.size();
  while (from < to && static_cast<unsigned char>(text[from]) <= ' ') ++from;
  while (to > from && static_cast<unsigned char>(text[to - 1]) <= ' ') --to;
  return text.substr(from, to - from);
}

}  // namespace

void THtmlReader::ParseFormControl() {
  EnsureSection();
  const THtmlSymbol symbol = CurSymbol;
  const std::string tag = symbol == symInput ? "input" : "select";
  // The control's own style entry stays on top until ApplyStyle has read it through TopProp, so
  // the pop has to come last.
  PushElement(tag);
  // The control must be created before the options are read, because reading them replaces
  // TagAttributes with those of the OPTION tags.
  TFormControlObj* control =
      OpenSection()->AppendFormControl(symbol, DocList, TagAttributes.get(), CurCell, TagPos);
  if (symbol == symSelect) ReadSelectOptions(control);
  control->ApplyStyle(TopProp());
  PopPropertiesFor(tag);
  NextToken();
}

void THtmlReader::ParseTextArea() {
  EnsureSection();
  PushElement("textarea");
  TFormControlObj* control =
      OpenSection()->AppendFormControl(symTextArea, DocList, TagAttributes.get(), CurCell, TagPos);
  ReadTextAreaContent(control);
  control->ApplyStyle(TopProp());
  PopPropertiesFor("textarea");
  // The content reader stops right after the end tag's '>' without fetching a token, so this reads
  // the first one behind the text area.
  NextToken();
}

// Unlike the two functions above, this one neither ensures a section nor reads the token after the
// control; both are left to the caller.
void THtmlReader::ReadPreFormControl(THtmlSymbol Symbol) {
  const std::string tag =
      Symbol == symInput ? "input" : Symbol == symSelect ? "select" : "textarea";
  PushElement(tag);
  TFormControlObj* control =
      OpenSection()->AppendFormControl(Symbol, DocList, TagAttributes.get(), CurCell, TagPos);
  if (Symbol == symTextArea) {
    ReadTextAreaContent(control);
    control->ApplyStyle(TopProp());
  } else {
    control->ApplyStyle(TopProp());
    if (Symbol == symSelect) ReadSelectOptions(control);
  }
  PopPropertiesFor(tag);
}

// An option is stored only when the next OPTION, its end tag or the end of the list shows that its
// text is complete.
void THtmlReader::ReadSelectOptions(TFormControlObj* Control) {
  NextToken();
  std::string text, value;
  bool selected = false, open = false;
  while (CurSymbol != symEndSelect && CurSymbol != symEof) {
    if (CurSymbol == symText) {
      // Text before the first OPTION or after an option's end tag is dropped, and longer text is
      // cut at MaxOptionLength.
      if (open && text.size() < MaxOptionLength) {
        text += CurToken.Text;
        if (text.size() > MaxOptionLength) text.resize(MaxOptionLength);
      }
    } else if (CurSymbol == symOption || CurSymbol == symEndOption) {
      text = TrimBlanks(text);
      // An option whose text is blank is not added, even if it has a value.
      if (!text.empty() && open) {
        Control->AddOption(text, value, selected);
        text.clear();
        value.clear();
        selected = false;
      }
      open = CurSymbol == symOption;
      if (open) {
        TAttribute* attribute = nullptr;
        selected = TagAttributes->FindAttribute(symSelected, attribute);
        value = TagAttributes->FindAttribute(symValue, attribute)
                    ? attribute->Value.substr(0, MaxOptionLength)
                    : std::string();
      }
    }
    NextToken();
  }
  text = TrimBlanks(text);
  // Stores the last option when no end tag closed it, also when the input ends inside the list.
  if (open && !text.empty()) Control->AddOption(text, value, selected);
  Control->RestoreInitialValue();
}

// The tokens of a text area's content: markup stays text, character
// references are decoded, and only its own end tag ends it.
void THtmlReader::NextTextAreaToken() {
  CurToken.Clear();
  if (CurChar == EofChar) {
    CurSymbol = symEof;
  } else if (CurChar == 13) {
    CurSymbol = symEndOfLine;
    NextChar();
  } else if (CurChar == '<') {
    // The character that stops the loop is not consumed. A bold tag gives the token "<b", and its
    // '>' follows as ordinary text, so no character of the markup is lost.
    while (CurChar != ' ' && CurChar != 13 && CurChar != '>' && CurChar != EofChar) {
      CurToken.PushChar(static_cast<char>(CurChar), SourcePos);
      NextChar();
    }
    CurSymbol =
        platform::SameText1251(CurToken.Text, "</textarea") ? symEndTextArea : symUnknownTag;
  } else if (CurChar == '&') {
    ReadEntity();
  } else {
    CurSymbol = symText;
    // A run longer than MaxTextRunLength is split into several tokens, which ReadTextAreaContent
    // joins again.
    while (CurChar != 13 && CurChar != '&' && CurChar != '<' && CurChar != EofChar &&
           CurToken.Length() < MaxTextRunLength) {
      CurToken.PushChar(static_cast<char>(CurChar), SourcePos);
      NextChar();
    }
  }
}

void THtmlReader::ReadTextAreaContent(TFormControlObj* Control) {
  NextTextAreaToken();
  std::string line;
  while (CurSymbol != symEndTextArea && CurSymbol != symEof) {
    // Each line end adds a line, so blank lines inside the content are kept.
    if (CurSymbol == symEndOfLine) {
      Control->AddLine(line);
      line.clear();
    } else {
      line += CurToken.Text;
    }
    NextTextAreaToken();
  }
  while (CurChar != '>' && CurChar != EofChar) NextChar();
  if (CurChar == '>') NextChar();
  // Text after the last line end still counts as a line, but a closing line end adds no extra one:
  // "a", line end, "b" gives two lines, and "a", line end gives one.
  if (!line.empty()) Control->AddLine(line);
  Control->RestoreInitialValue();
}

void THtmlReader::ParseMap(bool ReadPast) {
  auto map = std::make_unique<TMapItem>();
  TAttribute* name = nullptr;
  // The name is stored in upper case, so a lookup has to use upper case too.
  if (TagAttributes->FindAttribute(symName, name)) map->MapName = platform::UpperCase1251(name->Value);
  NextToken();
  int foreign = 0;
  // AREA and text tokens do not count towards the limit; the third token of another kind stops the
  // reading.
  while (CurSymbol != symEndMap && CurSymbol != symEof && foreign < MaxForeignMapTokens) {
    if (CurSymbol == symArea)
      map->AppendArea(TagAttributes.get());
    else if (CurSymbol != symText)
      ++foreign;
    NextToken();
  }
  // The list receives the map only if the current token is its end tag; otherwise the unique_ptr
  // frees it with its areas.
  if (CurSymbol == symEndMap) DocList->ImageMaps->Add(map.release());
  if (ReadPast) NextToken();
}
