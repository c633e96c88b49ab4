// The data compare wizard in a test window: the cards each project type walks through, Next
// waiting on the connection card for both frames, "Use Defaults", the settings saved on Finish
// with the message's parameters, and Cancel putting every setting back, "Include Views" too.
#include "ui/data/data_wizard.h"
#include "ui/data/data_selection.h"

#include "data_views_fixture.h"
#include "model/model_classes.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/support/a11y_audit.h"

namespace orv::ui {
namespace {

// Each test gets a new project and a visible wizard, with callbacks in place of the surrounding
// window. The tests drive the wizard through its own methods and widgets, then read the project,
// the current card or the recorded end messages.
class DataWizardTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    Project.CreateOptions();
    // The callback reads Complete at the time of the call, so a test can change the answer between
    // two updates of the buttons.
    Wizard.ConnectionComplete = [this] { return Complete; };
    Wizard.Ended = [this](int WParam, int LParam) { Ends.emplace_back(WParam, LParam); };
    Wizard.resize(900, 700);
    // The wizard has to be shown, because isVisible on a child button is false while its window is
    // hidden, and Path relies on it.
    Wizard.show();
  }
  // Gives a reference into the project's options, so tests can set the value as well as read it.
  // The options must exist, which SetUp sees to with CreateOptions.
  bool& IncludeViews() { return Project.Options()->DataMapOptions()->IncludeViews; }
  /// The cards Next passes through from the type card for Type.
  std::vector<int> Path(TDataCompareProjectType Type) {
    // Starting the form again returns to the type card, so one test can call Path for several
    // types in turn. The null page means that no table selection is attached.
    Wizard.InitForm(&Project, nullptr);
    // The type card is recorded before ChooseType, since choosing a type already moves on to the
    // next card.
    std::vector<int> cards{Wizard.CurrentCard()};
    Wizard.ChooseType(Type);
    // Without this Next would stay disabled on the connection card.
    Complete = true;
    // A Next that does not move leaves the last recorded card equal to the current one and ends
    // the loop. The size test lets the body run at least once, even if ChooseType went nowhere.
    while (cards.back() != Wizard.CurrentCard() || cards.size() == 1) {
      cards.push_back(Wizard.CurrentCard());
      // Every card names its fields and buttons for a screen reader.
      const auto faults = test::A11yFaults(&Wizard);
      EXPECT_TRUE(faults.empty()) << "card " << cards.back() << "\n" << test::DescribeA11yFaults(faults);
      // From the connection card on, the walk stops where Next is hidden or the tables are
      // reached. Earlier cards do not stop it, so a Next button hidden too soon would not shorten
      // the path.
      if (cards.back() >= wcConnection && (!Wizard.bNext->isVisible() || cards.back() == wcTables))
        break;
      Wizard.Next();
    }
    return cards;
  }

  // Declared before the wizard and so destroyed after it, because the wizard works on this project
  // through a pointer.
  TDataCompareProject Project;
  TfDataWizard Wizard;
  bool Complete = false;
  // Collects one pair for each call of Ended, in order; a test that finishes twice clears it in
  // between.
  std::vector<std::pair<int, int>> Ends;
};

// The adaptive walk ends at card 5, while the bare rules lead on to 6: the wizard hides Next
// there, so the table card is not offered to that type.
TEST_F(DataWizardTest, EachTypeWalksItsOwnCards) {
  EXPECT_EQ(Path(TDataCompareProjectType::dcptAdaptive), (std::vector<int>{0, 3, 4, 5}));
  EXPECT_EQ(Path(TDataCompareProjectType::dcptSemiAdaptive), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Path(TDataCompareProjectType::dcptPeristent), (std::vector<int>{0, 2, 3, 4, 5, 6}));
  // Previous from the execute settings of an adaptive project returns to the type card.
  Wizard.InitForm(&Project, nullptr);
  Wizard.ChooseType(TDataCompareProjectType::dcptAdaptive);
  EXPECT_EQ(Wizard.CurrentCard(), wcExecuteSettings);
  // The adaptive type skips the general options, so the execute card is where its persistent-only
  // boxes are first seen disabled and cleared.
  EXPECT_FALSE(Wizard.cbStopComp->isEnabled());
  EXPECT_FALSE(Wizard.cbIgnoreMisCol->isChecked());
  Wizard.Previous();
  EXPECT_EQ(Wizard.CurrentCard(), wcProjectType);
  EXPECT_FALSE(Wizard.bPrevious->isEnabled());
}

