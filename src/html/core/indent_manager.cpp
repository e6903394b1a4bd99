/*
 * Answers where a line may start and end at a given Y, from bands kept apart for left and right.
 * Add files a band in the chain of its owner or, when it has none, among the floats, which are
 * sorted by top under a tree of largest bottoms. The edge queries go through ForEachAt, which
 * walks the chain of CurrentOwner and then searches the tree, so CurrentOwner matters both when a
 * band is pushed and when an edge is asked for. SetBottom closes a band and keeps the float
 * indexes in step.
 */
#include "html/core/indent_manager.h"

#include <algorithm>
#include <cstdint>

namespace {

// The smallest int, so an unused leaf never passes the test for reaching below a Y.
constexpr int NoReach = -2147483647 - 1;

}  // namespace

std::size_t IndentManagerBasic::BandSide::OwnerTable::FirstSlot(const TObject* Owner) const {
  std::uint64_t key = reinterpret_cast<std::uintptr_t>(Owner) * 0x9E3779B97F4A7C15ull;
  // The mask keeps only low bits, so the better mixed high half is folded into them.
  key ^= key >> 32;
  return std::size_t(key) & (Slots.size() - 1);
}

int& IndentManagerBasic::BandSide::OwnerTable::LatestOf(const TObject* Owner) {
  // At most half the slots fill, so a probe always meets an empty one and ends. With 16 slots and
  // 8 owners, 9 * 2 exceeds 16 and the table doubles. Growing moves the entries, so a returned
  // reference holds only until the next call.
  if ((Used + 1) * 2 > Slots.size()) Grow();
  for (std::size_t i = FirstSlot(Owner);; i = (i + 1) & (Slots.size() - 1)) {
    Entry& entry = Slots[i];
    if (entry.Owner == Owner) return entry.Latest;
    if (!entry.Owner) {
      entry = {Owner, -1};
      ++Used;
      return entry.Latest;
    }
  }
}

int IndentManagerBasic::BandSide::OwnerTable::Find(const TObject* Owner) const {
  // A table that was never filled has no slots, and the probe below would read outside it.
  if (Used == 0) return -1;
  for (std::size_t i = FirstSlot(Owner);; i = (i + 1) & (Slots.size() - 1)) {
    const Entry& entry = Slots[i];
    if (entry.Owner == Owner) return entry.Latest;
    if (!entry.Owner) return -1;
  }
}

void IndentManagerBasic::BandSide::OwnerTable::Clear() {
  if (Used == 0) return;
  std::fill(Slots.begin(), Slots.end(), Entry{nullptr, -1});
  Used = 0;
}

void IndentManagerBasic::BandSide::OwnerTable::Grow() {
  std::vector<Entry> old = std::move(Slots);
  Slots.assign(std::max<std::size_t>(16, old.size() * 2), Entry{nullptr, -1});
  // Every owner is entered again because its first slot depends on the table size; LatestOf counts
  // them anew.
  Used = 0;
  for (const Entry& entry : old)
    if (entry.Owner) LatestOf(entry.Owner) = entry.Latest;
}

int IndentManagerBasic::BandSide::Add(const IndentRec& band) {
  const int index = int(Bands.size());
  Bands.push_back(band);
  PreviousOfOwner.push_back(-1);
  // An owned band is only linked to its owner's previous one; it never enters the float indexes.
  if (band.Owner) {
    int& latest = LatestOfOwner.LatestOf(band.Owner);
    PreviousOfOwner.back() = latest;
    latest = index;
    return index;
  }
  FloatBottoms.insert(band.Bottom);
  // Bands mostly arrive in order of their tops; an earlier one is slotted in.
  auto at = std::upper_bound(FloatsByTop.begin(), FloatsByTop.end(), band.Top,
                             [this](int top, int i) { return top < Bands[std::size_t(i)].Top; });
  // Taken before the insert, which invalidates the iterator. An appended float changes one leaf
  // and its ancestors; one slotted in shifts the positions after it, and a 17th float outgrows 16
  // leaves, so both need a rebuild.
  const bool appended = at == FloatsByTop.end();
  FloatsByTop.insert(at, index);
  if (appended && FloatsByTop.size() <= TreeLeaves)
    UpdateLeaf(FloatsByTop.size() - 1);
  else
    RebuildTree();
  return index;
}

