// The password and group-rename strips and the history pane: their layouts as tables, and
// what they hand on when accepted, cancelled or re-shown.

#include "ui/widgets/vt_header_view.h"
#include "ui/projects/pm_contracts.h"
#include "ui/projects/pm_panels.h"
#include "ui/theme/qt_colors.h"

#include "project/history_list.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// Expected boxes are left, top, width and height. The two buttons and their margins take 54
// pixels, so at 600 the columns end at 546. The second column starts 10 after the first: 8 + 264 +
// 10 = 282. Each edit gives up 60 pixels to its label and ends with its column: 68 + 204 = 272 and
// 342 + 204 = 546.
TEST(PasswordPanelLayoutTest, ColumnsForTheSidesAsked) {
  // Both sides at 600: half = (546 - 18) / 2 = 264.
  const TPasswordPanelLayout both = PasswordPanelLayout(600, 40, true, true, true);
  // A strip asked for at 40 still comes out 46 high, as the boxes inside it reach down to 41.
  EXPECT_EQ(both.Height, 46);
  EXPECT_EQ(both.Name, (TPMBox{8, 4, 264, 16}));
  EXPECT_EQ(both.Detail, (TPMBox{282, 4, 264, 16}));
  EXPECT_EQ(both.SrcEdit, (TPMBox{68, 21, 204, 20}));
  EXPECT_EQ(both.TgtEdit, (TPMBox{342, 21, 204, 20}));
  EXPECT_EQ(both.Accept, (TPMBox{554, 22, 18, 18}));
  // The buttons hang on the right edge: 576 + 18 leaves 6 pixels of the 600, and Accept ends 4
  // before Cancel.
  EXPECT_EQ(both.Cancel, (TPMBox{576, 22, 18, 18}));
  // Narrower than 274: each half stays 101 and each edit 48.
  const TPasswordPanelLayout narrow = PasswordPanelLayout(200, 46, true, true, false);
  // By the formula a half would be (146 - 18) / 2 = 64 here. The limit of 101 is reached at 274,
  // since (274 - 54 - 18) / 2 = 101. The edit has its own lower limit of 48, because 101 - 60
  // would leave it only 41.
  EXPECT_EQ(narrow.Name.Width, 101);
  EXPECT_EQ(narrow.SrcEdit.Width, 48);
  EXPECT_EQ(narrow.TgtEdit.Width, 48);
  // Target only: one edit at 66, no second column.
  const TPasswordPanelLayout target = PasswordPanelLayout(320, 46, false, true, true);
  EXPECT_FALSE(target.SrcEdit.Visible);
  // With one side the edit runs from 66 to 320 - 54 = 266, hence 200 wide. The missing side is
  // marked by Visible being false, so a caller has to look at that flag before using the box.
  EXPECT_EQ(target.TgtEdit, (TPMBox{66, 21, 200, 20}));
  EXPECT_FALSE(target.Detail.Visible);
  EXPECT_FALSE(target.TgtLabel.Visible);
}

TEST(PasswordPanelLayoutTest, PlacementOverTheRow) {
  // The row is given in client coordinates, 54 to 108, so the placement can be used directly for a
  // child of the same client. The strip begins 6 below the row's top.
  const TPMItemLayout row = PMLayout::BuildItemLayout(MakeRect(0, 54, 1000, 108), true, false);
  const TPMBox both = PasswordPromptPlacement(row, 1000, 600, true, true);
  EXPECT_EQ(both.Top, 60);
  EXPECT_EQ(both.Left, row.Source.Bounds.Left - 4);
  // The strip starts 4 before the source side and ends 8 after the target side. On a wide row that
  // span would grow with the window, so the 1400 row below checks that it stops at 440.
  EXPECT_EQ(both.Width, row.Target.Bounds.Right - both.Left + 8);
  EXPECT_EQ(PasswordPromptPlacement(PMLayout::BuildItemLayout(MakeRect(0, 0, 1400, 54), true, false), 1400,
                                    600, true, true).Width, 440);
  const TPMBox one = PasswordPromptPlacement(row, 1000, 600, true, false);
  // A single side needs less room: its own width plus 28, but at least 220 and at most 320.
  EXPECT_EQ(one.Width, std::clamp(RectWidth(row.Source.Bounds) + 28, 220, 320));
  // Near the bottom the strip stays inside the client.
  EXPECT_EQ(PasswordPromptPlacement(row, 1000, 80, true, false).Top, 34);
  // The name's rectangle starts at 168 and the strip 4 before it. The last argument steers the
  // width without being the width itself: 60 comes out as 180, and 400 as 320.
  const TPMBox rename = GroupRenamePlacement(MakeRect(168, 6, 700, 25), 36, 60);
  EXPECT_EQ(rename, (TPMBox{164, 40, 180, 28}));
  EXPECT_EQ(GroupRenamePlacement(MakeRect(6, 6, 700, 25), 0, 400).Left, 0);
  EXPECT_EQ(GroupRenamePlacement(MakeRect(6, 6, 700, 25), 0, 400).Width, 320);
}

