/*
 * Supplies the background picture of a box and paints it tiled over the box's area. The picture is
 * fetched once, held through a cache use, a shared pointer or an object of its own, and given back
 * on destruction. The tiles are composed into a pair of memory bitmaps, colour and mask, for a
 * window of the area; a paint reuses them while the window holds the part it needs and composes
 * them again otherwise. Reset has to set the area's size before a paint, since an area of zero
 * size paints nothing. A budget common to the boxes takes bitmaps back from those painted longest
 * ago.
 */
#include "html/document/block_background.h"

#include <algorithm>
#include <list>

#include "html/core/path_helpers.h"
#include "html/document/document_host.h"
#include "html/document/image_obj.h"
#include "html/document/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/gif_image.h"
#include "html/images/picture_output.h"
#include "platform/bitmap.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace {

// The composed tiles of one box hold at most this many pixels; a taller or wider box
// composes the part that is painted, so that no box asks for a bitmap of its whole size.
constexpr int64_t MaxTilePixels = int64_t(1) << 20;
// All boxes together keep at most this many pixels of composed tiles; the boxes painted
// longest ago give theirs back first and compose them again when they are painted.
constexpr int64_t TileBudgetPixels = int64_t(4) << 20;

// Widened to 64 bits before multiplying, so that a box of 100000 by 100000 pixels does not
// overflow; a negative extent counts as zero.
int64_t PixelsOf(const TRect& R) {
  return int64_t(std::max(0, R.Width())) * std::max(0, R.Height());
}

// Rectangles that do not meet give an empty result of zero width or height, not a negative one, so
// callers can test the extents directly.
TRect Intersection(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

bool Contains(const TRect& Outer, const TRect& Inner) {
  return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
         Inner.Bottom <= Outer.Bottom;
}

// The boxes holding composed tiles, the one painted last at the front.
class TTileBudget {
 public:
  // Moves the entry to the front with its new size, then drops bitmaps from the back until the
  // total fits. Forget comes first so that a box painted again is not counted twice. The last
  // remaining entry is the one just touched, and it stays even when it exceeds the budget alone,
  // because its caller is about to paint from it.
  void Touch(TTiledBackground* Tiles, int64_t Pixels) {
    Forget(Tiles);
    FHeld.push_front({Tiles, Pixels});
    FTotal += Pixels;
    while (FTotal > TileBudgetPixels && FHeld.size() > 1) {
      TTiledBackground* Oldest = FHeld.back().Tiles;
      // DropBitmaps comes back here through Forget.
      Oldest->DropBitmaps();
    }
  }
  // Does nothing for a box that holds no entry, so the destructor and DropBitmaps can call it at
  // any time.
  void Forget(TTiledBackground* Tiles) {
    for (auto It = FHeld.begin(); It != FHeld.end(); ++It)
      if (It->Tiles == Tiles) {
        FTotal -= It->Pixels;
        FHeld.erase(It);
        return;
      }
  }

 private:
  // The pointer is not owned; the destructor of TTiledBackground removes its entry before the
  // object goes.
  struct THeld {
    TTiledBackground* Tiles;
    int64_t Pixels;
  };
  std::list<THeld> FHeld;
  int64_t FTotal = 0;
};

TTileBudget& TileBudget() {
  static TTileBudget Budget;
  return Budget;
}

void FillCanvas(TCanvas* Canvas, const TRect& R, TColor Color) {
  Canvas->Brush()->Color = Color;
  Canvas->Brush()->Style = bsSolid;
  Canvas->FillRect(R);
}

}  // namespace

// ---------------------------------------------------------------- TBlockPicture

TBlockPicture::TBlockPicture(std::string Source) : FSource(std::move(Source)) {}

// FFetched is set from the start, so Fetch answers at once from FLoaded and needs no document. The
// plain pointers are taken before the owners are moved into FOwned, after which the parameters are
// null.
TBlockPicture::TBlockPicture(std::unique_ptr<TBitmap> Picture, std::unique_ptr<TBitmap> Mask)
    : FFetched(true), FLoaded(Picture != nullptr) {
  FPicture = Picture.get();
  FMask = Mask.get();
  FOwned.Picture = std::move(Picture);
  FOwned.Mask = std::move(Mask);
}

