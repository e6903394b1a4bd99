#include "html/document/image_obj.h"

#include <algorithm>

#include "html/core/attributes.h"
#include "html/core/draw_helpers.h"
#include "html/core/html_symbols.h"
#include "html/core/path_helpers.h"
#include "html/document/cells.h"
#include "html/document/document_host.h"
#include "html/document/font_runs.h"
#include "html/document/image_maps.h"
#include "html/document/panel_obj.h"
#include "html/document/section_list.h"
#include "html/images/bitmap_cache.h"
#include "html/images/display_palette.h"
#include "html/images/gif_image.h"
#include "html/images/picture_module.h"
#include "html/images/picture_output.h"
#include "html/style/fonts.h"
#include "html/style/lengths.h"
#include "html/style/properties.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/code_page.h"
#include "platform/string_list.h"

namespace {

// A box without a picture is at least this big; its small picture stands this far in.
constexpr int BoxMinimum = 24;
constexpr int BoxInset = 4;
// Percentages in an image's style are taken of this width.
constexpr int StylePercentBase = 200;

bool IsSharedPicture(const TObject* Picture) {
  return Picture == PlaceholderBitmap() || Picture == BrokenImageBitmap();
}

// The other side of a picture scaled to one given side; a picture of no size
// keeps its box square.
int ScaledSide(int Given, int Other, int Along) {
  // Guards the division. Otherwise the ratio is kept: a 200 by 100 picture with a given height of
  // 50 calls this with (50, 200, 100) and gets a width of 100.
  if (Along <= 0) return Given;
  return ObjectSize(MulDiv(Given, Other, Along));
}

void NaturalSize(const TObject* Picture, int& Width, int& Height) {
  Width = Height = 0;
  if (auto* Gif = dynamic_cast<const TGIFImage*>(Picture)) {
    Width = Gif->Width;
    Height = Gif->Height;
  } else if (auto* Bitmap = dynamic_cast<const TBitmap*>(Picture)) {
    Width = Bitmap->Width();
    Height = Bitmap->Height();
  }
  Width = ObjectSize(Width);
  Height = ObjectSize(Height);
}

// Index of the first entry whose text position is at or after the position.
template <class List>
int FirstIndexAtOrAfter(const List& list, int position) {
  // A binary search, so the list must be sorted by TextPosition. With entries at 3, 7 and 7,
  // position 5 gives index 1, position 7 also gives 1 (the first of equals), and 8 gives 3, the
  // size of the list.
  auto it = std::lower_bound(list.begin(), list.end(), position,
                             [](const auto* item, int pos) { return item->TextPosition < pos; });
  return int(it - list.begin());
}

// Restores what painting a picture changes on the canvas that paints the text.
class TCanvasLooks {
 public:
  // Takes copies of the brush, pen and font, not pointers, because the canvas objects themselves
  // are changed while the picture is painted. The destructor puts them back on every way out of
  // the scope, including an exception.
  explicit TCanvasLooks(TCanvas* Canvas)
      : FCanvas(Canvas),
        FBrush(*Canvas->Brush()),
        FPen(*Canvas->Pen()),
        FAlign(Canvas->GetTextAlign()) {
    FFont.Assign(*Canvas->Font());
  }
  ~TCanvasLooks() {
    FCanvas->Brush()->Assign(FBrush);
    FCanvas->Pen()->Assign(FPen);
    FCanvas->Font()->Assign(FFont);
    FCanvas->SetTextAlign(FAlign);
  }
  TCanvasLooks(const TCanvasLooks&) = delete;
  TCanvasLooks& operator=(const TCanvasLooks&) = delete;

 private:
  TCanvas* FCanvas;
  TBrush FBrush;
  TPen FPen;
  TFont FFont;
  unsigned FAlign;
};

}  // namespace

TOwnedPicture::TOwnedPicture() = default;
TOwnedPicture::~TOwnedPicture() = default;

// ---------------------------------------------------------------- TImageObj

