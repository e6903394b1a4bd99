// The block box: creation, margin collapsing, widths and layout. Painting is in
// block_painting.cpp.
#include "html/document/block.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "html/document/block_background.h"
#include "html/document/document_parts.h"
#include "html/document/section_list.h"
#include "html/style/properties.h"

namespace {

// Two adjacent vertical margins become one: the larger of two positive ones, the
// sum of a positive and a negative one, the more negative of two negative ones.
int CollapsedMargin(int T, int B) {
  // So 20 and 12 give 20, 20 and -5 give 15, and -5 and -8 give -8.
  if (T >= 0 && B >= 0) return std::max(T, B);
  if (T < 0 && B < 0) return std::min(T, B);
  return T + B;
}

// Brings a 64-bit sum back to int. The limits are half the int range, so adding two clamped values
// still cannot overflow.
int Clamped(int64_t V) {
  return int(std::clamp<int64_t>(V, INT_MIN / 2, INT_MAX / 2));
}

// Lengths that mean the same in every room (pixels, points, the element's em) are read
// once, here, rather than at every layout; percentages and keywords stay as written.
void ResolveFixedLengths(TBoxValueArray& Values, int Em, int Ex) {
  static constexpr std::string_view FixedUnits[] = {"px", "pt", "em", "ex", "in", "cm", "mm", "pc"};
  for (int Slot = piMarginTop; Slot <= piLeft; ++Slot) {
    // The slots run on from the margins to the left offset with the border styles in between;
    // those are keywords, not lengths.
    if (Slot >= piBorderTopStyle && Slot <= piBorderLeftStyle) continue;
    const TPropertyValue& V = Values[Slot];
    if (!V.IsText()) continue;
    const TNumberAndUnit Split = SplitNumberAndUnit(V.AsText());
    // A bare number counts as fixed. "50%" has a unit outside the list and stays text, because its
    // pixels depend on the room a later layout gives.
    const bool Fixed =
        Split.WholeTextIsNumber ||
        std::find(std::begin(FixedUnits), std::end(FixedUnits), Split.Unit) != std::end(FixedUnits);
    if (Fixed)
      Values[Slot] = TPropertyValue::Integer(LengthToPixels(V.AsText(), false, 0, Em, Ex, 0));
  }
}

// The document's copy of the values when a recent block was written alike, else a new
// one: the paragraphs of a page are mostly alike, every copy takes a kilobyte, and
// reading the lengths again for each is most of what making a block costs.
std::shared_ptr<const TBoxValueArray> SharedBoxValues(TSectionList* Document,
                                                      const TBoxValueArray& Written, int Em,
                                                      int Ex) {
  // Without a document there is no list of recent values to share from, so the block gets a copy
  // of its own.
  if (!Document) {
    TBoxValueArray Values = Written;
    ResolveFixedLengths(Values, Em, Ex);
    return std::make_shared<const TBoxValueArray>(std::move(Values));
  }
  auto& recent = Document->RecentBoxValues;
  // The em and ex sizes belong to the key, since the same written "2em" means other pixels in
  // another font size. A hit skips reading the lengths again.
  for (const auto& entry : recent)
    if (entry.Em == Em && entry.Ex == Ex && entry.Written == Written) return entry.Resolved;
  TBoxValueArray Values = Written;
  ResolveFixedLengths(Values, Em, Ex);
  std::shared_ptr<const TBoxValueArray> Resolved;
  // Values written differently can still resolve alike, for example a margin in em and the same
  // margin in pixels. Such blocks share one array too, which is why the result is const: a change
  // would reach other blocks.
  for (const auto& entry : recent)
    if (*entry.Resolved == Values) Resolved = entry.Resolved;
  if (!Resolved) Resolved = std::make_shared<const TBoxValueArray>(std::move(Values));
  constexpr size_t Kept = 16;
  // The oldest entry leaves when 16 are held. Blocks that already use its values keep them alive
  // through their own shared pointer.
  if (recent.size() >= Kept) recent.erase(recent.begin());
  recent.push_back({Written, Em, Ex, Resolved});
  return Resolved;
}

// Gives the bands a block opened back and its owner back to the indent manager,
// also when an error leaves the layout of the block's content early.
class TBandScope {
 public:
  // The manager must be non-null and outlive this object, since the destructor calls it again.
  TBandScope(IndentManager* M, const TObject* Owner) : FM(M), FSavedOwner(M->CurrentOwner) {
    M->CurrentOwner = Owner;
  }
  ~TBandScope() {
    // Closed where they started, the bands of a layout that failed cover nothing.
    if (FLeft >= 0) FM->EndLeft(FLeft, FTop + 1);
    if (FRight >= 0) FM->EndRight(FRight, FTop + 1);
    FM->CurrentOwner = FSavedOwner;
  }
  // A copy would end the same bands twice, so copying is ruled out.
  TBandScope(const TBandScope&) = delete;
  TBandScope& operator=(const TBandScope&) = delete;

