#include "html/viewer/paint_panel.h"

#include "html/document/section_list.h"
#include "html/style/colors.h"
#include "html/viewer/page_viewer.h"
#include "platform/bitmap.h"
#include "platform/exceptions.h"

namespace {

// Draws the picture at (x, y) the way its mask asks for.
void DrawPicture(TCanvas* canvas, int x, int y, TBitmap* picture, TBitmap* mask) {
  const int w = picture->Width();
  const int h = picture->Height();
  if (!mask) {
    canvas->BitBlt(x, y, w, h, picture->Canvas(), 0, 0, SRCCOPY);
    return;
  }
  canvas->BitBlt(x, y, w, h, picture->Canvas(), 0, 0, SRCINVERT);
  canvas->BitBlt(x, y, w, h, mask->Canvas(), 0, 0, SRCAND);
  canvas->BitBlt(x, y, w, h, picture->Canvas(), 0, 0, SRCPAINT);
}

}  // namespace

TPaintPanel::TPaintPanel(TWinControl* parent, TPageViewer* viewer)
    : TCustomControl(parent), viewer_(viewer) {
  // Every paint covers its whole rectangle, so the window system need not erase it first.
  EraseBackground = false;
}

void TPaintPanel::Paint() {
  if (viewer_->InLayout()) return;
  viewer_->UpdateBorder();
  TCanvas* window = Canvas();
  window->SetFont(*Font());
  window->Brush()->Color = Color();
  PaintRectTo(window, window->ClipRect());
}

void TPaintPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && shift.Contains(ssDouble)) {
    // The window system has given the surface the focus with this press; keys go to the
    // viewer, as after the first one.
    viewer_->SetFocus();
    shift.Exclude(ssDouble);
    viewer_->DoubleClickSelect(x, y, shift);
    return;
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TPaintPanel::PaintRectTo(TCanvas* target, const TRect& r) {
  if (viewer_->InLayout() || r.Width() <= 0 || r.Height() <= 0) return;
  // Only the exposed rectangle is buffered, never the whole surface.
  TBitmap buffer;
  buffer.SetSize(r.Width(), r.Height());
  TCanvas* work = buffer.Canvas();
  work->SetFont(*Font());
  // Surface coordinates draw into the buffer unchanged.
  work->SetWindowOrgEx(r.Left, r.Top);
  struct TUnbind {
    TPaintPanel* p;
    ~TUnbind() { p->work_canvas_ = nullptr; }
  } unbind{this};
  work_canvas_ = work;
  paint_rect_ = r;
  PaintBackground(work);
  if (OnPaint) OnPaint(this);
  work->SetWindowOrgEx(0, 0);
  target->BitBlt(r.Left, r.Top, r.Width(), r.Height(), work, 0, 0, SRCCOPY);
}

void TPaintPanel::PaintBackground(TCanvas* canvas) {
  if (!canvas || !canvas->HandleAllocated()) return;
  const TRect r = paint_rect_;
  canvas->Brush()->Color = Color() | PaletteRgbFlag;
  canvas->Brush()->Style = bsSolid;
  TSectionList* doc = viewer_->Document();
  if (doc && doc->ImagesShown && !doc->IsPrintCopy && doc->BackgroundPicture) {
    bool tiled = false;
    try {
      tiled = TileBackground(canvas, r, viewer_->ScrollY());
    } catch (const Exception&) {
      tiled = false;
    }
    if (tiled) return;
  }
  canvas->FillRect(r);
}

bool TPaintPanel::TileBackground(TCanvas* canvas, const TRect& r, int y0) {
  TSectionList* doc = viewer_->Document();
  TBitmap* picture = doc->BackgroundPicture;
  TBitmap* mask = doc->BackgroundMask;
  const int w = picture->Width();
  const int h = picture->Height();
  // An empty picture would never advance the tiling.
  if (w <= 0 || h <= 0) return false;

  // Tiles are anchored to the document, so the background scrolls with the text.
  int x = -(viewer_->HScrollPos() % w);
  int y = -(y0 % h);
  while (y < r.Top) y += h;
  while (x < r.Left) x += w;
  const bool full = y + h <= r.Bottom && (x + w <= r.Right || (x == r.Left && w >= r.Width()));
  const int anchorX = x;
  const int anchorY = y;
  x -= w;
  y -= h;

  if (mask) canvas->FillRect(r);
  if (full) DrawPicture(canvas, anchorX, anchorY, picture, mask);
  for (int row = y; row < r.Bottom; row += h) {
    for (int col = x; col < r.Right; col += w) {
      if (full) {
        if (row == anchorY && col == anchorX) continue;
        canvas->CopyRect(Bounds(col, row, w, h), canvas, Bounds(anchorX, anchorY, w, h));
      } else {
        DrawPicture(canvas, col, row, picture, mask);
      }
    }
  }
  return true;
}