TImageObj::TImageObj(TSectionList* document, int position, TAttributeList* attributes)
    : Document(document) {
  TextPosition = position;
  Alignment = ABottom;
  bool SpaceGiven = false;
  int Space = 0;
  if (attributes)
    for (TAttribute* A : *attributes) {
      switch (A->Symbol) {
        case symSrc:
          Source = A->Value;
          break;
        case symAlt:
          AltText = A->Value;
          break;
        case symAlign:
          ParseObjectAlign(A->Value, Alignment);
          break;
        case symBorder:
          NoBorder = A->IntValue == 0;
          break;
        case symWidth:
          if (A->Value.find('%') != std::string::npos) {
            // A percentage outside 1 to 100 is ignored and leaves the width as it was. One within
            // the range is stored as the bare number, so SpecifiedWidth can only be read together
            // with WidthInPercent.
            if (A->IntValue >= 1 && A->IntValue <= 100) {
              SpecifiedWidth = A->IntValue;
              WidthInPercent = true;
            }
          } else if (A->IntValue >= 0) {
            // A negative width is no width.
            SpecifiedWidth = ObjectSize(A->IntValue);
            WidthInPercent = false;
          }
          break;
        case symHeight:
          // Zero or a negative height becomes 1, so the field stays 0 only when the tag gave no
          // height. ResolveSize reads 0 as "not given".
          SpecifiedHeight = std::clamp(A->IntValue, 1, MaxObjectSize);
          break;
        case symHSpace:
          Space = ObjectSpace(A->IntValue);
          SpaceGiven = true;
          break;
        case symVSpace:
          TopSpace = ObjectSpace(A->IntValue);
          break;
        case symTransp:
          Transparent = LLCorner;
          break;
        case symIsMap:
          ServerMap = true;
          break;
        case symUseMap:
          ClientMap = true;
          // Upper case matches how a map stores its own name, since FindImageMap compares exactly.
          // "#nav" becomes "NAV", while a lone "#" is kept as it is.
          MapName = platform::UpperCase1251(TrimBlanks(A->Value));
          if (MapName.size() > 1 && MapName[0] == '#') MapName.erase(0, 1);
          break;
        case symActive:
          AnimateOnHover = true;
          break;
        default:
          break;
      }
    }
  if (attributes && document && document->Names) {
    const std::string Id = attributes->IdValue();
    if (!Id.empty()) document->Names->AddObject(Id, this);
  }
  // Done after the loop because ALIGN may follow HSPACE in the tag. A given HSPACE wins even when
  // it is 0; without one, only a floating image gets the default gap.
  LeftSpace = RightSpace = SpaceGiven ? Space : (IsFloat() ? FloatSpace : 0);
  BottomSpace = TopSpace;
}

TImageObj::TImageObj(TSectionList* document, const std::string& url)
    : Document(document), Source(url), NoBorder(true) {
  Alignment = ABottom;
}

// The copy shares the picture and mask pointers with its source, so it needs its own hold on them:
// another use in the cache, or a share of FOwned. The palette copy is left out, as CurrentBitmap
// builds it on demand.
TImageObj::TImageObj(TSectionList* document, const TImageObj& source)
    : TFloatingObj(source),
      Document(document),
      SpecifiedWidth(source.SpecifiedWidth),
      SpecifiedHeight(source.SpecifiedHeight),
      WidthInPercent(source.WidthInPercent),
      ImageHeight(source.ImageHeight),
      ImageWidth(source.ImageWidth),
      SizeSettled(source.SizeSettled),
      Source(source.Source),
      AltText(source.AltText),
      NoBorder(source.NoBorder),
      Transparent(source.Transparent),
      ServerMap(source.ServerMap),
      FPicture(source.FPicture),
      FMask(source.FMask),
      FUseKey(source.FUseKey),
      FOwned(source.FOwned) {
  // A key without a cache behind it is dropped, so that the destructor does not give back a use
  // that was never added.
  if (!FUseKey.empty()) {
    if (document && document->ImageCache)
      document->ImageCache->AddUse(FUseKey);
    else
      FUseKey.clear();
  }
  // The copied pointer still leads to the source's GIF here. It is replaced by a GIF this image
  // owns, so the two can stand at different frames and be destroyed in either order.
  if (TGIFImage* Gif = source.Gif()) {
    FOwnGif = std::make_unique<TGIFImage>(*Gif);
    FPicture = FOwnGif.get();
  }
}

