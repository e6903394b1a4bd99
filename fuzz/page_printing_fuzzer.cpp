// Pages printed to a PDF file, whatever their bytes: the print ends, its pages are numbered 1,
// 2, 3 ... with a header and a footer each, the screen keeps its position, and a second
// print of the same page gives the same pages.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "html/viewer/page_viewer.h"
#include "platform/controls.h"
#include "platform/exceptions.h"

namespace {

// Larger pages only print more sheets of the same kind.
constexpr size_t kMaxPage = 4096;

void Check(bool condition) {
  if (!condition) std::abort();
}

struct TPrintBed {
  std::string Folder;
  TWinControl Form;
  std::unique_ptr<TPageViewer> Viewer;
  std::vector<int> Headers, Footers;

  TPrintBed() {
    Folder = std::filesystem::temp_directory_path().string() + "/print_fuzz_" +
             std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(Folder);
    setenv("READER_PRINT_TO_PDF", (Folder + "out.pdf").c_str(), 1);
    Form.SetBounds(0, 0, 500, 400);
    Viewer = std::make_unique<TPageViewer>(&Form);
    Viewer->SetBounds(0, 0, 400, 300);
    Viewer->OnPrintHeader = [this](TObject*, TCanvas* canvas, int page, int, int h, bool&) {
      Headers.push_back(page);
      canvas->TextOut(100, h / 3, "Page");
    };
    Viewer->OnPrintFooter = [this](TObject*, TCanvas*, int page, int, int, bool&) {
      Footers.push_back(page);
    };
  }
};

TPrintBed* Bed() {
  static TPrintBed* bed = [] {
    auto* made = new TPrintBed;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Bed()->Folder, ec);
    });
    return made;
  }();
  return bed;
}

std::vector<int> Print(TPrintBed& bed) {
  bed.Headers.clear();
  bed.Footers.clear();
  bed.Viewer->PrintRange(0, 1000);
  Check(bed.Headers == bed.Footers);
  for (size_t i = 0; i < bed.Headers.size(); ++i) Check(bed.Headers[i] == int(i) + 1);
  Check(bed.Viewer->PrintPageCounter() == int(bed.Headers.size()));
  return bed.Headers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size > kMaxPage) return 0;
  TPrintBed& bed = *Bed();
  const std::string page = bed.Folder + "page.htm";
  std::ofstream(page, std::ios::binary).write(reinterpret_cast<const char*>(Data),
                                               std::streamsize(Size));
  try {
    bed.Viewer->OpenPage(page);
  } catch (const Exception&) {
    return 0;  // a picture or a style sheet that cannot be read
  }
  bed.Viewer->ScrollToY(bed.Viewer->DocHeight() / 2);
  const int scrolled = bed.Viewer->ScrollY();
  const std::vector<int> first = Print(bed);
  Check(bed.Viewer->ScrollY() == scrolled);
  Check(Print(bed) == first);
  return 0;
}