// The general and execute cards offer the persistent-only options to a persistent project alone,
// and clear them for the other types; the type card puts the focus on the chosen type's Select.
TEST_F(DataWizardTest, PersistentOnlyOptionsAndTheFocusOfTheChosenType) {
  for (const bool persistent : {true, false}) {
    SCOPED_TRACE(persistent ? "persistent" : "semi-adaptive");
    Wizard.InitForm(&Project, nullptr);
    // Ticking the boxes before the type is chosen makes the later check meaningful: a box found
    // clear was cleared by the wizard and was not simply off from the start.
    for (QCheckBox* box : {Wizard.cbDesign, Wizard.cbStopComp, Wizard.cbIgnoreMisCol})
      box->setChecked(true);
    Wizard.ChooseType(persistent ? TDataCompareProjectType::dcptPeristent : TDataCompareProjectType::dcptSemiAdaptive);
    // A semi-adaptive project passes the schema options first and needs one more step to reach the
    // general options.
    if (!persistent)
      Wizard.Next();
    ASSERT_EQ(Wizard.CurrentCard(), wcGeneralOptions);
    EXPECT_EQ(Wizard.cbDesign->isEnabled(), persistent);
    EXPECT_EQ(Wizard.cbDesign->isChecked(), persistent);
    Wizard.Next();
    ASSERT_EQ(Wizard.CurrentCard(), wcExecuteSettings);
    for (QCheckBox* box : {Wizard.cbStopComp, Wizard.cbIgnoreMisCol}) {
      EXPECT_EQ(box->isEnabled(), persistent) << box->text().toStdString();
      EXPECT_EQ(box->isChecked(), persistent) << box->text().toStdString();
    }
  }

  QWidget editor;
  editor.resize(900, 700);
  // The editor owns this second wizard as its parent and deletes it at the end of the test, while
  // the fixture's project still exists.
  auto* wizard = new TfDataWizard(&editor);
  editor.show();
  // No two neighbouring modes are the same, so the focus has to move in every round and a leftover
  // from the round before cannot pass.
  for (const auto& [mode, select] : {std::pair{2, wizard->bPersistSelect}, std::pair{3, wizard->bSemiAdaptiveSelect},
                                     std::pair{1, wizard->bAdaptiveSelect}}) {
    Project.SetUpdateMode(mode);
    wizard->InitForm(&Project, nullptr);
    // Runs the events still waiting in Qt's queue, so that focus changes made through them have
    // taken place before the check.
    QCoreApplication::processEvents();
    // focusWidget names the child that would get the focus in this widget, so the check does not
    // need the test window to be the active one.
    EXPECT_EQ(wizard->focusWidget(), select) << "mode " << mode;
  }
}

