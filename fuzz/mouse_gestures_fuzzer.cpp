// Mouse gestures over an arbitrary page: the first byte says how many gesture bytes follow
// (presses, moves, releases, double, middle and right clicks, timer ticks, finds), the rest
// is the page. Whatever happens, the selection stays an ordered range of the document's
// positions, the caret stays in it, and the selected text can be taken.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "html/viewer/paint_panel.h"
#include "platform/controls.h"
#include "platform/input_simulation.h"

namespace {

struct TBench {
  std::string Page;
  TWinControl Form;
  std::unique_ptr<TPageViewer> Viewer;

  TBench() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("mouse_fuzz_" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(folder);
    Page = (folder / "page.htm").string();
    Form.SetBounds(0, 0, 400, 300);
    Form.Show();
    Viewer = std::make_unique<TPageViewer>(&Form);
    Viewer->SetBounds(0, 0, 300, 200);
    // Clicked links are reported, never followed: they may name any file of the disk.
    Viewer->OnHotSpotClick = [](TObject*, const std::string&, bool& Handled) { Handled = true; };
    Viewer->OnRightClick = [](TObject*, TRightClickParameters*) {};
    Viewer->OnImageOver = [](TObject*, TObject*, TShiftState, int, int) {};
    Viewer->OnImageClick = [](TObject*, TObject*, TMouseButton, TShiftState, int, int) {};
  }
};

TBench* Bench() {
  static TBench* bench = [] {
    auto* made = new TBench;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(Bench()->Page).parent_path(), ec);
    });
    return made;
  }();
  return bench;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const size_t gestures = std::min<size_t>(Data[0] % 48, Size - 1);
  const uint8_t* g = Data + 1;
  TBench* bench = Bench();
  {
    std::ofstream out(bench->Page, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(g + gestures), std::streamsize(Size - 1 - gestures));
  }
  TPageViewer& viewer = *bench->Viewer;
  viewer.OpenPage(bench->Page);
  TPaintPanel* surface = viewer.PaintPanel();
  // Points a little beyond the surface too, as when the mouse is dragged out of it.
  auto at = [&](size_t i, int scale) { return i < gestures ? g[i] * scale - 30 : 0; };
  for (size_t i = 0; i < gestures; i += 3) {
    const int x = at(i + 1, 2), y = at(i + 2, 1);
    switch (g[i] % 10) {
      case 0: platform::SimulateMouseDown(surface, mbLeft, x, y); break;
      case 1: platform::SimulateMouseMove(surface, x, y); break;
      case 2: platform::SimulateMouseUp(surface, mbLeft, x, y); break;
      case 3: platform::SimulateDoubleClick(surface, x, y); break;
      case 4: platform::SimulateMouseDown(surface, mbMiddle, x, y); break;
      case 5: platform::SimulateMouseUp(surface, mbMiddle, x, y); break;
      case 6:
        platform::SimulateMouseDown(surface, mbRight, x, y);
        platform::SimulateMouseUp(surface, mbRight, x, y);
        break;
      case 7: viewer.AutoScrollTick(); break;
      case 8: viewer.HoverTimerTick(); break;
      default: {
        const std::string text(reinterpret_cast<const char*>(g + i + 1),
                               std::min<size_t>(2, gestures - std::min(gestures, i + 1)));
        viewer.FindInPage(text, (g[i] & 16) != 0);
      }
    }
  }
  platform::SimulateMouseUp(surface, mbLeft, 0, 0);
  platform::SimulateMouseUp(surface, mbMiddle, 0, 0);
  platform::ProcessMessages();
  TSectionList* doc = viewer.Document();
  int length = 0;
  for (const TSectionBase* s : *doc) length = std::max(length, s->FirstPos + s->PosCount);
  if (doc->SelectionStart > doc->SelectionEnd || doc->SelectionStart < 0 ||
      doc->SelectionEnd > length || viewer.CaretIndex() < 0 || viewer.CaretIndex() > length)
    std::abort();
  const std::string text = viewer.SelText();
  if (doc->SelectionStart == doc->SelectionEnd && !text.empty()) std::abort();
  return 0;
}
