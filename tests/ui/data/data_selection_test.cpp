// The table selection page in a test window, on a fixture project whose schema load is played
// by the test: the loading panel and its texts, the grid after a load, a second load ignored
// while one runs, the load's failures, the warning of a changed database, the reset reload,
// closing the key panel without key columns, and a page closed while its load still runs.
#include "ui/data/data_selection.h"

#include "datacompare/data_mapper.h"
#include "model/constraint_col.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_tbl_list.h"
#include "ui/theme/color_layout.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/widgets/new_splitter.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <filesystem>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv::ui {
namespace {

/// A MySQL table of the fixture schemas: id (the primary key unless Keyless) and name.
void AddSelectionFixtureTable(TMySQLSchema& Schema, const std::string& Owner, const std::string& Name, bool Keyless) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  int position = 1;
  for (const char* column_name : {"id", "name"}) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = column_name;
    column->BaseType = column->ColName == "id" ? "int" : "varchar";
    column->SetDataType(column->BaseType);
    column->ColPos = position++;
    table->Columns().Add(std::move(column));
  }
  if (!Keyless) {
    auto index = std::make_unique<TMySQLIndex>();
    index->SetIndexName("PRIMARY");
    index->IndexType = TIndexType::itPrimary;
    index->IsUnique = true;
    auto key = std::make_unique<TMySQLConstraintCol>();
    key->ColName = "id";
    index->Columns().Add(std::move(key));
    table->Indexes().Add(std::move(index));
  }
  Schema.Tables().Add(std::move(table));
}

std::unique_ptr<TMySQLSchema> SelectionFixtureSchema() {
  auto schema = std::make_unique<TMySQLSchema>();
  AddSelectionFixtureTable(*schema, "shop", "customers", false);
  AddSelectionFixtureTable(*schema, "shop", "orders", false);
  AddSelectionFixtureTable(*schema, "shop", "audit", true);
  return schema;
}

class DataSelectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    Project = MySQLDataProject(/*UpdateMode=*/2);
    Page = std::make_unique<TfDataSelection>();
    Page->resize(948, 672);
    Page->StartLoad = [this](TDataCompareProject&, TControlCallback Done, TFlowControlCallback Flow) {
      ++Starts;
      PendingDone = std::move(Done);
      PendingFlow = std::move(Flow);
    };
    Page->ValidateConnect = [this] { return ConnectionComplete; };
    Page->PopPage = [this](QWidget* Shown) {
      Popped.push_back(Shown);
      return 1;
    };
    Page->ShowToast = [this](const std::string& Text) { Toasts.push_back(Text); };
    Page->SetCurrentProject(Project.get());
  }

  /// A data comparison of two MySQL sides with its options, updating as UpdateMode says.
  static std::unique_ptr<TDataCompareProject> MySQLDataProject(int UpdateMode) {
    auto project = std::make_unique<TDataCompareProject>(nullptr, nullptr);
    project->SetSourceType("TMySQLConnection");
    project->SetTargetType("TMySQLConnection");
    project->CreateOptions();
    project->SetUpdateMode(UpdateMode);
    return project;
  }

  /// The load ends as the controller reports it, with both schemas set on success.
  void FinishLoad(TStatusResult Status, const std::string& Message = std::string()) {
    ASSERT_TRUE(PendingDone);
    if (Status == TStatusResult::srLoadDone) {
      Project->SetSourceDataSchema(SelectionFixtureSchema());
      Project->SetTargetDataSchema(SelectionFixtureSchema());
    }
    TCommandData data;
    if (!Message.empty())
      data = Message;
    bool cancel = false;
    TControlCallback done = std::move(PendingDone);
    PendingDone = nullptr;
    done(-1, TCUAction::taLoadDataSchema, TConnectSide::csiBoth, data, Project.get(), Status, cancel);
  }

  std::string Cell(int Row, int Column) const {
    return Page->vtMapped->model()->index(Row, Column).data().toString().toStdString();
  }

  std::unique_ptr<TDataCompareProject> Project;
  std::unique_ptr<TfDataSelection> Page;
  int Starts = 0;
  bool ConnectionComplete = true;
  TControlCallback PendingDone;
  TFlowControlCallback PendingFlow;
  std::vector<QWidget*> Popped;
  std::vector<std::string> Toasts;
};

