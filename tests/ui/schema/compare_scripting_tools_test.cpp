// The schema compare tab's scripting tools and direction switch in the main window over the real
// controller: the Depend, Allow Drop and Change Direction buttons keep hints of their own as
// their actions change, what the closing script tab gives back, what blocks a switch, and how
// the information panel shows a reversed direction.

#include "compare_tab_fixture.h"

#include "ui/dialogs/std_dlg_types.h"
#include "ui/schema/results_view.h"
#include "ui/support/dialog_answer.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv::ui {
namespace {

using testing::HasSubstr;

class CompareScriptingToolsTest : public test::TCompareTabFixture {
protected:
  TfSchemaCompare* RunSql(const std::string& Name) { return RunPair(Name, SqlPair(false), SqlPair(true)); }
  /// A button's hint as shown: a tip keeps its line breaks, not their carriage returns.
  static std::string Hint(TfSchemaCompare& Form, const char* Button) {
    return Plain(Form.Button(Button)->toolTip().toStdString());
  }
  static std::string Plain(std::string Text) {
    std::erase(Text, '\r');
    return Text;
  }
  static QImage Picture(TfSchemaCompare& Form, const char* Name) {
    auto* label = Form.Widget()->findChild<QLabel*>(Name);
    return label ? label->pixmap().toImage() : QImage();
  }
  static QLabel* Label(TfSchemaCompare& Form, const char* Name) { return Form.Widget()->findChild<QLabel*>(Name); }
};

TEST_F(CompareScriptingToolsTest, TheDependAllowDropAndDirectionButtonsKeepTheirOwnHintsAsTheirActionsChange) {
  TfSchemaCompare* form = RunSql("Own hints");
  ASSERT_NE(form, nullptr);
  const std::string depend_hint =
      "Some script actions may depend upon unselected objects \r\nand their related changes for a successful "
      "deployment.\r\n\r\nWhen Depend is ON then SQL Larch will automatically script all objects required for a "
      "successful deployment. \r\nThis is regardless of whether you have selected the object for sync.\r\n\r\nSwitch "
      "depend to OFF to only script selected objects.\r\nBy default a dependent DROP will not be scripted unless "
      "Allow Drop is active.";
  const std::string drop_hint =
      "This applies when Depend is ON and to unselected objects.\r\n\r\nWhen active Allow Drop will auto include any "
      "dependent \r\nunselected drop objects for deployment. \r\n\r\nBy default Allow Drop is not active and any "
      "unselected drop objects will be ignored \r\nto prevent unexpected schema drops on target.\r\n\r\nSome objects "
      "may still be dropped where a Drop and Create is required \r\nor as part of a change object script.\r\n\r\nWhy "
      "drop dependent objects?\r\n\r\nA UDT table may be changing and the UDT table exists in a function or SP. "
      "\r\nThe function must be dropped before the UDT can be changed.";
  EXPECT_EQ(Hint(*form, "bIgnoreDep"), Plain(depend_hint));
  EXPECT_EQ(Hint(*form, "bAllowDrops"), Plain(drop_hint));
  // The actions, which the menu items show, keep theirs: Allow Drop's whole.
  QAction* drop = form->Action("aAllowDrop");
  EXPECT_THAT(drop->toolTip().toStdString(), HasSubstr("Why drop dependent objects?"));
  EXPECT_THAT(drop->toolTip().toStdString(), HasSubstr("The function must be dropped before the UDT can be changed."));
  EXPECT_THAT(form->Action("aIgnoreDepend")->toolTip().toStdString(),
              HasSubstr("\rSwitch depend to OFF to script only selected objects.\r"));

  // Depend and Allow Drop turn the entry's switches; the caption changes, the hints stay.
  QAction* depend = form->Action("aIgnoreDepend");
  ASSERT_FALSE(depend->isChecked());
  depend->trigger();
  EXPECT_TRUE(FEntry->IgnoreDependents);
  EXPECT_EQ(depend->text().toStdString(), "Depend OFF");
  drop->trigger();
  EXPECT_TRUE(FEntry->AllowDependDrops);
  depend->trigger();
  EXPECT_FALSE(FEntry->IgnoreDependents);
  EXPECT_EQ(depend->text().toStdString(), "Depend ON");
  EXPECT_EQ(Hint(*form, "bIgnoreDep"), Plain(depend_hint));
  EXPECT_EQ(Hint(*form, "bAllowDrops"), Plain(drop_hint));

  // Change Direction's hint from the counts lasts through its action being disabled and enabled.
  EXPECT_EQ(Hint(*form, "bDirection"), "Change compare and scripting direction");
  form->Action("aDirection")->setEnabled(false);
  form->Action("aDirection")->setEnabled(true);
  EXPECT_EQ(Hint(*form, "bDirection"), "Change compare and scripting direction");
  EXPECT_EQ(Hint(*form, "bUnCheck"), "Uncheck all scriptable items");
}

TEST_F(CompareScriptingToolsTest, ASwitchExchangesTheSidePicturesAndColoursAndTheWarningPictureSaysWhy) {
  TfSchemaCompare* form = RunSql("Switch pictures");
  ASSERT_NE(form, nullptr);
  const QImage source_before = Picture(*form, "iSource");
  const QImage target_before = Picture(*form, "iTarget");
  ASSERT_FALSE(source_before.isNull());
  ASSERT_NE(source_before, target_before) << "each side has a picture of its own";
  QLabel* warn = Label(*form, "ISWarn");
  ASSERT_NE(warn, nullptr);
  EXPECT_EQ(warn->toolTip().toStdString(),
            "Compare and Script direction has been reversed and changes will deploy to original Source Database");
  EXPECT_THAT(Label(*form, "lSource")->styleSheet().toStdString(), HasSubstr("#006600"));
  EXPECT_THAT(Label(*form, "lTarget")->styleSheet().toStdString(), HasSubstr("#0066CC"));

  form->ChangeDirection();
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning() && !form->IsPending(); }));
  Pump();
  ASSERT_TRUE(FEntry->SwitchActive);
  EXPECT_EQ(Picture(*form, "iSource"), target_before) << "the source's place shows the target's picture";
  EXPECT_EQ(Picture(*form, "iTarget"), source_before);
  EXPECT_FALSE(warn->isHidden());
  EXPECT_EQ(warn->toolTip().toStdString(),
            "Compare and script direction is reversed. Generated scripts will deploy to the original source database. "
            "Use Switch Direction again to return to the normal source to target flow.");
  const std::string source_style = Label(*form, "lSource")->styleSheet().toStdString();
  EXPECT_THAT(source_style, HasSubstr("#0066CC"));
  EXPECT_THAT(source_style, HasSubstr("bold"));
  EXPECT_THAT(Label(*form, "lTarget")->styleSheet().toStdString(), HasSubstr("#006600"));
  EXPECT_THAT(Hint(*form, "iDelete"), HasSubstr("Don't forget Source is the database that will be changed!!"));

  // And back: the pictures in their places again.
  form->ChangeDirection();
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning() && !form->IsPending(); }));
  Pump();
  ASSERT_FALSE(FEntry->SwitchActive);
  EXPECT_EQ(Picture(*form, "iSource"), source_before);
  EXPECT_TRUE(warn->isHidden());
  EXPECT_EQ(Hint(*form, "iDelete").find("Don't forget"), std::string::npos);
}

