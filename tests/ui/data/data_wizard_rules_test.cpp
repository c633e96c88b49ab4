// The data compare wizard's rules without a window: the card paths per project type, the
// semi-adaptive hint, the flags saved, the message that ends it and what Cancel restores.
#include "ui/data/data_wizard_rules.h"

#include <gtest/gtest.h>

#include <array>

#include <vector>

namespace orv::ui {
namespace {

using T = TDataCompareProjectType;

// Follows NextWizardCard from the type card and records both ends of the walk. The loop ends only
// when a card number reaches wcTables, so a rule that returned the same card again would keep it
// running without end.
std::vector<int> ForwardPath(T Type) {
  std::vector<int> path{wcProjectType};
  while (path.back() < wcTables)
    path.push_back(NextWizardCard(path.back(), Type));
  return path;
}

// The paths are written as plain card numbers. Adaptive jumps from 0 to 3 and persistent from 0 to
// 2, so Previous has to skip the same cards on the way back: from the general options it leads to
// the type card for persistent, but to the schema options for semi-adaptive.
TEST(DataWizardRulesTest, EachTypeWalksItsOwnCards) {
  EXPECT_EQ((std::vector<int>{0, 3, 4, 5, 6}), ForwardPath(T::dcptAdaptive));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6}), ForwardPath(T::dcptSemiAdaptive));
  EXPECT_EQ((std::vector<int>{0, 2, 3, 4, 5, 6}), ForwardPath(T::dcptPeristent));
  EXPECT_EQ(wcProjectType, PreviousWizardCard(wcExecuteSettings, T::dcptAdaptive));
  EXPECT_EQ(wcProjectType, PreviousWizardCard(wcGeneralOptions, T::dcptPeristent));
  EXPECT_EQ(wcSchemaOptions, PreviousWizardCard(wcGeneralOptions, T::dcptSemiAdaptive));
  EXPECT_EQ(wcGeneralOptions, PreviousWizardCard(wcExecuteSettings, T::dcptPeristent));
  // Mode 0 also opens as adaptive, although saving never leaves 0 behind: a project without a type
  // is saved as mode 1, as a later test shows.
  EXPECT_EQ(T::dcptAdaptive, WizardTypeOfMode(0));
  EXPECT_EQ(T::dcptPeristent, WizardTypeOfMode(2));
}

// The hint depends on both the table choice and the flag for adding all columns. Comparing find
// with 0 checks only how a hint begins, so the rest of a longer text may change without failing
// here.
TEST(DataWizardRulesTest, TheSemiAdaptiveHintFollowsTheChoices) {
  EXPECT_EQ("Like a persistent project only your selected tables and columns will be compared.",
            SchemaOptionsHint(atcNone, false));
  EXPECT_EQ("Automatically add any new mappable columns to the compare. ", SchemaOptionsHint(atcColumnsOnly, false));
  const std::string none_with_cols = SchemaOptionsHint(atcNone, true);
  EXPECT_EQ(0u, none_with_cols.find("New tables are ignored. Automatically add all mappable columns"));
  EXPECT_EQ(0u, SchemaOptionsHint(atcTablesAndColumns, false).find("Automatically add any new mappable tables"));
}

