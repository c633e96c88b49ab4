// Every item of the schema view tab's main menus chosen once from the window's menu bar, on
// the tab the window opens for a snapshot project: each does what its command does, is
// disabled where its command cannot run, or says why it did nothing.

#include "core/trace_ids.h"
#include "project/base_project.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/support/menu_table.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include "schema_view_cmd_fixture.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

class SchemaViewMenuItemsTest : public test::TSchemaViewFixture {
protected:
  QAction* Item(const char* Menu, const char* Caption) {
    return test::ExpectMenuItem(FMaster->MergedMenus(), Menu, Caption);
  }
  /// Chooses the item as the menu bar does; false when it is missing or disabled.
  bool Choose(const char* Menu, const char* Caption) {
    return test::ChooseMenuItem(Item(Menu, Caption), [this] { Pump(); });
  }
  static std::string FocusedName(TfSchemaView& Form) {
    TfSchemaTree* tree = Form.Tree();
    const int node = tree->FocusedNode();
    return node < 0 ? std::string() : tree->GetNodeText(node);
  }
};

TEST_F(SchemaViewMenuItemsTest, TheEditAndSearchItemsWalkFocusFindAndFilterTheTree) {
  TfSchemaView* form = OpenView("MenuSales", SqlServerSnapshot());
  ASSERT_NE(nullptr, form);
  QApplication::setActiveWindow(FMaster.get());
  Select(*form, "dbo.orders");
  const std::string start = FocusedName(*form);
  ASSERT_FALSE(start.empty());

  // The tree walks: each step leaves the object, its opposite comes back to it.
  for (const auto& [forward, back] : {std::pair{"Tree Next Object", "Tree Previous Object"},
                                      std::pair{"Tree Next Child", "Tree Previous Child"}}) {
    SCOPED_TRACE(forward);
    Select(*form, "dbo.orders");
    ASSERT_TRUE(Choose("&Edit", forward));
    EXPECT_NE(start, FocusedName(*form));
    ASSERT_TRUE(Choose("&Edit", back));
    EXPECT_EQ(start, FocusedName(*form));
  }

  const bool expanded = form->Tree()->CurrentlyExpanded();
  ASSERT_TRUE(Choose("&Edit", "Expand/Contract All"));
  EXPECT_NE(expanded, form->Tree()->CurrentlyExpanded());
  ASSERT_TRUE(Choose("&Edit", "Expand/Contract All"));
  EXPECT_EQ(expanded, form->Tree()->CurrentlyExpanded());

  form->FindEdit()->setFocus();
  ASSERT_TRUE(Choose("&Edit", "Focus Tree"));
  EXPECT_TRUE(form->Tree()->View()->hasFocus());
  ASSERT_TRUE(Choose("&Search", "Find or Filter"));
  EXPECT_TRUE(form->FindEdit()->hasFocus());

  // Show/Hide Filters drops the filter panel and takes it away again.
  ASSERT_NE(nullptr, form->FilterButton());
  ASSERT_TRUE(Choose("&Search", "Show/Hide Filters"));
  EXPECT_TRUE(form->FilterButton()->IsPanelVislble());
  ASSERT_TRUE(Choose("&Search", "Show/Hide Filters"));
  EXPECT_FALSE(form->FilterButton()->IsPanelVislble());

  // Next and Find Previous search the tree for the box's text, down and up.
  Select(*form, "dbo.customers");
  form->FindEdit()->setText("orders");
  ASSERT_TRUE(Choose("&Search", "Next"));
  const std::string found = FocusedName(*form);
  EXPECT_NE(std::string::npos, found.find("orders")) << found;
  ASSERT_TRUE(Choose("&Search", "Next"));
  const std::string further = FocusedName(*form);
  EXPECT_NE(std::string::npos, further.find("orders")) << further;
  ASSERT_TRUE(Choose("&Search", "Find Previous"));
  if (further != found) {
    EXPECT_EQ(found, FocusedName(*form)) << "back up to the first hit";
  }

  // Go to Item follows the name at the caret of the SQL text; Go Back returns.
  Select(*form, "dbo.v_orders");
  TSynEdit* text = form->Details()->SQLText();
  text->SetText("select id\r\n  from dbo.orders o");
  text->setFocus();
  text->SetCaretXY({12, 2});
  ASSERT_TRUE(Choose("&Search", "Go to Item"));
  ASSERT_NE(nullptr, form->Tree()->GetSchemaObject(form->Tree()->FocusedNode()));
  EXPECT_EQ("dbo.orders", form->Tree()->GetSchemaObject(form->Tree()->FocusedNode())->DisplayName());
  ASSERT_TRUE(Choose("&Search", "Go Back"));
  ASSERT_NE(nullptr, form->Tree()->GetSchemaObject(form->Tree()->FocusedNode()));
  EXPECT_EQ("dbo.v_orders", form->Tree()->GetSchemaObject(form->Tree()->FocusedNode())->DisplayName());
}

