/*
 * Chooses the reader call by page kind: HTML and text files are parsed from the file itself, while
 * a picture is wrapped by ImagePageSource in a small page in memory and parsed from there.
 */
#include "html/viewer/page_reading.h"

THtmlReadResult ReadPageIntoDocument(THtmlReader& reader, TSectionList* document, TPageKind kind,
                                     const std::string& fileName) {
  switch (kind) {
    case pkHtml:
      return reader.ParseHtmlFromFile(document, fileName);
    case pkText:
      return reader.ParseTextFromFile(document, fileName);
    case pkImage: {
      // The escaped name leaves the page one IMG tag: none of the reader's events can
      // fire while it is read.
      const std::string source = ImagePageSource(fileName);
      return reader.ParseHtmlFromBuffer(document, source.data(), static_cast<int>(source.size()));
    }
  }
  // A kind outside the three cases leaves the document untouched and yields a default result.
  return {};
}

std::string ImagePageSource(const std::string& fileName) {
  std::string escaped;
  escaped.reserve(fileName.size() + 16);
  // A single pass, so the ampersands of inserted entities are not escaped again.
  for (char c : fileName) {
    switch (c) {
      case '"':
        escaped += "&quot;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return "<img src=\"" + escaped + "\">";
}
