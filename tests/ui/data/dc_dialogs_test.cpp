// The data compare tab's small dialogs: the conversion errors as alerts, the display options of
// the item panel, and the skip dialog's items.

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/string_list.h"
#include "project/dc_result.h"
#include "project/layouts.h"
#include "ui/data/data_skip.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/data/dc_dialog_rules.h"
#include "ui/data/dc_item.h"
#include "ui/dialogs/alerts_panel.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// Checks the data compare tab's dialogs at two levels: first the rule functions and widgets alone,
// on lists and layouts built in the test, then the same parts inside a whole tab opened by the
// fixture. Skip items are strings that carry their own state, and the dialog edits them in the
// caller's list. Conversion errors go from the compare results through the alert loader to the
// alerts panel. The display options travel both ways between a compare layout and the item panel.
TEST(DataDialogRules, SkipItemsFlipBetweenComparedAndSkippedOnly) {
  struct TCase {
    std::string Item;
    int State;
    std::string Name;
    // Equal to Item where no flip is allowed; the expected return value of the toggle is derived
    // from that comparison.
    std::string Toggled;
  };
  // Only 0 and 3 swap. State 2 keeps its text, and a prefix that is no number or a missing colon
  // gives state -1. The split is at the first colon, so "0:a:b" has the name "a:b"; without a
  // colon the whole text is the name.
  const TCase cases[] = {
      {"0:dbo.Orders", 0, "dbo.Orders", "3:dbo.Orders"},
      {"3:dbo.Orders", 3, "dbo.Orders", "0:dbo.Orders"},
      {"2:dbo.Log", 2, "dbo.Log", "2:dbo.Log"},
      {"x:dbo.Odd", -1, "dbo.Odd", "x:dbo.Odd"},
      {"NoColon", -1, "NoColon", "NoColon"},
      {"0:a:b", 0, "a:b", "3:a:b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item);
    EXPECT_EQ(SkipItemState(c.Item), c.State);
    EXPECT_EQ(SkipItemName(c.Item), c.Name);
    // The toggle rewrites its argument in place, so it works on a copy of the const case.
    std::string item = c.Item;
    EXPECT_EQ(ToggleSkipItem(item), c.Item != c.Toggled);
    EXPECT_EQ(item, c.Toggled);
  }
}

TEST(DataDialogRules, ConversionErrorsBecomeOneAlertEachWithTheirLineBreaks) {
  EXPECT_EQ(ConversionAlertText("first\\nsecond"), "first\r\nsecond");
  // An upper-case \N is a break as well, while another escape such as \x stays as written.
  EXPECT_EQ(ConversionAlertText("a\\Nb\\x"), "a\r\nb\\x");
  TBaseList results;
  auto orders_owned = std::make_unique<TDC_Result>();
  TDC_Result* orders = orders_owned.get();
  orders->SrcName = "orders";
  orders->ConvertError().Add("Cannot convert\\nrow 3");
  // The same text twice on purpose: equal errors are not merged, so the expected count is 2 + 1 =
  // 3.
  orders->ConvertError().Add("Cannot convert\\nrow 3");
  results.Add(std::move(orders_owned));
  auto people = std::make_unique<TDC_Result>();
  people->ConvertError().Add("bad date");
  results.Add(std::move(people));
  TAlertList alerts;
  // The second pass loads into the list already filled; appending without clearing would give 6.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    LoadConversionAlerts(&results, alerts);
    ASSERT_EQ(alerts.Count(), 3) << "loading again does not add them twice";
    EXPECT_EQ(alerts.Items(0)->Header, "Conversion Error");
    EXPECT_EQ(alerts.Items(0)->Msg, "Cannot convert\r\nrow 3");
    EXPECT_EQ(alerts.Items(2)->Msg, "bad date");
  }
}

TEST(DataSkipDialog, AClickFlipsARowAndOkReportsOne) {
  TStringList items;
  items.SetCommaText("0:dbo.Orders,2:dbo.Log");
  TfDataSkip dialog;
  // Neither result code, so a callback that never ran cannot pass for OK (1) or Cancel (0).
  int done = -1;
  dialog.OnDone = [&done](TfDataSkip*, const std::string& Name, int Result) {
    EXPECT_EQ(Name, "");
    done = Result;
  };
  // The dialog works on this very list, as the clicks below show, so the list has to outlive the
  // dialog.
  dialog.Load(&items);
  dialog.show();
  ASSERT_EQ(dialog.Grid()->count(), 2);
  EXPECT_EQ(dialog.Grid()->item(0)->text(), "dbo.Orders");
  dialog.RowClicked(0);
  EXPECT_EQ(items.Strings(0), "3:dbo.Orders");
  // A key press names no row, so the current row is set first. Row 0 has gone from 0 to 3 by the
  // click and now returns to 0.
  dialog.Grid()->setCurrentRow(0);
  QTest::keyClick(dialog.Grid(), Qt::Key_Space);
  EXPECT_EQ(items.Strings(0), "0:dbo.Orders") << "Space clicks too";
  dialog.RowClicked(1);
  EXPECT_EQ(items.Strings(1), "2:dbo.Log") << "another state cannot be changed here";
  // An index past the two rows has to be tolerated.
  dialog.RowClicked(7);
  dialog.hide();
  dialog.show();
  EXPECT_EQ(dialog.Grid()->count(), 2) << "a second show adds no rows";
  dialog.OkClicked();
  EXPECT_EQ(done, 1);
  dialog.CancelClicked();
  EXPECT_EQ(done, 0);
}

