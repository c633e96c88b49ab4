// The schema compare tab's filter and find, offscreen, over the real controller on the example
// snapshot pair: saved item filter files, the result and count buttons, the quick filter, find
// next, the cancellable filter run and the layout's Auto Save box.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "model/filter_list.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/toast.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/compare_item.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"
#include "ui/base/shared_images.h"
#include "ui/theme/svg_icons.h"
#include "ui/support/master_window_test.h"
#include "ui/support/toast_texts.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Each test opens the example pair through Open, which writes a snapshot project, runs it in a tab
// of the master window and waits until the form is ready. The test then clicks buttons or triggers
// actions and reads the result back from the form, its filter bar and its rows. The count buttons,
// the panel buttons and the saved filter files all lead to one filter list, so a change made
// through one is checked through the others. A filter run is deferred: its effect on the rows is
// checked after Pump, while button states may be checked at once. File choosers are replaced by
// hooks, and failures are looked for in toasts.
bool AnyToastHolds(const std::string& Part) {
  for (const std::string& text : orv::test::VisibleToastTexts())
    if (text.find(Part) != std::string::npos)
      return true;
  return false;
}

// Binary mode keeps line ends and the byte order mark as they are on disk. A file that can't be
// opened gives an empty string, so the round-trip test asserts that the first read is not empty
// before it compares anything with it.
std::string ReadBytes(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CompareFilterTabTest : public test::TMasterWindowTest {
protected:
  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function; this macro makes it end
    // this SetUp too, so the master window isn't started on a half-built fixture.
    ASSERT_NO_FATAL_FAILURE(TMasterWindowTest::SetUp());
    StartMaster(1300, 800);
  }
  // Climbs two levels and then goes down: a fixtures folder /r/tests/fixtures gives /r/examples. A
  // trailing separator on the fixtures path would use up one of the two steps.
  static fs::path Examples() { return orv::test::FixturesDir().parent_path().parent_path() / "examples"; }
  // Hides the base method of the same name, so the call has to be qualified; a plain Pump(4) here
  // would find this version, which takes no argument.
  void Pump() { TMasterWindowTest::Pump(4); }
  /// Runs the example MySQL pair in a tab named Name until it is ready.
  TfSchemaCompare* Open(const std::string& Name) {
    const std::string file =
        SaveSnapshotProject(TProjectType::ptSchemaCompare, Name, Examples() / "source.xml", Examples() / "target.xml");
    TProjectListItem* entry = AddEntry(Name, file, TProjectType::ptSchemaCompare);
    // The tab keeps ownership of the form. Open hands out a plain pointer that callers must not
    // delete, and null when no tab came up or its form is of another type, which is why the tests
    // assert on it first.
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
    if (!tab)
      return nullptr;
    auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
    // The null test comes first so that a failed cast ends the wait at once instead of being
    // dereferenced.
    PumpUntil([&] { return !form || !form->IsPending(); });
    Pump();
    return form;
  }
  // Collects the visible flag of every row with the given status, hidden rows included, so the
  // size is the number of such rows whatever the filter does. With no such row the vector is empty
  // and a loop over it checks nothing.
  static std::vector<bool> VisibleOf(TfSchemaCompare* Form, TObjectStatus Status) {
    std::vector<bool> out;
    for (const auto& row : Form->Rows().AllRows())
      if (row->ObjectStatus() == Status)
        out.push_back(row->Visible);
    return out;
  }
};

