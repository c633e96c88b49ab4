// The menus of the script runner (the editor half of the script tab) and of the schema view's
// query and document tabs, as the table in tests/fixtures/ui/tab_menus.txt gives them, and
// every item chosen once on the window the program starts: the script tab opened from a
// comparison of the example snapshots, the query tab from the view's New Query and the
// document tab from its Generate Laravel Migration.

#include "script_tab_fixture.h"

#include "exec/std_data_display.h"
#include "project/project_list.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/schema/script_files.h"
#include "ui/support/menu_table.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/row_list.h"

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <cstdlib>
#include <functional>
#include <map>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui::test_script {
namespace {

namespace fs = std::filesystem;
using orv::ui::test::AppendMenuRows;
using orv::ui::test::MenuItem;
using orv::ui::test::MenuTableRows;

std::string Plain(std::string Text) {
  std::erase(Text, '\r');
  return Text;
}

std::string FileText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Scripts are saved as UTF-8 with its byte-order mark.
  std::string read = text.str();
  if (read.rfind("\xEF\xBB\xBF", 0) == 0)
    read.erase(0, 3);
  return read;
}

/// Pop-up menus under the names the table gives them.
struct TNamedMenus {
  std::vector<std::pair<std::string, QMenu*>> Menus;
  std::vector<std::string> Rows(const std::string& Tab) const {
    std::vector<std::string> rows;
    for (const auto& [name, menu] : Menus)
      AppendMenuRows(Tab, name, menu, rows);
    if (std::getenv("ORV_DUMP_MENUS"))
      for (const std::string& row : rows)
        std::cout << row << "\n";
    return rows;
  }
  /// The item of that caption under Path ("Editor menu > Bookmarks > Toggle Bookmark");
  /// a missing one ends the test.
  QAction* Item(const std::string& Path, const std::string& Caption) const {
    const std::string top = Path.substr(0, Path.find(" > "));
    for (const auto& [name, menu] : Menus) {
      if (name != top)
        continue;
      // The menu under its table name, so that the path's first step finds it.
      menu->setTitle(QString::fromStdString(name));
      if (QAction* found = MenuItem({menu}, Path, Caption))
        return found;
    }
    throw std::runtime_error("no item " + Path + " | " + Caption);
  }
};

class TabMenuItemsTest : public ScriptTabFixture {
protected:
  TfSchemaView* OpenView() {
    const fs::path examples = fs::path(ORV_SOURCE_DIR) / "examples";
    const std::string file = SaveSnapshotProject(TProjectType::ptSchemaView, "ItemView", examples / "source.xml");
    TProjectListItem* entry = Entry("ItemView", file, TProjectType::ptSchemaView);
    entry->SourceType = TConnectType::ctSnapshot;
    TTabItem* tab = Tabs().RunProjectTab(*entry, false);
    auto* view = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
    if (!view || !PumpUntil([view] { return !view->IsPending(); }))
      return nullptr;
    Pump();
    return view;
  }
  static TfSchemaDetails* SelectedTabForm(TfSchemaView& View) {
    return View.TabBar()->SelectedTab() ? View.TabForm(View.TabBar()->SelectedTab()) : nullptr;
  }
};

