#include "html/images/bitmap_cache.h"

#include <gtest/gtest.h>

namespace {

// A picture that counts how many of its kind are alive.
class CountedPicture : public TObject {
 public:
  CountedPicture() {
    ++alive;
    ++made;
  }
  ~CountedPicture() override { --alive; }
  static inline int alive = 0;
  static inline int made = 0;
};

class ImageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    CountedPicture::alive = 0;
    cache.SetSorted(true);
  }
  // One page load that shows the named pictures: the old page releases its uses, the cache
  // ages, then the new page checks its pictures out (or adds them).
  void LoadPage(const std::vector<std::string>& names) {
    for (const std::string& name : shown) {
      cache.ReleaseUse(name);
    }
    cache.AgeAndPurge();
    shown = names;
    for (const std::string& name : names) {
      int index = -1;
      if (cache.Find(name, index)) {
        cache.CheckOut(index);
      } else {
        cache.AddObject(name, new TBitmapItem(new CountedPicture, nullptr, NotTransp));
      }
    }
  }
  bool Holds(const std::string& name) {
    int index = -1;
    return cache.Find(name, index);
  }

  TStringBitmapList cache;
  std::vector<std::string> shown;
};

TEST_F(ImageCache, StartsWithAgeLimitFour) {
  EXPECT_EQ(TStringBitmapList().AgeLimit(), 4);
}

TEST_F(ImageCache, UnusedPictureIsFreedAtTheLimitPlusFirstLoad) {
  struct AgeCase {
    int limit;
    int loadsKept;  // loads after the one that showed it, with the picture still held
  };
  for (const AgeCase& c : {AgeCase{5, 5}, AgeCase{0, 0}, AgeCase{2, 2}}) {
    cache.Clear();
    shown.clear();
    cache.SetAgeLimit(c.limit);
    LoadPage({"A.GIF"});
    for (int i = 0; i < c.loadsKept; ++i) {
      LoadPage({});
      EXPECT_TRUE(Holds("A.GIF")) << c.limit << " load " << i + 1;
    }
    LoadPage({});
    EXPECT_FALSE(Holds("A.GIF")) << c.limit;
    EXPECT_EQ(CountedPicture::alive, 0) << c.limit;
  }
}

TEST_F(ImageCache, LimitZeroFreesEvenWhenTheNextPageShowsItAgain) {
  cache.SetAgeLimit(0);
  LoadPage({"A"});
  const int made = CountedPicture::made;
  LoadPage({"A"});
  ASSERT_TRUE(Holds("A"));
  EXPECT_EQ(CountedPicture::made, made + 1);  // loaded anew
  EXPECT_EQ(CountedPicture::alive, 1);
}

TEST_F(ImageCache, PictureInUseIsNeverPurged) {
  cache.SetAgeLimit(0);
  cache.AddObject("KEPT", new TBitmapItem(new CountedPicture, nullptr, NotTransp));
  for (int i = 0; i < 10; ++i) {
    cache.AgeAndPurge();
  }
  EXPECT_TRUE(Holds("KEPT"));
  cache.ReleaseUse("KEPT");
  cache.AgeAndPurge();
  EXPECT_FALSE(Holds("KEPT"));
}

TEST_F(ImageCache, LoweringTheLimitRemovesOldUnusedEntriesAtOnce) {
  cache.SetAgeLimit(10);
  LoadPage({"OLD", "BUSY"});
  cache.AddUse("BUSY");  // a copied document picture
  LoadPage({});
  LoadPage({});
  LoadPage({"NEW"});
  // OLD and BUSY are 3 loads old, NEW is 0.
  cache.SetAgeLimit(2);
  EXPECT_FALSE(Holds("OLD"));
  EXPECT_TRUE(Holds("BUSY"));
  EXPECT_TRUE(Holds("NEW"));
  EXPECT_EQ(cache.AgeLimit(), 2);
  EXPECT_EQ(CountedPicture::alive, 2);
}

TEST_F(ImageCache, NamesIgnoreCaseAndCheckOutResetsTheAge) {
  LoadPage({"Pic.BMP"});
  int index = -1;
  ASSERT_TRUE(cache.Find("PIC.bmp", index));
  cache.AgeAndPurge();
  EXPECT_EQ(cache.Item(index)->AgeCount, 1);
  EXPECT_EQ(cache.CheckOut(index), cache.Item(index)->MImage);
  EXPECT_EQ(cache.Item(index)->AgeCount, 0);
  EXPECT_EQ(cache.Item(index)->UseCount, 2);
}

TEST_F(ImageCache, ADuplicateNameIsNeitherDroppedNorLeaked) {
  // An unused entry is replaced by the new one.
  auto* first = new TBitmapItem(new CountedPicture, nullptr, NotTransp);
  cache.AddObject("X", first);
  cache.ReleaseUse("X");
  auto* second = new TBitmapItem(new CountedPicture, nullptr, NotTransp);
  const int index = cache.AddObject("x", second);
  EXPECT_EQ(cache.Item(index), second);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(CountedPicture::alive, 1);
  EXPECT_EQ(second->UseCount, 1);

  // An entry still in use stays beside the new one; look-ups find the new one.
  auto* third = new TBitmapItem(new CountedPicture, nullptr, NotTransp);
  cache.AddObject("X", third);
  EXPECT_EQ(cache.Count(), 2);
  int found = -1;
  ASSERT_TRUE(cache.Find("X", found));
  EXPECT_EQ(cache.Item(found), third);
  // Once both are released they age out; nothing is left behind.
  cache.ReleaseUse("X");
  cache.ReleaseUse("X");
  cache.SetAgeLimit(0);
  cache.AgeAndPurge();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(CountedPicture::alive, 0);
}

TEST_F(ImageCache, AddingTheSameItemAgainCountsAUse) {
  for (int released : {0, 1}) {
    auto* item = new TBitmapItem(new CountedPicture, nullptr, NotTransp);
    cache.AddObject("P", item);
    if (released) cache.ReleaseUse("P");
    cache.AddObject("p", item);
    EXPECT_EQ(cache.Count(), 1) << released;
    EXPECT_EQ(item->UseCount, 2 - released);
    EXPECT_EQ(CountedPicture::alive, 1);
    cache.Clear();
    EXPECT_EQ(CountedPicture::alive, 0);
  }
}

TEST_F(ImageCache, ClearAndDestructionFreeEveryItem) {
  {
    TStringBitmapList list;
    list.SetSorted(true);
    list.AddObject("A", new TBitmapItem(new CountedPicture, nullptr, NotTransp));
    list.AddObject("B", new TBitmapItem(new CountedPicture, nullptr, NotTransp));
    EXPECT_EQ(CountedPicture::alive, 2);
  }
  EXPECT_EQ(CountedPicture::alive, 0);
  cache.AddObject("C", new TBitmapItem(new CountedPicture, nullptr, NotTransp));
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(CountedPicture::alive, 0);
}

}  // namespace
