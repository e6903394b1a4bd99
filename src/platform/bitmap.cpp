/*
 * Keeps a picture as an image in its native pixel format and, while a canvas draws on a format
 * other than 32-bit RGB, as a 32-bit working copy too. PaintSurface makes that copy on demand;
 * SyncNative converts it back and drops it, so code that reads or replaces native pixels calls
 * SyncNative first. Loading from a file or a stream ends in LoadFromMemory, which decodes the
 * bytes and passes the image to SetBitmapImage to settle layout and palette.
 */
#include "platform/bitmap.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "platform/canvas_impl.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/memory_stream.h"
#include "platform/qt_bridge.h"

namespace {

constexpr uint64_t kMaxBitmapFileBytes = 512ull * 1024 * 1024;
// Palette handles are plain counter values. Zero means no palette, so counting starts at 1.
std::atomic<uintptr_t> gNextPalette{1};
// 96 pixels per inch.
constexpr int kDotsPerMeter = 3780;

// pf4bit and pf8bit share a layout of one byte per pixel; just the format field and the palette
// tell them apart.
QImage::Format NativeFormat(TPixelFormat f) {
  switch (f) {
    case pf1bit:
      return QImage::Format_Mono;
    case pf4bit:
    case pf8bit:
      return QImage::Format_Indexed8;
    case pf24bit:
      return QImage::Format_BGR888;
    default:
      return QImage::Format_RGB32;
  }
}

// Judges by the image alone: an indexed one with 16 colours or fewer counts as pf4bit, even if it
// came from an 8-bit source.
TPixelFormat FormatOfImage(const QImage& img) {
  switch (img.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      return pf1bit;
    case QImage::Format_Indexed8:
      return img.colorCount() <= 16 ? pf4bit : pf8bit;
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
      return pf24bit;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      return pf32bit;
    default:
      return pfDevice;
  }
}

// The 64-bit parameters keep the product of two int sides from overflowing. The limit of 16777216
// per side also stops a long, thin bitmap whose pixel count would pass.
void CheckSize(int64_t w, int64_t h) {
  if (w < 0 || h < 0 || w * h > platform::kMaxBitmapPixels || w > (1 << 24) || h > (1 << 24))
    throw EOutOfResources("Bitmap too large (" + std::to_string(w) + " x " + std::to_string(h) +
                          ")");
}

QVector<QRgb> ToColorTable(const std::vector<TColor>& colors) {
  QVector<QRgb> t;
  for (TColor c : colors) {
    TColor v = ColorToRGB(c);
    t.push_back(qRgb(GetRValue(v), GetGValue(v), GetBValue(v)));
  }
  return t;
}

// The 8-bit palette has 216 cube colours, with red running fastest, and 40 greys, 256 in all.
// White occurs twice, at 215 and at 255.
std::vector<TColor> DefaultPalette(TPixelFormat f) {
  if (f == pf1bit) return {clBlack, clWhite};
  std::vector<TColor> p;
  if (f == pf4bit) {
    // The 16 colours of the window system's standard palette.
    p = {clBlack, clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clSilver,
         clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    return p;
  }
  // A 6x6x6 colour cube and a grey ramp.
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r)
        p.push_back(RGB(uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)));
  for (int i = 0; i < 40; ++i) {
    uint8_t v = uint8_t(i * 255 / 39);
    p.push_back(RGB(v, v, v));
  }
  return p;
}

// Converts to a native format; monochrome takes white where the pixel is bright.
QImage ConvertTo(const QImage& src, TPixelFormat f, const std::vector<TColor>& palette) {
  QImage::Format nf = NativeFormat(f);
  // Indexed and monochrome images are converted even when the layout already matches, because the
  // palette passed in may differ from their own.
  if (src.format() == nf && nf != QImage::Format_Indexed8 && nf != QImage::Format_Mono) return src;
  QImage rgb = src.convertToFormat(QImage::Format_RGB32);
  QImage out;
  if (nf == QImage::Format_Mono) {
    out = QImage(rgb.size(), QImage::Format_Mono);
    QVector<QRgb> table = ToColorTable(palette.size() >= 2 ? palette : DefaultPalette(pf1bit));
    table.resize(2);
    out.setColorTable(table);
    // Each pixel takes the nearer of the two entries by brightness.
    bool oneIsBright = qGray(table[1]) >= qGray(table[0]);
    // For black and white the split is (0 + 255 + 1) / 2 = 128, so grey 127 goes to black and 128
    // to white.
    int split = (qGray(table[0]) + qGray(table[1]) + 1) / 2;
    for (int y = 0; y < rgb.height(); ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      uchar* o = out.scanLine(y);
      std::memset(o, 0, size_t(out.bytesPerLine()));
      for (int x = 0; x < rgb.width(); ++x) {
        // The lower bound of 1 matters when both entries are black: the split is then 0, and black
        // pixels would otherwise count as bright.
        bool bright = qGray(in[x]) >= std::max(1, split);
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. If entry 0 is the
        // brighter one, the dark pixels get the set bits.
        if (bright == oneIsBright) o[x >> 3] |= uchar(0x80 >> (x & 7));
      }
    }
  } else if (nf == QImage::Format_Indexed8) {
    // Without dithering an area of one colour maps to one palette entry.
    out = rgb.convertToFormat(QImage::Format_Indexed8, ToColorTable(palette),
                              Qt::ThresholdDither | Qt::AvoidDither);
  } else {
    out = rgb.convertToFormat(nf);
  }
  out.setDotsPerMeterX(kDotsPerMeter);
  out.setDotsPerMeterY(kDotsPerMeter);
  return out;
}

}  // namespace

