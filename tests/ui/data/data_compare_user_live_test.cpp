// The data compare tab as a user works it, on the MariaDB test server through the window's
// tabs: the summary counts, the changed cells marked in the row grid, the zoom of a long text
// and of a blob (its size in bytes, its hex dump with offsets), Script with every row
// unchecked, a table dropped between two runs, and the report's detail pages dropped by the
// report tab's message.

#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "core/preferences.h"
#include "support/test_servers.h"
#include "ui/base/window_events.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_compare.h"
#include "ui/data/dc_item.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/data/zoom_data.h"
#include "ui/dialogs/alerts_panel.h"
#include "core/alert_list.h"
#include "ui/script/script_tab_fixture.h"
#include "ui/support/toast_texts.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "model/connection.h"
#include "model/link_settings.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace orv::ui::test_script {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

/// The report tab without a browser: the report is written, nothing shows it.
class TReportStandIn : public TTabForm {
public:
  // Answers as a browser tab, so the form can take the place of the real report tab that MakeForm
  // would otherwise build.
  bool IsBrowser() const override { return true; }
};

// The tests share one path: SaveDataProject writes the project file, Start runs, DataEntry lists
// that file, and RunDataTab opens it and waits for the run to end. SummaryRow, GridColumn and
// WithZoom then read the finished form.
class DataCompareUserLiveTest : public ScriptTabFixture {
protected:
  // The base goes down first, while what a test registered is still in place. The three resets are
  // made through free functions, so without them the registrations of one test would reach the
  // next.
  void TearDown() override {
    ScriptTabFixture::TearDown();
    RegisterBrowserTabs(TBrowserTabSupport{});
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
  }

