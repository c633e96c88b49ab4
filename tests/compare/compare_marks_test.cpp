// The compare walk skips what a class marks as not compared; a mark that depends on the object
// is asked for each object, though the walk plans its properties once per pair of classes.

#include "compare_test_support.h"

#include "model/column.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_schema_versions.h"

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

// A contract's messages are never compared: two contracts that differ only in the messages
// they list, or in who sends one, compare as the same contract. A message type beside them
// that differs in its validation shows the walk does reach the broker's objects.
TEST(CompareMarksTest, AContractsMessagesAreNeverADifference) {
  auto schema = [](TSentBy SentBy, const std::vector<std::string>& Messages, TValidationType Validation) {
    auto side = std::make_unique<TSQL2005Schema>();
    auto contract = std::make_unique<TContract>();
    contract->SetName("//orders/contract");
    for (const std::string& name : Messages) {
      auto message = std::make_unique<TContractMessage>();
      message->SetName(name);
      message->SentBy = SentBy;
      contract->Messages().Add(std::move(message));
    }
    side->Contracts().Add(std::move(contract));
    auto type = std::make_unique<TMessageType>();
    type->SetName("//orders/request");
    type->Validation = Validation;
    side->MessageTypes().Add(std::move(type));
    return side;
  };
  test::TCompareRun run(schema(TSentBy::sbInitiator, {"//orders/request"}, TValidationType::vtNone),
                        schema(TSentBy::sbAny, {"//orders/request", "//orders/reply"},
                               TValidationType::vtEmpty),
                        test::MakeSqlServerProject());
  ASSERT_TRUE(run.Engine->CompareSchemas()) << run.Engine->ErrorMsg();
  EXPECT_EQ(test::ResultsText(run.Results()),
            "[Message Types] modified\n"
            "  Message Types | //orders/request | Modified | Validation, | \n");
  const std::string all = test::ResultsText(run.Results(), /*WithSameResults=*/true);
  EXPECT_NE(all.find("[Contracts]\n  Contracts | //orders/contract | Equal |  | \n"), std::string::npos)
      << all;
}

} // namespace
} // namespace orv
