// The side-by-side display of the schema compare tab in the main window over the real
// controller: the special-characters item and its layout setting, Alt+Right and Alt+Left over
// the shown tabs, a dragged tab saved in its new place, the focus after a tab is chosen, and
// the highlighters' dialect and colours.

#include "compare_tab_fixture.h"
#include "support/file_text.h"

#include "compare/compare_result.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/table.h"
#include "project/layouts.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/display_grid_view.h"
#include "ui/schema/display_search.h"
#include "ui/schema/results_view.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/cmp_navigation.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

namespace orv::ui {
namespace {

// Runs a comparison of two files, picks a result row by what it holds, shows it, and then checks
// the display against the layout and the widgets. The order matters: each test calls Show before
// it asks the form for its display. The form, its layout and its display are shared state, so a
// value written straight to the layout is expected to reach the panes with the next Show.
class CompareDisplayTabTest : public test::TCompareTabFixture {
protected:
  // The two files go to RunPair in the order source, then target. The returned form can be null,
  // which is why the callers assert it before going on.
  TfSchemaCompare* RunSql(const std::string& Name) { return RunPair(Name, SqlPair(false), SqlPair(true)); }
  // Selecting the row alone is not relied on to fill the display. The focus timer's timeout is
  // emitted by hand, directly in this thread, so a test need not wait for the interval. Pump comes
  // last to let events queued by the new result run before anything is checked.
  void Show(TfSchemaCompare& Form, const TResult* Row) {
    Form.Tree()->setCurrentIndex(Form.Model()->IndexOf(Row));
    QMetaObject::invokeMethod(&Form.FocusTimer(), "timeout", Qt::DirectConnection);
    Pump();
  }
  /// The first row whose result has the sides asked for (and is a table when Table).
  static const TResult* Find(TfSchemaCompare& Form, bool Source, bool Target, bool Table) {
    // Rows without a result are skipped before their sides are read. A side counts as present when
    // its pointer is set, so (true, false, true) asks for a table found in the source alone. A
    // type image of 0 is what marks a table here.
    for (const auto& row : Form.Rows().AllRows())
      if (row->CResult && (row->CResult->Source() != nullptr) == Source &&
          (row->CResult->Target() != nullptr) == Target && (row->TypeImgID == 0) == Table)
        return row.get();
    // Null means that the loaded pair has no such row, so callers assert the pointer before
    // passing it to Show.
    return nullptr;
  }
  // Gives null when the pane's widget is not a TSynEdit.
  static TSynEdit* Editor(TCmpPane& Pane) { return qobject_cast<TSynEdit*>(Pane.Widget()); }
  static int SelectedId(TfCompareDisplay& Display) { return Display.LastTabSelected(); }
};

TEST_F(CompareDisplayTabTest, SpecialCharactersAreDrawnAsTheLayoutSaysAndTheItemWritesIt) {
  TfSchemaCompare* form = RunSql("Special characters");
  ASSERT_NE(form, nullptr);
  const TResult* table = Find(*form, true, true, true);
  ASSERT_NE(table, nullptr);
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  TSynEdit* left = Editor(display->Panel()->PaneLeft());
  TSynEdit* right = Editor(display->Panel()->PaneRight());
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  QAction* item = display->OptionAction("ShowWhitespace1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "Show &Special Characters");
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(left->ShowSpecialChars);
  // The display gets a fixed size and is shown before the first grab, so that both pictures are
  // taken of the same viewport area and differ only by what is painted in it.
  display->resize(900, 500);
  display->show();
  Pump();
  // This picture must be taken while the setting is still off, because the later grab is compared
  // with it.
  const QImage plain = left->viewport()->grab().toImage();

  // Triggering a checkable action flips its check mark and also emits triggered, as a click in the
  // menu would.
  item->trigger();
  EXPECT_TRUE(form->Layout()->ShowSpecialChars) << "the item writes the layout";
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(left->ShowSpecialChars);
  EXPECT_TRUE(right->ShowSpecialChars);
  Pump();
  EXPECT_NE(left->viewport()->grab().toImage(), plain) << "the blanks and line ends are drawn as marks";

  // The next result opens as the layout says, both ways.
  const TResult* source_only = Find(*form, true, false, true);
  ASSERT_NE(source_only, nullptr);
  Show(*form, source_only);
  EXPECT_TRUE(left->ShowSpecialChars);
  EXPECT_TRUE(item->isChecked());
  // Only the layout is changed here, neither the item nor the editors. The checks after the next
  // Show therefore prove that opening a result reads the layout again.
  form->Layout()->ShowSpecialChars = false;
  Show(*form, table);
  EXPECT_FALSE(left->ShowSpecialChars);
  EXPECT_FALSE(right->ShowSpecialChars);
  EXPECT_FALSE(item->isChecked());
}

TEST_F(CompareDisplayTabTest, ThePanelComparesTextsUnderTheProjectsIgnoreOptions) {
  // Each flag set against the panel's own default.
  TfSchemaCompare* form = RunPair("Ignore options", SqlPair(false), SqlPair(true), [](TSchemaCompareProject& Project) {
    // The options are changed on the project inside the callback given to RunPair. The assertion
    // in it leaves only the callback, not the test, so the form is asserted separately below.
    TBaseCompareOptions* compare = Project.Options() ? Project.Options()->CompareOptions() : nullptr;
    ASSERT_NE(compare, nullptr);
    compare->IgnoreScriptCase = false;
    compare->IgnoreSpaces = true;
    compare->IgnoreTabs = true;
  });
  ASSERT_NE(form, nullptr);
  const TResult* table = Find(*form, true, true, true);
  ASSERT_NE(table, nullptr);
  Show(*form, table);
  ASSERT_NE(form->Display(), nullptr);
  TLarchCmpPanel* panel = form->Display()->Panel();
  EXPECT_FALSE(panel->IgnoreCase);
  EXPECT_TRUE(panel->IgnoreSpaces);
  EXPECT_TRUE(panel->IgnoreTabs);
}

// Two MariaDB tables whose AUTO_INCREMENT counters differ (6 and 7): under IgnoreAutoInc the
// side-by-side texts show no counter to mark, without it the counter's line is marked.
TEST_F(CompareDisplayTabTest, AnIgnoredCounterIsNoMarkedDifferenceOfTheTexts) {
  // Writes a copy of an example file with a chosen counter and returns its path. Only the first
  // match of each tag is changed, so the customers table's identity column and counter have to
  // come first in the file.
  const auto counted = [&](const std::string& Side, int Counter) {
    std::string text = orv::test::ReadText(std::filesystem::path(ORV_SOURCE_DIR) / "examples" / (Side + ".xml"));
    // customers.id takes the counter.
    const size_t identity = text.find("<Identity>0</Identity>");
    // The lengths are those of the searched texts: 22 characters here and 20 for the counter tag
    // below. If a tag is not found, find gives npos and replace throws std::out_of_range, so a
    // changed example cannot pass unnoticed.
    text.replace(identity, 22, "<Identity>1</Identity>");
    const size_t counter = text.find("<AutoInc>1</AutoInc>");
    text.replace(counter, 20, "<AutoInc>" + std::to_string(Counter) + "</AutoInc>");
    const std::filesystem::path file = std::filesystem::path(FProjects) / (Side + "-counted.xml");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  };
  const std::filesystem::path source = counted("source", 6);
  const std::filesystem::path target = counted("target", 7);
  for (const bool ignore : {true, false}) {
    SCOPED_TRACE(ignore ? "IgnoreAutoInc 1" : "IgnoreAutoInc 0");
    // The window of the previous pass is dropped first, so the second comparison does not run in a
    // window that still holds the first result.
    FMaster.reset();
    TfSchemaCompare* form = RunPair(ignore ? "Counters ignored" : "Counters compared", source, target,
                                    [&](TSchemaCompareProject& Project) {
                                      // MariaDB snapshots, with the options of their kind.
                                      Project.SourceConnection()->SetLoadType(TLoadType::ltMySQL);
                                      Project.TargetConnection()->SetLoadType(TLoadType::ltMySQL);
                                      // The order counts: the load types are set first, then the
                                      // options are made for them, and only then is the flag
                                      // written to the table options that this call produced.
                                      Project.CreateOptions();
                                      Project.Options()->GetTableOptions()->IgnoreAutoInc = ignore;
                                    });
    ASSERT_NE(form, nullptr);
    const TResult* customers = nullptr;
    // Matches by part of the source object's name. The loop does not stop at a hit, so if several
    // names contained the word, the last one would be used.
    for (const auto& row : form->Rows().AllRows())
      if (row->CResult && row->CResult->Source() && row->CResult->Source()->DisplayName().find("customers") !=
                                                         std::string::npos)
        customers = row.get();
    ASSERT_NE(customers, nullptr);
    Show(*form, customers);
    ASSERT_NE(form->Display(), nullptr);
    int marked = 0;
    // A panel row holds the left and right line side by side, so the differing counters 6 and 7
    // make one marked row, not two. With the counter ignored, a line that still named
    // AUTO_INCREMENT would have to be marked equal to keep the count at 0.
    for (const TLineRow& row : form->Display()->Panel()->Rows())
      if (row.Mark != TLineMark::lmEqual &&
          (row.Left.find("AUTO_INCREMENT") != std::string::npos || row.Right.find("AUTO_INCREMENT") != std::string::npos))
        ++marked;
    EXPECT_EQ(marked, ignore ? 0 : 1);
  }
}

TEST_F(CompareDisplayTabTest, AltRightAndAltLeftStepThroughTheShownTabs) {
  TfSchemaCompare* form = RunSql("Alt steps");
  ASSERT_NE(form, nullptr);
  // Keyboard focus is given only within the active window. Without this, focusWidget could be null
  // and the key helper below would stop at its first assertion.
  QApplication::setActiveWindow(FMaster.get());
  const TResult* table = Find(*form, true, true, true);
  ASSERT_NE(table, nullptr);
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  // The steps below assume that a table's tabs are all shown, with SQL, Columns and Indexes next
  // to each other at the start.
  ASSERT_EQ(display->VisibleTabs().size(), 8U);
  display->SelectTab(dtSQL);
  display->Panel()->PaneLeft().Widget()->setFocus();
  // The key goes to whichever widget has the focus at that moment, not to a fixed one. After a
  // step from SQL to Columns the next key is thus sent to a widget of the Columns page, which also
  // proves that the focus moved along and stayed inside the display.
  auto key = [&](Qt::Key Key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(display->isAncestorOf(focus)) << "the focus stays in the display";
    QTest::keyClick(focus, Key, Qt::AltModifier);
    Pump();
  };
  key(Qt::Key_Right);
  EXPECT_EQ(SelectedId(*display), dtColumns);
  key(Qt::Key_Right);
  EXPECT_EQ(SelectedId(*display), dtIndexes);
  // Two steps back from Indexes: the first reaches Columns, the second SQL. The third one below
  // has nowhere to go and must not wrap round to the last tab.
  key(Qt::Key_Left);
  key(Qt::Key_Left);
  EXPECT_EQ(SelectedId(*display), dtSQL);
  key(Qt::Key_Left);
  EXPECT_EQ(SelectedId(*display), dtSQL) << "nothing before the first tab";

  // A view shows only its SQL tab: there is nowhere to step to.
  const TResult* other = Find(*form, true, true, false);
  ASSERT_NE(other, nullptr);
  Show(*form, other);
  ASSERT_EQ(display->VisibleTabs(), std::vector<std::string>{"SQL"});
  // The focus is put back into a pane because the key helper needs a focused widget inside the
  // display.
  display->Panel()->PaneLeft().Widget()->setFocus();
  key(Qt::Key_Right);
  EXPECT_EQ(SelectedId(*display), dtSQL);
}

TEST_F(CompareDisplayTabTest, ADraggedTabIsSavedInItsNewPlace) {
  TfSchemaCompare* form = RunSql("Tab drag");
  ASSERT_NE(form, nullptr);
  const TResult* table = Find(*form, true, true, true);
  ASSERT_NE(table, nullptr);
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  // The tabs need real positions on a shown bar wide enough for them, since the drag below is
  // aimed at the centres of their rectangles.
  display->resize(1000, 500);
  display->show();
  Pump();
  TLTabBar* bar = display->TabBar();
  TLTabBarItem* sql = display->GetTabItem(dtSQL);
  TLTabBarItem* indexes = display->GetTabItem(dtIndexes);
  ASSERT_NE(sql, nullptr);
  ASSERT_NE(indexes, nullptr);
  ASSERT_EQ(bar->IndexOf(sql), 0);
  const std::string before = form->Layout()->TabsOrder;
  // The selected tab, pressed, dragged past the threshold and dropped on Indexes.
  const QPoint from = sql->DisplayRect.center();
  const QPoint to = indexes->DisplayRect.center();
  ASSERT_GT(std::abs(to.x() - from.x()), 18);
  QTest::mousePress(bar, Qt::LeftButton, {}, from);
  // The first move starts the drag and the second carries the tab to its drop point.
  QTest::mouseMove(bar, from + QPoint(25, 0));
  QTest::mouseMove(bar, to);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
  Pump();
  const int moved_to = bar->IndexOf(sql);
  ASSERT_EQ(moved_to, 2) << "the SQL tab now stands where Indexes stood";
  const std::string saved = form->Layout()->TabsOrder;
  // The saved order is a string indexed by tab id, in which each character is the digit of that
  // tab's position. With SQL moved from 0 to 2, the character at dtSQL must be '2', and Columns,
  // which moves up to the front, must have '0'. The length is asserted first because the string is
  // indexed below.
  ASSERT_GT(saved.size(), size_t(dtSQL));
  EXPECT_NE(saved, before);
  EXPECT_EQ(saved[dtSQL], char('0' + moved_to)) << "the layout holds the order after the drop: " << saved;
  EXPECT_EQ(saved[dtColumns], '0');
}

TEST_F(CompareDisplayTabTest, AChosenTabTakesTheFocusToItsPaneOrGrid) {
  TfSchemaCompare* form = RunSql("Tab focus");
  ASSERT_NE(form, nullptr);
  QApplication::setActiveWindow(FMaster.get());
  const TResult* table = Find(*form, true, true, true);
  const TResult* target_only = Find(*form, false, true, true);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(target_only, nullptr) << "the fixture has a table only the target holds";
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  TLTabBar* bar = display->TabBar();
  // The focus starts in the tree, outside the display, so finding it in the grid afterwards shows
  // that choosing the tab moved it.
  form->Tree()->setFocus();
  bar->SetSelectedTab(display->GetTabItem(dtColumns));
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), display->Grids()->SourceGrid()) << "a grid tab: the source grid";
  bar->SetSelectedTab(display->GetTabItem(dtSQL));
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), display->Panel()->PaneLeft().Widget()) << "both texts: the source's";

  // Showing another row keeps the focus in the tree; only a chosen tab moves it.
  Show(*form, target_only);
  form->Tree()->setFocus();
  // The same row is shown a second time with the tree focused. The current index does not change,
  // but the timer's timeout runs again, and it must leave the focus alone.
  Show(*form, target_only);
  EXPECT_TRUE(form->Tree()->hasFocus());
  // Columns is chosen first so that going to SQL is a real change of tab.
  bar->SetSelectedTab(display->GetTabItem(dtColumns));
  bar->SetSelectedTab(display->GetTabItem(dtSQL));
  Pump();
  EXPECT_EQ(QApplication::focusWidget(), display->Panel()->PaneRight().Widget()) << "no source text: the target's";
}

