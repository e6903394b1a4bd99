// Painting of block boxes: background colour, tiled background picture, border, and
// the children in z-index order.
#include <algorithm>

#include "html/document/block.h"
#include "html/document/block_background.h"
#include "html/document/document_parts.h"
#include "html/document/section_list.h"
#include "platform/canvas.h"
#include "platform/region.h"

namespace {

// Makes the block the indent manager's owner while its children paint.
class TOwnerScope {
 public:
  // A null manager is allowed and makes both ends of the scope do nothing. Otherwise the former
  // owner comes back on destruction, also when painting a child throws, and nested blocks unwind
  // in order.
  TOwnerScope(IndentManager* M, const TObject* Owner) : FM(M) {
    if (!FM) return;
    FSaved = FM->CurrentOwner;
    FM->CurrentOwner = Owner;
  }
  ~TOwnerScope() {
    if (FM) FM->CurrentOwner = FSaved;
  }
  TOwnerScope(const TOwnerScope&) = delete;
  TOwnerScope& operator=(const TOwnerScope&) = delete;

 private:
  IndentManager* FM;
  const TObject* FSaved = nullptr;
};

TRect Clipped(const TRect& R, const TRect& Clip) {
  return TRect{std::max(R.Left, Clip.Left), std::max(R.Top, Clip.Top),
               std::min(R.Right, Clip.Right), std::min(R.Bottom, Clip.Bottom)};
}

// Clipped may return a rectangle whose edges have crossed when its inputs do not meet; that counts
// as empty here.
bool IsEmpty(const TRect& R) {
  return R.Right <= R.Left || R.Bottom <= R.Top;
}

}  // namespace

// Works out where the box stands and leaves the drawing to PaintBlock. The result is the bottom of
// the box in the flow, the same whether it is painted, hidden or outside the clip, so the sections
// after it are not affected.
int TBlock::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* M, int X, int HorzRef,
                         int VertRef) {
  const int Result = LayoutY + FlowHeight;
  if (Visibility == bvHidden || !Document) return Result;
  // The layout keeps document coordinates while the clip is in canvas coordinates, so the scroll
  // offset is subtracted before comparing. A block with PositionedInside set skips the test, since
  // its own extent does not decide whether its children show.
  const int S = Document->ScrollTop;
  // Nothing of a box outside the clip shows; its children need not be asked.
  if (!PositionedInside && (PaintedBottom - S <= Clip.Top || PaintedTop - S >= Clip.Bottom))
    return Result;
  // A relative box is shifted from its place in the flow, an absolute one from the reference point
  // handed down; any other ignores the offsets.
  switch (Position) {
    case bpRelative:
      PaintBlock(Canvas, Clip, M, X + LeftOffset, LayoutY + TopOffset, HorzRef, VertRef);
      break;
    case bpAbsolute:
      PaintBlock(Canvas, Clip, M, HorzRef + LeftOffset, VertRef + TopOffset, HorzRef, VertRef);
      break;
    default:
      PaintBlock(Canvas, Clip, M, X, LayoutY, HorzRef, VertRef);
      break;
  }
  return Result;
}

