// The filter manager without a display: the system rows it writes for types, owners and
// compare results, the user rows applied from their row states, the quick filter row, the
// change of display action and the unapplied-row marks.

#include "core/preferences.h"
#include "model/filter_list.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/schema_compare_project.h"
#include "ui/projects/filter_manager.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace orv {
namespace {

using FO = TFilterObject;
using FOp = TFilterOperator;
using RA = TFilterRowAction;

class FilterManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    Project = std::make_unique<TSchemaCompareProject>(nullptr, &Preferences);
    Project->SetSourceType("TSQLConnection");
    Project->SetTargetType("TSQLConnection");
    Project->CreateOptions();
    auto source = std::make_unique<TSQLSvrSchema>();
    auto target = std::make_unique<TSQLSvrSchema>();
    for (const char* owner : {"dbo", "DB", "sales"}) {
      auto table = std::make_unique<TSQLTable>();
      table->SetOwner(owner);
      table->SetName("t");
      table->SetObjectType(TObjectType::otTable);
      source->Tables().Add(std::move(table));
    }
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::move(target), false);
    Init();
  }
  void Init() {
    M = TFilterManager();
    M.Project = Project.get();
    M.CompareFilter = &List;
    M.AddAnS = true;
    M.FilterActionIndex = static_cast<int>(List.FilterAction);
    M.InitFilterMgr(true);
    M.InitOwners(false);
    for (int i = 0; i < List.Count(); ++i)
      M.SetTextFilterRow(i, "", 1, 0);
  }
  int TypeIndex(const std::string& Caption) const {
    for (int i = 0; i < static_cast<int>(M.Types().size()); ++i)
      if (M.Types()[i].Caption == Caption)
        return i;
    return -1;
  }
  int OwnerIndex(const std::string& Name) const {
    for (int i = 0; i < static_cast<int>(M.Owners().size()); ++i)
      if (M.Owners()[i].Name == Name)
        return i;
    return -1;
  }
  /// A new user row looking in names with Text, applied.
  bool AddUserRow(const std::string& Text, int RowAction = 0) {
    M.AddTextFilter();
    TFilterRowState& row = M.Rows().back();
    row.Value = Text;
    row.RowAction = RowAction;
    return M.SetCompareFilter("", static_cast<int>(M.Rows().size()) - 1, false);
  }

  TPreferences Preferences;
  std::unique_ptr<TSchemaCompareProject> Project;
  TFilterList List;
  TFilterManager M;
};

TEST_F(FilterManagerTest, MarkingTypesWritesOneTypeRowWhoseOperatorFollowsTheDisplayAction) {
  struct Case {
    TFilterAction Action;
    FOp Expected;
  } cases[] = {{TFilterAction::faExclude, FOp::foInList}, {TFilterAction::faInclude, FOp::foNotInList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Action));
    List.Clear();
    List.FilterAction = c.Action;
    Init();
    M.ChangeFilterSelect(0, {TypeIndex("Tables"), TypeIndex("Views")});
    ASSERT_EQ(1, List.Count());
    const TFilterItem* row = List.GetItem(0);
    EXPECT_EQ(FO::fioObjectType, row->FilterObject);
    EXPECT_TRUE(row->SystemFilter);
    EXPECT_EQ("Tables,Views", row->Value);
    EXPECT_EQ(c.Expected, row->FilterOperator);
    EXPECT_TRUE(M.FilterChanged);
    ASSERT_EQ(1u, M.Rows().size());
    EXPECT_TRUE(M.Rows()[0].LockVisible);
    EXPECT_FALSE(M.Rows()[0].DeleteVisible);
    // Showing every type removes the row again.
    M.ChangeFilterSelect(2);
    EXPECT_EQ(0, List.Count());
    EXPECT_TRUE(M.Rows().empty());
  }
}

TEST_F(FilterManagerTest, TriggersCannotBeToggledOneByOneAndReInitialisingKeepsOneEntryPerType) {
  const int triggers = TypeIndex("Triggers");
  const size_t entries = M.Types().size();
  if (triggers >= 0) {
    M.ChangeFilterSelect(0, {triggers});
    EXPECT_FALSE(M.Types()[triggers].Checked);
  }
  M.ChangeFilterSelect(0, {TypeIndex("Views")});
  Init();
  EXPECT_EQ(entries, M.Types().size());
  EXPECT_TRUE(M.Types()[TypeIndex("Views")].Checked) << "the type row's marks come back";
  EXPECT_FALSE(M.Types()[TypeIndex("Tables")].Checked);
}