namespace platform {

// Returns null for an empty bitmap. A pointer to the working copy holds until the next SyncNative,
// which frees its pixels; calls before that return the same copy, so drawing adds up.
QImage* BitmapImpl::PaintSurface() {
  if (img.isNull()) return nullptr;
  if (NativeIsRgb32()) return &img;
  if (!workCurrent) {
    work = img.convertToFormat(QImage::Format_RGB32);
    workCurrent = true;
  }
  return &work;
}

void BitmapImpl::SyncNative() {
  // The canvas lets go first, since the surface it may be drawing on is converted and freed below.
  if (canvas) canvas->Impl()->Release();
  if (!workCurrent) return;
  // This can lose colours: what was painted on an indexed bitmap is mapped to its palette here.
  img = ConvertTo(work, format, palette);
  workCurrent = false;
  work = QImage();
}

QImage& BitmapImage(TBitmap* bitmap) {
  bitmap->Impl()->SyncNative();
  return bitmap->Impl()->img;
}

// Even a const bitmap may have its native image rebuilt here, so that finished drawing is seen.
const QImage& BitmapImage(const TBitmap* bitmap) {
  bitmap->Impl()->SyncNative();
  return bitmap->Impl()->img;
}

void SetBitmapImage(TBitmap* bitmap, const QImage& image) {
  // Throws before anything in the bitmap has changed.
  CheckSize(image.width(), image.height());
  BitmapImpl* d = bitmap->Impl();
  d->SyncNative();
  TPixelFormat f = FormatOfImage(image);
  if (f == pf1bit || f == pf4bit || f == pf8bit) {
    d->palette.clear();
    for (QRgb c : image.colorTable())
      d->palette.push_back(RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))));
    if (d->palette.empty()) d->palette = DefaultPalette(f);
    if (d->paletteHandle == 0) d->paletteHandle = gNextPalette++;
  }
  d->format = f;
  // The stored layout has to be the one NativeFormat gives for f, so alpha is dropped and a Mono
  // image with reversed bit order is converted.
  if (f == pf1bit && image.format() != QImage::Format_Mono)
    d->img = image.convertToFormat(QImage::Format_Mono);
  else if (f == pf24bit && image.format() != QImage::Format_BGR888)
    d->img = image.convertToFormat(QImage::Format_BGR888);
  else if (f == pf32bit || f == pfDevice)
    d->img = image.convertToFormat(QImage::Format_RGB32);
  else
    d->img = image;
  // Replaces the resolution the source came with; the caller's image keeps its own, as QImage
  // copies its data on the first change.
  d->img.setDotsPerMeterX(kDotsPerMeter);
  d->img.setDotsPerMeterY(kDotsPerMeter);
}

