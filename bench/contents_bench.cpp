// Building the contents of a large book: 1,000 pages of 20 named anchors each, written into a
// temporary folder once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/book_contents.h"
#include "platform/files.h"

namespace {

// Generates a book on disk and times two levels of work on it: BM_BuildBookContents goes from the
// folder to the finished list, while BM_AddPageAnchors loads the pages first and times only the
// scan of their text. The book object owns its folder: the constructor creates and fills it, and
// the destructor deletes it.
class TGeneratedBook {
 public:
  TGeneratedBook() {
    // The object's address is part of the name, so the two static books of this process get
    // separate folders and neither removes the other's pages.
    dir_ = std::filesystem::temp_directory_path() /
           ("reader_contents_bench_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    // A folder of the same name may remain from an earlier run, and its files would mix with the
    // new ones.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (int n = 1; n <= 1000; ++n) {
      std::ofstream out(dir_ / ("index" + std::to_string(n) + ".htm"), std::ios::binary);
      out << "<html><head><title>Page " << n << "</title></head><body>\r\n";
      for (int a = 1; a <= 20; ++a) {
        out << "<h3><a name=\"Entry " << n << "." << a << "\">Entry " << n << "." << a
            << "</a></h3>\r\n<p>Some text of the entry, long enough to look like a paragraph of "
               "a reference book, with <b>bold</b> words and a <a href=\"#top\">link</a>.</p>\r\n";
      }
      out << "</body></html>\r\n";
    }
    platform::ClearPathCache();
  }
  ~TGeneratedBook() { std::filesystem::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

void BM_BuildBookContents(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count, and both arguments can share one set of files.
  static const TGeneratedBook book;
  const bool properCase = state.range(0) != 0;
  size_t entries = 0;
  for (auto _ : state) {
    std::vector<TContentEntry> contents = BuildBookContents(book.Dir(), properCase);
    entries = contents.size();
    benchmark::DoNotOptimize(contents);
  }
  state.counters["entries"] = double(entries);
}
BENCHMARK(BM_BuildBookContents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same pages already in memory: the line scan and the anchor rule without the file system.
void BM_AddPageAnchors(benchmark::State& state) {
  static const TGeneratedBook book;
  std::vector<std::string> pages;
  for (const std::string& name : FindBookPages(book.Dir())) {
    std::string text;
    // The limit is 1,048,576 bytes; a generated page takes about 4 KB.
    platform::ReadFileBytes(book.Dir() + "/" + name, 1u << 20, text);
    pages.push_back(std::move(text));
  }
  for (auto _ : state) {
    std::vector<TContentEntry> contents;
    for (const std::string& text : pages) AddPageAnchors(text, "index.htm", false, contents);
    benchmark::DoNotOptimize(contents);
  }
}
BENCHMARK(BM_AddPageAnchors)->Unit(benchmark::kMillisecond);

}  // namespace
