// The schema mapping page with its schema-name commands recorded: pairing by click and by
// name, removing, switching the map off and on, and the re-match after the lists load,
// including a side that fails or comes back empty.

#include "core/trace_ids.h"
#include "model/map_list.h"
#include "project/schema_compare_project.h"
#include "ui/projects/map_and_filter_form.h"
#include "ui/projects/mapping_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/projects/list_icons.h"

#include "project_views_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace orv::ui {
namespace {

using TNames = std::vector<std::string>;

// Works the schema mapping page against a fake command object that records each request for schema
// names instead of reaching a server. Switching the map on asks for one list per side; a test then
// delivers the answers by hand, and once both lists are in, the page matches the project's map
// rows to them. The project's map list holds the pairs, and a name in use is hidden in its side
// list, so MapRows and VisibleNames together show the whole state. Most tests therefore call Load,
// then Activate, and only then act on the page.
class MappingFormTest : public test::ProjectViewsTest {
protected:
  void SetUp() override {
    StartViews(/*RealCommands=*/false);
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    // Both sides get a server, a user and a database because a side with incomplete details sends
    // no request, and Answer would then find nothing to deliver to.
    for (TBaseConnection* side : {Project.SourceConnection(), Project.TargetConnection()}) {
      side->SetServerName("db.example");
      side->SetUserName("u");
      side->SetDatabase("d");
    }
    Page = new TfMapping(FHost.get());
    // No key is held unless a test says so: the window system's state is not the test's.
    Page->HeldModifiers = [] { return Qt::KeyboardModifiers(); };
    // Set before the map is switched on, so that the first requests are already recorded.
    Page->Commands = FFake.get();
    Page->UpdateProject(&Project);
    // Given directly because these tests use the page without its host; with a host, the host's
    // Load passes the target connection on.
    Page->TargetConnect = Project.TargetConnection();
    Page->resize(800, 400);
    Page->show();
  }
  // Writes to the project's map list only. The page shows the row after its next Load or
  // UpdateMapping. Default marks a row that Remove All keeps.
  void AddMap(const char* Source, const char* Target, bool Default = false) {
    TMapItem* item = Project.MapList()->Add();
    item->SetSourceName(Source);
    item->SetTargetName(Target);
    item->IsDefaultItem = Default;
  }
  /// Switches the map on and answers both fetches.
  void Activate(const std::string& Source, const std::string& Target,
                TStatusResult SourceStatus = TStatusResult::srCmdSuccess,
                TStatusResult TargetStatus = TStatusResult::srCmdSuccess) {
    // A click toggles, so the switch must be off when this is called. The source is answered first
    // and the target second, and the matching follows the second answer. With a failure status the
    // text is the error message, not a list of names.
    Page->cbActive->click();
    Answer(TConnectSide::csiSource, SourceStatus, Source);
    Answer(TConnectSide::csiTarget, TargetStatus, Target);
  }
  void Answer(TConnectSide Side, TStatusResult Status, const std::string& Text) {
    // Searches from the newest call backwards, because answered calls stay in the list and a
    // repeated fetch adds more. Testing i before lowering it keeps the unsigned index from
    // wrapping: with three calls it visits 2, 1 and 0, and with none the loop does not run.
    for (size_t i = FFake->Calls.size(); i-- > 0;)
      if (FFake->Calls[i].Side == Side && FFake->Calls[i].Action == TCUAction::taLoadSchemaNames) {
        FFake->Deliver(i, Status, nullptr, TCommandData(Text));
        return;
      }
    ADD_FAILURE() << "no fetch for that side";
  }
  // The name must be given in capitals, as the list shows it. Hidden rows are found too, so a
  // source already in use can be clicked again. The click handler is called directly, which leaves
  // the held keys to HeldModifiers. If no row has the name, the handler still runs on whatever row
  // was current.
  void ClickSource(const std::string& Upper) {
    for (int row = 0; row < Page->VTSource->model()->rowCount(); ++row)
      if (Page->VTSource->model()->index(row, 0).data().toString().toStdString() == Upper)
        Page->VTSource->setCurrentIndex(Page->VTSource->model()->index(row, 0));
    Page->SourceClick();
  }
  void FocusMap(int Row) { Page->VTMap->setCurrentIndex(Page->VTMap->model()->index(Row, 0)); }

