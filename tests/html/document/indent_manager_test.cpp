#include "html/core/indent_manager.h"

#include <gtest/gtest.h>

#include "html/document/indent_manager.h"
#include "html/document/inline_objects.h"

namespace {

// Owners are compared by identity only.
struct Owners {
  int a = 0, b = 0;
  const TObject* A = reinterpret_cast<const TObject*>(&a);
  const TObject* B = reinterpret_cast<const TObject*>(&b);
};

TEST(IndentManagerBasic, EmptyManagerAnswersTheLimits) {
  IndentManagerBasic m;
  m.SetLimits(7, 300);
  EXPECT_EQ(m.LeftEdgeAt(50), 7);
  EXPECT_EQ(m.RightEdgeAt(50), 300);
  EXPECT_EQ(m.InlineLeftEdge(50), 7);
  EXPECT_EQ(m.InlineRightEdge(50), 300);
  EXPECT_EQ(m.FloatsBottom(), 0);
  int l = -1, r = -1;
  m.ClearBottoms(l, r);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(m.NextBottomBelow(123), 123);
}

TEST(IndentManagerBasic, BandCoversTopButNotBottom) {
  IndentManagerBasic m;
  m.SetLimits(0, 500);
  m.AddLeftBand({40, 10, 20, nullptr, false});
  m.AddRightBand({400, 10, 20, nullptr, false});
  struct Case {
    int y, left, right;
  };
  for (Case c : {Case{9, 0, 500}, Case{10, 40, 400}, Case{19, 40, 400}, Case{20, 0, 500}}) {
    EXPECT_EQ(m.LeftEdgeAt(c.y), c.left) << c.y;
    EXPECT_EQ(m.RightEdgeAt(c.y), c.right) << c.y;
  }
  m.SetLimits(100, 600);  // the left base shifts both band edges, not the bare width
  EXPECT_EQ(m.LeftEdgeAt(15), 140);
  EXPECT_EQ(m.RightEdgeAt(15), 500);
  EXPECT_EQ(m.RightEdgeAt(25), 600);
}

TEST(IndentManagerBasic, EndedBandStopsOneAboveTheGivenY) {
  IndentManagerBasic m;
  m.SetLimits(0, 500);
  const int i = m.PushLeft(30, 100);
  EXPECT_EQ(m.LeftBand(i).Bottom, IndentManagerBasic::OpenBandBottom);
  EXPECT_EQ(m.LeftEdgeAt(5000), 30);
  m.EndLeft(i, 200);
  EXPECT_EQ(m.LeftBand(i).Bottom, 199);
  EXPECT_EQ(m.LeftEdgeAt(198), 30);
  EXPECT_EQ(m.LeftEdgeAt(199), 0);
  const int j = m.PushRight(450, 100);
  m.EndRight(j, 300);
  EXPECT_EQ(m.RightEdgeAt(298), 450);
  EXPECT_EQ(m.RightEdgeAt(299), 500);
}

TEST(IndentManagerBasic, OwnedBandsApplyOnlyToTheirOwner) {
  Owners o;
  IndentManagerBasic m;
  m.SetLimits(0, 500);
  m.CurrentOwner = o.A;
  const int a = m.PushLeft(20, 0);
  m.CurrentOwner = o.B;
  m.PushLeft(10, 0);
  m.AddLeftBand({5, 0, 50, nullptr, false});  // a float counts for every owner
  EXPECT_EQ(m.LeftEdgeAt(10), 10);
  m.CurrentOwner = o.A;
  EXPECT_EQ(m.LeftEdgeAt(10), 20);
  m.CurrentOwner = nullptr;
  EXPECT_EQ(m.LeftEdgeAt(10), 5);
  // Owned bands, open or ended, never count as floats.
  m.EndLeft(a, 80);
  EXPECT_EQ(m.FloatsBottom(), 50);
  int l = 0, r = 0;
  m.ClearBottoms(l, r);
  EXPECT_EQ(l, 51);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(m.NextBottomBelow(50), 50);
  EXPECT_EQ(m.NextBottomBelow(49), 50);
  m.SetLimits(0, 500);
  EXPECT_EQ(m.CurrentOwner, nullptr);
  m.CurrentOwner = o.A;
  m.ClearBands();
  EXPECT_EQ(m.CurrentOwner, nullptr);
  EXPECT_EQ(m.LeftBandCount(), 0);
  EXPECT_EQ(m.LeftEdgeAt(10), 0);
}

TEST(IndentManagerBasic, InlineEdgesIgnoreBandsPastAFloatedBlock) {
  IndentManagerBasic m;
  m.SetLimits(0, 500);
  m.AddRightBand({300, 0, 100, nullptr, true});  // floated block on the right from 300
  m.AddLeftBand({320, 0, 100, nullptr, false});  // reaches past it
  m.AddLeftBand({50, 0, 100, nullptr, false});
  EXPECT_EQ(m.LeftEdgeAt(10), 320);
  EXPECT_EQ(m.InlineLeftEdge(10), 50);
  m.AddLeftBand({300, 0, 100, nullptr, false});  // exactly at the limit: ignored too
  EXPECT_EQ(m.InlineLeftEdge(10), 50);

  IndentManagerBasic n;
  n.SetLimits(0, 500);
  n.AddLeftBand({200, 0, 100, nullptr, true});
  n.AddRightBand({150, 0, 100, nullptr, false});
  n.AddRightBand({450, 0, 100, nullptr, false});
  EXPECT_EQ(n.RightEdgeAt(10), 150);
  EXPECT_EQ(n.InlineRightEdge(10), 450);
  EXPECT_EQ(n.InlineRightEdge(150), 500);
}

TEST(IndentManagerBasic, NextBottomBelowLooksAtBottomsOnly) {
  IndentManagerBasic m;
  m.SetLimits(0, 500);
  m.AddLeftBand({40, 300, 400, nullptr, false});  // starts below Y
  m.AddRightBand({400, 0, 250, nullptr, false});
  m.AddRightBand({400, 0, 120, nullptr, false});
  EXPECT_EQ(m.NextBottomBelow(100), 120);
  EXPECT_EQ(m.NextBottomBelow(120), 250);
  EXPECT_EQ(m.NextBottomBelow(250), 400);
  EXPECT_EQ(m.NextBottomBelow(400), 400);
  EXPECT_EQ(m.FloatsBottom(), 400);
}

// Floats added out of order and bands ended later must still be found.
TEST(IndentManagerBasic, FloatIndexSurvivesOutOfOrderBands) {
  IndentManagerBasic m;
  m.SetLimits(0, 1000);
  for (int i = 0; i < 50; ++i) m.AddLeftBand({i, i * 100, i * 100 + 50, nullptr, false});
  m.AddLeftBand({500, 1000, 1100, nullptr, false});  // earlier top than the last ones
  const int open = m.PushLeft(700, 2000);            // owner-less open band
  EXPECT_EQ(m.LeftEdgeAt(1020), 500);
  EXPECT_EQ(m.LeftEdgeAt(1060), 500);
  EXPECT_EQ(m.LeftEdgeAt(4920), 700);
  m.EndLeft(open, 3000);
  EXPECT_EQ(m.LeftEdgeAt(2500), 700);
  EXPECT_EQ(m.LeftEdgeAt(3000), 30);
  EXPECT_EQ(m.LeftEdgeAt(4920), 49);
  EXPECT_EQ(m.LeftEdgeAt(4960), 0);
  EXPECT_EQ(m.FloatsBottom(), 4950);
  EXPECT_EQ(m.NextBottomBelow(2050), 2150);
}

TEST(IndentManager, FloatsRegisterAgainstTheInlineEdges) {
  IndentManager m;
  m.SetLimits(0, 500);
  TFloatingObj left, right, middle;
  for (TFloatingObj* o : {&left, &right, &middle}) {
    o->ObjectWidth = 50;
    o->ObjectHeight = 30;
    o->LeftSpace = o->RightSpace = 3;
    o->TopSpace = o->BottomSpace = 2;
  }
  left.Alignment = ALeft;
  right.Alignment = ARight;
  middle.Alignment = AMiddle;
  m.AddLeftBand({20, 0, 1000, nullptr, false});
  m.AddFloatingImage(100, &left);
  EXPECT_EQ(left.FloatX, 23);
  EXPECT_EQ(m.LeftEdgeAt(100), 76);
  EXPECT_EQ(m.LeftEdgeAt(133), 76);
  EXPECT_EQ(m.LeftEdgeAt(134), 20);
  m.AddFloatingImage(100, &right);
  EXPECT_EQ(m.RightEdgeAt(100), 444);
  EXPECT_EQ(right.FloatX, 447);
  const int bands = m.LeftBandCount() + m.RightBandCount();
  m.AddFloatingImage(100, &middle);
  m.AddFloatingImage(100, nullptr);
  EXPECT_EQ(m.LeftBandCount() + m.RightBandCount(), bands);

  // A floated block on the right hides left bands that reach past it from inline content.
  IndentManager b;
  b.SetLimits(0, 500);
  b.AddFloatingBlock(0, 200, ARight, 50);  // outer width 200: from X 300
  EXPECT_EQ(b.RightEdgeAt(10), 300);
  EXPECT_TRUE(b.RightBand(0).BlockFloat);
  EXPECT_EQ(b.RightBand(0).Owner, nullptr);
  b.AddFloatingBlock(0, 120, ALeft, 50);  // right outer edge 120
  EXPECT_EQ(b.LeftEdgeAt(49), 120);
  EXPECT_EQ(b.LeftEdgeAt(50), 0);
  b.AddLeftBand({350, 0, 50, nullptr, false});
  EXPECT_EQ(b.LeftEdgeAt(10), 350);
  EXPECT_EQ(b.InlineLeftEdge(10), 120);
}

}  // namespace