// The three panels' texts as the user reads them: captions, hints and column titles.
TEST(PanelTextsTest, CaptionsAndHintsOfTheStripsAndTheHistoryPane) {
  // The panels are made without a parent and never shown, since texts, hints and palettes can be
  // read from hidden widgets.
  TPasswordPanel password(nullptr);
  TGroupRenamePanel rename(nullptr);
  TfHistoryPanel history(nullptr);
  // Owner is part of the key because both strips have a bAccept and a bCancel. A null Hint means
  // the tooltip is not compared.
  struct TText {
    QWidget* Owner;
    const char* Name;
    const char* Text;
    const char* Hint;
  } texts[] = {
      {&password, "lSrcPassword", "Password:", nullptr},
      {&password, "bAccept", "\u2713", "Save the password for this session"},
      {&password, "bCancel", "\u2717", "Cancel password save"},
      {&rename, "lRename", "Rename:", nullptr},
      {&rename, "bAccept", "\u2713", "Rename this group"},
      {&rename, "bCancel", "\u2717", "Cancel group rename"},
      {&history, "dpHistory", "Project History", nullptr},
      {&history, "bClearList", "Clear", "Clear the History list"},
      {&history, "cbAutoExecHistory", "Auto Deploy", "Automatically generate and run any sync script."},
      {&history, "bRunHistory", "Run", "Run selected project. (Alt+Enter)"},
  };
  for (const TText& t : texts) {
    SCOPED_TRACE(t.Name);
    // Children are found by object name, so renaming one in a panel fails here, and the assertion
    // ends the test before the null pointer is used.
    QWidget* widget = t.Owner->findChild<QWidget*>(t.Name);
    ASSERT_NE(nullptr, widget);
    // The text is read through the base classes, which lets a check box and a push button share
    // one branch. A widget that is neither a label nor a button leaves the text empty and fails
    // the comparison.
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
      text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      text = button->text();
    EXPECT_EQ(text, QString::fromUtf8(t.Text));
    if (t.Hint) {
      EXPECT_EQ(widget->toolTip(), QString::fromUtf8(t.Hint));
    }
  }
  auto* tree = history.findChild<QTreeView*>("vHistory");
  ASSERT_NE(nullptr, tree);
  std::vector<std::string> columns;
  for (int c = 0; c < tree->model()->columnCount(); ++c)
    columns.push_back(tree->model()->headerData(c, Qt::Horizontal).toString().toStdString());
  EXPECT_EQ(columns, (std::vector<std::string>{"", "Project Name", "Last Run"}));
  // The strips lie over the focused row in its colour.
  EXPECT_EQ(password.palette().color(QPalette::Window), ToQColor(WindowPMColors().BG("ProjectGrid.Focus")));
  EXPECT_EQ(rename.palette().color(QPalette::Window), ToQColor(WindowPMColors().BG("ProjectGrid.Focus")));
}

TEST(PasswordPanelTest, ReShowKeepsTypingAndAnotherProjectClearsIt) {
  QWidget host;
  host.resize(800, 300);
  // The host has to be shown: a child of a hidden window never counts as visible, and the check at
  // the end that the panel has gone would then pass whatever the panel did.
  host.show();
  // The panel sits on the stack and has a Qt parent. Declared after the host, it is destroyed
  // first and leaves the host's children; in the other order the host would delete a stack object.
  TPasswordPanel panel(&host);
  TProjectListItem a, b;
  panel.ShowForItem(&a, &host, QRect(10, 10, 500, 46), "srv", "tgt");
  panel.FSrcEdit->setText("secret");
  // Same item with a wider rectangle, as when the window is resized while the user types. What
  // decides between keeping and clearing is the item, not the rectangle: b gets the same rectangle
  // and server names and still starts empty.
  panel.ShowForItem(&a, &host, QRect(10, 10, 520, 46), "srv", "tgt");
  EXPECT_EQ(panel.FSrcEdit->text(), "secret");
  panel.ShowForItem(&b, &host, QRect(10, 10, 520, 46), "srv", "tgt");
  EXPECT_TRUE(panel.FSrcEdit->text().isEmpty());

  std::string got_source, got_target;
  TProjectListItem* got_item = nullptr;
  // The handler receives the item and both passwords as arguments. It should use those, because
  // Item() is null once the accept is over.
  panel.OnAccept = [&](TPasswordPanel&, TProjectListItem* item, const std::string& s, const std::string& t) {
    got_item = item;
    got_source = s;
    got_target = t;
  };
  panel.FSrcEdit->setText("p1");
  panel.FTgtEdit->setText("p2");
  // Return in the second edit accepts for both sides, so the first password is handed on too. The
  // key event is delivered before keyClick returns, and the results can be read at once.
  QTest::keyClick(panel.FTgtEdit, Qt::Key_Return);
  EXPECT_EQ(got_item, &b);
  EXPECT_EQ(got_source, "p1");
  EXPECT_EQ(got_target, "p2");
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(panel.Item(), nullptr);
}