  // Writes a data compare project whose two sides differ only in the database, and returns the
  // full path of the file, which DataEntry takes. Type names the connection class for both sides.
  std::string SaveDataProject(const std::string& Name, const orv::test::TTestServer& Server,
                              const std::string& SourceDb, const std::string& TargetDb,
                              const std::string& Type = "TMySQLConnection") {
    // The project object lives only for this call; the saved file is what the tests go on with.
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptDataCompare, p, FManager->Preferences());
    auto* project = dynamic_cast<TDataCompareProject*>(p.get());
    project->SetProjectName(Name);
    project->SetFilePath(FProjects);
    project->SetSourceType(Type);
    project->SetTargetType(Type);
    const std::pair<TBaseConnection*, std::string> sides[] = {{project->SourceConnection(), SourceDb},
                                                              {project->TargetConnection(), TargetDb}};
    for (const auto& [side, database] : sides) {
      side->SetServerName(Server.Host);
      // The port is reached through TLinkSettings. The cast is to a reference, so a connection of
      // another kind throws std::bad_cast here instead of leaving the port unset.
      dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
      side->SetUserName(Server.User);
      side->SetDatabase(database);
      // The password goes into the project together with the wish to save it, because DataEntry
      // turns the password questions off.
      side->SetSavePassword(true);
      side->SetPassword(Server.Password);
    }
    project->CreateOptions();
    project->SetUpdateMode(1);
    // EXPECT and not ASSERT, since a function that returns a value cannot use gtest's fatal
    // assertions. A failed save is recorded and the path is still returned.
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }

  // With both password questions off, the run can go through without anyone there to answer a
  // prompt.
  TProjectListItem* DataEntry(const std::string& Name, const std::string& File) {
    TProjectListItem* entry = Entry(Name, File, TProjectType::ptDataCompare);
    entry->SetAskSrcPassword(false);
    entry->SetAskTgtPassword(false);
    return entry;
  }

  // Returns null when no tab opened, when its form is of another type, or when the form is still
  // pending once the wait runs out. A form that is returned has finished, not necessarily
  // succeeded, so tests also look at the entry's ItemStatus. The tab keeps ownership of the form.
  TfDataCompare* RunDataTab(TProjectListItem& Entry) {
    TTabItem* run = Tabs().RunProjectTab(Entry, false);
    auto* form = run ? dynamic_cast<TfDataCompare*>(run->Form.get()) : nullptr;
    if (!form || !PumpUntil([form] { return !form->IsPending(); }))
      return nullptr;
    return form;
  }

  /// The summary row of table Name.
  static int SummaryRow(TfDataCompare& Form, const std::string& Name) {
    // Rows without a result are passed over. The match is on the source side's name, and -1 means
    // no row has it.
    for (int row = 0; row < Form.Model()->rowCount(); ++row)
      if (const TDC_Result* result = Form.CurrentResult(row); result && result->SrcName == Name)
        return row;
    return -1;
  }

  /// The row grid's column captioned Caption.
  static int GridColumn(TfDataCmp& Grid, const std::string& Caption) {
    // The caption must match exactly, and the first column that has it wins; -1 means there is
    // none.
    for (int column = 0; column < Grid.Model()->columnCount(); ++column)
      if (Grid.Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString() == Caption)
        return column;
    return -1;
  }

  /// Opens the zoom of (Row, Column) and runs Look on it once it shows; then Esc closes it.
  void WithZoom(TfDataCmp& Grid, int Row, int Column, const std::function<void(TfZoomData&)>& Look) {
    // The zoom acts on the current cell, so the cell is chosen before ZoomData is called.
    Grid.Tree()->setCurrentIndex(Grid.Model()->index(Row, Column));
    bool seen = false;
    QTimer poll;
    // An interval of 0 fires whenever the event loop has run out of other events, so the zoom is
    // met soon after it shows.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      TfZoomData* zoom = Grid.Zoom();
      if (!zoom || !zoom->isVisible())
        return;
      // Stopped before Look runs, so that events handled inside Look cannot start it a second
      // time.
      poll.stop();
      seen = true;
      Look(*zoom);
      QTest::keyClick(zoom->Panel()->PaneLeft().Widget(), Qt::Key_Escape);
    });
    // Started before ZoomData, so that Look still runs from the event loop if ZoomData returns
    // only after the window has closed.
    poll.start();
    Grid.ZoomData();
    // Covers a ZoomData that returns at once: at most 20 pumps, ending early when Look has run and
    // the zoom is gone.
    for (int i = 0; i < 20 && (Grid.Zoom() || !seen); ++i)
      Pump();
    poll.stop();
    // Without this a zoom that never showed would pass, as the expectations inside Look would not
    // have run.
    EXPECT_TRUE(seen);
  }
};

// Byte k is k * 7 + Seed, cut to eight bits and written as two capital digits. Seed 2 begins 02 09
// 10 17 and seed 3 begins 03 0A 11 18, so 32-byte blobs of these two seeds differ in every byte.
std::string HexBytes(int Count, int Seed) {
  std::string hex;
  for (int k = 0; k < Count; ++k)
    hex += fmt::format("{:02X}", (k * 7 + Seed) & 0xFF);
  return hex;
}