// A source that holds no picture passes on just its name, and the copy makes its own attempt when
// Fetch is called.
TBlockPicture::TBlockPicture(const TBlockPicture& Source) : FSource(Source.FSource) {
  if (!Source.FLoaded) return;
  FFetched = true;
  // An owned picture is copied pixel by pixel, because two objects cannot both free it. From an
  // animated GIF the copy keeps the first frame alone, as an ordinary bitmap with its mask.
  if (Source.FOwned.Picture) {
    // A picture of its own: each copy owns its own still picture.
    if (TBitmap* Still = Source.Bitmap()) {
      auto Bitmap = std::make_unique<TBitmap>();
      Bitmap->Assign(Still);
      FPicture = Bitmap.get();
      FOwned.Picture = std::move(Bitmap);
      if (Source.Mask()) {
        FOwned.Mask = std::make_unique<TBitmap>();
        FOwned.Mask->Assign(Source.Mask());
        FMask = FOwned.Mask.get();
      }
      FLoaded = true;
    }
    return;
  }
  FPicture = Source.FPicture;
  FMask = Source.FMask;
  FShared = Source.FShared;
  FLoaded = true;
  // The copy registers a use of its own, since each of the two objects gives one back in Release.
  if (Source.FCache) {
    FCache = Source.FCache;
    FCacheKey = Source.FCacheKey;
    FCache->AddUse(FCacheKey);
  }
}

TBlockPicture::~TBlockPicture() {
  Release();
}

void TBlockPicture::Release() {
  // The use goes back while the key and the cache pointer are still set; the pointers into the
  // picture are cleared afterwards, as the cache need not keep it any longer.
  if (FCache && FLoaded) FCache->ReleaseUse(FCacheKey);
  FCache = nullptr;
  FPicture = nullptr;
  FMask = nullptr;
  FLoaded = false;
  FOwned = TLoadedPicture{};
  FShared.reset();
}

bool TBlockPicture::Fetch(TSectionList* Document) {
  if (FFetched) return FLoaded;
  // Set before the work starts, so that a picture that cannot be had is not asked for again at
  // every paint.
  FFetched = true;
  if (FSource.empty() || !Document) return false;
  // Fetched as the page's pictures are: through the cache, the host's requests or the file.
  std::string FileName = FSource;
  // Where the page has a handler for bitmaps or images, the handler gets the name as the page
  // wrote it; otherwise the host turns it into a file name, and an empty answer means there is
  // nothing to load.
  if (!Document->OnBitmapRequest && !Document->OnImageRequest && Document->Host)
    FileName = Document->Host->ResolveFileName(FSource);
  if (FileName.empty()) return false;
  TransparencyKind Transparency = NotTransp;
  TFetchedPicture Fetched = Document->FetchImage(FileName, Transparency);
  if (!Fetched.Picture) return false;
  FPicture = Fetched.Picture;
  FMask = Fetched.Mask;
  FShared = Fetched.Owned;
  // An empty key means that no cache use was counted, so FCache stays null and Release has nothing
  // to give back.
  if (!Fetched.UseKey.empty()) {
    FCache = Document->ImageCache;
    FCacheKey = Fetched.UseKey;
  }
  FLoaded = true;
  return Bitmap() != nullptr;
}

TBitmap* TBlockPicture::Bitmap() const {
  if (auto* Still = dynamic_cast<TBitmap*>(FPicture)) return Still;
  if (auto* Gif = dynamic_cast<TGIFImage*>(FPicture)) return Gif->FirstFrameBitmap();
  return nullptr;
}

TBitmap* TBlockPicture::Mask() const {
  // A GIF brings the mask of its first frame, which goes before FMask so that mask and picture
  // belong to the same frame.
  if (auto* Gif = dynamic_cast<TGIFImage*>(FPicture)) return Gif->FirstFrameMask();
  return FMask;
}

int TBlockPicture::Width() const {
  TBitmap* Still = Bitmap();
  return Still ? Still->Width() : 0;
}

int TBlockPicture::Height() const {
  TBitmap* Still = Bitmap();
  return Still ? Still->Height() : 0;
}

// ---------------------------------------------------------------- placement

