/*
 * Builds pictures and panels from tag attributes, sizes and paints them, and finds them again by
 * text position or by mouse point. Constructors read the attributes into the box fields; layout
 * then calls ResolveSize, and PaintImage records where the picture was drawn. Hit tests compare
 * against that recorded place, so they depend on an earlier paint. Lookups by text position use a
 * binary search and need the list sorted by TextPosition.
 */
#include "html/document/inline_objects.h"

#include <algorithm>
#include <cstdlib>

#include "html/core/attributes.h"
#include "html/core/draw_helpers.h"
#include "html/core/html_symbols.h"
#include "html/core/path_helpers.h"
#include "html/document/image_maps.h"
#include "html/document/section_list.h"
#include "html/style/properties.h"
#include "platform/canvas.h"

namespace {

// Changes the letters a to z and leaves other bytes alone, so the result does not depend on the
// locale.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Applies ALIGN, WIDTH, HEIGHT, HSPACE and VSPACE in the order they stand.
void ReadBoxAttributes(TFloatingObj& object, TAttributeList* attributes, int& width, int& height,
                       bool& percent, bool& hspaceGiven) {
  if (!attributes) return;
  for (TAttribute* a : *attributes) {
    switch (a->Symbol) {
      case symAlign: {
        // Upper-casing makes the comparison ignore case; a value not listed here leaves the
        // alignment as it was.
        const std::string v = UpperAscii(a->Value);
        if (v == "TOP")
          object.Alignment = ATop;
        else if (v == "MIDDLE" || v == "ABSMIDDLE")
          object.Alignment = AMiddle;
        else if (v == "LEFT")
          object.Alignment = ALeft;
        else if (v == "RIGHT")
          object.Alignment = ARight;
        break;
      }
      case symWidth:
        if (a->Value.find('%') != std::string::npos) {
          // A percentage outside 1 to 100 is ignored, and an earlier WIDTH stays in force.
          if (a->IntValue >= 1 && a->IntValue <= 100) {
            width = a->IntValue;
            percent = true;
          }
        } else {
          // Zero is let through and later means "not given" to ResolveSize. Clearing percent lets
          // a plain width replace an earlier percentage.
          width = std::clamp(a->IntValue, 0, MaxObjectSize);
          percent = false;
        }
        break;
      case symHeight:
        height = std::clamp(a->IntValue, 1, MaxObjectSize);
        break;
      case symHSpace:
        // The sign is dropped, so -5 gives 5. INT32_MIN is handled apart because its absolute
        // value does not fit an int.
        object.LeftSpace = std::min(
            MaxObjectSpace, a->IntValue == INT32_MIN ? MaxObjectSpace : std::abs(a->IntValue));
        hspaceGiven = true;
        break;
      case symVSpace:
        object.TopSpace = std::min(
            MaxObjectSpace, a->IntValue == INT32_MIN ? MaxObjectSpace : std::abs(a->IntValue));
        break;
      default:
        break;
    }
  }
}

// Index of the first entry whose text position is at or after the position.
template <class List>
int FirstIndexAtOrAfter(const List& list, int position) {
  // Gives the list's size when no entry qualifies, so callers must check the index before using
  // it.
  auto it = std::lower_bound(list.begin(), list.end(), position,
                             [](const auto* item, int pos) { return item->TextPosition < pos; });
  return int(it - list.begin());
}

}  // namespace

// The base is built afresh instead of copied, and LineTop is left out because each layout sets it.
TFloatingObj::TFloatingObj(const TFloatingObj& source)
    : TIDObject(),
      TextPosition(source.TextPosition),
      ObjectHeight(source.ObjectHeight),
      ObjectWidth(source.ObjectWidth),
      Alignment(source.Alignment),
      FloatX(source.FloatX),
      LeftSpace(source.LeftSpace),
      RightSpace(source.RightSpace),
      TopSpace(source.TopSpace),
      BottomSpace(source.BottomSpace) {}

TImageObj::TImageObj(TSectionList* document, int position, TAttributeList* attributes)
    : Document(document) {
  TextPosition = position;
  bool hspaceGiven = false;
  ReadBoxAttributes(*this, attributes, SpecifiedWidth, SpecifiedHeight, WidthInPercent,
                    hspaceGiven);
  // This must follow ReadBoxAttributes, since IsFloat depends on the alignment read there. An
  // explicit HSPACE=0 is kept, which is why a flag is tested and not the value.
  if (!hspaceGiven) LeftSpace = IsFloat() ? FloatSpace : 0;
  RightSpace = LeftSpace;
  BottomSpace = TopSpace;
  if (attributes)
    for (TAttribute* a : *attributes) {
      if (a->Symbol == symIsMap) {
        ServerMap = true;
      } else if (a->Symbol == symUseMap) {
        ClientMap = true;
        MapName = UpperAscii(TrimBlanks(a->Value));
        // "#nav" becomes "NAV", while a lone "#" stays as it is. ImageHit compares this upper-case
        // name exactly with the names of the map items.
        if (MapName.size() > 1 && MapName[0] == '#') MapName.erase(0, 1);
      }
    }
  if (attributes && document && document->Names) {
    const std::string id = attributes->IdValue();
    if (!id.empty()) document->Names->AddObject(id, this);
  }
}

