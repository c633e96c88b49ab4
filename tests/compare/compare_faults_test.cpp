// Failures inside a comparison count as differences or stop the run with their message; they
// never read as equality.

#include "compare_test_support.h"

#include "core/string_list.h"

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
  bool BareSortValue = false;
  TVariant Value() const {
    if (FailVariant)
      throw std::runtime_error("value cannot be read");
    return TVariant(int64_t{1});
  }
  void SetValue(TVariant) {}
  std::string Get_SortValue() const override {
    if (FailSortValue)
      throw std::runtime_error("no sort key for " + GetName());
    return BareSortValue ? GetName() : TBaseObject::Get_SortValue();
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

TEST(SubListMergeOrderTest, NumberKeysCompareAsNumbers) {
  struct TCase {
    std::vector<const char*> Source;
    std::vector<const char*> Target;
    const char* Expected; // merged entries: name and side
  };
  const TCase cases[] = {
      {{"10", "9"}, {"9"}, "9= 10< "},
      {{"10x", "9x"}, {"9x"}, "10x< 9x= "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    test::TCompareRun run(std::make_unique<TPostgreSQLSchemaModel>(),
                          std::make_unique<TPostgreSQLSchemaModel>());
    auto fill = [](TBaseList& List, const std::vector<const char*>& Names) {
      for (const char* name : Names) {
        auto item = std::make_unique<TFaultyObject>();
        item->SetName(name);
        item->BareSortValue = true;
        List.Add(std::move(item));
      }
    };
    TBaseList source("Items", TFaultyObject::StaticClass());
    TBaseList target("Items", TFaultyObject::StaticClass());
    fill(source, c.Source);
    fill(target, c.Target);
    TCompareResult parent;
    bool changed = false;
    ASSERT_TRUE(run.Engine->CompareSubList(&source, &target, parent, changed));
    const auto* group = parent.Properties().As<TCompareResultGroup>(0);
    std::string merged;
    for (int result_idx = 0; result_idx < group->GetResultCount(); ++result_idx) {
      const TCompareResult* result = group->Result(result_idx);
      const auto* object = dynamic_cast<const TBaseObject*>(result->Source() ? result->Source()
                                                                             : result->Target());
      merged += object->GetName() +
                (result->Source() && result->Target() ? "= " : result->Source() ? "< " : "> ");
    }
    EXPECT_EQ(merged, c.Expected);
  }
}

TEST(CompareFaultsTest, VariantValuesAreLoggedWithTheirType) {
  test::TCompareRun run(std::make_unique<TPostgreSQLSchemaModel>(),
                        std::make_unique<TPostgreSQLSchemaModel>());
  TFaultyObject source;
  source.SetName("o");
  const TPropInfo* prop = TFaultyObject::StaticClass().FindPublished("Value");
  ASSERT_NE(prop, nullptr);
  run.Engine->SaveLogData(prop, prop, "Things", "", "", &source, &source);
  ASSERT_NE(run.Engine->LogLines(), nullptr);
  EXPECT_EQ(run.Engine->LogLines()->Strings(0),
            "Difference | Group=\"Things\" | Object=\"o\" | Property=\"Value\" | "
            "Source=\"type=20 value=1\" | Target=\"type=20 value=1\"");
}

} // namespace
} // namespace orv