int PlacementOffset(const TBackgroundAxis& Axis, bool Vertical, int Area, int Size) {
  // Reckoned in 64 bits, since a percentage multiplies before it divides. With an area of 300, a
  // picture of 100 and 50 percent, this gives 200 * 50 / 100 = 100.
  int64_t Offset = 0;
  switch (Axis.Kind) {
    case bpCenter:
      Offset = Area / 2 - Size / 2;
      break;
    case bpBottom:
    case bpRight:
      Offset = int64_t(Area) - Size;
      break;
    case bpPercent:
      Offset = Vertical ? (int64_t(Area) - Size) * Axis.Value / 100
                        : int64_t(Axis.Value) * (int64_t(Area) - Size) / 100;
      break;
    case bpLength:
      Offset = Axis.Value;
      break;
    default:
      break;
  }
  // At either limit the picture lies just outside the area, touching its edge. The clamp needs
  // Area and Size not to be negative, or its bounds would cross.
  return int(std::clamp<int64_t>(Offset, -int64_t(Size), Area));
}

// ---------------------------------------------------------------- TTiledBackground

TTiledBackground::TTiledBackground() = default;

TTiledBackground::~TTiledBackground() {
  TileBudget().Forget(this);
}

// Emptying the window is enough to make the next Cover compose again, since an empty window
// contains no part that has pixels. The bitmaps themselves stay and are resized then.
void TTiledBackground::Reset(int AreaWidth, int AreaHeight) {
  FAreaWidth = std::max(0, AreaWidth);
  FAreaHeight = std::max(0, AreaHeight);
  FWindow = TRect{};
}

void TTiledBackground::DropBitmaps() {
  TileBudget().Forget(this);
  FTiles.reset();
  FTileMask.reset();
  FWindow = TRect{};
}

bool TTiledBackground::Cover(const TRect& Needed, bool Exact, TBlockPicture& Picture,
                             const TBackgroundPlacement& Placement) {
  if (Needed.Width() <= 0 || Needed.Height() <= 0) return false;
  // An exact request also needs the window to match, because PaintPrint copies from the corner of
  // the bitmaps.
  if (FTiles && Contains(FWindow, Needed) && (!Exact || FWindow == Needed)) {
    TileBudget().Touch(this, PixelsOf(FWindow));
    return true;
  }
  const TRect Area{0, 0, FAreaWidth, FAreaHeight};
  TRect Window = Needed;
  if (!Exact) {
    if (PixelsOf(Area) <= MaxTilePixels) {
      // The usual box: composed whole once, then every paint reuses it.
      Window = Area;
    } else {
      // A huge box: the rows around the painted part, as many as the cap allows.
      if (int64_t(FAreaWidth) * Needed.Height() <= MaxTilePixels) {
        Window.Left = 0;
        Window.Right = FAreaWidth;
      }
      // The spare rows are split above and below the painted part, so that small scrolls reuse the
      // tiles. For an area of 1000 by 5000 with rows 2000 to 2600 needed, Rows is 1048 and Extra
      // 224, which gives a window from 1776 to 2824.
      const int64_t Rows = MaxTilePixels / std::max(1, Window.Width());
      const int64_t Extra = std::max<int64_t>(0, (Rows - Needed.Height()) / 2);
      Window.Top = int(std::max<int64_t>(0, Needed.Top - Extra));
      Window.Bottom = int(std::min<int64_t>(FAreaHeight, int64_t(Window.Top) + Rows));
      Window = Intersection(Window, Area);
      if (!Contains(Window, Needed)) Window = Needed;
    }
  }
  // Set before composing, because Compose takes the size and the origin of the tiles from it.
  FWindow = Window;
  try {
    if (!FTiles) FTiles = std::make_unique<TBitmap>();
    if (!FTileMask) FTileMask = std::make_unique<TBitmap>();
    FTiles->SetSize(Window.Width(), Window.Height());
    FTileMask->SetSize(Window.Width(), Window.Height());
  } catch (...) {
    // Both bitmaps go when either cannot be sized, and the window is emptied with them, so that no
    // later call takes them for composed tiles.
    DropBitmaps();
    return false;
  }
  Compose(Picture, Placement);
  TileBudget().Touch(this, PixelsOf(FWindow));
  return true;
}

