#include "core/base_list.h"
#include "core/base_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace orv {
namespace {

// Ownership is the list's type: an owning list takes and gives only unique_ptr, so handing it
// a bare pointer does not compile, and a plain list cannot be told to own.
template <class L> constexpr bool kTakesRaw = requires(L& List, TObject* Item) { List.Add(Item); };
template <class L> constexpr bool kInsertsRaw =
    requires(L& List, TObject* Item) { List.Insert(0, Item); };
template <class L> constexpr bool kPutsRaw = requires(L& List, TObject* Item) { List.Put(0, Item); };
template <class L> constexpr bool kExtractsRaw =
    requires(L& List, TObject* Item) { { List.Extract(Item) } -> std::same_as<TObject*>; };
template <class L> constexpr bool kSwitchesOwnership =
    requires(L& List) { List.SetOwnsObjects(false); };

static_assert(!kTakesRaw<TObjectList> && !kTakesRaw<TBaseList>);
static_assert(!kInsertsRaw<TObjectList> && !kPutsRaw<TObjectList>);
static_assert(!kExtractsRaw<TObjectList> && !kExtractsRaw<TBaseList>);
static_assert(!kSwitchesOwnership<TObjectList> && !kSwitchesOwnership<TList>);
static_assert(kTakesRaw<TList> && kTakesRaw<TBaseViewList> && kExtractsRaw<TList>);
static_assert(!std::is_base_of_v<TList, TObjectList> && !std::is_base_of_v<TObjectList, TList>,
              "a reference list handed to code that adds must never be an owning one");

class TCountedItem : public TBaseObject {
public:
  explicit TCountedItem(int& Deaths, int Tag = 0) : FDeaths(Deaths), Tag(Tag) {}
  ~TCountedItem() override { ++FDeaths; }
  int& FDeaths;
  int Tag;
};

struct ListsTest : ::testing::Test {
  int Deaths = 0;
  std::unique_ptr<TCountedItem> Item(int Tag = 0) {
    return std::make_unique<TCountedItem>(Deaths, Tag);
  }
};

TEST_F(ListsTest, AnOwningListFreesWhatItDeletesReplacesClearsAndOutlives) {
  {
    TObjectList owned;
    owned.Add(Item(1));
    owned.Add(Item(2));
    owned.Add(nullptr);
    owned.Insert(0, Item(3));
    ASSERT_EQ(owned.Count(), 4);
    EXPECT_EQ(owned.Get(3), nullptr);
    owned.Delete(1); // Item(1)
    EXPECT_EQ(Deaths, 1);
    owned.Put(0, Item(4)); // replaces Item(3)
    EXPECT_EQ(Deaths, 2);
    EXPECT_EQ(owned.Remove(owned.Get(0)), 0);
    EXPECT_EQ(Deaths, 3);
    auto stranger = Item(9);
    EXPECT_EQ(owned.Remove(stranger.get()), -1) << "removing a missing item changes nothing";
    EXPECT_EQ(Deaths, 3);
    owned.Add(Item(5));
  }
  EXPECT_EQ(Deaths, 6) << "the list freed the rest, the stranger freed itself";
}

TEST_F(ListsTest, AHandOverMovesTheItemAndTheNewOwnerFreesIt) {
  TObjectList from, to;
  from.Add(Item(1));
  TObject* moved = from.Get(0);
  to.Add(from.ExtractOwned(moved));
  EXPECT_TRUE(from.Empty());
  EXPECT_EQ(to.Get(0), moved);
  EXPECT_EQ(from.ExtractOwned(moved), nullptr) << "an item not in the list is not handed out";
  EXPECT_EQ(Deaths, 0);
  to.Clear();
  EXPECT_EQ(Deaths, 1);
}

TEST_F(ListsTest, AReferenceListFreesNothing) {
  TObjectList owner;
  owner.Add(Item(1));
  owner.Add(Item(2));
  {
    TList refs;
    for (TObject* item : owner)
      refs.Add(item);
    refs.Put(0, owner.Get(1));
    EXPECT_EQ(refs.Extract(owner.Get(1)), owner.Get(1));
    refs.Delete(0);
    refs.Add(owner.Get(0));
  }
  EXPECT_EQ(Deaths, 0);
  EXPECT_EQ(owner.Count(), 2);
}

// Generic code (the file writer, copies, tests) reads and orders any list through TCustomList.
TEST_F(ListsTest, BothKindsReadSortAndIterateAlikeThroughTheCommonBase) {
  TObjectList owned;
  for (int tag : {3, 1, 2, 1})
    owned.Add(Item(tag));
  TList refs;
  for (TObject* item : owned)
    refs.Add(item);
  const auto by_tag = [](const TObject* A, const TObject* B) {
    return static_cast<const TCountedItem*>(A)->Tag - static_cast<const TCountedItem*>(B)->Tag;
  };
  TObject* first_one = owned.Get(1);
  for (TCustomList* list : {static_cast<TCustomList*>(&owned), static_cast<TCustomList*>(&refs)}) {
    list->Sort(by_tag);
    std::vector<int> tags;
    for (TObject* item : *list)
      tags.push_back(static_cast<TCountedItem*>(item)->Tag);
    EXPECT_EQ(tags, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(list->Get(0), first_one) << "equal items keep their order";
    EXPECT_EQ(list->IndexOf(first_one), 0);
    EXPECT_EQ(std::count(list->begin(), list->end(), first_one), 1);
    list->Move(0, 3);
    EXPECT_EQ(list->Last(), first_one);
    list->Exchange(0, 3);
    EXPECT_EQ(list->First(), first_one);
    EXPECT_THROW(list->Get(4), std::out_of_range);
    EXPECT_THROW(list->Delete(-1), std::out_of_range);
  }
  refs.Clear();
  EXPECT_EQ(Deaths, 0);
  static_cast<TCustomList&>(owned).Clear();
  EXPECT_EQ(Deaths, 4);
}

} // namespace
} // namespace orv
