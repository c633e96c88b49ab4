// The schema view's button row and look, offscreen, on the SQL Server snapshot fixture: the On
// Completion lock takes every button it names, Print drops the item filter panel's print
// choices, a new look recolours the query and document tabs, and a SQL Server table's
// migration document has its column lines.

#include "project/base_project.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/theme/color_list.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/tab_bar.h"

#include "schema_view_cmd_fixture.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

namespace orv::ui {
namespace {

// Each test opens a SQL Server snapshot in a schema view of the offscreen main window, drives it
// through direct calls or button clicks, then reads the widgets back. The view pointer is null
// when no tab came, so every test asserts it before use. Work that goes through the event loop,
// such as a restyle, is pumped before the checks. The two look tests change the style of the whole
// process: they note the active style first, and at their end drop the window and put that style
// back.
class SchemaViewButtonsTest : public test::TSchemaViewFixture {
protected:
  TfSchemaView* OpenSales() { return OpenView("Sales", SqlServerSnapshot()); }

  /// Every button the On Completion lock names, by its name.
  static std::vector<std::pair<std::string, QWidget*>> LockedButtons(TfSchemaView& Form) {
    // The pointers go in unchecked, so a button that is missing shows up as a null under its own
    // name and the caller's assertion can report which one it was.
    std::vector<std::pair<std::string, QWidget*>> out;
    for (const char* name : {"bRefresh", "bSnapshot", "bActions", "bNewQuery", "bRegEx"})
      out.emplace_back(name, Form.Button(name));
    out.emplace_back("bPrint", Form.PrintButton());
    out.emplace_back("bDisplayOptions", Form.DisplayOptionsButton());
    out.emplace_back("bFilter", Form.FilterButton());
    return out;
  }
  static std::string TabText(TfSchemaView& Form, const TLTabBarItem* Tab) {
    // A tab with no form, or whose page is no TDataPage, gives "<no form>". The comparison then
    // fails with readable text instead of a null access.
    TfSchemaDetails* details = Form.TabForm(Tab);
    auto* page = details ? qobject_cast<TDataPage*>(details->DataPage()) : nullptr;
    return page ? page->DataSQLText() : std::string("<no form>");
  }
};

TEST_F(SchemaViewButtonsTest, TheOnCompletionLockDisablesDisplayOptionsFilterAndRegExToo) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  for (const auto& [name, button] : LockedButtons(*form)) {
    SCOPED_TRACE(name);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(button->isEnabled()) << "enabled once the view is loaded";
  }
  // A drop-down open when the lock comes closes with it.
  form->DisplayOptionsButton()->ShowPanel();
  // Without an open panel at this point, finding it closed after the lock would prove nothing.
  ASSERT_TRUE(form->DisplayOptionsButton()->IsPanelVislble());
  // The argument is the enabled state, not the locked state: false locks the buttons and true
  // releases them.
  form->LockForOmComp(false);
  EXPECT_FALSE(form->DisplayOptionsButton()->IsPanelVislble());
  for (const auto& [name, button] : LockedButtons(*form)) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(button->isEnabled()) << "locked while On Completion runs";
  }
  form->LockForOmComp(true);
  for (const auto& [name, button] : LockedButtons(*form)) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(button->isEnabled()) << "released; a SQL Server source prints";
  }
}

TEST_F(SchemaViewButtonsTest, PrintDropsTheItemFilterPanelsPrintChoicesNotAMenu) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  TKivoPanelButton* print = form->PrintButton();
  ASSERT_NE(nullptr, print);
  EXPECT_EQ("Print", print->text().toStdString());
  EXPECT_EQ("Print the schema", print->toolTip().toStdString());
  ASSERT_NE(nullptr, form->Panels());
  // Compares the panel objects themselves: the button must drop the very panel the view keeps, not
  // a second one that looks alike.
  EXPECT_EQ(form->Panels()->dpPrint, print->DropDownPanel());
  // findChildren looks through all descendants, so a second button made under the same object name
  // would raise the count to 2.
  EXPECT_EQ(1u, form->Widget()->findChildren<QAbstractButton*>("bPrint").size()) << "one Print button";
  EXPECT_EQ(1u, form->Widget()->findChildren<QAbstractButton*>("bDisplayOptions").size())
      << "one custom-tab button";
  // A choice of the panel closes it, then prints: without a focused object, the toast.
  print->ShowPanel();
  ASSERT_TRUE(print->IsPanelVislble());
  ASSERT_TRUE(form->Panels()->bCurrentObject->isVisible());
  // An invalid index clears the tree's current row. FocusedNode is then negative, and the print
  // choice has no object to work on.
  form->Tree()->View()->setCurrentIndex(QModelIndex());
  ASSERT_LT(form->Tree()->FocusedNode(), 0);
  form->Panels()->bCurrentObject->click();
  Pump();
  EXPECT_FALSE(print->IsPanelVislble());
  EXPECT_TRUE(Toasted("Select an object from the Schema tree"));
  // The refused choice must also leave the project's print list empty, or a later print could pick
  // the request up.
  EXPECT_TRUE(form->GetCurrentProject()->PrintList().empty());
}