TImageObj::~TImageObj() {
  // This body runs before the members are destroyed, so the GIF leaves the animation list while it
  // still exists. Afterwards the list would hold a dangling pointer.
  if (Document) {
    // Only this image animates its GIF: a later image of the same file has a copy.
    if (TGIFImage* G = Gif(); G && Document->AnimatedImages) Document->AnimatedImages->Remove(G);
    // Only the use this image took is given back.
    if (!FUseKey.empty() && Document->ImageCache) Document->ImageCache->ReleaseUse(FUseKey);
  }
}

TGIFImage* TImageObj::Gif() const {
  return dynamic_cast<TGIFImage*>(FPicture);
}

bool TImageObj::IsBroken() const {
  return FPicture == BrokenImageBitmap();
}

bool TImageObj::IsAwaited() const {
  return FPicture == PlaceholderBitmap();
}

void TImageObj::ApplyImageStyle(TProperties* style) {
  if (!style) return;
  auto ApplyPlace = [&](bool Spacing) {
    ObjectAlignment Align;
    if (style->VerticalAlignment(Align)) Alignment = Align;
    ObjectAlignment Side;
    if (style->FloatSide(Side) && (Side == ALeft || Side == ARight)) {
      // Default float spacing is set before the margins are read, so that a margin from the style
      // can replace it. A right space that is already there, such as one from HSPACE, is kept.
      if (Spacing && RightSpace == 0) LeftSpace = RightSpace = FloatSpace;
      Alignment = Side;
    }
  };
  ApplyPlace(true);
  TBoxValueArray Values;
  style->BoxVariantArray(Values);
  TBoxArray Box;
  ResolveInlineBoxArray(Values, StylePercentBase, style->EmPixels, style->ExPixels, Box);
  auto Space = [&](int Slot, int& Field) {
    // An unset or automatic margin leaves the field with what the tag or the float default gave
    // it.
    if (Box[Slot] != UnsetLength && Box[Slot] != AutoLength) Field = ObjectSize(Box[Slot]);
  };
  Space(piMarginLeft, LeftSpace);
  Space(piMarginRight, RightSpace);
  Space(piMarginTop, TopSpace);
  Space(piMarginBottom, BottomSpace);
  if (Box[piWidth] != UnsetLength) {
    // An automatic width cancels the one from the tag, since 0 means "not given". Any other width
    // is by now a pixel count, so the percent flag must go: 50% in a style has become 100 pixels,
    // not half of the available width.
    SpecifiedWidth = Box[piWidth] == AutoLength ? 0 : ObjectSize(Box[piWidth]);
    WidthInPercent = false;
  }
  if (Box[piHeight] != UnsetLength)
    SpecifiedHeight = Box[piHeight] == AutoLength ? 0 : ObjectSize(Box[piHeight]);
  // A float wins over a vertical alignment.
  ApplyPlace(false);
}

void TImageObj::Fetch(TSectionList* document) {
  bool Pending = false;
  if (!Source.empty()) {
    // With no request handler the host turns the name into a file name. This has to come first,
    // because the lookup in AwaitedImages and the entry added below both use Source as their key.
    if (!document->OnBitmapRequest && !document->OnImageRequest && document->Host)
      Source = document->Host->ResolveFileName(Source);
    // A source that is already awaited is not requested again. This image still gets its own entry
    // in the list further down, beside those of the other images that wait for the same source.
    if (document->AwaitedImages->IndexOf(Source) >= 0) {
      Pending = true;
    } else {
      TFetchedPicture Fetched = document->FetchImage(Source, Transparent);
      Pending = Fetched.Pending;
      if (Fetched.Picture) {
        TakePicture(document, Fetched);
        return;
      }
    }
  }
  if (Pending) {
    FPicture = PlaceholderBitmap();
    FMask = nullptr;
    document->AwaitedImages->AddObject(Source, this);
  } else {
    // Reached for an empty source and for a fetch that brought nothing and is not pending.
    // FPicture is never null after Fetch, so ResolveSize does not try again on its next run.
    FPicture = BrokenImageBitmap();
    FMask = BrokenImageMask();
    Transparent = LLCorner;
  }
}