void TTiledBackground::Compose(TBlockPicture& Picture, const TBackgroundPlacement& Placement) {
  const int W = FWindow.Width(), H = FWindow.Height();
  TCanvas* Tiles = FTiles->Canvas();
  TCanvas* Mask = FTileMask->Canvas();
  // Black tiles under a white mask leave the destination as it is, so whatever no tile covers
  // below shows the background.
  FillCanvas(Tiles, TRect{0, 0, W, H}, clBlack);
  FillCanvas(Mask, TRect{0, 0, W, H}, clWhite);
  TBitmap* Still = Picture.Bitmap();
  const int w = Picture.Width(), h = Picture.Height();
  // An empty picture has no tiles: the loops below would never advance.
  if (!Still || w <= 0 || h <= 0) return;
  TBitmap* StillMask = Picture.Mask();
  // A one-bit mask copies as black and white.
  Mask->SetTextColor(clBlack);
  Mask->SetBkColor(clWhite);
  const TBackgroundAxis& AX = Placement[0];
  const TBackgroundAxis& AY = Placement[1];
  // The start of the tile grid in window coordinates; a repeating axis starts at or
  // before the window's edge, so that the tiles cover all of it.
  int X0 = PlacementOffset(AX, false, FAreaWidth, w) - FWindow.Left;
  int Y0 = PlacementOffset(AY, true, FAreaHeight, h) - FWindow.Top;
  // Moves the start back by whole tiles to the last one at or before the edge. A start of 35 with
  // size 20 has phase 15 and gives -5; a start of -30 has phase 10 and gives -10. Size is added
  // because the remainder of a negative number is negative.
  auto StartAtEdge = [](int Start, int Size) {
    const int Phase = ((Start % Size) + Size) % Size;
    return Phase == 0 ? 0 : Phase - Size;
  };
  if (AX.Repeat) X0 = StartAtEdge(X0, w);
  if (AY.Repeat) Y0 = StartAtEdge(Y0, h);
  auto PlaceTile = [&](int X, int Y) {
    if (X >= W || Y >= H || X + w <= 0 || Y + h <= 0) return;
    Tiles->BitBlt(X, Y, w, h, Still->Canvas(), 0, 0, SRCCOPY);
    if (StillMask)
      Mask->BitBlt(X, Y, w, h, StillMask->Canvas(), 0, 0, SRCCOPY);
    else
      FillCanvas(Mask, TRect{X, Y, X + w, Y + h}, clBlack);
  };
  // One period of tiles (two along a repeating axis, since the first may start before
  // the edge), then copies of what is done, doubling along each repeating axis.
  const int NX = AX.Repeat ? 2 : 1, NY = AY.Repeat ? 2 : 1;
  // A repeating axis starts after -w or -h, so two tiles fill at least the first w columns or h
  // rows of the window, which the copying below relies on.
  for (int J = 0; J < NY; ++J)
    for (int I = 0; I < NX; ++I) PlaceTile(X0 + I * w, Y0 + J * h);
  auto Copy = [&](int X, int Y, int CW, int CH, int SX, int SY) {
    Tiles->BitBlt(X, Y, CW, CH, Tiles, SX, SY, SRCCOPY);
    Mask->BitBlt(X, Y, CW, CH, Mask, SX, SY, SRCCOPY);
  };
  if (AX.Repeat) {
    const int Top = AY.Repeat ? 0 : std::max(0, Y0);
    const int Bottom = AY.Repeat ? std::min(H, Y0 + 2 * h) : std::min(H, Y0 + h);
    // With w = 20 and W = 100 the copies are 20 columns to 20, 40 to 40 and the last 20 to 80.
    // Source and target do not overlap, as each copy is at most L wide and starts at L.
    for (int64_t L = w; L < W && Bottom > Top; L *= 2)
      Copy(int(L), Top, int(std::min<int64_t>(L, W - L)), Bottom - Top, 0, Top);
  }
  // Has to follow the horizontal pass: it copies full rows, which are complete across the window
  // only by then.
  if (AY.Repeat) {
    const int Left = AX.Repeat ? 0 : std::max(0, X0);
    const int Right = AX.Repeat ? W : std::min(W, X0 + w);
    for (int64_t L = h; L < H && Right > Left; L *= 2)
      Copy(Left, int(L), Right - Left, int(std::min<int64_t>(L, H - L)), Left, 0);
  }
}

