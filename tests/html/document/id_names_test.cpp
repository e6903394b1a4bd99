/*
 * Checks the list that maps names to objects without regard to case, and above all which of those
 * objects it frees. Tests file entries with AddObject or AddPositionName, turn a name into an
 * index with Find and read the object at that index. Positions belong to the list and die when
 * replaced, removed or cleared, which LoggedPos reports through a flag. Other objects are only
 * pointed at, so the tests keep them on the stack. The last test follows a name through a laid-out
 * document to a Y coordinate.
 */
#include "html/document/id_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "html/document/section_list.h"
#include "html/document/test_sections.h"
#include "platform/code_page.h"

namespace {

// The flag lies outside the object, so it can be read after the delete, and it must outlive the
// object because the destructor writes to it.
struct LoggedPos : TChPosObj {
  bool* Freed;
  LoggedPos(TSectionList* Doc, int Pos, bool* F) : TChPosObj(Doc, Pos), Freed(F) {}
  ~LoggedPos() override { *Freed = true; }
};

// Not a TChPosObj, so the list must never delete it. The 42 only serves to show that the object
// still answers after Clear.
struct Target : TIDObject {
  int DocumentY() override { return 42; }
};

TEST(IDNameList, NamesAreUniqueAndCaseInsensitiveTheLastWinning) {
  TIDNameList List(nullptr);
  bool FirstFreed = false;
  Target Second;
  List.AddObject("Top", new LoggedPos(nullptr, 5, &FirstFreed));
  List.AddObject("top", &Second);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Objects(0), &Second);
  EXPECT_TRUE(FirstFreed);

  // windows-1251 folding: Ё and ё, А and а are the same letters.
  List.AddPositionName("\xA8\xEB\xEA\xE0", 1);  // Ёлка
  // The two pairs lie at different distances in the code page, 0x10 between \xA8 and \xB8 but 0x20
  // between \xC0 and \xE0, so one fixed offset could not fold both.
  List.AddPositionName("\xB8\xCB\xCA\xC0", 2);  // ёЛКА
  ASSERT_EQ(List.Count(), 2);
  int Index = -1;
  ASSERT_TRUE(List.Find("\xB8\xEB\xEA\xE0", Index));
  // The name was filed with 1 and then with 2, and the later position is the one found.
  EXPECT_EQ(static_cast<TChPosObj*>(List.Objects(Index))->SourcePos, 2);

  // Sorted: lookups work whatever the insertion order.
  List.AddPositionName("b", 3);
  List.AddPositionName("A", 4);
  EXPECT_TRUE(List.Find("a", Index));
  EXPECT_TRUE(List.Find("B", Index));
  EXPECT_TRUE(List.Find("TOP", Index));

  // Clearing frees the owned positions and leaves other objects alone.
  bool LaterFreed = false;
  List.AddObject("later", new LoggedPos(nullptr, 9, &LaterFreed));
  List.Clear();
  EXPECT_TRUE(LaterFreed);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(Second.DocumentY(), 42);
}

TEST(IDNameList, RemoveObjectDropsEveryEntryOfIt) {
  TIDNameList List(nullptr);
  Target A, B;
  List.AddObject("one", &A);
  List.AddObject("two", &B);
  List.AddObject("three", &A);
  EXPECT_TRUE(List.HoldsObject(&A));
  // The result is the number of entries dropped, here "one" and "three". A second call finds
  // nothing and returns 0.
  EXPECT_EQ(List.RemoveObject(&A), 2);
  EXPECT_FALSE(List.HoldsObject(&A));
  EXPECT_EQ(List.RemoveObject(&A), 0);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Strings(0), "two");
  List.AddObject("TWO", &A);  // replacing an entry drops its old object's count
  EXPECT_FALSE(List.HoldsObject(&B));
  EXPECT_TRUE(List.HoldsObject(&A));
}

