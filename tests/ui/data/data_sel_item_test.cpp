// The per-table settings page in a test window: the key panel's choices and custom keys built
// by clicking "Pos", and the row-filter panel, which stores a filter only when it is one
// expression of its side's dialect.
#include "ui/data/data_sel_item.h"

#include "data_views_fixture.h"
#include "datacompare/data_mapper.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "project/options.h"
#include "ui/data/column_completion.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/widgets/syn_edit.h"
#include "ui/dialogs/popup_drop_controls.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace orv::ui {
namespace {

class DataSelItemTest : public ::testing::Test {
protected:
  void SetUp() override {
    Project.SetSourceType("TPGConnection");
    Project.SetTargetType("TMySQLConnection");
    orv::test::AddDataTable(Project, "sales", "orders");
    TDCColumn& notes = *Project.MappedTables().Items(0)->MappedCols().Add();
    notes.SrcCol = notes.TgtCol = "notes";
    notes.SetSrcType("text");
    notes.SetTgtType("text");
    for (int position = 0; position < 3; ++position)
      Project.MappedTables().Items(0)->MappedCols().Items(position)->OriginalColPos = position;
    Page.Project = &Project;
    Page.resize(800, 600);
    Page.show();
  }

  std::vector<std::string> Choices() const {
    std::vector<std::string> choices;
    for (int index = 0; index < Page.cbSort->count(); ++index)
      choices.push_back(Page.cbSort->itemText(index).toStdString());
    return choices;
  }

  std::string Positions() const {
    std::string text;
    for (int row = 0; row < Page.vtMapCols->model()->rowCount(); ++row)
      text += Page.vtMapCols->model()->index(row, 2).data().toString().toStdString();
    return text;
  }

