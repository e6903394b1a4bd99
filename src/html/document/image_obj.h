#pragma once
// TImageObj: a picture of a page, an IMG (or image INPUT) of the running text or
// a picture named by a URL (block, table and list-item backgrounds and markers).
// Its picture comes through the document's image cache and is shared with every
// other image of the same source; only an animated GIF is copied, so that each
// image animates on its own. TImageObjList holds the pictures and panels of one
// text section in the order of their text positions.

#include <cstdint>
#include <memory>
#include <string>

#include "html/core/free_list.h"
#include "html/document/floating_obj.h"
#include "html/images/image_kind.h"

class TAttributeList;
class TBitmap;
class TCellBasic;
class TFormControlObj;
class TGIFImage;
class TMapItem;
class TProperties;

// A picture an image holds when no cache took it (the cache refused it, or the
// document has none): the image and its print copies own it together.
struct TOwnedPicture {
  std::unique_ptr<TObject> Picture;
  std::unique_ptr<TBitmap> Mask;
  TOwnedPicture();
  ~TOwnedPicture();
};

// What FetchImage hands back.
struct TFetchedPicture {
  TObject* Picture = nullptr;  // a TBitmap or a TGIFImage; null when none came
  TBitmap* Mask = nullptr;
  bool Pending = false;  // the host will deliver it later
  bool Shared = false;   // checked out of the cache, where it was already
  // The cache key that holds one use for the caller; empty when no use was taken.
  std::string UseKey;
  // Set when no cache holds the picture.
  std::shared_ptr<TOwnedPicture> Owned;
};

class TImageObj : public TFloatingObj {
 public:
  // An IMG or image INPUT of a text section.
  TImageObj(TSectionList* document, int position, TAttributeList* attributes);
  // A picture named by a URL: bottom aligned, never bordered.
  TImageObj(TSectionList* document, const std::string& url);
  // The copy a print copy of the document holds.
  TImageObj(TSectionList* document, const TImageObj& source);
  ~TImageObj() override;

  TFloatingObj* CopyFor(TSectionList* document) const override {
    return new TImageObj(document, *this);
  }

  // The style's vertical alignment, float side, margins and size; a float wins.
  void ApplyImageStyle(TProperties* style);
  // Fetches the picture when needed and sets the image and object sizes.
  void ResolveSize(TSectionList* document, TCanvas* canvas, int availableWidth,
                   TFontObj* run) override;
  bool WidthIsPercent() const override { return WidthInPercent; }
  // Paints the image of a line; Y values are document coordinates.
  void PaintImage(TCanvas* canvas, int x, int topY, int baselineY, TFontObj* run);
  // Draws the picture area only, at (X, Y) of the canvas.
  void DrawImage(TCanvas* canvas, int x, int y, TObject* picture, TBitmap* mask);
  // DrawImage with the image's own picture and mask (a list marker's picture).
  void DrawImage(TCanvas* canvas, int x, int y);
  // The bitmap to tile as a background, or null.
  TBitmap* CurrentBitmap();
  // The mouse came over the picture or left it: a picture that animates on
  // hover starts or stops.
  void ToggleHoverAnimation(bool hover);
  // The picture (a TBitmap or a TGIFImage), null before it is fetched.
  TObject* Picture() const { return FPicture; }
  TBitmap* Mask() const { return ShownMask(); }
  TGIFImage* Gif() const;
  // Shown as the broken-picture box, or the placeholder of an awaited picture.
  bool IsBroken() const;
  bool IsAwaited() const;

  TSectionList* Document = nullptr;
  TCellBasic* Cell = nullptr;
  bool Hovered = false;
  bool AnimateOnHover = false;  // ACTIVE: an animated GIF moves only while hovered
  int SpecifiedWidth = 0;
  int SpecifiedHeight = 0;
  bool WidthInPercent = false;
  int ImageHeight = 0;
  int ImageWidth = 0;
  bool SizeSettled = false;
  std::string Source;
  std::string AltText;
  bool NoBorder = false;
  TransparencyKind Transparent = NotTransp;
  bool ServerMap = false;  // ISMAP: a click adds the point to the link
  bool ClientMap = false;  // USEMAP: the areas of a map are the links
  bool Bordered = false;   // drawn with a one-pixel link border
  int DrawnX = 0;
  std::string MapName;  // upper case, without its "#"
  // The control of an image input that this picture stands for.
  TFormControlObj* ImageButton = nullptr;

 private:
  void Fetch(TSectionList* document);
  void TakePicture(TSectionList* document, TFetchedPicture& fetched);
  TBitmap* ShownMask() const;

  TObject* FPicture = nullptr;
  TBitmap* FMask = nullptr;
  std::unique_ptr<TBitmap> FPaletteCopy;
  // The GIF copy this image animates on its own.
  std::unique_ptr<TGIFImage> FOwnGif;
  // The cache key under which this image holds one use.
  std::string FUseKey;
  std::shared_ptr<TOwnedPicture> FOwned;
};

class TImageObjList : public TFreeList<TFloatingObj> {
 public:
  TImageObjList() = default;
  TImageObjList(TSectionList* document, const TImageObjList& source);

  TFloatingObj* ObjectAtPosition(int position) const;
  int HeightAtPosition(int position, ObjectAlignment& alignment, TFloatingObj*& entry) const;
  int WidthAtPosition(int position, ObjectAlignment& alignment, int& leftSpace, int& rightSpace,
                      TFloatingObj*& entry) const;
  int DistanceToNextObject(int position) const;
  // Index of the first entry at or after the position (Count() when none).
  int FirstAtOrAfter(int position) const;

  // The picture under a point (document coordinates as painted) and the point
  // inside it; panels are passed over. ImageHit also tells the picture's map
  // kinds and finds its client-side map in the document.
  bool ImageHit(int x, int y, TImageObj*& image, TMapItem*& map, bool& inMap, bool& serverMap,
                int& textPosition, int& yOffset, int& xOffset) const;
  bool ImageAtPoint(int x, int y, int& yOffset, int& xOffset, TImageObj*& image) const;
};

// The client-side map an image names: the seam where the maps of the page are
// looked up. Null when the page has no map of that name.
TMapItem* FindImageMap(TSectionList* document, const std::string& mapName);