TEST_F(TabMenuItemsTest, TheScriptRunnersMenusDoWhatTheirCommandsDo) {
  Start();
  TProjectListItem* entry = Entry("RunnerItems", SnapshotProject("RunnerItems"));
  TfSvrSync* script = OpenScriptTab(*entry);
  ASSERT_NE(script, nullptr);
  Pump();
  TfStdDataDisplay& runner = *script->Runner();
  TSynEdit& editor = runner.Editor();
  const TNamedMenus menus{{{"Editor menu", runner.EditorMenu()},
                           {"Search options", runner.SearchMenu()},
                           {"Result search options", runner.ResultSearchMenu()},
                           {"Result actions", runner.ActionsMenu()}}};
  EXPECT_EQ(MenuTableRows("script runner"), menus.Rows("script runner"));
  auto item = [&](const std::string& Path, const std::string& Caption) { return menus.Item(Path, Caption); };
  const std::string E = "Editor menu";

  // The editing items over a small text of our own.
  editor.SetText("select 1;\nselect 2;\nselect 3;\n");
  item(E, "Select All")->trigger();
  EXPECT_EQ(Plain(editor.SelText().toStdString()), "select 1;\nselect 2;\nselect 3;\n");
  QGuiApplication::clipboard()->clear();
  item(E, "Copy")->trigger();
  EXPECT_EQ(Plain(QGuiApplication::clipboard()->text().toStdString()), "select 1;\nselect 2;\nselect 3;\n");
  FServices.ClipPlain.clear();
  item(E, "Copy as RTF")->trigger();
  EXPECT_EQ(Plain(FServices.ClipPlain), "select 1;\nselect 2;\nselect 3;\n");
  editor.SetSelection({1, 1}, {1, 2});
  item(E, "Cut")->trigger();
  EXPECT_EQ(Plain(editor.Text()).substr(0, 9), "select 2;");
  EXPECT_EQ(Plain(QGuiApplication::clipboard()->text().toStdString()), "select 1;\n");
  item(E, "Undo")->trigger();
  EXPECT_EQ(Plain(editor.Text()).substr(0, 9), "select 1;");
  item(E, "Redo")->trigger();
  EXPECT_EQ(Plain(editor.Text()).substr(0, 9), "select 2;");
  editor.SetCaretXY({1, 1});
  item(E, "Paste")->trigger();
  EXPECT_EQ(Plain(editor.Text()), "select 1;\nselect 2;\nselect 3;\n");

  // Editor Options.
  const std::string O = E + " > Editor Options";
  const bool wrap = runner.WordWrap();
  item(O, "Word Wrap")->trigger();
  EXPECT_NE(wrap, runner.WordWrap());
  item(O, "Word Wrap")->trigger();
  EXPECT_EQ(wrap, runner.WordWrap());
  const bool special = runner.ShowSpecial();
  item(O, "Show Special Chars")->trigger();
  EXPECT_NE(special, runner.ShowSpecial());
  item(O, "Show Special Chars")->trigger();
  item(O, "Reset Text Size")->trigger();
  EXPECT_EQ(9, editor.FontSize());
  item(O, "Increase Text Size")->trigger();
  EXPECT_EQ(10, editor.FontSize());
  item(O, "Decrease Text Size")->trigger();
  item(O, "Decrease Text Size")->trigger();
  EXPECT_EQ(8, editor.FontSize());
  item(O, "Reset Text Size")->trigger();
  EXPECT_EQ(9, editor.FontSize());

  // Bookmarks: each number marks the caret's line and goes back to it.
  for (int n = 0; n <= 9; ++n) {
    SCOPED_TRACE(n);
    const int line = 1 + n % 3;
    editor.SetCaretXY({1, line});
    item(E + " > Bookmarks > Toggle Bookmark", "Bookmark " + std::to_string(n))->trigger();
    EXPECT_EQ(line, editor.BookmarkLine(n));
    editor.SetCaretXY({1, 4});
    item(E + " > Bookmarks > Goto Bookmark", "Goto Bookmark " + std::to_string(n))->trigger();
    EXPECT_EQ(line, editor.CaretXY().Line);
    item(E + " > Bookmarks > Toggle Bookmark", "Bookmark " + std::to_string(n))->trigger();
    EXPECT_EQ(0, editor.BookmarkLine(n));
  }

  // Toggle Comment comments the caret's line, and again takes the comment away.
  editor.SetCaretXY({1, 2});
  item(E, "Toggle Comment")->trigger();
  EXPECT_EQ(editor.LineText(1), "--select 2;");
  editor.SetCaretXY({1, 2});
  item(E, "Toggle Comment")->trigger();
  EXPECT_EQ(editor.LineText(1), "select 2;");

  // Save Script writes the editor's text to the file the dialog names.
  const fs::path saved = fs::path(FProjects) / "menu script.sql";
  FServices.SaveAnswer = saved.string();
  item(E, "Save Script")->trigger();
  Pump();
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(saved) && !runner.ThreadRunning(); }, 20));
  EXPECT_EQ(Plain(FileText(saved)), Plain(editor.Text()));
  FServices.SaveAnswer.clear();

  // The search options set the search, from either box's menu.
  struct TOption {
    const char* Caption;
    bool TfStdDataDisplay::*Flag;
  };
  for (const TOption option : {TOption{"Case Sensitve", &TfStdDataDisplay::CaseSensitive},
                               TOption{"Whole Words", &TfStdDataDisplay::WholeWords},
                               TOption{"Use Regular Expression", &TfStdDataDisplay::RegEx},
                               TOption{"Wrap Search", &TfStdDataDisplay::WrapSearch}}) {
    SCOPED_TRACE(option.Caption);
    const bool before = runner.*option.Flag;
    item("Search options", option.Caption)->trigger();
    EXPECT_EQ(!before, runner.*option.Flag);
    if (std::string(option.Caption) == "Wrap Search")
      item("Search options", option.Caption)->trigger();
    else
      item("Result search options", option.Caption)->trigger();
    EXPECT_EQ(before, runner.*option.Flag);
  }

  // Switch Window Focus is disabled while only the editor shows; with the results shown it
  // moves the focus between the two.
  QAction* switch_focus = item(E, "Switch Window Focus");
  EXPECT_FALSE(switch_focus->isEnabled());
  TStdDataDisplay& run = runner.Runner();
  run.BeginProcessedScriptExecution(nullptr);
  run.AddProcessedScriptMessage("Command executed", false, 1);
  run.AddProcessedScriptMessage("Table 'x' doesn't exist", true, 2);
  run.EndProcessedScriptExecution();
  for (int i = 0; i < 20 && runner.ResultView().RowCount() < 2; ++i) {
    runner.FlushResultRows();
    Pump();
  }
  ASSERT_GE(runner.ResultView().RowCount(), 2);
  EXPECT_TRUE(switch_focus->isEnabled());
  FMaster->activateWindow();
  editor.setFocus();
  Pump();
  switch_focus->trigger();
  Pump();
  EXPECT_TRUE(runner.ResultView().hasFocus() || runner.ResultView().isAncestorOf(QApplication::focusWidget()));
  switch_focus->trigger();
  Pump();
  EXPECT_TRUE(editor.hasFocus());

  // The result actions: every row selected and copied, the list saved as HTML and as text.
  item("Result actions", "Select All")->trigger();
  EXPECT_EQ(runner.ResultView().SelectedRows().size(), size_t(runner.ResultView().RowCount()));
  FServices.ClipPlain.clear();
  item("Result actions", "Copy Selection")->trigger();
  EXPECT_NE(FServices.ClipPlain.find("Table 'x' doesn't exist"), std::string::npos) << FServices.ClipPlain;
  for (const auto& [caption, name] : {std::pair{"Save As HTML", "messages.html"}, std::pair{"Save as Text", "messages.txt"}}) {
    SCOPED_TRACE(caption);
    const fs::path file = fs::path(FProjects) / name;
    FServices.SaveAnswer = file.string();
    item("Result actions", caption)->trigger();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(FileText(file).find("Table "), std::string::npos);
    EXPECT_NE(FileText(file).find("t exist"), std::string::npos) << FileText(file);
  }
  FServices.SaveAnswer.clear();
  const bool locate = runner.AutoLocate;
  item("Result actions", "Auto Locate")->trigger();
  EXPECT_EQ(!locate, runner.AutoLocate);
  item("Result actions", "Auto Locate")->trigger();
  EXPECT_EQ(locate, runner.AutoLocate);
}