TEST_F(CompareFilterTabTest, SameWithDifferentSavesTheFilterFileThatRoundTripsByteForByte) {
  TfSchemaCompare* form = Open("Shop");
  ASSERT_NE(nullptr, form);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  ASSERT_NE(nullptr, item);
  // Two results are pressed in the panel, and the form's own buttons must follow: Same shows on
  // iSum, Different on iDiff, while iAdded stays up.
  QTest::mouseClick(item->bSame, Qt::LeftButton);
  QTest::mouseClick(item->bDifferent, Qt::LeftButton);
  EXPECT_TRUE(form->Button("iSum")->isChecked());
  EXPECT_TRUE(form->Button("iDiff")->isChecked());
  EXPECT_FALSE(form->Button("iAdded")->isChecked());

  const fs::path first = fs::path(FProjects) / "DCF_Shop.xml";
  std::string proposed;
  // Stands in for the file dialog: it records the name the panel proposes and answers with the
  // path to write.
  item->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    return first.string();
  };
  QTest::mouseClick(item->bSaveFilter, Qt::LeftButton);
  EXPECT_EQ("DCF_Shop.xml", proposed);
  const std::string bytes = ReadBytes(first);
  ASSERT_FALSE(bytes.empty());
  // Searching backwards from position 0 can match only at 0, so this is a starts-with test. It
  // covers the byte order mark as well as the opening elements.
  EXPECT_EQ(0u, bytes.rfind("\xEF\xBB\xBF<FilterList Class=\"FilterList\"><FilterList>", 0)) << bytes;
  EXPECT_NE(std::string::npos, bytes.find("<FilterListItem Class=\"FilterItem\">"));
  EXPECT_NE(std::string::npos, bytes.find("<Value>Same,Different</Value>"));
  // One digit for each of the four results. Same and Different hold the outer places, the two
  // one-sided results the middle ones, so this filter gives 1001 and the one in the flags test
  // 0110.
  EXPECT_NE(std::string::npos, bytes.find("<ResultFilterItems>1001</ResultFilterItems>"));
  EXPECT_EQ(std::string::npos, bytes.find('\n')) << "all on one line";

  // Loaded back and saved again, the file is the same to the byte; the second save proposes
  // the name chosen the first time.
  item->AskOpenFile = [&] { return first.string(); };
  // The buttons are already down when the file is loaded, so a load that toggled them instead of
  // setting them would leave them up.
  QTest::mouseClick(item->bLoadFilter, Qt::LeftButton);
  Pump();
  EXPECT_TRUE(item->bSame->isChecked());
  EXPECT_TRUE(item->bDifferent->isChecked());
  EXPECT_FALSE(item->bNotInSource->isChecked());
  const fs::path second = fs::path(FProjects) / "again.xml";
  item->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    return second.string();
  };
  QTest::mouseClick(item->bSaveFilter, Qt::LeftButton);
  EXPECT_EQ(first.string(), proposed);
  // The first read was asserted to hold something, so a second file that is missing or empty fails
  // here too.
  EXPECT_EQ(bytes, ReadBytes(second));
  // The hook still answers with again.xml, so this save writes that file once more; what counts is
  // the proposal, made while again.xml is the last chosen name.
  QTest::mouseClick(item->bSaveFilter, Qt::LeftButton);
  EXPECT_EQ("DCF_Shop.xml", proposed) << "a name that does not begin with DCF is replaced";
}

TEST_F(CompareFilterTabTest, F4DropsTheFilterPanelAndAChangeMadeThereRunsWhenItCloses) {
  TfSchemaCompare* form = Open("Drop");
  ASSERT_NE(nullptr, form);
  TCompareFilterBar* bar = form->FilterBar();
  TfCompareItem* item = bar->CompareItem();
  // The same action opens and closes the panel, so each pair of triggers in this test is one full
  // drop and close.
  form->Action("aFilter")->trigger();
  Pump();
  ASSERT_TRUE(bar->bFilter->IsPanelVislble());
  EXPECT_FALSE(item->FilterChanged()) << "the drop clears the changed flag";
  QTest::mouseClick(item->bDifferent, Qt::LeftButton);
  EXPECT_TRUE(item->FilterChanged());
  // The press has set the changed flag, but the rows must stay as they were until the panel
  // closes.
  for (bool visible : VisibleOf(form, TObjectStatus::osModified))
    EXPECT_TRUE(visible) << "nothing runs while the panel is down";
  form->Action("aFilter")->trigger();
  Pump();
  EXPECT_FALSE(bar->bFilter->IsPanelVislble());
  // Pressing a result hides its rows: with Different down, the modified ones go.
  for (bool visible : VisibleOf(form, TObjectStatus::osModified))
    EXPECT_FALSE(visible);
  // Opening and closing without a change runs nothing.
  form->Action("aFilter")->trigger();
  Pump();
  form->Action("aFilter")->trigger();
  Pump();
  EXPECT_FALSE(item->FilterChanged());
}

