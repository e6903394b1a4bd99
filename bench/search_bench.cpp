// The full-text search, the index and the bookmarks file on a large book: 2,000 windows-1251
// pages of about 25 KB (50 MB), generated into a temporary folder at the first use. The search
// runs as the reader runs it (the main window's Searchhtml into the result window) and is
// measured against ripgrep listing the matching files of the same folder in the same run
// ("make bench" installs ripgrep); the counters give both times and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/bookmarks_file.h"
#include "app/index_builder.h"
#include "app/main_form.h"
#include "app/search_form.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/locations.h"

// A generated book on disk and one pair of application windows serve the benchmarks here; both are
// made at first use and kept until the process exits. Most benchmarks time two things in each
// iteration, the reader's own work and a plain yardstick, and report the first as the iteration
// time and their quotient as a counter. The windows are built on top of the book, so the book must
// come first, and calling Book() inside their constructor ensures that. Since the windows and
// their lists are shared, a benchmark clears or refills a list before relying on its contents.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 2000;
// "Зверобоище", in five pages; "Ксилофония", in none (no word of the text holds it).
const std::string kRareWord = "\xC7\xE2\xE5\xF0\xEE\xE1\xEE\xE8\xF9\xE5";
const std::string kMissingWord = "\xCA\xF1\xE8\xEB\xEE\xF4\xEE\xED\xE8\xFF";
// Page numbers count from 1, as in the file names, and must stay within kPages and differ from
// each other: the search benchmark expects exactly as many results as this array has entries.
constexpr int kRarePages[] = {17, 503, 1111, 1500, 1999};