TEST(GroupRenamePanelTest, EscapeCancelsWithTheGroupIndex) {
  QWidget host;
  host.resize(800, 300);
  host.show();
  TGroupRenamePanel panel(&host);
  TProjectGroup group;
  group.GroupName = "Sales";
  panel.ShowForGroup(&group, 3, &host, QRect(160, 40, 240, 28));
  EXPECT_EQ(panel.FNameEdit->text(), "Sales");
  // Starts at a value that is neither the expected 3 nor the -1 of a panel without a group, so a
  // handler that was not called cannot be mistaken for either.
  int cancelled_index = -5;
  panel.OnCancel = [&](TGroupRenamePanel&, TProjectGroup*, int32_t index) { cancelled_index = index; };
  QTest::keyClick(panel.FNameEdit, Qt::Key_Escape);
  EXPECT_EQ(cancelled_index, 3);
  EXPECT_FALSE(panel.isVisible());
  // The handler saw 3, while the panel itself is back at -1 afterwards. The index must therefore
  // be taken from the argument, not asked of the panel later.
  EXPECT_EQ(panel.GroupIndex(), -1);
}

TEST(HistoryPanelTest, EntriesNewestFirstWithTheirHints) {
  TfHistoryPanel panel(nullptr);
  THistoryList history;
  THistoryItem* once = history.Add();
  once->PID = 1;
  once->HistoryName = "Once";
  once->Frequency = 1;
  once->ProjectType = 0;
  // Dates count in days, so the second entry was used one day after this one and takes row 0 in
  // the pane.
  once->LastUsed = 45000;
  THistoryItem* twice = history.Add();
  twice->PID = 2;
  twice->HistoryName = "Twice";
  twice->Frequency = 2;
  twice->ProjectType = 2;
  twice->LastUsed = 45001;
  panel.ShowHistory(&history);
  ASSERT_EQ(panel.RowCount(), 2);
  // Column 2 hints at the number of runs, with the singular for 1, and column 0 at the project
  // type, where 2 reads as Schema View.
  EXPECT_EQ(panel.CellHint(0, 2), "Run 2 times");
  EXPECT_EQ(panel.CellHint(0, 0), "Schema View");
  EXPECT_EQ(panel.CellHint(1, 2), "Run 1 time");
  // Rows of 28 pixels under a 24-pixel header; the type images are not shrunk.
  panel.resize(450, 400);
  panel.show();
  // Item rectangles and the header's height are settled by the layout, so the pending show and
  // resize events are handled before measuring.
  QApplication::processEvents();
  EXPECT_EQ(panel.vHistory->visualRect(panel.vHistory->model()->index(0, 1)).height(), 28);
  EXPECT_EQ(panel.vHistory->header()->height(), 24);
  // The header is drawn in the colour list's header colours, as the other grids' are.
  EXPECT_NE(nullptr, qobject_cast<TVTHeaderView*>(panel.vHistory->header()));
  EXPECT_EQ(panel.vHistory->iconSize(), QSize(24, 24));
  // An empty list after a full one leaves no rows.
  THistoryList empty;
  panel.ShowHistory(&empty);
  EXPECT_EQ(panel.RowCount(), 0);
}

