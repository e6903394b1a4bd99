#include "html/document/id_names.h"

#include <gtest/gtest.h>

#include "html/document/section_list.h"
#include "html/document/test_sections.h"

namespace {

struct LoggedPos : TChPosObj {
  bool* Freed;
  LoggedPos(TSectionList* Doc, int Pos, bool* F) : TChPosObj(Doc, Pos), Freed(F) {}
  ~LoggedPos() override { *Freed = true; }
};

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
  List.AddPositionName("\xB8\xCB\xCA\xC0", 2);  // ёЛКА
  ASSERT_EQ(List.Count(), 2);
  int Index = -1;
  ASSERT_TRUE(List.Find("\xB8\xEB\xEA\xE0", Index));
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
  EXPECT_EQ(List.RemoveObject(&A), 2);
  EXPECT_FALSE(List.HoldsObject(&A));
  EXPECT_EQ(List.RemoveObject(&A), 0);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List.Strings(0), "two");
  List.AddObject("TWO", &A);  // replacing an entry drops its old object's count
  EXPECT_FALSE(List.HoldsObject(&B));
  EXPECT_TRUE(List.HoldsObject(&A));
}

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
