// Printing the shown page to a PDF file: pages, breaks between lines, headers and footers,
// page ranges, the job's name, and the printer's job states. The PDF files are read back with
// poppler's tools (text and rendered pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "html/document/section_base.h"
#include "html/document/section_list.h"
#include "html/viewer/page_printing.h"
#include "html/viewer/page_viewer.h"
#include "platform/bitmap.h"
#include "platform/code_page.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "viewer_fixture.h"

namespace {

using namespace viewer_test;

// ---------------------------------------------------------------- reading PDF files

std::string Quoted(const std::string& s) {
  // Wraps s in single quotes for the shell. A quote inside s closes the string, adds an escaped
  // quote and opens it again, so a'b becomes 'a'\''b'. Paths with spaces or Cyrillic letters pass
  // through as one argument.
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command and collects its standard output. The exit status is not looked at: a tool
// that fails shows up as short or empty output, which the helpers below turn into an absent field
// or zero pages.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  // fread returns a byte count and leaves no terminator in the buffer, so the append below takes
  // exactly n bytes.
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

bool Exists(const std::string& path) {
  return std::ifstream(path).good();
}

// A field of pdfinfo's report ("Pages", "Title"), trimmed; empty when absent.
std::string PdfInfo(const std::string& pdf, const std::string& field) {
  std::istringstream lines(Output("pdfinfo " + Quoted(pdf) + " 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    // rfind with position 0 matches at the start of the line alone, so a field name that turns up
    // inside another line's value is passed over.
    if (line.rfind(field + ":", 0) != 0) continue;
    std::string v = line.substr(field.size() + 1);
    const size_t start = v.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : v.substr(start);
  }
  return {};
}

// Gives 0 when pdfinfo reports no page count, as for a file that is absent or unreadable, so a
// test can compare the result without checking for the file first.
int PdfPages(const std::string& pdf) {
  const std::string pages = PdfInfo(pdf, "Pages");
  return pages.empty() ? 0 : std::stoi(pages);
}

// The text of each page (UTF-8).
std::vector<std::string> PdfPageTexts(const std::string& pdf) {
  const std::string all = Output("pdftotext -enc UTF-8 " + Quoted(pdf) + " - 2>/dev/null");
  std::vector<std::string> pages;
  std::string page;
  // pdftotext ends each page with a form feed. A page is therefore stored when its feed arrives,
  // and whatever follows the last feed is not counted as a page; a blank page still gets an entry.
  for (char c : all) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

// A page rendered in grey levels.
struct TGreyPage {
  int Width = 0, Height = 0;
  std::vector<unsigned char> Pixels;
  // Grey runs from 0 for black to 255 for white, and the darker half counts as ink. There is no
  // bounds check here; InkInRect clamps its rectangle before asking.
  bool Ink(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)] < 128; }
  // The right and bottom edges are exclusive, and the rectangle is cut to the page first. A
  // rectangle that is empty, or a page of size zero, has no ink.
  bool InkInRect(int left, int top, int right, int bottom) const {
    for (int y = std::max(0, top); y < std::min(Height, bottom); ++y)
      for (int x = std::max(0, left); x < std::min(Width, right); ++x)
        if (Ink(x, y)) return true;
    return false;
  }
};

// Renders one page by giving pdftoppm the same first and last page number. With -singlefile the
// output is named prefix.pgm without a page number, so a second call with the same prefix
// overwrites the first picture.
TGreyPage RenderPage(const std::string& pdf, int page, int dpi, const std::string& prefix) {
  const std::string p = std::to_string(page);
  std::system(("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + p + " -l " + p +
               " -singlefile " + Quoted(pdf) + " " + Quoted(prefix))
                  .c_str());
  TGreyPage g;
  std::ifstream in(prefix + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> g.Width >> g.Height >> maxValue;
  // One whitespace byte stands between the header and the pixels. The reads above stop in front of
  // it, and leaving it in would shift the whole picture by one pixel.
  in.get();
  // A missing or malformed picture becomes a page of size zero. Such a page would satisfy the
  // checks for the absence of ink, which is why callers look at its width as well.
  if (magic != "P5" || g.Width <= 0 || g.Height <= 0) return TGreyPage{};
  g.Pixels.resize(size_t(g.Width) * size_t(g.Height));
  in.read(reinterpret_cast<char*>(g.Pixels.data()), std::streamsize(g.Pixels.size()));
  return g;
}

// Counts occurrences, overlapping ones included, because the search resumes one byte after the
// last match: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string LineName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Строка %03d", i);
  return name;
}

// ---------------------------------------------------------------- the page band

TEST(PrintBandTest, MarginsInDeviceAndScreenPixels) {
  struct Case {
    const char* what;
    TPrintSheet sheet;
    double margin;
    TPrintBand expected;  // the device and logical fields that matter
  };
  // A4 at 600 pixels per inch is 4960 by 7016 device pixels.
  const TPrintSheet full{600, 600, 96, 4960, 7016, 4960, 7016, 0, 0};
  // A printer that cannot print the outer 100 (left), 60 (right), 150 (top), 90 (bottom).
  const TPrintSheet edged{600, 600, 96, 4800, 6776, 4960, 7016, 100, 150};
  // Expected values are left, right, top, bottom, width and height in device pixels, then left,
  // top, width and height in screen pixels. For 2 cm: 600 x 2 / 2.54 = 472, and 4960 - 2 x 472 =
  // 4016. On the edged sheet the left offset is 472 - 100 = 372, and 372 x 96 / 600 = 59.52 gives
  // 60. With no margins the offsets go negative, since the origin is the printable corner rather
  // than the paper's.
  const Case cases[] = {
      {"2 cm on a sheet printed to its edges", full, 2.0,
       {472, 472, 472, 472, 4016, 6072, 76, 76, 643, 972}},
      {"the unprintable edges count against the margins", edged, 2.0,
       {372, 412, 322, 382, 4016, 6072, 60, 52, 643, 972}},
      {"no margins on a sheet with edges", edged, 0.0,
       {-100, -60, -150, -90, 4960, 7016, -16, -24, 794, 1123}},
  };
  for (const Case& c : cases) {
    const TPrintBand b = ComputePrintBand(c.sheet, c.margin, c.margin, c.margin, c.margin);
    const TPrintBand& e = c.expected;
    EXPECT_EQ(b.LeftDevice, e.LeftDevice) << c.what;
    EXPECT_EQ(b.RightDevice, e.RightDevice) << c.what;
    EXPECT_EQ(b.TopDevice, e.TopDevice) << c.what;
    EXPECT_EQ(b.BottomDevice, e.BottomDevice) << c.what;
    EXPECT_EQ(b.WidthDevice, e.WidthDevice) << c.what;
    EXPECT_EQ(b.HeightDevice, e.HeightDevice) << c.what;
    EXPECT_EQ(b.Left, e.Left) << c.what;
    EXPECT_EQ(b.Top, e.Top) << c.what;
    EXPECT_EQ(b.Width, e.Width) << c.what;
    EXPECT_EQ(b.Height, e.Height) << c.what;
  }
}

TEST(PrintBandTest, ScreenUnitsRoundToTheNearest) {
  // Negative values round symmetrically: -472 gives -75.52 and so -76, where plain truncation
  // would give -75. A resolution of zero must yield 0 instead of dividing by it.
  struct Case {
    int value, ppi, expected;
  };
  // 472 x 96 / 600 = 75.52; 75 x 96 / 600 = 12; 3.125 x 2 = 6.25 ...
  const Case cases[] = {{472, 600, 76}, {471, 600, 75}, {75, 600, 12}, {-472, 600, -76},
                        {25, 200, 12},  {0, 600, 0},    {96, 96, 96},  {5, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ScreenUnits(c.value, c.ppi, 96), c.expected) << c.value << " at " << c.ppi;
}

// ---------------------------------------------------------------- printer states

class PrinterTest : public ::testing::Test {
 protected:
  // The variable names the file that print jobs are written to; the tests then read their results
  // from that path. The last argument replaces a value that is already set.
  void SetUp() override { setenv("READER_PRINT_TO_PDF", pdf.c_str(), 1); }
  // The environment belongs to the whole process, so the variable is removed to keep later tests
  // from printing to this fixture's path.
  void TearDown() override { unsetenv("READER_PRINT_TO_PDF"); }

  // Runs f and returns the message of the EPrinter it throws, or an empty string if it returns
  // normally. An exception of another type is not caught and fails the test.
  template <typename F>
  std::string ErrorOf(F f) {
    try {
      f();
    } catch (const EPrinter& e) {
      return e.Message;
    }
    return "";
  }

  // Must be declared before pdf, whose initializer asks it for a path; members are initialized in
  // order of declaration.
  TTempFolder folder;
  std::string pdf = folder.Path("job.pdf");
};

TEST_F(PrinterTest, JobStatesAndTheirErrors) {
  TvwPrinter printer;
  EXPECT_EQ(ErrorOf([&] { printer.StartNextPage(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { printer.EndJob(); }), "Printer is not currently printing");
  EXPECT_EQ(ErrorOf([&] { printer.CancelJob(); }), "Printer is not currently printing");
  EXPECT_EQ(printer.DeviceState(), 0);
  // Asking for a measurement is enough to move the printer from state 0 to state 1, without a job
  // being started. State 2 is seen below while a job runs.
  EXPECT_GT(printer.PrintableWidth(), 0);
  EXPECT_EQ(printer.DeviceState(), 1);

  printer.BeginJob();
  EXPECT_TRUE(printer.Printing());
  EXPECT_EQ(printer.DeviceState(), 2);
  EXPECT_EQ(printer.PageNumber(), 1);
  // The refused calls must leave the running job as it was: the page number still goes from 1 to 2
  // afterwards and the file is finished.
  EXPECT_EQ(ErrorOf([&] { printer.BeginJob(); }), "Printing in progress");
  EXPECT_EQ(ErrorOf([&] { printer.SetDeviceState(0); }), "Printing in progress");
  // BeginJob has already opened page 1, so a single call here makes a file of two pages.
  printer.StartNextPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  printer.EndJob();
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.PageNumber(), 0);
  EXPECT_EQ(PdfPages(pdf), 2);
}

TEST_F(PrinterTest, CancelledJobLeavesTheOldFile) {
  {
    TvwPrinter printer;
    printer.BeginJob();
    printer.EndJob();
  }
  // The old file has one page and the cancelled job reaches three, so a count of 1 after the
  // cancel can come from the old file alone.
  ASSERT_EQ(PdfPages(pdf), 1);
  TvwPrinter printer;
  printer.BeginJob();
  printer.StartNextPage();
  printer.StartNextPage();
  printer.CancelJob();
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_FALSE(Exists(pdf + ".part"));
}

// The limit applies to the bytes of the program's code page, where a Cyrillic letter takes one.
// The long title is cut after the first letter of "том", at 31. In UTF-8 the same limit would fall
// much earlier and could split a letter.
TEST_F(PrinterTest, JobNameIsCutTo31Characters) {
  struct Case {
    std::string title, queued;
  };
  const Case cases[] = {
      {platform::Utf8ToBytes("Справочник по истории России, том первый"),
       platform::Utf8ToBytes("Справочник по истории России, т")},
      {"Short", "Short"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TvwPrinter printer;
    printer.Title = c.title;
    printer.BeginJob();
    EXPECT_EQ(printer.Context()->DocName(), c.queued);
    printer.EndJob();
    // The title is read after EndJob, when the file is complete, and it comes back as UTF-8, so
    // the queued bytes are converted before comparing.
    EXPECT_EQ(PdfInfo(pdf, "Title"), platform::BytesToUtf8(c.queued));
  }
}

TEST_F(PrinterTest, UnwritableFileIsAnInvalidPrinter) {
  // The job cannot start in a missing folder.
  setenv("READER_PRINT_TO_PDF", folder.Path("no-such-folder/job.pdf").c_str(), 1);
  TvwPrinter printer;
  EXPECT_EQ(ErrorOf([&] { printer.BeginJob(); }), "Printer selected is not valid");
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.PageNumber(), 0);

  // The finished file cannot take the place of a folder of that name.
  const std::string taken = folder.Path("taken.pdf");
  std::filesystem::create_directory(taken);
  setenv("READER_PRINT_TO_PDF", taken.c_str(), 1);
  TvwPrinter second;
  // This job starts normally, since its folder exists. The name clash comes to light in EndJob,
  // which must still leave the printer idle and remove the partial file.
  second.BeginJob();
  EXPECT_EQ(ErrorOf([&] { second.EndJob(); }), "Printer selected is not valid");
  EXPECT_FALSE(second.Printing());
  EXPECT_TRUE(std::filesystem::is_directory(taken));
  EXPECT_FALSE(Exists(taken + ".part"));
}

TEST_F(PrinterTest, SharedPrinterIsMadeOnceAndReplaced) {
  TvwPrinter* first = SharedPrinter();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SharedPrinter(), first);
  TvwPrinter mine;
  EXPECT_EQ(SetSharedPrinter(&mine), first);
  EXPECT_EQ(SharedPrinter(), &mine);
  // Puts the first printer back before mine goes out of scope; otherwise the shared pointer would
  // be left pointing at a destroyed object.
  EXPECT_EQ(SetSharedPrinter(first), &mine);
}

// ---------------------------------------------------------------- PrintRange

// A block that asks for the page to end at the band's top wherever it is painted: a page
// break that gains nothing.
class TStuckBreakSection : public TBandSection {
 public:
  using TBandSection::TBandSection;
  // The copy has to be of this class too. A plain TBandSection in its place would paint the same
  // band but would no longer ask for the page break.
  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override {
    return new TStuckBreakSection(ADocument, Height, Color);
  }
  int PaintContent(TCanvas* canvas, const TRect& clip, IndentManager* indents, int x, int hr,
                   int vr) override {
    // ScrollTop turns the clip's top into a document position, the very place where the current
    // page starts. The check for the print copy leaves painting on the screen unaffected.
    if (Document->IsPrintCopy) Document->PageBreakY = Document->ScrollTop + clip.Top;
    return TBandSection::PaintContent(canvas, clip, indents, x, hr, vr);
  }
};

class PrintRangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("READER_PRINT_TO_PDF", pdf.c_str(), 1);
    form.SetBounds(0, 0, 800, 600);
    form.Show();
    viewer.SetBounds(0, 0, 400, 300);
    // Records each call and draws a line of text that the tests look for in the PDF. The stop flag
    // is set on one chosen page; stopAt starts at -1, which matches no page because numbering
    // begins at 1.
    viewer.OnPrintHeader = [this](TObject*, TCanvas* canvas, int page, int w, int h, bool& stop) {
      headers.push_back({page, w, h});
      canvas->TextOut(100, h / 3, platform::Utf8ToBytes("Страница " + std::to_string(page)));
      if (page == stopAt) stop = true;
    };
    // Works like the header handler with its own stop page. The width is not recorded, so it is
    // stored as 0 and must not be checked.
    viewer.OnPrintFooter = [this](TObject*, TCanvas* canvas, int page, int, int h, bool& stop) {
      footers.push_back({page, 0, h});
      canvas->TextOut(100, h / 3, platform::Utf8ToBytes("Подвал " + std::to_string(page)));
      if (page == footerStopAt) stop = true;
    };
  }
  void TearDown() override { unsetenv("READER_PRINT_TO_PDF"); }

  // A page of one paragraph of `lines` lines, one under the other with no room between them,
  // so that a page end anywhere but between two lines would cut one.
  std::string LongPage(int lines, const std::string& title = "Печать") {
    // The source text is UTF-8, while the page file is written in the program's code page, so the
    // finished string is converted as a whole.
    std::string page = "<html><head><title>" + title + "</title></head><body><p>";
    for (int i = 1; i <= lines; ++i) page += LineName(i) + "<br>\r\n";
    return folder.Write("long.htm", platform::Utf8ToBytes(page + "</body></html>"));
  }

  // Lines printed on each page, by number.
  std::vector<std::vector<int>> LinesByPage() {
    // Takes the number after each "Строка "; atoi skips the leading zeros and stops at the first
    // character that is no digit. A page without such lines still gets an empty entry, so the
    // indexes match the PDF's pages.
    std::vector<std::vector<int>> pages;
    for (const std::string& text : PdfPageTexts(pdf)) {
      std::vector<int> lines;
      for (size_t at = text.find("Строка "); at != std::string::npos;
           at = text.find("Строка ", at + 1))
        lines.push_back(std::atoi(text.c_str() + at + std::string("Строка ").size()));
      pages.push_back(lines);
    }
    return pages;
  }

  struct Event {
    int page, w, h;
  };
  TTempFolder folder;
  std::string pdf = folder.Path("out.pdf");
  TWinControl form;
  // The viewer is given the form's address, so form has to be declared first; it is then also
  // destroyed after the viewer.
  TPageViewer viewer{&form};
  std::vector<Event> headers, footers;
  int stopAt = -1;
  int footerStopAt = -1;
  // A number of lines that fills exactly three sheets with the present font and margins. If either
  // changes, the tests that expect three pages need another value.
  static constexpr int kThreePages = 130;
};

TEST_F(PrintRangeTest, LongPageGoesOnPagesWithoutCuttingLines) {
  viewer.OpenPage(LongPage(kThreePages));
  // The range 0 to 1000 reaches past both ends of the document, which prints it in full; the other
  // tests use it in the same way.
  viewer.PrintRange(0, 1000);
  ASSERT_EQ(PdfPages(pdf), 3);
  EXPECT_EQ(viewer.PrintPageCounter(), 3);
  const std::vector<std::vector<int>> pages = LinesByPage();
  ASSERT_EQ(pages.size(), 3u);
  // Every line once, in order: none lost or repeated where a page ends.
  int expected = 1;
  // expected runs on from one page to the next, so a line that is lost, repeated or out of order
  // at a page end fails the comparison. After the last line it stands one past the total.
  for (const auto& page : pages) {
    EXPECT_GE(page.size(), 10u);
    for (int line : page) EXPECT_EQ(line, expected++);
  }
  EXPECT_EQ(expected, kThreePages + 1);
  const std::vector<std::string> texts = PdfPageTexts(pdf);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(Count(texts[size_t(p - 1)], "Страница " + std::to_string(p)), 1) << p;
    EXPECT_EQ(Count(texts[size_t(p - 1)], "Подвал " + std::to_string(p)), 1) << p;
  }
  // The header gets the sheet's width and the top margin, the footer the bottom margin, in
  // screen pixels: 2 cm at 96 pixels per inch.
  ASSERT_EQ(headers.size(), 3u);
  ASSERT_EQ(footers.size(), 3u);
  EXPECT_NEAR(headers[0].w, 794, 1);
  EXPECT_EQ(headers[0].h, 76);
  EXPECT_NEAR(footers[0].h, 76, 1);
}