TEST_F(CompareFilterTabTest, ALoadedResultRowWithFlagsTwoAndThreePressesDeleteAndAdded) {
  // The file is built through the filter list itself, so the test fixes the exact operator, value
  // and flags that the load has to understand. The block ends the list's life before the tab
  // opens.
  const fs::path file = fs::path(FProjects) / "DCF_flags.xml";
  {
    TFilterList list;
    TFilterItem* row = list.Add();
    row->FilterObject = TFilterObject::fioResult;
    row->SystemFilter = true;
    // As the panel writes it under Include: a flagged result hides its row.
    row->FilterOperator = TFilterOperator::foNotInList;
    row->Value = "Not in Source,Not in Target";
    // The two middle places are set, which must come back as Not in Source (iDelete) and Not in
    // Target (iAdded), with Same and Different up. The text in Value names the same two results.
    row->SetResultFilterItems("0110");
    list.ForceRegEx = true;
    ASSERT_TRUE(list.ExportList(file));
  }
  TfSchemaCompare* form = Open("Flags");
  ASSERT_NE(nullptr, form);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  // Takes the path directly, without going through the AskOpenFile hook.
  ASSERT_TRUE(item->LoadFilterFile(file.string()));
  Pump();
  EXPECT_TRUE(item->bNotInSource->isChecked());
  EXPECT_TRUE(item->bNotInTarget->isChecked());
  EXPECT_FALSE(item->bSame->isChecked());
  EXPECT_FALSE(item->bDifferent->isChecked());
  EXPECT_TRUE(form->Button("iDelete")->isChecked());
  EXPECT_TRUE(form->Button("iAdded")->isChecked());
  EXPECT_FALSE(form->Button("iSum")->isChecked());
  EXPECT_FALSE(form->Button("iDiff")->isChecked());
  EXPECT_TRUE(form->FilterBar()->bRegEx->isChecked()) << "the file's regular-expression switch comes with it";
  // A refresh shows the same buttons: they follow the flags, they are not turned over.
  form->Refresh();
  // The refresh needs both the main thread queue and Qt's events served while it runs. The steady
  // clock keeps the limit of 60 seconds independent of changes to the system time. When time runs
  // out the loop simply ends, and the checks below then see an unfinished refresh.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (form->IsPending() && std::chrono::steady_clock::now() < deadline) {
    FQueue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  Pump();
  EXPECT_TRUE(item->bNotInSource->isChecked());
  EXPECT_TRUE(form->Button("iAdded")->isChecked());
  EXPECT_FALSE(item->bSame->isChecked());
  // The loaded filter is applied: no one-sided row is left.
  for (TObjectStatus status : {TObjectStatus::osAdded, TObjectStatus::osDeleted})
    for (bool visible : VisibleOf(form, status))
      EXPECT_FALSE(visible);
}

TEST_F(CompareFilterTabTest, ADamagedOrMissingFilterFileLeavesTheFilterAsItWasAndNamesTheFile) {
  TfSchemaCompare* form = Open("Damaged");
  ASSERT_NE(nullptr, form);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  // Gives the list one known row, Same, so that a failed load which cleared or replaced it would
  // show.
  QTest::mouseClick(item->bSame, Qt::LeftButton);
  ASSERT_EQ(1, item->CompareFilter->Count());
  const fs::path damaged = fs::path(FProjects) / "DCF_damaged.xml";
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before the load. Three elements are opened and none is closed, which makes it
  // invalid XML.
  std::ofstream(damaged) << "<FilterList Class=\"FilterList\"><FilterList><FilterAction>";
  const fs::path missing = fs::path(FProjects) / "DCF_missing.xml";
  for (const fs::path& file : {damaged, missing}) {
    SCOPED_TRACE(file.string());
    // Without this the toast of the previous file would still be up and could satisfy a check
    // meant for the current one.
    orv::test::CloseAllToasts();
    EXPECT_FALSE(item->LoadFilterFile(file.string()));
    EXPECT_TRUE(AnyToastHolds(file.string())) << "the toast names the file";
    // Fatal, because the next line reads row 0 and must not do so on an empty list.
    ASSERT_EQ(1, item->CompareFilter->Count()) << "the filter stays as it was";
    EXPECT_EQ("Same", item->CompareFilter->GetItem(0)->Value);
    EXPECT_TRUE(item->bSame->isChecked());
  }
  // Toasts were last closed before the missing file was tried, so this text has to come from that
  // case and not from the damaged one.
  EXPECT_TRUE(AnyToastHolds("unknown file"));
}