TEST_F(FilterManagerTest, ATypeRowGoesBehindAnOwnerRowAndOwnersMatchWholeNamesOnly) {
  ASSERT_EQ(3u, M.Owners().size());
  M.ChangeOwnerSelect(0, {OwnerIndex("DBO")});
  ASSERT_EQ(1, List.Count());
  EXPECT_EQ(FO::fioSchemaName, List.GetItem(0)->FilterObject);
  EXPECT_EQ("DBO", List.GetItem(0)->Value);
  M.ChangeFilterSelect(0, {TypeIndex("Tables")});
  ASSERT_EQ(2, List.Count());
  EXPECT_EQ(FO::fioSchemaName, List.GetItem(0)->FilterObject);
  EXPECT_EQ(FO::fioObjectType, List.GetItem(1)->FilterObject);
  EXPECT_EQ(RA::fraAnd, List.GetItem(1)->RowAction) << "Include joins the second system row with And";
  Init();
  EXPECT_TRUE(M.Types()[TypeIndex("Tables")].Checked);
  EXPECT_FALSE(M.Owners()[OwnerIndex("DBO")].Shown);
  EXPECT_TRUE(M.Owners()[OwnerIndex("DB")].Shown) << "DB is only a part of DBO";
}

TEST_F(FilterManagerTest, TheSecondSystemRowsRowActionIsWrittenAtOnceAndSurvivesItsRowsRewrite) {
  // A type row at 0, an owner row at 1 joined by And (Include).
  M.ChangeFilterSelect(0, {TypeIndex("Tables")});
  M.ChangeOwnerSelect(0, {OwnerIndex("DBO")});
  ASSERT_EQ(2, List.Count());
  ASSERT_EQ(FO::fioSchemaName, List.GetItem(1)->FilterObject);
  ASSERT_EQ(RA::fraAnd, List.GetItem(1)->RowAction);
  ASSERT_EQ(2u, M.Rows().size());
  M.FilterChanged = false;
  // Choosing "Or" on its row writes the item without an apply.
  M.Rows()[1].RowAction = 1;
  M.RowChanged(1, false);
  EXPECT_EQ(RA::fraOr, List.GetItem(1)->RowAction);
  EXPECT_TRUE(M.FilterChanged);
  EXPECT_FALSE(M.Rows()[1].ApplyVisible) << "a system row has nothing to apply";
  // Filtering out one more owner rewrites the row, keeping the row action chosen on it.
  M.ChangeOwnerSelect(0, {OwnerIndex("SALES")});
  ASSERT_EQ(2, List.Count());
  EXPECT_EQ("DBO,SALES", List.GetItem(1)->Value);
  EXPECT_EQ(RA::fraOr, List.GetItem(1)->RowAction);
}