TEST_F(PrintRangeTest, TableRowsGoOnPagesOnceEach) {
  std::string page = "<html><body><p>" + LineName(1) + "</p><table border=1 cellpadding=4>";
  // The rows are numbered and two lines high. A row that is dropped or printed again at a page end
  // breaks the sequence that is counted below, which must finish at 91.
  for (int i = 1; i <= 90; ++i) {
    char row[160];
    std::snprintf(row, sizeof row, "<tr><td>Ряд%02d</td><td>ячейка<br>в две строки</td></tr>\r\n",
                  i);
    page += row;
  }
  viewer.OpenPage(folder.Write("table.htm", platform::Utf8ToBytes(page + "</table></body>")));
  viewer.PrintRange(0, 1000);
  const std::vector<std::string> texts = PdfPageTexts(pdf);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(int(texts.size()), PdfPages(pdf));
  int expected = 1;
  for (const std::string& text : texts) {
    for (size_t at = text.find("Ряд"); at != std::string::npos; at = text.find("Ряд", at + 1))
      EXPECT_EQ(std::atoi(text.c_str() + at + std::string("Ряд").size()), expected++);
  }
  EXPECT_EQ(expected, 91);
}

TEST_F(PrintRangeTest, PageTagEndsThePrintedPage) {
  std::string page = "<html><body><p>";
  for (int i = 1; i <= 40; ++i) page += LineName(i) + (i == 10 ? "<page>" : "<br>\r\n");
  viewer.OpenPage(folder.Write("breaks.htm", platform::Utf8ToBytes(page + "</body></html>")));
  viewer.PrintRange(0, 1000);
  const std::vector<std::vector<int>> pages = LinesByPage();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 10u);
  EXPECT_EQ(pages[0].back(), 10);
  EXPECT_EQ(pages[1].front(), 11);
  EXPECT_EQ(pages[1].back(), 40);
}