// Names registered, replaced and taken out in every order, the list read now
// and then: it always holds what registering them one at a time into a sorted
// list would, and frees each replaced or removed position once.
TEST(IDNameList, CollectedNamesReadAsIfEachHadBeenFiledAtOnce) {
  // Nine spellings of only six different names, so that replacements happen often.
  const char* const Pool[] = {"a", "A", "b", "\xA8\xEB", "\xB8\xCB", "c", "zz", "Zz", "m"};
  Target Objects[4];
  struct Entry {
    std::string Key;  // upper case
    TObject* Object;
    bool* Freed;  // for the positions the list owns
  };
  for (unsigned Seed = 1; Seed <= 40; ++Seed) {
    // Each flag has its own allocation, so its address holds while the vector grows. Flags is
    // declared before List and thus outlives it, which matters for positions that are freed only
    // with the list.
    std::vector<std::unique_ptr<bool>> Flags;
    std::vector<Entry> Model;
    TIDNameList List(nullptr);
    unsigned State = Seed;
    auto Next = [&](unsigned N) {
      // A fixed generator makes a failing seed repeatable. The upper bits are used because the low
      // ones of such a generator repeat in short cycles.
      State = State * 1103515245u + 12345u;
      return (State >> 16) % N;
    };
    for (int Step = 0; Step < 60; ++Step) {
      // Of ten values, 0 to 2 file a new owned position, 3 to 5 a shared object, 6 and 7 remove an
      // object, and 8 and 9 read the list. Several changes can thus pile up between two reads.
      const unsigned Op = Next(10);
      if (Op < 6) {
        const std::string Name = Pool[Next(9)];
        Entry E{platform::UpperCase1251(Name), &Objects[Next(4)], nullptr};
        if (Op < 3) {
          Flags.push_back(std::make_unique<bool>(false));
          E.Freed = Flags.back().get();
          E.Object = new LoggedPos(nullptr, Step, E.Freed);
        }
        std::erase_if(Model, [&](const Entry& M) { return M.Key == E.Key; });
        Model.push_back(E);
        List.AddObject(Name, E.Object);
      } else if (Op < 8) {
        TObject* Object = &Objects[Next(4)];
        // Picks an object that is surely held, often an owned position. The plain choice above may
        // name one that is not in the list.
        if (Op == 7 && !Model.empty()) Object = Model[Next(unsigned(Model.size()))].Object;
        std::erase_if(Model, [&](const Entry& M) { return M.Object == Object; });
        List.RemoveObject(Object);
      } else {
        ASSERT_EQ(List.Count(), int(Model.size())) << "seed " << Seed << " step " << Step;
        for (const Entry& M : Model) {
          int Index = -1;
          ASSERT_TRUE(List.Find(M.Key, Index)) << M.Key;
          EXPECT_EQ(List.Objects(Index), M.Object) << "seed " << Seed << " step " << Step;
        }
        // Strictly less proves both the order and that no name occurs twice.
        for (int I = 1; I < List.Count(); ++I)
          EXPECT_LT(List.CompareStrings(List.Strings(I - 1), List.Strings(I)), 0);
      }
      // Checked after each step, so a position freed too early is caught at the step that did it.
      for (const Entry& M : Model) {
        if (M.Freed) {
          EXPECT_FALSE(*M.Freed) << "seed " << Seed << " step " << Step;
        }
      }
    }
    ASSERT_EQ(List.Count(), int(Model.size()));
    // A position must be freed exactly when the model no longer holds it. List is still alive
    // here, so the held ones must not be freed yet.
    for (const auto& Flag : Flags) {
      const bool Held = std::any_of(Model.begin(), Model.end(),
                                    [&](const Entry& M) { return M.Freed == Flag.get(); });
      EXPECT_EQ(*Flag, !Held) << "seed " << Seed;
    }
  }
}

// The sections cover source 0 to 9 and 500 to 509, each 30 high. Position 505 lies in the second,
// which starts at Y 30. Position 100 falls in the gap and gives 0, as does a position without a
// document.
TEST(ChPosObj, DocumentYPlacesTheSourcePositionThroughTheDocument) {
  TSectionList Doc;
  Doc.AddSection(new TTestSection(&Doc, 10, 30, 0));
  Doc.AddSection(new TTestSection(&Doc, 10, 30, 500));
  int MaxWidth = 0, Curs = 0;
  Doc.ComputeLayout(nullptr, 0, 400, 400, MaxWidth, Curs);
  Doc.Names->AddPositionName("second", 505);
  Doc.Names->AddPositionName("nowhere", 100);
  int Index = -1;
  ASSERT_TRUE(Doc.Names->Find("SECOND", Index));
  EXPECT_EQ(static_cast<TIDObject*>(Doc.Names->Objects(Index))->DocumentY(), 30);
  ASSERT_TRUE(Doc.Names->Find("nowhere", Index));
  EXPECT_EQ(static_cast<TIDObject*>(Doc.Names->Objects(Index))->DocumentY(), 0);
  TChPosObj Orphan(nullptr, 3);
  EXPECT_EQ(Orphan.DocumentY(), 0);
}

}  // namespace
