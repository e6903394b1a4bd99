#pragma once
// A viewer test bed: coloured band sections that stand in for page content, page
// files in a temporary folder and an offscreen snapshot of the drawing surface.

#include <functional>
#include <memory>
#include <string>

#include "html/document/section_base.h"
#include "html/document/section_list.h"
#include "html/viewer/page_viewer.h"
#include "platform/bitmap.h"
#include "scratch_folder.h"

namespace viewer_test {

// A section of a fixed height (or a height that depends on the width it gets) that
// paints itself as one solid band across the surface (nothing for clNone).
class TBandSection : public TSectionBase {
 public:
  TBandSection(TSectionList* doc, int height, TColor color, bool registers = true)
      : TSectionBase(doc), Height(height), Color(color), Registers(registers) {}
  ~TBandSection() override {
    if (FreedFlag) *FreedFlag = true;
  }

  int ComputeLayout(TCanvas*, int, int Y, int, int, int Width, int, IndentManager*, int& MaxWidth,
                    int& Curs) override {
    LastWidth = Width;
    FlowHeight = HeightFor ? HeightFor(Width) : Height;
    FirstPos = Curs;
    TopY = PaintTop = LayoutY = Y;
    ExtentHeight = FlowHeight;
    BottomY = PaintBottom = Y + FlowHeight;
    MaxWidth = ContentWidth > 0 ? ContentWidth : Width;
    if (OnLayout) OnLayout();
    return FlowHeight;
  }

  int PaintContent(TCanvas* canvas, const TRect& clip, IndentManager*, int, int, int) override {
    const int top = LayoutY - Document->ScrollTop;
    const int bottom = top + FlowHeight;
    const TRect r =
        Rect(clip.Left, std::max(top, clip.Top), clip.Right, std::min(bottom, clip.Bottom));
    if (r.Top < r.Bottom && Color != clNone) {
      canvas->Brush()->Color = Color;
      canvas->Brush()->Style = bsSolid;
      canvas->FillRect(r);
    }
    return LayoutY + FlowHeight;
  }

  void RegisterPositions() override {
    if (Registers) TSectionBase::RegisterPositions();
  }

  int Height;
  TColor Color;
  bool Registers;
  int LastWidth = -1;
  // The width reported as the widest line (0: the width given).
  int ContentWidth = 0;
  std::function<int(int)> HeightFor;
  std::function<void()> OnLayout;
  bool* FreedFlag = nullptr;
};

// A folder of page files that disappears with the test.
using TTempFolder = ScratchFolder;

// The colour of band i of a test document.
TColor BandColor(int i);

// The bands among the document's top-level sections (the reader may add others).
int BandCount(TSectionList* doc);
TBandSection* BandAt(TSectionList* doc, int i);

// Adds `count` bands of `height` pixels to the document and lays it out again.
void FillBands(TPageViewer& viewer, int count, int height);

// What the drawing surface shows now, painted offscreen.
std::unique_ptr<TBitmap> Snapshot(TPageViewer& viewer);

}  // namespace viewer_test
