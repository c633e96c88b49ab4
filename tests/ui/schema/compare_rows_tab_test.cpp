// The results tree of the compare tab as the user works it with the mouse and the keys: a
// Ctrl+click on a group row copies the group's items, a click on a mapped table's status cell
// switches its automatic mapping, Space toggles the checks of the selected rows and a double
// click on a group row expands or collapses it.

#include "compare_tab_fixture.h"

#include "compare/compare_result.h"
#include "model/table.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <string>

namespace orv::ui {
namespace {

class CompareRowsTabTest : public test::TCompareTabFixture {
protected:
  TfSchemaCompare* RunGrouped(const std::string& Name) {
    TfSchemaCompare* form = RunPair(Name, SqlPair(false), SqlPair(true));
    if (form) {
      form->ChangeGroupStyle(1);
      form->ExpandContract(0);
      Pump();
    }
    return form;
  }
  /// A point inside the cell of Index, Dx from its left edge.
  static QPoint CellPoint(TfSchemaCompare& Form, const QModelIndex& Index, int Dx = -1) {
    const QRect rect = Form.Tree()->visualRect(Index);
    return QPoint(Dx < 0 ? rect.center().x() : rect.left() + Dx, rect.center().y());
  }
  static int GroupOf(TfSchemaCompare& Form, const std::string& Name) {
    for (int g = 0; g < Form.Rows().GroupCount(); ++g)
      if (Form.Rows().Groups()[static_cast<size_t>(g)].GroupName == Name)
        return g;
    return -1;
  }
};

TEST_F(CompareRowsTabTest, ACtrlClickOnAGroupRowCopiesItsItemsAndAPlainClickDoesNot) {
  TfSchemaCompare* form = RunGrouped("Copy group");
  ASSERT_NE(form, nullptr);
  const int views = GroupOf(*form, "Views");
  ASSERT_GE(views, 0);
  const QModelIndex group = form->Model()->GroupIndex(views);
  QGuiApplication::clipboard()->setText("before");
  // The name stands right of the glyphs and the picture.
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, group, 200));
  Pump();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before") << "a plain click copies nothing";
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::ControlModifier, CellPoint(*form, group, 200));
  Pump();
  std::string expected;
  for (int i = 0; i < form->Rows().RowCount(views); ++i) {
    const TResult* row = form->Rows().Row(views, i);
    if (!expected.empty())
      expected += "\r\n";
    expected += (row->SourceName.empty() ? "" : "Source: dbo." + row->SourceName + " ") + row->CResult->StatusName() +
                " " + (row->TargetName.empty() ? "" : "Target: dbo." + row->TargetName);
  }
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);
}

TEST_F(CompareRowsTabTest, AClickOnTheStatusCellOfAMappedTableSwitchesItsAutoMap) {
  TfSchemaCompare* form = RunPair("Auto map", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TResult* mapped = nullptr;
  TResult* plain = nullptr;
  for (const auto& row : form->Rows().AllRows()) {
    auto* table = row->CResult ? dynamic_cast<const TBaseTable*>(row->CResult->Source()) : nullptr;
    if (!table || !row->CResult->Target())
      continue;
    // A modified table says what its mapping does in its status hint.
    if (!mapped && row->ObjectStatus() == TObjectStatus::osModified)
      mapped = row.get();
    else if (!plain)
      plain = row.get();
  }
  ASSERT_NE(mapped, nullptr);
  ASSERT_NE(plain, nullptr);
  const_cast<TBaseTable*>(dynamic_cast<const TBaseTable*>(mapped->CResult->Source()))->IsSchemaMapped = true;
  const QModelIndex status = form->Model()->IndexOf(mapped, 3);
  ASSERT_FALSE(mapped->CResult->StopAutoMap);
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, status));
  Pump();
  EXPECT_TRUE(mapped->CResult->StopAutoMap);
  EXPECT_NE(status.data(Qt::ToolTipRole).toString().toStdString().find("Click to enable"), std::string::npos);
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, status));
  Pump();
  EXPECT_FALSE(mapped->CResult->StopAutoMap);
  const bool selected = plain->Selected;
  QTest::mouseClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    CellPoint(*form, form->Model()->IndexOf(plain, 3)));
  Pump();
  EXPECT_FALSE(plain->CResult->StopAutoMap) << "a table without mapped columns keeps its mapping";
  EXPECT_EQ(plain->Selected, selected) << "nor does the status cell check the row";
}

TEST_F(CompareRowsTabTest, SpaceTogglesTheSelectedRowsAndADoubleClickOnAGroupFoldsIt) {
  TfSchemaCompare* form = RunGrouped("Keys");
  ASSERT_NE(form, nullptr);
  QApplication::setActiveWindow(FMaster.get());
  TResult* row = nullptr;
  for (const auto& candidate : form->Rows().AllRows())
    if (candidate->CanCheck() && candidate->Visible) {
      row = candidate.get();
      break;
    }
  ASSERT_NE(row, nullptr);
  const QModelIndex index = form->Model()->IndexOf(row);
  form->Tree()->setFocus();
  form->Tree()->setCurrentIndex(index);
  form->Tree()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const bool before = row->Selected;
  const std::string label = form->SelectedText();
  QTest::keyClick(form->Tree(), Qt::Key_Space);
  EXPECT_EQ(row->Selected, !before);
  EXPECT_EQ(row->CResult->Selected(), !before);
  EXPECT_NE(form->SelectedText(), label) << "the count label follows";
  QTest::keyClick(form->Tree(), Qt::Key_Space);
  EXPECT_EQ(row->Selected, before);

  const QModelIndex group = form->Model()->GroupIndex(row->GroupID);
  ASSERT_TRUE(form->Tree()->isExpanded(group));
  QTest::mouseDClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, group, 200));
  Pump();
  EXPECT_FALSE(form->Tree()->isExpanded(group));
  EXPECT_EQ(form->Tree()->currentIndex(), group) << "the group row takes the focus";
  QTest::mouseDClick(form->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*form, group, 200));
  Pump();
  EXPECT_TRUE(form->Tree()->isExpanded(group));
}

} // namespace
} // namespace orv::ui
