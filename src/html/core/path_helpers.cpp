#include "html/core/path_helpers.h"

#include <vector>

#include "html/core/char_helpers.h"

namespace {

char AsciiLower(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C;
}

void ReplaceAll(std::string& S, char From, char To) {
  for (char& C : S)
    if (C == From) C = To;
}

// Resolves "." and ".." in a backslash path that starts with "\"; a ".." at
// the top is dropped, so the result stays below whatever is put in front.
std::string CollapseDotSegments(const std::string& Path) {
  std::vector<std::string> Parts;
  std::size_t Start = 1;
  while (Start <= Path.size()) {
    std::size_t End = Path.find('\\', Start);
    if (End == std::string::npos) End = Path.size();
    std::string Part = Path.substr(Start, End - Start);
    if (Part == "..") {
      if (!Parts.empty()) Parts.pop_back();
    } else if (Part != "." && !(Part.empty() && End < Path.size())) {
      Parts.push_back(Part);
    }
    Start = End + 1;
  }
  std::string Result;
  for (const std::string& Part : Parts) Result += "\\" + Part;
  if (Result.empty()) Result = "\\";
  return Result;
}

}  // namespace

std::string TrimBlanks(const std::string& S) {
  std::size_t First = 0;
  std::size_t Last = S.size();
  while (First < Last && static_cast<unsigned char>(S[First]) <= 32) ++First;
  while (Last > First && static_cast<unsigned char>(S[Last - 1]) <= 32) --Last;
  return S.substr(First, Last - First);
}

void DecodePercentEscapes(std::string& S) {
  // Each replacement leaves no "%" before the replaced character, so the
  // search for the first "%" can go on from there: one pass, same result as
  // searching the whole text again after every replacement.
  std::string In = S;
  std::string Out;
  Out.reserve(In.size());
  std::size_t J = 0;
  for (;;) {
    std::size_t K = In.find('%', J);
    if (K == std::string::npos) {
      Out.append(In, J, std::string::npos);
      break;
    }
    Out.append(In, J, K - J);
    int Hi = K + 2 < In.size() ? HexDigit(In[K + 1]) : -1;
    int Lo = K + 2 < In.size() ? HexDigit(In[K + 2]) : -1;
    if (Out.empty() || Hi < 0 || Lo < 0) {
      Out.append(In, K, std::string::npos);
      break;
    }
    char Decoded = static_cast<char>(Hi * 16 + Lo);
    if (Decoded == '%') {
      // The new "%" is now the first one of the text; it takes the next two
      // characters as its escape.
      In[K + 2] = '%';
      J = K + 2;
    } else {
      Out.push_back(Decoded);
      J = K + 3;
    }
  }
  S = Out;
}

std::string FileUrlToPath(const std::string& S) {
  std::string Result = S;
  DecodePercentEscapes(Result);
  if (Result.find('/') == std::string::npos) return Result;
  std::string Lower = Result;
  for (char& C : Lower) C = AsciiLower(C);
  std::size_t At = Lower.find("file:///");
  if (At != std::string::npos) {
    Result.erase(At, 8);
  } else {
    At = Lower.find("file://");
    if (At != std::string::npos) Result.erase(At, 7);
  }
  ReplaceAll(Result, '|', ':');
  ReplaceAll(Result, '/', '\\');
  return Result;
}

std::string ResolveRootedPath(const std::string& S, const std::string& Root) {
  std::string Result = FileUrlToPath(S);
  if (!Result.empty() && Result[0] == '\\') Result = Root + CollapseDotSegments(Result);
  return Result;
}