TEST_F(PrintRangeTest, InkStaysInsideTheBandAndTheMargins) {
  viewer.OpenPage(LongPage(kThreePages));
  viewer.PrintRange(0, 1000);
  // 60 pixels per inch: 2 cm is 47 pixels of the 496 by 701 sheet.
  const TGreyPage page = RenderPage(pdf, 2, 60, folder.Path("page2"));
  ASSERT_EQ(page.Width, 496);
  ASSERT_EQ(page.Height, 702);
  const int margin = 47;
  EXPECT_FALSE(page.InkInRect(0, 0, margin - 1, page.Height)) << "left margin";
  EXPECT_FALSE(page.InkInRect(page.Width - margin + 1, 0, page.Width, page.Height)) << "right";
  // Without ink in the band the checks for clean margins would also pass on a blank page.
  EXPECT_TRUE(page.InkInRect(margin, margin, page.Width - margin, page.Height - margin));
  // The header's text lies in the top margin, the footer's in the bottom margin, and nothing
  // else does.
  EXPECT_TRUE(page.InkInRect(margin, 0, page.Width / 2, margin - 1));
  EXPECT_TRUE(page.InkInRect(margin, page.Height - margin + 1, page.Width / 2, page.Height));
  // The handlers draw at 100 screen pixels, about 63 at this resolution, and their text is short,
  // so the right half of the top margin stays empty.
  EXPECT_FALSE(page.InkInRect(page.Width / 2, 0, page.Width, margin - 1));
  // The band begins with a whole line: ink right below its top edge.
  EXPECT_TRUE(page.InkInRect(margin, margin, page.Width - margin, margin + 30));
  // Every line of the band is whole on its page: the runs of rows with ink, one per line, are
  // all as high as each other, the first and last of each page too.
  for (int p = 1; p <= 3; ++p) {
    const TGreyPage sheet = RenderPage(pdf, p, 60, folder.Path("runs"));
    std::vector<int> runs;
    int run = 0;
    // Walks down the sheet one row at a time. A row with ink lengthens the current run and a blank
    // row ends it. The scan begins and ends two pixels outside the band, so that a line sticking
    // out is measured too.
    for (int y = margin - 2; y < sheet.Height - margin + 2; ++y) {
      if (sheet.InkInRect(margin, y, sheet.Width - margin, y + 1)) {
        ++run;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
    // A last line that reaches the end of the scan has no blank row after it to close its run.
    if (run > 0) runs.push_back(run);
    ASSERT_GE(runs.size(), 10u) << p;
    const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
    // A line cut at a page end would leave a shorter run than its neighbours. One pixel of
    // difference is allowed for where a line falls on the pixel grid.
    EXPECT_LE(*high - *low, 1) << "page " << p;
  }
}

TEST_F(PrintRangeTest, RangesOfPages) {
  viewer.OpenPage(LongPage(kThreePages));
  viewer.PrintRange(0, 1000);
  const std::vector<std::vector<int>> all = LinesByPage();
  ASSERT_EQ(all.size(), 3u);

  headers.clear();
  viewer.PrintRange(2, 2);
  EXPECT_EQ(PdfPages(pdf), 1);
  // The counter holds the page's number in the document, not the number of sheets: page 1 was
  // passed over but counted, so it reads 2 for a PDF of one page.
  EXPECT_EQ(viewer.PrintPageCounter(), 2);
  EXPECT_EQ(LinesByPage()[0], all[1]);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].page, 2);

  viewer.PrintRange(2, 1000);
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_EQ(LinesByPage()[1], all[2]);

  // Beyond the last page: nothing printed, the job cancelled and the last file kept.
  headers.clear();
  viewer.PrintRange(5, 9);
  EXPECT_TRUE(headers.empty());
  // All three pages were gone through in search of page 5, hence 3. The file still has the two
  // pages of the run before.
  EXPECT_EQ(viewer.PrintPageCounter(), 3);
  EXPECT_EQ(PdfPages(pdf), 2);
  EXPECT_FALSE(Exists(pdf + ".part"));
}