TEST_F(DataCompareUserLiveTest, OnMariaDBTheTabMarksChangedCellsZoomsBlobsAsBytesAndRefusesAnEmptyScript) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_us");
  orv::test::TMySQLTestDatabase target(server, "_ut");
  for (auto* db : {&source, &target})
    db->Exec("create table t (id integer primary key, v varchar(20), note text, b blob)");
  // Both texts are 3000 characters long (1500 + 7 + 1493 for the target), so only the content
  // differs, in the middle, and the zoom has to show equal sizes.
  const std::string long_source(3000, 's');
  const std::string long_target = std::string(1500, 's') + "changed" + std::string(1493, 's');
  // Id 1 is equal on both sides, id 2 differs in v, note and b, id 3 is only in the source and id
  // 4 only in the target.
  source.Exec(fmt::format("insert into t values (1, 'same', 'n', x'{0}'), (2, 'old', '{1}', x'{2}'), "
                          "(3, 'only source', 'n', null)",
                          HexBytes(32, 1), long_source, HexBytes(32, 2)));
  target.Exec(fmt::format("insert into t values (1, 'same', 'n', x'{0}'), (2, 'new', '{1}', x'{2}'), "
                          "(4, 'only target', 'n', null)",
                          HexBytes(32, 1), long_target, HexBytes(32, 3)));
  const std::string file = SaveDataProject("UserData", server, source.Name, target.Name);
  Start();
  TProjectListItem* entry = DataEntry("UserData", file);
  TfDataCompare* form = RunDataTab(*entry);
  ASSERT_NE(form, nullptr) << ::testing::PrintToString(FServices.Toasts);
  // A run that failed to load also stops pending and yields a form, so the status is checked
  // separately.
  ASSERT_NE(entry->ItemStatus, TItemStatus::psLoadFailed) << entry->AlertMsg;

  // The summary: one row with each outcome once and one identical row.
  const int row = SummaryRow(*form, "t");
  ASSERT_GE(row, 0);
  const TDC_Result& result = *form->CurrentResult(row);
  EXPECT_EQ(SummaryCellText(result, scIdentical), "1");
  EXPECT_EQ(SummaryCellText(result, scInSource), "1");
  EXPECT_EQ(SummaryCellText(result, scDifferent), "1");
  EXPECT_EQ(SummaryCellText(result, scInTarget), "1");

  // The row grid: the pair's changed cells paint otherwise than its unchanged ones.
  form->DisplayCompare(row);
  TfDataCmp* grid = form->RowGrid();
  ASSERT_NE(grid, nullptr);
  // A differing record takes two grid rows. The search stops at the first row with status 3, which
  // belongs to id 2, the only record that differs.
  int pair = -1;
  for (int r = 0; r < grid->Model()->rowCount() && pair < 0; ++r)
    if (grid->Model()->Status(r) == 3)
      pair = r;
  ASSERT_GE(pair, 0);
  const int v = GridColumn(*grid, "v"), note = GridColumn(*grid, "note"), b = GridColumn(*grid, "b");
  const int id = GridColumn(*grid, "id");
  ASSERT_GE(v, 0);
  ASSERT_GE(b, 0);
  // The changed values of the pair's source row are drawn in green, its key and unchanged
  // values in the row's colour.
  auto text_colour = [&](int Row, int Column) {
    // A cell without a colour of its own gives an invalid QColor, which is unequal to the green
    // and so counts as unmarked.
    return grid->Model()->data(grid->Model()->index(Row, Column), Qt::ForegroundRole).value<QColor>();
  };
  EXPECT_EQ(text_colour(pair, v), QColor(0x00, 0x80, 0x00)) << "a changed value is marked";
  EXPECT_EQ(text_colour(pair, b), QColor(0x00, 0x80, 0x00));
  EXPECT_NE(text_colour(pair, id), QColor(0x00, 0x80, 0x00)) << "the key is the same on both sides";
  for (int r = 0; r < grid->Model()->rowCount(); ++r) {
    if (grid->Model()->Status(r) == 0) {
      EXPECT_NE(text_colour(r, v), QColor(0x00, 0x80, 0x00)) << "an identical row has nothing marked";
    }
  }

  // The zoom of the long text: its sizes in characters; of the blob: its bytes.
  WithZoom(*grid, pair, note, [&](TfZoomData& Zoom) {
    // 3000 / 1024 is 2.93 when rounded, for both sides.
    EXPECT_EQ(Zoom.SizeLabel()->text().toStdString(),
              "Source Size: 2.93k characters Target Size: 2.93k characters");
  });
  WithZoom(*grid, pair, b, [&](TfZoomData& Zoom) {
    // Hex mode comes first, because the label and the panel's lines are read in that mode below.
    Zoom.SetGoHex(true);
    EXPECT_THAT(Zoom.SizeLabel()->text().toStdString(),
                HasSubstr("Source: 32 bytes (raw bytes)  Target: 32 bytes (raw bytes)"));
    const std::vector<std::string>& left = Zoom.Panel()->LeftText;
    // The heading and two lines of 16 bytes each make up the 32 bytes. A failed ASSERT leaves only
    // this lambda, so WithZoom still closes the zoom.
    ASSERT_GE(left.size(), 3u);
    EXPECT_THAT(left[0], HasSubstr("Offset"));
    // rfind with position 0 tests for a prefix. The bytes are those of seed 2, so the left pane
    // holds the source.
    EXPECT_EQ(left[1].rfind("00000000  02 09 10 17", 0), 0u) << left[1];
    // Offsets are in hex: the second line starts at byte 16, written 00000010.
    EXPECT_EQ(left[2].rfind("00000010  ", 0), 0u) << left[2];
    EXPECT_EQ(left[1].back(), '|') << "the text column closes the line";
  });

  // Every row unchecked: Script makes no script and says why.
  orv::test::CloseAllToasts();
  // The toasts were closed just before, so a message found below can only come from this attempt.
  form->Action("aSelectNone")->trigger();
  form->Action("aDataScript")->trigger();
  Pump();
  EXPECT_THAT(orv::test::VisibleToastTexts(), Contains("Please select one or more objects to script"));
  EXPECT_EQ(Tabs().FindActiveTab(entry, {TTabType::ttDataScript}), nullptr);
  EXPECT_FALSE(form->ScriptingActive());

  // "Print Compare Details" writes a detail page per table with rows; the report tab's
  // message 11112 for this entry deletes them, one for another entry does not.
  TBrowserTabSupport support;
  support.Initialized = [] { return true; };
  support.Initialize = [] { return true; };
  // The registration lasts until TearDown, when the locals of this test are gone, so the function
  // must not use any of them.
  support.MakeForm = [&](TTabManager&, TTabType, QWidget*) -> std::unique_ptr<TTabForm> {
    return std::make_unique<TReportStandIn>();
  };
  RegisterBrowserTabs(support);
  InstallOnCompletionHost(*FManager);
  form->Action("aPrintDetails")->trigger();
  ASSERT_TRUE(PumpUntil([&] { return !form->ReportPages()->Names().empty(); }, 30));
  // A copy, because the form's own list is emptied with the files, and the loops below would then
  // check nothing.
  const std::vector<std::string> pages = form->ReportPages()->Names();
  for (const std::string& page : pages)
    EXPECT_TRUE(std::filesystem::exists(page)) << page;
  // No entry of this test has this ID, so the form has to leave its pages alone.
  PostWindowMessage(form->Widget(), wmDropReportData, 0, entry->ID + 1000);
  Pump();
  for (const std::string& page : pages)
    EXPECT_TRUE(std::filesystem::exists(page)) << "another entry's message: " << page;
  // As the report tab's Auto Delete sends it.
  DropReportDataOfEntry(Tabs(), entry);
  Pump();
  for (const std::string& page : pages)
    EXPECT_FALSE(std::filesystem::exists(page)) << page;
  EXPECT_TRUE(form->ReportPages()->Names().empty());
}