TImageObj::TImageObj(TSectionList* document, const TImageObj& source)
    : TFloatingObj(source),
      Document(document),
      SpecifiedWidth(source.SpecifiedWidth),
      SpecifiedHeight(source.SpecifiedHeight),
      WidthInPercent(source.WidthInPercent),
      ServerMap(source.ServerMap) {}

void TImageObj::ApplyImageStyle(TProperties* style) {
  if (!style) return;
  for (int pass = 0; pass < 2; ++pass) {
    ObjectAlignment align;
    if (style->VerticalAlignment(align)) Alignment = align;
    ObjectAlignment side;
    // The float side is applied after the vertical alignment and so wins when a style gives both.
    if (style->FloatSide(side) && (side == ALeft || side == ARight)) {
      if (pass == 0 && RightSpace == 0) LeftSpace = RightSpace = FloatSpace;
      Alignment = side;
    }
  }
}

void TImageObj::ResolveSize(TSectionList* document, TCanvas* canvas, int availableWidth,
                            TFontObj* run) {
  // Without a picture the box takes the given size, at least that of an empty picture box.
  const int natural = 24;
  // The 64-bit product cannot overflow: 50 percent of 640 gives 320. A negative available width
  // counts as zero, and so does the box then.
  if (WidthInPercent)
    ObjectWidth = int(int64_t(std::max(0, availableWidth)) * SpecifiedWidth / 100);
  else
    ObjectWidth = SpecifiedWidth > 0 ? SpecifiedWidth : natural;
  ObjectHeight = SpecifiedHeight > 0 ? SpecifiedHeight : natural;
}

void TImageObj::PaintImage(TCanvas* canvas, int x, int topY, int baselineY, TFontObj* run) {
  const int scrollTop = Document ? Document->ScrollTop : 0;
  int y;
  // Floats and top-aligned pictures hang from the line's top, middle ones are centred on the
  // baseline, and the rest stand above it by BottomSpace. With the baseline at 100, height 40 and
  // BottomSpace 5, y is 55.
  switch (Alignment) {
    case ATop:
    case ALeft:
    case ARight:
      y = topY + TopSpace;
      break;
    case AMiddle:
      y = baselineY - ObjectHeight / 2;
      break;
    default:
      y = baselineY - ObjectHeight - BottomSpace;
      break;
  }
  // Kept in document coordinates, before scrolling is subtracted, so ImageAtPoint expects its
  // point in the same coordinates.
  DrawnX = x;
  DrawnY = y;
  const TColor oldColor = canvas->Brush()->Color;
  const TBrushStyle oldStyle = canvas->Brush()->Style;
  canvas->Brush()->Color = clGray;
  canvas->Brush()->Style = bsSolid;
  canvas->FrameRect({x, y - scrollTop, x + ObjectWidth, y - scrollTop + ObjectHeight});
  canvas->Brush()->Color = oldColor;
  canvas->Brush()->Style = oldStyle;
}

TPanelObj::TPanelObj(TSectionList* document, int position, TAttributeList* attributes)
    : Document(document) {
  TextPosition = position;
  ObjectWidth = 30;
  ObjectHeight = 20;
  // Set before the attributes are read, so HSPACE can replace this default; unlike a picture, a
  // panel gets it even when it does not float.
  LeftSpace = FloatSpace;
  int width = 30, height = 20;
  bool percent = false, hspaceGiven = false;
  ReadBoxAttributes(*this, attributes, width, height, percent, hspaceGiven);
  ObjectWidth = width;
  ObjectHeight = height;
  RightSpace = LeftSpace;
  BottomSpace = TopSpace;
  TAttribute* alt = nullptr;
  if (attributes && attributes->FindAttribute(symAlt, alt)) AltText = alt->Value;
  if (document && document->Panels) document->Panels->Add(this);
}

TPanelObj::TPanelObj(TSectionList* document, const TPanelObj& source)
    : TFloatingObj(source), ShownFlag(source.ShownFlag), AltText(source.AltText) {}

void TPanelObj::PlacePanel(int x, int y) {
  // PanelMoves counts real changes of place; repeating the same position leaves it alone.
  if (x == PanelLeft && y == PanelTop) return;
  PanelLeft = x;
  PanelTop = y;
  ++PanelMoves;
}

