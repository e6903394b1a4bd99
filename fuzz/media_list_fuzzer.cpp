// config.ini's line blocks as the media list reads them, then slide steps over every entry that
// was kept: no entry may name rows outside ContentTable, and no step may leave its entry's run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/config_blocks.h"
#include "app/slide_show.h"

namespace {

std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    const char c = char(data[i]);
    if (c == '\n' || c == '\r') {
      lines.push_back(cur);
      cur.clear();
      if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ConfigTables tables = ReadLineBlocks(SplitLines(data, size));
  const int contentRows = int(tables.ContentTable.size());
  const int entries = int(tables.MenuTable.size()) - 2;
  for (int k = 0; k < entries; ++k) {
    const ConfigRow& row = tables.MenuTable[size_t(k)];
    int first = 0, last = 0;
    if (!ConfigRowNumber(row.FirstItem(), first) || !ConfigRowNumber(row.LastItem(), last))
      __builtin_trap();
    if (first < 1 || last < first || last > contentRows) __builtin_trap();
    TSlideState state = StartSlideShow(first, last);
    // The input's bytes choose the directions, so runs of both kinds and wraps are tried.
    for (size_t i = 0; i < size && i < 64; ++i) {
      StepSlide(state, (data[i] & 1) != 0 ? sdInc : sdDec);
      if (state.SlidePos < first || state.SlidePos > last) __builtin_trap();
      if (state.SlideCounter < 1 || state.SlideCounter > state.GaugeMax) __builtin_trap();
    }
  }
  return 0;
}