TEST_F(TabMenuItemsTest, TheQueryAndDocumentTabsMenusDoWhatTheirCommandsDo) {
  Start();
  TfSchemaView* view = OpenView();
  ASSERT_NE(view, nullptr);
  const std::vector<QMenu*> merged = FMaster->MergedMenus();
  auto view_item = [&](const char* Menu, const char* Caption) {
    QAction* found = MenuItem(merged, Menu, Caption);
    if (!found)
      throw std::runtime_error(std::string("no item ") + Menu + " | " + Caption);
    return found;
  };
  // On the "Schema Details" tab the query commands wait for a query tab.
  EXPECT_FALSE(view_item("Query", "Run Query")->isEnabled());
  EXPECT_FALSE(view_item("Query", "Create Query")->isEnabled());

  // New Query opens a query tab: its text actions are those of the table, and the view's
  // Run Query and Create Query are enabled for it.
  view_item("Query", "New Query")->trigger();
  Pump();
  TLTabBarItem* query_tab = view->TabBar()->SelectedTab();
  TfSchemaDetails* query = SelectedTabForm(*view);
  ASSERT_NE(query, nullptr);
  const TNamedMenus menus{{{"Text actions", query->TextActions()}}};
  EXPECT_EQ(MenuTableRows("query tab"), menus.Rows("query tab"));
  EXPECT_TRUE(view_item("Query", "Run Query")->isEnabled());
  EXPECT_TRUE(view_item("Query", "Create Query")->isEnabled());
  auto item = [&](const std::string& Path, const std::string& Caption) { return menus.Item(Path, Caption); };
  const std::string T = "Text actions";
  auto* page = qobject_cast<TDataPage*>(query->DataPage());
  ASSERT_NE(page, nullptr);
  TSynEdit& editor = page->Editor();

  // Editing items, each on a small text of its own.
  struct TEdit {
    const char* Caption;
    const char* Before;
    TBufferCoord From, To;
    const char* After;
  };
  for (const TEdit& edit : {
           TEdit{"Select All", "select 1;\nselect 2;", {1, 1}, {1, 1}, "select 1;\nselect 2;"},
           TEdit{"Move Line Down", "select 1;\nselect 2;", {1, 1}, {1, 1}, "select 2;\nselect 1;"},
           TEdit{"Move Line Up", "select 1;\nselect 2;", {1, 2}, {1, 2}, "select 2;\nselect 1;"},
           TEdit{"Duplicate Line", "select 1;\nselect 2;", {1, 1}, {1, 1}, "select 1;\nselect 1;\nselect 2;"},
           TEdit{"Toggle Case", "select 1;", {1, 1}, {7, 1}, "SELECT 1;"},
       }) {
    SCOPED_TRACE(edit.Caption);
    editor.SetText(edit.Before);
    editor.SetSelection(edit.From, edit.To);
    editor.SetCaretXY(edit.To);
    if (edit.From != edit.To)
      editor.SetSelection(edit.From, edit.To);
    item(T, edit.Caption)->trigger();
    EXPECT_EQ(Plain(editor.Text()).substr(0, std::string(edit.After).size()), edit.After);
    if (std::string(edit.Caption) == "Select All") {
      EXPECT_EQ(Plain(editor.SelText().toStdString()), edit.After);
    }
  }
  // Toggle Comment comments the caret's line, and again takes the comment away.
  editor.SetText("select 1;\nselect 2;");
  editor.SetCaretXY({1, 1});
  item(T, "Toggle Comment")->trigger();
  EXPECT_EQ(editor.LineText(0).rfind("--", 0), 0u) << editor.LineText(0);
  EXPECT_EQ(editor.LineText(1), "select 2;");
  editor.SetCaretXY({1, 1});
  item(T, "Toggle Comment")->trigger();
  EXPECT_EQ(editor.LineText(0), "select 1;");

  editor.SetSelection({1, 1}, {1, 2});
  QGuiApplication::clipboard()->clear();
  item(T, "Copy")->trigger();
  EXPECT_EQ(Plain(QGuiApplication::clipboard()->text().toStdString()), "select 1;\n");
  item(T, "Cut")->trigger();
  EXPECT_EQ(Plain(editor.Text()), "select 2;");
  item(T, "Undo")->trigger();
  EXPECT_EQ(Plain(editor.Text()), "select 1;\nselect 2;");
  item(T, "Redo")->trigger();
  EXPECT_EQ(Plain(editor.Text()), "select 2;");
  editor.SetCaretXY({1, 1});
  item(T, "Paste")->trigger();
  EXPECT_EQ(Plain(editor.Text()), "select 1;\nselect 2;");
  QGuiApplication::clipboard()->setText("x");
  editor.SetCaretXY({1, 1});
  item(T, "Formatted Paste")->trigger();
  EXPECT_EQ(Plain(editor.Text()).substr(0, 2), "xs");

  // Editor Options.
  const std::string O = T + " > Editor Options";
  editor.SetText("select 1;");
  item(O, "Use Tab Character")->trigger();
  EXPECT_EQ(!item(O, "Use Tab Character")->isChecked(), editor.TabsToSpaces);
  item(O, "Use Tab Character")->trigger();
  EXPECT_EQ(!item(O, "Use Tab Character")->isChecked(), editor.TabsToSpaces);
  for (const char* toggle : {"No Smart Tabs", "Cursor Beyond EOL", "Cursor Beyond EOF", "Word Wrap", "Show Special Chars"}) {
    SCOPED_TRACE(toggle);
    QAction* option = item(O, toggle);
    const bool before = option->isChecked();
    option->trigger();
    EXPECT_NE(before, option->isChecked());
    // The query editor follows the tick.
    const std::map<std::string, std::function<bool()>> state = {
        {"No Smart Tabs", [&] { return !editor.SmartTabs && !editor.SmartTabDelete; }},
        {"Cursor Beyond EOL", [&] { return editor.ScrollPastEol(); }},
        {"Cursor Beyond EOF", [&] { return editor.ScrollPastEof(); }},
        {"Word Wrap", [&] { return editor.WordWrap(); }},
    };
    const auto known = state.find(toggle);
    if (known != state.end()) {
      EXPECT_EQ(option->isChecked(), known->second());
    }
    option->trigger();
    EXPECT_EQ(before, option->isChecked());
    if (known != state.end()) {
      EXPECT_EQ(option->isChecked(), known->second());
    }
  }
  EXPECT_TRUE(editor.SmartTabs) << "smart tabs are on until ticked off";
  EXPECT_FALSE(editor.WordWrap());
  // Opening the menu ticks the options as the query editor has them.
  editor.TabsToSpaces = false;
  editor.SetWordWrap(true);
  editor.SmartTabs = false;
  editor.SetScrollPastEol(true);
  editor.SetScrollPastEof(true);
  emit query->TextActions()->aboutToShow();
  EXPECT_TRUE(item(O, "No Smart Tabs")->isChecked());
  EXPECT_TRUE(item(O, "Cursor Beyond EOL")->isChecked());
  EXPECT_TRUE(item(O, "Cursor Beyond EOF")->isChecked());
  editor.SmartTabs = true;
  editor.SetScrollPastEol(false);
  editor.SetScrollPastEof(false);
  EXPECT_TRUE(item(O, "Use Tab Character")->isChecked());
  EXPECT_TRUE(item(O, "Word Wrap")->isChecked());
  editor.TabsToSpaces = true;
  editor.SetWordWrap(false);
  emit query->TextActions()->aboutToShow();
  EXPECT_FALSE(item(O, "Use Tab Character")->isChecked());
  EXPECT_FALSE(item(O, "Word Wrap")->isChecked());
  // The sizes reach the query editor, the one the tab shows.
  const std::string F = O + " > Font Size";
  item(F, "Reset Text Size")->trigger();
  EXPECT_EQ(9, editor.FontSize());
  item(F, "Increase Text Size")->trigger();
  EXPECT_EQ(10, editor.FontSize());
  item(F, "Decrease Text Size")->trigger();
  item(F, "Decrease Text Size")->trigger();
  EXPECT_EQ(8, editor.FontSize());
  item(F, "Reset Text Size")->trigger();
  EXPECT_EQ(9, editor.FontSize());

  // Bookmarks.
  editor.SetText("select 1;\nselect 2;\nselect 3;");
  for (int n = 0; n <= 9; ++n) {
    SCOPED_TRACE(n);
    const int line = 1 + n % 3;
    editor.SetCaretXY({1, line});
    item(T + " > Bookmarks > Toggle Bookmark", "Bookmark " + std::to_string(n))->trigger();
    EXPECT_EQ(line, editor.BookmarkLine(n));
    editor.SetCaretXY({1, line == 3 ? 1 : 3});
    item(T + " > Bookmarks > Goto Bookmark", "Goto Bookmark " + std::to_string(n))->trigger();
    EXPECT_EQ(line, editor.CaretXY().Line);
    item(T + " > Bookmarks > Toggle Bookmark", "Bookmark " + std::to_string(n))->trigger();
    EXPECT_EQ(0, editor.BookmarkLine(n));
  }

  // Keep Filter Highlighting is a check item.
  QAction* keep = item(T, "Keep Filter Highlighting");
  const bool kept = keep->isChecked();
  keep->trigger();
  EXPECT_NE(kept, keep->isChecked());
  keep->trigger();

  // Focus Tree and Switch Window Pane are the view's own commands.
  FMaster->activateWindow();
  editor.setFocus();
  Pump();
  item(T, "Focus Tree")->trigger();
  Pump();
  EXPECT_TRUE(view->Tree()->View()->hasFocus());
  // Before a query has run its result grid is hidden: the focus has nowhere to go.
  editor.setFocus();
  Pump();
  EXPECT_FALSE(page->Grid().isVisible());
  item(T, "Switch Window Pane")->trigger();
  Pump();
  EXPECT_TRUE(editor.hasFocus());

  // Goto Definition finds the name under the caret in the tree.
  editor.SetText("select * from customers");
  editor.SetCaretXY({17, 1});
  editor.setFocus();
  Pump();
  item(T, "Goto Definition")->trigger();
  Pump();
  ASSERT_GE(view->Tree()->FocusedNode(), 0);
  EXPECT_NE(view->Tree()->GetNodeText(view->Tree()->FocusedNode()).find("customers"), std::string::npos);
  view->TabBar()->SetSelectedTab(query_tab);
  Pump();
  ASSERT_EQ(SelectedTabForm(*view), query);

  // Save writes the query to the file the dialog names; Import File reads one in.
  ASSERT_NE(query->ScriptFiles(), nullptr);
  TScriptFileUi& ui = query->ScriptFiles()->Ui();
  const fs::path saved = fs::path(FProjects) / "menu query.sql";
  ui.SaveName = [&](const std::string&, const std::string&) { return saved.string(); };
  editor.SetText("select 42;");
  item(T, "Save")->trigger();
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }, 20));
  EXPECT_EQ(Plain(FileText(saved)).substr(0, 10), "select 42;");
  const fs::path imported = fs::path(FProjects) / "import.sql";
  std::ofstream(imported) << "select 'imported';\n";
  ui.OpenName = [&] { return imported.string(); };
  item(T, "Import File")->trigger();
  ASSERT_TRUE(PumpUntil([&] { return Plain(editor.Text()).rfind("select 'imported';", 0) == 0; }, 20))
      << editor.Text();

  // A document tab (Generate Laravel Migration for a table) has no query to run.
  ASSERT_TRUE(view->Tree()->FindItem("customers"));
  Pump();
  view->MakeLaravelTable();
  Pump();
  TfSchemaDetails* document = SelectedTabForm(*view);
  ASSERT_NE(document, nullptr);
  ASSERT_NE(document, query);
  const TNamedMenus document_menus{{{"Text actions", document->TextActions()}}};
  EXPECT_EQ(MenuTableRows("document tab"), document_menus.Rows("document tab"));
  EXPECT_FALSE(view_item("Query", "Run Query")->isEnabled());
  EXPECT_FALSE(view_item("Query", "Create Query")->isEnabled());
}

} // namespace
} // namespace orv::ui::test_script

