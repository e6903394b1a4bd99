/*
 * Fills a document with coloured bands, finds them again among its other sections, and paints the
 * viewer's surface into a bitmap for tests to read.
 */
#include "viewer_fixture.h"

#include "html/viewer/paint_panel.h"

namespace viewer_test {

// Neighbouring bands get clearly different colours: band 0 is (40, 0, 255) and band 1 is (93, 97,
// 224).
TColor BandColor(int i) {
  return RGB(static_cast<uint8_t>(40 + (i * 53) % 200), static_cast<uint8_t>((i * 97) % 256),
             static_cast<uint8_t>(255 - (i * 31) % 200));
}

void FillBands(TPageViewer& viewer, int count, int height) {
  TSectionList* doc = viewer.Document();
  for (int i = 0; i < count; ++i) doc->AddSection(new TBandSection(doc, height, BandColor(i)));
}

int BandCount(TSectionList* doc) {
  int n = 0;
  for (int i = 0; i < doc->Count(); ++i) n += dynamic_cast<TBandSection*>(doc->Items(i)) ? 1 : 0;
  return n;
}

TBandSection* BandAt(TSectionList* doc, int i) {
  for (int k = 0; k < doc->Count(); ++k) {
    // The index counts down on bands only, because other sections fail the test before i-- is
    // reached.
    if (auto* band = dynamic_cast<TBandSection*>(doc->Items(k)); band && i-- == 0) return band;
  }
  return nullptr;
}

std::unique_ptr<TBitmap> Snapshot(TPageViewer& viewer) {
  TPaintPanel* surface = viewer.PaintPanel();
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(surface->Width(), surface->Height());
  surface->PaintRectTo(bitmap->Canvas(), Rect(0, 0, surface->Width(), surface->Height()));
  return bitmap;
}

}  // namespace viewer_test
