// TGIFImage: loading, parsing, copying and freeing. Composition, animation and drawing are in
// gif_animation.cpp.
#include "html/images/gif_image.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "html/images/image_loaders.h"
#include "html/images/picture_module.h"
#include "platform/bitmap.h"

namespace {

constexpr uint8_t kExtensionIntroducer = '!';
constexpr uint8_t kImageSeparator = ',';
constexpr uint8_t kTrailer = ';';
constexpr uint8_t kPlainTextLabel = 0x01;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kCommentLabel = 0xFE;
constexpr uint8_t kApplicationLabel = 0xFF;
constexpr char kLoopingApplication[] = "NETSCAPE2.0";

// A block whose first part has a size byte of its own, then data sub-blocks.
void SkipSizedBlock(TGifCursor& Data) {
  Data.Skip(Data.Byte());
  Data.SkipSubBlocks();
}

// The graphic control block by its stated size: fields it lacks read 0, and anything it has
// beyond them (or sub-blocks after it) is passed over.
TGifControl ReadGraphicControl(TGifCursor& Data) {
  const uint8_t size = Data.Byte();
  // The whole block is taken by its stated size before any field is looked at, so the cursor ends
  // up past it whether it is shorter or longer than the usual four bytes.
  const uint8_t* p = Data.Take(size);
  TGifControl control;
  if (size >= 1) control.Packed = p[0];
  // Low byte first: bytes 0x2C 0x01 give 300. Both bytes must be present, hence size 3 and not 2.
  if (size >= 3) control.Delay = static_cast<uint16_t>(p[1] | (p[2] << 8));
  if (size >= 4) control.TransparentIndex = p[3];
  Data.SkipSubBlocks();
  return control;
}

// An application block; for the looping extension, the loop count of its sub-block 1.
void ReadApplication(TGifCursor& Data, int& LoopCount) {
  const uint8_t size = Data.Byte();
  const uint8_t* id = Data.Take(size);
  // The size is tested first so that the comparison stays within the bytes taken. Only 11
  // characters are compared, which leaves out the literal's closing null.
  if (size < 11 || std::memcmp(id, kLoopingApplication, 11) != 0) {
    Data.SkipSubBlocks();
    return;
  }
  for (uint8_t n = Data.Byte(); n != 0; n = Data.Byte()) {
    const uint8_t* p = Data.Take(n);
    // Sub-block bytes 01 05 00 set the count to 5, and 01 00 00 set it to 0, which repeats for
    // ever. Shorter sub-blocks or those with another first byte leave LoopCount as it was.
    if (n >= 3 && p[0] == 1) LoopCount = p[1] | (p[2] << 8);
  }
}

std::unique_ptr<TBitmap> FilledBitmap(int W, int H, uint32_t Rop) {
  auto bitmap = MadeGifBitmap(W, H);
  bitmap->Canvas()->PatBlt(0, 0, W, H, Rop);
  return bitmap;
}

}  // namespace

TGIFImage::TGIFImage() = default;

// Members not listed here start from their defaults in the class, so buffers, drawn position,
// clock and Animating are not taken over. The body then overrides the copied CurrentFrame.
TGIFImage::TGIFImage(const TGIFImage& Source)
    : TObject(Source),
      Animated(Source.Animated),
      CurrentFrame(Source.CurrentFrame),
      Empty(Source.Empty),
      Width(Source.Width),
      Height(Source.Height),
      LoopCount(Source.LoopCount),
      HasTransparency(Source.HasTransparency),
      Shown(Source.Shown),
      ColorBits(Source.ColorBits),
      GlobalColorTable(Source.GlobalColorTable),
      IsCopy(true) {
  // Each frame is cloned with this image as its owner, so the copy does not depend on the lifetime
  // of Source.
  for (const auto& frame : Source.frames_)
    frames_.push_back(std::make_unique<TgfFrame>(*frame, this));
  CurrentFrame = 1;
  Iteration = 1;
  // The work images are not copied; the flag makes the first request for them compose frame 1
  // afresh.
  workPending_ = !frames_.empty();
}

