// What text sections answer once a document is laid out and painted
// offscreen: positions under points and where positions are drawn, links and
// pictures under points, characters, source positions, search and copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/document/image_maps.h"
#include "html/document/text_section.h"
#include "platform/bitmap.h"
#include "platform/memory_stream.h"
#include "text_section_fixture.h"

namespace {

// Text of a section with the source position of its first character; a piece
// with a URL is a link.
struct Piece {
  std::string Text;
  int Source;
  std::string Url = {};
};

class TextQueries : public ::testing::Test, public TextSectionFixture {
 protected:
  static constexpr int W = 240, H = 400;
  TBitmap Shot;
  TCanvas* Canvas = nullptr;
  std::vector<TSection*> Sections;
  int DocumentLength = 0;

  void SetUp() override {
    Shot.SetSize(W, H);
    Canvas = Shot.Canvas();
  }

  TSection* AddSection(const std::vector<Piece>& pieces) {
    auto section = NewSection();
    for (const Piece& piece : pieces) {
      if (!piece.Url.empty()) {
        TUrlTarget link;
        link.SetLink(piece.Url, "", Serials);
        section->BeginLink(symHref, &Doc, &link, &Style);
        Append(*section, piece.Text, piece.Source);
        TUrlTarget none;
        section->BeginLink(symA, &Doc, &none, &Style);
      } else {
        Append(*section, piece.Text, piece.Source);
      }
    }
    Sections.push_back(section.get());
    Doc.AddSection(section.release());
    return Sections.back();
  }

  // Lays the document out at the width and paints it on a white shot.
  void LayOutAndPaint(int width = W) {
    int maxWidth = 0;
    DocumentLength = 0;
    Doc.ComputeLayout(Canvas, 0, width, H, maxWidth, DocumentLength);
    Canvas->Brush()->Color = clWhite;
    Canvas->Brush()->Style = bsSolid;
    Canvas->FillRect({0, 0, W, H});
    Doc.PaintContent(Canvas, {0, 0, W, H}, 6000, 0, 0, 0, 0);
  }

  int Dark(const TRect& r) {
    int n = 0;
    for (int y = std::max(0, r.Top); y < std::min(H, r.Bottom); ++y)
      for (int x = std::max(0, r.Left); x < std::min(W, r.Right); ++x) {
        const TColor p = Canvas->Pixels(x, y);
        if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 160) ++n;
      }
    return n;
  }

  int At(int x, int y, bool* inText = nullptr, int* caretX = nullptr, int* caretY = nullptr) {
    int cx = -7, cy = -7, ch = -7;
    bool text = false;
    const int pos = Doc.PositionAt(Canvas, x, y, cx, cy, ch, text);
    if (inText) *inText = text;
    if (caretX) *caretX = cx;
    if (caretY) *caretY = cy;
    return pos;
  }

  // The URL of the link under the point, or "-" when there is none.
  std::string LinkUrl(int x, int y) {
    TUrlTarget* link = nullptr;
    TFormControlObj* control = nullptr;
    if (!Doc.LinkAt(Canvas, x, y, link, control)) return "-";
    std::string url = link ? link->Url : "(control)";
    delete link;
    return url;
  }

  int TextWidth(const std::string& text) {
    Canvas->SetFont(*Style.BuildFont());
    return Canvas->TextWidth(text);
  }

  std::string Copied(int start, int end) {
    TMemoryStream stream;
    Doc.CopyStream = &stream;
    Doc.SelectionStart = start;
    Doc.SelectionEnd = end;
    Doc.CopySelection();
    Doc.CopyStream = nullptr;
    Doc.SelectionStart = Doc.SelectionEnd = 0;
    return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
  }

  // Three paragraphs, the first two wrapping over several lines at W.
  void BuildThreeParagraphs() {
    AddSection({{"alpha beta gamma delta epsilon ", 100},
                {"zeta link", 140, "z.htm"},
                {" eta theta iota kappa", 160}});
    AddSection({{"lambda mu nu xi omicron pi rho sigma tau upsilon phi chi psi", 300}});
    AddSection({{"omega", 500}});
    LayOutAndPaint();
  }
};