// The page's grid and those of its sub-pages take the layout's "Grid" colours, their SQL
// editors its "Editor" ones, when the page is bound and again when the look changes; the title
// on its light band is grey, black in the dark look.
TEST_F(DataSelectionTest, ThePageAndItsSubPagesTakeTheLayoutsGridAndEditorColours) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  SetColorList(MakeStartColorList(folder.path().toStdString()));
  struct TDropColours {
    ~TDropColours() {
      SetColorList(nullptr);
      ApplyStyle(kFusionLightStyleName);
    }
  } drop;
  TColorLayout& grid = ColorList()->Color("Grid.Normal");
  grid.LightBackground = 0xE0F0D0;
  grid.DarkBackground = 0x203010;
  TColorLayout& editor = ColorList()->Color("Editor.Normal");
  editor.LightBackground = 0xD0E0F0;
  editor.DarkBackground = 0x102030;
  for (const char* look : {kFusionLightStyleName, kFusionDarkStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    if (std::string(look) == kFusionLightStyleName)
      Page->Load();
    else
      Page->SetAllColors(); // called directly, as the page does after a change of look
    const QColor grid_base = ToQColor(ColorList()->BGColor("Grid", "Normal"));
    const TColor editor_base = ColorList()->BGColor("Editor", "Normal");
    for (QTreeView* view : {Page->vtMapped, Page->fDataTblList->vtMap, Page->fDataObjMap->vtMap,
                            Page->fDataColSel->vtMapCols, Page->fDataSel->vtMapCols})
      EXPECT_EQ(view->palette().color(QPalette::Base), grid_base) << view->objectName().toStdString();
    for (TSynEdit* sql : {Page->fDataColSel->eDataConvert, Page->fDataSel->eSrcWhere, Page->fDataSel->eTgtWhere}) {
      ASSERT_TRUE(sql->EditorColors().Color.has_value());
      EXPECT_EQ(*sql->EditorColors().Color, editor_base);
    }
    Page->SetInfo();
    EXPECT_TRUE(Page->lTitle->styleSheet().contains(std::string(look) == kFusionLightStyleName ? "#595959" : "#000000"))
        << Page->lTitle->styleSheet().toStdString();
  }
}

// A new look reaches the page by itself: nobody calls it (the theme manager re-themes only its
// hooked control classes, and the project editor hears of no look change), so the page and its
// sub-pages follow the look as the style or the application's palette changes.
TEST_F(DataSelectionTest, ANewLookRecoloursThePageAndItsSubPagesByItself) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  SetColorList(MakeStartColorList(folder.path().toStdString()));
  struct TDropColours {
    ~TDropColours() {
      SetColorList(nullptr);
      ApplyStyle(kFusionLightStyleName);
    }
  } drop;
  TColorLayout& grid = ColorList()->Color("Grid.Normal");
  grid.LightBackground = 0xE0F0D0;
  grid.DarkBackground = 0x203010;
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  Page->Load();
  Page->show();
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    QCoreApplication::processEvents();
    const QColor grid_base = ToQColor(ColorList()->BGColor("Grid", "Normal"));
    for (QTreeView* view : {Page->vtMapped, Page->fDataTblList->vtMap, Page->fDataObjMap->vtMap,
                            Page->fDataColSel->vtMapCols, Page->fDataSel->vtMapCols})
      EXPECT_EQ(view->palette().color(QPalette::Base), grid_base) << view->objectName().toStdString();
  }
}