// Takes the working copy as it is instead of converting it back, which spares the work and the
// loss of colours to the palette.
QImage BitmapRgb32(const TBitmap* bitmap) {
  BitmapImpl* d = bitmap->Impl();
  if (d->canvas) d->canvas->Impl()->Release();
  if (d->workCurrent) return d->work;
  if (d->NativeIsRgb32()) return d->img;
  return d->img.convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform

// ---------------------------------------------------------------- TBitmap

TBitmap::TBitmap() : d_(std::make_unique<platform::BitmapImpl>()) {
  d_->owner = this;
}

TBitmap::~TBitmap() {
  // The canvas holds a raw pointer to d_, so it is detached while d_ still exists.
  if (d_->canvas) platform::DetachCanvas(d_->canvas.get());
}

void TBitmap::Assign(const TBitmap* source) {
  if (source == this) return;
  d_->SyncNative();
  // A null source empties the picture but leaves format, palette and transparency as they were.
  if (source == nullptr) {
    d_->img = QImage();
    return;
  }
  source->d_->SyncNative();
  // A deep copy, so that writing through ScanLine on one bitmap does not reach the other.
  d_->img = source->d_->img.copy();
  d_->format = source->d_->format;
  d_->handleType = source->d_->handleType;
  d_->transparent = source->d_->transparent;
  d_->transparentColor = source->d_->transparentColor;
  d_->transparentMode = source->d_->transparentMode;
  d_->palette = source->d_->palette;
  // The copy gets a number of its own, and a source without a handle gives a copy without one.
  d_->paletteHandle = source->d_->paletteHandle ? gNextPalette++ : 0;
}

int TBitmap::Width() const {
  return d_->img.width();
}
int TBitmap::Height() const {
  return d_->img.height();
}
void TBitmap::SetWidth(int width) {
  SetSize(width, Height());
}
void TBitmap::SetHeight(int height) {
  SetSize(Width(), height);
}

void TBitmap::SetSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  CheckSize(width, height);
  if (width == Width() && height == Height()) return;
  d_->SyncNative();
  // One zero side empties the bitmap, and both sides then read as 0. SetWidth on an empty bitmap
  // therefore has no effect; leaving the empty state takes a SetSize with both sides.
  if (width == 0 || height == 0) {
    d_->img = QImage();
    return;
  }
  QImage img(width, height, NativeFormat(d_->format));
  // QImage reports a failed allocation as a null image. The old picture is still in place when
  // this throws.
  if (img.isNull()) throw EOutOfResources("Out of system resources");
  if (img.format() == QImage::Format_Mono || img.format() == QImage::Format_Indexed8) {
    if (d_->palette.empty()) d_->palette = DefaultPalette(d_->format);
    img.setColorTable(ToColorTable(d_->palette));
    // White is the last entry of the default palettes.
    int white = 0;
    // The last match wins, so the default 8-bit palette fills with 255, not 215. A palette without
    // white fills with entry 0.
    for (size_t i = 0; i < d_->palette.size(); ++i)
      if (ColorToRGB(d_->palette[i]) == clWhite) white = int(i);
    img.fill(uint(white));
    if (d_->paletteHandle == 0) d_->paletteHandle = gNextPalette++;
  } else {
    img.fill(Qt::white);
  }
  img.setDotsPerMeterX(kDotsPerMeter);
  img.setDotsPerMeterY(kDotsPerMeter);
  if (!d_->img.isNull()) {
    // Keep what still fits, row by row in the native layout.
    int rows = std::min(height, d_->img.height());
    int bytes = std::min(img.bytesPerLine(), d_->img.bytesPerLine());
    if (img.format() == d_->img.format()) {
      // Rounding to whole bytes, not to the row's padded length, keeps old padding out of new
      // pixels. Widening a 24-bit row from 3 to 5 pixels copies 9 bytes of its 12.
      int keepBytes = int(std::min<int64_t>(
          bytes, BytesPerScanline(std::min(width, d_->img.width()), img.depth(), 8)));
      // For a kept width of 10, pixels 10 to 15 lie in the copied second byte and are whitened
      // below, as far as the new width reaches.
      int keepWidth = std::min(width, d_->img.width());
      for (int y = 0; y < rows; ++y) {
        std::memcpy(img.scanLine(y), d_->img.constScanLine(y), size_t(keepBytes));
        // A monochrome row's last byte also carried the old padding bits: new pixels are white.
        if (img.format() == QImage::Format_Mono)
          for (int x = keepWidth; x < std::min(width, (keepWidth + 7) / 8 * 8); ++x)
            img.setPixel(x, y,
                         uint(std::max(0, int(img.colorTable().indexOf(qRgb(255, 255, 255))))));
      }
    }
  }
  d_->img = img;
}

bool TBitmap::Empty() const {
  return d_->img.isNull() || Width() == 0 || Height() == 0;
}

TPixelFormat TBitmap::PixelFormat() const {
  return d_->format;
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == pf15bit || format == pf16bit || format == pfCustom) format = pf24bit;
  if (format == d_->format) return;
  // Must come before the format changes: SyncNative converts pending drawing by the format and
  // palette still in force.
  d_->SyncNative();
  if (format == pf1bit || format == pf4bit || format == pf8bit) {
    // An indexed target starts from the default palette; colours set earlier are not carried over.
    d_->palette = DefaultPalette(format);
    if (d_->paletteHandle == 0) d_->paletteHandle = gNextPalette++;
  }
  d_->format = format;
  if (!d_->img.isNull()) d_->img = ConvertTo(d_->img, format, d_->palette);
}

