/*
 * Checks that TFreeList deletes its items first to last, on Clear and on destruction, while its
 * base TPtrList only drops the pointers, using Tracked objects that log their Id when destroyed.
 */
#include "html/core/free_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tracked {
  std::vector<int>* Log;
  int Id;
  Tracked(std::vector<int>* L, int I) : Log(L), Id(I) {}
  ~Tracked() { Log->push_back(Id); }
};

TEST(FreeList, FreesItemsFirstToLast) {
  std::vector<int> Freed;
  {
    TFreeList<Tracked> List;
    for (int I = 1; I <= 3; ++I) List.Add(new Tracked(&Freed, I));
    List.Clear();
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(Freed, (std::vector<int>{1, 2, 3}));
    List.Add(new Tracked(&Freed, 4));
    List.Add(new Tracked(&Freed, 5));
  }
  EXPECT_EQ(Freed, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(FreeList, BaseClearOnlyEmpties) {
  std::vector<int> Freed;
  Tracked Kept(&Freed, 9);
  {
    TFreeList<Tracked> List;
    List.Add(&Kept);
    // Kept is on the stack, so the list must be emptied without deleting before its own destructor
    // runs, which would otherwise delete Kept.
    List.TPtrList<Tracked>::Clear();
    EXPECT_EQ(List.Count(), 0);
  }
  EXPECT_TRUE(Freed.empty());
}

TEST(PtrList, RemoveTakesOutTheLastEqualEntry) {
  int A = 1, B = 2;
  TPtrList<int> List;
  List.Add(&A);
  List.Add(&B);
  List.Add(&A);
  // The list is A, B, A: the search runs from the end and gives the index removed, or -1 if there
  // is none.
  EXPECT_EQ(List.Remove(&A), 2);
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(List.IndexOf(&B), 1);
  EXPECT_EQ(List.Remove(&B), 1);
  EXPECT_EQ(List.Remove(&B), -1);
  EXPECT_EQ(List.RemoveIf([&](int* P) { return P == &A; }), 1);
  EXPECT_TRUE(List.Empty());
}

}  // namespace