TEST_F(PrintRangeTest, HandlersStopThePrint) {
  viewer.OpenPage(LongPage(kThreePages));
  struct Case {
    bool header;
    int page;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}, Case{true, 3}}) {
    headers.clear();
    footers.clear();
    // One handler is armed at a time and the other set to -1, so each case shows which of them
    // stopped the job.
    stopAt = c.header ? c.page : -1;
    footerStopAt = c.header ? -1 : c.page;
    viewer.PrintRange(0, 1000);
    // The page that stops the job is printed whole, and no sheet follows.
    EXPECT_EQ(PdfPages(pdf), c.page) << c.header;
    EXPECT_EQ(viewer.PrintPageCounter(), c.page) << c.header;
    // The footer is drawn even when it was the header that asked to stop, so there is one footer
    // for each printed page.
    EXPECT_EQ(int(footers.size()), c.page) << c.header;
  }
}

TEST_F(PrintRangeTest, PrintingWhileScrolledKeepsTheScreen) {
  viewer.OpenPage(LongPage(kThreePages));
  viewer.ScrollToY(700);
  const int scrolled = viewer.ScrollY();
  ASSERT_GT(scrolled, 0);
  const auto before = Snapshot(viewer);
  viewer.PrintRange(0, 1000);
  EXPECT_EQ(viewer.ScrollY(), scrolled);
  // The viewer's scroll position and the document's own are separate values, and both must be back
  // after printing; the snapshots then compare what is painted.
  EXPECT_EQ(viewer.Document()->ScrollTop, scrolled);
  const auto after = Snapshot(viewer);
  int differing = 0;
  for (int y = 0; y < before->Height(); ++y)
    for (int x = 0; x < before->Width(); ++x)
      differing += before->Canvas()->Pixels(x, y) != after->Canvas()->Pixels(x, y);
  EXPECT_EQ(differing, 0);
  // The paper starts at the top of the document.
  EXPECT_EQ(LinesByPage()[0].front(), 1);
}