  void Open(int Left, int Right, int Y) {
    FTop = Y;
    FLeft = FM->PushLeft(Left, Y);
    FRight = FM->PushRight(Right, Y);
  }
  // The content is laid out: the bands end at Y and the owner is restored.
  void Close(int Y) {
    if (FLeft >= 0) FM->EndLeft(FLeft, Y);
    if (FRight >= 0) FM->EndRight(FRight, Y);
    // Marks the bands as ended, so that the destructor, which still runs after a normal layout,
    // does not end them a second time at another height.
    FLeft = FRight = -1;
    FM->CurrentOwner = FSavedOwner;
  }

 private:
  IndentManager* FM;
  const TObject* FSavedOwner;
  int FLeft = -1;
  int FRight = -1;
  int FTop = 0;
};

}  // namespace

// ---------------------------------------------------------------- creation

TBlock::TBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell)
    : TBlock(ADocument, Style, AOwnerCell, true) {
  // The delegated constructor leaves the vertical margins unresolved. They are collapsed here,
  // once position, float side and style values are known.
  MergeTopMargin();
}

TBlock::TBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell, bool OwnPicture)
    : TSectionBase(ADocument),
      ContentCell(std::make_unique<TBlockCell>(ADocument)),
      OwnerCell(AOwnerCell) {
  if (Style) {
    // Children read this tag in their own MergeTopMargin to decide whether a default top margin is
    // kept at the start of the cell.
    ContentCell->OwnerTag = Style->KeyName;
    TBoxValueArray Values;
    Style->BoxVariantArray(Values);
    TClearKind Clear = ckNone;
    if (Style->ClearSide(Clear)) ClearSide = Clear;
    ObjectAlignment Side = ANone;
    if (Style->FloatSide(Side) && (Side == ALeft || Side == ARight)) FloatSide = Side;
    HasBorderStyle = Style->BorderStyleIsSet();
    if (Style->Slots[piColor].IsInteger()) TextColor = TColor(Style->Slots[piColor].AsInteger());
    EmSize = Style->EmPixels;
    ExSize = Style->ExPixels;
    // EmSize and ExSize must be set before this call, as they turn the font-relative lengths into
    // pixels.
    StyleValues = SharedBoxValues(ADocument, Values, EmSize, ExSize);
    std::string Url;
    if (OwnPicture && Style->BackgroundImageUrl(Url) && !Url.empty()) {
      BackgroundPicture = std::make_unique<TBlockPicture>(Url);
      Style->BackgroundPlacement(EmSize, ExSize, Placement);
    }
    Position = Style->BoxPosition();
    Visibility = Style->BoxVisibility();
    if (Position != bpStatic) {
      // Written z-indexes are multiplied by ten to leave steps between them: a written 1 becomes
      // 10, so the 1 given below to absolute and floated blocks without a z-index lies above
      // content at 0 and below any written positive value. The product is formed in 64 bits and
      // then clamped, so a huge z-index cannot overflow.
      ZIndex = Clamped(int64_t(Style->ZIndexValue()) * 10);
      if (Position == bpAbsolute && ZIndex == 0) ZIndex = 1;
    }
  }
  if (IsFloated() && ZIndex == 0) ZIndex = 1;
}

// Box is copied with its margins already collapsed, so MergeTopMargin is not run again; the
// neighbours' margins were settled in the source document. StyleValues is shared with the source,
// while the content cell is duplicated for the new document.
TBlock::TBlock(TSectionList* ADocument, const TBlock& Source)
    : TSectionBase(ADocument, Source),
      Box(Source.Box),
      ContentCell(std::make_unique<TBlockCell>(ADocument, *Source.ContentCell)),
      EmSize(Source.EmSize),
      ExSize(Source.ExSize),
      TextColor(Source.TextColor),
      HasBorderStyle(Source.HasBorderStyle),
      FloatSide(Source.FloatSide),
      ClearSide(Source.ClearSide),
      IsListBlock(Source.IsListBlock),
      Placement(Source.Placement),
      Position(Source.Position),
      Visibility(Source.Visibility),
      BottomMarginIsDefault(Source.BottomMarginIsDefault),
      StyleValues(Source.StyleValues) {
  if (Source.BackgroundPicture && ADocument && ADocument->PrintBackgrounds)
    BackgroundPicture = std::make_unique<TBlockPicture>(*Source.BackgroundPicture);
}