// The buttons' captions and hints, the grid's captions, the adaptive band's text and hint, and
// a narrow page's "Set Filters" without its caption.
TEST_F(DataSelectionTest, TheButtonsGridAndAdaptiveBandCarryTheirTexts) {
  Page->Load();
  const std::tuple<QPushButton*, const char*, const char*> buttons[] = {
      {Page->bObjectMapping, "Select Tables",
       "Select Tables/Views to compare. Source can also be mapped to to different tables/views in Target."},
      {Page->bColSelection, "Configure Columns",
       "Configure column details for the object. Define mapping, conversions and compare columns."},
      {Page->bSortSelection, "Select Index",
       "The compare requires tables to be sorted in unique order. This is normally the Primary Key however can be "
       "custom configured"},
      {Page->bFilters, "Set Filters", "Display Filters for selected Table and Columns"},
      {Page->bSettings, "Settings",
       "Project Settings defines how the table list, mapping, \ncolumns and other features operate both during "
       "project editing and running a project."},
      {Page->bRefresh, "Reload Schema",
       "Load Schema details retaining existing selected schema\n\nDepending on your settings this will keep your "
       "existing selections. Hold SHIFT to reset the project and reload from default."},
  };
  for (const auto& [button, caption, hint] : buttons) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(button->text().toStdString(), caption);
    EXPECT_EQ(button->toolTip().toStdString(), hint);
  }
  const char* const captions[] = {"", "Owner", "Name", "Compare Sort (Index)", "Columns", "Filtered"};
  for (int column = 0; column < 6; ++column)
    EXPECT_EQ(Page->vtMapped->model()->headerData(column, Qt::Horizontal).toString().toStdString(), captions[column]);
  bool band_text = false;
  for (QLabel* label : Page->pAdaptive->findChildren<QLabel*>())
    band_text |= label->text() ==
                 "Adaptive Project - Tables and columns are automatically reloaded in compare. This is for reference only";
  EXPECT_TRUE(band_text);
  EXPECT_EQ(Page->iAdaptiveHelp->toolTip().split('\n').size(), 5) << "the hint's five lines";
  EXPECT_TRUE(Page->iAdaptiveHelp->toolTip().startsWith("Adaptive projects always reload the schema"));
  Page->show();
  Page->resize(800, 672);
  QCoreApplication::processEvents();
  EXPECT_EQ(Page->bFilters->text().toStdString(), "");
  EXPECT_EQ(Page->bFilters->width(), 36);
  Page->resize(948, 672);
  QCoreApplication::processEvents();
  EXPECT_EQ(Page->bFilters->text().toStdString(), "Set Filters");
  EXPECT_EQ(Page->bFilters->width(), 105);
}

TEST_F(DataSelectionTest, LoadRefusesAMissingProjectOrAnotherKind) {
  TfDataSelection page;
  EXPECT_THROW(
      {
        try {
          page.Load();
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "Edit List or Project nil at data schema load");
          throw;
        }
      },
      std::runtime_error);
  TSchemaCompareProject other;
  page.SetCurrentProject(&other);
  try {
    page.Load();
    ADD_FAILURE() << "a project of another kind was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Edit Project is not a compare project at load data");
  }
}

TEST_F(DataSelectionTest, AProjectWithoutTablesWaitsForALoadAndIgnoresTheDatabaseWarning) {
  Page->Load();
  Page->show();
  EXPECT_FALSE(Page->Loaded);
  EXPECT_EQ(Page->vtMapped->model()->rowCount(), 0);
  Page->SetDBChanged(true);
  EXPECT_FALSE(Page->lDBChanged->isVisibleTo(Page.get()));
  EXPECT_FALSE(Page->ConnectChanged());
  EXPECT_EQ(Page->lTitle->text().toStdString(), "Select Tables for Data Compare - Persistent Project");
}

TEST_F(DataSelectionTest, TheLoadShowsItsTextThenTheGridAndASecondRequestWaits) {
  Page->Load();
  Page->show();
  Page->NowShow();
  EXPECT_EQ(Starts, 1);
  EXPECT_TRUE(Page->ThreadRunning());
  EXPECT_TRUE(Page->pLoad->isVisible());
  EXPECT_EQ(Page->lLoad->text().toStdString(), "Loading Schema details...");
  EXPECT_FALSE(Page->bObjectMapping->isEnabled());
  // A second request while the first runs starts nothing.
  Page->NowShow();
  Page->ReloadClick(false);
  EXPECT_EQ(Starts, 1);
  // Progress shows in the loading text.
  bool cancel = false;
  PendingFlow(-1, TCUAction::taLoadDataSchema, TConnectSide::csiBoth, "Loading tables", Project.get(),
              TStatusResult::srFlowProgress, cancel, 1, 2);
  EXPECT_EQ(Page->lLoad->text().toStdString(), "Loading tables");
  EXPECT_FALSE(cancel);

  FinishLoad(TStatusResult::srLoadDone);
  EXPECT_FALSE(Page->ThreadRunning());
  EXPECT_TRUE(Page->Loaded);
  EXPECT_FALSE(Page->pLoad->isVisible());
  EXPECT_TRUE(Page->bObjectMapping->isEnabled());
  ASSERT_EQ(Page->vtMapped->model()->rowCount(), 3);
  std::vector<std::string> names;
  for (int row = 0; row < 3; ++row)
    names.push_back(Cell(row, 2));
  EXPECT_THAT(names, testing::UnorderedElementsAre("customers", "orders", "audit"));
  // The keyless table shows no key and cannot be checked.
  for (int row = 0; row < 3; ++row) {
    if (Cell(row, 2) != "audit")
      continue;
    EXPECT_EQ(Cell(row, 3), "");
    Page->SetFocusedRow(row);
    Page->ToggleCheckedSelected();
    EXPECT_FALSE(Project->MappedTables().Items(row)->Selected());
  }
  EXPECT_NE(Page->lUnmap->text().toStdString(), "Not Defined");
}