// Entering the table card saves the choices and shows the page with the project's kind; a
// persistent project that already has its map shows it without loading the schemas again.
TEST_F(DataWizardTest, TheTableCardSavesTheChoicesAndLoadsOnlyWhatItMust) {
  TfDataSelection page;
  int loads = 0;
  // Counts the requests and never calls back, so a page that asked for a load stays not loaded.
  // That is why the semi-adaptive case expects one load together with Loaded false.
  page.StartLoad = [&loads](TDataCompareProject&, TControlCallback, TFlowControlCallback) { ++loads; };
  page.ValidateConnect = [] { return true; };
  page.SetCurrentProject(&Project);
  // This mapped table is the map that a persistent project can show again. Without it the
  // persistent case would have nothing to keep.
  orv::test::AddDataTable(Project, "shop", "orders");
  Complete = true;
  // Mode 2 keeps its map: Loaded becomes true with no load started. Mode 3 has to look at the
  // schemas again: one load starts and Loaded stays false.
  for (const auto& [type, mode, loaded] : {std::tuple{TDataCompareProjectType::dcptPeristent, 2, true},
                                           std::tuple{TDataCompareProjectType::dcptSemiAdaptive, 3, false}}) {
    SCOPED_TRACE(mode);
    // The page and the project are shared by both cases, so what the first one left behind is
    // reset before the second.
    loads = 0;
    page.Loaded = false;
    Project.ShownSettings = false;
    Wizard.InitForm(&Project, &page);
    Wizard.ChooseType(type);
    // Has no step limit: it relies on Complete being true, as the wizard could not leave the
    // connection card otherwise.
    while (Wizard.CurrentCard() != wcTables)
      Wizard.Next();
    EXPECT_EQ(Project.UpdateMode(), mode);
    EXPECT_TRUE(Project.ShownSettings);
    EXPECT_EQ(page.CurrentUpdateMode, mode);
    EXPECT_EQ(page.Loaded, loaded);
    EXPECT_EQ(loads, loaded ? 0 : 1) << "the page loads the schemas unless it keeps the map";
  }
}

// The wizard's buttons, headings and check boxes carry the texts the user reads.
TEST_F(DataWizardTest, TheButtonsHeadingsAndOptionsCarryTheirTexts) {
  Wizard.InitForm(&Project, nullptr);
  EXPECT_EQ("Cancel Wizard process and revert to standard edit project view", Wizard.bCancel->toolTip().toStdString());
  EXPECT_EQ("Use the default project settings and move to connection page", Wizard.bUseDefaults->toolTip().toStdString());
  for (QPushButton* select : {Wizard.bAdaptiveSelect, Wizard.bSemiAdaptiveSelect, Wizard.bPersistSelect}) {
    EXPECT_EQ("Select", select->text().toStdString());
    EXPECT_EQ("Choose option and proceed", select->toolTip().toStdString());
  }
  std::vector<std::string> labels;
  // findChildren searches all levels and does not care about visibility, so labels on cards that
  // are not showing are found too.
  for (QLabel* label : Wizard.findChildren<QLabel*>())
    labels.push_back(label->text().toStdString());
  // A heading has to be the whole text of some label; being part of a longer text is not enough.
  for (const char* heading : {"Setup Data Compare Project", "Fully Adaptive Project", "Semi-Adaptive Project",
                              "Persistent Project", "Semi-Adaptive Data Compare Project", "Editing Project Settings",
                              "Execute Settings", "Local Storage Settings"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), heading), labels.end()) << heading;
  const std::pair<QCheckBox*, const char*> boxes[] = {
      {Wizard.cbAddCols, "Auto add all Columns to the project"},
      {Wizard.cbReload, "Automatic reload schema upon edit"},
      {Wizard.cbHideMapping, "Hide Table mapping"},
      {Wizard.cbIncludeViews, "Include Views in table list"},
      {Wizard.cbDesign, "Automatically adjust Persistent Project when Editing"},
      {Wizard.cbAddTables, "Auto include all Tables and Columns in project"},
      {Wizard.cbStopComp, "Stop Compare on Missing Table"},
      {Wizard.cbIgnoreMisCol, "Ignore Table Compare on Missing Column"},
      {Wizard.cbRemInSrc, "De-check In Source Rows (Insert rows on Target)"},
      {Wizard.cbRemDiff, "De-check Different Rows (Update rows on Target)"},
      {Wizard.cbRemInTgt, "De-check In Target Rows (Delete rows on Target)"},
      {Wizard.cbSaveIdentical, "Save Identical row data for display"},
      {Wizard.cbSaveInSrc, "Save In Source Row data (needed for scripting)"},
      {Wizard.cbSaveDiff, "Save Different Row data (needed for scripting)"},
      {Wizard.cbSaveInTgt, "Save In Target Row data (needed for scripting)"},
  };
  for (const auto& [box, caption] : boxes)
    EXPECT_EQ(caption, box->text().toStdString());
  EXPECT_EQ("If a column has been removed from a table then do not compare the table.",
            Wizard.cbIgnoreMisCol->toolTip().toStdString());
  EXPECT_EQ("Start with in-target rows de-checked in compare results", Wizard.cbRemInTgt->toolTip().toStdString());
}