bool TBitmap::Monochrome() const {
  return d_->format == pf1bit;
}
// Switching off ends in pfDevice, whatever the format was before, and leaves a bitmap that is not
// monochrome alone.
void TBitmap::SetMonochrome(bool value) {
  if (value)
    SetPixelFormat(pf1bit);
  else if (d_->format == pf1bit)
    SetPixelFormat(pfDevice);
}

TBitmapHandleType TBitmap::HandleType() const {
  return d_->handleType;
}
void TBitmap::SetHandleType(TBitmapHandleType type) {
  d_->handleType = type;
}

bool TBitmap::Transparent() const {
  return d_->transparent;
}
void TBitmap::SetTransparent(bool value) {
  d_->transparent = value;
}

// Without a fixed colour the bottom left pixel decides, so drawing there changes the answer. An
// empty bitmap gives clDefault.
TColor TBitmap::TransparentColor() const {
  if (d_->transparentMode == tmFixed && d_->transparentColor != clDefault)
    return d_->transparentColor;
  if (Empty()) return clDefault;
  const QImage& img = platform::BitmapImage(this);
  QRgb c = img.pixel(0, img.height() - 1);
  return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

void TBitmap::SetTransparentColor(TColor color) {
  d_->transparentColor = color;
  d_->transparentMode = color == clDefault ? tmAuto : tmFixed;
}

TTransparentMode TBitmap::TransparentMode() const {
  return d_->transparentMode;
}
void TBitmap::SetTransparentMode(TTransparentMode mode) {
  // Choosing tmFixed keeps the stored colour; as long as that is clDefault, TransparentColor still
  // goes by the pixel.
  d_->transparentMode = mode;
  if (mode == tmAuto) d_->transparentColor = clDefault;
}

std::vector<TColor> TBitmap::PaletteColors() const {
  return d_->palette;
}

void TBitmap::SetPaletteColors(const std::vector<TColor>& colors) {
  // Pending drawing is mapped to the old palette first. The pixels then keep their indexes and
  // change colour with the entries.
  d_->SyncNative();
  d_->palette =
      std::vector<TColor>(colors.begin(), colors.begin() + std::min<size_t>(colors.size(), 256));
  d_->paletteHandle = d_->palette.empty() ? 0 : gNextPalette++;
  if (!d_->img.isNull() &&
      (d_->img.format() == QImage::Format_Mono || d_->img.format() == QImage::Format_Indexed8)) {
    QVector<QRgb> t = ToColorTable(d_->palette);
    // Short palettes are padded with black so that any index a pixel can hold has a colour, 256 of
    // them for pf4bit too.
    int need = d_->img.format() == QImage::Format_Mono ? 2 : 256;
    while (t.size() < need) t.push_back(qRgb(0, 0, 0));
    d_->img.setColorTable(t);
  }
}

HPALETTE TBitmap::Palette() const {
  return d_->paletteHandle;
}

// Gives up the number but keeps the colours; a later change of format or palette can assign a new
// one.
HPALETTE TBitmap::ReleasePalette() {
  HPALETTE h = d_->paletteHandle;
  d_->paletteHandle = 0;
  return h;
}

TCanvas* TBitmap::Canvas() {
  if (!d_->canvas) {
    d_->canvas = std::make_unique<TCanvas>();
    // The canvas finds its surface through this raw pointer. It is made once and lives as long as
    // the bitmap.
    d_->canvas->Impl()->bitmap = d_.get();
  }
  return d_->canvas.get();
}

// Row 0 is the top one, in the native layout, and a row outside the bitmap gives null. The pointer
// goes stale when the image is replaced, as by the SyncNative after drawing on a bitmap that needs
// a working copy.
uint8_t* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= Height()) return nullptr;
  d_->SyncNative();
  return d_->img.scanLine(row);
}

const uint8_t* TBitmap::ScanLine(int row) const {
  if (row < 0 || row >= Height()) return nullptr;
  d_->SyncNative();
  return d_->img.constScanLine(row);
}

int TBitmap::ScanLineBytes() const {
  return d_->img.isNull() ? 0 : int(d_->img.bytesPerLine());
}