TEST_F(DataSelectionTest, TheLoadsRefusalsAndFailuresAreShown) {
  struct TCase {
    const char* Name;
    bool Complete;
    const char* SourceType;
    const char* Text;
  };
  const TCase cases[] = {
      {"incomplete connection", false, "TMySQLConnection", "Please set the connection data first"},
      {"snapshot source", true, "TSnapshotConnection",
       "Snapshots do not contain data and cannot be used in a data compare"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ConnectionComplete = c.Complete;
    Project->SetSourceType(c.SourceType);
    Page->Loaded = false;
    Page->Load();
    Page->show();
    Page->NowShow();
    EXPECT_EQ(Starts, 0);
    EXPECT_TRUE(Page->pLoad->isVisible());
    EXPECT_EQ(Page->lLoad->text().toStdString(), c.Text);
    EXPECT_FALSE(Page->gWait->isVisible());
  }
  ConnectionComplete = true;
  Project->SetSourceType("TMySQLConnection");
  Page->NowShow();
  ASSERT_EQ(Starts, 1);
  FinishLoad(TStatusResult::srCmdFail, "failed to load schema");
  EXPECT_FALSE(Page->ThreadRunning());
  EXPECT_FALSE(Page->Loaded);
  EXPECT_TRUE(Page->pLoad->isVisible());
  EXPECT_THAT(Toasts, testing::ElementsAre("Failed to load schema\r\nfailed to load schema"));
}

TEST_F(DataSelectionTest, AChangedDatabaseIsMarkedUntilTheNextLoad) {
  Page->Load();
  Page->show();
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  Page->SetDBChanged(true);
  EXPECT_TRUE(Page->lDBChanged->isVisible());
  EXPECT_EQ(Page->lDBChanged->text().toStdString(), "Database Changed - Tables may not exist");
  EXPECT_TRUE(Page->ConnectChanged());
  Page->ReloadClick(false);
  EXPECT_FALSE(Page->lDBChanged->isVisible());
  EXPECT_FALSE(Page->ConnectChanged());
  EXPECT_EQ(Starts, 2);
}

TEST_F(DataSelectionTest, AResetReloadIncludesEveryTableAndChecksTheKeyedOnes) {
  Page->Load();
  Page->show();
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  for (int row = 0; row < Project->MappedTables().Count(); ++row) {
    Project->MappedTables().Items(row)->SetSelected(false);
    Project->MappedTables().Items(row)->Include = false;
  }
  Page->ReloadClick(true);
  EXPECT_EQ(Project->MappedTables().Count(), 0);
  EXPECT_EQ(Starts, 2);
  FinishLoad(TStatusResult::srLoadDone);
  ASSERT_EQ(Project->MappedTables().Count(), 3);
  for (int row = 0; row < 3; ++row) {
    const TDCTable& table = *Project->MappedTables().Items(row);
    SCOPED_TRACE(table.SrcTable);
    EXPECT_TRUE(table.Include);
    EXPECT_EQ(table.Selected(), table.SrcTable != "audit");
  }
  EXPECT_THAT(Page->VisibleRows(), testing::Each(true));
}

TEST_F(DataSelectionTest, ClosingTheKeyPanelWithoutKeyColumnsUnchecksTheTable) {
  Page->Load();
  Page->show();
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  int orders = -1;
  for (int row = 0; row < Project->MappedTables().Count(); ++row)
    if (Project->MappedTables().Items(row)->SrcTable == "orders")
      orders = row;
  ASSERT_GE(orders, 0);
  TDCTable& table = *Project->MappedTables().Items(orders);
  Page->SetFocusedRow(orders);
  Page->ToggleCheckedSelected();
  ASSERT_TRUE(table.Selected());
  Page->SetFocusedRow(orders);
  Page->SelectIndexClick();
  ASSERT_EQ(Page->fDataSel->FndTable, &table);
  for (int column = 0; column < table.MappedCols().Count(); ++column)
    table.MappedCols().Items(column)->IndexPos = -1;
  Page->FDropPanel->ClosePop(true, false);
  Page->OnDropDownClose(Page->fDataSel->dpIndexMap);
  EXPECT_FALSE(table.Selected());
  EXPECT_TRUE(table.IndexName.empty());
}

// A click in the check column, or Space, toggles every selected row (a table without a key
// stays unchecked); a click there on a row outside the selection takes that row alone. The
// press must not narrow the selection first, as the view does for a plain click elsewhere.
TEST_F(DataSelectionTest, AClickInTheCheckColumnOrSpaceTogglesEverySelectedRow) {
  Page->Load();
  Page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
  Page->FirstTime = true; // every table included and shown
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  QTreeView& grid = *Page->vtMapped;
  const auto row_of = [this](const std::string& Name) {
    for (int row = 0; row < Project->MappedTables().Count(); ++row)
      if (Project->MappedTables().Items(row)->SrcTable == Name)
        return row;
    return -1;
  };
  const auto checked = [&](const std::string& Name) { return Project->MappedTables().Items(row_of(Name))->Selected(); };
  const auto select = [&](std::initializer_list<const char*> Names) {
    grid.selectionModel()->clearSelection();
    for (const char* name : Names)
      grid.selectionModel()->select(grid.model()->index(row_of(name), 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  };
  const auto click = [&](const std::string& Name, int Column) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualRect(grid.model()->index(row_of(Name), Column)).center());
  };
  for (const char* name : {"customers", "orders"})
    Project->MappedTables().Items(row_of(name))->SetSelected(true);
  ASSERT_FALSE(checked("audit"));

  select({"customers", "orders", "audit"});
  click("orders", 0);
  EXPECT_FALSE(checked("customers"));
  EXPECT_FALSE(checked("orders"));
  EXPECT_FALSE(checked("audit")) << "no key: it cannot be checked";
  EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 3) << "the selection stays";

  select({"customers", "orders"});
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_TRUE(checked("customers"));
  EXPECT_TRUE(checked("orders"));

  select({"customers"});
  click("orders", 0);
  EXPECT_FALSE(checked("orders")) << "a row outside the selection: that row alone";
  EXPECT_TRUE(checked("customers"));
  ASSERT_EQ(grid.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(grid.selectionModel()->selectedRows().front().row(), row_of("orders"));

  click("customers", 2); // the name: a plain selection
  EXPECT_TRUE(checked("customers"));
  EXPECT_FALSE(checked("orders"));
}

// Whether a bound page needs a load: a persistent project set to add new tables (or set up at
// design time) always reloads; one with saved tables reloads only when adaptive or set to
// reload; one without tables waits for a load.
TEST_F(DataSelectionTest, LoadDecidesWhetherTheSavedTablesNeedAReload) {
  struct Case {
    int UpdateMode;
    int Setting; // 0 none, else the selection setting switched on
    bool WithTables;
    bool Loaded;
  };
  const Case cases[] = {
      {2, 0, true, true},   {2, 7, true, false}, {2, 15, true, false}, {2, 6, true, false},
      {1, 0, true, false},  {3, 0, true, true},  {3, 7, true, true},   {2, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.UpdateMode << " setting " << c.Setting << " tables " << c.WithTables);
    auto project = MySQLDataProject(c.UpdateMode);
    for (int setting : {6, 7, 15})
      project->SetSelectionSetting(setting, setting == c.Setting);
    if (c.WithTables) {
      TDCTable& table = *project->MappedTables().Add();
      table.SrcOwner = table.TgtOwner = "shop";
      table.SrcTable = table.TgtTable = "orders";
    }
    TfDataSelection page;
    page.SetCurrentProject(project.get());
    page.Load();
    EXPECT_EQ(page.Loaded, c.Loaded);
  }
}

// After a load the grid's key, columns and filter cells of the focused row open the key panel,
// the column page and the filter panel, as their buttons do; a load with AutoNewTables checks
// every table that has a key.
TEST_F(DataSelectionTest, TheFocusedRowsCellsOpenTheirPagesAndANewTablesLoadChecksEveryKeyedTable) {
  Project->SetSelectionSetting(7, true);
  Page->Load();
  Page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  for (int row = 0; row < Project->MappedTables().Count(); ++row) {
    const TDCTable& table = *Project->MappedTables().Items(row);
    EXPECT_EQ(table.Selected(), table.SrcTable != "audit") << table.SrcTable;
  }
  QTreeView& grid = *Page->vtMapped;
  const auto click = [&](int Column) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(grid.model()->index(0, Column)).center());
  };
  Page->SetFocusedRow(0);
  click(3);
  EXPECT_TRUE(Page->FDropPanel->isVisible()) << "the key panel";
  EXPECT_TRUE(Page->fDataSel->dpIndexMap->isVisibleTo(Page->FDropPanel));
  Page->FDropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
  QCoreApplication::processEvents();
  click(4);
  ASSERT_FALSE(Popped.empty());
  EXPECT_EQ(Popped.back(), static_cast<QWidget*>(Page->fDataColSel)) << "the column page";
  click(5);
  EXPECT_TRUE(Page->FDropPanel->isVisible()) << "the filter panel";
  EXPECT_TRUE(Page->fDataSel->dpFilter->isVisibleTo(Page->FDropPanel));
  Page->FDropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
  QCoreApplication::processEvents();
}

