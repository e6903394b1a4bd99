/*
 * Reads the areas of an image map and finds the one under a point. AppendArea turns the attributes
 * of one area into a shape in whole pixels, with coordinates parsed by ReadAreaCoords and clamped
 * to a fixed range. AreaAt asks the areas in the order they were added, and Contains tests the
 * centre of the pixel, in doubled coordinates where halves would arise. The order of Areas
 * therefore decides which of two overlapping areas answers.
 */
#include "html/document/image_maps.h"

#include <algorithm>
#include <cstdint>

#include "html/core/attributes.h"
#include "html/core/url_target.h"
#include "html/style/style_text.h"

namespace {

// Each number of COORDS is read from at most this many characters.
constexpr std::size_t MaxCoordChars = 20;

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string Trimmed(const std::string& text) {
  std::size_t from = 0, to = text.size();
  while (from < to && IsBlank(text[from])) ++from;
  while (to > from && IsBlank(text[to - 1])) --to;
  return text.substr(from, to - from);
}

// The class library's integer conversion: an optional sign, then decimal
// digits, or hexadecimal ones after "$" or "0x"; 0 for anything else or out
// of range.
int ToInteger(const std::string& token) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  int base = 10;
  if (i < token.size() && token[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= token.size()) return 0;
  int64_t value = 0;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return 0;
    value = value * base + digit;
    // Checked after each digit, so a long token cannot overflow 64 bits. The one extra value lets
    // -2147483648 through; its positive twin is refused below.
    if (value > int64_t(INT32_MAX) + 1) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return int(value);
}

// Takes 64 bits so that sums such as a centre plus a radius are clamped before they are narrowed.
int ClampCoord(int64_t value) {
  return int(std::clamp<int64_t>(value, -MaxMapCoordinate, MaxMapCoordinate));
}

// The next number's text of Rest, taken off it with its separators.
std::string NextCoordToken(std::string& rest) {
  // Whichever separator comes first ends the number. From "10, 20" this takes "10" and the comma,
  // and the skip below drops the blank.
  const std::size_t comma = rest.find(',');
  const std::size_t blank = rest.find(' ');
  std::string token;
  if (comma != std::string::npos && (blank == std::string::npos || comma < blank)) {
    token = rest.substr(0, comma);
    rest.erase(0, comma + 1);
  } else if (blank != std::string::npos) {
    token = rest.substr(0, blank);
    rest.erase(0, blank + 1);
  } else {
    token = Trimmed(rest);
    rest.clear();
  }
  if (token.size() > MaxCoordChars) token.resize(MaxCoordChars);
  std::size_t skip = 0;
  while (skip < rest.size() && (rest[skip] == ',' || rest[skip] == ' ')) ++skip;
  rest.erase(0, skip);
  return token;
}

}  // namespace

std::vector<int> ReadAreaCoords(const std::string& Text) {
  std::vector<int> numbers;
  std::string rest = Trimmed(Text);
  while (!rest.empty()) {
    const std::string token = NextCoordToken(rest);
    // A separator at the very start gives an empty token and ends the reading, so ",5" yields no
    // numbers.
    if (token.empty()) break;
    // Text that is no number counts as 0 and keeps its place: "10,x,30,40" gives 10, 0, 30, 40.
    // Numbers past the limit are read but dropped.
    if (int(numbers.size()) < MaxAreaCoords) numbers.push_back(ClampCoord(ToInteger(token)));
  }
  return numbers;
}

