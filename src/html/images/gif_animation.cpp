// TGIFImage: composing frames into the work and mask images, undoing them by their disposal,
// stepping the animation, and drawing.
#include <algorithm>
#include <exception>
#include <limits>

#include "html/images/gif_image.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/control.h"
#include "platform/palette.h"

namespace {

// D AND NOT S: the tile's pixels kept only where its mask is black.
constexpr uint32_t kMaskOut = 0x00220326;
// Background tiles are copied in cells of at least this many pixels each way.
constexpr int kMinCell = 64;

void Blt(TBitmap* To, int X, int Y, int W, int H, TBitmap* From, int FromX, int FromY,
         uint32_t Rop) {
  To->Canvas()->BitBlt(X, Y, W, H, From->Canvas(), FromX, FromY, Rop);
}

void Fill(TBitmap* To, int X, int Y, int W, int H, uint32_t Rop) {
  To->Canvas()->PatBlt(X, Y, W, H, Rop);
}

// Rounds toward minus infinity, so that the first tile starts at or before the edge for
// places above or left of the origin too.
int FloorDiv(int64_t A, int64_t B) {
  int64_t q = A / B;
  if ((A % B != 0) && ((A < 0) != (B < 0))) --q;
  return int(q);
}

}  // namespace

// ---------------------------------------------------------------- composition

void TGIFImage::ComposeFrame() {
  TgfFrame* f = Frame(CurrentFrame);
  // Making the work images composes the current frame.
  if (HeaderOnly || f == nullptr || workPending_) {
    EnsureWorkImages();
    return;
  }
  if (!workImage_) return;
  // The buffer keeps the page background for pictures whose frames keep their pixels; it is
  // made afresh whenever the sequence starts again.
  if (CurrentFrame == 1 && frames_[0]->Disposal <= gdKeep) BackgroundRefillNeeded = true;
  const int l = f->Left, t = f->Top, w = f->Width, h = f->Height;
  if (f->Disposal == gdRestorePrevious && f->SavedImage) {
    Blt(f->SavedImage.get(), 0, 0, w, h, workImage_.get(), l, t, SRCCOPY);
    if (HasTransparency && maskImage_ && f->SavedMask)
      Blt(f->SavedMask.get(), 0, 0, w, h, maskImage_.get(), l, t, SRCCOPY);
  }
  if (f->Transparent && f->Mask) {
    if (maskImage_) Blt(maskImage_.get(), l, t, w, h, f->Mask.get(), 0, 0, SRCAND);
    Blt(workImage_.get(), l, t, w, h, f->Mask.get(), 0, 0, SRCAND);
    Blt(workImage_.get(), l, t, w, h, f->Image.get(), 0, 0, SRCINVERT);
  } else {
    if (maskImage_) Fill(maskImage_.get(), l, t, w, h, BLACKNESS);
    Blt(workImage_.get(), l, t, w, h, f->Image.get(), 0, 0, SRCCOPY);
  }
}

void TGIFImage::DisposeFrame(int N) {
  TgfFrame* f = Frame(N);
  if (HeaderOnly || f == nullptr || !EnsureWorkImages()) return;
  const int l = f->Left, t = f->Top, w = f->Width, h = f->Height;
  switch (f->Disposal) {
    case gdRestoreBackground:
      if (maskImage_) Fill(maskImage_.get(), l, t, w, h, WHITENESS);
      Fill(workImage_.get(), l, t, w, h, BLACKNESS);
      break;
    case gdRestorePrevious:
      if (HasTransparency && maskImage_ && f->SavedMask)
        Blt(maskImage_.get(), l, t, w, h, f->SavedMask.get(), 0, 0, SRCCOPY);
      if (f->SavedImage) Blt(workImage_.get(), l, t, w, h, f->SavedImage.get(), 0, 0, SRCCOPY);
      break;
    default:
      break;
  }
}

void TGIFImage::ShowFrame(int N) {
  if (N == CurrentFrame) return;
  DisposeFrame(CurrentFrame);
  if (N > FrameCount())
    CurrentFrame = 1;
  else if (N < 1)
    CurrentFrame = std::max(1, FrameCount());
  else
    CurrentFrame = N;
  ComposeFrame();
}

// ---------------------------------------------------------------- animation

void TGIFImage::EnableAnimation(bool On) {
  EnableAnimation(On, platform::MilliSecondsNow());
}

void TGIFImage::EnableAnimation(bool On, int64_t Now) {
  if (Animating == On) return;
  Animating = On;
  Iteration = 1;
  if (On && FrameCount() > 1) {
    const TgfFrame* f = Frame(CurrentFrame);
    CurrentDelay = std::max(1, f ? f->Delay : 0);
    LastStepTime = Now;
  }
}