TEST_F(CompareDisplayTabTest, TheHighlightersTakeTheDialectAndTheDisplaysColours) {
  // The colour list is shared by the whole program and has to be in place before the form and its
  // display are made.
  SetColorList(MakeStartColorList(FProjects));
  TfSchemaCompare* form = RunSql("Highlighters");
  ASSERT_NE(form, nullptr);
  const TResult* table = Find(*form, true, true, true);
  ASSERT_NE(table, nullptr);
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  TLarchSQLHighlight* left = Editor(display->Panel()->PaneLeft())->Highlighter();
  TLarchSQLHighlight* right = Editor(display->Panel()->PaneRight())->Highlighter();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->SQLDialect, TProcessStyle::psSQLServer);
  EXPECT_EQ(right->SQLDialect, TProcessStyle::psSQLServer);
  // The mark for differing text has to look the same on both sides, so both highlighters are held
  // to one colour and to bold.
  for (TLarchSQLHighlight* highlighter : {left, right}) {
    EXPECT_EQ(highlighter->DifferenceAttri()->Foreground(), QColor(0xFF, 0x4A, 0x4A));
    EXPECT_TRUE(highlighter->DifferenceAttri()->Style().testFlag(TSynHighlighterAttributes::fsBold));
  }
  EXPECT_EQ(left->ExceptionAttri()->Foreground(), ToQColor(TColorList::AsColor(5119, 10331647)))
      << "the source's unknown tokens stand out";
  TLarchCmpPanel* panel = display->Panel();
  // The search colours are held as QColor and need converting for the comparison, whereas the
  // bracket fields hold the list's own colour values and are compared as they are.
  EXPECT_EQ(panel->SearchHighlightColor().Foreground, ToQColor(ColorList()->FGColor("Editor.Find")));
  EXPECT_EQ(panel->SearchHighlightColor().Background, ToQColor(ColorList()->BGColor("Editor.Find")));
  EXPECT_EQ(panel->BracketColor, ColorList()->BGColor("Editor.BracketHighlight"));
  EXPECT_EQ(panel->BracketForeColor, ColorList()->FGColor("Editor.BracketHighlight"));
  // The window goes before the shared colour list is taken away, so no live widget is left that
  // could ask for a colour afterwards.
  FMaster.reset();
  SetColorList(nullptr);
}

