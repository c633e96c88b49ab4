// The compare walk skips what a class marks as not compared; a mark that depends on the object
// is asked for each object, though the walk plans its properties once per pair of classes.

#include "compare_test_support.h"

#include "model/column.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(CompareMarksTest, AMarkThatDependsOnTheObjectIsAskedForEachPair) {
  test::TCompareRun run(std::make_unique<TPostgreSQLSchemaModel>(),
                        std::make_unique<TPostgreSQLSchemaModel>());
  struct TCase {
    const char* Type;
    TObjectStatus Status;
    const char* Fields;
  } cases[] = {
      {"decimal", TObjectStatus::osModified, "Precision,"},
      {"int", TObjectStatus::osSame, ""},
      {"numeric", TObjectStatus::osModified, "Precision,"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    TColumn source;
    TColumn target;
    for (TColumn* column : {&source, &target}) {
      column->ColName = "c";
      column->SetDataType(c.Type);
      column->BaseType = c.Type;
    }
    source.Precision = 10;
    target.Precision = 12;
    TCompareResult result;
    result.SetSource(&source);
    result.SetTarget(&target);
    ASSERT_TRUE(run.Engine->CompareItems(result, ""));
    EXPECT_EQ(result.Status(), c.Status);
    EXPECT_EQ(result.ModFieldsList(), c.Fields);
  }
}

} // namespace
} // namespace orv