bool TGIFImage::StepAt(int64_t Now) {
  if (!Animating || Empty || HeaderOnly) return false;
  if (Now - LastStepTime < CurrentDelay) return false;
  LastStepTime = Now;
  if (LoopCount > 0 && CurrentFrame == FrameCount()) {
    if (Iteration >= LoopCount) {
      EnableAnimation(false, Now);
      return false;
    }
    ++Iteration;
  }
  bool changed = false;
  if (SkipNextStep) {
    SkipNextStep = false;
  } else {
    DisposeFrame(CurrentFrame);
    ++CurrentFrame;
    if (CurrentFrame > FrameCount() || CurrentFrame < 1) CurrentFrame = 1;
    ComposeFrame();
    changed = true;
  }
  const TgfFrame* f = Frame(CurrentFrame);
  CurrentDelay = std::max(1, f ? f->Delay : 0);
  return changed;
}

void TGIFImage::AnimationStep(TControl* Window) {
  if (StepAt(platform::MilliSecondsNow()) && Window != nullptr) Window->InvalidateRect(DrawnRect());
}

TRect TGIFImage::DrawnRect() const {
  return TRect{DrawnX, DrawnY, DrawnX + DrawnWidth, DrawnY + DrawnHeight};
}

// ---------------------------------------------------------------- drawing

void TGIFImage::FillBackground(const TGifBackdrop& Backdrop, int X, int Y, int W, int H) {
  TCanvas* canvas = BackgroundBuffer->Canvas();
  canvas->Brush()->Color = Backdrop.Color;
  canvas->Brush()->Style = bsSolid;
  canvas->FillRect(TRect{0, 0, W, H});
  TBitmap* tile = Backdrop.Tile;
  if (tile == nullptr || tile->Width() <= 0 || tile->Height() <= 0) return;
  int tw = tile->Width(), th = tile->Height();
  // Every tile lies over the same colour, so one cell, the tile laid over the colour, serves
  // for all; small tiles are repeated into a cell of at least kMinCell pixels each way, so
  // that a one-pixel tile costs no more copies than a large one. A large opaque tile is its
  // own cell.
  const int across = (kMinCell + tw - 1) / tw;
  const int down = (kMinCell + th - 1) / th;
  TBitmap* mask = Backdrop.TileMask;
  std::unique_ptr<TBitmap> cell;
  TCanvas* cellCanvas = tile->Canvas();
  if (across > 1 || down > 1 || mask != nullptr) {
    cell = MadeGifBitmap(tw * across, th * down);
    cellCanvas = cell->Canvas();
    cellCanvas->Brush()->Color = Backdrop.Color;
    cellCanvas->Brush()->Style = bsSolid;
    cellCanvas->FillRect(TRect{0, 0, tw, th});
    if (mask != nullptr) {
      // The tile's own pixels where its mask is black, the colour elsewhere.
      auto opaquePart = MadeGifBitmap(tw, th);
      Blt(opaquePart.get(), 0, 0, tw, th, tile, 0, 0, SRCCOPY);
      Blt(opaquePart.get(), 0, 0, tw, th, mask, 0, 0, kMaskOut);
      Blt(cell.get(), 0, 0, tw, th, mask, 0, 0, SRCAND);
      Blt(cell.get(), 0, 0, tw, th, opaquePart.get(), 0, 0, SRCPAINT);
    } else {
      Blt(cell.get(), 0, 0, tw, th, tile, 0, 0, SRCCOPY);
    }
    // The cell fills itself by doubling what it holds, across and then down.
    for (int done = 1; done < across; done *= 2)
      Blt(cell.get(), done * tw, 0, std::min(done, across - done) * tw, th, cell.get(), 0, 0,
          SRCCOPY);
    for (int done = 1; done < down; done *= 2)
      Blt(cell.get(), 0, done * th, across * tw, std::min(done, down - done) * th, cell.get(), 0, 0,
          SRCCOPY);
    tw *= across;
    th *= down;
  }
  // The grid is the document's: rows from document Y 0, columns from X 0.
  const int64_t docY = int64_t(Y) + Backdrop.ScrollTop;
  const int firstTop = int(int64_t(FloorDiv(docY, th)) * th - docY);
  const int firstLeft = int(int64_t(FloorDiv(X, tw)) * tw - X);
  for (int top = firstTop; top < H; top += th)
    for (int left = firstLeft; left < W; left += tw)
      canvas->BitBlt(left, top, tw, th, cellCanvas, 0, 0, SRCCOPY);
}