// Every option's tip and every card's explanation, as the user reads them.
TEST_F(DataWizardTest, TheOptionsTipsAndTheCardsExplanations) {
  Wizard.InitForm(&Project, nullptr);
  // Both the reload box and the design box carry this tip, so it is kept in one place. The line
  // breaks belong to the expected text.
  const std::string reload =
      "The Schema for source and target are always loaded when the \nTable Selection tab is selected. \nUnchecked the "
      "load only happens when \nrequired, saving a little time.";
  const std::pair<QCheckBox*, std::string> tips[] = {
      {Wizard.cbAddCols, "All comparable columns are automatically included \nin the compare (subject to project "
                         "options). Even after removing a \ncolumn it will be re-introduced.\n\nAuto adding tables will "
                         "auto add columns regardless of this setting."},
      {Wizard.cbReload, reload},
      {Wizard.cbDesign, reload},
      {Wizard.cbHideMapping,
       "When checked the Select Tables option shows a list of source tables and a check box for table inclusion or "
       "exclusion."},
      {Wizard.cbIncludeViews, "Views are not normally part of the data compare table list and can be included. \nNot "
                              "all views are data updatable."},
      {Wizard.cbAddTables, "Automatically include all tables ready for selection even if\nthe table was previously "
                           "excluded.\n\nPrimarily applicable to editing however combined \nwith Select All (see below) "
                           "is similar to automatic update mode.\n\nAlternative is Auto include Newly Discovered Tables"},
      {Wizard.cbStopComp, "Each time the Data Compare project runs all tables are checked for continued existence. "
                          "\nWhen this option is checked and a table no longer exists in the schema then the compare "
                          "will stop and an error shown."},
      {Wizard.cbRemInSrc, "Start with in-source rows de-checked in compare results"},
      {Wizard.cbRemDiff, "Start with different rows de-checked in compare results"},
  };
  // The object's name is added to the message, since two boxes share a tip and the text alone
  // would not tell which one failed.
  for (const auto& [box, tip] : tips)
    EXPECT_EQ(tip, box->toolTip().toStdString()) << box->objectName().toStdString();

  // Joins all labels into one string, so an expected sentence may be just a part of a label. The
  // line break after each label keeps a sentence from matching across two of them.
  std::string shown;
  for (QLabel* label : Wizard.findChildren<QLabel*>())
    shown += label->text().toStdString() + "\n";
  // The search is exact, character for character, spacing and spelling included, so a change to a
  // label's wording has to be made here as well.
  const char* const texts[] = {
      "For Tables & Columns any new tables and columns found will be added to the compare.",
      "Each time the project runs all matching columns are added to the data compare.",
      "The Schema for source and target are always loaded prior to viewing/editing the Table Selection.",
      "This option simplifies the table selection process and only allows tables with the same name to be selected.",
      "Views are not normally part of the data compare list and can be included. Not all views are data updatable.",
      "When editing a persistent project automatically remap the schema",
      "When editing the persistent project automatically remap and select any new or previously unmapped tables",
      "When running data compare, if a table is missing from the source and target schema the compare is aborted.",
      ("With this option when running a data compare and a column is missing from the original schema the table is "
       "skipped."),
      "This can be manually overridden  in the compare.",
      "the storage requirments can, at worst, be the total of both source and target databases.",
      "The data must be saved locally if you wish to generate a sync script.",
      "Identical data provides context when viewing data compare results however it is not required for scripting.",
      "These three options must be switched on to allow sync scripting.",
      "Also if you do not intend to delete rows from the target then switch off Save In Target",
      "Automatically scan schema and include all matching tables with a primary key.",
      "Using current schema select the tables and optionally columns to data compare.",
      "Don't change the selection.",
  };
  for (const char* text : texts)
    EXPECT_NE(shown.find(text), std::string::npos) << text;
}