  TSchemaCompareProject Project;
  TfMapping* Page = nullptr;
};

TEST_F(MappingFormTest, TheThreeListsTakeTheColourLayoutsGridColours) {
  SetColorList(MakeStartColorList(FProjects));
  Page->SetAllColors();
  const QColor normal = ToQColor(ColorList()->BGColor("Grid", "Normal"));
  const QColor text = ToQColor(ColorList()->FGColor("Grid", "Normal"));
  const QColor focus = ToQColor(ColorList()->BGColor("Grid", "Focus"));
  // The casts give the braced list one element type, which the loop needs.
  for (QTreeView* list : {static_cast<QTreeView*>(Page->VTSource), static_cast<QTreeView*>(Page->VTMap),
                          static_cast<QTreeView*>(Page->VTTarget)}) {
    SCOPED_TRACE(list->objectName().toStdString());
    // The Active group is named so that the result does not depend on whether the test window has
    // the focus.
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Base), normal);
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Text), text);
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Highlight), focus);
  }
  // The colour list lives outside the fixture, so it is taken away again before another test runs.
  SetColorList(nullptr);
}

TEST_F(MappingFormTest, MatchAllPairsEachSourceWithTheFirstFreeTargetOfItsName) {
  Page->Load();
  Activate("A,B,C", "b,c,d");
  // Names are compared without regard to case: "B" meets "b" and "C" meets "c". "A" and "d" have
  // no partner and stay visible in their lists.
  Page->bAllMatch->click();
  EXPECT_EQ(Page->MapRows(), (TNames{"B>B", "C>C"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTSource), (TNames{"A"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"D"}));
  EXPECT_EQ(Project.MapList()->GetItem(0)->TargetID, 0);
}

TEST_F(MappingFormTest, AClickedSourceTakesItsTargetOnlyWithAutoAddAndNeverWithShift) {
  Page->Load();
  Activate("MAIN,other", "main,x");
  // Auto Add is not touched up to here, so this click shows the page's default: the source brings
  // the target of the same name with it.
  ClickSource("MAIN");
  EXPECT_EQ(Page->MapRows(), (TNames{"MAIN>MAIN"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTSource), (TNames{"OTHER"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"X"}));

  // Gives both names back, so the same click can be repeated with Auto Add off. The row then gets
  // <New> as its target, and the matching target is focused but stays free.
  Page->RemoveAll();
  Page->cbAutoAdd->setChecked(false);
  ClickSource("MAIN");
  EXPECT_EQ(Page->MapRows(), (TNames{"MAIN><New>"}));
  EXPECT_EQ(Page->VTTarget->currentIndex().data().toString(), "MAIN") << "only focused";
  EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"MAIN", "X"}));

  Page->HeldModifiers = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
  ClickSource("OTHER");
  // Control is tried as well as Shift. The one check after both clicks fails if either of them
  // adds a row.
  Page->HeldModifiers = [] { return Qt::KeyboardModifiers(Qt::ControlModifier); };
  ClickSource("OTHER");
  EXPECT_EQ(Page->MapRows(), (TNames{"MAIN><New>"})) << "Shift moves the focus only";
}