// A display made anew (a grouping change makes one) opens both panes at the layout's font size;
// the font size items write the left pane's size back; within one display the size carries over
// from result to result, however it was changed; a layout that never had one leaves the panel's
// own size.
TEST_F(CompareDisplayTabTest, TheChosenFontSizeComesBackWithTheLayoutInANewDisplay) {
  TfSchemaCompare* form = RunSql("Font size");
  ASSERT_NE(form, nullptr);
  TCompareLayout& layout = *form->Layout();
  // Looks up the row and the display afresh on each call, because ChangeGroupStyle replaces the
  // display and a pointer kept from before must not be used.
  auto show_table = [&] {
    const TResult* table = Find(*form, true, true, true);
    ASSERT_NE(table, nullptr);
    Show(*form, table);
    ASSERT_NE(form->Display(), nullptr);
  };
  // Reads left and right from the current display, so it may only be called after show_table.
  auto sizes = [&] {
    TLarchCmpPanel* panel = form->Display()->Panel();
    return std::pair{panel->PaneLeft().FontSize(), panel->PaneRight().FontSize()};
  };
  show_table();
  // The layout of the next display made (a grouping change makes one) holds 12 points.
  layout.FontSize = 12;
  // The style passed is the one already set. The call is made for its side effect, a new display,
  // and not for a different grouping.
  form->ChangeGroupStyle(static_cast<int>(layout.GroupStyle));
  show_table();
  EXPECT_EQ(sizes(), std::pair(12, 12));
  // One step up from the 12 points set above, hence 13 in the layout.
  form->Display()->OptionAction("mIncreaseFontSize")->trigger();
  EXPECT_EQ(layout.FontSize, 13) << "the item writes the left pane's size";
  // A size changed in the panel itself carries over to the next result of the same display.
  form->Display()->Panel()->Zoom(2);
  const TResult* other = Find(*form, true, true, false);
  ASSERT_NE(other, nullptr);
  Show(*form, other);
  EXPECT_EQ(sizes(), std::pair(15, 15)) << "the next result keeps the panes' size";
  // Takes the panes from 15 back to 13, the size the layout holds, before the display is replaced.
  form->Display()->Panel()->Zoom(-2);
  form->ChangeGroupStyle(static_cast<int>(layout.GroupStyle));
  show_table();
  EXPECT_EQ(sizes(), std::pair(13, 13)) << "a new display opens at the chosen size";
  form->Display()->OptionAction("mResetFontSize")->trigger();
  EXPECT_EQ(layout.FontSize, kCmpDefaultFontSize);
  // Zero stands for a size never chosen. The new display must then fall back to the panel's
  // default instead of opening at 0 points.
  layout.FontSize = 0;
  form->ChangeGroupStyle(static_cast<int>(layout.GroupStyle));
  show_table();
  EXPECT_EQ(sizes(), std::pair(kCmpDefaultFontSize, kCmpDefaultFontSize)) << "none chosen: the panel's own";
}