TEST(HistoryPanelTest, RunOfAGoneProjectStillReportsItsID) {
  TfHistoryPanel panel(nullptr);
  // The project list stays empty, so ID 77 leads to no project. There is nothing to focus, but the
  // run still goes out with the ID, and the receiver has to cope with an ID that has no project.
  TProjectList projects;
  panel.FProjectList = &projects;
  THistoryList history;
  THistoryItem* gone = history.Add();
  gone->PID = 77;
  gone->HistoryName = "Gone";
  panel.ShowHistory(&history);
  // RunFocused works on the current row. The index can only be taken after ShowHistory, because an
  // empty model has no row 0.
  panel.vHistory->setCurrentIndex(panel.vHistory->model()->index(0, 1));
  int focus_calls = 0, run_pid = -1;
  panel.OnFocusNode = [&](TfHistoryPanel&, TProjectListItem*) { ++focus_calls; };
  panel.OnRunHistory = [&](TfHistoryPanel&, int32_t pid, bool, bool) { run_pid = pid; };
  // Replaces the question whether Alt is held, so that the result does not depend on the real
  // keyboard.
  panel.AltDown = [] { return false; };
  panel.RunFocused();
  EXPECT_EQ(focus_calls, 0);
  EXPECT_EQ(run_pid, 77);
}

} // namespace
} // namespace orv::ui

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtGui/QImage>

namespace orv::ui {
namespace {

// A click names its project to the list, Enter does the same, Alt+Enter runs it (Auto Deploy
// and the Alt choice go along), Tab gives the focus back to the list, Clear empties the history
// and the pane then reads "No History".
TEST(HistoryPanelTest, ClickEnterAltEnterTabAndClear) {
  QWidget host;
  host.resize(600, 400);
  // The host owns the panel and the edit and deletes them. The edit stands in for the project list
  // that takes the focus on Tab.
  auto* panel = new TfHistoryPanel(&host);
  panel->resize(450, 380);
  auto* target = new QLineEdit(&host);
  host.show();
  TProjectList projects;
  TProjectListItem* project = projects.Add();
  project->ProjectName = "Kept";
  THistoryList history;
  THistoryItem* entry = history.Add();
  // The entry is tied to its project by ID; the name in the history is only a text.
  entry->PID = project->ID;
  entry->HistoryName = "Kept";
  panel->FProjectList = &projects;
  panel->FFocusTarget = target;
  panel->ShowHistory(&history);
  panel->vHistory->setCurrentIndex(panel->vHistory->model()->index(0, 1));
  std::vector<TProjectListItem*> focused;
  std::vector<std::tuple<int32_t, bool, bool>> runs;
  panel->OnFocusNode = [&](TfHistoryPanel&, TProjectListItem* AItem) { focused.push_back(AItem); };
  panel->OnRunHistory = [&](TfHistoryPanel&, int32_t APID, bool AAuto, bool AAlt) { runs.emplace_back(APID, AAuto, AAlt); };
  // AltDown says yes from here on, yet the plain Return below does not run anything. Whether to
  // run comes from the key event's modifier; AltDown only supplies the last flag of OnRunHistory.
  panel->AltDown = [] { return true; };
  panel->vHistory->setFocus();
  QTest::keyClick(panel->vHistory, Qt::Key_Return);
  EXPECT_EQ(std::vector<TProjectListItem*>{project}, focused);
  EXPECT_TRUE(runs.empty()) << "Enter alone only focuses";
  panel->cbAutoExecHistory->setChecked(true);
  QTest::keyClick(panel->vHistory, Qt::Key_Return, Qt::AltModifier);
  ASSERT_EQ(1u, runs.size());
  // The first flag comes from the Auto Deploy box ticked above, the second from AltDown.
  EXPECT_EQ(std::make_tuple(project->ID, true, true), runs[0]);
  QTest::keyClick(panel->vHistory, Qt::Key_Tab);
  // focusWidget() of the window names the child that last took the focus, even when the window is
  // not active, so this does not hinge on the desktop's window handling.
  EXPECT_EQ(target, host.focusWidget()) << "Tab gives the focus to the list";

  // Clear empties the history list it was given, not only the rows on display.
  panel->bClearList->click();
  EXPECT_EQ(0, history.Count());
  EXPECT_EQ(0, panel->RowCount());
  QWidget* viewport = panel->vHistory->viewport();
  QImage shot(viewport->size(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so without the fill a stray grey could pass for text.
  shot.fill(Qt::white);
  viewport->render(&shot);
  bool grey = false;
  // One pixel of exactly 128 grey is enough. Smoothed edges of the letters have other shades, so
  // the search looks for a fully covered pixel and stops at the first.
  for (int y = 0; y < shot.height() && !grey; ++y)
    for (int x = 0; x < shot.width() && !grey; ++x)
      grey = shot.pixelColor(x, y) == QColor(128, 128, 128);
  EXPECT_TRUE(grey) << "the empty pane writes No History in grey";
}

} // namespace
} // namespace orv::ui