TGIFImage::~TGIFImage() = default;

TgfFrame* TGIFImage::Frame(int N) const {
  if (N < 1 || N > FrameCount()) return nullptr;
  return frames_[size_t(N - 1)].get();
}

// ---------------------------------------------------------------- loading

bool TGIFImage::LoadGifFile(const std::string& FileName) {
  if (!Data.LoadFromFile(FileName, kMaxPictureFileBytes)) {
    FreeAll();
    return false;
  }
  return Load(false);
}

bool TGIFImage::LoadGifHeaderFile(const std::string& FileName) {
  if (!Data.LoadFromFile(FileName, kMaxPictureFileBytes)) {
    FreeAll();
    return false;
  }
  return Load(true);
}

namespace {

bool CopyStream(TStream* Stream, TMemoryStream& Into) {
  Into.Clear();
  if (Stream == nullptr) return false;
  const int64_t size = Stream->Size();
  if (size <= 0 || uint64_t(size) > kMaxPictureFileBytes) return false;
  const int64_t saved = Stream->Position();
  // The read starts at the beginning wherever the caller's position was, and that position is put
  // back afterwards. The two passes can therefore load the same stream one after the other.
  Stream->SetPosition(0);
  Into.SetSize(size);
  const int64_t got = Stream->Read(Into.Memory(), size);
  Stream->SetPosition(saved);
  // A read may deliver less than asked for; trimming to what arrived keeps the parser off bytes
  // that were never filled.
  Into.SetSize(got);
  Into.SetPosition(0);
  return got > 0;
}

}  // namespace

bool TGIFImage::LoadGifStream(TStream* Stream) {
  return LoadStream(Stream, false);
}

bool TGIFImage::LoadGifHeaderStream(TStream* Stream) {
  return LoadStream(Stream, true);
}

bool TGIFImage::LoadStream(TStream* Stream, bool AHeaderOnly) {
  // A stream already in memory is read where it stands; any other is copied first.
  if (auto* memory = dynamic_cast<TMemoryStream*>(Stream); memory && memory->Memory()) {
    // The memory is borrowed, not owned: the caller's stream must stay unchanged during Load. The
    // pointer is dropped right after, as ParseGif prefers it to Data whenever it is set.
    outside_ = memory->Memory();
    outsideSize_ = size_t(memory->Size());
    const bool loaded = Load(AHeaderOnly);
    outside_ = nullptr;
    outsideSize_ = 0;
    return loaded;
  }
  if (!CopyStream(Stream, Data)) {
    FreeAll();
    return false;
  }
  return Load(AHeaderOnly);
}

// Every public loader ends here. HeaderOnly has to be set before ParseGif, which hands it to each
// frame. An exception counts as a failed parse, and FreeAll then drops the frames read before the
// damage.
bool TGIFImage::Load(bool AHeaderOnly) {
  HeaderOnly = AHeaderOnly;
  bool parsed = false;
  try {
    parsed = ParseGif();
  } catch (const std::exception&) {
    parsed = false;
  }
  Data.Clear();
  if (!parsed) FreeAll();
  return parsed;
}

