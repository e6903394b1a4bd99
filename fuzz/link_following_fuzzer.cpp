// Links of pages as the viewer follows them: the first byte picks the page's BASE,
// the rest is the link's address. Whatever the bytes, a name from the root stays
// below the page's folder, other drives, shares and web addresses name no file, and
// following a link inside the book either shows something or reports a missing file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "fuzz_support.h"
#include "html/core/path_helpers.h"
#include "html/viewer/page_viewer.h"
#include "platform/controls.h"
#include "platform/exceptions.h"
#include "platform/files.h"

namespace {

const char* const kBases[] = {"", "DosPath", "sub/", "/inner/", "http://example.ru/", "c:\\x\\"};
constexpr size_t kBaseCount = sizeof(kBases) / sizeof(kBases[0]);

struct TBook {
  std::string Folder;  // ends with "/"
  std::string Pages[kBaseCount];
  TWinControl Form;
  std::unique_ptr<TPageViewer> Viewer;

  TBook() {
    Folder = std::filesystem::temp_directory_path().string() + "/link_fuzz_" +
             std::to_string(::getpid()) + "/book/";
    for (const char* dir : {"", "sub", "inner", "pics"})
      std::filesystem::create_directories(Folder + dir);
    Write("other.htm", "<a name=x>x</a><p>y<a href=\"#x\">z</a>");
    Write("sub/a.htm", "<a name=A>A</a>");
    Write("inner/deep.htm", "deep");
    Write("pics/a.gif", "GIF89a");
    for (size_t i = 0; i < kBaseCount; ++i) {
      Pages[i] = "page" + std::to_string(i) + ".htm";
      Write(Pages[i], std::string("<base href=\"") + kBases[i] +
                          "\"><a href=\"other.htm#x\">o</a><a name=top>t</a>");
      Pages[i] = Folder + Pages[i];
    }
    Form.SetBounds(0, 0, 400, 300);
    Viewer = std::make_unique<TPageViewer>(&Form);
    Viewer->SetBounds(0, 0, 300, 200);
    Viewer->SetHistoryMaxCount(6);
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Folder + name, std::ios::binary) << bytes;
  }
};

// Made once and kept to the end of the process; its folder goes then.
TBook* Book() {
  static TBook* book = [] {
    auto* made = new TBook;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(Book()->Folder).parent_path().parent_path(),
                                  ec);
    });
    return made;
  }();
  return book;
}

// The folder itself, or a name inside it.
bool Below(const std::string& name, const std::string& folder) {
  return name.compare(0, folder.size(), folder) == 0 || name + "/" == folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  TBook* book = Book();
  TPageViewer& viewer = *book->Viewer;
  const size_t base = Data[0] % kBaseCount;
  const std::string url(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  viewer.OpenPage(book->Pages[base]);

  const std::string reference = TrimBlanks(url.substr(0, url.find('#')));
  const std::string path = FileUrlToPath(reference);
  const std::string name = viewer.ResolveFileName(reference);
  if (platform::IsDriveOrUncPath(path) && !name.empty()) std::abort();
  if (!path.empty() && path[0] == '\\' && !name.empty() && !Below(name, book->Folder))
    std::abort();

  // Only links that stay in the book are followed: others may name any page of the disk.
  if (!name.empty() && !Below(name, book->Folder)) return 0;
  try {
    viewer.FollowClickedLink(url, "");
  } catch (const EInOutError&) {
    // A missing page or picture: the page before stays.
  }
  if (!Below(viewer.PageFileName(), book->Folder)) std::abort();
  return 0;
}