TEST_F(SchemaViewButtonsTest, ANewLookRecoloursTheQueryAndDocumentTabPanels) {
  const std::string before = ActiveStyleName();
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  form->NewQry("select 1");
  form->NewDoc("Notes", "some text");
  Pump();
  TLTabBar* bar = form->TabBar();
  // Three tabs: the schema details at index 0, then the query and the document in the order they
  // were opened.
  ASSERT_EQ(3, bar->Count());
  std::vector<TfSchemaDetails*> panels = {form->TabForm(&bar->Tab(1)), form->TabForm(&bar->Tab(2))};
  for (TfSchemaDetails* panel : panels) {
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ("color: #c00000;", panel->SearchMsg()->styleSheet().toStdString());
  }
  // The structure grid of the first tab follows the look too.
  QTreeView* grid = form->Details()->Grid();
  // Taken as a copy before the switch, since the same palette call answers with the dark colour
  // afterwards.
  const QColor light_base = grid->palette().color(QPalette::Base);
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  Pump();
  EXPECT_NE(light_base, grid->palette().color(QPalette::Base)) << "the structure grid takes the dark look";
  // Lightness runs from 0 to 255, so below 128 means the darker half. Together with the inequality
  // above, this rejects a grid that took some other light colour.
  EXPECT_LT(grid->palette().color(QPalette::Base).lightness(), 128);
  for (TfSchemaDetails* panel : panels) {
    SCOPED_TRACE(panel == panels[0] ? "query tab" : "document tab");
    EXPECT_EQ("color: #ff8080;", panel->SearchMsg()->styleSheet().toStdString()) << "the hidden tab too";
  }
  EXPECT_EQ("color: #ff8080;", form->Details()->SearchMsg()->styleSheet().toStdString());
  EXPECT_EQ(&bar->Tab(0), bar->SelectedTab()) << "a new look shows the first tab";
  EXPECT_EQ("select 1", TabText(*form, &bar->Tab(1))) << "the tabs keep their text";
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  Pump();
  EXPECT_EQ("color: #c00000;", panels[0]->SearchMsg()->styleSheet().toStdString());
  // The window goes before the style is restored, so the restore has no open view to recolour. The
  // form, bar and panel pointers must not be used past this line.
  FMaster.reset();
  ApplyStyle(before.empty() ? kSystemStyleName : before);
}

TEST_F(SchemaViewButtonsTest, ASqlServerTablesMigrationDocumentHasItsColumnLines) {
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.products");
  form->GenerateLaravelMigration(false);
  TLTabBar* bar = form->TabBar();
  ASSERT_EQ(2, bar->Count());
  EXPECT_EQ("Laravel 13 Doc - products", bar->Tab(1).Caption);
  const std::string document = TabText(*form, &bar->Tab(1));
  // The block is matched as one string with its CRLF line ends, so a changed column order, an
  // extra column in between or another precision than 10, 2 fails.
  EXPECT_NE(std::string::npos,
            document.find("Schema::create('products', function(Blueprint $table) {\r\n"
                          "    $table->integer('id');\r\n"
                          "    $table->decimal('price', 10, 2);\r\n"
                          "});\r\n"))
      << document;
}

TEST_F(SchemaViewButtonsTest, ANewLookRecoloursTheGroupList) {
  const std::string before = ActiveStyleName();
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  // The colour layout the window's start-up makes.
  SetColorList(MakeStartColorList(FProjects));
  TfSchemaView* form = OpenSales();
  ASSERT_NE(nullptr, form);
  // Calls the selection handler directly with the group's text, which brings up the group list
  // without a click in the tree.
  form->NodeSelected("Tables", nullptr, 0, false);
  TGroupInfoView* list = form->GroupInfo();
  ASSERT_NE(nullptr, list);
  // Comparing rgb() values sets the plain red, green and blue against each other, whatever form
  // the QColor keeps them in.
  EXPECT_EQ(QColor(0xEC, 0xEC, 0xEC).rgb(), list->PaintColors().OddBack.rgb()) << "Grid.Odd of the light look";
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  Pump();
  EXPECT_EQ(QColor(0x31, 0x31, 0x31).rgb(), list->PaintColors().OddBack.rgb()) << "Grid.Odd of the dark look";
  FMaster.reset();
  // The colour list was installed for this test, so it is taken out again once the window that
  // painted with it is gone.
  SetColorList(nullptr);
  ApplyStyle(before.empty() ? kSystemStyleName : before);
}

} // namespace
} // namespace orv::ui
