#include "html/viewer/page_reading.h"

#include "html/reader/html_reader.h"
#include "html/viewer/page_viewer.h"

void ReadPageIntoDocument(TPageViewer& viewer, TPageKind kind, const std::string& fileName) {
  TSectionList* doc = viewer.Document();
  switch (kind) {
    case pkHtml:
      ParseHtmlFromFile(doc, fileName, viewer.OnInclude, viewer.OnSoundRequest,
                        [&viewer](TObject* sender, const std::string& httpEq,
                                  const std::string& name, const std::string& content) {
                          viewer.MetaHandler(sender, httpEq, name, content);
                        });
      break;
    case pkText:
      ParseTextFromFile(doc, fileName);
      break;
    case pkImage: {
      const std::string source = ImagePageSource(fileName);
      ParseHtmlFromBuffer(doc, source.data(), static_cast<int>(source.size()), viewer.OnInclude,
                          nullptr, nullptr);
      break;
    }
  }
}

TPageReadResult LastPageReadResult() {
  return {DocTitle, DocBase, DocBaseTarget};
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