void TBitmap::LoadFromMemory(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 2 || data[0] != 'B' || data[1] != 'M')
    throw EInvalidGraphic("Bitmap image is not valid");
  // The bytes are not copied, so data has to stay in place until the reader is done, which is
  // within this call.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  // A negative height marks rows stored top-down; the reader gives it as it stands.
  QSize s = reader.size();
  // INT_MIN has no positive counterpart in an int; it stays negative and is refused by the next
  // check.
  if (s.height() < 0 && s.height() > INT_MIN) s.setHeight(-s.height());
  if (!s.isValid()) throw EInvalidGraphic("Bitmap image is not valid");
  // Checks the size the header states before the pixels are decoded and memory is taken for them.
  CheckSize(s.width(), s.height());
  QImage img;
  if (!reader.read(&img) || img.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
  // The file's own depth decides the pixel format, as the class library keeps it.
  uint16_t bits = size >= 30 ? uint16_t(data[28] | (data[29] << 8)) : 24;
  // Other depths, 16 for example, are kept as pf24bit, and so is a file too short to hold the
  // depth field.
  TPixelFormat f = bits == 1    ? pf1bit
                   : bits == 4  ? pf4bit
                   : bits == 8  ? pf8bit
                   : bits == 32 ? pf32bit
                                : pf24bit;
  // The decoder may deliver full colour for a low depth; there are no palette indexes to keep
  // then.
  if ((f == pf1bit || f == pf4bit || f == pf8bit) && img.format() != QImage::Format_Mono &&
      img.format() != QImage::Format_Indexed8)
    f = pf24bit;
  if (f == pf1bit && img.format() != QImage::Format_Mono)
    img = img.convertToFormat(QImage::Format_Mono);
  if (f == pf24bit) img = img.convertToFormat(QImage::Format_BGR888);
  if (f == pf32bit) img = img.convertToFormat(QImage::Format_RGB32);
  platform::SetBitmapImage(this, img);
  // Comes last because SetBitmapImage goes by the image: it would call an 8-bit file with 16
  // colours pf4bit, and a 32-bit one pfDevice.
  d_->format = f;
}

void TBitmap::LoadFromFile(const std::string& fileName) {
  std::string bytes;
  if (!platform::ReadFileBytes(fileName, kMaxBitmapFileBytes, bytes))
    throw EInOutError("Cannot open file \"" + fileName + "\"");
  LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void TBitmap::LoadFromStream(TStream* stream) {
  if (stream == nullptr) throw EInvalidGraphic("Bitmap image is not valid");
  int64_t start = stream->Position();
  int64_t left = std::max<int64_t>(0, stream->Size() - start);
  uint8_t head[14] = {};
  int64_t got = stream->Read(head, 14);
  // The size is stored low byte first: 0x36, 0x04, 0, 0 give 1078. The top byte is widened before
  // its shift so that it cannot reach an int's sign bit.
  int64_t stated =
      got == 14 ? int64_t(head[2] | (head[3] << 8) | (head[4] << 16)) | (int64_t(head[5]) << 24)
                : 0;
  // A believable size leaves whatever follows the bitmap unread in the stream. A size below 14 or
  // beyond the end means taking all that is left.
  int64_t take = stated >= 14 && stated <= left ? stated : left;
  if (uint64_t(take) > kMaxBitmapFileBytes) throw EOutOfResources("Bitmap too large");
  std::string bytes(size_t(take), '\0');
  // The header was consumed above but belongs to the bytes LoadFromMemory expects.
  stream->SetPosition(start);
  int64_t n = take > 0 ? stream->Read(bytes.data(), take) : 0;
  // A short or failed read cuts the buffer to what arrived; fewer than two bytes are then refused
  // as no bitmap.
  bytes.resize(size_t(std::max<int64_t>(0, n)));
  LoadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void TBitmap::SaveToFile(const std::string& fileName) const {
  d_->SyncNative();
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  // Encoding goes to memory first, so a failure here, as with an empty bitmap, leaves an existing
  // file untouched.
  if (!d_->img.save(&buffer, "BMP")) throw EInOutError("Cannot write \"" + fileName + "\"");
  if (!platform::WriteFileBytes(fileName, std::string(out.constData(), size_t(out.size()))))
    throw EInOutError("Cannot create file \"" + fileName + "\"");
}

int64_t BytesPerScanline(int64_t width, int bitCount, int alignBits) {
  if (width <= 0 || bitCount <= 0 || alignBits <= 0) return 0;
  int64_t bits = width * bitCount;
  // Rounds up to the alignment: 3 pixels of 24 bits are 72 bits, which become 96 at an alignment
  // of 32, or 12 bytes.
  return ((bits + alignBits - 1) / alignBits) * alignBits / 8;
}