TEST_F(PrintRangeTest, SamplePagePrintsOnOneSheet) {
  const std::string page = platform::NameFromDisk(std::string(READER_SOURCE_DIR) +
                                                  "/sample/data/data/Грибы/index2.htm");
  viewer.OpenPage(page);
  viewer.PrintRange(0, 1000);
  ASSERT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfPageTexts(pdf).at(0);
  for (const char* words : {"Пластинчатые грибы", "Лисичка", "Рыжик", "Правила сбора",
                            "Переберите грибы в тот же день.", "Страница 1", "Подвал 1"})
    EXPECT_EQ(Count(text, words), 1) << words;
  EXPECT_EQ(PdfInfo(pdf, "Title"), "Грибы. Пластинчатые");
  // The page's grey background stays on the screen: the paper is white around the text.
  const TGreyPage sheet = RenderPage(pdf, 1, 60, folder.Path("sample"));
  // A page that failed to render has no pixels, and the checks for ink at its edges would mean
  // nothing.
  ASSERT_GT(sheet.Width, 0);
  int white = 0;
  for (unsigned char p : sheet.Pixels) white += p == 255;
  EXPECT_GT(white, int(sheet.Pixels.size()) * 8 / 10);
  // Lines as wide as the band end inside it, as they were measured.
  EXPECT_FALSE(sheet.InkInRect(0, 0, 46, sheet.Height));
  EXPECT_FALSE(sheet.InkInRect(sheet.Width - 46, 0, sheet.Width, sheet.Height));
  int right = 0;
  // Finds the rightmost column with ink, leaving out the top and bottom 47 rows, where the header
  // and footer are drawn.
  for (int x = 0; x < sheet.Width; ++x)
    if (sheet.InkInRect(x, 47, x + 1, sheet.Height - 47)) right = x;
  // The sheet is 496 pixels wide, so the text must reach beyond column 376, while the band ends
  // near 449. Lines broken far too early would stop short of that.
  EXPECT_GT(right, sheet.Width - 120) << right;
}

