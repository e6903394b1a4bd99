#pragma once
// TCanvas: drawing in device pixels on a bitmap, a control being painted or a printer page,
// with the class library's members and the device-context calls of the window system.
// Text arrives as bytes and is decoded with the code page of the font's charset.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/types.h"

class TBitmap;
class TRegion;

enum TPenStyle : uint8_t {
  psSolid,
  psDash,
  psDot,
  psDashDot,
  psDashDotDot,
  psClear,
  psInsideFrame
};
enum TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMerge,
  pmMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

class TPen : public TObject {
 public:
  void Assign(const TPen& source) { *this = source; }
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};

class TBrush : public TObject {
 public:
  void Assign(const TBrush& source) { *this = source; }
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// Text alignment flags (SetTextAlign).
enum : unsigned {
  TA_NOUPDATECP = 0,
  TA_UPDATECP = 1,
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
// Background modes (SetBkMode).
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
// ExtTextOut options.
enum : unsigned { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
// Region kinds returned by the clipping calls.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
// Raster operations (ternary codes of the window system).
enum : uint32_t {
  SRCCOPY = 0x00CC0020,
  SRCPAINT = 0x00EE0086,
  SRCAND = 0x008800C6,
  SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328,
  NOTSRCCOPY = 0x00330008,
  NOTSRCERASE = 0x001100A6,
  MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226,
  PATCOPY = 0x00F00021,
  PATPAINT = 0x00FB0A09,
  PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009,
  BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};
// Stretch modes (SetStretchBltMode); all stretch by nearest pixel here.
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
// Mapping modes.
enum : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };
// GetDeviceCaps indices.
enum : int {
  TECHNOLOGY = 2,
  HORZSIZE = 4,
  VERTSIZE = 6,
  HORZRES = 8,
  VERTRES = 10,
  BITSPIXEL = 12,
  PLANES = 14,
  NUMCOLORS = 24,
  RASTERCAPS = 38,
  LOGPIXELSX = 88,
  LOGPIXELSY = 90,
  SIZEPALETTE = 104,
  PHYSICALWIDTH = 110,
  PHYSICALHEIGHT = 111,
  PHYSICALOFFSETX = 112,
  PHYSICALOFFSETY = 113,
};
enum : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
enum : int { RC_PALETTE = 0x0100, RC_STRETCHBLT = 0x0800, RC_BITBLT = 0x0001 };

namespace platform {
struct CanvasImpl;
}

class TCanvas : public TObject {
 public:
  // A canvas with no surface: drawing does nothing, measuring uses the screen.
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // Objects owned by the canvas; change them in place or with Assign.
  TFont* Font() { return &font_; }
  TPen* Pen() { return &pen_; }
  TBrush* Brush() { return &brush_; }
  const TFont* Font() const { return &font_; }
  const TPen* Pen() const { return &pen_; }
  const TBrush* Brush() const { return &brush_; }
  void SetFont(const TFont& font) { font_.Assign(font); }