bool TGIFImage::ParseGif() {
  ResetFrames();
  // Emptied on every way out: the file is kept only while it is parsed.
  struct ClearData {
    TMemoryStream& data;
    ~ClearData() { data.Clear(); }
  } clearData{Data};
  TGifCursor data = outside_ ? TGifCursor(outside_, outsideSize_)
                             : TGifCursor(Data.Memory(), size_t(Data.Size()));
  // Checking the length first makes very short data a plain refusal instead of a read past the
  // end.
  if (data.Left() < 3 || std::memcmp(data.Take(3), "GIF", 3) != 0) return false;
  data.Skip(3);  // the version is not checked
  int screenWidth = data.Word();
  int screenHeight = data.Word();
  const uint8_t packed = data.Byte();
  data.Skip(2);  // background colour index and aspect ratio
  GlobalColorTable = TGifColorTable{};
  if (packed & 0x80) {
    // The low three bits hold the table size: a packed byte of 0xF7 gives 7 + 1 = 8 bits, so 256
    // entries and 768 bytes of table.
    ColorBits = (packed & 7) + 1;
    const size_t entries = size_t{1} << ColorBits;
    const uint8_t* table = data.Take(3 * entries);
    for (size_t i = 0; i < entries; ++i)
      GlobalColorTable[i] = TGifRgb{table[3 * i], table[3 * i + 1], table[3 * i + 2]};
  }
  // A graphic control block comes before the image it describes, so its values wait here until the
  // next image separator.
  TGifControl control;
  size_t framePixels = 0;
  bool more = true;
  // Data that simply stops between blocks ends the loop like a trailer does; the frames read so
  // far are kept.
  while (more && !data.AtEnd()) {
    switch (data.Peek()) {
      case kExtensionIntroducer:
        switch (data.Peek(1)) {
          case kPlainTextLabel:
            data.Skip(2);
            SkipSizedBlock(data);
            break;
          case kGraphicControlLabel:
            data.Skip(2);
            control = ReadGraphicControl(data);
            break;
          case kCommentLabel:
            data.Skip(2);
            data.SkipSubBlocks();
            break;
          case kApplicationLabel:
            data.Skip(2);
            ReadApplication(data, LoopCount);
            break;
          default:
            more = false;
            break;
        }
        break;
      // Peek leaves the cursor on the separator, since ReadFrame reads the same descriptor again
      // from there.
      case kImageSeparator: {
        if (FrameCount() >= MaxGifFrames) {
          more = false;
          break;
        }
        // The sizes are looked at before the frame is read: both passes stop at the same
        // frame, and nothing is allocated for a size that is refused.
        const size_t left = data.Peek(1) | (data.Peek(2) << 8);
        const size_t top = data.Peek(3) | (data.Peek(4) << 8);
        const size_t width = data.Peek(5) | (data.Peek(6) << 8);
        const size_t height = data.Peek(7) | (data.Peek(8) << 8);
        // The screen grows to hold the frame: on a screen 100 wide, a frame at left 80 with width
        // 40 raises it to 120. The raised size carries over to later frames.
        const size_t screenW = std::max<size_t>(size_t(screenWidth), left + width);
        const size_t screenH = std::max<size_t>(size_t(screenHeight), top + height);
        // An oversized frame or screen rejects the whole file, whereas too many frames, or too
        // many pixels in all of them, only end the parse and keep the earlier frames.
        if (width * height > kMaxGifPixels || screenW * screenH > kMaxGifPixels)
          RaiseGIFError(kCorruptGifMessage);
        const size_t pixels = TgfFrame::BitmapPixels(width, height, control);
        // Written as a subtraction so that the sum cannot wrap; framePixels never exceeds the
        // limit because it grows only after this test.
        if (pixels > kMaxGifFramePixels - framePixels) {
          more = false;
          break;
        }
        framePixels += pixels;
        auto frame = std::make_unique<TgfFrame>(this);
        frame->Dither = Dither;
        if (!frame->ReadFrame(data, control, HeaderOnly)) RaiseGIFError(kCorruptGifMessage);
        ColorBits = std::max(ColorBits, frame->ColorBits);
        HasTransparency = HasTransparency || frame->Transparent;
        frames_.push_back(std::move(frame));
        // Delay, transparency and disposal belong to one image; without this reset they would leak
        // into a following image that has no control block.
        control = TGifControl{};
        screenWidth = int(screenW);
        screenHeight = int(screenH);
        // Some writers pad the data with zero bytes.
        while (!data.AtEnd() && data.Peek() == 0) data.Skip(1);
        break;
      }
      case kTrailer:
      default:
        more = false;
        break;
    }
  }
  // The product is formed in 64 bits, as 65535 × 65535 does not fit in a 32-bit int.
  if (std::max<int64_t>(screenWidth, 0) * std::max<int64_t>(screenHeight, 0) >
      int64_t(kMaxGifPixels))
    RaiseGIFError(kCorruptGifMessage);
  Width = screenWidth;
  Height = screenHeight;
  // A file without any image shows nothing: it loads as no picture.
  if (frames_.empty()) return false;
  Animated = FrameCount() > 1;
  Empty = false;
  // The current frame is composed when the work images are first needed.
  workPending_ = !HeaderOnly;
  return true;
}