// An area with too few numbers for its shape is not added. One without a link is added, because it
// still hides the areas after it in AreaAt.
void TMapItem::AppendArea(TAttributeList* Attributes) {
  std::string link, target;
  TAreaShape shape = asRectangle;
  std::vector<int> coords;
  if (Attributes) {
    for (TAttribute* attribute : *Attributes) {
      switch (attribute->Symbol) {
        case symHref:
          link = attribute->Value;
          break;
        case symNoHref:
          // The later of HREF and NOHREF in the attribute list wins.
          link.clear();
          break;
        case symTarget:
          target = attribute->Value;
          break;
        case symShape: {
          // Four letters are enough to tell the shapes, so "circ" and "circle" are the same. Other
          // words leave the shape unchanged, which is a rectangle at first.
          const std::string kind = LowerAscii(attribute->Value).substr(0, 4);
          if (kind == "circ") shape = asCircle;
          if (kind == "poly") shape = asPolygon;
          break;
        }
        case symCoords:
          coords = ReadAreaCoords(attribute->Value);
          break;
        default:
          break;
      }
    }
  }
  const auto n = coords.size();
  auto at = [&coords](std::size_t i) { return int64_t(coords[i]); };
  TArea area{link, target, shape, {}, {}};
  switch (shape) {
    case asRectangle:
      // "0,0,9,9" becomes bounds from 0 to 10, which cover ten pixels each way.
      if (n < 4) return;
      // The right and bottom numbers are pixels inside the area.
      area.Bounds = Rect(int(at(0)), int(at(1)), ClampCoord(at(2) + 1), ClampCoord(at(3) + 1));
      break;
    case asCircle: {
      if (n < 3) return;
      // Centre 50 and radius 10 give bounds from 40 to 61, 21 pixels with pixel 50 in the middle.
      const int64_t x = at(0), y = at(1), r = at(2);
      area.Bounds = Rect(ClampCoord(x - r), ClampCoord(y - r), ClampCoord(x + r + 1),
                         ClampCoord(y + r + 1));
      break;
    }
    case asPolygon:
      // Three points at least; an odd number at the end is ignored, so seven numbers make three
      // points.
      if (n < 6) return;
      for (std::size_t i = 0; i + 1 < n; i += 2) area.Points.push_back(Point(coords[i], coords[i + 1]));
      break;
  }
  Areas.push_back(std::move(area));
}

bool TMapItem::TArea::Contains(int X, int Y) const {
  if (Shape == asPolygon) {
    // The winding number of the pixel's centre (doubled, to stay in integers).
    const int64_t px = 2 * int64_t(X) + 1, py = 2 * int64_t(Y) + 1;
    int winding = 0;
    for (std::size_t i = 0; i < Points.size(); ++i) {
      const TPoint& a = Points[i];
      // The remainder joins the last point to the first, so the outline need not repeat its start.
      const TPoint& b = Points[(i + 1) % Points.size()];
      const int64_t ax = 2 * int64_t(a.x), ay = 2 * int64_t(a.y);
      const int64_t bx = 2 * int64_t(b.x), by = 2 * int64_t(b.y);
      // Which side of the edge the centre lies on: positive to its left.
      const int64_t side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
      // The centre's coordinate is odd and the corners' are even, so the test line never runs
      // through a corner. For the square 0,0 10,0 10,10 0,10 and pixel 5,5, the edge at x = 10 has
      // side 180 and adds one; the edge at x = 0 has side 220 and subtracts nothing, so the pixel
      // is inside.
      if (ay <= py) {
        if (by > py && side > 0) ++winding;
      } else if (by <= py && side < 0) {
        --winding;
      }
    }
    return winding != 0;
  }
  // A negative radius swaps the edges, so they are put in order first.
  const int64_t left = std::min(Bounds.Left, Bounds.Right), right = std::max(Bounds.Left, Bounds.Right);
  const int64_t top = std::min(Bounds.Top, Bounds.Bottom), bottom = std::max(Bounds.Top, Bounds.Bottom);
  // Also makes sure that width and height are above 0 before the division below.
  if (X < left || X >= right || Y < top || Y >= bottom) return false;
  if (Shape == asRectangle) return true;
  // Inside the ellipse when ((x - cx) / a)^2 + ((y - cy) / b)^2 <= 1 for the
  // pixel's centre, in doubled coordinates.
  const double dx = double(2 * int64_t(X) + 1 - (left + right));
  const double dy = double(2 * int64_t(Y) + 1 - (top + bottom));
  const double a = double(right - left), b = double(bottom - top);
  // For bounds 40 to 61 both ways, pixel 40,50 gives 400/441 and is inside; pixel 40,40 gives
  // 800/441 and is outside.
  return (dx * dx) / (a * a) + (dy * dy) / (b * b) <= 1.0;
}

// On true, Target is a new object for the caller to own; on false it is left untouched.
bool TMapItem::AreaAt(int X, int Y, TUrlTarget*& Target) const {
  for (const TArea& area : Areas) {
    if (!area.Contains(X, Y)) continue;
    // The first area that holds the point decides, also without a link.
    if (area.Link.empty()) return false;
    Target = new TUrlTarget;
    Target->Url = area.Link;
    Target->Target = area.Target;
    return true;
  }
  return false;
}