TEST_F(TextQueries, EveryCharacterRoundTripsBetweenPositionAndPoint) {
  BuildThreeParagraphs();
  ASSERT_GT(Sections[0]->Lines.size(), 1u);
  ASSERT_GT(Sections[1]->Lines.size(), 1u);
  ASSERT_EQ(DocumentLength, Sections[2]->FirstPos + 5);
  const int lineHeight = Sections[0]->Lines[0].TotalHeight();
  int lastY = -1;
  for (int pos = 0; pos < DocumentLength; ++pos) {
    int x = 0, y = 0;
    ASSERT_TRUE(Doc.PositionToXY(Canvas, pos, x, y)) << pos;
    EXPECT_GE(y, lastY) << pos;
    lastY = y;
    bool inText = false;
    int caretX = 0, caretY = 0;
    EXPECT_EQ(At(x, y + 1, &inText, &caretX, &caretY), pos) << pos;
    EXPECT_TRUE(inText) << pos;
    EXPECT_EQ(caretX, x) << pos;
    EXPECT_EQ(caretY, y) << pos;
    // The character's ink lies between its place and the next one's.
    char c = 0;
    TObject* owner = nullptr;
    ASSERT_TRUE(Doc.CharAt(pos, c, owner));
    int nextX = 0, nextY = 0;
    if (c != ' ' && Doc.PositionToXY(Canvas, pos + 1, nextX, nextY) && nextY == y) {
      EXPECT_GT(Dark({x, y, nextX, y + lineHeight}), 0) << pos << " '" << c << "'";
    }
  }
  // Past the last character nobody answers; without a canvas only Y counts.
  int x = 0, y = 0;
  EXPECT_FALSE(Doc.PositionToXY(Canvas, DocumentLength, x, y));
  ASSERT_TRUE(Doc.PositionToXY(nullptr, Sections[1]->FirstPos + 3, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, Sections[1]->TopY);
}

TEST_F(TextQueries, ThePositionAfterASectionBelongsToTheNextOne) {
  BuildThreeParagraphs();
  const int end = Sections[0]->FirstPos + Sections[0]->PosCount;
  int x = 0, y = 0;
  EXPECT_FALSE(Sections[0]->PositionToXY(Canvas, end, x, y));
  ASSERT_TRUE(Doc.PositionToXY(Canvas, end, x, y));
  EXPECT_EQ(y, Sections[1]->TopY);
  EXPECT_EQ(x, 0);
}

TEST_F(TextQueries, PointsOnALine) {
  Style.Slots[piTextAlign] = TPropertyValue::Text("center");
  AddSection({{"abc def", 0}});
  LayOutAndPaint();
  const LineRec& line = Sections[0]->Lines[0];
  const int left = line.DrawnX;
  ASSERT_GT(left, 20);                                   // centred
  const int half = TextWidth("a") + TextWidth("b") / 2;  // halfway across "b"
  struct Case {
    int X;
    int Pos;
    bool InText;
  };
  for (Case c : {
           Case{left, 0, true},
           Case{left + half, 1, true},      // exactly halfway: before the character
           Case{left + half + 1, 2, true},  // one pixel further: after it
           Case{left - 5, 0, false},        // left of the text, right of the section's X
           Case{left + TextWidth("abc def") + 2, 7, false},  // past the text, within the line
           Case{left + line.LineWidth + 1, -1, false},       // past the line's width
           Case{-1, -1, false},                              // left of where the section painted
       }) {
    bool inText = !c.InText;
    EXPECT_EQ(At(c.X, 3, &inText), c.Pos) << c.X - left;
    if (c.Pos >= 0) {
      EXPECT_EQ(inText, c.InText) << c.X - left;
    }
  }
  EXPECT_EQ(At(left, line.TotalHeight() + 1), -1);  // below every section
}

TEST_F(TextQueries, LinksUnderPoints) {
  BuildThreeParagraphs();
  int x = 0, y = 0;
  const int link = Sections[0]->TextBuffer.find("link");
  ASSERT_TRUE(Doc.PositionToXY(Canvas, link + 1, x, y));
  const int mid = y + Sections[0]->Lines[0].LineTextHeight / 2;
  struct Case {
    int Pos;  // a point inside this character
    std::string Url;
  };
  const int zeta = Sections[0]->TextBuffer.find("zeta");
  for (Case c : {Case{link, "z.htm"}, Case{link + 3, "z.htm"}, Case{zeta, "z.htm"},
                 Case{link - 6, "-"}, Case{link + 5, "-"}, Case{Sections[1]->FirstPos + 2, "-"}}) {
    ASSERT_TRUE(Doc.PositionToXY(Canvas, c.Pos, x, y));
    EXPECT_EQ(LinkUrl(x + 1, y + 5), c.Url) << c.Pos;
    if (c.Url != "-")
      EXPECT_EQ(Doc.HoverLink->Section, Sections[0]);
    else
      EXPECT_EQ(Doc.HoverLink, nullptr);
  }
  EXPECT_EQ(LinkUrl(W - 1, mid), "-");    // right of the text
  EXPECT_EQ(LinkUrl(x + 1, H - 1), "-");  // below the document
}

TEST_F(TextQueries, PicturesUnderPoints) {
  auto section = NewSection();
  Append(*section, "ab ", 0);
  TUrlTarget link;
  link.SetLink("map.htm", "", Serials);
  section->BeginLink(symHref, &Doc, &link, &Style);
  auto ismap = Attributes({{symWidth, "40"}, {symHeight, "30"}, {symIsMap, ""}});
  TImageObj* server = section->AppendImage(ismap.get(), nullptr, 3);
  auto plain = Attributes({{symWidth, "20"}, {symHeight, "4"}});
  TImageObj* low = section->AppendImage(plain.get(), nullptr, 4);
  TUrlTarget none;
  section->BeginLink(symA, &Doc, &none, &Style);
  auto usemap = Attributes({{symWidth, "20"}, {symHeight, "20"}, {symUseMap, "#nav"}});
  TImageObj* mapped = section->AppendImage(usemap.get(), nullptr, 5);
  auto input = Attributes({{symType, "image"}, {symWidth, "20"}, {symHeight, "20"}});
  TFormControlObj* button = section->AppendFormControl(symInput, &Doc, input.get(), nullptr, 6);
  TImageObj* unlinked = section->AppendImage(plain.get(), nullptr, 7);
  Sections.push_back(section.get());
  Doc.AddSection(section.release());

  // A map whose one area is its left half.
  struct TNavMap : TMapItem {
    bool AreaAt(int X, int Y, TUrlTarget*& Target) const override {
      if (X >= 10) return false;
      Target = new TUrlTarget;
      Target->Url = "area.htm";
      return true;
    }
  };
  auto* nav = new TNavMap;
  nav->MapName = "NAV";
  Doc.ImageMaps->Add(nav);
  LayOutAndPaint();
  ASSERT_EQ(mapped->MapName, "NAV");
  // The pictures are painted where the hit tests look for them: a picture in a
  // link has its one-pixel border just outside the picture area.
  ASSERT_TRUE(server->Bordered);
  EXPECT_EQ(server->ObjectWidth, 42);
  EXPECT_GT(Dark({server->DrawnX - 1, server->DrawnY, server->DrawnX, server->DrawnY + 30}), 20);

  const int lineTop = Sections[0]->Lines[0].TextTop;
  struct Case {
    TImageObj* Image;
    int Dx, Dy;
    std::string Url;
    bool Object;
  };
  for (Case c : {
           Case{server, 10, 5, "map.htm?10,5", true},
           Case{server, 39, 29, "map.htm?39,29", true},
           Case{server, 40, 5, "-", false},  // one past the right edge: the next picture's space
           Case{mapped, 3, 3, "area.htm", true},
           Case{mapped, 15, 3, "-", true},  // outside every area
           Case{unlinked, 2, 2, "-", true},
       }) {
    const int x = c.Image->DrawnX + c.Dx, y = c.Image->DrawnY + c.Dy;
    EXPECT_EQ(LinkUrl(x, y), c.Url) << c.Image->TextPosition << " " << c.Dx;
    TObject* obj = nullptr;
    int inX = -1, inY = -1;
    EXPECT_EQ(Doc.ObjectAt(x, y, obj, inX, inY), c.Object) << c.Image->TextPosition;
    if (c.Object) {
      EXPECT_EQ(obj, c.Image);
      EXPECT_EQ(inX, c.Dx);
      EXPECT_EQ(inY, c.Dy);
    }
  }
  EXPECT_EQ(Doc.HoverImage, unlinked);

  // An image input hands back its control with the point inside it.
  TUrlTarget* target = nullptr;
  TFormControlObj* control = nullptr;
  EXPECT_TRUE(
      Doc.LinkAt(Canvas, button->Image->DrawnX + 4, button->Image->DrawnY + 6, target, control));
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(control, button);
  EXPECT_EQ(button->HitX, 4);
  EXPECT_EQ(button->HitY, 6);

  // Above the short picture the point is over its marker in the link's run: the
  // picture test decides, and it found nothing.
  ASSERT_GT(low->DrawnY, lineTop + 5);
  EXPECT_EQ(LinkUrl(low->DrawnX + 2, lineTop + 2), "-");
  EXPECT_EQ(LinkUrl(low->DrawnX + 2, low->DrawnY + 1), "map.htm");

  // A link border is not part of the picture.
  EXPECT_EQ(LinkUrl(server->DrawnX + 10, server->DrawnY + 29), "map.htm?10,29");
  EXPECT_EQ(LinkUrl(server->DrawnX + 10, server->DrawnY + 30), "-");
}

TEST_F(TextQueries, SearchWithAndWithoutCase) {
  // "Ёлка и ёжик. ABC abc aBc" and a second paragraph with a no-break space.
  AddSection({{"\xA8\xEB\xEA\xE0 \xE8 \xB8\xE6\xE8\xEA. ABC abc aBc", 0}});
  auto second = NewSection();
  Append(*second, "one", 100);
  Append(*second, "\x05two", 103, true);  // a no-break space before "two"
  second->AppendImage(nullptr, nullptr, 107);
  Append(*second, "cut", 108);
  Sections.push_back(second.get());
  Doc.AddSection(second.release());
  LayOutAndPaint();
  const int s2 = Sections[1]->FirstPos;
  const std::string long300 = std::string(300, 'q');
  struct Case {
    int Start;
    std::string Pattern;
    bool MatchCase;
    int Found;
  };
  for (Case c : {
           Case{0, "abc", true, 17},
           Case{0, "abc", false, 13},
           Case{14, "abc", false, 17},
           Case{18, "abc", false, 21},
           Case{22, "abc", false, -1},
           Case{0, "ABC", true, 13},
           Case{0, "aBC", true, -1},
           Case{0, "\xE5\xEB\xEA\xE0", false, -1},  // "елка": Е is not Ё
           Case{0, "\xB8\xCB\xCA\xC0", false, 0},   // "ёЛКА" finds "Ёлка"
           Case{0, "\xA8\xE6\xE8\xEA", false, 7},   // "Ёжик" finds "ёжик"
           Case{0, "\xA8\xE6\xE8\xEA", true, -1},
           Case{0, "\xB8\xE6\xE8\xEA", true, 7},
           Case{0, "", true, -1},  // an empty pattern is found nowhere
           Case{0, "", false, -1},
           Case{0, "zzz", false, -1},
           Case{0, "one two", false, -1},  // the no-break space is not a blank
           Case{0, "one\xA0two", true, s2},
           Case{0, "twocut", false, -1},  // never across a picture
           Case{0, "cut", false, s2 + 8},
           Case{s2 + 20, "cut", false, -1},          // from past the end
           Case{0, "abc aBc" + long300, false, -1},  // found nowhere in full ...
       }) {
    EXPECT_EQ(Doc.SearchText(c.Start, c.Pattern, c.MatchCase), c.Found)
        << c.Start << " " << c.Pattern.substr(0, 12) << " " << c.MatchCase;
  }
  // ... while a long pattern without case counts only its first 255 characters.
  auto third = NewSection();
  Append(*third, std::string(260, 'Q'), 200);
  Sections.push_back(third.get());
  Doc.AddSection(third.release());
  LayOutAndPaint();
  const int s3 = Sections[2]->FirstPos;
  EXPECT_EQ(Doc.SearchText(0, long300, false), s3);
  EXPECT_EQ(Doc.SearchText(0, long300, true), -1);
  EXPECT_EQ(Doc.SearchText(s3 + 5, std::string(255, 'q') + "zzz", false), s3 + 5);
  EXPECT_EQ(Doc.SearchText(s3 + 6, long300, false), -1);  // fewer than 255 characters left
}

TEST_F(TextQueries, SourcePositionsBothWays) {
  // Source: "ab" at 10, a tag, "cd" at 20 | a tag | "ef" at 40.
  AddSection({{"ab", 10}, {"cd", 20}});
  AddSection({{"ef", 40}});
  LayOutAndPaint();
  ASSERT_EQ(Sections[0]->SourceIndex.size(), 2u);
  struct Case {
    int Source;
    int Previous;  // document position with previous set
    int Next;      // ... with previous clear
  };
  for (Case c : {
           Case{5, -1, 0},                                   // before everything
           Case{10, 0, 0},                                   // inside runs
           Case{11, 1, 1}, Case{15, 1, 2},                   // in a tag between two runs
           Case{21, 3, 3}, Case{30, 3, 4},                   // between sections
           Case{40, 4, 4}, Case{41, 5, 5}, Case{99, 5, -1},  // after everything
       }) {
    EXPECT_EQ(Doc.SourceToDocPos(c.Source, true), c.Previous) << c.Source;
    EXPECT_EQ(Doc.SourceToDocPos(c.Source, false), c.Next) << c.Source;
  }
  struct Back {
    int Pos;
    int Source;
  };
  for (Back c : {Back{0, 10}, Back{1, 11}, Back{2, 20}, Back{3, 21}, Back{4, 40}, Back{5, 41},
                 Back{6, -1}, Back{-1, -1}})
    EXPECT_EQ(Doc.DocToSourcePos(c.Pos), c.Source) << c.Pos;

  // A print copy keeps no source index: nothing maps, nothing is read past it.
  TSectionList copy(&Doc);
  copy.IsPrintCopy = true;
  int maxWidth = 0, curs = 0;
  copy.ComputeLayout(Canvas, 0, W, H, maxWidth, curs);
  ASSERT_EQ(curs, 6);
  for (int source : {5, 10, 21, 30, 99}) {
    EXPECT_EQ(copy.SourceToDocPos(source, true), -1) << source;
    EXPECT_EQ(copy.SourceToDocPos(source, false), -1) << source;
  }
  EXPECT_EQ(copy.DocToSourcePos(1), -1);
}

TEST_F(TextQueries, CharactersAtPositions) {
  auto section = NewSection();
  Append(*section, "ab", 0);
  section->AppendImage(nullptr, nullptr, 2);
  Sections.push_back(section.get());
  Doc.AddSection(section.release());
  AddSection({{"c", 10}});
  LayOutAndPaint();
  struct Case {
    int Pos;
    char Ch;  // 0: no character there
    int Section;
  };
  for (Case c : {Case{0, 'a', 0}, Case{2, ImageMarker, 0}, Case{3, 'c', 1}, Case{4, 0, -1},
                 Case{-1, 0, -1}}) {
    char ch = 0;
    TObject* owner = nullptr;
    EXPECT_EQ(Doc.CharAt(c.Pos, ch, owner), c.Ch != 0) << c.Pos;
    if (c.Ch == 0) continue;
    EXPECT_EQ(ch, c.Ch) << c.Pos;
    EXPECT_EQ(owner, Sections[size_t(c.Section)]) << c.Pos;
  }
}

TEST_F(TextQueries, CopyOfRangesAcrossSections) {
  AddSection({{"one two", 0}});
  AddSection({{"three", 20}});
  auto indented = NewSection();
  Append(*indented, "four five", 40);
  Sections.push_back(indented.get());
  Doc.AddSection(indented.release());
  LayOutAndPaint();
  // The third paragraph stands 70 pixels in: two list indents.
  IndentManager indents;
  indents.SetLimits(0, W);
  indents.AddLeftBand({70, 0, 1000, nullptr, false});
  int maxWidth = 0, curs = Sections[2]->FirstPos;
  Sections[2]->ComputeLayout(Canvas, 0, Sections[2]->TopY, 0, 0, W, H, &indents, maxWidth, curs);
  ASSERT_EQ(Sections[2]->Lines[0].LineIndent, 70);
  struct Case {
    int Start, End;
    std::string Text;
  };
  for (const Case& c : {
           Case{0, 3, "one"},
           Case{0, 7, "one two\r\n"},
           Case{4, 10, "two\r\nthr"},
           Case{5, 16, "wo\r\nthree\r\n      four"},
           Case{12, 21, "      four five\r\n"},
           Case{13, 21, "our five\r\n"},
           Case{3, 3, ""},
           Case{9, 4, ""},
       })
    EXPECT_EQ(Copied(c.Start, c.End), c.Text) << c.Start << ".." << c.End;
}

}  // namespace