TEST_F(SchemaViewMenuItemsTest, TheQueryItemsOpenAndFillQueryTabsOrAreDisabledWithoutOne) {
  TfSchemaView* form = OpenView("MenuQuery", SqlServerSnapshot());
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  // On the "Schema Details" tab there is no query to make or run.
  EXPECT_FALSE(Item("Query", "Create Query")->isEnabled());
  EXPECT_FALSE(Item("Query", "Run Query")->isEnabled());

  const int tabs = form->TabBar()->Count();
  ASSERT_TRUE(Choose("Query", "New Query"));
  ASSERT_EQ(tabs + 1, form->TabBar()->Count());
  TLTabBarItem* query = form->TabBar()->SelectedTab();
  ASSERT_NE(nullptr, query);
  EXPECT_EQ("Query", query->Caption);
  EXPECT_TRUE(Item("Query", "Create Query")->isEnabled());
  EXPECT_TRUE(Item("Query", "Run Query")->isEnabled());

  // Create Query writes the focused object's SELECT into the query tab.
  ASSERT_TRUE(Choose("Query", "Create Query"));
  TfSchemaDetails* details = form->TabForm(query);
  ASSERT_NE(nullptr, details);
  auto* page = qobject_cast<TDataPage*>(details->DataPage());
  ASSERT_NE(nullptr, page);
  const std::string sql = page->DataSQLText();
  EXPECT_NE(std::string::npos, sql.find("SELECT")) << sql;
  EXPECT_NE(std::string::npos, sql.find("orders")) << sql;
  // Run Query runs it; a snapshot has no server to run on, and the page says so.
  ASSERT_TRUE(Choose("Query", "Run Query"));
  ASSERT_TRUE(PumpUntil([&] { return page->ActiveLoads() == 0; }, 20));
  EXPECT_EQ("Query execution complete with errors", page->StatusText().toStdString());
  EXPECT_NE(std::string::npos, page->Messages().toStdString().find("could not be connected"))
      << page->Messages().toStdString();

  // List Dependencies opens the dependency text tab.
  form->TabBar()->SetSelectedTab(form->DetailsTab());
  Pump();
  Select(*form, "dbo.orders");
  const int before = form->TabBar()->Count();
  ASSERT_TRUE(Choose("Query", "List Dependencies"));
  EXPECT_EQ(before + 1, form->TabBar()->Count());
  ASSERT_NE(nullptr, form->TabBar()->SelectedTab());
  EXPECT_EQ("Dependency", form->TabBar()->SelectedTab()->Caption);
}

TEST_F(SchemaViewMenuItemsTest, TheFileItemsRefreshSaveAndPrintOrSayWhyNot) {
  TfSchemaView* form = OpenView("MenuFile", SqlServerSnapshot());
  ASSERT_NE(nullptr, form);

  // Print Current Object without a focused object says so.
  CloseViewToasts();
  form->Tree()->View()->setCurrentIndex(QModelIndex());
  ASSERT_TRUE(Choose("&File", "Print Current Object"));
  EXPECT_TRUE(Toasted("Select an object from the Schema tree"));
  EXPECT_TRUE(form->GetCurrentProject()->PrintList().empty());

  // Print Schema Tree hands the print to a report tab, or says why there is none.
  CloseViewToasts();
  ASSERT_TRUE(Choose("&File", "Print Schema Tree"));
  const bool print_tab = FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttPrint}) != nullptr;
  EXPECT_TRUE(print_tab || Toasted("Embedded browser components are not available"));
  if (print_tab) {
    FMaster->Tabs()->SelectTabByItem(FTab);
    Pump();
  }

  // Save As Snapshot writes the schema to the file asked for.
  const fs::path snapshot = fs::path(FProjects) / "menu_snapshot.xml";
  std::string proposed;
  form->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    return snapshot.string();
  };
  ASSERT_TRUE(PumpUntil([&] { return !form->PrintRunning(); }));
  ASSERT_TRUE(Choose("&File", "Save As Snapshot"));
  // Looked for at once: the trace list keeps only the most recent points.
  const TAI trace = ProcessTraceList().Snapshot();
  EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), 3341)) << "the save's trace point";
  EXPECT_NE(std::string::npos, proposed.find("Snap_")) << proposed;
  ASSERT_TRUE(PumpUntil([&] { return !form->SnapshotRunning(); }));
  EXPECT_TRUE(fs::exists(snapshot));

  // Refresh loads the schema again into a new tree; meanwhile the commands are off.
  TfSchemaTree* tree = form->Tree();
  QAction* refresh = Item("&File", "Refresh");
  ASSERT_TRUE(refresh && refresh->isEnabled());
  refresh->trigger();
  ASSERT_TRUE(form->IsPending());
  for (const auto& [menu, caption] : {std::pair{"&File", "Refresh"}, std::pair{"&File", "Save As Snapshot"},
                                      std::pair{"&Edit", "Edit Project"}, std::pair{"&Edit", "Tree Next Object"},
                                      std::pair{"Query", "New Query"}, std::pair{"Query", "List Dependencies"}}) {
    SCOPED_TRACE(caption);
    EXPECT_FALSE(Item(menu, caption)->isEnabled()) << "while the schema reloads";
  }
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  EXPECT_NE(tree, form->Tree());
  ASSERT_NE(nullptr, form->Tree());

  // Edit Project opens the project's editor tab.
  ASSERT_TRUE(Choose("&Edit", "Edit Project"));
  EXPECT_NE(nullptr, FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttProjectEdit}));
  FMaster->Tabs()->SelectTabByItem(FTab);
  Pump();

  // Exit closes the window.
  ASSERT_TRUE(Choose("&File", "Exit"));
  ASSERT_TRUE(PumpUntil([&] { return !FMaster->isVisible(); }, 10));
}

} // namespace
} // namespace orv::ui
