/*
 * Checks the base loader's shared services: progress reports with cancel, null substitution with
 * alerts, and the renaming of schemas in name lists and definitions. The fixture gives the loader
 * a clock the test moves by hand and a handler that collects what gets through, so throttling is
 * tested without waiting. The mapping tests pass a project map to SetMapList before they ask for a
 * mapped definition.
 */
#include "loader/load.h"

#include "mapping/mapping_services.h"

#include "model/map_list.h"
#include "model/map_name.h"

#include <gtest/gtest.h>

namespace orv {

class LoadTest : public ::testing::Test {
protected:
  // Both handlers read the fixture's members through this at call time, so a test changes the
  // loader's clock or the user's answer just by assigning now or cancel.
  LoadTest() : load(nullptr, nullptr) {
    load.TickCount = [this] { return now; };
    load.OnProcess = [this](const std::string& Msg, int, int, TRunStatus& Status) {
      reported.push_back(Msg);
      if (cancel)
        Status = TRunStatus::rsCancel;
    };
  }
  TLoad load;
  uint32_t now = 1000;
  bool cancel = false;
  std::vector<std::string> reported;
};

// With a real count the gap is 300 ms from the last report that passed: 1000 passes, 1299 is
// dropped, 1300 passes. The dropped report does not restart the wait.
TEST_F(LoadTest, CountedReportsPassAtMostEvery300Milliseconds) {
  EXPECT_FALSE(load.CancelProcess("first", 1, 100));
  now += 299;
  EXPECT_FALSE(load.CancelProcess("dropped", 2, 100));
  now += 1;
  EXPECT_FALSE(load.CancelProcess("passes", 3, 100));
  EXPECT_EQ(reported, (std::vector<std::string>{"first", "passes"}));
}

// A total of 0 or 1 marks a step message, whose gap is only 20 ms: 1000 passes, 1019 is dropped,
// 1020 passes.
TEST_F(LoadTest, StepMessagesPassAtMostEvery20Milliseconds) {
  load.CancelProcess("first", 0, 1);
  now += 19;
  load.CancelProcess("dropped", 0, 1);
  now += 1;
  load.CancelProcess("passes", 0, 0);
  EXPECT_EQ(reported, (std::vector<std::string>{"first", "passes"}));
}

TEST_F(LoadTest, CancelIsSeenWhenAReportPassesAndStopLoadAlways) {
  cancel = true;
  EXPECT_TRUE(load.CancelProcess("first", 0, 10));
  now += 5;
  EXPECT_FALSE(load.CancelProcess("throttled away", 0, 10)) << "a dropped report sees no cancel";
  load.StopLoad = true;
  reported.clear();
  EXPECT_TRUE(load.CancelProcess("stopped", 0, 10));
  EXPECT_TRUE(reported.empty()) << "a stopped load calls no handler";
}

// The substitute is returned for a null at both levels tried, but a suggestion adds no alert and a
// warning does. A value that is present comes back unchanged even at the fatal level. The text 12x
// yields the default without an alert, which the last check proves by finding the next message at
// index 1.
TEST_F(LoadTest, NullChecksAlertOnlyForTheSeriousLevels) {
  EXPECT_EQ(load.NullCheck(TVariant(TVarNull{}), TVariant(7), TErrorState::esSuggestion, "m"),
            TVariant(7));
  EXPECT_EQ(load.SchemaAlerts()->Count(), 0);
  EXPECT_EQ(load.NullCheck(TVariant(TVarNull{}), TVariant(7), TErrorState::esWarning, "no size"),
            TVariant(7));
  ASSERT_EQ(load.SchemaAlerts()->Count(), 1);
  EXPECT_EQ(load.SchemaAlerts()->Items(0)->Msg, "Within:Value Assign - no size");
  EXPECT_EQ(load.NullCheck(TVariant(5), TVariant(7), TErrorState::esFatal, "m"), TVariant(5));
  EXPECT_EQ(load.NullCheck64(TVariant("123"), -1, TErrorState::esBad, "m"), 123);
  EXPECT_EQ(load.NullCheck64(TVariant("12x"), -1, TErrorState::esBad, "m"), -1);
  EXPECT_EQ(load.NullCheck64(TVariant(TVarNull{}), -1, TErrorState::esBad, "gone"), -1);
  EXPECT_EQ(load.SchemaAlerts()->Items(1)->Msg, "Within: - gone");
}

TEST_F(LoadTest, NameMapsFollowTheProjectMap) {
  TMapList map;
  map.SetActive(true);
  for (auto [source, target] : {std::pair{"dbo", "sales"}, {"hr", "people"}, {"x", "y"}}) {
    TMapItem* item = map.Add();
    item->SetSourceName(source);
    item->SetTargetName(target);
  }
  auto names = TLoad::CreateMapNames(&map);
  ASSERT_EQ(names->Count(), 3);
  EXPECT_EQ(names->Item(1)->SrcName, "hr");
  EXPECT_EQ(names->Item(1)->TgtName, "people");
  // A null map gives an empty list, not a null pointer.
  EXPECT_EQ(TLoad::CreateMapNames(nullptr)->Count(), 0);
  load.SetMapList(&map);
  EXPECT_TRUE(load.GetMapActive());
  EXPECT_EQ(load.MapNames()->Count(), 3);
  TMapList inactive;
  TLoad other(nullptr, nullptr);
  other.SetMapList(&inactive);
  EXPECT_EQ(other.MapDef("create view v as select 1", TLoadType::ltSQLServer, false, false, false,
                         "dbo", "v"),
            "")
      << "an inactive map maps nothing";
}

// A MySQL definition keeps the database it names unless the map renames that database; the
// owner switch does not strip it.
TEST_F(LoadTest, AMySQLDefinitionIsMappedWithItsDatabaseKept) {
  // The services are installed before the loader under test is built; that local loader hides the
  // fixture's one.
  InstallMappingServices();
  TLoad load(nullptr, nullptr);
  ASSERT_NE(load.MapParser(), nullptr);
  const std::string view = "CREATE VIEW `shop`.`v` AS select `shop`.`t`.`a` AS `a` from `shop`.`t`";
  TMapList inactive;
  load.SetMapList(&inactive);
  EXPECT_EQ(load.MapDef(view, TLoadType::ltMySQL, false, false, false, "", ""), "")
      << "an inactive map without the owner switch maps nothing";
  const std::string kept = load.MapDef(view, TLoadType::ltMySQL, false, /*IgnoreOwner=*/true,
                                       false, "", "");
  EXPECT_NE(kept.find("CREATE VIEW `shop`.`v`"), std::string::npos) << kept;
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  item->SetSourceName("shop");
  item->SetTargetName("store");
  load.SetMapList(&map);
  load.SchemaList()->Add("shop");
  const std::string mapped = load.MapDef(view, TLoadType::ltMySQL, false, /*IgnoreOwner=*/true,
                                         false, "", "");
  EXPECT_EQ(mapped.find("`shop`"), std::string::npos) << mapped;
  EXPECT_NE(mapped.find("store"), std::string::npos) << mapped;
}

} // namespace orv