TEST_F(DataSelectionTest, TheTextFilterAndHideSelectedChooseTheRowsShown) {
  Page->Load();
  Page->show();
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  auto shown = [this] {
    std::vector<std::string> names;
    const std::vector<bool> visible = Page->VisibleRows();
    for (int row = 0; row < int(visible.size()); ++row)
      if (visible[size_t(row)])
        names.push_back(Project->MappedTables().Items(row)->SrcTable);
    return names;
  };
  Page->eFilter->setText("CUST");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(Page->eFilter, &enter);
  EXPECT_THAT(shown(), testing::ElementsAre("customers")) << "case-insensitive by default";
  EXPECT_EQ(Page->FilterButtons.Right->text().toStdString(), "Clear Filter") << "the right button shows the clear picture";
  // "Case sensitive" is the item of the left button's menu.
  EXPECT_TRUE(Page->FilterButtons.popFind->actions().contains(Page->mCaseSensitive));
  Page->mCaseSensitive->setChecked(true);
  Page->ApplyFilterEdit(false);
  EXPECT_THAT(shown(), testing::IsEmpty());
  // The right button with the filter applied shows every row, the text kept.
  Page->FilterButtons.Right->trigger();
  EXPECT_EQ(shown().size(), 3u);
  EXPECT_EQ(Page->FilterButtons.Right->text().toStdString(), "Search");
  // Ctrl+F on the grid goes to the filter edit.
  Page->vtMapped->setFocus();
  ASSERT_EQ(Page->focusWidget(), Page->vtMapped);
  QTest::keyClick(Page->vtMapped, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(Page->focusWidget(), Page->eFilter);
  EXPECT_EQ(Page->eFilter->text().toStdString(), "CUST");
  // "Hide selected tables/views": exactly the unchecked rows show.
  for (int row = 0; row < Project->MappedTables().Count(); ++row)
    Project->MappedTables().Items(row)->SetSelected(Project->MappedTables().Items(row)->SrcTable == "orders");
  Page->fDataSel->cbHideSelected->setChecked(true);
  Page->OwnerFilterClosed();
  EXPECT_THAT(shown(), testing::UnorderedElementsAre("customers", "audit"));
}

TEST_F(DataSelectionTest, TheOwnerFilterListsTheMappedOwnersAndHidesWholeOwnersOnly) {
  const std::tuple<const char*, const char*, const char*> pairs[] = {
      {"sales", "sales", "orders"}, {"sales2", "sales2", "orders"}, {"hr", "hr_archive", "people"}};
  for (const auto& [source_owner, target_owner, name] : pairs) {
    TDCTable& table = *Project->MappedTables().Add();
    table.SrcOwner = source_owner;
    table.TgtOwner = target_owner;
    table.SrcTable = table.TgtTable = name;
    table.IndexName = "PRIMARY";
    table.Include = true;
  }
  Page->Load();
  Page->show();
  ASSERT_NE(Page->fDataSel->fFilterTree, nullptr);
  QTreeWidget* owners = Page->fDataSel->fFilterTree->vtOwner;
  // The manager's owner list sits in the owner filter panel.
  EXPECT_TRUE(Page->fDataSel->dpOwnerFilter->isAncestorOf(owners));
  std::vector<std::string> listed;
  for (int row = 0; row < owners->topLevelItemCount(); ++row)
    listed.push_back(owners->topLevelItem(row)->text(1).toStdString());
  EXPECT_THAT(listed, testing::ElementsAre("HR", "HR_ARCHIVE", "SALES", "SALES2"));
  // Unchecking SALES2 hides its pair and keeps SALES's.
  owners->clearSelection();
  owners->topLevelItem(3)->setSelected(true);
  Page->fDataSel->fFilterTree->ChangeOwnerSelect(0);
  EXPECT_EQ(Page->fDataSel->OwnerFilterText(), "SALES2");
  Page->OwnerFilterClosed();
  EXPECT_THAT(Page->VisibleRows(), testing::ElementsAre(true, false, true));
  EXPECT_EQ(Page->bFilter->text().toStdString(), "Filter *");
  // Every owner checked again: every row shows and the button is plain.
  Page->fDataSel->fFilterTree->ChangeOwnerSelect(2);
  Page->OwnerFilterClosed();
  EXPECT_THAT(Page->VisibleRows(), testing::ElementsAre(true, true, true));
  EXPECT_EQ(Page->bFilter->text().toStdString(), "Filter");
}

// "Set Filters" drops the row-filter panel; a click outside stores sound filters without their
// WHERE, and drops the panel again, texts kept, when one is refused.
TEST_F(DataSelectionTest, ARefusedFilterDropsItsPanelAgain) {
  Page->Load();
  Page->show();
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  Page->SetFocusedRow(0);
  Page->SetFiltersClick();
  ASSERT_TRUE(Page->FDropPanel->isVisible());
  TDCTable& table = *Project->MappedTables().Items(0);
  Page->fDataSel->eSrcWhere->SetText("  WHERE id > 10 ");
  Page->fDataSel->eTgtWhere->SetText("1=1; DELETE FROM orders");
  Page->FDropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Page->FDropPanel->isVisible()) << "dropped again";
  EXPECT_EQ(Page->fDataSel->eTgtWhere->Text(), "1=1; DELETE FROM orders");
  EXPECT_TRUE(table.SrcFilter.empty() && table.TgtFilter.empty()) << "nothing stored";
  Page->fDataSel->eTgtWhere->SetText("where id > 10");
  Page->FDropPanel->ClosePop(/*Selected=*/false, /*FocusParentControl=*/false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Page->FDropPanel->isVisible());
  EXPECT_EQ(table.SrcFilter, "id > 10");
  EXPECT_EQ(table.TgtFilter, "id > 10");
}