TBlock::~TBlock() = default;

const TBoxValueArray& TBlock::BoxValues() const {
  // Blocks without a style share this one empty array, so callers can take the result by reference
  // without testing for null.
  static const TBoxValueArray None;
  return StyleValues ? *StyleValues : None;
}

TSectionBase* TBlock::CreateDuplicate(TSectionList* ADocument) const {
  return new TBlock(ADocument, *this);
}

bool TBlock::CollapsesThrough() const {
  // Content, a float or a position rules collapsing out at once. So does a clear side, because
  // clearance may put room between the two margins.
  if (!ContentCell->Empty() || IsFloated() || Position != bpStatic || ClearSide != ckNone)
    return false;
  TBoxArray Resolved;
  int AutoCount = 0;
  ResolveBoxArray(BoxValues(), 0, 0, EmSize, ExSize, AutoCount, Resolved);
  return Resolved[piPaddingTop] == 0 && Resolved[piPaddingBottom] == 0 &&
         Resolved[piBorderTopWidth] == 0 && Resolved[piBorderBottomWidth] == 0 &&
         Resolved[piHeight] <= 0;
}

// Works while the reader builds the cell: this block is not in OwnerCell yet, so the last suitable
// item there is its predecessor. The joined margin ends up in this block's top margin and the
// predecessor's bottom margin becomes 0, so the space is counted once. For example, a bottom
// margin of 16 followed by a top margin of 10 leaves 0 and 16. A second call would join margins
// that were already merged.
void TBlock::MergeTopMargin() {
  bool TopIsDefault = false;
  ResolveVerticalMargins(BoxValues(), VerticalMarginBase, EmSize, ExSize, Box, TopIsDefault,
                         BottomMarginIsDefault);
  if (Position == bpAbsolute) {
    // An absolute block joins no margins with its neighbours; it loses a default top margin but
    // keeps one that the style sets.
    if (TopIsDefault) Box[piMarginTop] = 0;
    return;
  }
  // A floated block keeps its own margins as resolved above and leaves the predecessor's bottom
  // margin alone.
  if (IsFloated()) return;
  TBlock* Previous = nullptr;
  if (OwnerCell)
    for (int I = OwnerCell->Count() - 1; I >= 0 && !Previous; --I) {
      auto* Block = dynamic_cast<TBlock*>(OwnerCell->Items(I));
      // Absolute blocks take no height in the flow, so the search passes over them.
      if (Block && Block->Position != bpAbsolute) Previous = Block;
    }
  if (!Previous) {
    if (!TopIsDefault) return;
    const std::string Tag = OwnerCell ? OwnerCell->OwnerTag : std::string();
    // The default spacing goes at the start of a cell or a box, but stays at the
    // top of the page and before anything else in a list item.
    if (Tag == "li") {
      if (OwnerCell->Empty()) Box[piMarginTop] = 0;
    } else if (Tag != "default" && Tag != "body") {
      Box[piMarginTop] = 0;
    }
    return;
  }
  // Returning here leaves the floated table's bottom margin in place; only this block's default
  // top margin goes.
  if (Previous->IsTableBlock() && Previous->IsFloated() && TopIsDefault) {
    Box[piMarginTop] = 0;
    return;
  }
  // The old bottom margin is saved before it is cleared, as the joined value is built from it
  // below.
  int Before = Previous->Box[piMarginBottom];
  Previous->Box[piMarginBottom] = 0;
  if (Previous->CollapsesThrough()) {
    // An empty box takes no room: the margins on both sides of it are one margin, which
    // moves to this block.
    Before = CollapsedMargin(Previous->Box[piMarginTop], Before);
    // With an empty block of margins 20 and 10 before a block with a top margin of 15, Before
    // becomes 20, both margins of the empty block become 0 and this block gets 20. The empty block
    // took over its own predecessor's margin in the same way, so a row of empty blocks adds up to
    // one margin.
    Previous->Box[piMarginTop] = 0;
  }
  Box[piMarginTop] = CollapsedMargin(Box[piMarginTop], Before);
}