  TDataCompareProject Project;
  TfDataSelItem Page;
};

// The panels' titles, notes, hints and column captions, before and after a table is loaded.
TEST_F(DataSelItemTest, ThePanelsCarryTheirTextsAndTitleTheTableLoaded) {
  EXPECT_EQ("Define Sort for Data Compare", Page.lTitle->text().toStdString());
  std::vector<std::string> notes;
  for (QLabel* label : Page.dpIndexMap->findChildren<QLabel*>())
    notes.push_back(label->text().toStdString());
  for (const char* text :
       {"Existing Primary key or Index:", "Click Pos column to customize",
        "Data compare requires a unique value or set of values per row to identify added or deleted rows. The "
        "table/view will also be sorted into this order. Normally the primary key of a table is the ideal sort item."})
    EXPECT_NE(std::find(notes.begin(), notes.end(), text), notes.end()) << text;
  Page.Load(0);
  EXPECT_EQ("Define Sort for sales.orders", Page.lTitle->text().toStdString());
  const std::vector<std::string> captions = {"Source Type", "Source Column", "Pos", "Target Column", "Target Type"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(captions[static_cast<size_t>(column)],
              Page.vtMapCols->model()->headerData(column, Qt::Horizontal).toString().toStdString());

  Page.SetFilterTxt(0);
  EXPECT_EQ("Define Row Filters for object", Page.lFilterTitle->text().toStdString());
  EXPECT_EQ("Apply data load filter. This adds a WHERE clause to the SELECT statement used by SQL Larch. Use any valid "
            "SQL statement in the filter and no need to add the WHERE to the start. Click Copy to copy the source "
            "filter to target filter.",
            Page.lMsg->text().toStdString());
  Page.LoadFilter(0);
  EXPECT_EQ("Define Filter for sales.orders", Page.lFilterTitle->text().toStdString());
  EXPECT_EQ("Copy", Page.bCopy->text().toStdString());
  EXPECT_EQ("Copy source text to target", Page.bCopy->toolTip().toStdString());
  EXPECT_EQ("Hide selected tables/views", Page.cbHideSelected->text().toStdString());
  EXPECT_EQ("Hide the selected (active) tables/views\ndisplaying only the unselected items.",
            Page.cbHideSelected->toolTip().toStdString());
}

TEST_F(DataSelItemTest, ATableWithoutIndexesOffersCustomSortOnly) {
  Page.Load(0);
  ASSERT_EQ(Project.MappedTables().Items(0), Page.FndTable);
  EXPECT_EQ("Define Sort for sales.orders", Page.lTitle->text().toStdString());
  EXPECT_EQ((std::vector<std::string>{"Custom Sort"}), Choices());
  EXPECT_EQ(3, Page.vtMapCols->model()->rowCount());
  Page.Load(4);
  EXPECT_EQ(Project.MappedTables().Items(0), Page.FndTable) << "a number beyond the map changes nothing";
}

// With a loaded source table, the key panel offers its indexes before "Custom Sort" and shows
// the pair's own choice; choosing an index makes its columns the key, in the index's order.
TEST_F(DataSelItemTest, TheSourceTablesIndexesAreOfferedAndAChosenOneBecomesTheKey) {
  auto schema = std::make_unique<TMySQLSchema>();
  auto source = std::make_unique<TMySQLTable>();
  source->SetName("orders");
  source->SetOwner("sales");
  int position = 1;
  for (const char* name : {"id", "name", "notes"}) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = name;
    column->BaseType = std::string(name) == "id" ? "int" : "varchar";
    column->SetDataType(column->BaseType);
    column->ColPos = position++;
    source->Columns().Add(std::move(column));
  }
  auto add_index = [&](const char* Name, TIndexType Type, std::vector<const char*> Columns) {
    auto index = std::make_unique<TMySQLIndex>();
    index->SetIndexName(Name);
    index->IndexType = Type;
    index->IsUnique = true;
    for (const char* name : Columns) {
      auto key = std::make_unique<TMySQLConstraintCol>();
      key->ColName = name;
      index->Columns().Add(std::move(key));
    }
    source->Indexes().Add(std::move(index));
  };
  add_index("PRIMARY", TIndexType::itPrimary, {"id"});
  add_index("ux_name_id", TIndexType::itIndex, {"name", "id"});
  schema->Tables().Add(std::move(source));
  Project.SetSourceDataSchema(std::move(schema));
  TDCTable& table = *Project.MappedTables().Items(0);
  table.IndexName = "PRIMARY";

  Page.Load(0);
  EXPECT_EQ((std::vector<std::string>{"PRIMARY", "ux_name_id", "Custom Sort"}), Choices());
  EXPECT_EQ("PRIMARY", Page.cbSort->currentText().toStdString()) << "the pair's own index is shown";
  EXPECT_EQ("1--", Positions());

  Page.cbSort->setCurrentIndex(1);
  EXPECT_EQ("ux_name_id", table.IndexName);
  EXPECT_FALSE(table.HasCustomIndex);
  EXPECT_EQ("21-", Positions()) << "the key takes the index's columns in its order";

  // A pair with a custom key shows "Custom Sort" when it is loaded again.
  Page.ClickPos(1);
  Page.ClickPos(1);
  ASSERT_TRUE(table.HasCustomIndex);
  Page.Load(0);
  EXPECT_EQ("Custom Sort", Page.cbSort->currentText().toStdString());
}

// The first click starts a custom key of no columns; a column that cannot be in a key (text)
// is not taken; removing a key column renumbers the later ones.
TEST_F(DataSelItemTest, PosClicksBuildAndRenumberACustomKey) {
  Page.Load(0);
  TDCTable& table = *Project.MappedTables().Items(0);
  EXPECT_EQ("1--", Positions());
  Page.ClickPos(1);
  EXPECT_TRUE(table.HasCustomIndex);
  EXPECT_EQ("Custom Sort", Page.cbSort->currentText().toStdString());
  EXPECT_NE(qobject_cast<TNewKivoCombo*>(Page.cbSort), nullptr) << "the program's combo box";
  EXPECT_EQ("-1-", Positions());
  Page.ClickPos(0);
  EXPECT_EQ("21-", Positions());
  Page.ClickPos(2);
  EXPECT_EQ("21-", Positions()) << "a text column cannot join a key";
  Page.ClickPos(1);
  EXPECT_EQ("1--", Positions());
  Page.ClickPos(9);
  EXPECT_EQ("1--", Positions());
}

// The same through the mouse on the dropped key panel: a click in "Pos" takes the column into
// the key or out of it; a click in another column of the row changes nothing.
TEST_F(DataSelItemTest, AMouseClickInPosBuildsTheKeyAndElsewhereChangesNothing) {
  Page.Load(0);
  Page.dpIndexMap->resize(785, 369);
  Page.dpIndexMap->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.dpIndexMap));
  QTreeView& grid = *Page.vtMapCols;
  const auto click = [&](int Row, int Column) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(grid.model()->index(Row, Column)).center());
  };
  click(1, 1);
  EXPECT_EQ("1--", Positions()) << "the column's name: nothing";
  click(1, 2);
  EXPECT_EQ("-1-", Positions());
  click(0, 2);
  EXPECT_EQ("21-", Positions());
  click(1, 2);
  EXPECT_EQ("1--", Positions());
}

// "Custom Sort" once gave every comparable column as the key at once (the automatic key filled
// the empty one), so a custom key could not start empty and the page could never drop it.
TEST_F(DataSelItemTest, CustomSortStartsAKeyOfNoColumns) {
  Page.Load(0);
  Page.cbSort->setCurrentIndex(-1);
  Page.cbSort->setCurrentIndex(0);
  EXPECT_EQ("---", Positions());
  EXPECT_EQ(0, Page.Mapper->CustomIndexColsSelected(*Project.MappedTables().Items(0)));
  EXPECT_TRUE(Project.MappedTables().Items(0)->IndexCols().empty());
}