TEST_F(CompareFilterTabTest, AFailedFilterSaveToastsTheFileAndLeavesWhatStoodThere) {
  TfSchemaCompare* form = Open("Failing");
  ASSERT_NE(nullptr, form);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  QTest::mouseClick(item->bDifferent, Qt::LeftButton);
  // A folder stands where the file would go: the rename over it fails.
  const fs::path taken = fs::path(FProjects) / "DCF_taken.xml";
  // The inner folder keeps the target from being empty, so it can't be replaced or removed as an
  // empty folder could, and it lets the test see that the old content survived.
  fs::create_directories(taken / "inside");
  EXPECT_FALSE(item->SaveFilterFile(taken.string()));
  EXPECT_TRUE(AnyToastHolds(taken.string()));
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
  int left_over = 0;
  // Counts names that contain the target's name, such as DCF_taken.xml.tmp, and leaves out the
  // folder that was put there on purpose.
  for (const auto& entry : fs::directory_iterator(FProjects))
    if (entry.path().filename().string().find("DCF_taken.xml") != std::string::npos && entry.path() != taken)
      ++left_over;
  EXPECT_EQ(0, left_over) << "no temporary file stays behind";
}

TEST_F(CompareFilterTabTest, CountButtonsHideTheirKindAfterTheDeferredRunAndStayIndependent) {
  TfSchemaCompare* form = Open("Counts");
  ASSERT_NE(nullptr, form);
  const size_t different = VisibleOf(form, TObjectStatus::osModified).size();
  // Guards the loops below, which would pass without checking a row if the pair had no different
  // objects.
  ASSERT_GT(different, 0u) << "the example pair has different objects";
  QTest::mouseClick(form->Button("iDiff"), Qt::LeftButton);
  // The panel's button follows at once, before Pump; the rows change only with the deferred run.
  EXPECT_TRUE(form->FilterBar()->CompareItem()->bDifferent->isChecked());
  Pump();
  for (bool visible : VisibleOf(form, TObjectStatus::osModified))
    EXPECT_FALSE(visible);
  // With one result pressed, the number filtered out must equal the number of rows of that kind.
  EXPECT_EQ(static_cast<int>(different), form->FilterBar()->TotalFiltered());
  // Asks whether the label would show if the form's widget did, so the answer doesn't depend on
  // the windows above it.
  EXPECT_TRUE(form->FilterBar()->lFilter->isVisibleTo(form->Widget()));
  EXPECT_NE(std::string::npos, form->FilterBar()->lFilter->text().toStdString().find("filtered from results"));
  EXPECT_EQ("filters", form->FilterBar()->FilterImage());
  QTest::mouseClick(form->Button("iDelete"), Qt::LeftButton);
  Pump();
  EXPECT_TRUE(form->Button("iDiff")->isChecked()) << "pressing iDelete leaves iDiff down";
  // Both presses end up in one filter row. Different was pressed first yet stands last, so the
  // text follows a fixed order of results and not the order of clicks.
  EXPECT_EQ("Not in Source,Different", form->FilterBar()->CompareItem()->CompareFilter->GetItem(0)->Value);
  QTest::mouseClick(form->Button("iDiff"), Qt::LeftButton);
  QTest::mouseClick(form->Button("iDelete"), Qt::LeftButton);
  Pump();
  // Releasing the last pressed result removes the row altogether; no row with an empty value stays
  // behind.
  EXPECT_EQ(0, form->FilterBar()->CompareItem()->CompareFilter->Count());
  for (bool visible : VisibleOf(form, TObjectStatus::osModified))
    EXPECT_TRUE(visible);
  EXPECT_EQ("filter-list", form->FilterBar()->FilterImage());
}