TEST_F(DataWizardTest, NextWaitsOnTheConnectionCardForBothFrames) {
  Wizard.InitForm(&Project, nullptr);
  Wizard.UseDefaults();
  EXPECT_EQ(Wizard.CurrentCard(), wcConnection) << "Use Defaults goes straight to the connections";
  // Choosing a type moves away from the connection card, so UseDefaults is called again to return
  // to it before Next is tested.
  Wizard.ChooseType(TDataCompareProjectType::dcptPeristent);
  Wizard.UseDefaults();
  Complete = false;
  // The test changes only the flag, so it asks the wizard to work out its buttons again after each
  // change.
  Wizard.UpdateActions();
  EXPECT_FALSE(Wizard.bNext->isEnabled());
  Complete = true;
  Wizard.UpdateActions();
  EXPECT_TRUE(Wizard.bNext->isEnabled());
  // An empty callback must count as "not complete". Calling an empty std::function throws, so the
  // wizard has to test it before use.
  Wizard.ConnectionComplete = nullptr;
  Wizard.UpdateActions();
  EXPECT_FALSE(Wizard.bNext->isEnabled()) << "without a target frame";
}

TEST_F(DataWizardTest, TheSemiAdaptiveHintFollowsItsChoices) {
  Wizard.InitForm(&Project, nullptr);
  Wizard.ChooseType(TDataCompareProjectType::dcptSemiAdaptive);
  ASSERT_EQ(Wizard.CurrentCard(), wcSchemaOptions);
  EXPECT_EQ(Wizard.rgAutoTableCol->checkedId(), atcTablesAndColumns);
  // The group's ids are the atc values themselves, so a choice is found by its constant. click
  // acts like the user and sends the signals that setChecked on the group would not promise.
  Wizard.rgAutoTableCol->button(atcNone)->click();
  Wizard.cbAddCols->setChecked(false);
  // The hint for this choice also depends on cbAddCols, so the choice is clicked again once that
  // box is clear. The short sentence is expected only when both are off.
  Wizard.rgAutoTableCol->button(atcNone)->click();
  EXPECT_EQ(Wizard.lHint->text().toStdString(),
            "Like a persistent project only your selected tables and columns will be compared.");
}