TEST_F(CompareScriptingToolsTest, ARunningOrExecutedScriptHoldsTheSwitchBack) {
  TfSchemaCompare* form = RunSql("Switch held");
  ASSERT_NE(form, nullptr);
  FEntry->Scripting = true;
  auto told = test::AnswerNextDialog(mrOk);
  form->ChangeDirection();
  ASSERT_TRUE(told->Shown);
  EXPECT_EQ(told->Title, "Script Running");
  EXPECT_THAT(told->Text, HasSubstr("A script is currently executing and refreshing the project at this time may not read all of "
                        "the updated details. Either wait for the script to complete or terminate the active script"));
  EXPECT_FALSE(FEntry->SwitchActive);
  EXPECT_GT(form->Model()->rowCount(), 0) << "the results stay";
  FEntry->Scripting = false;

  // Executed: no switch until the comparison is loaded again.
  FEntry->Updated = true;
  form->ChangeDirection();
  EXPECT_FALSE(FEntry->SwitchActive);
  EXPECT_FALSE(form->CommandRunning());
}

TEST_F(CompareScriptingToolsTest, AnExecutedScriptRefreshesWhenTheEntryAsksAndNotWhenReversed) {
  TfSchemaCompare* form = RunSql("Sync closed");
  ASSERT_NE(form, nullptr);
  // Not executed: Script comes back, nothing is refreshed.
  form->SyncTabClosed(false, true, false);
  EXPECT_FALSE(form->IsPending());
  EXPECT_TRUE(form->Action("aScript")->isEnabled());
  // Executed without the entry asking: no refresh either.
  form->SyncTabClosed(true, false, false);
  EXPECT_FALSE(form->IsPending());
  // Executed with automatic refresh: the comparison is made again.
  form->SyncTabClosed(true, true, false);
  EXPECT_TRUE(form->IsPending());
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();

  // Reversed, an executed script is never followed by a refresh.
  form->ChangeDirection();
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning() && !form->IsPending(); }));
  Pump();
  ASSERT_TRUE(FEntry->SwitchActive);
  form->SyncTabClosed(true, true, false);
  EXPECT_FALSE(form->IsPending());
}