// New tables are added only for "tables and columns", new columns for that choice and for "columns
// only". A persistent project saves both flags as false whatever the choice says, which the last
// case checks.
TEST(DataWizardRulesTest, SavingSetsTheFlagsOfTheChoices) {
  const struct {
    const char* Name;
    T Type;
    int AutoTableCol;
    bool AutoNTSTable;
    bool AutoNSWCol;
  } cases[] = {
      {"tables and columns", T::dcptSemiAdaptive, atcTablesAndColumns, true, true},
      {"columns only", T::dcptSemiAdaptive, atcColumnsOnly, false, true},
      {"none", T::dcptSemiAdaptive, atcNone, false, false},
      {"persistent ignores the choice", T::dcptPeristent, atcTablesAndColumns, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDataCompareProject project;
    TDataWizardControls controls;
    controls.AutoTableCol = c.AutoTableCol;
    bool include_views = false;
    SaveWizardControls(controls, c.Type, project, include_views);
    EXPECT_EQ(c.AutoNTSTable, project.AutoNTSTable());
    EXPECT_EQ(c.AutoNSWCol, project.AutoNSWCol());
    EXPECT_TRUE(project.AutoCheckTables());
    EXPECT_TRUE(project.ShownSettings);
    EXPECT_EQ(static_cast<int32_t>(c.Type), project.UpdateMode());
  }
}

// The three boxes also decide two summary flags: all ticked gives CheckNone, none ticked gives
// CheckAll, and a mixture gives neither, so the single flags alone describe it.
TEST(DataWizardRulesTest, DeCheckBoxesDecideCheckAllAndCheckNone) {
  const struct {
    bool RemInSrc, RemDiff, RemInTgt, CheckAll, CheckNone;
  } cases[] = {
      {true, true, true, false, true}, {false, false, false, true, false}, {true, false, true, false, false}};
  for (const auto& c : cases) {
    // Packs the three boxes into one number to name the case: the mixed case true, false, true
    // reads 1 + 0 + 4 = 5.
    SCOPED_TRACE(c.RemInSrc + 2 * c.RemDiff + 4 * c.RemInTgt);
    TDataCompareProject project;
    TDataWizardControls controls;
    controls.RemInSrc = c.RemInSrc;
    controls.RemDiff = c.RemDiff;
    controls.RemInTgt = c.RemInTgt;
    bool include_views = false;
    SaveWizardControls(controls, T::dcptPeristent, project, include_views);
    EXPECT_EQ(c.CheckAll, project.Selection_CheckAll());
    EXPECT_EQ(c.CheckNone, project.Selection_CheckNone());
    EXPECT_EQ(c.RemInSrc, project.Selection_RCSource());
    EXPECT_EQ(c.RemDiff, project.Selection_RCDiff());
    EXPECT_EQ(c.RemInTgt, project.Selection_RCTarget());
    // Loading must be the inverse of saving, also for the controls this case left at their
    // defaults.
    EXPECT_EQ(controls, LoadWizardControls(project, false));
  }
}

TEST(DataWizardRulesTest, TypesUncheckWhatTheyDoNotAllow) {
  TDataCompareProject persistent;
  TDataWizardControls controls;
  controls.AddTables = controls.Design = controls.AddCols = true;
  controls.IncludeViews = true;
  bool include_views = false;
  // Saving also writes to the controls it is given: Design is cleared in the caller's object, so
  // the boxes can show what was really kept.
  const TWizardSaveOutcome saved = SaveWizardControls(controls, T::dcptPeristent, persistent, include_views);
  EXPECT_TRUE(persistent.AutoNewTables());
  EXPECT_FALSE(persistent.Designtime());
  EXPECT_FALSE(controls.Design);
  EXPECT_FALSE(persistent.AutoNewCols());
  EXPECT_TRUE(saved.ClearLoaded);
  EXPECT_TRUE(include_views);

  TDataCompareProject adaptive;
  TDataWizardControls adaptive_controls;
  adaptive_controls.AddTables = adaptive_controls.AddCols = true;
  // A project without a chosen type is saved as adaptive, and the page is told the same mode 1.
  // Both automatic additions are dropped, though AddTables survives for a persistent project.
  const TWizardSaveOutcome adaptive_saved =
      SaveWizardControls(adaptive_controls, T::dcptNone, adaptive, include_views);
  EXPECT_EQ(1, adaptive.UpdateMode());
  EXPECT_EQ(1, adaptive_saved.PageUpdateMode);
  EXPECT_FALSE(adaptive.AutoNewTables());
  EXPECT_FALSE(adaptive.AutoNewCols());
  EXPECT_TRUE(adaptive_saved.ClearLoaded);
}

// The first number says whether the wizard was finished, the second is 1 for an unchanged mode and
// 2 for a changed one. Cancelling gives 0 and 0 even when the modes differ.
TEST(DataWizardRulesTest, TheEndMessageTellsWhetherTheModeChanged) {
  EXPECT_EQ(15029, kDataWizardEndedMessage);
  EXPECT_EQ((std::pair{1, 1}), WizardEndParams(true, 2, 2));
  EXPECT_EQ((std::pair{1, 2}), WizardEndParams(true, 1, 2));
  EXPECT_EQ((std::pair{0, 0}), WizardEndParams(false, 1, 2));
}

// Cancel once kept an "Include Views" saved on the way to the table card, and the flags,
// which live in one text property, were not part of the Boolean backup.
TEST(DataWizardRulesTest, CancelRestoresFlagsUpdateModeAndIncludeViews) {
  TDataCompareProject project;
  project.SetUpdateMode(2);
  project.SetSelectionSetting(6, true);
  bool include_views = false;
  // The backup must be made before SaveWizardControls runs, as it records the values it finds:
  // mode 2 and views off.
  TDataWizardBackup backup(project, include_views);
  TDataWizardControls controls = LoadWizardControls(project, include_views);
  controls.Reload = false;
  controls.IncludeViews = true;
  controls.SaveIdentical = false;
  SaveWizardControls(controls, T::dcptSemiAdaptive, project, include_views);
  ASSERT_TRUE(include_views);
  EXPECT_EQ(2, backup.StartUpdateMode());
  EXPECT_EQ(WizardEndParams(true, backup.StartUpdateMode(), project.UpdateMode()), (std::pair{1, 2}));

  // The project was bound when the backup was made, but include_views is a variable outside it and
  // is passed in again to be written.
  backup.Restore(include_views);
  EXPECT_EQ(2, project.UpdateMode());
  EXPECT_TRUE(project.AutoReload());
  EXPECT_FALSE(project.AutoCheckTables());
  EXPECT_TRUE(project.StoreIdenticalData);
  EXPECT_FALSE(project.ShownSettings);
  EXPECT_FALSE(include_views);
}

// The panel's width chooses the layout, the card's size gives the numbers. Panel 1200 with card
// 1180 x 600 gives left (1180 - 800) / 2 = 190 and height 600 - 10 = 590. Card width 1181 also
// gives 190, as the division drops the half, and height 8 - 10 is raised to 0.
TEST(DataWizardRulesTest, OptionBoxesFillTheCardUpTo800PixelsThenStandInACentredBand) {
  struct TCase {
    int Panel, CardWidth, CardHeight;
    TWizardBox Box;
  };
  const TCase cases[] = {
      {800, 780, 500, {0, 0, 780, 500}},    // at most 800: the whole card
      {600, 580, 400, {0, 0, 580, 400}},
      {801, 790, 500, {0, 5, 790, 490}},    // wider panel, card still narrower than the band
      {1200, 1180, 600, {190, 5, 800, 590}}, // the band, centred, 5 px from top and bottom
      {1201, 1181, 8, {190, 5, 800, 0}},    // a card too low for the margins gets no height
  };
  for (const TCase& c : cases) {
    const TWizardBox box = WizardOptionBox(c.Panel, c.CardWidth, c.CardHeight);
    EXPECT_EQ((std::array{box.Left, box.Top, box.Width, box.Height}),
              (std::array{c.Box.Left, c.Box.Top, c.Box.Width, c.Box.Height}))
        << c.Panel << " " << c.CardWidth << " " << c.CardHeight;
  }
}

} // namespace
} // namespace orv::ui