// Removes the bottom margin only when it is a default one; a margin set by the style stays, yet
// the result is still true. False means an absolute block, which is left unchanged. Clearing the
// flag makes a repeated call harmless.
bool TBlock::DropBottomMargin() {
  if (Position == bpAbsolute) return false;
  if (BottomMarginIsDefault) {
    Box[piMarginBottom] = 0;
    BottomMarginIsDefault = false;
  }
  return true;
}

// ---------------------------------------------------------------- widths

int TBlock::HorizontalExtras() const {
  return Box[piMarginLeft] + Box[piPaddingLeft] + Box[piBorderLeftWidth] + Box[piMarginRight] +
         Box[piPaddingRight] + Box[piBorderRightWidth];
}

// The cached widths hold for one canvas, one state of image display and one WidthsGeneration of
// the document; a change in any of them measures the content again. A null canvas is always
// measured afresh, since it would otherwise match the null in a cache that was never filled.
void TBlock::ContentWidths(TCanvas* Canvas, int& Min, int& Max) {
  const bool Shown = Document && Document->ImagesShown;
  const unsigned Generation = Document ? Document->WidthsGeneration : 0;
  if (!Canvas || FMeasured.Canvas != Canvas || FMeasured.ImagesShown != Shown ||
      FMeasured.Generation != Generation) {
    ContentCell->MeasureWidths(Canvas, FMeasured.Min, FMeasured.Max);
    FMeasured.Canvas = Canvas;
    FMeasured.ImagesShown = Shown;
    FMeasured.Generation = Generation;
  }
  Min = FMeasured.Min;
  Max = FMeasured.Max;
}

void TBlock::MeasureWidths(TCanvas* Canvas, int& MinWidth, int& MaxWidth) {
  int ContentMin = 0, ContentMax = 0;
  ContentWidths(Canvas, ContentMin, ContentMax);
  if (IsListBlock) {
    ContentMin += ListIndent;
    ContentMax += ListIndent;
  }
  // Resolves into a copy, so that measuring does not disturb the Box of the last layout. The
  // horizontal base is 0 because the available room is not known yet.
  TBoxArray B = Box;
  int AutoCount = 0;
  ResolveBoxArray(BoxValues(), 0, MeasureHeightBase, EmSize, ExSize, AutoCount, B);
  // AutoLength is a marker and not a length; added into the sums it would spoil them.
  auto OrZero = [](int V) { return V == AutoLength ? 0 : V; };
  const int Width = OrZero(B[piWidth]);
  const int64_t Sides = int64_t(OrZero(B[piMarginLeft])) + B[piBorderLeftWidth] + B[piPaddingLeft] +
                        OrZero(B[piMarginRight]) + B[piBorderRightWidth] + B[piPaddingRight];
  MinWidth = Clamped(Sides + std::max(ContentMin, Width));
  // A set width fixes both results. With sides of 22, a width of 200 and content between 50 and
  // 300, both are 222; without the width they are 72 and 322.
  MaxWidth = Width > 0 ? MinWidth : Clamped(Sides + std::max(ContentMax, Width));
}