TEST_F(DataSelectionTest, TheHeaderGlyphsCheckAndUncheckAndTheirBorderSorts) {
  Page->Load();
  Page->show();
  Page->NowShow();
  FinishLoad(TStatusResult::srLoadDone);
  // Every pair included, so every row shows.
  for (int row = 0; row < Project->MappedTables().Count(); ++row)
    Project->MappedTables().Items(row)->Include = true;
  Page->ApplyFilterEdit(false);
  // The glyphs stand centred in the 60 px check column: left edge at 14.
  ASSERT_EQ(Page->vtMapped->columnWidth(0), 60);
  const int left = 14;
  auto checked = [this] {
    int count = 0;
    for (int row = 0; row < Project->MappedTables().Count(); ++row)
      count += Project->MappedTables().Items(row)->Selected() ? 1 : 0;
    return count;
  };
  Page->HeaderClick(0, left + 8, false);
  EXPECT_EQ(checked(), 2) << "every keyed table, never the keyless one";
  Page->HeaderClick(0, left + 24, false);
  EXPECT_EQ(checked(), 0);
  Page->SetFocusedRow(0);
  Page->ToggleCheckedSelected();
  const std::string first_checked = Project->MappedTables().Items(0)->SrcTable;
  // Exactly on the border between the glyphs: a sort by checked state, no check change.
  Page->HeaderClick(0, left + 16, false);
  Page->HeaderClick(0, left + 16, false);
  EXPECT_EQ(checked(), 1);
  const TDC_Tables& tables = Project->MappedTables();
  EXPECT_TRUE(tables.Items(0)->SrcTable == first_checked || tables.Items(2)->SrcTable == first_checked)
      << "the checked table sorts to one end";
}

