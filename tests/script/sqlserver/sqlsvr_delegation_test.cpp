// Statements of other kinds written through their own writers (stand-ins here) and merged
// back into the calling writer's sections.

#include "sqlsvr_fixture.h"

#include "script/sqlserver/sqlsvr_sub_writers_stand_in.h"

#include "model/column.h"
#include "model/extended_property.h"
#include "model/permission.h"
#include "model/trigger.h"
#include "model/view.h"

namespace orv::test {
namespace {

class TSQLSvrDelegation : public ::testing::Test {
protected:
  void SetUp() override {
    SubWriterStandInCalls().clear();
    Table = MakeSqlTable("a]b", "a'b");
  }
  TExtendedProperty* AddProperty(const std::string& OwnerName, const std::string& Name) {
    auto property = std::make_unique<TExtendedProperty>();
    property->OwnerName = OwnerName;
    property->PropName = Name;
    TExtendedProperty* raw = property.get();
    Table->Properties().Add(std::move(property));
    return raw;
  }
  TTrigger* AddTrigger(const std::string& Name) {
    auto trigger = std::make_unique<TTrigger>();
    trigger->SetName(Name);
    TTrigger* raw = trigger.get();
    Table->Triggers().Add(std::move(trigger));
    return raw;
  }
  const std::vector<std::string>& Calls() { return SubWriterStandInCalls(); }

  TSqlSvrFixture Fx;
  std::unique_ptr<TSQLTable> Table;
};

TEST_F(TSQLSvrDelegation, ColumnPropertyDropsMatchTheColumnExactly) {
  AddProperty("Price", "MS_Description");
  AddProperty("price", "Other");
  AddProperty("Price", "Unit");
  TColumn price;
  price.ColName = "Price";
  auto writer = Fx.Writer(Table.get());
  writer->CurrentSetMode = TToStringList::ttPre;
  ASSERT_TRUE(writer->DescribeDropExtendedPropertyColumn(&price));
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].rfind("Property.DescribeDrop Price.MS_Description noprint=false "
                             "section=ttPre", 0), 0u) << Calls()[0];
  EXPECT_EQ(Calls()[1].rfind("Property.DescribeDrop Price.Unit", 0), 0u);
  // The sub-writer's section lands in the same section of the caller.
  EXPECT_EQ(writer->PreScript().Count(), 2);
  EXPECT_TRUE(writer->Script().Empty());

  EXPECT_FALSE(writer->DescribeDropExtendedPropertyColumn(nullptr));
}

TEST_F(TSQLSvrDelegation, NothingWhenExtendedPropertiesAreNotWanted) {
  TExtendedProperty* property = AddProperty("Price", "MS_Description");
  TColumn price;
  price.ColName = "Price";
  Fx.Compare().IgnoreExtendedProperties = true;
  auto writer = Fx.Writer(Table.get());
  EXPECT_TRUE(writer->DescribeExtendedProperties(Table->Properties()));
  EXPECT_TRUE(writer->DescribeExtendedProperty(property));
  EXPECT_TRUE(writer->DescribeDropExtendedProperty(property));
  EXPECT_TRUE(writer->DescribeDropExtendedPropertyColumn(&price));
  EXPECT_TRUE(writer->DescribeDropExtProperties(Table->Properties()));
  // The first Azure generation has none either.
  Fx.Compare().IgnoreExtendedProperties = false;
  auto azure = Fx.Writer(Table.get());
  azure->GenScriptAs = 2006;
  EXPECT_TRUE(azure->DescribeExtendedProperties(Table->Properties()));
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(writer->Sections().Empty());
}

TEST_F(TSQLSvrDelegation, PropertiesAreWrittenAsExecutedStatements) {
  TExtendedProperty* property = AddProperty("", "MS_Description");
  auto writer = Fx.Writer(Table.get());
  writer->ShowPrint = true;
  writer->DescribeExtendedProperties(Table->Properties());
  writer->DescribeExtendedProperty(property);
  writer->DescribeExtendedProperty(Table.get()); // not a property: nothing
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].rfind("Property.DescribeAny 1 execute=true section=ttStd print=true", 0),
            0u) << Calls()[0];
  EXPECT_EQ(Calls()[1].rfind("Property.DescribeProp MS_Description execute=true", 0), 0u);
  EXPECT_EQ(writer->Script().Count(), 2);
}

