/*
 * Pins down how a set of horizontal bands narrows the space for content at a given Y. A band holds
 * an X over a half-open range of Y, and the left edge is the largest X that applies while the
 * right edge is the smallest. A band with an owner counts only while CurrentOwner matches it, so
 * the tests set that shared field before they push or query. Most tests set the limits, add bands
 * by hand and check worked numbers; one random test compares the manager with a plain scan, and
 * the last covers floating images and blocks.
 */
#include "html/core/indent_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "html/document/indent_manager.h"
#include "html/document/inline_objects.h"

namespace {

// Owners are compared by identity only.
struct Owners {
  int a = 0, b = 0;
  // This is the address of an int, not a real object, so it must never be dereferenced. A copied
  // Owners would still point at the ints of the original.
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
  // With no bottom below Y the answer is Y itself, which is how a caller can tell that nothing
  // further down ends.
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
  // The returned index names the band for the later EndLeft call.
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
  // Owner B gets the larger of its own 10 and the float's 5; the 20 belongs to A and is skipped.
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
  // ClearBottoms answers one more than the lowest float bottom, 50 + 1, while FloatsBottom gives
  // 50 itself. A side without floats stays at 0.
  EXPECT_EQ(l, 51);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(m.NextBottomBelow(50), 50);
  EXPECT_EQ(m.NextBottomBelow(49), 50);
  m.SetLimits(0, 500);
  EXPECT_EQ(m.CurrentOwner, nullptr);
  m.CurrentOwner = o.A;
  m.ClearBands();
  // The owner was A just before, so ClearBands itself resets it along with the bands.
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
  // The block float at 300 sets a ceiling: 320 is dropped and 50 is the largest X left. The plain
  // edge above still counts 320.
  EXPECT_EQ(m.InlineLeftEdge(10), 50);
  m.AddLeftBand({300, 0, 100, nullptr, false});  // exactly at the limit: ignored too
  EXPECT_EQ(m.InlineLeftEdge(10), 50);

  IndentManagerBasic n;
  n.SetLimits(0, 500);
  n.AddLeftBand({200, 0, 100, nullptr, true});
  n.AddRightBand({150, 0, 100, nullptr, false});
  n.AddRightBand({450, 0, 100, nullptr, false});
  EXPECT_EQ(n.RightEdgeAt(10), 150);
  // The mirrored case: the left block at 200 discards the right band at 150, so 450 is the
  // smallest that remains.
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
  // A bottom equal to Y is not below it, so the lowest bottom answers itself.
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
  // The ended band now stops at 2999, so at 3000 only float 30, covering 3000 to 3049, applies.
  EXPECT_EQ(m.LeftEdgeAt(3000), 30);
  EXPECT_EQ(m.LeftEdgeAt(4920), 49);
  EXPECT_EQ(m.LeftEdgeAt(4960), 0);
  EXPECT_EQ(m.FloatsBottom(), 4950);
  // Float 20 ends exactly at 2050 and does not count; float 21 ends at 2150, before the ended
  // band's 2999.
  EXPECT_EQ(m.NextBottomBelow(2050), 2150);
}

// The indexed queries against a plain scan of every band, on random pages.
TEST(IndentManagerBasic, IndexedQueriesMatchAPlainScan) {
  // A fixed seed and wrapping unsigned arithmetic give the same pages on each run, so a failure
  // can be repeated. The shift drops the low bits, which repeat quickly in this kind of generator.
  uint32_t seed = 99;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % uint32_t(n));
  };
  Owners o;
  const TObject* owners[] = {nullptr, o.A, o.B};
  for (int round = 0; round < 40; ++round) {
    IndentManagerBasic m;
    m.SetLimits(next(3) * 10, 500);
    std::vector<IndentRec> left, right;
    for (int step = 0; step < 200; ++step) {
      const int kind = next(6);
      const bool isLeft = next(2) == 0;
      std::vector<IndentRec>& mine = isLeft ? left : right;
      if (kind <= 1) {
        const int top = next(2000);
        IndentRec band{next(500), top, top + 1 + next(300), owners[next(3)], next(4) == 0};
        (isLeft ? m.AddLeftBand(band) : m.AddRightBand(band));
        // The mirror vectors grow in step with the manager, so an index means the same band in
        // both.
        mine.push_back(band);
      } else if (kind == 2) {
        m.CurrentOwner = owners[next(3)];
        const int x = next(500), y = next(2000);
        (isLeft ? m.PushLeft(x, y) : m.PushRight(x, y));
        mine.push_back({x, y, IndentManagerBasic::OpenBandBottom, m.CurrentOwner, false});
      } else if (kind == 3 && !mine.empty()) {
        // The chosen band may be an added one or already ended, and Y may lie above its Top. Such
        // a band then covers no Y, yet its Bottom still counts if it has no owner.
        const int i = next(int(mine.size())), y = next(2300);
        (isLeft ? m.EndLeft(i, y) : m.EndRight(i, y));
        mine[size_t(i)].Bottom = y - 1;
      } else {
        m.CurrentOwner = owners[next(3)];
        const int y = next(2400);
        auto applies = [&](const IndentRec& b) {
          return b.Top <= y && y < b.Bottom && (!b.Owner || b.Owner == m.CurrentOwner);
        };
        int l = IndentManagerBasic::NoLeftBand, r = IndentManagerBasic::NoRightBand;
        for (const IndentRec& b : left)
          if (applies(b)) l = std::max(l, b.X);
        for (const IndentRec& b : right)
          if (applies(b)) r = std::min(r, b.X);
        EXPECT_EQ(m.LeftEdgeAt(y), (l == IndentManagerBasic::NoLeftBand ? 0 : l) + m.LeftBase);
        EXPECT_EQ(m.RightEdgeAt(y),
                  r == IndentManagerBasic::NoRightBand ? m.Width : r + m.LeftBase);
        int below = y, floats = INT_MIN;
        for (const auto* side : {&left, &right}) {
          int best = INT32_MAX;
          for (const IndentRec& b : *side)
            if (!b.Owner) {
              floats = std::max(floats, b.Bottom);
              if (b.Bottom > y) best = std::min(best, b.Bottom);
            }
          // A found bottom is always greater than y, so below == y can only mean that no earlier
          // side supplied one.
          if (best != INT32_MAX) below = below == y ? best : std::min(below, best);
        }
        EXPECT_EQ(m.NextBottomBelow(y), below);
        EXPECT_EQ(m.FloatsBottom(), floats == INT_MIN ? 0 : floats);
      }
    }
  }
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
  // The band starts at the existing edge 20 and adds 3 + 50 + 3, giving 76. Its height is 2 + 30 +
  // 2, so it ends at 134.
  EXPECT_EQ(m.LeftEdgeAt(100), 76);
  EXPECT_EQ(m.LeftEdgeAt(133), 76);
  EXPECT_EQ(m.LeftEdgeAt(134), 20);
  m.AddFloatingImage(100, &right);
  EXPECT_EQ(m.RightEdgeAt(100), 444);
  // The outer left edge is 500 - 56 = 444, and the left space of 3 puts the image at 447.
  EXPECT_EQ(right.FloatX, 447);
  const int bands = m.LeftBandCount() + m.RightBandCount();
  m.AddFloatingImage(100, &middle);
  m.AddFloatingImage(100, nullptr);
  // A middle-aligned image and a null one register no band.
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
  // The right block at 300 hides the band at 350, while the left block's own edge of 120 still
  // counts.
  EXPECT_EQ(b.InlineLeftEdge(10), 120);
}

}  // namespace
