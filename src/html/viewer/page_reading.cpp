#include "html/viewer/page_reading.h"

#include "html/viewer/page_viewer.h"

// The HTML reader is not part of the build yet: an existing file loads as an empty
// document. When the reader's entry points are in, these bodies call them.
void ReadPageIntoDocument(TPageViewer& viewer, TPageKind kind, const std::string& fileName) {
  if (kind == pkImage) {
    const std::string source = ImagePageSource(fileName);
    (void)source;
  }
  (void)viewer;
}

TPageReadResult LastPageReadResult() {
  return {};
}

std::string ImagePageSource(const std::string& fileName) {
  std::string escaped;
  escaped.reserve(fileName.size() + 16);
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