// Finish works from whichever card is showing: first from the type card, then from the schema
// options, without passing the table card that would also save. Mode 1 kept gives the pair 1, 1;
// going from 1 to 3 gives 1, 2.
TEST_F(DataWizardTest, FinishSavesTheSettingsAndTellsWhetherTheModeChanged) {
  Project.SetUpdateMode(1);
  Wizard.InitForm(&Project, nullptr);
  Wizard.Finish();
  EXPECT_EQ(Ends, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_TRUE(Project.ShownSettings);

  // The list grows with each Finish, so the first pair is removed to leave only the second one to
  // compare.
  Ends.clear();
  Wizard.InitForm(&Project, nullptr);
  Wizard.ChooseType(TDataCompareProjectType::dcptSemiAdaptive);
  Wizard.rgAutoTableCol->button(atcColumnsOnly)->click();
  for (QCheckBox* box : {Wizard.cbRemInSrc, Wizard.cbRemDiff, Wizard.cbRemInTgt})
    box->setChecked(true);
  Wizard.Finish();
  EXPECT_EQ(Ends, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_EQ(Project.UpdateMode(), 3);
  // These settings are read by index, directly from the stored flags, instead of through the
  // project's named accessors.
  EXPECT_TRUE(Project.GetSelectionSetting(14));
  EXPECT_FALSE(Project.GetSelectionSetting(13));
  EXPECT_TRUE(Project.GetSelectionSetting(2)) << "all three de-checked: none selected";
  EXPECT_FALSE(Project.GetSelectionSetting(1));
}

TEST_F(DataWizardTest, CancelPutsBackTheFlagsTheModeAndIncludeViews) {
  Project.SetUpdateMode(2);
  // Starts from a known false, so that ticking the box later is a real change for Cancel to undo.
  IncludeViews() = false;
  // The starting value is read and then inverted, so the test does not depend on which default the
  // project has.
  const bool reload = Project.AutoReload();
  Wizard.InitForm(&Project, nullptr);
  Wizard.ChooseType(TDataCompareProjectType::dcptSemiAdaptive);
  Wizard.cbIncludeViews->setChecked(true);
  Wizard.cbReload->setChecked(!reload);
  // Passing the table card saves the controls into the project.
  while (Wizard.CurrentCard() != wcTables)
    Wizard.Next();
  // Stops the test if nothing was saved on the way, because Cancel would then have nothing to put
  // back and the checks after it would pass for no reason.
  ASSERT_TRUE(IncludeViews());
  ASSERT_EQ(Project.UpdateMode(), 3);
  Wizard.Cancel();
  // Cancel reports 0, 0 although the saved mode had gone from 2 to 3 by then.
  EXPECT_EQ(Ends, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(Project.UpdateMode(), 2);
  EXPECT_EQ(Project.AutoReload(), reload);
  EXPECT_FALSE(IncludeViews()) << "a changed Include Views is put back too";
  EXPECT_FALSE(Project.ShownSettings);
}

// Checks the band on real widgets at three sizes. The sums are made from the card's measured size
// and not from the wizard's, so margins around the cards do not matter: a card 1280 px wide would
// put its box at x = 240.
TEST_F(DataWizardTest, OptionCardsStandInACentredBandOnAWidePanelAndTheConnectCardPlacesItsOwnFrames) {
  int placed = 0;
  Wizard.ConfigMainPosition = [&placed] { ++placed; };
  Wizard.InitForm(&Project, nullptr);
  Wizard.resize(1300, 700);
  QWidget* box = Wizard.OptionBox(wcProjectType);
  ASSERT_NE(box, nullptr);
  const QWidget* card = box->parentWidget();
  EXPECT_EQ(box->width(), 800);
  EXPECT_EQ(box->y(), 5);
  EXPECT_EQ(box->height(), card->height() - 10);
  EXPECT_EQ(box->x(), (card->width() - 800) / 2);
  // A card shown later takes the band too.
  Wizard.ChooseType(TDataCompareProjectType::dcptPeristent);
  EXPECT_EQ(Wizard.OptionBox(wcGeneralOptions)->width(), 800);
  // At most 800 px: the boxes fill their cards.
  Wizard.resize(780, 700);
  // The box's geometry is relative to its card, so being equal to the card's rect means position
  // 0, 0 and the full size.
  EXPECT_EQ(Wizard.OptionBox(wcGeneralOptions)->geometry(), Wizard.OptionBox(wcGeneralOptions)->parentWidget()->rect());
  EXPECT_EQ(placed, 0) << "the frames are placed only while their card shows";
  // The connection card's own layout places its frames at every size: the wizard's resize
  // handler does not.
  QWidget connect_card;
  // The card is only lent: it lives on the test's stack, and TakeConnectCard gets it back before
  // the test ends.
  Wizard.LendConnectCard(&connect_card);
  Wizard.UseDefaults();
  // Now the connection card is showing, so this resize covers the case in which a call to
  // ConfigMainPosition would be most likely. The count still has to be 0.
  Wizard.resize(1000, 700);
  EXPECT_EQ(placed, 0);
  Wizard.TakeConnectCard();
}

} // namespace
} // namespace orv::ui