  // ---- class library members
  // Draws with Font's colour; the background is Brush's colour unless Brush is bsClear.
  // Moves the pen position to the end of the text, as the class library does.
  void TextOut(int x, int y, std::string_view text);
  // TextOut clipped to r (and filled with the brush unless bsClear).
  void TextRect(const TRect& r, int x, int y, std::string_view text);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);
  TSize TextExtent(std::string_view text);
  void FillRect(const TRect& r);
  // One-pixel frame in the brush colour.
  void FrameRect(const TRect& r);
  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Polygon(const std::vector<TPoint>& points);
  void Polyline(const std::vector<TPoint>& points);
  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y), without the end point, and moves there.
  void LineTo(int x, int y);
  TPoint PenPos() const;
  void SetPenPos(TPoint p) { MoveTo(p.x, p.y); }
  // Draws the bitmap at (x, y); a Transparent bitmap leaves its transparent colour out.
  void Draw(int x, int y, TBitmap* bitmap);
  void StretchDraw(const TRect& r, TBitmap* bitmap);
  // Copies source's area with CopyMode.
  void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);
  uint32_t CopyMode() const;
  void SetCopyMode(uint32_t rop);
  // Pixel of a bitmap canvas (logical coordinates); clNone outside or without pixels.
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);
  // The clip box in logical coordinates (the whole surface when nothing clips).
  TRect ClipRect();
  // Whether the canvas has a surface to draw on.
  bool HandleAllocated() const;

  // ---- device-context calls
  bool GetTextMetrics(TTextMetric& tm);
  std::string GetTextFace();
  bool GetTextExtentPoint32(std::string_view text, TSize& size);
  // How many characters fit into maxExtent (fit, may be null) and the extent of each prefix
  // (dx[i] = width of the first i+1 characters, may be null, text.size() entries).
  bool GetTextExtentExPoint(std::string_view text, int maxExtent, int* fit, int* dx, TSize& size);
  // The advances of the 256 characters of the selected font, without the character extra;
  // the table stays valid while the font lasts.
  const int* CharWidths();
  // Draws with the context's text colour, background mode and colour and text alignment. As
  // with the class library's canvas, a change of Font's colour since the last SetTextColor
  // becomes the text colour, and a change of Brush since the last SetBkColor or SetBkMode
  // becomes the background colour and mode (bsClear transparent).
  // ETO_OPAQUE fills rect with the background colour; ETO_CLIPPED clips to rect. dx, when
  // given, holds the advance of each character (text.size() entries).
  bool ExtTextOut(int x, int y, unsigned options, const TRect* rect, std::string_view text,
                  const int* dx = nullptr);
  unsigned SetTextAlign(unsigned align);
  unsigned GetTextAlign() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  TColor SetTextColor(TColor color);
  TColor GetTextColor() const;
  TColor SetBkColor(TColor color);
  TColor GetBkColor() const;
  // Extra pixels after each character (SetTextCharacterExtra).
  int SetTextCharacterExtra(int extra);
  int GetTextCharacterExtra() const;

  // Clipping; rectangles in logical coordinates. Results are region kinds.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  // Replaces the clip by r in device pixels; null removes clipping.
  int SelectClipRect(const TRect* r);
  int GetClipBox(TRect& r);
  // Replaces the clip by a region in device pixels (as the window system takes it); null
  // removes clipping.
  int SelectClipRgn(const TRegion* region);
  // The clip region in device pixels; false when nothing clips.
  bool GetClipRgn(TRegion& region);
  // Fills a region (device pixels offset by the mapping) with the brush colour.
  void FillRgn(const TRegion& region, TColor color);
  bool PtVisible(int x, int y);
  bool RectVisible(const TRect& r);
  // Saves clip, origins, mapping, colours, modes, alignment, font, pen and brush; returns a
  // level (> 0). RestoreDC takes a level or -1 for the last save.
  int SaveDC();
  bool RestoreDC(int level);

  // Bit-block transfers between canvases in logical coordinates. A monochrome destination takes
  // white where the source has the source's background colour; a monochrome source becomes the
  // destination's text colour (black bits) and background colour (white bits).
  bool BitBlt(int x, int y, int width, int height, TCanvas* source, int sx, int sy, uint32_t rop);
  bool StretchBlt(int x, int y, int width, int height, TCanvas* source, int sx, int sy,
                  int sourceWidth, int sourceHeight, uint32_t rop);
  // Raster operation with the brush as the pattern (PATCOPY, PATINVERT, DSTINVERT,
  // BLACKNESS, WHITENESS).
  bool PatBlt(int x, int y, int width, int height, uint32_t rop);
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;
  // Dotted frame drawn by inverting pixels; drawing it twice removes it.
  void DrawFocusRect(const TRect& r);

  // Coordinate mapping: device = (logical - window origin) * viewport extent / window extent +
  // viewport origin. MM_TEXT keeps the extents 1:1.
  int SetMapMode(int mode);
  int GetMapMode() const;
  bool SetWindowOrgEx(int x, int y, TPoint* old = nullptr);
  bool GetWindowOrgEx(TPoint& p) const;
  bool SetViewportOrgEx(int x, int y, TPoint* old = nullptr);
  bool GetViewportOrgEx(TPoint& p) const;
  bool OffsetWindowOrgEx(int dx, int dy, TPoint* old = nullptr);
  bool SetWindowExtEx(int x, int y, TSize* old = nullptr);
  bool SetViewportExtEx(int x, int y, TSize* old = nullptr);
  TPoint LogicalToDevice(TPoint p) const;
  TPoint DeviceToLogical(TPoint p) const;

  int GetDeviceCaps(int index) const;
  // True for a printer page.
  bool IsPrinter() const;
  // Pixel size of the surface (0 without one).
  int DeviceWidth() const;
  int DeviceHeight() const;

  // Platform internals (the Qt side); not for use outside src/platform/.
  platform::CanvasImpl* Impl() { return d_.get(); }

 private:
  TFont font_;
  TPen pen_;
  TBrush brush_;
  std::unique_ptr<platform::CanvasImpl> d_;
};

namespace platform {
// A canvas for measuring text on the screen (96 pixels per inch); never draw on it.
TCanvas* ScreenCanvas();
}  // namespace platform
