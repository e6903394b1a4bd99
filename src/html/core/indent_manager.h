#pragma once
// Float bands of one cell: for a Y being laid out or painted, where a line may
// start and where it must end.

#include <cstddef>
#include <set>
#include <vector>

class TObject;

// One band: from Top to Bottom (Top <= Y < Bottom) the usable width begins
// (left band) or ends (right band) at X, measured from the manager's left base.
struct IndentRec {
  int X;
  int Top;
  int Bottom;
  // Null marks a float, which applies to every content; otherwise the block that
  // opened the band, and the band applies only while that block is the current owner.
  const TObject* Owner;
  // Set only for the bands of floated blocks.
  bool BlockFloat;
};

class IndentManagerBasic {
 public:
  // Search sentinels and the bottom of a band that is still open.
  static constexpr int NoLeftBand = -99999;
  static constexpr int NoRightBand = 99999;
  static constexpr int OpenBandBottom = 9999999;

  IndentManagerBasic() = default;
  virtual ~IndentManagerBasic() = default;
  IndentManagerBasic(const IndentManagerBasic&) = delete;
  IndentManagerBasic& operator=(const IndentManagerBasic&) = delete;

  int AvailableWidth = 0;  // set by the cell before it lays out its content
  int ClipWidth = 0;       // recorded by the cell before it paints
  const TObject* CurrentOwner = nullptr;
  int LeftBase = 0;  // added to a band's X when an edge is reported
  int Width = 0;     // right limit when no right band applies (without the left base)

  void ClearBands();
  void SetLimits(int leftBase, int width);

  int LeftEdgeAt(int y) const;
  int RightEdgeAt(int y) const;
  // Edges for inline content: they ignore the bands that reach past a floated block
  // on the other side.
  int InlineLeftEdge(int y) const;
  int InlineRightEdge(int y) const;

  // Largest bottom of the owner-less bands of both sides; 0 when none.
  int FloatsBottom() const;
  // Per side, the largest owner-less bottom plus one; 0 for a side without one.
  void ClearBottoms(int& leftY, int& rightY) const;
  // The nearest owner-less band bottom below Y; Y itself when no float ends below,
  // so a caller must check for progress instead of looping on it.
  int NextBottomBelow(int y) const;

  int PushLeft(int x, int y);
  int PushRight(int x, int y);
  // The band then covers up to Y - 2.
  void EndLeft(int index, int y);
  void EndRight(int index, int y);

  // Adds a band with its full extent (float registrations); returns its index.
  int AddLeftBand(const IndentRec& band) { return Left.Add(band); }
  int AddRightBand(const IndentRec& band) { return Right.Add(band); }

  int LeftBandCount() const { return int(Left.Bands.size()); }
  int RightBandCount() const { return int(Right.Bands.size()); }
  const IndentRec& LeftBand(int index) const { return Left.Bands[std::size_t(index)]; }
  const IndentRec& RightBand(int index) const { return Right.Bands[std::size_t(index)]; }

 protected:
  // The bands of one side, indexed so that a query looks only at the bands of the
  // current owner and at the floats that can reach Y, not at every band of a long page.
  class BandSide {
   public:
    std::vector<IndentRec> Bands;  // in the order added; indexes stay valid

    int Add(const IndentRec& band);
    void SetBottom(int index, int bottom);
    void Clear();

    // Calls visit(band) for every band that applies at Y for the owner.
    template <class Visit>
    void ForEachAt(int y, const TObject* owner, Visit&& visit) const;

    int LargestFloatBottom() const { return FloatBottoms.empty() ? 0 : *FloatBottoms.rbegin(); }
    bool HasFloats() const { return !FloatBottoms.empty(); }
    // Smallest owner-less bottom greater than Y, or false when there is none.
    bool NextFloatBottom(int y, int& bottom) const;

   private:
    // Owner to the index of its latest band, by open addressing in a table of a power
    // of two: a long page opens bands for thousands of blocks, and a node for each made
    // adding and clearing them a good part of its layout.
    class OwnerTable {
     public:
      // Owner's entry, made with -1 when it has none.
      int& LatestOf(const TObject* Owner);
      int Find(const TObject* Owner) const;  // -1 when none
      void Clear();

     private:
      struct Entry {
        const TObject* Owner;
        int Latest;
      };
      std::vector<Entry> Slots;
      std::size_t Used = 0;
      std::size_t FirstSlot(const TObject* Owner) const;
      void Grow();
    };
    // The latest band of each owner, and for every band the owner's band before it
    // (-1 for the first): most owners open one band a side, so this costs one entry each.
    OwnerTable LatestOfOwner;
    std::vector<int> PreviousOfOwner;
    // Owner-less bands sorted by top, and over them a tree of the largest bottom of
    // each range: a query visits only the ranges that reach down to Y, so it costs
    // about the bands that cover Y, however many floats the page has.
    std::vector<int> FloatsByTop;
    std::vector<int> ReachTree;
    std::size_t TreeLeaves = 0;
    std::multiset<int> FloatBottoms;

    void RebuildTree();
    void UpdateLeaf(std::size_t pos);
    template <class Visit>
    void VisitReaching(std::size_t node, std::size_t lo, std::size_t hi, std::size_t end, int y,
                       Visit& visit) const;
  };

  BandSide Left;
  BandSide Right;
};