void TImageObj::TakePicture(TSectionList* document, TFetchedPicture& Fetched) {
  FUseKey = Fetched.UseKey;
  FOwned = Fetched.Owned;
  FPicture = Fetched.Picture;
  FMask = Fetched.Mask;
  if (auto* Gif = dynamic_cast<TGIFImage*>(FPicture)) {
    // A GIF supplies masks with its frames, so the separate mask is not used.
    FMask = nullptr;
    // The cache's GIF belongs to the image that fetched it first; others animate copies.
    if (Fetched.Shared) {
      FOwnGif = std::make_unique<TGIFImage>(*Gif);
      FPicture = Gif = FOwnGif.get();
    }
    // An image that moves only on hover starts stopped and stays off the animation list until
    // ToggleHoverAnimation adds it. For the others the lookup keeps a GIF from being listed twice.
    if (AnimateOnHover)
      Gif->EnableAnimation(false);
    else if (document->AnimatedImages->IndexOf(Gif) < 0)
      document->AnimatedImages->Add(Gif);
  }
}

void TImageObj::ResolveSize(TSectionList* document, TCanvas* canvas, int availableWidth,
                            TFontObj* run) {
  TSectionList* D = document ? document : Document;
  if (!D) return;
  if (D->ImagesShown && !FPicture) Fetch(D);
  // With images switched off the placeholder is measured even if a picture was fetched earlier.
  TObject* Shown = D->ImagesShown && FPicture ? FPicture : PlaceholderBitmap();
  int NaturalWidth, NaturalHeight;
  NaturalSize(Shown, NaturalWidth, NaturalHeight);
  const bool Boxed = !D->ImagesShown || IsSharedPicture(Shown);
  if (!SizeSettled) {
    if (Boxed) {
      if (SpecifiedHeight != 0 && SpecifiedWidth != 0 && !WidthInPercent) {
        ImageWidth = SpecifiedWidth;
        ImageHeight = SpecifiedHeight;
        SizeSettled = true;
      } else {
        ImageWidth = NaturalWidth;
        ImageHeight = NaturalHeight;
      }
    } else if (WidthInPercent) {
      // Half of an available width of 640 gives 320. The size is not marked as settled, so each
      // call computes it again for the width then available. The height does not follow the width:
      // it is the given or the natural one.
      ImageWidth = ObjectSize(MulDiv(std::max(0, availableWidth), SpecifiedWidth, 100));
      ImageHeight = SpecifiedHeight != 0 ? SpecifiedHeight : NaturalHeight;
    } else {
      if (SpecifiedHeight != 0 && SpecifiedWidth != 0) {
        ImageWidth = SpecifiedWidth;
        ImageHeight = SpecifiedHeight;
      } else if (SpecifiedHeight != 0) {
        ImageHeight = SpecifiedHeight;
        ImageWidth = ScaledSide(SpecifiedHeight, NaturalWidth, NaturalHeight);
      } else if (SpecifiedWidth != 0) {
        ImageWidth = SpecifiedWidth;
        ImageHeight = ScaledSide(SpecifiedWidth, NaturalHeight, NaturalWidth);
      } else {
        ImageWidth = NaturalWidth;
        ImageHeight = NaturalHeight;
      }
      SizeSettled = true;
    }
    // An unsettled box grows to hold its alternative text, measured in the same font PaintImage
    // uses. A text 60 wide needs 60 + 2 + 24 = 86 pixels, the 24 being the room left of the text
    // for the small picture.
    if (Boxed && !SizeSettled) {
      int TextWidth = 0, TextHeight = 0;
      if (canvas && !AltText.empty()) {
        TFont Old;
        // The canvas belongs to the caller and may be in use for measuring the line, so its font
        // is restored after the measurement.
        Old.Assign(*canvas->Font());
        canvas->Font()->SetName("Arial");
        canvas->Font()->SetSize(8);
        const TSize Extent = canvas->TextExtent(AltText);
        TextWidth = Extent.cx + 2;
        TextHeight = Extent.cy;
        canvas->Font()->Assign(Old);
      }
      ImageWidth = ObjectSize(std::max(ImageWidth, TextWidth + BoxMinimum));
      ImageHeight = ObjectSize(std::max({ImageHeight, BoxMinimum, TextHeight}));
    }
  }
  ObjectHeight = ImageHeight;
  ObjectWidth = ImageWidth;
  // The link border goes around the picture: a 100 by 50 image becomes a 102 by 52 object, while
  // ImageWidth and ImageHeight keep the size of the picture itself.
  Bordered = !NoBorder && run && !run->RunLink.Url.empty();
  if (Bordered) {
    ObjectHeight += 2;
    ObjectWidth += 2;
  }
}