// The reversed direction's warning colours and the side colours come from the look of the
// moment: the light values on a light window, the dark ones on a dark window.
TEST_F(CompareScriptingToolsTest, TheReversedPanelsColoursFollowTheLook) {
  TfSchemaCompare* form = RunSql("Switch colours");
  ASSERT_NE(form, nullptr);
  auto* info = form->Widget()->findChild<QWidget*>("gpInfo");
  ASSERT_NE(info, nullptr);
  const auto style = [&](const char* Name) { return Label(*form, Name)->styleSheet().toStdString(); };
  EXPECT_THAT(style("lWarnSwitch"), HasSubstr("#808080"));
  EXPECT_EQ(info->styleSheet().toStdString(), "");
  form->ChangeDirection();
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning() && !form->IsPending(); }));
  Pump();
  ASSERT_TRUE(FEntry->SwitchActive);
  EXPECT_THAT(info->styleSheet().toStdString(), HasSubstr("#FAEAD6"));
  EXPECT_THAT(style("lWarnSwitch"), HasSubstr("#783800"));
  EXPECT_THAT(style("lWarnSwitch"), HasSubstr("bold"));

  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Window, QColor("#202020"));
  dark.setColor(QPalette::Base, QColor("#202020"));
  dark.setColor(QPalette::WindowText, QColor("#EEEEEE"));
  QApplication::setPalette(dark);
  form->SetSwitchDisplay();
  EXPECT_THAT(info->styleSheet().toStdString(), HasSubstr("#4E3419"));
  EXPECT_THAT(style("lWarnSwitch"), HasSubstr("#FFE4BC"));
  EXPECT_THAT(style("lSource"), HasSubstr("#89BEFF"));
  EXPECT_THAT(style("lSource"), HasSubstr("bold"));
  EXPECT_THAT(style("lTarget"), HasSubstr("#96D696"));
  QApplication::setPalette(before);
  form->SetSwitchDisplay();
  EXPECT_THAT(style("lTarget"), HasSubstr("#006600"));
}

// Snapshot drops its menu under the button, 15 px left of its edge, with one item per side.
TEST_F(CompareScriptingToolsTest, SnapshotDropsItsMenuUnderTheButton) {
  TfSchemaCompare* form = RunSql("Snapshot menu");
  ASSERT_NE(form, nullptr);
  QToolButton* button = form->Button("bSnapshot");
  ASSERT_NE(button, nullptr);
  auto* menu = button->findChild<QMenu*>("popSnap");
  ASSERT_NE(menu, nullptr);
  form->Action("aSnapshot")->trigger();
  ASSERT_TRUE(PumpUntil([&] { return menu->isVisible(); }));
  EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(-15, button->height())));
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Save Source Snapshot");
  EXPECT_EQ(menu->actions()[1]->text().toStdString(), "Save Target Snapshot");
  menu->close();
}

} // namespace
} // namespace orv::ui