TEST_F(TSQLSvrDelegation, PermissionsOnlyForDefinitionsAndNotWhenIgnored) {
  auto writer = Fx.Writer(Table.get());
  // A table writer that does not write its own permissions.
  EXPECT_FALSE(writer->DescribePermissions());
  TGeneralDefinition view;
  view.SetName("v");
  auto permission = std::make_unique<TPermission>();
  TPermission* grant = permission.get();
  view.Permissions().Add(std::move(permission));
  auto viewWriter = Fx.Writer(&view);
  EXPECT_TRUE(viewWriter->DescribePermissions());
  EXPECT_TRUE(viewWriter->DescribePermission(grant));
  EXPECT_TRUE(viewWriter->DescribeDropPermission(grant));
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[0].rfind("Permission.Describe v 1 ", 0), 0u) << Calls()[0];
  EXPECT_EQ(Calls()[1].rfind("Permission.Describe v 1 ", 0), 0u);
  EXPECT_EQ(Calls()[2].rfind("Permission.DescribeDrop", 0), 0u);

  Fx.Compare().IgnorePermissions = true;
  SubWriterStandInCalls().clear();
  auto ignoring = Fx.Writer(&view);
  EXPECT_TRUE(ignoring->DescribePermissions());
  EXPECT_TRUE(ignoring->DescribePermission(grant));
  EXPECT_TRUE(ignoring->DescribeDropPermission(grant));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(TSQLSvrDelegation, FullTextDropByLevelAndOption) {
  auto azure = Fx.Writer(Table.get());
  azure->GenScriptAs = 2006;
  EXPECT_FALSE(azure->DescribeDropFullTextIndex());
  auto writer = Fx.Writer(Table.get());
  writer->CurrentSetMode = TToStringList::ttPost;
  EXPECT_TRUE(writer->DescribeDropFullTextIndex());
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].rfind("FullText.DescribeDrop a'b section=ttPost", 0), 0u) << Calls()[0];
  // Merged in groups: the post section of the sub-writer stays the post section.
  EXPECT_EQ(writer->PostScript().Count(), 1);
  Fx.Compare().IgnoreFullTextIndexes = true;
  EXPECT_FALSE(Fx.Writer(Table.get())->DescribeDropFullTextIndex());
}

TEST_F(TSQLSvrDelegation, TriggersGetTheSettingsTheyNeed) {
  TTrigger* first = AddTrigger("tr1");
  AddTrigger("tr'2");
  Fx.Script().ShowHints = true;
  auto writer = Fx.Writer(Table.get());
  writer->ShowHints = true;
  writer->GenEmbeddedTrigger(Table.get());
  EXPECT_TRUE(Calls().empty()) << "triggers only go with their table when asked";

  writer->IncludeTriggerinTable = true;
  writer->GenEmbeddedTrigger(Table.get());
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_NE(Calls()[0].find("Trigger.Describe tr1 section=ttStd"), std::string::npos);
  EXPECT_NE(Calls()[0].find("hints=false"), std::string::npos) << Calls()[0];
  EXPECT_NE(Calls()[1].find("Trigger.Describe tr'2"), std::string::npos);
  ASSERT_GE(writer->Script().Count(), 3);
  EXPECT_EQ(writer->Script()[0], "-- Triggers");

  SubWriterStandInCalls().clear();
  writer->CurrentSetMode = TToStringList::ttPre;
  writer->DescribeChangeTriggerStart(first, false);
  writer->DescribeChangeTriggerStart(first, true);
  writer->DescribeTrigger(nullptr);
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].rfind("Trigger.DescribeDisable tr1 clear=true section=ttPre print=true", 0),
            0u) << Calls()[0];
  EXPECT_EQ(Calls()[1].rfind("Trigger.DescribeEnable tr1 section=ttPre print=true", 0), 0u);
}

} // namespace
} // namespace orv::test