TEST_F(CompareFilterTabTest, TheQuickFilterShowsMatchesAndTheClearButtonUndoesAnUnappliedEditFirst) {
  TfSchemaCompare* form = Open("Quick");
  ASSERT_NE(nullptr, form);
  TCompareFilterBar* bar = form->FilterBar();
  const TResult* target = form->Rows().AllRows().front().get();
  // An object that exists on one side only has an empty name on the other, so the target's name is
  // taken when the source has none.
  const std::string name = target->SourceName.empty() ? target->TargetName : target->SourceName;
  bar->eFind->setText(QString::fromStdString(name));
  // Read before the key press to compare with later: the number must grow, which shows that the
  // run displayed a result again.
  const int shown = form->ShownResults();
  QTest::keyClick(bar->eFind, Qt::Key_Return);
  // Holds only until the deferred run has displayed a result; after Pump the same check must give
  // false.
  EXPECT_TRUE(bar->ActiveSearch());
  Pump();
  EXPECT_GT(form->ShownResults(), shown);
  TFilterList* list = bar->CompareItem()->CompareFilter;
  ASSERT_EQ(1, list->Count());
  EXPECT_TRUE(list->GetItem(0)->RemoteFilter);
  EXPECT_EQ(TFilterObject::fioData, list->GetItem(0)->FilterObject);
  EXPECT_EQ(TFilterAction::faInclude, list->FilterAction) << "a quick filter on an empty list includes";
  EXPECT_TRUE(target->Visible);
  EXPECT_TRUE(bar->ClearButton->isVisible());
  EXPECT_FALSE(bar->ActiveSearch()) << "the display of the focused result took the applied text";
  // Shift applies it to object names and unchecks the contents search.
  bar->DoFilter(/*ShiftHeld=*/true);
  Pump();
  EXPECT_EQ(TFilterObject::fioObject, list->GetItem(0)->FilterObject);
  EXPECT_FALSE(bar->mDeepSearch->isChecked());
  bar->eFind->setText("typed but not applied");
  // With an edit pending, the first trigger just puts the applied text back. Only the second one,
  // with box and filter in agreement, removes the filter.
  bar->ClearButton->trigger();
  EXPECT_EQ(name, bar->eFind->text().toStdString());
  bar->ClearButton->trigger();
  Pump();
  EXPECT_EQ("", bar->eFind->text().toStdString());
  EXPECT_EQ(0, list->Count());
  for (const auto& row : form->Rows().AllRows())
    EXPECT_TRUE(row->Visible);
  // Esc clears an applied filter at once, even with an edit pending.
  bar->eFind->setText(QString::fromStdString(name));
  QTest::keyClick(bar->eFind, Qt::Key_Return);
  Pump();
  ASSERT_EQ(1, list->Count());
  bar->eFind->setText("typed");
  // One key press does what took the clear button two: the pending edit and the applied filter go
  // together.
  QTest::keyClick(bar->eFind, Qt::Key_Escape);
  Pump();
  EXPECT_EQ("", bar->eFind->text().toStdString());
  EXPECT_EQ(0, list->Count());
  EXPECT_FALSE(bar->ClearButton->isVisible());
}

TEST_F(CompareFilterTabTest, AnAppliedTextFilterGoesWithTheTabWhenTextFiltersDoNotPersist) {
  // With the preference on, the text filter's row must be gone after the close (0 left); with it
  // off, the row stays (1 left).
  struct Case {
    bool NoPersist;
    int RowsLeft;
  } cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.NoPersist);
    // Set before the tab opens, so the form works under the case's preference from its start.
    FManager->Preferences()->GeneralSettings()->NoPersistTextFilter = c.NoPersist;
    TfSchemaCompare* form = Open(c.NoPersist ? "NoPersist" : "Persist");
    ASSERT_NE(nullptr, form);
    TCompareFilterBar* bar = form->FilterBar();
    // Read again after Close, so the list has to outlive the closing of the form.
    TFilterList* list = bar->CompareItem()->CompareFilter;
    bar->eFind->setText("orders");
    bar->DoFilter(false);
    Pump();
    ASSERT_EQ(1, list->Count());
    ASSERT_TRUE(form->CloseQuery());
    form->Close();
    EXPECT_EQ(c.RowsLeft, list->Count());
  }
}

