#pragma once
// TGIFImage: every frame of one GIF file with what it takes to show them in turn: the frames
// composed so far (the work image) and where they left the picture transparent (the mask
// image), the animation clock, and drawing onto a canvas, with a buffer that keeps the page
// background under pictures whose frames add up.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "html/images/gif_decoder.h"
#include "platform/memory_stream.h"
#include "platform/types.h"

class TBitmap;
class TCanvas;
class TControl;
class TStream;

// What the page shows under a picture: a colour (a plain RGB value) and, when the page has a
// background picture, that picture tiled on the document's grid (with its mask, white where
// it is transparent). The document fills it in: a cell with a background of its own gives
// its colour and no tile; otherwise the document's colour and background picture.
struct TGifBackdrop {
  TColor Color = clWhite;
  TBitmap* Tile = nullptr;
  TBitmap* TileMask = nullptr;
  // The document's scroll offset: tiles line up with the document, not the window.
  int ScrollTop = 0;
};

class TGIFImage : public TObject {
 public:
  TGIFImage();
  // The copy an image object holds for itself: the same frames in bitmaps of its own, its own
  // buffers and animation state, starting on frame 1 and not animating.
  TGIFImage(const TGIFImage& Source);
  ~TGIFImage() override;
  TGIFImage& operator=(const TGIFImage&) = delete;

  // ---- the picture
  bool Animated = false;
  // 1-based number of the frame composed last.
  int CurrentFrame = 1;
  bool Empty = true;
  // The logical screen, raised to cover every frame.
  int Width = 0;
  int Height = 0;
  // From the looping extension; 1 without one; 0 repeats for ever.
  int LoopCount = 1;
  bool HasTransparency = false;
  bool Shown = true;
  // Bits of the global colour table (0 without one), raised to the largest local table.
  int ColorBits = 0;
  TGifColorTable GlobalColorTable{};
  // The page background under the picture, at the drawn size.
  std::unique_ptr<TBitmap> BackgroundBuffer;
  bool BackgroundRefillNeeded = false;
  bool Animating = false;
  bool Dither = false;
  // Where the picture was drawn last.
  int DrawnX = 0;
  int DrawnY = 0;
  int DrawnWidth = 0;
  int DrawnHeight = 0;
  // Passes through the animation so far.
  int Iteration = 1;
  // The next animation step that is due only clears this: a fresh picture shows its first
  // frame for a full step.
  bool SkipNextStep = false;
  // The header pass: frames are counted and their pixel data skipped.
  bool HeaderOnly = false;
  // The whole file while it is parsed (a memory stream is parsed where it stands).
  TMemoryStream Data;
  // Milliseconds of the monotonic clock.
  int64_t LastStepTime = 0;
  int CurrentDelay = 0;
  // Set when the picture is drawn; the document clears it at the start of every paint.
  bool DrawnInLastPaint = false;
  bool IsCopy = false;

  int FrameCount() const { return static_cast<int>(frames_.size()); }
  // The frames composed so far; black where transparent. Null without frames.
  TBitmap* WorkImage();
  // Only with transparency: white where no opaque pixel has been composed.
  TBitmap* MaskImage();
  // Frame n, counted from 1; null outside 1..FrameCount().
  TgfFrame* Frame(int N) const;

  // ---- loading
  // The whole file or stream is copied and parsed: all frames, or in the header pass their
  // count and sizes only. False (and nothing kept) when it is no GIF or is damaged.
  bool LoadGifFile(const std::string& FileName);
  bool LoadGifStream(TStream* Stream);
  bool LoadGifHeaderFile(const std::string& FileName);
  bool LoadGifHeaderStream(TStream* Stream);
  // Parses what Data holds (or the memory stream being loaded); raises GIFException for
  // damaged data.
  virtual bool ParseGif();

  // ---- composition
  void ComposeFrame();
  void DisposeFrame(int N);
  void ShowFrame(int N);

  // ---- animation
  // The clock is the platform's monotonic millisecond clock; the overloads with a time take it
  // from the caller.
  void EnableAnimation(bool On);
  void EnableAnimation(bool On, int64_t Now);
  // One tick of the document's animation timer at time Now: true when another frame is now
  // composed, so that the drawn rectangle needs painting again.
  bool StepAt(int64_t Now);
  // StepAt with the clock's time; a changed frame invalidates the drawn rectangle in Window.
  void AnimationStep(TControl* Window);
  TRect DrawnRect() const;

  // ---- drawing
  void SetShown(bool AShown) { Shown = AShown; }
  // Draws the picture stretched to W × H at (X, Y). Backdrop is what the page has under the
  // picture; it is used when frames that keep their pixels are drawn over a transparent
  // first frame.
  void DrawGif(TCanvas* Canvas, const TGifBackdrop& Backdrop, int X, int Y, int W, int H);
  // Kept by the picture; null when it has no frames.
  TBitmap* FirstFrameBitmap();
  // Null also when frame 1 is opaque.
  TBitmap* FirstFrameMask();
  // Frame 1 with its transparent colour in its transparent pixels.
  TBitmap* ComposedFirstFrame();

  // ---- lifetime
  void ResetFrames();
  // ResetFrames, and every bitmap released.
  void FreeAll();

 private:
  bool Load(bool AHeaderOnly);
  bool LoadStream(TStream* Stream, bool AHeaderOnly);
  // The work images are made, and the current frame composed into them, when they are first
  // needed: a single-frame picture becomes a plain bitmap and never needs them. False when
  // there are none.
  bool EnsureWorkImages();
  void MakeWorkImages();
  void FillBackground(const TGifBackdrop& Backdrop, int X, int Y, int W, int H);

  std::vector<std::unique_ptr<TgfFrame>> frames_;
  // The bytes ParseGif reads when they are not in Data.
  const uint8_t* outside_ = nullptr;
  size_t outsideSize_ = 0;
  std::unique_ptr<TBitmap> workImage_;
  std::unique_ptr<TBitmap> maskImage_;
  bool workPending_ = false;
  std::unique_ptr<TBitmap> composedFirstFrame_;
  std::unique_ptr<TBitmap> firstFrameCopy_;
  std::unique_ptr<TBitmap> firstMaskCopy_;
  // The page with the frames over it, as last drawn in the buffered mode.
  std::unique_ptr<TBitmap> composed_;
  // Where the background buffer was filled for: its tiles depend on the place.
  int filledX_ = 0;
  int filledDocY_ = 0;
};

// Loads a GIF in two passes: the header pass counts the frames, so that a single-frame
// picture is known (and, on a palette display, marked for dithering) before any pixel is
// decoded; then all frames. Null when either pass fails.
std::unique_ptr<TGIFImage> MakeGifFromFile(const std::string& FileName, bool& SingleFrame);
std::unique_ptr<TGIFImage> MakeGifFromStream(bool& SingleFrame, TStream* Stream);
