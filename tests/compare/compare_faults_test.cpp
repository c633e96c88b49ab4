// Failures inside a comparison count as differences or stop the run with their message; they
// never read as equality.

#include "compare_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv {
namespace {

/// An object whose variant property cannot be read, and whose sort key can be made to fail.
class TFaultyObject : public TBaseObject {
  ORV_CLASS(TFaultyObject, TBaseObject)
public:
  TFaultyObject() = default;
  bool FailVariant = false;
  bool FailSortValue = false;
  TVariant Value() const {
    if (FailVariant)
      throw std::runtime_error("value cannot be read");
    return TVariant(int64_t{1});
  }
  void SetValue(TVariant) {}
  std::string Get_SortValue() const override {
    if (FailSortValue)
      throw std::runtime_error("no sort key for " + GetName());
    return TBaseObject::Get_SortValue();
  }
};

ORV_IMPLEMENT_CLASS(TFaultyObject)
void TFaultyObject::DeclareProperties(TClassBuilder<TFaultyObject>& B) {
  B.Prop("Value", &TFaultyObject::Value, &TFaultyObject::SetValue);
}

TEST(CompareFaultsTest, UnreadableVariantIsADifference) {
  test::TCompareRun run(std::make_unique<TPostgreSQLSchemaModel>(),
                        std::make_unique<TPostgreSQLSchemaModel>());
  TFaultyObject source;
  TFaultyObject target;
  source.SetName("o");
  target.SetName("o");
  TCompareResult same;
  same.SetSource(&source);
  same.SetTarget(&target);
  ASSERT_TRUE(run.Engine->CompareItems(same, ""));
  EXPECT_EQ(same.Status(), TObjectStatus::osSame);

  target.FailVariant = true;
  TCompareResult failed;
  failed.SetSource(&source);
  failed.SetTarget(&target);
  ASSERT_TRUE(run.Engine->CompareItems(failed, ""));
  EXPECT_EQ(failed.Status(), TObjectStatus::osModified);
  EXPECT_EQ(failed.ModFieldsList(), "Value,");
}

TEST(CompareFaultsTest, FailureInsideTheSubListMergeStopsWithItsMessage) {
  test::TCompareRun run(std::make_unique<TPostgreSQLSchemaModel>(),
                        std::make_unique<TPostgreSQLSchemaModel>());
  TBaseList source("Items", TFaultyObject::StaticClass());
  TBaseList target("Items", TFaultyObject::StaticClass());
  auto item = std::make_unique<TFaultyObject>();
  item->SetName("broken");
  item->FailSortValue = true;
  source.Add(std::move(item));
  target.Add(std::make_unique<TFaultyObject>());
  TCompareResult parent;
  bool changed = false;
  EXPECT_FALSE(run.Engine->CompareSubList(&source, &target, parent, changed));
  EXPECT_EQ(run.Engine->ErrorMsg(), "no sort key for broken");
}

} // namespace
} // namespace orv