TEST_F(FilterManagerTest, ResultRowFlagsFollowTheStatusTexts) {
  struct Case {
    std::string Text;
    std::string Flags;
  } cases[] = {{"Same,Different", "1001"},
               {"Not in Source,Not in Target", "0110"},
               {" same , NOT IN TARGET,bogus", "1010"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    ASSERT_TRUE(M.SetCompareFilter(c.Text, kResultFilterID, true));
    ASSERT_EQ(1, List.Count());
    EXPECT_EQ(c.Text, List.GetItem(0)->Value);
    EXPECT_EQ(c.Flags, List.GetItem(0)->ResultFilterItems());
  }
  M.SetCompareFilter("", kResultFilterID, true);
  EXPECT_EQ(0, List.Count());
}

TEST_F(FilterManagerTest, TheSavedFilterFileHoldsTheListThenItsRowsInOrder) {
  M.SetCompareFilter("Same,Different", kResultFilterID, true);
  ASSERT_TRUE(AddUserRow("a<b"));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "DCF_filter_manager_test.xml";
  ASSERT_TRUE(List.ExportList(file)) << List.LastError();
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(file);
  EXPECT_EQ("\xEF\xBB\xBF<FilterList Class=\"FilterList\"><FilterList><FilterAction>1</FilterAction>"
            "<PreSelectAction>0</PreSelectAction><PostSelectAction>0</PostSelectAction><Persist>0</Persist>"
            "<ForceRegEx>0</ForceRegEx><GlobalCaseSensitive>0</GlobalCaseSensitive></FilterList>"
            "<FilterListItem Class=\"FilterItem\"><FilterOperator>10</FilterOperator><FilterObject>5</FilterObject>"
            "<Value>Same,Different</Value><IgnoreCase>1</IgnoreCase><IgnoreSpaces>0</IgnoreSpaces>"
            "<ForceRegEx>0</ForceRegEx><RowAction>0</RowAction><ApplyTo></ApplyTo><SystemFilter>1</SystemFilter>"
            "<ResultFilterItems>1001</ResultFilterItems><RemoteFilter>0</RemoteFilter></FilterListItem>"
            "<FilterListItem Class=\"FilterItem\"><FilterOperator>0</FilterOperator><FilterObject>1</FilterObject>"
            "<Value>a&lt;b</Value><IgnoreCase>1</IgnoreCase><IgnoreSpaces>0</IgnoreSpaces><ForceRegEx>0</ForceRegEx>"
            "<RowAction>1</RowAction><ApplyTo></ApplyTo><SystemFilter>0</SystemFilter>"
            "<ResultFilterItems>0000</ResultFilterItems><RemoteFilter>0</RemoteFilter></FilterListItem></FilterList>",
            bytes);
}

TEST_F(FilterManagerTest, UserRowsAreWrittenOnlyWhenAppliedWithAValue) {
  M.AddTextFilter();
  EXPECT_TRUE(M.Rows()[0].ApplyVisible) << "a new row waits to be applied";
  EXPECT_EQ("Filter Value", M.Rows()[0].ValueHint);
  EXPECT_FALSE(M.SetCompareFilter("", 0, false)) << "an empty value writes nothing";
  EXPECT_EQ(0, List.Count());
  EXPECT_TRUE(M.Rows()[0].ApplyVisible);
  M.Rows()[0].Value = "  ";
  EXPECT_FALSE(M.SetCompareFilter("", 0, false));
  M.Rows()[0].Value = "ord";
  M.Rows()[0].Operator = 1;
  M.Rows()[0].ApplyTo = 2; // the second type of the project
  ASSERT_TRUE(M.SetCompareFilter("", 0, false));
  ASSERT_EQ(1, List.Count());
  const TFilterItem* item = List.GetItem(0);
  EXPECT_EQ(FO::fioObject, item->FilterObject);
  EXPECT_EQ(FOp::foStartsWith, item->FilterOperator);
  EXPECT_EQ("ord", item->Value);
  EXPECT_EQ(M.ApplyToItems()[2].substr(9), item->ApplyTo);
  EXPECT_FALSE(item->SystemFilter);
  EXPECT_FALSE(M.Rows()[0].ApplyVisible);
}

TEST_F(FilterManagerTest, ARowLimitedToViewsKeepsItsApplyToEntryAfterARebuild) {
  ASSERT_TRUE(AddUserRow("x"));
  const std::string views = M.ObjectTypeCaption(TObjectType::otView, false);
  int entry = -1;
  for (int i = 0; i < static_cast<int>(M.ApplyToItems().size()); ++i)
    if (M.ApplyToItems()[i] == "Apply to " + views)
      entry = i;
  ASSERT_GT(entry, 0);
  M.Rows()[0].ApplyTo = entry;
  ASSERT_TRUE(M.SetCompareFilter("", 0, false));
  M.RefreshCalcList();
  EXPECT_EQ(entry, M.Rows()[0].ApplyTo);
  ASSERT_TRUE(M.SetCompareFilter("", 0, false));
  EXPECT_EQ(views, List.GetItem(0)->ApplyTo);
}

TEST_F(FilterManagerTest, ApplyingTheSecondOfTwoNewRowsDropsTheFirstAndWritesTheNextItem) {
  ASSERT_TRUE(AddUserRow("a"));
  M.AddTextFilter();
  M.AddTextFilter();
  ASSERT_EQ(3u, M.Rows().size());
  M.Rows()[2].Value = "c";
  ASSERT_TRUE(M.SetCompareFilter("", 2, false));
  ASSERT_EQ(2, List.Count());
  EXPECT_EQ("c", List.GetItem(1)->Value);
  EXPECT_EQ(2u, M.Rows().size()) << "the unapplied row before it is gone";
}

TEST_F(FilterManagerTest, TheQuickFilterRowKeepsItsIndexThroughDeletes) {
  ASSERT_TRUE(AddUserRow("a"));
  ASSERT_TRUE(M.SetRemoteTextFilter("orders", static_cast<int>(FO::fioData), 0));
  ASSERT_EQ(2, List.Count());
  EXPECT_TRUE(List.GetItem(1)->RemoteFilter);
  EXPECT_EQ(FO::fioData, List.GetItem(1)->FilterObject);
  EXPECT_EQ("orders", M.GetRemoteFilter());
  EXPECT_EQ(1, M.RemoteID());
  // Writing it again updates the same row.
  M.SetForceRegEx(true);
  ASSERT_TRUE(M.SetRemoteTextFilter("ord.*", static_cast<int>(FO::fioObject), 0));
  ASSERT_EQ(2, List.Count());
  EXPECT_EQ("ord.*", List.GetItem(1)->Value);
  EXPECT_EQ(FOp::foRegEx, List.GetItem(1)->FilterOperator) << "forced regular expressions win";
  M.DeleteCompareFilter(0);
  EXPECT_EQ(0, M.RemoteID()) << "a delete before it shifts it down";
  M.DeleteCompareFilter(0);
  EXPECT_EQ(-1, M.RemoteID());
  EXPECT_EQ("", M.GetRemoteFilter());
}

TEST_F(FilterManagerTest, SwitchingToExcludeOffersToTurnAndIntoOr) {
  ASSERT_TRUE(AddUserRow("a"));
  ASSERT_TRUE(AddUserRow("b", 0));
  ASSERT_EQ(RA::fraAnd, List.GetItem(1)->RowAction);
  M.ChangeFilterAction(0);
  EXPECT_EQ(TFilterAction::faExclude, List.FilterAction);
  EXPECT_TRUE(M.MsgVisible);
  EXPECT_EQ(kChangeAndToOr, M.MsgText);
  EXPECT_TRUE(M.ApplyMsgChange());
  EXPECT_EQ(RA::fraOr, List.GetItem(1)->RowAction);
  EXPECT_FALSE(M.MsgVisible);
  M.ChangeFilterAction(1);
  EXPECT_EQ(kChangeOrToAnd, M.MsgText);
}

TEST_F(FilterManagerTest, ChangingTheActionResetsTheFirstTwoSystemRows) {
  M.ChangeOwnerSelect(0, {OwnerIndex("SALES")});
  M.ChangeFilterSelect(0, {TypeIndex("Views")});
  ASSERT_EQ(2, List.Count());
  M.ChangeFilterAction(0);
  EXPECT_EQ(FOp::foInList, List.GetItem(0)->FilterOperator);
  EXPECT_EQ(FOp::foInList, List.GetItem(1)->FilterOperator);
  EXPECT_EQ(RA::fraOr, List.GetItem(1)->RowAction);
  M.ChangeFilterAction(1);
  EXPECT_EQ(FOp::foNotInList, List.GetItem(0)->FilterOperator);
  EXPECT_EQ(FOp::foNotInList, List.GetItem(1)->FilterOperator);
  EXPECT_EQ(RA::fraAnd, List.GetItem(1)->RowAction);
}

TEST_F(FilterManagerTest, EditedRowsAreMarkedUntilTheTimerTicks) {
  ASSERT_TRUE(AddUserRow("a"));
  EXPECT_FALSE(M.NotSetFilters());
  M.Rows()[0].Value = "changed";
  M.RowChanged(0, false);
  EXPECT_TRUE(M.Rows()[0].ApplyVisible);
  EXPECT_TRUE(M.NotSetFilters());
  EXPECT_TRUE(M.TimerRunning);
  EXPECT_TRUE(M.Rows()[0].NotActive);
  EXPECT_EQ(70, M.Rows()[0].Height);
  M.NotSetTimer();
  EXPECT_FALSE(M.TimerRunning);
  EXPECT_FALSE(M.Rows()[0].NotActive);
  EXPECT_EQ(55, M.Rows()[0].Height);
}

TEST_F(FilterManagerTest, ClearAllRemovesEveryRowAndEveryMark) {
  M.ChangeOwnerSelect(1);
  M.ChangeFilterSelect(0, {TypeIndex("Tables")});
  M.SetCompareFilter("Same", kResultFilterID, true);
  ASSERT_TRUE(AddUserRow("a"));
  M.ClearAll();
  EXPECT_EQ(0, List.Count());
  EXPECT_TRUE(M.Rows().empty());
  for (const TFilterOwnerEntry& owner : M.Owners())
    EXPECT_TRUE(owner.Shown);
  for (const TFilterTypeEntry& type : M.Types())
    EXPECT_FALSE(type.Checked);
}

TEST_F(FilterManagerTest, AResultRowShowsItsValueInTheResultBoxAndTheFirstEntryForNoNumber) {
  struct Case {
    std::string Value;
    int Shown;
  } cases[] = {{"2", 2}, {"3", 3}, {"x", 0}, {"7", 0}, {"1x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    List.Clear();
    Init();
    TFilterItem* item = List.Add();
    item->FilterObject = FO::fioResult;
    item->Value = c.Value;
    M.RefreshCalcList();
    ASSERT_EQ(1u, M.Rows().size());
    EXPECT_TRUE(M.Rows()[0].ResultVisible);
    EXPECT_FALSE(M.Rows()[0].ValueVisible);
    EXPECT_EQ(c.Shown, M.Rows()[0].Result);
  }
}

TEST_F(FilterManagerTest, TheTableSelectionOfADataComparisonOffersTheMappedOwners) {
  TDataCompareProject data(nullptr, &Preferences);
  const std::pair<const char*, const char*> owners[] = {{"dbo", "dbo"}, {"sales", "Archive"}, {"", "lost"}};
  for (const auto& [source, target] : owners) {
    TDCTable* table = data.MappedTablesPtr()->Add();
    table->SrcOwner = source;
    table->TgtOwner = target;
  }
  TFilterManager owners_only;
  owners_only.Project = &data;
  owners_only.CompareFilter = &List;
  owners_only.InitOwners(/*AsDataSelect=*/true);
  std::vector<std::string> names;
  for (const TFilterOwnerEntry& owner : owners_only.Owners())
    names.push_back(owner.Name);
  EXPECT_EQ((std::vector<std::string>{"ARCHIVE", "DBO", "SALES"}), names) << "a table without a source owner adds none";
  // A schema comparison offers none from a table map.
  owners_only.Project = Project.get();
  owners_only.InitOwners(true);
  EXPECT_TRUE(owners_only.Owners().empty());
}

TEST_F(FilterManagerTest, MissingProjectOrListIsAnInternalError) {
  TFilterManager bare;
  EXPECT_THROW(
      {
        try {
          bare.InitFilterMgr(true);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ("Internal Error !!! must set the project", e.what());
          throw;
        }
      },
      std::runtime_error);
  bare.Project = Project.get();
  EXPECT_THROW(bare.InitOwners(false), std::runtime_error);
  EXPECT_EQ(3u, bare.Owners().size()) << "the owners are filled before the error";
  EXPECT_EQ(6u, M.LookInItems().size());
  bare.InitFilterMgr(false);
  EXPECT_EQ(5u, bare.LookInItems().size());
}

} // namespace
} // namespace orv