TEST_F(CompareDisplayTabTest, EachOptionWritesItsLayoutSettingAndTheNextResultOpensSo) {
  TfSchemaCompare* form = RunSql("Options");
  ASSERT_NE(form, nullptr);
  const TResult* table = Find(*form, true, true, true);
  const TResult* other = Find(*form, true, true, false);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(other, nullptr);
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  TLarchCmpPanel* panel = display->Panel();
  TCompareLayout& layout = *form->Layout();
  QWidget* title = display->findChild<QWidget*>("pTitle");
  ASSERT_NE(title, nullptr);
  // One row of the table below: the item's name, the layout flag it writes, whether that flag
  // means the opposite of the check mark, and a probe of what the display really shows.
  struct TCase {
    const char* Item;
    bool TCompareLayout::*Setting;
    bool Inverted;
    std::function<bool()> Shown;
  };
  const TCase cases[] = {
      {"mShowLineNumbers", &TCompareLayout::ShowLineNums, false, [&] { return panel->ShowLineNums(); }},
      {"mShowDiffsOnly", &TCompareLayout::ShowDiffsOnly, false, [&] { return panel->ShowOnlyDiffs; }},
      {"mShowGraphicOverview", &TCompareLayout::ShowGraphic, false, [&] { return panel->GraphVisible(); }},
      {"mShowTitle", &TCompareLayout::HideTitle, true, [&] { return !title->isHidden(); }},
      {"mKeepHigh", &TCompareLayout::KeepHighlight, false, [&] { return display->OptionAction("mKeepHigh")->isChecked(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    QAction* item = display->OptionAction(c.Item);
    ASSERT_NE(item, nullptr);
    // The starting state is read, not assumed, so the checks hold whichever way the option is set
    // at first.
    const bool was = item->isChecked();
    item->trigger();
    EXPECT_EQ(item->isChecked(), !was);
    // Comparing with Inverted turns the flag back into the sense of the item. For the title, shown
    // at first: the trigger unchecks the item and sets HideTitle to true, and true != true gives
    // false, which equals !was.
    EXPECT_EQ(layout.*c.Setting != c.Inverted, !was) << "the item writes the layout";
    EXPECT_EQ(c.Shown(), !was);
    // The layout, changed behind the display, is what the next result opens with.
    layout.*c.Setting = (was != c.Inverted);
    Show(*form, other);
    EXPECT_EQ(item->isChecked(), was);
    EXPECT_EQ(c.Shown(), was);
    // Back to the table, so that the next case starts from the same row.
    Show(*form, table);
  }
  // The title strip's own close button acts as unchecking "Show Title".
  auto* hide_title = display->findChild<QToolButton*>("bHideTitle");
  ASSERT_NE(hide_title, nullptr);
  EXPECT_EQ(hide_title->toolTip().toStdString(), "Close extended display");
  layout.HideTitle = false;
  Show(*form, table);
  // isHidden tells whether the strip itself was hidden, whatever the state of its parents, so the
  // check does not depend on the window being on screen.
  ASSERT_FALSE(title->isHidden());
  hide_title->click();
  EXPECT_TRUE(title->isHidden());
  EXPECT_TRUE(layout.HideTitle);
  EXPECT_FALSE(display->OptionAction("mShowTitle")->isChecked());
}

TEST_F(CompareDisplayTabTest, TheTriggersTabComparesTheTablesTriggerTexts) {
  TfSchemaCompare* form = RunSql("Triggers");
  ASSERT_NE(form, nullptr);
  const TResult* table = Find(*form, true, true, true);
  ASSERT_NE(table, nullptr);
  // The trigger is added to the already loaded source object, which the result hands out as const.
  // The cast gives null if the object is not a table.
  auto* source = dynamic_cast<TBaseTable*>(const_cast<TBasicObject*>(table->CResult->Source()));
  ASSERT_NE(source, nullptr);
  auto trigger = std::make_unique<TSQLTrigger>();
  trigger->SetName("orders_audit");
  trigger->SetOwner(source->GetOwner());
  trigger->OwnerOwner = source->GetOwner();
  trigger->OwnerName = source->GetName();
  trigger->SetDefinition("CREATE TRIGGER orders_audit ON dbo.orders AFTER INSERT AS SELECT 1");
  // Ownership passes to the table's list, so the local pointer is empty from here on.
  source->Triggers().Add(std::move(trigger));
  // The row is shown only after the trigger was added, so that the display's texts are built with
  // it.
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  display->SelectTab(dtTriggers);
  EXPECT_EQ(display->PageIndex(), 0) << "the texts page";
  std::string left;
  for (const std::string& line : display->Panel()->LeftText)
    left += line + "\n";
  EXPECT_NE(left.find("orders_audit"), std::string::npos) << left;
  std::string right;
  for (const std::string& line : display->Panel()->RightText)
    right += line;
  EXPECT_EQ(right.find("orders_audit"), std::string::npos) << "the target's table has no trigger";
  EXPECT_FALSE(display->OptionAction("mShowLineNumbers")->isVisible()) << "only the SQL tab offers the text items";
  display->SelectTab(dtSQL);
  EXPECT_EQ(left.find("orders_audit") != std::string::npos, true);
  EXPECT_TRUE(display->OptionAction("mShowLineNumbers")->isVisible());
}

TEST_F(CompareDisplayTabTest, ThePanesKeysFindBarAndStripWorkInTheTabsDisplay) {
  TfSchemaCompare* form = RunSql("Pane keys");
  ASSERT_NE(form, nullptr);
  QApplication::setActiveWindow(FMaster.get());
  const TResult* table = Find(*form, true, true, true);
  ASSERT_NE(table, nullptr);
  Show(*form, table);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(display, nullptr);
  TDisplaySearch* search = display->Search();
  TSynEdit* left = Editor(display->Panel()->PaneLeft());
  TSynEdit* right = Editor(display->Panel()->PaneRight());
  ASSERT_GT(left->LineCount(), 2);
  // The find bar's boxes and buttons as designed.
  struct THint {
    const char* Name;
    const char* Hint;
  } hints[] = {{"bDown", "Find next (F3)"},
               {"bUp", "Find Previous (Shift+F3)"},
               {"cbCasesensitive", "Search case sensitively (Alt+C)"},
               {"cbWhole", "Search Whole Words only (Alt+W)"},
               {"cbUseRegEx", "Search using regular expressions (Alt+R)"},
               {"bCloseFind", "Close search"}};
  for (const THint& h : hints) {
    auto* control = search->FindBar()->findChild<QWidget*>(h.Name);
    ASSERT_NE(control, nullptr) << h.Name;
    EXPECT_EQ(control->toolTip().toStdString(), h.Hint) << h.Name;
  }
  EXPECT_EQ(search->CaseBox()->text().toStdString(), "Case sensitive");
  EXPECT_EQ(search->WholeBox()->text().toStdString(), "Whole words");
  EXPECT_EQ(search->RegExBox()->text().toStdString(), "Use RegEx");
  EXPECT_EQ(search->FindEdit()->placeholderText().toStdString(), "Search");

  // Ctrl+F in a pane opens the find bar; Alt+C and Alt+W in a pane toggle their boxes.
  left->setFocus();
  // The test is made relative to the display, so it holds even when the window round it is not on
  // screen.
  ASSERT_FALSE(search->FindBar()->isVisibleTo(display));
  QTest::keyClick(left, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(search->FindBar()->isVisibleTo(display));
  left->setFocus();
  QTest::keyClick(left, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(search->CaseBox()->isChecked());
  // The second press switches the box off again, as does the second Alt+W below. The search for
  // "TABLE" then runs with neither limit, which is why its hit is compared without regard to case.
  QTest::keyClick(left, Qt::Key_C, Qt::AltModifier);
  EXPECT_FALSE(search->CaseBox()->isChecked());
  QTest::keyClick(left, Qt::Key_W, Qt::AltModifier);
  EXPECT_TRUE(search->WholeBox()->isChecked());
  QTest::keyClick(left, Qt::Key_W, Qt::AltModifier);
  // F3 in the pane finds the next "TABLE" in both panes and enables the menu items.
  search->FindEdit()->setText("TABLE");
  left->setFocus();
  QTest::keyClick(left, Qt::Key_F3);
  EXPECT_TRUE(search->FindNextAction()->isEnabled());
  EXPECT_TRUE(left->SelText().contains("TABLE", Qt::CaseInsensitive)) << left->SelText().toStdString();

  // The strip, shown by the layout's setting, follows the caret; the other pane's caret follows.
  display->OptionAction("mShowExtendedText")->setChecked(false);
  display->OptionAction("mShowExtendedText")->trigger();
  ASSERT_TRUE(search->ExtendInfo()->isVisibleTo(display));
  left->SetCaretXY({1, 1});
  left->setFocus();
  QTest::keyClick(left, Qt::Key_Down);
  EXPECT_EQ(right->CaretXY().Line, left->CaretXY().Line);
  EXPECT_EQ(search->ExtSource()->text().toStdString(), left->LineText(left->CaretXY().Line - 1));
  EXPECT_EQ(form->Layout()->ShowExtDetail, true) << "the item writes the layout";

  // Ctrl+C in a pane without a selection is the panel menu's Copy: the whole pane.
  ASSERT_FALSE(left->SelAvail());
  // Emptied first, so that text left from earlier cannot pass for the copy.
  QApplication::clipboard()->clear();
  QTest::keyClick(left, Qt::Key_C, Qt::ControlModifier);
  std::string whole = display->Panel()->PaneLeft().Text();
  // Carriage returns are taken out on both sides, because line ends may differ between the pane's
  // text and what the clipboard returns.
  std::erase(whole, '\r');
  EXPECT_EQ(QApplication::clipboard()->text().remove('\r').toStdString(), whole);
}

} // namespace
} // namespace orv::ui
