#include "html/reader/url_functions.h"

#include "html/core/path_helpers.h"
#include "html/style/style_text.h"

bool IsAbsoluteUrl(const std::string& Reference) {
  if (Reference.find("://") != std::string::npos) return true;
  return LowerAscii(Reference).find("mailto:") != std::string::npos;
}

std::string JoinUrl(const std::string& Base, const std::string& Reference) {
  // Positions below count from 0; Host is the index of the "/" that ends the
  // host part, which folding never goes past.
  std::string Result = Base;
  size_t Host = std::string::npos;
  const size_t Scheme = Result.find("://");
  if (Scheme != std::string::npos) {
    Host = Result.find('/', Scheme + 3);
  } else {
    Host = Result.find('/');
  }
  if (Host != std::string::npos) {
    if (Result.back() != '/') Result += '/';
  } else {
    // A base that is only a host (or a bare name): the "/" added after it
    // ends the host, so "http://host" and "/x" give "http://host/x".
    Result += '/';
    Host = Result.size() - 1;
  }
  const std::string Ref = TrimBlanks(Reference);
  if (!Ref.empty() && Ref[0] == '/')
    Result = Result.substr(0, Host + 1) + Ref.substr(1);
  else
    Result += Ref;

  for (;;) {
    const size_t Up = Result.find("/../");
    if (Up == std::string::npos) break;
    if (Up <= Host) {
      Result.erase(Up + 1, 3);
      continue;
    }
    const size_t Before = Result.rfind('/', Up - 1);
    if (Before == std::string::npos) break;
    // The segment before "/../", its "/" and the "../" go.
    Result.erase(Before + 1, Up + 4 - (Before + 1));
  }
  for (size_t Dot = Result.find("/./"); Dot != std::string::npos; Dot = Result.find("/./", Dot))
    Result.erase(Dot + 1, 2);
  return Result;
}

namespace {

class TReaderUrlFunctions : public TStyleUrlFunctions {
 public:
  bool IsAbsoluteUrl(const std::string& Reference) const override {
    return ::IsAbsoluteUrl(Reference);
  }
  std::string JoinUrl(const std::string& Base, const std::string& Reference) const override {
    return ::JoinUrl(Base, Reference);
  }
};

}  // namespace

const TStyleUrlFunctions& ReaderUrlFunctions() {
  static const TReaderUrlFunctions Functions;
  return Functions;
}