// The two forms' texts: the skip dialog's title, text, size and row height; the display panel's
// choices and hint.
TEST(DataSkipDialog, TheFormsCarryTheirTextsAndSizes) {
  TStringList items;
  items.SetCommaText("0:dbo.Orders");
  TfDataSkip dialog;
  dialog.Load(&items);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Skip Data Compare Items");
  EXPECT_EQ(dialog.size(), QSize(320, 416));
  auto* title = dialog.findChild<QLabel*>("lTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text().toStdString(), "Skip Data Compare Items");
  bool text_found = false;
  // This label is found by its text instead of an object name, so every label is tried and one
  // match is enough.
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    text_found |= label->text() ==
                  "Some Tables may have large volumes of data and are naturally slow to compare. Click a row to "
                  "disable the compare for now.";
  EXPECT_TRUE(text_found);
  EXPECT_EQ(dialog.Grid()->item(0)->sizeHint().height(), 22);
  EXPECT_EQ(dialog.findChild<QPushButton*>("bOK")->text().toStdString(), "OK");
  EXPECT_EQ(dialog.findChild<QPushButton*>("bCancel")->text().toStdString(), "Cancel");

  TfDCItem item;
  EXPECT_EQ(item.AutoFit()->text().toStdString(), "Use auto fit column layout");
  EXPECT_EQ(item.KeepManual()->text().toStdString(), "Keep manually defined layout");
  EXPECT_EQ(item.AutoSave()->text().toStdString(), "Auto Save Layout Changes");
  EXPECT_EQ(item.AutoSave()->toolTip().toStdString(), "Any layout change will be automatically saved");
}

TEST(DataItemPanel, TheDisplayPanelShowsAndStoresTheLayoutsChoice) {
  TCompareLayout layout;
  layout.AutoSave = true;
  // Option 4 is the one behind the KeepManual button; with it off, AutoFit is checked.
  layout.SetDCOptions(4, true);
  TfDCItem item;
  item.DisplayFilterMgr(&layout);
  EXPECT_TRUE(item.KeepManual()->isChecked());
  EXPECT_TRUE(item.AutoSave()->isChecked());
  // Without auto-save the manual layout is not kept.
  layout.AutoSave = false;
  // Showing the layout can also change it: option 4, set above, is cleared here because auto-save
  // is off.
  item.DisplayFilterMgr(&layout);
  EXPECT_FALSE(layout.GetDCOptions(4));
  EXPECT_TRUE(item.AutoFit()->isChecked());
  item.KeepManual()->setChecked(true);
  item.AutoSave()->setChecked(true);
  item.StoreDisplayOptions(&layout);
  EXPECT_TRUE(layout.GetDCOptions(4));
  EXPECT_TRUE(layout.AutoSave);
  // A null layout is accepted, and the panel keeps its fixed size.
  item.DisplayFilterMgr(nullptr);
  EXPECT_EQ(item.DisplayPanel()->size(), QSize(327, 112));
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class DataAlertsTest : public DataCompareTabTest {};

TEST_F(DataAlertsTest, ConversionErrorsShowTheAlertsButtonAndPanel) {
  auto project = ComparedProject();
  TfDataCompare& plain = Open(project);
  EXPECT_FALSE(plain.Button("bAlerts")->isVisible()) << "no alerts, no button";
  // Drops the first tab before the next one opens; the reference to it must not be used from here
  // on.
  FForm.reset();
  auto flagged = ComparedProject();
  // The error has to be in the results before the tab opens, since the test makes no later call to
  // load alerts.
  flagged->DataCompareResults()->As<TDC_Result>(0)->ConvertError().Add("Value too long\\nrow 9");
  TfDataCompare& form = Open(flagged);
  EXPECT_TRUE(form.Button("bAlerts")->isVisible());
  ASSERT_NE(form.AlertsPanel(), nullptr);
  ASSERT_NE(form.AlertsPanel()->AlertList(), nullptr);
  ASSERT_EQ(form.AlertsPanel()->AlertList()->Count(), 1);
  EXPECT_EQ(form.AlertsPanel()->AlertList()->Items(0)->Msg, "Value too long\r\nrow 9");
  form.Action("aAlerts")->trigger();
  EXPECT_TRUE(form.AlertsPanel()->isVisible());
}

// Display (F4) drops the panel under its button with the layout's state; closing it writes the
// choice back into the tab's compare layout.
TEST_F(DataAlertsTest, TheDisplayCommandDropsThePanelAndItsCloseKeepsTheChoice) {
  TfDataCompare& form = Open(ComparedProject());
  TCompareLayout* layout = form.CompareLayout();
  ASSERT_NE(layout, nullptr);
  layout->AutoSave = true;
  // Both values start as the opposite of what is chosen below, so each check after the close
  // proves a write.
  layout->SetDCOptions(4, false);
  EXPECT_EQ(form.Action("aDisplayOptions")->shortcut(), QKeySequence(Qt::Key_F4));
  form.Action("aDisplayOptions")->trigger();
  TfDCItem* item = form.ItemPanel();
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->DisplayPanel()->isVisible());
  EXPECT_TRUE(item->AutoFit()->isChecked());
  EXPECT_TRUE(item->AutoSave()->isChecked());
  item->KeepManual()->setChecked(true);
  item->AutoSave()->setChecked(false);
  // Hiding is the close: nothing here calls StoreDisplayOptions directly. Both choices are stored
  // as they stand, even option 4 without auto-save; that pairing is only corrected when
  // DisplayFilterMgr next shows the layout.
  item->DisplayPanel()->hide();
  EXPECT_TRUE(layout->GetDCOptions(4)) << "the manual layout is kept";
  EXPECT_FALSE(layout->AutoSave);
}

} // namespace
} // namespace orv::ui