TEST_F(DataCompareUserLiveTest, OnMariaDBATableAndAColumnDroppedBeforeARefreshAreReportedAndTheRestStays) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_gs");
  orv::test::TMySQLTestDatabase target(server, "_gt");
  for (auto* db : {&source, &target}) {
    db->Exec("create table keep_me (id integer primary key, v varchar(10), extra integer)");
    db->Exec("create table gone (id integer primary key, v varchar(10))");
  }
  // In keep_me only id 2 differs, in v; the column extra is equal on both sides, so losing it
  // removes no difference.
  source.Exec("insert into keep_me values (1, 'a', 1), (2, 'b', 2)");
  target.Exec("insert into keep_me values (1, 'a', 1), (2, 'x', 2)");
  source.Exec("insert into gone values (1, 'a')");
  target.Exec("insert into gone values (1, 'b')");
  const std::string file = SaveDataProject("GoneData", server, source.Name, target.Name);
  Start();
  TProjectListItem* entry = DataEntry("GoneData", file);
  TfDataCompare* form = RunDataTab(*entry);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->Model()->rowCount(), 2);

  // Only the target changes. The source keeps the table and the column, and the open form still
  // holds the results of the first run.
  target.Exec("drop table gone");
  target.Exec("alter table keep_me drop column extra");
  form->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }, 60));
  // Whatever the project kind, the run never reads as "no differences": the kept table's
  // difference is there, and the missing one is named to the user.
  const TResultTotals totals = form->Project() ? form->Project()->GetCompareTotals() : TResultTotals{};
  // The one difference is id 2 of keep_me. The record of gone differed as well before the drop and
  // must no longer count.
  EXPECT_EQ(totals.FDifferent, 1);
  // The text is gathered from the entry's alert, the toasts, the alerts panel and the status line,
  // so the test asks that the user is told, not in which place.
  std::string told = entry->AlertMsg;
  for (const std::string& toast : orv::test::VisibleToastTexts())
    told += "\n" + toast;
  if (TfAlerts* alerts = form->AlertsPanel(); alerts && alerts->AlertList())
    for (int k = 0; k < alerts->AlertList()->Count(); ++k)
      told += "\n" + alerts->AlertList()->Items(k)->Msg;
  told += "\n" + form->StatusText();
  // The match is case-sensitive, so the project name GoneData cannot satisfy it.
  EXPECT_THAT(told, HasSubstr("gone")) << told;
  EXPECT_THAT(told, HasSubstr("extra")) << "the lost column is named too: " << told;
}