TEST_F(CompareFilterTabTest, FindNextWrapsOnlyFromTheLastRow) {
  TfSchemaCompare* form = Open("Find");
  ASSERT_NE(nullptr, form);
  TCompareFilterBar* bar = form->FilterBar();
  // Style 0 gives a flat list. Rows are then addressed with group -1, as in the calls below.
  form->ChangeGroupStyle(0);
  TCompareRows& rows = form->Rows();
  ASSERT_FALSE(rows.Grouped());
  const int count = rows.RowCount(-1);
  // Three rows are the least that make the first, a middle and the last row different ones.
  ASSERT_GE(count, 3);
  const TResult* first = rows.Row(-1, 0);
  const std::string name = first->SourceName.empty() ? first->TargetName : first->SourceName;
  bar->eFind->setText(QString::fromStdString(name));
  // Limits the search to names, so the test can work out from the rows' names alone which of them
  // match.
  bar->mDeepSearch->setChecked(false);
  form->SetNewFocusNode(rows.Row(-1, count - 1));
  form->Action("aNextSearch")->trigger();
  EXPECT_EQ(first, form->Model()->RowAt(form->Tree()->currentIndex())) << "from the last row it starts again";
  EXPECT_TRUE(bar->ActiveSearch());
  // From the first (only) match forwards, a later row matches only when it holds the name too.
  form->SetNewFocusNode(rows.Row(-1, 1));
  const TResult* before = form->Model()->RowAt(form->Tree()->currentIndex());
  // Works out whether a row below also holds the name, as orders_log would for orders. In that
  // case the search may rightly move on, so the check that it stays put is made only when there is
  // none.
  bool later = false;
  for (int i = 2; i < count; ++i)
    later = later || rows.Row(-1, i)->SourceName.find(name) != std::string::npos ||
            rows.Row(-1, i)->TargetName.find(name) != std::string::npos;
  form->Action("aNextSearch")->trigger();
  if (!later) {
    EXPECT_EQ(before, form->Model()->RowAt(form->Tree()->currentIndex())) << "a middle row stops at the end";
  }
}