TBitmap* TImageObj::ShownMask() const {
  return dynamic_cast<TBitmap*>(FPicture) ? FMask : nullptr;
}

void TImageObj::PaintImage(TCanvas* canvas, int x, int topY, int baselineY, TFontObj* run) {
  TSectionList* D = Document;
  if (!D || !canvas) return;
  // Line positions come in document coordinates, and painting needs them relative to the scrolled
  // view. With a scroll position of 300, a line at 340 is painted at 40.
  const int ScrollTop = D->ScrollTop;
  const int T = topY - ScrollTop;
  const int B = baselineY - ScrollTop;
  TObject* P = PlaceholderBitmap();
  TBitmap* M = nullptr;
  if (D->ImagesShown && FPicture) {
    P = FPicture;
    M = ShownMask();
  }
  const bool Boxed = !D->ImagesShown || IsSharedPicture(P);
  const int Inset = Boxed ? BoxInset : 0;
  TCanvasLooks Looks(canvas);
  canvas->Brush()->Style = bsClear;
  // Read before the font is set to black, because the alternative text of a box without a border
  // is drawn in the colour of the surrounding text.
  const TColor FontColor = canvas->Font()->Color();
  canvas->Font()->SetColor(clBlack);
  canvas->Font()->SetSize(8);
  canvas->Font()->SetName("Arial");
  const int Y = ObjectTopOnLine(Alignment, T, B, run, ObjectHeight, TopSpace, BottomSpace);
  DrawnX = x;
  int DrawY = Y;
  // Moves the picture one pixel inside the border. DrawnX and DrawnY therefore name the picture's
  // corner, not the border's, and ImageAtPoint counts on that.
  if (Bordered) {
    ++DrawnX;
    ++DrawY;
  }
  // A box under 24 pixels on either side has no room for the small picture and is left without it.
  if (!(Boxed && (ImageWidth < BoxMinimum || ImageHeight < BoxMinimum)))
    DrawImage(canvas, DrawnX + Inset, DrawY + Inset, P, M);
  // Adds the scroll position back, so the stored value remains comparable with document
  // coordinates after the page is scrolled.
  DrawnY = DrawY + ScrollTop;
  canvas->SetTextAlign(TA_LEFT | TA_TOP);
  const int BoxTop = ObjectTopOnLine(Alignment, T, B, run, Bordered ? ImageHeight : ObjectHeight,
                                     TopSpace, BottomSpace);
  const int BoxBottom = BoxTop + ImageHeight - 1;
  if (Boxed && !Bordered) {
    canvas->Font()->SetColor(FontColor);
    if (!AltText.empty())
      DrawWrappedText(canvas, x + BoxMinimum, BoxTop + BoxInset, x + ImageWidth - 2, BoxBottom,
                      AltText);
    DrawBevelBorder(canvas, x, BoxTop, x + ImageWidth - 1, BoxBottom, false, D->IsPrintCopy,
                    D->BackgroundColor);
  } else if (Bordered) {
    const TColor LinkColor = run && run->FontPlain ? run->FontPlain->Color() : canvas->Pen()->Color;
    canvas->Pen()->Color = LinkColor;
    canvas->Font()->SetColor(LinkColor);
    if (Boxed && !AltText.empty())
      DrawWrappedText(canvas, x + BoxMinimum, BoxTop + BoxInset, x + ImageWidth - 2, BoxBottom,
                      AltText);
    // Rectangle fills its inside with the brush, so a clear brush is needed to leave the picture
    // visible and draw only the frame.
    canvas->Brush()->Style = bsClear;
    canvas->Rectangle(x, Y, x + ObjectWidth, Y + ObjectHeight);
  }
}