// AutoCount tells how many of width, left margin and right margin are `auto`, and selects how the
// free room is shared out. In each case the content width ends up no smaller than the content's
// minimum, even if the box then sticks out of W. LeftOffset must be final before the call, because
// an absolute block subtracts it.
int TBlock::ResolveContentWidth(TCanvas* Canvas, int W, int H, int AutoCount) {
  int Min = 0, Max = 0;
  ContentWidths(Canvas, Min, Max);
  const int P =
      Box[piPaddingLeft] + Box[piPaddingRight] + Box[piBorderLeftWidth] + Box[piBorderRightWidth];
  int& ML = Box[piMarginLeft];
  int& MR = Box[piMarginRight];
  int& Width = Box[piWidth];
  // Gives the width what the sides leave: 600 of room, 22 of padding and border and two margins of
  // 10 make 558. Both margins must be real numbers by now, so the cases below replace an `auto`
  // margin before they call this.
  auto Fill = [&] {
    int64_t R = int64_t(W) - P - ML - MR;
    // An absolute box shrinks to its content.
    if (Position == bpAbsolute) R = std::min<int64_t>(Max, R - LeftOffset);
    Width = std::max(Min, Clamped(R));
  };
  switch (AutoCount) {
    case 0:
      // Nothing is free to adjust, so the margins stay as written and the box may be narrower or
      // wider than the room.
      Width = std::max(Width, Min);
      break;
    case 1:
      if (Width == AutoLength) {
        Fill();
      } else {
        Width = std::max(Width, Min);
        // The single `auto` margin takes the rest: with 600 of room, 20 of padding and border, a
        // right margin of 30 and a width of 400, the left one becomes 150. A floated block gets no
        // such right margin, as it would push neighbouring content away.
        if (MR != AutoLength)
          ML = std::max(0, Clamped(int64_t(W) - P - MR - Width));
        else if (IsFloated())
          MR = 0;
        else
          MR = std::max(0, Clamped(int64_t(W) - P - ML - Width));
      }
      break;
    case 2:
      if (Width == AutoLength) {
        if (ML == AutoLength)
          ML = 0;
        else
          MR = 0;
        Fill();
      } else {
        Width = std::max(Width, Min);
        // Two `auto` margins centre the box: 600 of room, a width of 400 and 20 of padding and
        // border give 90 on either side. A box wider than the room gets 0 on both.
        ML = MR = std::max(0, Clamped(int64_t(W) - Width - P)) / 2;
      }
      break;
    default:
      ML = MR = 0;
      Fill();
      break;
  }
  return Width;
}

int TBlock::ClearanceHeight(int Y, IndentManager* Indents) const {
  // L and R are the lower ends of the left and right floats. With L at 120 and Y at 100 the left
  // clearance is 19; a float that ends above Y gives a negative number, which is raised to 0.
  if (ClearSide == ckNone || !Indents) return 0;
  int L = 0, R = 0;
  Indents->ClearBottoms(L, R);
  switch (ClearSide) {
    case ckLeft:
      return std::max(0, L - Y - 1);
    case ckRight:
      return std::max(0, R - Y - 1);
    default:
      return std::max({0, L - Y - 1, R - Y - 1});
  }
}

// ---------------------------------------------------------------- layout