TEST_F(MappingFormTest, RemoveAllKeepsDefaultRowsAndGivesTheOthersBack) {
  AddMap("dbo", "dbo", /*Default=*/true);
  AddMap("sales", "sales");
  Page->Load();
  Activate("dbo,sales,hr", "dbo,sales");
  ASSERT_EQ(Page->MapRows(), (TNames{"DBO>DBO", "SALES>SALES"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTSource), (TNames{"HR"}));
  // The default row survives. "SALES" returns ahead of "HR", in the place the fetched list gave
  // it, and is not appended at the end.
  Page->bRemove->click();
  EXPECT_EQ(Page->MapRows(), (TNames{"DBO>DBO"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTSource), (TNames{"SALES", "HR"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"SALES"}));

  // A double click on a side gives only that side back.
  FocusMap(0);
  // Column 2 is the target side, and the call acts on the focused map row. Even a default row can
  // lose one side this way, although Remove All leaves it alone.
  Page->RemoveMapPart(2);
  EXPECT_EQ(Page->MapRows(), (TNames{"DBO><New>"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"DBO", "SALES"}));
}

TEST_F(MappingFormTest, SwitchingOffEmptiesTheMapAndOracleAppliesTheFilterOnFirstActivationOnly) {
  Project.SetSourceType("TOracleConnection");
  // The details are set again on the connection the project returns after its type has changed.
  Project.SourceConnection()->SetServerName("ora");
  Project.SourceConnection()->SetUserName("u");
  Page->Load();
  Page->cbActive->click();
  EXPECT_TRUE(Page->cbFilter->isChecked());
  EXPECT_TRUE(Project.MapList()->ApplyAsFilter);
  // The row goes into the project behind the page's back, so UpdateMapping has to be called before
  // the page counts it.
  AddMap("a", "b");
  Page->UpdateMapping();
  EXPECT_EQ(Page->MapRowCount(), 1);

  // Switching off empties the project's own map list and not just the view, and it clears the
  // filter flag in both the map and the check box.
  Page->cbActive->click();
  EXPECT_EQ(Project.MapList()->Count(), 0);
  EXPECT_FALSE(Project.MapList()->ApplyAsFilter);
  EXPECT_FALSE(Page->cbFilter->isChecked());
  EXPECT_FALSE(Page->bAllMatch->isEnabled());

  // On again: the map starts empty, and the filter is left alone once the map was used...
  Project.MapList()->ApplyAsFilter = false;
  Page->cbFilter->setChecked(false);
  // Makes the map active while the check box is still off. The next click then meets a map already
  // in use, and the filter is not switched on as it was for the first activation.
  Project.MapList()->SetActive(true);
  Page->cbActive->setChecked(false);
  Page->cbActive->click();
  EXPECT_FALSE(Page->cbFilter->isChecked()) << "not a first activation";
  EXPECT_EQ(Page->MapRowCount(), 0);
}

TEST_F(MappingFormTest, AfterTheListsLoadAMissingSchemaBecomesNewAndARowNewOnBothSidesGoes) {
  AddMap("gone", "kept");
  AddMap("gone2", "gone3");
  AddMap("Sales", "sales");
  Page->Load();
  // "gone" is missing at the source, so that side becomes <New> beside "kept". Both "gone2" and
  // "gone3" are missing, which would leave <New> on both sides, so that row is dropped. "Sales"
  // finds "sales" and "SALES" because case is ignored.
  Activate("sales,other", "kept,SALES");
  EXPECT_EQ(Page->MapRows(), (TNames{"<New>>KEPT", "SALES>SALES"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTSource), (TNames{"OTHER"}));
}

TEST_F(MappingFormTest, AnUnreachableOrEmptySideLeavesEveryRowAsItWas) {
  struct TCase {
    const char* Name;
    TStatusResult SourceStatus;
    const char* SourceAnswer;
    QString Status;
  };
  // For the unreachable side the answer is the server's message, which the page shows with a hint
  // on how to retry. A successful but empty answer gets a text of its own.
  const TCase cases[] = {
      {"unreachable", TStatusResult::srConnectFail, "Can't connect to server 'db.example'",
       "Can't connect to server 'db.example'<br><br>Double Click to retry"},
      {"empty (no permission)", TStatusResult::srCmdSuccess, "", "No Schema found"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each pass starts from an inactive map and adds its row afresh, so the expected result is one
    // row in both passes.
    Project.MapList()->SetActive(false);
    AddMap("gone", "kept");
    Page->cbActive->setChecked(false);
    Page->Reset();
    Page->Load();
    // The switch must be off here because Activate clicks it; if it were on, the click would
    // switch the map off and no fetch would follow.
    Page->cbActive->setChecked(false);
    FFake->Calls.clear();
    Activate(c.SourceAnswer, "kept,other", c.SourceStatus);
    // Matching against a missing list would turn "GONE" into <New>, as in the test before this
    // one. The row stays whole because matching waits until both lists hold names.
    EXPECT_EQ(Page->MapRows(), (TNames{"GONE>KEPT"}));
    EXPECT_FALSE(Page->IsLoaded());
    EXPECT_EQ(Page->StatusTextOf(Page->VTSource), c.Status);
    EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"KEPT", "OTHER"})) << "the other list is filled";
    EXPECT_EQ(Page->StatusTextOf(Page->VTTarget), "");
  }
  // The retry fetches again.
  const size_t before = FFake->Calls.size();
  // The last case left the source empty, so this shows that a retry also works after an empty
  // answer, not just after a failed connection.
  QTest::mouseDClick(Page->VTSource->viewport(), Qt::LeftButton);
  EXPECT_GT(FFake->Calls.size(), before);
  EXPECT_EQ(Page->StatusTextOf(Page->VTSource), "Loading...");
}

TEST_F(MappingFormTest, NamesWithBlanksOrQuotedCommasStayWholeAndIncompleteDetailsFetchNothing) {
  Page->Load();
  // Only commas separate names here, unlike in the load filter, where a blank does so too. Quotes
  // protect the comma in "a,b", and a lone apostrophe is an ordinary character.
  Activate("my schema,\"a,b\",x'y", "t");
  // SrcList keeps the names as they were fetched, while the lists on the page show them in
  // capitals.
  EXPECT_EQ(Page->SrcList(), (TNames{"my schema", "a,b", "x'y"}));

  TfMapping fresh(FHost.get());
  fresh.Commands = FFake.get();
  // Has connection types but no server details, so switching the map on must show the status text
  // without sending any request.
  TSchemaCompareProject empty;
  empty.SetSourceType("TMySQLConnection");
  empty.SetTargetType("TMySQLConnection");
  fresh.UpdateProject(&empty);
  fresh.show();
  FFake->Calls.clear();
  fresh.Load();
  fresh.cbActive->click();
  EXPECT_TRUE(FFake->Calls.empty());
  EXPECT_EQ(fresh.StatusTextOf(fresh.VTSource),
            "Source Connection details incomplete<br><br>Double Click to retry");
}

TEST_F(MappingFormTest, TheHostHandsBothPagesTheProjectAndShowsThemAgainAfterAConnectionChange) {
  TfMapAndFilter host(nullptr, FHost.get());
  host.UpdateProject(&Project);
  Project.SetObjectLoadFilter("{View}");
  host.Load(Project.SourceConnection(), Project.TargetConnection(), nullptr);
  ASSERT_NE(host.Mapping, nullptr);
  // The mapping page is checked to exist after the host's Load, and it gets the recording commands
  // before its switch is clicked. Otherwise the two fetches counted below would not reach the
  // fake.
  host.Mapping->Commands = FFake.get();
  host.show();
  EXPECT_EQ(host.Mapping->CurrentProject(), &Project);
  EXPECT_EQ(host.Mapping->TargetConnect, Project.TargetConnection());
  host.Mapping->cbActive->click();
  const size_t fetches = FFake->Calls.size();
  EXPECT_EQ(fetches, 2u);
  // The flag is used up by one showing: NowShow fetches both lists again, taking the count from 2
  // to 4, and clears it.
  host.SetConnectChanged(true);
  host.NowShow();
  EXPECT_EQ(FFake->Calls.size(), fetches + 2) << "a changed connection fetches the lists again";
  EXPECT_FALSE(host.ConnectChanged());

  // The editor posts its message when the tab is selected; a reload is asked for by flag.
  host.SetForceReload(true);
  // The event queue takes ownership of a posted event and deletes it, so it must come from new. It
  // is delivered only when events are processed, which adds the next two fetches.
  QCoreApplication::postEvent(&host, new QEvent(QEvent::Type(TfMapAndFilter::kNowShowMessage)));
  QCoreApplication::processEvents();
  EXPECT_EQ(FFake->Calls.size(), fetches + 4);
  EXPECT_FALSE(host.ForceReload());

  // Every key pressed on the host goes to the editor's handler.
  int keys = 0;
  // Counts the Right key alone, so a press of the Alt key itself does not change the result.
  host.PPFormKeyDown = [&](QKeyEvent* Key) { keys += Key->key() == Qt::Key_Right; };
  QTest::keyClick(&host, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(keys, 1);
}

// The target row a click or Auto Add took is hidden, and still the focused one: Clear Target
// acts on it.
TEST_F(MappingFormTest, ClearTargetActsWhenTheFocusedTargetRowIsHidden) {
  Page->Load();
  Activate("SALES,HR", "sales,hr");
  Page->bAllMatch->click();
  ASSERT_EQ(Page->MapRows(), (TNames{"SALES>SALES", "HR>HR"}));
  FocusMap(1);
  // Match All has used both targets, so row 1 is hidden. A hidden row can still be the current
  // one, and the next line makes sure that this is really the state being tested.
  Page->VTTarget->setCurrentIndex(Page->VTTarget->model()->index(1, 0));
  ASSERT_TRUE(Page->VTTarget->isRowHidden(1, QModelIndex())) << "the used target is hidden";
  Page->bSetNew->click();
  EXPECT_EQ(Page->MapRows(), (TNames{"SALES>SALES", "HR><New>"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"HR"})) << "the old target goes back to the list";
}

// The map rows' own gestures: a <New> row, Clear Target, the delete column, a double click on a
// side; the two name columns share the width; typing in a list finds a schema by its start.
TEST_F(MappingFormTest, MapRowGesturesColumnsAndTypingInAList) {
  Page->Load();
  Activate("SALES,HR", "sales,hr,extra");
  Page->bAllMatch->click();
  ASSERT_EQ(Page->MapRows(), (TNames{"SALES>SALES", "HR>HR"}));

  // Clear Target needs a focused target row; the old target goes back to the list.
  FocusMap(0);
  // Focuses "EXTRA", which is not the target of map row 0. Clear Target still clears that row's
  // own target, "SALES": the focused target only has to exist, and the focused map row decides
  // what is cleared.
  Page->VTTarget->setCurrentIndex(Page->VTTarget->model()->index(2, 0));
  Page->bSetNew->click();
  EXPECT_EQ(Page->MapRows(), (TNames{"SALES><New>", "HR>HR"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTTarget), (TNames{"SALES", "EXTRA"}));

  // A double click on the source column makes that side new and gives the schema back.
  FocusMap(1);
  Page->VTMap->doubleClicked(Page->VTMap->model()->index(1, 0));
  EXPECT_EQ(Page->MapRows(), (TNames{"SALES><New>", "<New>>HR"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTSource), (TNames{"HR"}));

  // The delete column removes the whole row.
  FocusMap(0);
  // Column 3 is the delete column. The row still had "SALES" as its source, so that name returns
  // to the source list, ahead of "HR".
  Page->VTMap->clicked(Page->VTMap->model()->index(0, 3));
  EXPECT_EQ(Page->MapRows(), (TNames{"<New>>HR"}));
  EXPECT_EQ(Page->VisibleNames(Page->VTSource), (TNames{"SALES", "HR"}));

  // A row that is <New> on both sides may be added by hand, although one that arises when the
  // lists are matched is removed.
  Page->bAddNew->click();
  EXPECT_EQ(Page->MapRows(), (TNames{"<New>>HR", "<New>><New>"}));
  EXPECT_EQ(Page->VTMap->currentIndex().row(), 1) << "the new row is focused";
  EXPECT_EQ(Project.MapList()->GetItem(1)->ObjectType, TMapType::mtSchema);

  Page->resize(900, 400);
  QCoreApplication::processEvents();
  // Taken from the viewport, so a scroll bar or frame is already left out. The name columns 0 and
  // 2 share what remains after 85 pixels, and an odd pixel is lost in the division.
  const int side = (Page->VTMap->viewport()->width() - 85) / 2;
  EXPECT_EQ(Page->VTMap->columnWidth(0), side);
  EXPECT_EQ(Page->VTMap->columnWidth(2), side);

  ProcessTraceList().Clear();
  Page->VTSource->setFocus();
  Page->VTSource->keyboardSearch(QStringLiteral("h"));
  EXPECT_EQ(Page->VTSource->currentIndex().data().toString(), "HR") << "found by its start, in any case";
  const TAI trace = ProcessTraceList().Snapshot();
  EXPECT_NE(std::find(trace.begin(), trace.end(), 3527), trace.end());
}

// Every handler of the mapping page and its host records its trace id before it acts.
TEST_F(MappingFormTest, EachHandlerRecordsItsTraceId) {
  AddMap("sales", "sales");
  TfMapAndFilter host(nullptr, FHost.get());
  host.UpdateProject(&Project);
  auto dbl_click = [](QWidget* Viewport) { QTest::mouseDClick(Viewport, Qt::LeftButton); };
  // The cases run in order and share one page and one host. The lists are asked for by switching
  // off and on again, which also empties the map, and the next two cases answer those requests;
  // matching is expected only with the second answer. Later cases rely on the names and rows that
  // result, so a new case must leave them usable for those after it.
  struct TCase {
    const char* Name;
    std::function<void()> Act;
    int Id;
  } cases[] = {
      {"the host loads", [&] { host.Load(Project.SourceConnection(), Project.TargetConnection(), nullptr); }, 7403},
      {"the host shows", [&] { host.NowShow(); }, 7404},
      {"the host's message", [&] {
         QCoreApplication::postEvent(&host, new QEvent(QEvent::Type(TfMapAndFilter::kNowShowMessage)));
         QCoreApplication::processEvents();
       }, 7401},
      {"the host resizes", [&] { host.resize(900, 500); host.show(); QCoreApplication::processEvents(); }, 7402},
      {"the host resets", [&] { host.Reset(); }, 7405},
      {"a page is made", [&] { TfMapping page(FHost.get()); }, 3510},
      {"the page loads", [&] { Page->Load(); }, 3515},
      {"the map is switched on", [&] { Page->cbActive->click(); }, 3505},
      {"the lists are asked for", [&] { Page->cbActive->click(); Page->cbActive->click(); }, 3512},
      {"a list arrives", [&] { Answer(TConnectSide::csiSource, TStatusResult::srCmdSuccess, "sales,hr"); }, 3513},
      {"the map is matched to the lists", [&] { Answer(TConnectSide::csiTarget, TStatusResult::srCmdSuccess, "sales,hr"); }, 3508},
      {"Apply Filter Schema", [&] { Page->cbFilter->click(); }, 3506},
      {"a source is clicked", [&] { ClickSource("HR"); }, 3525},
      {"the modifiers are asked", [&] { ClickSource("HR"); }, 3519},
      {"the target is looked up by name", [&] { Page->RemoveAll(); ClickSource("HR"); }, 3509},
      {"Match All", [&] { Page->bAllMatch->click(); }, 3502},
      {"Clear Target", [&] { FocusMap(0); Page->VTTarget->setCurrentIndex(Page->VTTarget->model()->index(0, 0)); Page->bSetNew->click(); }, 3504},
      {"a map row part is removed", [&] { FocusMap(0); emit Page->VTMap->doubleClicked(Page->VTMap->model()->index(0, 0)); }, 3517},
      {"a map row is double clicked", [&] { FocusMap(0); emit Page->VTMap->doubleClicked(Page->VTMap->model()->index(0, 2)); }, 3521},
      {"a map row is clicked", [&] { FocusMap(0); emit Page->VTMap->clicked(Page->VTMap->model()->index(0, 1)); }, 3520},
      {"Add <New> Row", [&] { Page->bAddNew->click(); }, 3501},
      {"Remove All", [&] { Page->bRemove->click(); }, 3503},
      {"the map list resizes", [&] { Page->resize(Page->width() + 40, Page->height()); QCoreApplication::processEvents(); }, 3524},
      {"a list is double clicked", [&] { dbl_click(Page->VTTarget->viewport()); }, 3526},
      {"a list is searched", [&] { Page->VTSource->keyboardSearch(QStringLiteral("s")); }, 3527},
      {"the page shows", [&] { Page->NowShow(); }, 3516},
      {"the page resets", [&] { Page->Reset(false); }, 3518},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Page and host record into the same list, so it is emptied before each step. The check asks
    // only whether the expected id is there; others may be recorded with it.
    ProcessTraceList().Clear();
    c.Act();
    const TAI trace = ProcessTraceList().Snapshot();
    EXPECT_NE(std::find(trace.begin(), trace.end(), c.Id), trace.end()) << c.Id;
  }
}

// A click on a schema list's header fetches both lists again; a page with no project refuses
// to load, naming why.
TEST_F(MappingFormTest, AHeaderClickFetchesTheListsAgainAndLoadingWithoutAProjectSaysSo) {
  Page->Load();
  Activate("sales", "sales");
  ASSERT_TRUE(Page->IsLoaded());
  const size_t before = FFake->Calls.size();
  QHeaderView* header = Page->VTSource->header();
  // Aims 5 pixels inside the first section at half the header's height. One click on the source
  // header asks for both lists, hence two more calls.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
  EXPECT_EQ(FFake->Calls.size(), before + 2);
  EXPECT_EQ(Page->StatusTextOf(Page->VTSource), "Loading...");

  // Has a host but is never given a project, which is the state that Load refuses.
  TfMapping lone(FHost.get());
  try {
    lone.Load();
    FAIL() << "no exception";
  } catch (const std::logic_error& Error) {
    EXPECT_STREQ(Error.what(), "Edit Project nil at mapping load");
  }
}

// A new look reaches the three lists by itself: their grid colours and the hot row's shade are
// taken again for that look (before, a switch to the dark look left the light look's white
// lists under the dark look's light text).
TEST_F(MappingFormTest, ANewLookRecoloursTheThreeLists) {
  SetColorList(MakeStartColorList(FProjects));
  // Starts from the light look, so the first pass of the loop, to the dark one, is a real change.
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  Page->SetAllColors();
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    // SetAllColors is not called in the loop: the page must recolour itself when the look changes,
    // so pending events are handled before the palettes are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Read again in each pass, so that the lists are compared with the colour in force for the
    // current look.
    const QColor normal = ToQColor(ColorList()->BGColor("Grid", "Normal"));
    for (QTreeView* list : {static_cast<QTreeView*>(Page->VTSource), static_cast<QTreeView*>(Page->VTMap),
                            static_cast<QTreeView*>(Page->VTTarget)}) {
      SCOPED_TRACE(list->objectName().toStdString());
      EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Base), normal);
    }
    // The hot row's shade is found in the style sheet and not in the palette. ViewColor gives the
    // expected shade for the current look, and name() turns it into the "#rrggbb" text to search
    // for.
    EXPECT_TRUE(Page->VTSource->styleSheet().contains(ViewColor(QColor(0xA0, 0xCA, 0xE9)).name()))
        << Page->VTSource->styleSheet().toStdString();
  }
  // The application's style and the colour list both outlast this test, so they are put back for
  // the ones that follow.
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
  SetColorList(nullptr);
}

} // namespace
} // namespace orv::ui
