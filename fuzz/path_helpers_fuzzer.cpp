// File references from pages through the path helpers: whatever the bytes,
// decoding ends, and a rooted reference never climbs above its root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "html/core/path_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string Text(reinterpret_cast<const char*>(Data), Size);
  std::string Decoded = Text;
  DecodePercentEscapes(Decoded);
  if (Decoded.size() > Text.size()) std::abort();
  std::string Path = FileUrlToPath(Text);
  TrimBlanks(Text);
  const std::string Root = "R:\\root";
  std::string Rooted = ResolveRootedPath(Text, Root);
  if (!Path.empty() && Path[0] == '\\') {
    if (Rooted.compare(0, Root.size(), Root) != 0) std::abort();
    // Below the root no segment is "..".
    std::string Tail = Rooted.substr(Root.size()) + "\\";
    if (Tail.find("\\..\\") != std::string::npos) std::abort();
  }
  return 0;
}
