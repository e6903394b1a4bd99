#pragma once
// The background picture of a block and the tiles made from it: the picture is
// fetched once through the document's image cache; the tiles are composed into
// memory bitmaps once per layout and then combined with what lies under the box
// at every paint.

#include <cstdint>
#include <memory>
#include <string>

#include "html/images/picture_loader.h"
#include "html/style/lengths.h"
#include "platform/types.h"

class TBitmap;
class TCanvas;
class TSectionList;
class TStringBitmapList;
struct TOwnedPicture;

// A background-image picture named by a page.
class TBlockPicture {
 public:
  explicit TBlockPicture(std::string Source);
  // A picture already in memory, owned from now on.
  TBlockPicture(std::unique_ptr<TBitmap> Picture, std::unique_ptr<TBitmap> Mask);
  // The copy for a print copy: the same cached picture, one more use of it.
  explicit TBlockPicture(const TBlockPicture& Source);
  ~TBlockPicture();
  TBlockPicture& operator=(const TBlockPicture&) = delete;

  // Fetches the picture at the first call; false when there is none to show (no
  // source, a name that leads out of the book, or a file that cannot be read).
  bool Fetch(TSectionList* Document);
  // The still picture (the first frame of an animated GIF) and its mask (white where
  // transparent), or null.
  TBitmap* Bitmap() const;
  TBitmap* Mask() const;
  int Width() const;
  int Height() const;
  const std::string& Source() const { return FSource; }

 private:
  void Release();

  std::string FSource;
  std::string FCacheKey;
  bool FFetched = false;
  bool FLoaded = false;
  // The cache holding the picture while this object uses it; null when the picture is
  // owned here (a document without a cache).
  TStringBitmapList* FCache = nullptr;
  TObject* FPicture = nullptr;
  TBitmap* FMask = nullptr;
  TLoadedPicture FOwned;
  // A picture no cache took, shared with the other users of it.
  std::shared_ptr<TOwnedPicture> FShared;
};

// Start offset of a picture of size Size along an area of size Area, for one axis of
// a placement; clamped so that some part of the picture can still meet the area.
int PlacementOffset(const TBackgroundAxis& Axis, bool Vertical, int Area, int Size);

// The tiles of one area (a padding box): the picture tiled as the placement asks,
// black where no tile lies, and its mask, white where the background shows through.
class TTiledBackground {
 public:
  TTiledBackground();
  ~TTiledBackground();
  TTiledBackground(const TTiledBackground&) = delete;
  TTiledBackground& operator=(const TTiledBackground&) = delete;

  // Forgets the tiles; the next paint composes them for an area of this size.
  void Reset(int AreaWidth, int AreaHeight);
  // On the screen: the part of the area at (X, Y) of the canvas that Clip shows gets the
  // picture through its mask over what is painted there already.
  void PaintScreen(TCanvas* Canvas, int X, int Y, const TRect& Clip, TBlockPicture& Picture,
                   const TBackgroundPlacement& Placement);
  // On a printer, where raster operations do not exist: composed in a work bitmap over
  // Background when Opaque (the tiles cover the whole area), else printed through the mask.
  void PaintPrint(TCanvas* Canvas, int X, int Y, const TRect& Clip, TBlockPicture& Picture,
                  const TBackgroundPlacement& Placement, TColor Background, bool Opaque);

  int AreaWidth() const { return FAreaWidth; }
  int AreaHeight() const { return FAreaHeight; }
  // The part of the area the composed tiles hold now (empty before the first paint).
  TRect Window() const { return FWindow; }
  // Gives the bitmaps back; the next paint composes them again.
  void DropBitmaps();

 private:
  // Makes the composed tiles hold Needed (area coordinates), composing them again when
  // they do not; Exact composes just Needed. False when there is nothing to compose.
  bool Cover(const TRect& Needed, bool Exact, TBlockPicture& Picture,
             const TBackgroundPlacement& Placement);
  void Compose(TBlockPicture& Picture, const TBackgroundPlacement& Placement);
  // The parts of the visible area, each small enough for the composed tiles.
  template <class Visit>
  void ForEachStrip(const TRect& Visible, Visit&& visit) const;

  int FAreaWidth = 0;
  int FAreaHeight = 0;
  TRect FWindow{};
  std::unique_ptr<TBitmap> FTiles;
  std::unique_ptr<TBitmap> FTileMask;
};