TEST_F(DataSelectionTest, SelectTablesLoadsFirstThenOpensTheMappingPage) {
  Page->Load();
  Page->show();
  Page->SelectTablesClick();
  EXPECT_TRUE(Popped.empty());
  FinishLoad(TStatusResult::srLoadDone);
  ASSERT_EQ(Popped.size(), 1u);
  EXPECT_EQ(Popped[0], static_cast<QWidget*>(Page->fDataObjMap));
  // With the schemas present the page opens at once.
  Page->SelectTablesClick();
  EXPECT_EQ(Popped.size(), 2u);
  EXPECT_EQ(Starts, 1);
  // The popped page stands over the page, 20 px less high, 843 px wide.
  EXPECT_EQ(Page->fDataObjMap->size(), QSize(843, Page->height() - 20));
  Page->resize(700, 500);
  Page->ConfigureColumnsClick();
  ASSERT_LT(Page->width(), 853);
  EXPECT_EQ(Page->fDataColSel->size(), QSize(Page->width() - 10, Page->height() - 20)) << "a narrow page: its width less 10";
  // A wide editor: the mapping page takes three quarters of it, the column page 85 %.
  Page->resize(1300, 600);
  const int wide = (Page->BasePanel ? Page->BasePanel : Page.get())->width();
  ASSERT_GT(wide, 1200);
  Page->SelectTablesClick();
  EXPECT_EQ(Page->fDataObjMap->width(), wide * 3 / 4);
  Page->ConfigureColumnsClick();
  EXPECT_EQ(Page->fDataColSel->width(), wide * 85 / 100);
  // With table mapping hidden the table list page stands there, as wide as the mapping page.
  Project->SetSelectionSetting(10, true);
  Page->SelectTablesClick();
  ASSERT_EQ(Popped.back(), static_cast<QWidget*>(Page->fDataTblList));
  EXPECT_EQ(Page->fDataTblList->width(), wide * 3 / 4);
  // Its grid and its one-sided lists share the page at the program's own splitter bar, as on
  // every other page.
  ASSERT_NE(Page->fDataTblList->Split, nullptr);
  EXPECT_NE(Page->fDataTblList->Split->Bar(1), nullptr);
}