template <class Visit>
void TTiledBackground::ForEachStrip(const TRect& Visible, Visit&& visit) const {
  if (Visible.Width() <= 0 || Visible.Height() <= 0) return;
  // A width of 2000 gives strips of 524 rows. At least one row is taken, or the loop would not
  // advance for an extremely wide part.
  const int Rows = int(std::max<int64_t>(1, MaxTilePixels / Visible.Width()));
  for (int Top = Visible.Top; Top < Visible.Bottom; Top += Rows) {
    const int Bottom = int(std::min<int64_t>(Visible.Bottom, int64_t(Top) + Rows));
    visit(TRect{Visible.Left, Top, Visible.Right, Bottom});
  }
}

void TTiledBackground::PaintScreen(TCanvas* Canvas, int X, int Y, const TRect& Clip,
                                   TBlockPicture& Picture, const TBackgroundPlacement& Placement) {
  // The painted part, in area coordinates.
  TRect Visible = Intersection(TRect{0, 0, FAreaWidth, FAreaHeight},
                               TRect{Clip.Left - X, Clip.Top - Y, Clip.Right - X, Clip.Bottom - Y});
  ForEachStrip(Visible, [&](const TRect& Part) {
    if (!Cover(Part, false, Picture, Placement)) return;
    // The window may start before the strip: with a window from row 1776 and a strip from row
    // 2000, the copy starts at row 224 of the tiles.
    const int SX = Part.Left - FWindow.Left, SY = Part.Top - FWindow.Top;
    const int DX = X + Part.Left, DY = Y + Part.Top;
    const int PW = Part.Width(), PH = Part.Height();
    // Black picture and white mask where the background shows through.
    Canvas->BitBlt(DX, DY, PW, PH, FTiles->Canvas(), SX, SY, SRCINVERT);
    // For destination D, tile T and mask M the three copies give ((D xor T) and M) or T. A black
    // mask leaves T; a white mask over a black T leaves D. The order matters, as the first copy is
    // undone only by the other two.
    Canvas->BitBlt(DX, DY, PW, PH, FTileMask->Canvas(), SX, SY, SRCAND);
    Canvas->BitBlt(DX, DY, PW, PH, FTiles->Canvas(), SX, SY, SRCPAINT);
  });
}

void TTiledBackground::PaintPrint(TCanvas* Canvas, int X, int Y, const TRect& Clip,
                                  TBlockPicture& Picture, const TBackgroundPlacement& Placement,
                                  TColor Background, bool Opaque) {
  TRect Visible = Intersection(TRect{0, 0, FAreaWidth, FAreaHeight},
                               TRect{Clip.Left - X, Clip.Top - Y, Clip.Right - X, Clip.Bottom - Y});
  ForEachStrip(Visible, [&](const TRect& Part) {
    if (!Cover(Part, true, Picture, Placement)) return;
    const int PW = Part.Width(), PH = Part.Height();
    const int DX = X + Part.Left, DY = Y + Part.Top;
    // Without an opaque ground there is no known colour to put under the gaps, so the mask goes to
    // the printer along with the tiles.
    if (!Opaque) {
      StretchMaskedDib(Canvas, DX, DY, PW, PH, FTiles.get(), FTiles->Canvas(), FTileMask->Canvas());
      return;
    }
    TBitmap Work;
    try {
      Work.SetSize(PW, PH);
    } catch (...) {
      return;
    }
    TCanvas* W = Work.Canvas();
    FillCanvas(W, TRect{0, 0, PW, PH}, Background == clNone ? clWhite : Background);
    // The same three steps as on the screen, done in memory so that the printer receives one
    // finished picture. The source starts at 0, 0 because Cover was asked for exactly this strip.
    W->BitBlt(0, 0, PW, PH, FTiles->Canvas(), 0, 0, SRCINVERT);
    W->BitBlt(0, 0, PW, PH, FTileMask->Canvas(), 0, 0, SRCAND);
    W->BitBlt(0, 0, PW, PH, FTiles->Canvas(), 0, 0, SRCPAINT);
    StretchPaletteDib(Canvas, DX, DY, PW, PH, &Work);
  });
}
