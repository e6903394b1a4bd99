#pragma once
// TBlockLI: the box of a list item (LI, DD, DT) with the marker drawn in the room to
// the left of it: a number, a letter or a roman numeral with a point, a circle, a
// disc, a square or a picture, on the baseline of the item's first line.

#include <cstdint>
#include <memory>
#include <string>

#include "html/core/html_symbols.h"
#include "html/document/block.h"

class TImageObj;
class TMyFont;

// The kind of list an item stands in.
enum TListKind : uint8_t {
  lkNone = 0,
  lkOrdered = 1,     // OL
  lkUnordered = 2,   // UL, DIR, MENU, BLOCKQUOTE
  lkDefinition = 3,  // DL
  lkOrphan = 4,      // an item outside any list
};

// Marker kinds, in the order of the list-style-type names.
enum TBulletKind : uint8_t {
  lbBlank = 0,
  lbCircle = 1,
  lbDecimal = 2,
  lbDisc = 3,
  lbLowerAlpha = 4,
  lbLowerRoman = 5,
  lbNone = 6,
  lbSquare = 7,
  lbUpperAlpha = 8,
  lbUpperRoman = 9,
};

// A marker text holds at most this many characters; the rest, the point included,
// is cut.
inline constexpr std::size_t MaxMarkerLength = 7;
// The right end of a text marker stands this far left of the item.
inline constexpr int MarkerGap = 10;
// An item outside any list gets this left margin when its style gives none.
inline constexpr int OrphanItemIndent = 16;

// The text of a numbered marker: "3.", "c.", "iii.", "III."; letters stop at z and
// roman numerals at xx. Numbers of 0 and below have no letter or numeral and are
// shown in decimal. Empty for the shape kinds.
std::string ListMarkerText(uint8_t BulletKind, int32_t Number);

class TBlockLI : public TBlock {
 public:
  // ListSymbol is the enclosing list's start symbol (symOrphanItem outside any list),
  // Plain a UL with PLAIN, TypeChar the first character of the list's TYPE.
  TBlockLI(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell,
           THtmlSymbol ListSymbol, bool Plain, char TypeChar, int32_t ANumber);
  TBlockLI(TSectionList* ADocument, const TBlockLI& Source);
  ~TBlockLI() override;

  TSectionBase* CreateDuplicate(TSectionList* ADocument) const override;
  int ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int Width, int Height,
                    IndentManager* Indents, int& MaxWidth, int& Curs) override;
  int PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* Indents, int X, int HorzRef,
                   int VertRef) override;
  // The default spacing at the end of the item's own content goes too.
  bool DropBottomMargin() override;
  void CollectHeldObjects(THeldObjects& Held) const override;

  TListKind ListKind = lkNone;
  int32_t Number = 0;
  uint8_t MarkerKind = lbBlank;
  std::unique_ptr<TMyFont> MarkerFont;
  // The list-style-image picture; null when there is none or it cannot be shown.
  std::unique_ptr<TImageObj> MarkerPicture;
  // Document Y of the baseline of the item's first line; 0 until a layout finds it.
  int FirstLineY = 0;

 private:
  // Draws the marker picture; false when it has nothing to show yet.
  bool PaintPictureMarker(TCanvas* Canvas, int X, int SY) const;
  void PaintTextMarker(TCanvas* Canvas, int X, int SY) const;
  void PaintShapeMarker(TCanvas* Canvas, int X, int SY) const;
};