TEST_F(PrintRangeTest, TitleNamesTheJob) {
  viewer.OpenPage(LongPage(3, "Очень длинное название страницы справочника"));
  viewer.PrintRange(0, 1000);
  // These are the first 31 characters of the title; the cut falls just before the space in front
  // of the last word.
  EXPECT_EQ(PdfInfo(pdf, "Title"), "Очень длинное название страницы");
}

TEST_F(PrintRangeTest, NothingToPrint) {
  // No page shown: the document has no sections.
  viewer.PrintRange(0, 1000);
  EXPECT_FALSE(Exists(pdf));
  EXPECT_EQ(viewer.PrintPageCounter(), 0);
  EXPECT_TRUE(headers.empty());
}

TEST_F(PrintRangeTest, HandlersCannotLoadAPageOrPrintAgain) {
  viewer.OpenPage(LongPage(kThreePages));
  const std::string shown = viewer.PageFileName();
  const std::string other = folder.Write("other.htm", "<p>Other</p>");
  int nested = 0;
  // Replaces the fixture's footer handler with one that tries to load another page and to print
  // again from inside the job. Both calls must have no effect: a nested print that went ahead
  // would run this handler more often than the three times counted below.
  viewer.OnPrintFooter = [&](TObject*, TCanvas*, int, int, int, bool&) {
    viewer.OpenPage(other);
    ++nested;
    viewer.PrintRange(0, 1000);
  };
  viewer.PrintRange(0, 1000);
  EXPECT_EQ(nested, 3);
  EXPECT_EQ(PdfPages(pdf), 3);
  EXPECT_EQ(viewer.PageFileName(), shown);
  EXPECT_FALSE(viewer.IsProcessing());
}