namespace orv::ui {
namespace {

TEST(FilterTypeActionsTest, FortyEightTypesWithTheirTellingRows) {
  const std::vector<TFilterTypeEntry>& actions = FilterTypeActions();
  ASSERT_EQ(actions.size(), 48U);
  EXPECT_EQ(actions.front().Caption, "Tables");
  EXPECT_EQ(actions.back().Caption, "Security Policies");
  auto find = [&](const std::string& Caption) -> const TFilterTypeEntry* {
    for (const TFilterTypeEntry& entry : actions)
      if (entry.Caption == Caption)
        return &entry;
    return nullptr;
  };
  struct TCase {
    const char* Caption;
    TObjectType Type;
    int Icon;
    bool Enabled;
  } cases[] = {
      {"Triggers", TObjectType::otTrigger, static_cast<int>(TObjectType::otTrigger), false},
      {"Unknown", TObjectType::otUnknown, 39, true},
      {"Database", TObjectType::otDatabase, 3, true},
      {"Master Encryptions", TObjectType::otColumnKey, static_cast<int>(TObjectType::otColumnKey), true},
      {"Column Encryptions", TObjectType::otMasterKey, static_cast<int>(TObjectType::otMasterKey), true},
      {"Views", TObjectType::otView, static_cast<int>(TObjectType::otView), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    const TFilterTypeEntry* entry = find(c.Caption);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Type, c.Type);
    EXPECT_EQ(entry->Icon, c.Icon);
    EXPECT_EQ(entry->Enabled, c.Enabled);
  }
}

} // namespace
} // namespace orv::ui