// Loading the schemas again clears the mapped tables: the column page must let go of the table
// it showed, or its list of columns would read the freed table when it is next painted.
TEST_F(DataSelectionTest, ReloadingTheSchemasLeavesTheColumnPageWithoutItsFreedTable) {
  Page->Load();
  Page->show();
  Page->SelectTablesClick();
  FinishLoad(TStatusResult::srLoadDone);
  Page->ConfigureColumnsClick();
  TfDataColSelection& columns = *Page->fDataColSel;
  ASSERT_NE(columns.FndTable, nullptr);
  ASSERT_GT(columns.vtMapCols->model()->rowCount(), 0);
  Page->ResetAndReload();
  // No table, or one of the tables mapped anew, whose columns the list shows.
  bool current = columns.FndTable == nullptr;
  ASSERT_NE(columns.MappedTables, nullptr);
  for (int row = 0; row < columns.MappedTables->Count(); ++row)
    current = current || columns.MappedTables->Items(row) == columns.FndTable;
  EXPECT_TRUE(current) << "the column page still holds a table of the cleared map";
  EXPECT_EQ(columns.vtMapCols->model()->rowCount(),
            columns.FndTable ? columns.FndTable->MappedCols().Count() : 0);
}

TEST_F(DataSelectionTest, APageClosedWhileItsLoadRunsKeepsTheProjectUntilTheLoadEnds) {
  Page->Load();
  Page->show();
  Page->NowShow();
  ASSERT_TRUE(Page->ThreadRunning());
  std::weak_ptr<TSelectionLoadTicket> ticket = Page->Ticket();
  TDataCompareProject* project = Project.get();
  Page->KeepProjectUntilLoadEnds(std::move(Project));
  Page.reset();
  ASSERT_FALSE(ticket.expired());
  EXPECT_EQ(ticket.lock()->KeptProject.get(), project);
  // The load still writes the schemas into the kept project, then reports its end.
  project->SetSourceDataSchema(SelectionFixtureSchema());
  project->SetTargetDataSchema(SelectionFixtureSchema());
  bool cancel = false;
  PendingFlow(-1, TCUAction::taLoadDataSchema, TConnectSide::csiBoth, "x", project, TStatusResult::srFlowProgress,
              cancel, 0, 0);
  EXPECT_TRUE(cancel);
  TCommandData data;
  PendingDone(-1, TCUAction::taLoadDataSchema, TConnectSide::csiBoth, data, project, TStatusResult::srLoadDone, cancel);
  EXPECT_EQ(ticket.lock()->KeptProject, nullptr);
}

} // namespace
} // namespace orv::ui