void TImageObj::DrawImage(TCanvas* canvas, int x, int y, TObject* picture, TBitmap* mask) {
  TSectionList* D = Document;
  if (!canvas || !picture) return;
  const bool Print = D && D->IsPrintCopy;
  auto* Gif = dynamic_cast<TGIFImage*>(picture);
  // On screen a GIF draws itself over a backdrop, because its transparent parts must show what
  // lies behind it. A print copy takes the path below with the first frame only.
  if (Gif && !Print) {
    Gif->DrawnInLastPaint = true;
    Gif->SetShown(true);
    TGifBackdrop Backdrop;
    // A cell with its own colour hides the document's background, so neither the tile nor the
    // scroll position is passed on in that case.
    if (Cell && Cell->HasBackground && Cell->BackgroundColor != clNone) {
      Backdrop.Color = ColorToRGB(Cell->BackgroundColor);
    } else if (D) {
      Backdrop.Color = ColorToRGB(D->BackgroundColor);
      if (D->ImagesShown) {
        Backdrop.Tile = D->BackgroundPicture;
        Backdrop.TileMask = D->BackgroundMask;
      }
      Backdrop.ScrollTop = D->ScrollTop;
    }
    Gif->DrawGif(canvas, Backdrop, x, y, ImageWidth, ImageHeight);
    return;
  }
  try {
    auto* Bitmap = dynamic_cast<TBitmap*>(picture);
    TransparencyKind Kind = Transparent;
    if (Gif) {
      Bitmap = Gif->FirstFrameBitmap();
      mask = Gif->FirstFrameMask();
      // The frame's own mask decides for a GIF, whatever the Transparent field says, since a kind
      // other than NotTransp is what lets the mask be used below.
      if (mask) Kind = TrGif;
    }
    if (!Bitmap) return;
    const bool Natural = IsSharedPicture(picture);
    const int W = Natural ? Bitmap->Width() : ImageWidth;
    const int H = Natural ? Bitmap->Height() : ImageHeight;
    const bool Masked = (Kind != NotTransp || picture == BrokenImageBitmap()) && mask;
    if (!Print) {
      if (Masked) {
        StretchMasked(canvas, Bitmap, mask, x, y, W, H);
      } else if (Natural) {
        canvas->Draw(x, y, Bitmap);
      } else {
        // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining them,
        // which would distort colours. The mode belongs to the canvas, so the old one is set
        // again.
        const int OldMode = canvas->SetStretchBltMode(COLORONCOLOR);
        canvas->StretchDraw(TRect{x, y, x + W, y + H}, Bitmap);
        canvas->SetStretchBltMode(OldMode);
      }
    } else if (Masked) {
      PrintMaskedRuns(canvas, x, y, W, H, Bitmap, mask->Canvas());
    } else {
      StretchPaletteDib(canvas, x, y, W, H, Bitmap);
    }
  } catch (...) {
    // A picture that cannot be drawn leaves its place empty.
  }
}

void TImageObj::DrawImage(TCanvas* canvas, int x, int y) {
  if (Document && !Document->ImagesShown) return;
  DrawImage(canvas, x, y, FPicture, ShownMask());
}

