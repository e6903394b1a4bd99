// The reader's pictures and panels: IMG and PANEL take one place on the current
// line of text.
#include "html/document/section_list.h"
#include "html/document/text_section.h"
#include "html/reader/html_reader.h"

void THtmlReader::ParseImageOrPanel() {
  EnsureSection();
  const std::string TagName = SymbolToTagName(CurSymbol);
  PushElement(TagName);
  if (CurSymbol == symImg) {
    if (TImageObj* Image = OpenSection()->AppendImage(TagAttributes.get(), CurCell, TagPos))
      Image->ApplyImageStyle(TopProp());
  } else {
    OpenSection()->AppendPanel(DocList, TagAttributes.get(), CurCell, TagPos);
  }
  PopPropertiesFor(TagName);
  NextToken();
}