bool TGIFImage::EnsureWorkImages() {
  if (workPending_) {
    // Cleared before composing, so that a request for the work images made meanwhile does not
    // start the work again. If making them throws, later calls do not retry.
    workPending_ = false;
    MakeWorkImages();
    ComposeFrame();
  }
  return workImage_ != nullptr;
}

void TGIFImage::MakeWorkImages() {
  // Before any frame is composed the whole picture counts as transparent: black here and white in
  // the mask. An opaque GIF has no mask at all.
  workImage_ = FilledBitmap(Width, Height, BLACKNESS);
  maskImage_ = HasTransparency ? FilledBitmap(Width, Height, WHITENESS) : nullptr;
}

TBitmap* TGIFImage::WorkImage() {
  EnsureWorkImages();
  return workImage_.get();
}

TBitmap* TGIFImage::MaskImage() {
  EnsureWorkImages();
  return maskImage_.get();
}

// ---------------------------------------------------------------- lifetime

void TGIFImage::ResetFrames() {
  // Runs at the start of every parse, so it leaves the bytes in Data alone and only rewinds them.
  // Dither and Shown are not touched either, which lets choices made after the header pass survive
  // into the full pass.
  Empty = true;
  while (!frames_.empty()) frames_.pop_back();
  Data.SetPosition(0);
  CurrentFrame = 1;
  LoopCount = 1;
  Iteration = 1;
  SkipNextStep = true;
  ColorBits = 0;
  HasTransparency = false;
  Animated = false;
  workPending_ = false;
}

void TGIFImage::FreeAll() {
  ResetFrames();
  composedFirstFrame_.reset();
  firstFrameCopy_.reset();
  firstMaskCopy_.reset();
  BackgroundBuffer.reset();
  composed_.reset();
  maskImage_.reset();
  workImage_.reset();
}

// ---------------------------------------------------------------- the two passes

namespace {

// Both passes, from the header pass's decisions to the decoded frames.
template <class HeaderPass, class FullPass>
std::unique_ptr<TGIFImage> MakeGif(bool& SingleFrame, HeaderPass Header, FullPass Full) {
  // Stays true when the header pass fails. When only the full pass fails, it keeps what the header
  // pass found.
  SingleFrame = true;
  auto gif = std::make_unique<TGIFImage>();
  if (!Header(*gif)) return nullptr;
  gif->EnableAnimation(false);
  gif->SetShown(false);
  SingleFrame = !gif->Animated;
  // Must come between the passes, because each frame copies Dither before it is read. On an 8-bit
  // display a single-frame GIF with more than two colours is dithered; an animated one is not.
  if (DisplayBitsPerPixel() == 8 && gif->ColorBits > 1) gif->Dither = SingleFrame;
  if (!Full(*gif)) return nullptr;
  return gif;
}

}  // namespace

std::unique_ptr<TGIFImage> MakeGifFromFile(const std::string& FileName, bool& SingleFrame) {
  return MakeGif(
      SingleFrame, [&](TGIFImage& gif) { return gif.LoadGifHeaderFile(FileName); },
      [&](TGIFImage& gif) { return gif.LoadGifFile(FileName); });
}

std::unique_ptr<TGIFImage> MakeGifFromStream(bool& SingleFrame, TStream* Stream) {
  return MakeGif(
      SingleFrame, [&](TGIFImage& gif) { return gif.LoadGifHeaderStream(Stream); },
      [&](TGIFImage& gif) { return gif.LoadGifStream(Stream); });
}