namespace orv::ui::test_script {
namespace {

// The script runner as the script tab hosts it: the captions and hints of its two bars, the
// editor's own keys (save, comment toggle on either slash, the editor menu), and the toasts of
// a printer and a clipboard that fail.
TEST_F(TabMenuItemsTest, TheRunnersBarsKeysAndFailureToasts) {
  Start();
  TProjectListItem* entry = Entry("RunnerTexts", SnapshotProject("RunnerTexts"));
  TfSvrSync* script = OpenScriptTab(*entry);
  ASSERT_NE(script, nullptr);
  Pump();
  TfStdDataDisplay& runner = *script->Runner();
  std::map<std::string, std::string> hints;
  for (QToolButton* button : runner.findChildren<QToolButton*>())
    if (!button->text().isEmpty())
      hints[button->text().toStdString() + (runner.ResultPanel()->isAncestorOf(button) ? " (results)" : "")] =
          button->toolTip().toStdString();
  const std::map<std::string, std::string> want = {
      {"Next", "Find Next (F3)"},
      {"Previous", "Find Previous (Shift F3)"},
      {"Replace", "Search and Replace text (Ctrl + R)"},
      {"Edit", "Edit Options (Alt+E)"},
      {"Actions (results)", ""},
      {"Only Errors (results)", "Filter showing only error messages"},
      {"Next (results)", "Find Next (F3)"},
      {"Previous (results)", "Find Previous (Shift+F3)"},
      {"Search options", "Search options"},
      {"Search options (results)", "Search options"},
  };
  EXPECT_EQ(hints, want);
  struct TText {
    const char* Name;
    QString Shown, Want;
  } texts[] = {
      {"editor search box", runner.SearchBox()->placeholderText(), "Search Text"},
      {"results search box", runner.ResultSearchBox()->placeholderText(), "Search Text"},
      {"not found label", runner.NotFoundLabel()->text(), "Not Found"},
      {"error count label", runner.ErrorCountLabel()->text(), "Error Count"},
  };
  for (const TText& t : texts)
    EXPECT_EQ(t.Shown.toStdString(), t.Want.toStdString()) << t.Name;
  EXPECT_FALSE(runner.NotFoundLabel()->isVisible());
  EXPECT_FALSE(runner.ErrorCountLabel()->isVisible()) << "hidden until a run";

  // Ctrl+/ and Ctrl with the keypad's slash toggle the comment the runner's way (the caret's
  // line, then the caret moves down); Ctrl+S saves through the save dialog; Alt+E pops the
  // editor menu up.
  TSynEdit& editor = runner.Editor();
  editor.SetText("select 1;\nselect 2;\n");
  editor.SetCaretXY({1, 1});
  editor.setFocus();
  QTest::keyClick(&editor, Qt::Key_Slash, Qt::ControlModifier);
  EXPECT_EQ(editor.LineText(0), "--select 1;");
  EXPECT_EQ(editor.CaretXY().Line, 2);
  QTest::keyClick(&editor, Qt::Key_Slash, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(editor.LineText(1), "--select 2;");
  const fs::path saved = fs::path(FProjects) / "keyed script.sql";
  FServices.SaveAnswer = saved.string();
  QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(saved) && !runner.ThreadRunning(); }, 20));
  EXPECT_EQ(Plain(FileText(saved)), "--select 1;\n--select 2;\n");
  FServices.SaveAnswer.clear();
  // The tab's "&Edit" menu in the window's menu bar does not take the editor's Alt+E, nor
  // the form's Alt+C.
  QTest::keyClick(&editor, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(runner.EditorMenu()->isVisible());
  runner.EditorMenu()->hide();
  const bool match_case = runner.CaseSensitive;
  QTest::keyClick(&editor, Qt::Key_C, Qt::AltModifier);
  EXPECT_NE(runner.CaseSensitive, match_case);
  QTest::keyClick(&editor, Qt::Key_C, Qt::AltModifier);

  // A printer or clipboard that fails is told, with its reason.
  FServices.Toasts.clear();
  FServices.PrintError = "out of paper";
  runner.PrintScript(/*AutoSend=*/true);
  FServices.PrintError.clear();
  FServices.ClipboardError = "owned elsewhere";
  runner.ScriptCopy();
  FServices.ClipboardError.clear();
  EXPECT_EQ(FServices.Toasts, (std::vector<std::string>{"Cannot print at this time\r\nout of paper",
                                                        "The Clipboard is currently unavailable.|owned elsewhere"}));
}

} // namespace
} // namespace orv::ui::test_script
