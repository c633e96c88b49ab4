#include "core/collection.h"
#include "core/exec_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace orv {

class TTestValueItem : public TCollectionItem {
  ORV_CLASS(TTestValueItem, TCollectionItem)
public:
  TTestValueItem() = default;
  int Value = 0;
};
ORV_IMPLEMENT_CLASS(TTestValueItem)
void TTestValueItem::DeclareProperties(TClassBuilder<TTestValueItem>& B) {
  B.Field("Value", &TTestValueItem::Value);
}

class TTestValues : public TBaseCollection {
  ORV_CLASS(TTestValues, TBaseCollection)
public:
  TTestValues() : TBaseCollection(TTestValueItem::StaticClass()) {}
  int Exchanges = 0;
  void Exchange(int Index1, int Index2) override {
    ++Exchanges;
    TBaseCollection::Exchange(Index1, Index2);
  }
  std::vector<int> Values() const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
      out.push_back(ItemAs<TTestValueItem>(i)->Value);
    return out;
  }
  void Fill(const std::vector<int>& Values) {
    for (int v : Values)
      static_cast<TTestValueItem*>(Add())->Value = v;
  }
};
ORV_IMPLEMENT_CLASS(TTestValues)
void TTestValues::DeclareProperties(TClassBuilder<TTestValues>&) {}

static int ByValue(TBaseCollection& C, int A, int B) {
  int a = C.ItemAs<TTestValueItem>(A)->Value, b = C.ItemAs<TTestValueItem>(B)->Value;
  return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(BaseCollection, CustomSortNeverComparesFewerThanTwoItems) {
  int calls = 0;
  auto counting = [&](TBaseCollection& c, int a, int b) {
    ++calls;
    return ByValue(c, a, b);
  };
  TTestValues values;
  values.CustomSort(counting, true);
  values.Fill({5});
  values.CustomSort(counting, false);
  EXPECT_EQ(calls, 0);
}

TEST(BaseCollection, CustomSortSortsThroughExchangeBothWays) {
  struct Case {
    std::vector<int> input;
    bool ascending;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{1, 3, 2}, false, {3, 2, 1}},
      {{1, 3, 2}, true, {1, 2, 3}},
      {{2, 2, 1, 1}, true, {1, 1, 2, 2}},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    TTestValues values;
    values.Fill(c.input);
    values.CustomSort(ByValue, c.ascending);
    EXPECT_EQ(values.Values(), c.expected);
  }
  // Random inputs, checked against the standard sort.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    std::vector<int> input(random() % 40);
    for (int& v : input)
      v = static_cast<int>(random() % 10);
    TTestValues values;
    values.Fill(input);
    values.CustomSort(ByValue, round % 2 == 0);
    std::vector<int> expected = input;
    if (round % 2 == 0)
      std::sort(expected.begin(), expected.end());
    else
      std::sort(expected.begin(), expected.end(), std::greater<int>());
    EXPECT_EQ(values.Values(), expected);
    if (input != expected) {
      EXPECT_GT(values.Exchanges, 0);
    }
  }
}

TEST(BaseCollection, ExchangeSwapsTwoItems) {
  TTestValues values;
  values.Fill({10, 20, 30, 40});
  values.Exchange(0, 2);
  EXPECT_EQ(values.Values(), (std::vector<int>{30, 20, 10, 40}));
  values.Exchange(3, 2);
  EXPECT_EQ(values.Values(), (std::vector<int>{30, 20, 40, 10}));
  // An index outside the list changes nothing.
  EXPECT_THROW(values.Exchange(1, 4), std::out_of_range);
  EXPECT_EQ(values.Values(), (std::vector<int>{30, 20, 40, 10}));
}

TEST(BaseCollection, IndexOfAndChangeNotifications) {
  TTestValues mine, other;
  mine.Fill({1, 2});
  other.Fill({3});
  EXPECT_EQ(mine.IndexOf(mine.Items(1)), 1);
  EXPECT_EQ(mine.IndexOf(other.Items(0)), -1);
  EXPECT_EQ(mine.IndexOf(nullptr), -1);
  // A remembered item that was deleted meanwhile is not found, and not read to find out (a
  // sanitizer build reports any read of it).
  TTestValues gone;
  gone.Fill({5, 6});
  const TCollectionItem* deleted = gone.Items(0);
  gone.Delete(0);
  EXPECT_EQ(gone.IndexOf(deleted), -1);
  EXPECT_EQ(gone.IndexOf(gone.Items(0)), 0);

  std::vector<TCollectionNotification> seen;
  mine.OnChangeNotify = [&](TObject* sender, TCollectionItem*, TCollectionNotification action) {
    EXPECT_EQ(sender, &mine);
    seen.push_back(action);
  };
  mine.Add();
  auto extracted = mine.Extract(mine.Items(0));
  EXPECT_EQ(extracted->Collection(), nullptr);
  mine.Delete(0);
  EXPECT_EQ(seen, (std::vector<TCollectionNotification>{TCollectionNotification::cnAdded,
                                                        TCollectionNotification::cnExtracting,
                                                        TCollectionNotification::cnDeleting}));
  EXPECT_EQ(mine.Count(), 1);
}

TEST(Collection, RefusesItemsOfAnotherClass) {
  TTestValues values;
  EXPECT_THROW(values.AddItem(std::make_unique<TCollectionItem>()), std::invalid_argument);
  EXPECT_THROW(values.Items(0), std::out_of_range);
  TTestValues copy;
  values.Fill({4, 5});
  EXPECT_THROW(copy.Assign(&values), EConvertError)
      << "items that cannot assign themselves say so instead of copying nothing";
}

TEST(ExecTypes, DisposeRowDataOfNilDoesNothing) {
  PRowData none;
  DisposeRowData(none);
  EXPECT_EQ(none, nullptr);
  PRowData row = std::make_unique<TRowData>();
  row->ColData = {"1", "a"};
  DisposeRowData(row);
  EXPECT_EQ(row, nullptr);
  TData data;
  EXPECT_FALSE(data.HasHeader);
}

} // namespace orv