TEST_F(PrintRangeTest, SharedPrinterComesBackOnEveryRoadOut) {
  TvwPrinter mine;
  // The earlier printer is kept and put back at the end, because mine is a local object that must
  // not remain the shared one.
  TvwPrinter* previous = SetSharedPrinter(&mine);
  viewer.OpenPage(LongPage(5));
  viewer.PrintRange(0, 1000);
  EXPECT_EQ(SharedPrinter(), &mine);

  // The job cannot start.
  setenv("READER_PRINT_TO_PDF", folder.Path("missing/out.pdf").c_str(), 1);
  EXPECT_THROW(viewer.PrintRange(0, 1000), EPrinter);
  EXPECT_EQ(SharedPrinter(), &mine);
  // The busy flag has to be cleared when the exception leaves PrintRange too; otherwise the viewer
  // would go on refusing pages and prints.
  EXPECT_FALSE(viewer.IsProcessing());

  // A handler fails inside the loop: the job ends with the page and the error passes on.
  setenv("READER_PRINT_TO_PDF", pdf.c_str(), 1);
  viewer.OnPrintHeader = [](TObject*, TCanvas*, int, int, int, bool&) {
    throw Exception("header failed");
  };
  EXPECT_THROW(viewer.PrintRange(0, 1000), Exception);
  EXPECT_EQ(SharedPrinter(), &mine);
  EXPECT_EQ(PdfPages(pdf), 1);
  // The successful run before this one printed a page, so 0 shows that the counter starts afresh
  // and that the page whose header failed is not counted.
  EXPECT_EQ(viewer.PrintPageCounter(), 0);
  SetSharedPrinter(previous);
}

TEST_F(PrintRangeTest, BreakThatGainsNothingStillMovesOn) {
  viewer.OpenPage(LongPage(1));
  TSectionList* doc = viewer.Document();
  // 2500 pixels: the band is 972 high, so three pages.
  doc->AddSection(new TStuckBreakSection(doc, 2500, clBlack));
  viewer.PrintRange(0, 1000);
  // 2500 / 972 is about 2.6, so the band needs three sheets. If the break at the top of each page
  // were obeyed, the next page would start where this one did and the printing would not advance.
  EXPECT_EQ(PdfPages(pdf), 3);
}

}  // namespace
