// Areas of client-side image maps: their shapes, coordinates and links.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "html/core/attributes.h"
#include "html/core/url_target.h"
#include "html/document/image_maps.h"

namespace {

using TAttrs = std::vector<std::pair<THtmlSymbol, std::string>>;

void Append(TMapItem& map, const TAttrs& attrs) {
  TAttributeList list;
  for (const auto& [symbol, value] : attrs) list.Add(new TAttribute(symbol, 0, value));
  map.AppendArea(&list);
}

// The link of the point, "-" for none.
std::string LinkAt(const TMapItem& map, int x, int y) {
  TUrlTarget* target = nullptr;
  if (!map.AreaAt(x, y, target)) return "-";
  std::unique_ptr<TUrlTarget> owned(target);
  return owned->Url + (owned->Target.empty() ? "" : "@" + owned->Target);
}

struct PointCase {
  int X, Y;
  bool Inside;
};

void ExpectPoints(const TMapItem& map, const std::vector<PointCase>& points,
                  const std::string& what) {
  for (const PointCase& p : points)
    EXPECT_EQ(LinkAt(map, p.X, p.Y) != "-", p.Inside) << what << " at " << p.X << "," << p.Y;
}

TEST(ImageMaps, RectanglesHoldTheirRightAndBottomCorners) {
  // All three ways of writing the numbers give the same area.
  for (const std::string coords : {"10,20,30,40", "10 20 30 40", "10, 20, 30, 40", " 10,20 ,30,40 "}) {
    TMapItem map;
    Append(map, {{symHref, "r.htm"}, {symCoords, coords}});
    ASSERT_EQ(map.Areas.size(), 1u) << coords;
    ExpectPoints(map,
                 {{10, 20, true},
                  {30, 40, true},
                  {30, 20, true},
                  {9, 20, false},
                  {10, 19, false},
                  {31, 40, false},
                  {30, 41, false}},
                 coords);
  }
}

TEST(ImageMaps, CirclesAreTheEllipseInTheirSquare) {
  TMapItem map;
  Append(map, {{symHref, "c.htm"}, {symShape, "circle"}, {symCoords, "50,50,10"}});
  // The square runs from (40, 40) to (61, 61), its right and bottom edges outside.
  ExpectPoints(map,
               {{50, 50, true},
                {40, 50, true},
                {60, 50, true},
                {50, 40, true},
                {50, 60, true},
                {39, 50, false},
                {61, 50, false},
                {50, 61, false},
                {41, 41, false}},  // a corner of the square, outside the circle
               "circle");
}

TEST(ImageMaps, PolygonsUseTheirPointPairs) {
  TMapItem map;
  // Seven numbers: three points, the last number dropped.
  Append(map, {{symHref, "p.htm"}, {symShape, "poly"}, {symCoords, "0,0,20,0,0,20,99"}});
  ASSERT_EQ(map.Areas.size(), 1u);
  ExpectPoints(map,
               {{1, 1, true}, {9, 9, true}, {15, 15, false}, {-1, 5, false}, {5, 21, false}},
               "triangle");
  // A self-crossing outline is filled by the winding rule: the inner square of
  // a pentagram-like path stays inside.
  TMapItem star;
  Append(star, {{symHref, "s.htm"},
                {symShape, "polygon"},
                {symCoords, "0,10 40,10 40,30 10,30 10,0 30,0 30,40 0,40 0,10"}});
  ExpectPoints(star, {{20, 20, true}, {5, 5, false}, {35, 35, false}}, "star");
}

TEST(ImageMaps, ShapeWordsAndTooFewNumbers) {
  struct Case {
    std::string Shape;  // "" for no SHAPE
    std::string Coords;
    bool Added;
    std::string AtTwelve;  // the link at (12, 12): inside the rectangle 0..12 only
  } cases[] = {
      {"circle", "0,0,12", true, "-"},
      {"CIRC", "0,0,12", true, "-"},
      {"Circle", "0,0,12", true, "-"},
      {"rect", "0,0,12,12", true, "x"},
      {"rectangle", "0,0,12,12", true, "x"},
      {"cir", "0,0,12,12", true, "x"},
      {"banana", "0,0,12,12", true, "x"},
      {"", "0,0,12,12", true, "x"},
      {"rect", "0,0,12", false, "-"},
      {"circle", "0,0", false, "-"},
      {"poly", "0,0,12,0,12", false, "-"},
      {"rect", ",0,0,12,12", false, "-"},  // a leading comma gives no numbers
      {"rect", "", false, "-"},
  };
  for (const Case& c : cases) {
    TMapItem map;
    TAttrs attrs = {{symHref, "x"}, {symCoords, c.Coords}};
    if (!c.Shape.empty()) attrs.push_back({symShape, c.Shape});
    Append(map, attrs);
    EXPECT_EQ(map.Areas.size(), c.Added ? 1u : 0u) << c.Shape << " " << c.Coords;
    EXPECT_EQ(LinkAt(map, 12, 12), c.AtTwelve) << c.Shape << " " << c.Coords;
  }
}

TEST(ImageMaps, CoordinateNumbers) {
  struct Case {
    std::string Text;
    std::vector<int> Numbers;
  } cases[] = {
      {"10,20,30,40", {10, 20, 30, 40}},
      {"10 20 30 40", {10, 20, 30, 40}},
      {"10, 20 , 30,,40", {10, 20, 30, 40}},
      {"12px,50%,7", {0, 0, 7}},
      {",1,2", {}},
      {"-5,+6,$10,0x1F", {-5, 6, 16, 31}},
      {"99999999999,1", {0, 1}},  // out of the integer range: 0
      // Near the integer limit the numbers are held so that "+1" and "±r" stay in range.
      {"2147483647,-2147483648", {MaxMapCoordinate, -MaxMapCoordinate}},
      {"123456789012345678901234", {0}},  // read from its first 20 characters: too large
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAreaCoords(c.Text), c.Numbers) << c.Text;
  std::string many;
  for (int i = 0; i < 400; ++i) many += std::to_string(i) + ",";
  EXPECT_EQ(ReadAreaCoords(many).size(), size_t(MaxAreaCoords));
}

TEST(ImageMaps, HugeCoordinatesMakeAreasWithoutOverflow) {
  TMapItem map;
  Append(map, {{symHref, "r"}, {symCoords, "2147483647,2147483647,2147483647,2147483647"}});
  Append(map, {{symHref, "c"}, {symShape, "circle"}, {symCoords, "2147483647,0,2147483647"}});
  Append(map, {{symHref, "n"}, {symShape, "circle"}, {symCoords, "-2147483648,0,2147483647"}});
  ASSERT_EQ(map.Areas.size(), 3u);
  EXPECT_EQ(LinkAt(map, 1000, 0), "c");
  EXPECT_EQ(LinkAt(map, -1000, 0), "n");
}

TEST(ImageMaps, LinksTargetsAndTheFirstAreaWins) {
  struct Case {
    TAttrs Attrs;
    std::string Link;
  } cases[] = {
      {{{symHref, "a.htm"}, {symTarget, "main"}}, "a.htm@main"},
      {{{symNoHref, ""}, {symHref, "b.htm"}}, "b.htm"},
      {{{symHref, "b.htm"}, {symNoHref, ""}}, "-"},
      // Two COORDS: only the last counts.
      {{{symHref, "c.htm"}, {symCoords, "50,50,60,60"}}, "-"},
  };
  for (const Case& c : cases) {
    TMapItem map;
    TAttrs attrs = {{symCoords, "0,0,9,9"}};
    attrs.insert(attrs.end(), c.Attrs.begin(), c.Attrs.end());
    Append(map, attrs);
    EXPECT_EQ(LinkAt(map, 5, 5), c.Link) << c.Link;
  }
  // Overlapping areas: the first one in the source decides, even without a link.
  TMapItem map;
  Append(map, {{symNoHref, ""}, {symCoords, "0,0,9,9"}});
  Append(map, {{symHref, "under.htm"}, {symCoords, "0,0,19,19"}});
  EXPECT_EQ(LinkAt(map, 5, 5), "-");
  EXPECT_EQ(LinkAt(map, 15, 15), "under.htm");
  EXPECT_EQ(LinkAt(map, 25, 25), "-");
}

}  // namespace