// Owns a folder tree under the system's temporary folder: the constructor writes it and the
// destructor deletes it, so paths handed out are good only while the object lives.
class TLargeBook {
 public:
  TLargeBook() {
    // The process id keeps two runs at the same time in separate folders; a folder left behind
    // under the same id is removed first.
    root_ = fs::temp_directory_path() / ("reader_search_bench_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // "+Справочник"
    book_ = root_ / "program" / "data" / "data" /
            platform::NameToDisk("+\xD1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA");
    fs::create_directories(book_);
    fs::create_directories(root_ / "drive");
    // Russian-looking words from syllables: lower-case Cyrillic in windows-1251.
    const char* syllables[] = {"\xEA\xEE", "\xF0\xE0", "\xEB\xE8", "\xED\xE5", "\xEC\xEE",
                               "\xF2\xE0", "\xE2\xE5", "\xF1\xF2", "\xE4\xE0", "\xEF\xEE",
                               "\xE3\xF0", "\xE1\xE0", "\xE7\xE8", "\xF7\xE0", "\xF8\xF3"};
    // The fixed seed makes the book the same in each run. The standard prescribes this generator's
    // output but not that of its distributions, so plain remainders are used below.
    std::mt19937 random(1251);
    std::vector<std::string> words;
    for (int i = 0; i < 400; ++i) {
      std::string w;
      // Two to four syllables of two bytes each, so a word has 4 to 8 letters.
      const int n = 2 + int(random() % 3);
      for (int k = 0; k < n; ++k) w += syllables[random() % std::size(syllables)];
      words.push_back(w);
    }
    size_t total = 0;
    for (int n = 1; n <= kPages; ++n) {
      std::string page =
          "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
          "charset=windows-1251\"><title>\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0 " +
          std::to_string(n) + "</title></head>\r\n<body>\r\n";
      // A page has 20 anchors and 20 × 8 × 15 = 2,400 words, which makes 40,000 anchors in the
      // book.
      for (int a = 1; a <= 20; ++a) {
        page += "<h3><a name=\"\xD1\xF2\xE0\xF2\xFC\xFF " + std::to_string(n) + "." +
                std::to_string(a) + "\">\xD1\xF2\xE0\xF2\xFC\xFF</a></h3>\r\n";
        for (int line = 0; line < 8; ++line) {
          page += "<p>";
          for (int w = 0; w < 14; ++w) {
            page += words[random() % words.size()];
            // A comma follows the words with w = 4 and w = 9, the fifth and tenth of the 14.
            page += w % 5 == 4 ? ", " : " ";
          }
          page += "<b>" + words[random() % words.size()] + "</b>.</p>\r\n";
        }
      }
      // The rare word is added once, in a paragraph of its own, after the random text; the random
      // numbers drawn are therefore the same for pages with and without it.
      if (std::find(std::begin(kRarePages), std::end(kRarePages), n) != std::end(kRarePages))
        page += "<p>" + kRareWord + "</p>\r\n";
      page += "</body></html>\r\n";
      // The temporary stream is closed at the end of the statement, so the page is written out
      // before the next one starts.
      std::ofstream(book_ / ("index" + std::to_string(n) + ".htm"), std::ios::binary) << page;
      total += page.size();
    }
    bytes_ = total;
    std::ofstream(root_ / "program" / "config.ini", std::ios::binary)
        << "[common]\r\nNamed=Bench\r\n";
    platform::ClearPathCache();
  }
  ~TLargeBook() { fs::remove_all(root_); }

  fs::path Root() const { return root_; }
  fs::path Book() const { return book_; }
  std::string Program() const { return (root_ / "program").string() + "/"; }
  std::string DataFolder() const { return (root_ / "program" / "data" / "data").string(); }
  size_t Bytes() const { return bytes_; }

 private:
  fs::path root_;
  fs::path book_;
  size_t bytes_ = 0;
};

const TLargeBook& Book() {
  // Calling this from the constructor of TReaderWindows completes the book before the windows, and
  // statics are destroyed in reverse order, so the folder is deleted after the windows are gone.
  static const TLargeBook book;
  return book;
}

// The main window and the result window on the book's program folder, made once.
struct TReaderWindows {
  TReaderWindows() {
    // The environment variable and the program folder are set before the main window is
    // constructed, so its constructor already runs with the book's locations.
    setenv("READER_DRIVE_ROOT", (Book().Root() / "drive").c_str(), 1);
    platform::SetAppFolder(Book().Program());
    form = std::make_unique<TMainForm>();
    // The global pointers MainForm and SearchForm only refer to the windows; the unique_ptr
    // members own them.
    MainForm = form.get();
    results = std::make_unique<TSearchForm>(form.get());
    SearchForm = results.get();
    // An empty callback, so that a call through it does no work.
    results->FindInPageCall = [](const std::string&, bool) {};
  }
  std::unique_ptr<TMainForm> form;
  // Declared after the main window it was constructed with, so it is destroyed before it.
  std::unique_ptr<TSearchForm> results;
};

TReaderWindows& Windows() {
  static TReaderWindows windows;
  return windows;
}

// Seconds that ripgrep takes to list the files holding the bytes of word, or -1 when it
// cannot be run.
double RipgrepSeconds(const std::string& word, const std::string& folder, bool oneThread) {
  // Switches Unicode off for the group, so that \xC7 matches that single byte; in Unicode mode it
  // would stand for the code point U+00C7 and its two UTF-8 bytes.
  std::string pattern = "(?-u:";
  char hex[8];
  // The unsigned type matters: a negative char would be widened and printed as FFFFFFC7 instead of
  // C7. Each byte becomes four characters, such as \xC7, which fit the buffer with their
  // terminator.
  for (unsigned char c : word) {
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    pattern += hex;
  }
  pattern += ")";
  std::vector<std::string> args = {"rg", "-l", "--no-messages"};
  if (oneThread) args.push_back("-j1");
  args.push_back(pattern);
  args.push_back(folder);
  // The pointers are taken only once args is complete, because a later push_back could move the
  // strings and leave them dangling. The list must end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's file list goes to /dev/null, so that it does not mix with the benchmark's own
  // output.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // The clock runs from before the spawn until the child has been waited for, so the figure
  // includes starting the process.
  const auto start = Clock::now();
  pid_t pid;
  const int spawned = ::posix_spawnp(&pid, "rg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of setting errno; there is then no child to wait
  // for.
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Status 0: something found; 1: nothing found; anything else is an error.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return seconds;
}

// Kind 0 searches for the word in five pages, another kind for the word in none.
void BM_SearchAgainstRipgrep(benchmark::State& state, int kind) {
  const bool rare = kind == 0;
  const std::string& word = rare ? kRareWord : kMissingWord;
  TReaderWindows& w = Windows();
  w.form->EditSearch->SetText(word);
  double ours = 0, rg = 0, rgOne = 0;
  int runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    w.form->Searchhtml();
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    // With manual time only the reader's search counts as the iteration; the two ripgrep runs that
    // follow are kept out of the reported time.
    state.SetIterationTime(t);
    ours += t;
    const double r = RipgrepSeconds(word, Book().DataFolder(), false);
    const double r1 = RipgrepSeconds(word, Book().DataFolder(), true);
    if (r < 0 || r1 < 0) {
      state.SkipWithError("ripgrep could not be run (make bench installs it)");
      break;
    }
    rg += r;
    rgOne += r1;
    ++runs;
  }
  const int results = w.results->ListBoxSearchResult->Count();
  // Checks the list left by the last search, five entries or none, so that a quick but wrong
  // search is reported as an error.
  if (results != (rare ? int(std::size(kRarePages)) : 0))
    state.SkipWithError("the search found the wrong number of results");
  // Without one complete comparison the averages and ratios below would divide by zero.
  if (runs == 0) return;
  state.counters["results"] = results;
  state.counters["ours_ms"] = 1000 * ours / runs;
  state.counters["rg_ms"] = 1000 * rg / runs;
  state.counters["rg_j1_ms"] = 1000 * rgOne / runs;
  // The run count cancels out, so the totals are divided directly: 30 ms against 20 ms gives 1.5,
  // and values below 1 mean the reader was faster.
  state.counters["ratio"] = ours / rg;
  state.counters["ratio_j1"] = ours / rgOne;
  state.SetBytesProcessed(int64_t(Book().Bytes()) * runs);
}
BENCHMARK_CAPTURE(BM_SearchAgainstRipgrep, word_in_five_pages, 0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_SearchAgainstRipgrep, word_in_no_page, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The index of the book, against reading its pages and nothing more.
void BM_BuildIndex(benchmark::State& state) {
  const std::string data = Book().DataFolder();
  double index = 0, read = 0;
  size_t entries = 0;
  int runs = 0;
  // Kept outside the loops so that one buffer object serves the reading of each page.
  platform::TFileBuffer text;
  for (auto _ : state) {
    auto start = Clock::now();
    std::vector<TIndexEntry> built = BuildAnchorIndex(data, false);
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(t);
    index += t;
    entries = built.size();
    start = Clock::now();
    size_t bytes = 0;
    platform::WalkFolder(
        data, [](const platform::TWalkEntry&) { return true; },
        [&](const platform::TWalkEntry& e) {
          e.Read(1u << 26, text);
          bytes += text.View().size();
          return true;
        });
    benchmark::DoNotOptimize(bytes);
    read += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  state.counters["entries"] = double(entries);
  state.counters["read_ms"] = 1000 * read / runs;
  state.counters["ratio"] = index / read;
}
BENCHMARK(BM_BuildIndex)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window's index button on the same book: the walk and both lists filled.
void BM_IndexButton(benchmark::State& state) {
  TReaderWindows& w = Windows();
  for (auto _ : state) {
    // Both lists are emptied before each press. This benchmark has no manual time, so the clearing
    // is part of the figure.
    w.form->ListBoxIndex->Items()->Clear();
    w.form->ListBoxIndexPath->Items()->Clear();
    w.form->ButtonLayer2Click(w.form->ButtonLayer2);
  }
  state.counters["entries"] = w.form->ListBoxIndex->Count();
}
BENCHMARK(BM_IndexButton)->Unit(benchmark::kMillisecond);

// Writing back a bookmarks file of 10,000 keys (the most the old reader read), against
// writing the same bytes in one replacement.
void BM_WriteBookMarksOf10000Keys(benchmark::State& state) {
  // Lies inside the book's folder tree and is deleted with it.
  const fs::path file = Book().Root() / "drive" / "marks10000.ini";
  // The first section is one the benchmark does not edit. Key 2001, for example, becomes
  // Link2001=Mark 2001;32016;\+Book\index2.htm, as the page numbers start again after 2000.
  std::string text = "[Other]\r\nk=v\r\n[Bench]\r\n";
  for (int k = 0; k < 10000; ++k)
    text += "Link" + std::to_string(k) + "=Mark " + std::to_string(k) + ";" +
            std::to_string(k * 16) + ";\\+Book\\index" + std::to_string(k % 2000 + 1) + ".htm\r\n";
  double marks = 0, plain = 0;
  int runs = 0;
  for (auto _ : state) {
    // Restores the full file before the clock starts, since the timed part of an earlier iteration
    // has rewritten it with a mark removed.
    platform::ReplaceFileBytes(file.string(), text);
    auto start = Clock::now();
    TMemIniFile ini(file.string());
    std::vector<TBookMark> shown = ReadBookMarkKeys(ini, "Bench");
    // Dropping the fourth mark makes the list written back differ from the list read. It needs at
    // least four marks to have been read.
    shown.erase(shown.begin() + 3);
    PutBookMarkKeys(ini, "Bench", shown, kMaxBookMarks);
    if (!ini.UpdateFile()) state.SkipWithError("the file could not be written");
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(t);
    marks += t;
    start = Clock::now();
    platform::ReplaceFileBytes(file.string(), text);
    plain += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  state.counters["plain_write_ms"] = 1000 * plain / runs;
  state.counters["ratio"] = marks / plain;
}
BENCHMARK(BM_WriteBookMarksOf10000Keys)->UseManualTime()->Unit(benchmark::kMillisecond);

// Filling the result list with many results and painting it, against filling a plain list.
void BM_ResultList(benchmark::State& state) {
  TReaderWindows& w = Windows();
  // The same list box that the search fills, so rows from another benchmark may still be in it
  // when the first iteration clears it.
  TListBox* list = w.results->ListBoxSearchResult;
  const int n = int(state.range(0));
  double listTime = 0, plain = 0;
  int runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    list->Items()->BeginUpdate();
    list->Items()->Clear();
    for (int i = 0; i < n; ++i) list->Items()->Add("+Book --> " + std::to_string(i + 1));
    list->Items()->EndUpdate();
    list->SetItemIndex(n - 1);
    list->Repaint();
    const double t = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(t);
    listTime += t;
    start = Clock::now();
    TStringList strings;
    for (int i = 0; i < n; ++i) strings.Add("+Book --> " + std::to_string(i + 1));
    benchmark::DoNotOptimize(strings.Count());
    // Taken before the string list is destroyed at the end of the iteration, so the plain figure
    // covers filling only, while the list box's time includes clearing the earlier rows.
    plain += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  state.counters["plain_ms"] = 1000 * plain / runs;
  state.counters["ratio"] = listTime / plain;
}
BENCHMARK(BM_ResultList)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