// In the results tree F3 and Shift+F3 find the next and the previous match of the find box's
// text, and Ctrl+F takes the user to the find box.
TEST_F(CompareFilterTabTest, TheTreesFindKeysStepThroughMatchesAndCtrlFReachesTheBox) {
  TfSchemaCompare* form = Open("Find keys");
  ASSERT_NE(nullptr, form);
  TCompareFilterBar* bar = form->FilterBar();
  form->ChangeGroupStyle(0);
  TCompareRows& rows = form->Rows();
  const int count = rows.RowCount(-1);
  ASSERT_GE(count, 3);
  const TResult* first = rows.Row(-1, 0);
  const std::string name = first->SourceName.empty() ? first->TargetName : first->SourceName;
  bar->eFind->setText(QString::fromStdString(name));
  bar->mDeepSearch->setChecked(false);
  // A widget reports keyboard focus only in the active window, and the last check asks the find
  // box for just that.
  form->Widget()->window()->activateWindow();
  auto focused = [&] { return form->Model()->RowAt(form->Tree()->currentIndex()); };
  form->SetNewFocusNode(rows.Row(-1, count - 1));
  form->Tree()->setFocus();
  QTest::keyClick(form->Tree(), Qt::Key_F3);
  EXPECT_EQ(first, focused()) << "F3 from the last row starts again at the first";
  EXPECT_TRUE(bar->ActiveSearch());
  // Row 1 lies directly below the match, so one step back must land on row 0.
  form->SetNewFocusNode(rows.Row(-1, 1));
  form->Tree()->setFocus();
  QTest::keyClick(form->Tree(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(first, focused()) << "Shift+F3 goes back to the match above";
  QTest::keyClick(form->Tree(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(bar->eFind->hasFocus()) << "Ctrl+F: the find box";
}

TEST_F(CompareFilterTabTest, CancelStopsARunningFilterAndGivesTheWindowBack) {
  TfSchemaCompare* form = Open("Cancel");
  ASSERT_NE(nullptr, form);
  TCompareFilterBar* bar = form->FilterBar();
  // Makes the run yield after each row, so the hook is reached at the first one however short the
  // list is.
  bar->YieldEvery = 1;
  int yields = 0;
  bool cancel_shown = false, refresh_off = false;
  // Called from inside the run. The states are stored here and checked after it, because by then
  // the buttons and actions are back to normal. bApplyFilter takes the place of bFilter meanwhile,
  // and a click on it cancels.
  bar->OnFilterYield = [&] {
    ++yields;
    cancel_shown = bar->bApplyFilter->isVisible() && !bar->bFilter->isVisible();
    refresh_off = !form->Action("aRefresh")->isEnabled();
    QTest::mouseClick(bar->bApplyFilter, Qt::LeftButton);
  };
  QTest::mouseClick(form->Button("iDiff"), Qt::LeftButton);
  Pump();
  EXPECT_EQ(1, yields) << "the run stops at the next row";
  EXPECT_TRUE(cancel_shown);
  EXPECT_TRUE(refresh_off) << "nothing else may rebuild the rows meanwhile";
  // Stays true after the run and so tells that it was cancelled, while Filtering is already false.
  EXPECT_TRUE(bar->CancelFilter());
  EXPECT_FALSE(bar->Filtering());
  EXPECT_TRUE(bar->bFilter->isVisible());
  EXPECT_FALSE(bar->bApplyFilter->isVisible());
  EXPECT_TRUE(form->Action("aRefresh")->isEnabled());
  EXPECT_TRUE(form->Tree()->isEnabled());
}

TEST_F(CompareFilterTabTest, ClosingTheTabWhileTheFilterRunYieldsStopsTheRunBeforeTheFreedRows) {
  TfSchemaCompare* form = Open("CloseMidRun");
  ASSERT_NE(nullptr, form);
  TCompareFilterBar* bar = form->FilterBar();
  bar->YieldEvery = 1;
  int yields = 0;
  bar->OnFilterYield = [&] {
    // The counter lets the close happen on the first yield only, should the run go on by mistake.
    // Close frees the rows while the run is still on the call stack, so after the hook returns the
    // run has to stop before it touches another row.
    if (++yields == 1 && form->CloseQuery())
      form->Close();
  };
  QTest::mouseClick(form->Button("iDiff"), Qt::LeftButton);
  Pump();
  EXPECT_EQ(1, yields);
  // Adds flat rows and groups, so the check holds whichever way the list was grouped.
  EXPECT_EQ(0, form->Rows().RowCount(-1) + form->Rows().GroupCount()) << "the close freed the rows";
  EXPECT_FALSE(bar->Filtering());
}

TEST_F(CompareFilterTabTest, TheAutoSaveBoxDecidesWhetherLayoutChangesAreSaved) {
  TfSchemaCompare* form = Open("Layout");
  ASSERT_NE(nullptr, form);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  TCompareLayout* layout = form->Layout();
  ASSERT_NE(nullptr, layout);
  EXPECT_EQ(layout->AutoSave, item->cbAutoSave->isChecked());
  // Sets the box both ways, since its starting state comes from the layout; at least one of the
  // two calls is then a real change.
  item->cbAutoSave->setChecked(true);
  EXPECT_TRUE(layout->AutoSave);
  item->cbAutoSave->setChecked(false);
  EXPECT_FALSE(layout->AutoSave);
  // Save Display Layout saves once whatever the box says, and leaves the box as it was.
  layout->SplitHeight = -1;
  QTest::mouseClick(item->bSaveLayout, Qt::LeftButton);
  EXPECT_NE(-1, layout->SplitHeight);
  EXPECT_FALSE(item->cbAutoSave->isChecked());
  EXPECT_FALSE(layout->AutoSave);
}

// The filter panel drops over the results at 95 % of their height, never above 680 px, with the
// owner tree at 30 % of it; a change of the window's width sizes it again.
TEST_F(CompareFilterTabTest, TheFilterPanelTakesMostOfTheResultsHeightUpTo680) {
  TfSchemaCompare* form = Open("Panel height");
  ASSERT_NE(nullptr, form);
  TfCompareItem* item = form->FilterBar()->CompareItem();
  ASSERT_NE(nullptr, item);
  auto* results = form->Widget()->findChild<QWidget*>("pResults");
  ASSERT_NE(nullptr, results);
  // Reads the results' height anew on each call, because the window is resized between calls.
  const auto expect_sized = [&] {
    // Whole-number arithmetic: a height of 600 gives 570, and 717 gives 681, which the cap cuts to
    // 680.
    const int height = std::min(results->height() * 95 / 100, 680);
    EXPECT_EQ(item->pSettings->height(), height) << "results " << results->height();
    // The tolerance of half a pixel allows for rounding: 570 gives 171 exactly, while 571 gives
    // 171.3, for which 171 passes.
    EXPECT_NEAR(item->pOwner->height(), height * 0.3, 0.5);
  };
  expect_sized();
  const int before = results->height();
  // The width changes along with the height because the panel is sized again on a change of width.
  FMaster->resize(1500, 1400);
  Pump();
  ASSERT_GT(results->height(), before);
  // At 716 the 95 % come to exactly 680, so only a greater height shows the cap at work.
  ASSERT_GT(results->height(), 716) << "tall enough for the cap";
  expect_sized();
  EXPECT_EQ(item->pSettings->height(), 680);
  // Back to the first size: the panel has to shrink again and not keep the capped height.
  FMaster->resize(1300, 800);
  Pump();
  expect_sized();
}

// The find and filter controls show the program's own pictures, and the filter's picture tells
// whether a filter is set.
TEST_F(CompareFilterTabTest, TheFindAndFilterControlsShowTheirPicturesAndTheFilterPictureFollowsTheFilter) {
  TfSchemaCompare* form = Open("Pictures");
  ASSERT_NE(nullptr, form);
  TCompareFilterBar* bar = form->FilterBar();
  // QIcon has no comparison, so both sides are drawn at 16 by 16 and compared as pixels.
  const auto image = [](const QIcon& Icon) { return Icon.pixmap(16, 16).toImage(); };
  const auto named = [&](const char* Name) { return image(MasterIcons().Icon(Name)); };
  // The icons are copied while no filter is set, so both filter entries expect the picture of an
  // empty filter.
  struct Case {
    const char* Control;
    QIcon Icon;
    QImage Expected;
  } cases[] = {
      {"find options", bar->FindOptionsButton->icon(), named("magnifying-glass")},
      {"clear", bar->ClearButton->icon(), named("circle-xmark")},
      {"bAddFilter", bar->bAddFilter->icon(), named("filter")},
      {"bNext", bar->bNext->icon(), named("circle-arrow-down")},
      {"bPrev", bar->bPrev->icon(), named("circle-arrow-up")},
      {"bRegEx", bar->bRegEx->icon(), image(SmallImage(84))},
      {"bFilter", bar->bFilter->icon(), named("filter-list")},
      {"aFilter", form->Action("aFilter")->icon(), named("filter-list")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    // Two null images compare equal, so a picture that failed to load would otherwise pass.
    ASSERT_FALSE(c.Expected.isNull());
    EXPECT_EQ(image(c.Icon), c.Expected);
  }
  // If the two pictures were the same, the checks below could not tell a set filter from an empty
  // one.
  EXPECT_NE(named("filters"), named("filter-list"));
  QTest::mouseClick(form->Button("iSum"), Qt::LeftButton);
  Pump();
  EXPECT_EQ(image(bar->bFilter->icon()), named("filters"));
  EXPECT_EQ(image(form->Action("aFilter")->icon()), named("filters"));
  // The second press releases iSum and empties the filter, so the first picture must return.
  QTest::mouseClick(form->Button("iSum"), Qt::LeftButton);
  Pump();
  EXPECT_EQ(image(bar->bFilter->icon()), named("filter-list"));
}

} // namespace
} // namespace orv::ui