// Derives the border box and the padding box from the layout, then paints from back to front:
// colour, picture, border, children. X and Y come in document coordinates, and the scroll offset
// is taken off the vertical edges here.
void TBlock::PaintBlock(TCanvas* Canvas, const TRect& Clip, IndentManager* M, int X, int Y,
                        int HorzRef, int VertRef) {
  TSectionList* Doc = Document;
  const int S = Doc->ScrollTop;
  const int ML = Box[piMarginLeft], MR = Box[piMarginRight];
  const int MT = Box[piMarginTop], MB = Box[piMarginBottom];
  const int PL = Box[piPaddingLeft], PR = Box[piPaddingRight];
  const int PT = Box[piPaddingTop], PB = Box[piPaddingBottom];
  const int BL = Box[piBorderLeftWidth], BR = Box[piBorderRightWidth];
  const int BT = Box[piBorderTopWidth], BB = Box[piBorderBottomWidth];
  // For a float the content edge is the known point, and the left margin, border and padding are
  // taken off it. With X = 10, ContentOffset = 120 and extras of 5 + 3 + 2, the outer edge is 120
  // and the children start at 130.
  const int OuterLeft = IsFloated() ? X + ContentOffset - (ML + PL + BL) : X;
  const int ChildX = X + ContentOffset;
  const int OuterRight = OuterLeft + ContentWidth + HorizontalExtras();
  // A relative box moves its bottom by the same TopOffset as its top. For a float the bottom
  // margin is added because BorderBox takes it off again, which leaves the border ending at
  // PaintBottom.
  const int OuterBottom = Position == bpRelative ? BottomY - S + TopOffset
                          : IsFloated()          ? PaintBottom + MB - S
                                                 : BottomY - S;
  const TRect BorderBox{OuterLeft + ML, Y + Clearance + MT - S, OuterRight - MR, OuterBottom - MB};
  const TRect PaddingBox{BorderBox.Left + BL, BorderBox.Top + BT, BorderBox.Right - BR,
                         BorderBox.Bottom - BB};

  // Runs at the first paint after TilesPending was raised, when the final sizes are known, and
  // then not again until the flag returns. Reset composes nothing yet; that waits until a part is
  // visible.
  if (TilesPending && BackgroundPicture) {
    if (!Tiles) Tiles = std::make_unique<TTiledBackground>();
    const int AreaBottom = IsFloated() ? PaintBottom : InnerBottom;
    Tiles->Reset(PL + ContentWidth + PR, AreaBottom - TopY + PT + PB);
    // Tiles cover every pixel only when they have no mask and repeat along both axes. A background
    // colour counts as opaque as well, since it can fill the gaps in the work bitmap.
    const bool Opaque = !BackgroundPicture->Mask() && Placement[0].Repeat && Placement[1].Repeat;
    TilesOpaque = TColor(Box[piBackgroundColor]) != clNone || Opaque;
    TilesPending = false;
  }
  const bool DrawPicture = !TilesPending && BackgroundPicture && Tiles && Doc->ImagesShown;
  const TColor Background = TColor(Box[piBackgroundColor]);
  const bool Print = Doc->IsPrintCopy;
  const bool ShowsColour = Background != clNone && (!Print || Doc->PrintBackgrounds);
  const TRect Visible = Clipped(PaddingBox, Clip);

  // On a print copy with a picture the colour is left to PaintPrint, which lays it under the tiles
  // itself.
  if (ShowsColour && !(Print && DrawPicture) && !IsEmpty(Visible)) {
    Canvas->Brush()->Color = Background;
    Canvas->Brush()->Style = bsSolid;
    Canvas->FillRect(Visible);
  }
  if (DrawPicture && !IsEmpty(Visible)) {
    if (!Print)
      Tiles->PaintScreen(Canvas, PaddingBox.Left, PaddingBox.Top, Clip, *BackgroundPicture,
                         Placement);
    else
      Tiles->PaintPrint(Canvas, PaddingBox.Left, PaddingBox.Top, Clip, *BackgroundPicture,
                        Placement, ShowsColour ? Background : clNone, TilesOpaque);
  }
  if (HasBorderStyle && (BL > 0 || BR > 0 || BT > 0 || BB > 0) &&
      !IsEmpty(Clipped(BorderBox, Clip))) {
    // Every border style paints as a solid band of the border colour.
    TRegion Band;
    // Taking the padding box out of the border box leaves the frame alone, so the border does not
    // paint over the background or the picture. Sides of different widths need no case of their
    // own.
    Band.Combine(TRegion::FromRect(Clipped(BorderBox, Clip)),
                 TRegion::FromRect(Clipped(PaddingBox, Clip)), RGN_DIFF);
    // A border without a colour of its own takes the colour of the text.
    const TColor BorderColor = TColor(Box[piBorderColor]);
    Canvas->FillRgn(Band, BorderColor == clNone ? TextColor : BorderColor);
  }

  TOwnerScope Owner(M, this);
  // A positioned block becomes the reference point for absolute boxes inside it: a relative one
  // from inside its padding, an absolute one from inside its border. Any other block hands on the
  // reference it was given.
  switch (Position) {
    case bpRelative:
      PaintChildren(Canvas, Clip, ChildX, OuterLeft + ML + BL + PL, Y + MT + BT + PT);
      break;
    case bpAbsolute:
      PaintChildren(Canvas, Clip, ChildX, OuterLeft + ML + BL, Y + MT + BT);
      break;
    default:
      PaintChildren(Canvas, Clip, ChildX, HorzRef, VertRef);
      break;
  }
}

// The children get the indent manager of the content cell, not the one the block itself was
// painted with. Their results are dropped, since the block's own flow height decides where the
// next section goes.
void TBlock::PaintChildren(TCanvas* Canvas, const TRect& Clip, int X, int HorzRef, int VertRef) {
  for (TSectionBase* Child : PaintOrder)
    Child->PaintContent(Canvas, Clip, ContentCell->Indents, X, HorzRef, VertRef);
}

int TBodyBlock::PaintContent(TCanvas* Canvas, const TRect& Clip, IndentManager* M, int X,
                             int HorzRef, int VertRef) {
  // The document paints the body's background; the body has no border of its own.
  const int LeftBase = M ? M->LeftBase : X;
  TOwnerScope Owner(M, this);
  PaintChildren(Canvas, Clip,
                LeftBase + Box[piMarginLeft] + Box[piBorderLeftWidth] + Box[piPaddingLeft],
                LeftBase, 0);
  return LayoutY + FlowHeight;
}