// Draws a white box with the alternative text inset by 15 on every side, then restores the
// canvas's pen and brush. A panel that is not shown prints nothing.
void TPanelObj::PrintPanelPlaceholder(TCanvas* canvas, int x, int y) {
  if (!ShownFlag) return;
  const TColor oldPen = canvas->Pen()->Color;
  const TColor oldBrush = canvas->Brush()->Color;
  const TBrushStyle oldStyle = canvas->Brush()->Style;
  canvas->Pen()->Color = clBlack;
  canvas->Brush()->Color = clWhite;
  canvas->Brush()->Style = bsSolid;
  canvas->Rectangle(x, y, x + ObjectWidth, y + ObjectHeight);
  DrawWrappedText(canvas, x + 15, y + 15, x + ObjectWidth - 15, y + ObjectHeight - 15, AltText);
  canvas->Brush()->Color = oldBrush;
  canvas->Brush()->Style = oldStyle;
  canvas->Pen()->Color = oldPen;
}

// Makes a new object for each entry, in source order, so the positions stay sorted. The casts pick
// the matching copy constructor; an object of neither kind is copied as a plain TFloatingObj.
TImageObjList::TImageObjList(TSectionList* document, const TImageObjList& source) {
  for (TFloatingObj* object : source) {
    if (auto* image = dynamic_cast<TImageObj*>(object))
      Add(new TImageObj(document, *image));
    else if (auto* panel = dynamic_cast<TPanelObj*>(object))
      Add(new TPanelObj(document, *panel));
    else
      Add(new TFloatingObj(*object));
  }
}

int TImageObjList::FirstAtOrAfter(int position) const {
  return FirstIndexAtOrAfter(*this, position);
}

TFloatingObj* TImageObjList::ObjectAtPosition(int position) const {
  const int i = FirstAtOrAfter(position);
  // The search may stop at a later object, so the position has to match exactly.
  return i < Count() && Items(i)->TextPosition == position ? Items(i) : nullptr;
}

int TImageObjList::HeightAtPosition(int position, ObjectAlignment& alignment,
                                    TFloatingObj*& entry) const {
  entry = ObjectAtPosition(position);
  // Returning -1 tells "no object here" apart from an object of height 0; alignment is then left
  // unset.
  if (!entry) return -1;
  alignment = entry->Alignment;
  return entry->ObjectHeight + entry->TopSpace + entry->BottomSpace;
}

int TImageObjList::WidthAtPosition(int position, ObjectAlignment& alignment, int& leftSpace,
                                   int& rightSpace, TFloatingObj*& entry) const {
  entry = ObjectAtPosition(position);
  if (!entry) return -1;
  alignment = entry->Alignment;
  leftSpace = entry->LeftSpace;
  rightSpace = entry->RightSpace;
  // The side spaces are handed out separately and are not part of this width, whereas
  // HeightAtPosition includes the vertical ones.
  return entry->ObjectWidth;
}

bool TImageObjList::ImageAtPoint(int x, int y, int& yOffset, int& xOffset,
                                 TImageObj*& image) const {
  for (TFloatingObj* object : *this) {
    auto* candidate = dynamic_cast<TImageObj*>(object);
    if (!candidate) continue;
    // A link border is not part of the picture.
    const int border = candidate->Bordered ? 2 : 0;
    const int dx = x - candidate->DrawnX;
    const int dy = y - candidate->DrawnY;
    // The right and bottom limits are exclusive: a bordered picture 100 wide is hit for dx from 0
    // to 97. The first match in list order wins, and on a miss the output arguments keep their
    // values.
    if (dx >= 0 && dx < candidate->ObjectWidth - border && dy >= 0 &&
        dy < candidate->ObjectHeight - border) {
      image = candidate;
      xOffset = dx;
      yOffset = dy;
      return true;
    }
  }
  return false;
}

bool TImageObjList::ImageHit(int x, int y, TImageObj*& image, TMapItem*& map, bool& inMap,
                             bool& serverMap, int& textPosition, int& yOffset, int& xOffset) const {
  if (!ImageAtPoint(x, y, yOffset, xOffset, image)) return false;
  serverMap = image->ServerMap;
  textPosition = image->TextPosition;
  inMap = false;
  map = nullptr;
  // A picture can name a map that is not in the list; the hit still counts, with map null and
  // inMap false.
  if (image->ClientMap && image->Document && image->Document->ImageMaps)
    for (TMapItem* candidate : *image->Document->ImageMaps)
      if (candidate->MapName == image->MapName) {
        map = candidate;
        inMap = true;
        break;
      }
  return true;
}

int TImageObjList::DistanceToNextObject(int position) const {
  const int i = FirstAtOrAfter(position);
  // Gives 0 when an object stands at the position itself. Line breaking takes the minimum of this
  // and other distances to end a text run before the next object.
  return i < Count() ? Items(i)->TextPosition - position : NoFurtherObject;
}