TEST_F(DataSelItemTest, HeaderClicksSortTheKeyColumns) {
  Page.Load(0);
  auto names = [this] {
    std::string text;
    for (int row = 0; row < Page.vtMapCols->model()->rowCount(); ++row)
      text += Page.vtMapCols->model()->index(row, 1).data().toString().toStdString() + " ";
    return text;
  };
  Page.SortByHeader(1, /*AltHeld=*/false);
  EXPECT_EQ("id name notes ", names());
  Page.SortByHeader(1, /*AltHeld=*/false);
  EXPECT_EQ("notes name id ", names());
  Page.SortByHeader(0, /*AltHeld=*/false);
  EXPECT_EQ("notes name id ", names()) << "the type column does not sort";
  Page.SortByHeader(1, /*AltHeld=*/true);
  EXPECT_EQ("id name notes ", names());
}

// A shared project's filter could once run any statement: the panel refuses a filter that is
// not one expression with its reason, keeps the text for the user to mend, stores nothing and
// stays open; an honest filter is stored without its WHERE.
TEST_F(DataSelItemTest, AFilterThatIsNotOneExpressionIsRefusedAndKept) {
  TDCTable& table = *Project.MappedTables().Items(0);
  Page.SetFilterTxt(0);
  Page.LoadFilter(0);
  Page.dpFilter->show();
  EXPECT_EQ("Define Filter for sales.orders", Page.lFilterTitle->text().toStdString());
  EXPECT_TRUE(Page.lFilterFault->isHidden());
  EXPECT_EQ("\"id\",\"name\",\"notes\"", Page.ACTgtList);

  const struct {
    const char* Source;
    const char* Target;
    const char* Reason;
  } refused[] = {
      {"1=1; DELETE FROM orders", "", "The Source filter is not one SQL expression: it holds a \";\" at character 4"},
      {"id > 10", "id > 0 # the rest", "The Target filter is not one SQL expression: it holds a comment"},
      {"name = 'abc", "", "The Source filter is not one SQL expression: it has an unclosed literal"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.Source);
    Page.eSrcWhere->SetText(c.Source);
    Page.eTgtWhere->SetText(c.Target);
    EXPECT_FALSE(Page.dpFilterDone());
    EXPECT_EQ(0u, Page.lFilterFault->text().toStdString().find(c.Reason)) << Page.lFilterFault->text().toStdString();
    EXPECT_FALSE(Page.lFilterFault->isHidden());
    EXPECT_EQ(c.Source, Page.eSrcWhere->Text());
    EXPECT_EQ("", table.SrcFilter);
    EXPECT_FALSE(Page.dpFilter->isHidden());
  }

  Page.eSrcWhere->SetText("  WHERE id > 10 ");
  Page.bCopy->click();
  EXPECT_EQ("  WHERE id > 10 ", Page.eTgtWhere->Text());
  EXPECT_TRUE(Page.dpFilterDone());
  EXPECT_EQ("id > 10", table.SrcFilter);
  EXPECT_EQ("id > 10", table.TgtFilter);
  EXPECT_TRUE(Page.lFilterFault->isHidden());
  EXPECT_TRUE(Page.dpFilter->isHidden());
}

// Ctrl+Space in the target editor offers the target's names; Enter inserts the rest of the
// chosen one, Escape closes the list.
TEST_F(DataSelItemTest, CompletionInTheTargetEditorOffersTheTargetNames) {
  Project.MappedTables().Items(0)->MappedCols().Items(1)->TgtCol = "full_name";
  Page.LoadFilter(0);
  Page.dpFilter->show();
  Page.eTgtWhere->SetText("id > 1 and fu");
  Page.eTgtWhere->SetCaretXY({14, 1});
  QKeyEvent ctrl_space(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
  QApplication::sendEvent(Page.eTgtWhere, &ctrl_space);
  ASSERT_TRUE(Page.TgtCompletion->IsOpen());
  ASSERT_EQ(1, Page.TgtCompletion->List()->count());
  EXPECT_EQ("full_name", Page.TgtCompletion->List()->item(0)->text().toStdString());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Page.eTgtWhere, &enter);
  EXPECT_FALSE(Page.TgtCompletion->IsOpen());
  EXPECT_EQ("id > 1 and full_name", Page.eTgtWhere->Text());

  Page.eTgtWhere->SetText("");
  EXPECT_TRUE(Page.TgtCompletion->Open());
  EXPECT_EQ(3, Page.TgtCompletion->List()->count()) << "every target column";
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(Page.eTgtWhere, &escape);
  EXPECT_FALSE(Page.TgtCompletion->IsOpen());
  EXPECT_TRUE(Page.SrcCompletion->Open());
  EXPECT_EQ("name", Page.SrcCompletion->List()->item(1)->text().toStdString()) << "the source keeps its names";
}

TEST_F(DataSelItemTest, AStoredFilterThatWouldBeRefusedIsShownUnchangedAndMarked) {
  Project.MappedTables().Items(0)->TgtFilter = "id > 0 -- and no order";
  Page.LoadFilter(0);
  EXPECT_EQ("id > 0 -- and no order", Page.eTgtWhere->Text());
  EXPECT_FALSE(Page.lFilterFault->isHidden());
  EXPECT_EQ(0u, Page.lFilterFault->text().toStdString().find(
                    "The Target filter is not one SQL expression: it holds a comment at character 8"));
}

} // namespace
} // namespace orv::ui