void TGIFImage::DrawGif(TCanvas* Canvas, const TGifBackdrop& Backdrop, int X, int Y, int W, int H) {
  DrawnX = X;
  DrawnY = Y;
  DrawnWidth = W;
  DrawnHeight = H;
  if (Canvas == nullptr) return;
  Canvas->SetStretchBltMode(COLORONCOLOR);
  if (!Shown || Empty || HeaderOnly || frames_.empty() || W <= 0 || H <= 0 || !EnsureWorkImages())
    return;
  TCanvas* work = workImage_->Canvas();
  const TgfFrame* first = frames_[0].get();
  const TgfFrame* current = Frame(CurrentFrame);
  if (!first->Transparent || !maskImage_) {
    Canvas->StretchBlt(X, Y, W, H, work, 0, 0, Width, Height, SRCCOPY);
    return;
  }
  TCanvas* mask = maskImage_->Canvas();
  auto drawMasked = [&](TCanvas* To, int AtX, int AtY) {
    To->StretchBlt(AtX, AtY, W, H, work, 0, 0, Width, Height, SRCINVERT);
    To->StretchBlt(AtX, AtY, W, H, mask, 0, 0, Width, Height, SRCAND);
    To->StretchBlt(AtX, AtY, W, H, work, 0, 0, Width, Height, SRCPAINT);
  };
  const bool framesAddUp = current == nullptr || current->Disposal <= gdKeep;
  // A buffer larger than any picture is not made: such a picture is drawn straight onto the
  // canvas, whose content then shows through its transparent parts.
  const bool buffered = framesAddUp && size_t(W) * size_t(H) <= kMaxGifPixels;
  if (!buffered) {
    drawMasked(Canvas, X, Y);
    return;
  }
  try {
    // The buffer holds the page alone. It follows the drawn size, and its tiles the place the
    // picture is drawn at; one that was never filled is filled now.
    const int docY =
        int(std::clamp<int64_t>(int64_t(Y) + Backdrop.ScrollTop, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max()));
    if (!BackgroundBuffer || BackgroundBuffer->Width() != W || BackgroundBuffer->Height() != H ||
        filledX_ != X || filledDocY_ != docY) {
      if (!BackgroundBuffer) BackgroundBuffer = MadeGifBitmap(W, H);
      BackgroundBuffer->SetSize(W, H);
      BackgroundRefillNeeded = true;
    }
    if (BackgroundRefillNeeded) {
      FillBackground(Backdrop, X, Y, W, H);
      filledX_ = X;
      filledDocY_ = docY;
      BackgroundRefillNeeded = false;
    }
    // The frames go over a copy of the page, not over the last drawing: a frame that was
    // disposed of leaves the page showing again where it was.
    if (!composed_) composed_ = MadeGifBitmap(W, H);
    composed_->SetSize(W, H);
    composed_->Canvas()->BitBlt(0, 0, W, H, BackgroundBuffer->Canvas(), 0, 0, SRCCOPY);
    drawMasked(composed_->Canvas(), 0, 0);
    Canvas->BitBlt(X, Y, W, H, composed_->Canvas(), 0, 0, SRCCOPY);
  } catch (const std::exception&) {
    BackgroundBuffer.reset();
    composed_.reset();
    drawMasked(Canvas, X, Y);
  }
}

// ---------------------------------------------------------------- first-frame bitmaps

TBitmap* TGIFImage::FirstFrameBitmap() {
  if (Empty || HeaderOnly || frames_.empty()) return nullptr;
  if (!firstFrameCopy_) {
    firstFrameCopy_ = std::make_unique<TBitmap>();
    firstFrameCopy_->Assign(frames_[0]->Image.get());
  }
  return firstFrameCopy_.get();
}

TBitmap* TGIFImage::FirstFrameMask() {
  if (Empty || HeaderOnly || frames_.empty() || !HasTransparency || !frames_[0]->Mask)
    return nullptr;
  if (!firstMaskCopy_) {
    firstMaskCopy_ = std::make_unique<TBitmap>();
    firstMaskCopy_->Assign(frames_[0]->Mask.get());
  }
  return firstMaskCopy_.get();
}

TBitmap* TGIFImage::ComposedFirstFrame() {
  if (Empty || HeaderOnly || frames_.empty()) return nullptr;
  if (!composedFirstFrame_) composedFirstFrame_ = std::make_unique<TBitmap>();
  TBitmap* b = composedFirstFrame_.get();
  const TgfFrame& f = *frames_[0];
  if (const TLogPalette* palette = DisplayPalette()) b->SetPaletteColors(palette->Colors());
  b->SetSize(f.Width, f.Height);
  // Frame 1 fills the bitmap from its corner: the bitmap has the frame's size.
  if (f.Transparent && f.Mask) {
    TCanvas* canvas = b->Canvas();
    canvas->Brush()->Color = ColorOf(f.TransparentColor);
    canvas->Brush()->Style = bsSolid;
    canvas->FillRect(TRect{0, 0, f.Width, f.Height});
    Blt(b, 0, 0, f.Width, f.Height, f.Mask.get(), 0, 0, SRCAND);
    Blt(b, 0, 0, f.Width, f.Height, f.Image.get(), 0, 0, SRCINVERT);
  } else {
    Blt(b, 0, 0, f.Width, f.Height, f.Image.get(), 0, 0, SRCCOPY);
  }
  return b;
}