int TBlock::ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int W, int H,
                          IndentManager* M, int& MaxWidth, int& Curs) {
  // Own is declared before Bands and therefore destroyed after it, so the scope's destructor can
  // still reach the manager.
  IndentManager Own;
  if (!M) {
    Own.SetLimits(0, W);
    M = &Own;
  }
  LayoutY = Y;
  Clearance = ClearanceHeight(Y, M);
  FirstPos = Curs;
  MaxWidth = W;
  int AutoCount = 0;
  ResolveBoxArray(BoxValues(), W, H, EmSize, ExSize, AutoCount, Box);
  // The offsets are read as soon as Box is resolved, and an `auto` one is replaced, because
  // ResolveContentWidth below already uses LeftOffset.
  TopOffset = Box[piTop];
  LeftOffset = Box[piLeft];
  if (Position == bpRelative) {
    if (TopOffset == AutoLength) TopOffset = 0;
    if (LeftOffset == AutoLength) LeftOffset = 0;
  } else if (Position == bpAbsolute) {
    if (TopOffset == AutoLength) TopOffset = Y;
    if (LeftOffset == AutoLength) LeftOffset = X;
    // Placed against the reference; only the vertical one counts in layout, painting
    // adds the horizontal one.
    X = LeftOffset;
    Y = Clamped(int64_t(TopOffset) + VertRef);
  }
  ContentWidth = ResolveContentWidth(Canvas, W, H, AutoCount);

  ContentCell->Indents = M;
  TBandScope Bands(M, this);
  const int E = HorizontalExtras();
  const int Yc = Y + Clearance;
  // A negative top margin pulls the painted area up: with Yc at 100 and a margin of -20 painting
  // starts at 80. A positive margin leaves it at 100.
  PaintTop = Box[piMarginTop] > 0 ? Yc : Yc + Box[piMarginTop];
  const int LeftSide = Box[piMarginLeft] + Box[piPaddingLeft] + Box[piBorderLeftWidth];
  const int RightSide = Box[piMarginRight] + Box[piPaddingRight] + Box[piBorderRightWidth];
  // ContentOffset is relative to X. With X at 10, a left float beside an edge at 50 with 12 on its
  // left side gets 52, so its content starts at 62. A right float is counted back from the right
  // edge: W 500, edge 480, 12 on the right and a width of 100 give 358, and the box ends exactly
  // at 480.
  if (FloatSide == ALeft)
    ContentOffset = std::max(X, M->LeftEdgeAt(Yc)) + LeftSide - X;
  else if (FloatSide == ARight)
    ContentOffset = std::min(W, M->RightEdgeAt(Yc) - X) - RightSide - ContentWidth;
  else
    ContentOffset = LeftSide;
  int ContentX = X + ContentOffset;
  if (IsListBlock) {
    const int L = M->LeftEdgeAt(Yc);
    // Ensures ListIndent of room right of the current left edge, so that a list beside a float is
    // indented from the float. Content that would start at 0 moves to 35 and a width of 600
    // shrinks to 565; a list already far enough in is not moved.
    if (ContentX < L + ListIndent) {
      const int D = L + ListIndent - ContentX;
      ContentOffset += D;
      ContentWidth = std::max(0, ContentWidth - D);
      ContentX = L + ListIndent;
    }
  }
  // TopY stays at the place in the flow. A relative offset moves only ChildTop, so the blocks that
  // follow are laid out as if nothing had moved.
  TopY = Yc + Box[piMarginTop] + Box[piPaddingTop] + Box[piBorderTopWidth];
  const int ChildTop = Position == bpRelative ? TopY + TopOffset : TopY;
  // The bands start where the content does, also when a relative offset moves it up.
  Bands.Open(ContentX, ContentX + ContentWidth, std::min(TopY, ChildTop));
  ContentLeft = ContentX;

  int ContentMaxWidth = 0;
  const int BoxHeight = Box[piHeight];
  // A positioned block becomes the vertical reference for absolute blocks inside it: a relative
  // one passes its shifted content top, an absolute one the point just inside its border. A static
  // block hands on the references it was given.
  if (Position == bpRelative)
    ContentCell->LayoutBlockCell(Canvas, ContentX, ChildTop, HorzRef, ChildTop, ContentWidth,
                                 BoxHeight, ContentMaxWidth, Curs);
  else if (Position == bpAbsolute)
    ContentCell->LayoutBlockCell(
        Canvas, ContentX, TopY,
        Clamped(int64_t(LeftOffset) + HorzRef + Box[piMarginLeft] + Box[piBorderLeftWidth]),
        Clamped(int64_t(TopOffset) + VertRef + Box[piMarginTop] + Box[piBorderTopWidth]),
        ContentWidth, BoxHeight, ContentMaxWidth, Curs);
  else
    ContentCell->LayoutBlockCell(Canvas, ContentX, TopY, HorzRef, VertRef, ContentWidth, BoxHeight,
                                 ContentMaxWidth, Curs);
  PosCount = Curs - FirstPos;
  MaxWidth = Clamped(int64_t(ContentMaxWidth) + E);
  if (Position != bpStatic)
    MaxWidth = Clamped(int64_t(ContentMaxWidth) + E - Box[piMarginRight] + LeftOffset);

  // The children of a relative block were laid out from the shifted top, so the offset is taken
  // off again: with TopY 100, an offset of 20 and 50 of content, the cell ends at 170 and
  // InnerBottom is 150.
  InnerBottom =
      std::max(TopY, ContentCell->LowestBottom - (Position == bpRelative ? TopOffset : 0));
  // The height is a minimum.
  if (InnerBottom - TopY < BoxHeight) InnerBottom = Clamped(int64_t(TopY) + BoxHeight);
  BottomY = InnerBottom + Box[piPaddingBottom] + Box[piBorderBottomWidth] + Box[piMarginBottom];
  PaintBottom = std::max(InnerBottom, ContentCell->PaintBottom) + Box[piPaddingBottom] +
                Box[piBorderBottomWidth];

  if (BackgroundPicture && Document && Document->ImagesShown) {
    if (!BackgroundPicture->Fetch(Document)) {
      // A failed fetch drops the picture and its tiles for good; later layouts of this block do
      // not ask for it again.
      BackgroundPicture.reset();
      Tiles.reset();
    } else {
      TilesPending = true;
    }
  }

  const int Height = BottomY - Y;
  // Closing first puts the surrounding block back as the manager's owner before a float of this
  // block is added.
  Bands.Close(Y + Height);

  // Floated and absolute blocks return a height of 0, so the next section starts at the same Y. A
  // left float is registered by its outer right edge, a right float by its outer width.
  if (IsFloated() || Position == bpAbsolute) {
    ExtentHeight = Position == bpAbsolute ? 0 : Height;
    if (FloatSide == ALeft)
      M->AddFloatingBlock(Y, ContentX + ContentWidth + RightSide, ALeft, PaintBottom - Y);
    else if (FloatSide == ARight)
      M->AddFloatingBlock(Y, ContentWidth + E, ARight, PaintBottom - Y);
    FlowHeight = 0;
  } else {
    FlowHeight = Height;
    // Floats may hang below the block: with Y 100, a height of 50 and floats down to 220, the
    // extent is 120 while the flow height stays 50.
    ExtentHeight = std::max(M->FloatsBottom() - Y, Height);
  }
  SortByZIndex();
  const int OuterBottom = Position == bpRelative ? BottomY + TopOffset
                          : IsFloated()          ? PaintBottom + Box[piMarginBottom]
                                                 : BottomY;
  const int Shift = Position == bpRelative ? TopOffset : 0;
  GatherPaintedExtent(std::min(PaintTop, Yc + Box[piMarginTop]) + Shift, OuterBottom);
  return FlowHeight;
}