void IndentManagerBasic::BandSide::RebuildTree() {
  TreeLeaves = 16;
  while (TreeLeaves < FloatsByTop.size()) TreeLeaves *= 2;
  // The root is node 1, the children of n are 2n and 2n + 1, and the leaves start at TreeLeaves;
  // node 0 stays unused.
  ReachTree.assign(2 * TreeLeaves, NoReach);
  for (std::size_t i = 0; i < FloatsByTop.size(); ++i)
    ReachTree[TreeLeaves + i] = Bands[std::size_t(FloatsByTop[i])].Bottom;
  for (std::size_t node = TreeLeaves - 1; node > 0; --node)
    ReachTree[node] = std::max(ReachTree[2 * node], ReachTree[2 * node + 1]);
}

void IndentManagerBasic::BandSide::UpdateLeaf(std::size_t pos) {
  std::size_t node = TreeLeaves + pos;
  ReachTree[node] = Bands[std::size_t(FloatsByTop[pos])].Bottom;
  for (node /= 2; node > 0; node /= 2)
    ReachTree[node] = std::max(ReachTree[2 * node], ReachTree[2 * node + 1]);
}

void IndentManagerBasic::BandSide::SetBottom(int index, int bottom) {
  if (index < 0 || std::size_t(index) >= Bands.size()) return;
  IndentRec& band = Bands[std::size_t(index)];
  if (band.Owner) {
    band.Bottom = bottom;
    return;
  }
  // Erasing through an iterator removes one entry; erasing by value would also drop other floats
  // with the same bottom. The old bottom is needed here, so the band changes afterwards.
  FloatBottoms.erase(FloatBottoms.find(band.Bottom));
  FloatBottoms.insert(bottom);
  band.Bottom = bottom;
  // Tops never change, so the order still holds; the search finds the first float with this top
  // and the scan then passes over its equals.
  auto first = std::lower_bound(FloatsByTop.begin(), FloatsByTop.end(), band.Top,
                                [this](int i, int top) { return Bands[std::size_t(i)].Top < top; });
  auto it = std::find(first, FloatsByTop.end(), index);
  UpdateLeaf(std::size_t(it - FloatsByTop.begin()));
}

void IndentManagerBasic::BandSide::Clear() {
  Bands.clear();
  LatestOfOwner.Clear();
  PreviousOfOwner.clear();
  FloatsByTop.clear();
  ReachTree.clear();
  TreeLeaves = 0;
  FloatBottoms.clear();
}

// Visits the floats among the first end ones (those whose top is at or above Y)
// that reach below Y, descending only into ranges whose largest bottom does.
template <class Visit>
void IndentManagerBasic::BandSide::VisitReaching(std::size_t node, std::size_t lo, std::size_t hi,
                                                 std::size_t end, int y, Visit& visit) const {
  // Positions from end on start below Y, and a subtree whose largest bottom is at or above Y holds
  // no band covering it.
  if (lo >= end || ReachTree[node] <= y) return;
  if (hi - lo == 1) {
    visit(Bands[std::size_t(FloatsByTop[lo])]);
    return;
  }
  const std::size_t mid = (lo + hi) / 2;
  VisitReaching(2 * node, lo, mid, end, y, visit);
  VisitReaching(2 * node + 1, mid, hi, end, y, visit);
}

template <class Visit>
void IndentManagerBasic::BandSide::ForEachAt(int y, const TObject* owner, Visit&& visit) const {
  if (owner) {
    for (int i = LatestOfOwner.Find(owner); i >= 0; i = PreviousOfOwner[std::size_t(i)]) {
      const IndentRec& band = Bands[std::size_t(i)];
      if (band.Top <= y && y < band.Bottom) visit(band);
    }
  }
  if (FloatsByTop.empty()) return;
  auto end = std::upper_bound(FloatsByTop.begin(), FloatsByTop.end(), y,
                              [this](int top, int i) { return top < Bands[std::size_t(i)].Top; });
  VisitReaching(1, 0, TreeLeaves, std::size_t(end - FloatsByTop.begin()), y, visit);
}