TBitmap* TImageObj::CurrentBitmap() {
  if (!FPicture || IsBroken()) return nullptr;
  if (TGIFImage* G = Gif()) return G->ComposedFirstFrame();
  auto* Bitmap = dynamic_cast<TBitmap*>(FPicture);
  if (!Bitmap) return nullptr;
  // Only a palette display needs a copy that carries the display palette.
  const TLogPalette* Palette = DisplayPalette();
  if (!Palette) return Bitmap;
  // The bitmap may be shared with other images, so its colours are not changed in place. The copy
  // is made at the first call, kept for later ones and remains owned by this image.
  if (!FPaletteCopy) {
    FPaletteCopy = std::make_unique<TBitmap>();
    FPaletteCopy->Assign(Bitmap);
    FPaletteCopy->SetPaletteColors(CopyPaletteHandle(Palette)->Colors());
  }
  return FPaletteCopy.get();
}

void TImageObj::ToggleHoverAnimation(bool hover) {
  TGIFImage* G = Gif();
  // Repeated reports of the same state do nothing, so an animation already running is not
  // restarted while the mouse moves within the picture.
  if (hover == Hovered || !AnimateOnHover || !G) return;
  if (hover) {
    // A GIF of two frames works as a rollover picture: the second frame simply shows while the
    // mouse is over it, with no timed animation. Frames are numbered from 1, and leaving returns
    // to frame 1.
    if (G->FrameCount() == 2) {
      G->ShowFrame(2);
    } else {
      G->EnableAnimation(true);
      if (Document && Document->AnimatedImages->IndexOf(G) < 0) Document->AnimatedImages->Add(G);
    }
  } else {
    G->EnableAnimation(false);
    G->ShowFrame(1);
    if (Document) Document->AnimatedImages->Remove(G);
  }
  Hovered = hover;
}

// ---------------------------------------------------------------- TImageObjList

TImageObjList::TImageObjList(TSectionList* document, const TImageObjList& source) {
  // CopyFor is virtual, so pictures and panels each make their own kind of copy. Adding them in
  // the source's order keeps the new list sorted by text position.
  for (TFloatingObj* object : source) Add(object->CopyFor(document));
}

int TImageObjList::FirstAtOrAfter(int position) const {
  return FirstIndexAtOrAfter(*this, position);
}

TFloatingObj* TImageObjList::ObjectAtPosition(int position) const {
  const int i = FirstAtOrAfter(position);
  return i < Count() && Items(i)->TextPosition == position ? Items(i) : nullptr;
}

int TImageObjList::HeightAtPosition(int position, ObjectAlignment& alignment,
                                    TFloatingObj*& entry) const {
  entry = ObjectAtPosition(position);
  // With no object exactly at the position the result is -1 and the alignment is left untouched,
  // so it may be read only after a non-negative result.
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
  // Unlike the height, the width excludes the spaces, which are handed back separately for the
  // caller to place.
  return entry->ObjectWidth;
}

int TImageObjList::DistanceToNextObject(int position) const {
  const int i = FirstAtOrAfter(position);
  // An object at the position itself gives 0, and one at 14 seen from 10 gives 4.
  return i < Count() ? Items(i)->TextPosition - position : NoFurtherObject;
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
    // A bordered object 102 wide accepts offsets 0 to 99, the picture's own pixels. Where pictures
    // overlap, the first in the list wins. On false the output parameters are not set.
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
  map = image->ClientMap ? FindImageMap(image->Document, image->MapName) : nullptr;
  // True only when the named map was found, so a picture whose USEMAP leads nowhere is still a hit
  // but has a null map. The server map flag is reported independently of this.
  inMap = map != nullptr;
  return true;
}

TMapItem* FindImageMap(TSectionList* document, const std::string& mapName) {
  if (!document || !document->ImageMaps) return nullptr;
  // If two maps carry the same name, the first in the document's list is used. The document keeps
  // ownership of the map returned.
  for (TMapItem* candidate : *document->ImageMaps)
    if (candidate->MapName == mapName) return candidate;
  return nullptr;
}