// Needs the children laid out and this block's ExtentHeight set. Child blocks have gathered their
// own extents by then, so looking one level down covers deeper ones, and a positioned block at any
// depth below sets PositionedInside.
void TBlock::GatherPaintedExtent(int BoxTop, int BoxBottom) {
  PaintedTop = std::min(BoxTop, PaintTop);
  PaintedBottom = std::max({BoxBottom, PaintBottom, LayoutY + ExtentHeight});
  PositionedInside = false;
  for (TSectionBase* Child : *ContentCell) {
    if (auto* Block = dynamic_cast<TBlock*>(Child)) {
      PositionedInside = PositionedInside || Block->Position != bpStatic || Block->PositionedInside;
      PaintedTop = std::min(PaintedTop, Block->PaintedTop);
      PaintedBottom = std::max(PaintedBottom, Block->PaintedBottom);
    } else {
      PaintedTop = std::min(PaintedTop, Child->PaintTop);
      PaintedBottom =
          std::max({PaintedBottom, Child->PaintBottom, Child->LayoutY + Child->ExtentHeight});
    }
  }
}

void TBlock::SortByZIndex() {
  // PaintOrder borrows the cell's pointers; after children are added or removed it is out of date
  // until the next sort.
  PaintOrder.assign(ContentCell->begin(), ContentCell->end());
  // Mostly all stand at z-index 0: no sort, and no buffer for one.
  auto ByZIndex = [](const TSectionBase* A, const TSectionBase* B) { return A->ZIndex < B->ZIndex; };
  if (std::is_sorted(PaintOrder.begin(), PaintOrder.end(), ByZIndex)) return;
  std::stable_sort(PaintOrder.begin(), PaintOrder.end(), ByZIndex);
}

// ---------------------------------------------------------------- queries

void TBlock::CopySelection() {
  ContentCell->CopySelection();
}

// This and the queries below pass coordinates and positions to the content cell unchanged, since
// the box adds no text positions of its own.
bool TBlock::LinkAt(TCanvas* Canvas, int X, int Y, TUrlTarget*& Link, TFormControlObj*& Control) {
  return ContentCell->LinkAt(Canvas, X, Y, Link, Control);
}

bool TBlock::ObjectAt(int X, int Y, TObject*& Obj, int& XInside, int& YInside) {
  return ContentCell->ObjectAt(X, Y, Obj, XInside, YInside);
}

int TBlock::PositionAt(TCanvas* Canvas, int X, int Y, int& CaretX, int& CaretY, int& CaretHeight,
                       bool& InText) {
  return ContentCell->PositionAt(Canvas, X, Y, CaretX, CaretY, CaretHeight, InText);
}

int TBlock::SearchText(int Start, const std::string& Pattern, bool MatchCase) {
  return ContentCell->SearchText(Start, Pattern, MatchCase);
}

int TBlock::DocToSourcePos(int Pos) {
  return ContentCell->DocToSourcePos(Pos);
}

int TBlock::SourceToDocPos(int SourcePos, bool Previous) {
  return ContentCell->SourceToDocPos(SourcePos, Previous);
}

bool TBlock::PositionToXY(TCanvas* Canvas, int Pos, int& X, int& Y) {
  return ContentCell->PositionToXY(Canvas, Pos, X, Y);
}