bool IndentManagerBasic::BandSide::NextFloatBottom(int y, int& bottom) const {
  // Strictly greater, so a bottom equal to Y is not returned again.
  auto it = FloatBottoms.upper_bound(y);
  if (it == FloatBottoms.end()) return false;
  bottom = *it;
  return true;
}

void IndentManagerBasic::ClearBands() {
  Left.Clear();
  Right.Clear();
  CurrentOwner = nullptr;
}

void IndentManagerBasic::SetLimits(int leftBase, int width) {
  LeftBase = leftBase;
  Width = width;
  CurrentOwner = nullptr;
}

int IndentManagerBasic::LeftEdgeAt(int y) const {
  int x = NoLeftBand;
  Left.ForEachAt(y, CurrentOwner, [&](const IndentRec& band) { x = std::max(x, band.X); });
  // Without a band the edge is LeftBase alone, not the sentinel plus LeftBase.
  if (x == NoLeftBand) x = 0;
  return x + LeftBase;
}

int IndentManagerBasic::RightEdgeAt(int y) const {
  int x = NoRightBand;
  Right.ForEachAt(y, CurrentOwner, [&](const IndentRec& band) { x = std::min(x, band.X); });
  return x == NoRightBand ? Width : x + LeftBase;
}

int IndentManagerBasic::InlineLeftEdge(int y) const {
  // The nearest floated block on the right sets the limit first. With LeftBase 0 and such a block
  // at 300, left bands at 40 and 320 give 40, as the second is skipped.
  int limit = NoRightBand;
  Right.ForEachAt(y, CurrentOwner, [&](const IndentRec& band) {
    if (band.BlockFloat) limit = std::min(limit, band.X);
  });
  limit = limit == NoRightBand ? Width : limit + LeftBase;
  int x = NoLeftBand;
  Left.ForEachAt(y, CurrentOwner, [&](const IndentRec& band) {
    if (band.X < limit) x = std::max(x, band.X);
  });
  if (x == NoLeftBand) x = 0;
  return x + LeftBase;
}

int IndentManagerBasic::InlineRightEdge(int y) const {
  int limit = NoLeftBand;
  Left.ForEachAt(y, CurrentOwner, [&](const IndentRec& band) {
    if (band.BlockFloat) limit = std::max(limit, band.X);
  });
  if (limit == NoLeftBand) limit = 0;
  limit += LeftBase;
  int x = NoRightBand;
  Right.ForEachAt(y, CurrentOwner, [&](const IndentRec& band) {
    if (band.X > limit) x = std::min(x, band.X);
  });
  return x == NoRightBand ? Width : x + LeftBase;
}

int IndentManagerBasic::FloatsBottom() const {
  // An empty side reports 0, which would win over a negative bottom on the other side, so it is
  // left out.
  if (!Left.HasFloats()) return Right.LargestFloatBottom();
  if (!Right.HasFloats()) return Left.LargestFloatBottom();
  return std::max(Left.LargestFloatBottom(), Right.LargestFloatBottom());
}

void IndentManagerBasic::ClearBottoms(int& leftY, int& rightY) const {
  leftY = Left.HasFloats() ? Left.LargestFloatBottom() + 1 : 0;
  rightY = Right.HasFloats() ? Right.LargestFloatBottom() + 1 : 0;
}

int IndentManagerBasic::NextBottomBelow(int y) const {
  int left = 0, right = 0;
  const bool hasLeft = Left.NextFloatBottom(y, left);
  const bool hasRight = Right.NextFloatBottom(y, right);
  if (!hasLeft) return hasRight ? right : y;
  if (!hasRight) return left;
  return std::min(left, right);
}

int IndentManagerBasic::PushLeft(int x, int y) {
  // Without a current owner the band counts as a float, and its open bottom takes part in
  // FloatsBottom until EndLeft replaces it.
  return Left.Add({x, y, OpenBandBottom, CurrentOwner, false});
}

int IndentManagerBasic::PushRight(int x, int y) {
  return Right.Add({x, y, OpenBandBottom, CurrentOwner, false});
}

void IndentManagerBasic::EndLeft(int index, int y) {
  Left.SetBottom(index, y - 1);
}

void IndentManagerBasic::EndRight(int index, int y) {
  Right.SetBottom(index, y - 1);
}