TEST_F(DataCompareUserLiveTest, OnPostgreSQLABlobZoomsAsItsBytesWithOffsets) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_zs");
  orv::test::TPgTestDatabase target(server, "orv_zt");
  for (auto* db : {&source, &target})
    db->Exec("create table t (id integer primary key, b bytea)");
  // The doubled backslash reaches the server as \x, the prefix of PostgreSQL's hex form for bytea.
  source.Exec(fmt::format("insert into t values (1, '\\x{}')", HexBytes(32, 2)));
  target.Exec(fmt::format("insert into t values (1, '\\x{}')", HexBytes(32, 3)));
  const std::string file = SaveDataProject("PgBlob", server, source.Name(), target.Name(), "TPGConnection");
  // Set before Start and before the tab runs, so that the run finds the preference in place.
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  Start();
  TProjectListItem* entry = DataEntry("PgBlob", file);
  TfDataCompare* form = RunDataTab(*entry);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(entry->ItemStatus, TItemStatus::psLoadFailed) << entry->AlertMsg;
  form->DisplayCompare(0);
  TfDataCmp* grid = form->RowGrid();
  ASSERT_NE(grid, nullptr);
  // One differing record gives two grid rows, and the zoom below opens on the first.
  ASSERT_EQ(grid->Model()->rowCount(), 2);
  const int b = GridColumn(*grid, "b");
  ASSERT_GE(b, 0);
  WithZoom(*grid, 0, b, [&](TfZoomData& Zoom) {
    Zoom.SetGoHex(true);
    EXPECT_THAT(Zoom.SizeLabel()->text().toStdString(),
                HasSubstr("Source: 32 bytes (raw bytes)  Target: 32 bytes (raw bytes)"));
    const std::vector<std::string>& left = Zoom.Panel()->LeftText;
    ASSERT_GE(left.size(), 2u);
    // Seed 2 is the source's; the target's bytes would begin 03 0A 11 18.
    EXPECT_EQ(left[1].rfind("00000000  02 09 10 17", 0), 0u) << left[1];
  });
}

} // namespace
} // namespace orv::ui::test_script