bool TBlock::CharAt(int Pos, char& Ch, TObject*& Obj) {
  return ContentCell->CharAt(Pos, Ch, Obj);
}

void TBlock::RegisterPositions() {
  ContentCell->RegisterPositions();
}

void TBlock::CollectHeldObjects(THeldObjects& Held) const {
  TSectionBase::CollectHeldObjects(Held);
  ContentCell->CollectHeldObjects(Held);
}

// ---------------------------------------------------------------- TBodyBlock

TBodyBlock::TBodyBlock(TSectionList* ADocument, TProperties* Style, TCellBasic* AOwnerCell)
    : TBlock(ADocument, Style, AOwnerCell, false) {
  // Without this call the vertical margins would stay unresolved, as the protected base
  // constructor leaves them to the derived class.
  MergeTopMargin();
}

TBodyBlock::TBodyBlock(TSectionList* ADocument, const TBodyBlock& Source)
    : TBlock(ADocument, Source) {}

TSectionBase* TBodyBlock::CreateDuplicate(TSectionList* ADocument) const {
  return new TBodyBlock(ADocument, *this);
}

int TBodyBlock::ComputeLayout(TCanvas* Canvas, int X, int Y, int HorzRef, int VertRef, int W, int H,
                              IndentManager* M, int& MaxWidth, int& Curs) {
  IndentManager Own;
  if (!M) {
    Own.SetLimits(0, W);
    M = &Own;
  }
  LayoutY = Y;
  FirstPos = Curs;
  int AutoCount = 0;
  ResolveBoxArray(BoxValues(), W, H, EmSize, ExSize, AutoCount, Box);
  // The body takes the whole width: auto margins are no margins.
  if (Box[piMarginLeft] == AutoLength) Box[piMarginLeft] = 0;
  if (Box[piMarginRight] == AutoLength) Box[piMarginRight] = 0;
  const int L = Box[piMarginLeft] + Box[piPaddingLeft] + Box[piBorderLeftWidth];
  // The width comes from the manager and not from W. With 800 there and 10 on each side the
  // content gets 780; sides wider than the page give 0.
  ContentWidth = std::max(0, Clamped(int64_t(M->Width) - L - Box[piMarginRight] -
                                     Box[piPaddingRight] - Box[piBorderRightWidth]));
  ContentOffset = L;
  PaintTop = Y + Box[piMarginTop];
  ContentCell->Indents = M;
  TBandScope Bands(M, this);
  Bands.Open(L, L + ContentWidth, Y);
  TopY = Y + Box[piMarginTop] + Box[piPaddingTop] + Box[piBorderTopWidth];
  ContentLeft = L;
  int ContentMaxWidth = 0;
  // The references are 0, so absolute blocks without a positioned ancestor are placed from the
  // origin of the document.
  ContentCell->LayoutBlockCell(Canvas, L, TopY, 0, 0, ContentWidth,
                               H - Box[piMarginTop] - Box[piMarginBottom], ContentMaxWidth, Curs);
  PosCount = Curs - FirstPos;
  InnerBottom = std::max(TopY, ContentCell->LowestBottom);
  BottomY = InnerBottom + Box[piPaddingBottom] + Box[piBorderBottomWidth] + Box[piMarginBottom];
  PaintBottom = std::max(InnerBottom, ContentCell->PaintBottom) + Box[piPaddingBottom] +
                Box[piBorderBottomWidth];
  ContentCell->PaintTop = 0;
  // Overwrites the cell's measured bottom, so this must stay after InnerBottom and PaintBottom
  // have read the real values.
  ContentCell->LowestBottom = 999000;
  // Counts from PaintBottom and not BottomY, so content that paints below its boxes still adds to
  // the page height.
  FlowHeight = PaintBottom + Box[piMarginBottom] - Y;
  Bands.Close(Y + FlowHeight);
  ExtentHeight = std::max(M->FloatsBottom() - Y, FlowHeight);
  // The page is at least as wide as the manager's width; content 1200 wide with margins of 10
  // makes it 1220.
  MaxWidth = std::max(M->Width, Clamped(int64_t(std::max(ContentMaxWidth, ContentWidth)) +
                                        Box[piMarginLeft] + Box[piMarginRight]));
  SortByZIndex();
  GatherPaintedExtent(PaintTop, PaintBottom);
  return FlowHeight;
}
