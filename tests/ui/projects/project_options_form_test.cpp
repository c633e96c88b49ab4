// The options grid over a SQL Server schema-compare option set: the groups shown, values
// switched, chosen and typed into the options and the source connection, linked options,
// the filter, and loading, saving and the global defaults with their messages.

#include "core/preferences.h"
#include "model/connection.h"
#include "project/base_options.h"
#include "project/option_declare.h"
#include "project/option_types.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/project_options_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/dialogs/toast.h"

#include "project_views_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <QtCore/QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace orv {

/// Options with linked Yes/No switches, shaped as the Oracle compare options link theirs.
class TLinkedTestOptions : public TBaseOptions {
  ORV_CLASS(TLinkedTestOptions, TBaseOptions)
public:
  // The constructor loads the defaults itself, so the help rows and their links are in place
  // before the link test hands the object to BuildFrom.
  TLinkedTestOptions() { LoadDefaults(); }
  bool IgnoreStorage = false;
  bool IgnorePhysicalAttributes = false;
  bool IgnoreLogging = false;
  bool IgnoreTablespaces = false;
  bool IgnoreAttributes = false;
  // This name is also the tail of "IgnoreStorage", which the IgnoreAttributes row links to. It is
  // here to catch a link lookup that searches for substrings instead of comparing whole names
  // between commas.
  bool Storage = false;
  void LoadDefaults() override {
    TBaseOptions::LoadDefaults();
    // The last column holds the links, each name ended by a comma. As the link test shows, a plain
    // name is switched on when its row goes on, and a name marked with "!" is switched off when
    // its row goes off.
    static const THelpRow rows[] = {
        {THelpLevel::hlItem, "IgnoreStorage", "storage", "IgnoreAttributes!,"},
        {THelpLevel::hlItem, "IgnorePhysicalAttributes", "physical", "IgnoreAttributes!,"},
        {THelpLevel::hlItem, "IgnoreLogging", "logging", "IgnoreAttributes!,"},
        {THelpLevel::hlItem, "IgnoreTablespaces", "tablespaces", "IgnoreAttributes!,"},
        {THelpLevel::hlItem, "IgnoreAttributes", "all",
         "IgnoreLogging,IgnorePhysicalAttributes,IgnoreTablespaces,IgnoreStorage,"},
    };
    AddHelpRows(rows);
  }
};
ORV_IMPLEMENT_CLASS(TLinkedTestOptions)
void TLinkedTestOptions::DeclareProperties(TClassBuilder<TLinkedTestOptions>& B) {
  using T = TLinkedTestOptions;
  ORV_OPTION(T, IgnoreStorage);
  ORV_OPTION(T, IgnorePhysicalAttributes);
  ORV_OPTION(T, IgnoreLogging);
  ORV_OPTION(T, IgnoreTablespaces);
  ORV_OPTION(T, IgnoreAttributes);
  ORV_OPTION(T, Storage);
}

namespace ui {
namespace {

using TNames = std::vector<std::string>;

// Puts one options page over a project and an option set that the tests read back directly. Page
// is a child of FHost, so the base TearDown deletes it with the host, before Project and Options,
// which it points to, are destroyed as members.
class ProjectOptionsFormTest : public test::ProjectViewsTest {
protected:
  // The connection types and the option set's type are chosen before the page sees either object,
  // because the groups and rows it builds depend on them.
  void SetUp() override {
    StartViews(/*RealCommands=*/false);
    Project.SetSourceType("TSQLConnection");
    Project.SetTargetType("TSQLConnection");
    Options.SetOptionsType(TOptionsType::otSSComp);
    Page = new TfProjectOptions(FHost.get());
    Page->SystemSettings = FManager->Preferences();
    Page->SetOptions(&Options);
    Page->Load();
    Page->UpdateProject(&Project);
    // UpdateProject comes between the two SetOptions calls, so the last options the page receives
    // are the fixture's own. The tests check results in that object, and an edit that landed in
    // another set would go unseen.
    Page->SetOptions(&Options);
    Page->resize(700, 600);
    Page->show();
    Page->NowShow();
  }
  // Returns a reference, so an unknown name throws and fails the running test instead of handing
  // on a null row. After a load or a revert the tests look the row up again rather than keep an
  // earlier reference.
  TOptionDisplay& Row(const std::string& Name) {
    TOptionDisplay* row = Page->FindRow(Name);
    if (!row)
      throw std::runtime_error("no row " + Name);
    return *row;
  }
  // ChangeValue takes no row and works on the focused one, so the focus has to move first. What
  // follows depends on the option: a Yes/No value flips at once, while a typed value such as
  // CommandTimeout opens the drop panel and waits for it to close.
  void Click(const std::string& Name) {
    Page->FocusRow(&Row(Name));
    Page->ChangeValue();
  }
  TSchemaCompareProject Project;
  TOptions Options;
  TfProjectOptions* Page = nullptr;
};

TEST_F(ProjectOptionsFormTest, ASqlServerCompareSetShowsItsFourGroupsExpanded) {
  EXPECT_EQ(Page->GroupNames(), (TNames{"LoadOptions", "TableOptions", "CompareOptions", "ScriptOptions"}));
  // The option set's own type is a property too, but it must not be offered as a row that the user
  // could change.
  EXPECT_EQ(Page->FindRow("OptionsType"), nullptr);
  EXPECT_TRUE(Page->VT->isExpanded(Page->VT->model()->index(0, 0)));
  // GroupNames gives the property name "LoadOptions", while the tree shows it spaced as "Load
  // Options". Lookups therefore go by the first form and display checks by the second.
  EXPECT_EQ(Page->VT->model()->index(0, 0).data().toString(), "Load Options");
  Page->FocusRow(&Row("TransactionIsolation"));
  EXPECT_FALSE(Page->mHelp->toPlainText().isEmpty()) << "the focused option's help";
  // Rows and header of 28 pixels.
  EXPECT_EQ(Page->VT->header()->height(), 28);
  EXPECT_EQ(Page->VT->visualRect(Page->VT->model()->index(0, 0)).height(), 28);
}

TEST_F(ProjectOptionsFormTest, TheGridDrawsItsColumnLineAndTakesTheGridsColours) {
  // The colour list is shared by the whole program, so it is taken away again below; a test that
  // ran later would otherwise start with these colours.
  SetColorList(MakeStartColorList(FProjects));
  Page->SetAllColors();
  EXPECT_EQ(Page->VT->palette().color(QPalette::Active, QPalette::Base), ToQColor(ColorList()->BGColor("Grid", "Normal")));
  // The hover colour is no palette role here. It is looked for in the style sheet, in the
  // "#rrggbb" form that QColor::name() gives.
  EXPECT_TRUE(Page->VT->styleSheet().contains(ToQColor(ColorList()->BGColor("Grid", "Hot")).name()))
      << "the hovered row shows the hot colour";
  SetColorList(nullptr);
  // The vertical line between "Option" and "Value".
  QCoreApplication::processEvents();
  const QModelIndex first = Page->VT->model()->index(0, 0);
  const QRect cell = Page->VT->visualRect(first);
  QImage shot(Page->VT->viewport()->size(), QImage::Format_ARGB32);
  // Starting from transparent pixels means a line that was not painted cannot pass for the opaque
  // button colour.
  shot.fill(Qt::transparent);
  Page->VT->viewport()->render(&shot);
  // QRect::right() is the last pixel inside the cell: a cell starting at 0 and 100 wide gives 99.
  // The sample is taken at half height, away from the row's upper and lower edges.
  const QColor line = shot.pixelColor(cell.right(), cell.center().y());
  EXPECT_EQ(line, Page->VT->palette().color(QPalette::Button)) << line.name().toStdString();
}

TEST_F(ProjectOptionsFormTest, AYesNoClickWritesFalseThenTrue) {
  TOptionDisplay& slow = Row("SlowConnection");
  // The starting value is read, not assumed. If it is "Yes", the first click must show "No" and
  // store false, which is what first == "No" yields, and the second click must store true again.
  const std::string first = slow.StrResult;
  ASSERT_TRUE(first == "Yes" || first == "No");
  Click("SlowConnection");
  EXPECT_EQ(slow.StrResult, first == "Yes" ? "No" : "Yes");
  EXPECT_EQ(Options.LoadOptions()->SlowConnection, first == "No");
  Click("SlowConnection");
  EXPECT_EQ(Options.LoadOptions()->SlowConnection, first == "Yes");
}

TEST_F(ProjectOptionsFormTest, AChoiceShowsItsNameAndStoresItsIndex) {
  TOptionDisplay& isolation = Row("TransactionIsolation");
  EXPECT_EQ(isolation.OptionsList, "SERIALIZABLE,READ UNCOMMITTED,READ COMMITTED,REPEATABLE READ,SNAPSHOT");
  // Setting IntResult on the row changes only what is displayed, which tests ValueText alone.
  // ChooseValue below is the step that also writes to the option set.
  isolation.IntResult = 1;
  EXPECT_EQ(TfProjectOptions::ValueText(isolation), "READ UNCOMMITTED");
  Page->ChooseValue(isolation, 4);
  EXPECT_EQ(Options.GetScriptOptions()->TransactionIsolation, 4);
  EXPECT_EQ(TfProjectOptions::ValueText(isolation), "SNAPSHOT");
  // The list has five names, so the valid indexes are 0 to 4. An index of 7 must give an empty
  // text rather than read beyond the list.
  isolation.IntResult = 7;
  EXPECT_EQ(TfProjectOptions::ValueText(isolation), "") << "past the list shows nothing";
  // The in-place editor opens on the Value cell.
  Page->FocusRow(&isolation);
  Page->ChangeValue();
  // The editor is a widget set on the cell in column 1 of the current row, so this also depends on
  // FocusRow having moved the tree's current index.
  EXPECT_NE(Page->VT->indexWidget(Page->VT->currentIndex().siblingAtColumn(1)), nullptr);
}

TEST_F(ProjectOptionsFormTest, ATypedTimeoutEditsTheSourceConnectionAndANonNumberChangesNothing) {
  Click("CommandTimeout");
  // The page remembers which row the panel was opened for, and closing the panel with Selected
  // true writes the text to that row.
  ASSERT_EQ(Page->TextEditNode, &Row("CommandTimeout"));
  EXPECT_EQ(Page->lTxtTitle->text(), "Edit CommandTimeout");
  Page->eTxt->setPlainText("45");
  Page->DropPanel->ClosePop(/*Selected=*/true, /*FocusParentControl=*/false);
  EXPECT_EQ(Options.LoadOptions()->CommandTimeout, 45);
  // An accepted value goes to two places, the option set and the project's source connection.
  // Checking only the first would miss a connection left at its old timeout.
  EXPECT_EQ(Project.SourceConnection()->CommandTimeout(), 45);
  Click("CommandTimeout");
  Page->eTxt->setPlainText("4x");
  Page->DropPanel->ClosePop(true, false);
  // "4x" must be refused as a whole. A parser that stops at the first bad character would store 4,
  // so the earlier 45 still being there proves that nothing was written.
  EXPECT_EQ(Options.LoadOptions()->CommandTimeout, 45);
}

// Needs neither project nor settings: BuildFrom fills the page straight from the option object.
// The options are declared before the page, so they outlive the rows built over them.
TEST(ProjectOptionsLinkTest, IgnoreAttributesSwitchesItsFourOnAndEachOneOffSwitchesItOff) {
  TLinkedTestOptions options;
  TfProjectOptions page;
  page.BuildFrom(options);
  auto click = [&](const char* Name) {
    page.FocusRow(page.FindRow(Name));
    page.ChangeValue();
  };
  click("IgnoreAttributes");
  EXPECT_TRUE(options.IgnoreAttributes);
  EXPECT_TRUE(options.IgnoreLogging);
  EXPECT_TRUE(options.IgnorePhysicalAttributes);
  EXPECT_TRUE(options.IgnoreTablespaces);
  EXPECT_TRUE(options.IgnoreStorage);
  EXPECT_FALSE(options.Storage) << "a name inside a linked name is not linked";
  // Links act in one direction for each change. Switching IgnoreAttributes off leaves the four on,
  // so the next click only has to bring IgnoreAttributes itself back before one of the four is
  // switched off.
  click("IgnoreAttributes");
  EXPECT_FALSE(options.IgnoreAttributes);
  EXPECT_TRUE(options.IgnoreLogging) << "switching off leaves the four";
  click("IgnoreAttributes");
  click("IgnoreLogging");
  EXPECT_FALSE(options.IgnoreLogging);
  EXPECT_FALSE(options.IgnoreAttributes);
  // IgnoreLogging going off switched IgnoreAttributes off through its link. That second change
  // must not follow links of its own, or the other three could change as well.
  EXPECT_TRUE(options.IgnoreStorage) << "no chains";
  // The linked row's shown text has to change along with the field, since the user clicked a
  // different row.
  EXPECT_EQ(page.FindRow("IgnoreAttributes")->StrResult, "No");
}

TEST_F(ProjectOptionsFormTest, TheFilterKeepsMatchingRowsAndEscapeShowsAll) {
  Page->bFind->setText("isolation");
  // Return is what applies the filter; the text is set beforehand without a key press. Escape has
  // to undo three things together: the text, the hidden rows and the visible clear button.
  QTest::keyClick(Page->bFind, Qt::Key_Return);
  EXPECT_TRUE(Page->IsRowShown(&Row("TransactionIsolation")));
  EXPECT_FALSE(Page->IsRowShown(&Row("SlowConnection")));
  QTest::keyClick(Page->bFind, Qt::Key_Escape);
  EXPECT_TRUE(Page->IsRowShown(&Row("SlowConnection")));
  EXPECT_EQ(Page->bFind->text(), "");
  EXPECT_FALSE(Page->FFindClear->isVisible());
  // The clear button empties the text, hides itself and shows every row again.
  Page->bFind->setText("isolation");
  QTest::keyClick(Page->bFind, Qt::Key_Return);
  ASSERT_TRUE(Page->FFindClear->isVisible());
  ASSERT_FALSE(Page->IsRowShown(&Row("SlowConnection")));
  // The clear button is an action inside the edit box, so triggering it takes the same path as a
  // click on it.
  Page->FFindClear->trigger();
  EXPECT_EQ(Page->bFind->text(), "");
  EXPECT_FALSE(Page->FFindClear->isVisible());
  EXPECT_TRUE(Page->IsRowShown(&Row("SlowConnection")));
}

TEST_F(ProjectOptionsFormTest, SavingLoadingAndTheGlobalDefaultsSaySoAndADamagedFileChangesNothing) {
  const std::string file = FProjects + "opts.xml";
  // Stands in for the file dialog and ignores its argument, so saving and loading get the same
  // name. It captures the local string by reference, which works because the string lives until
  // the test ends.
  Page->AskFileName = [&](bool) { return file; };
  Options.LoadOptions()->CommandTimeout = 77;
  Page->bSaveOptions->click();
  EXPECT_EQ(LastToast(), "Success - Options saved to " + file);

  // The value is moved away from 77 after the save, so finding 77 again can only come from the
  // file.
  Options.LoadOptions()->CommandTimeout = 5;
  Page->bLoadOptions->click();
  EXPECT_EQ(LastToast(), "Your new options have been loaded");
  EXPECT_EQ(Options.LoadOptions()->CommandTimeout, 77);
  EXPECT_EQ(Row("CommandTimeout").IntResult, 77);

  const std::string damaged = FProjects + "damaged.xml";
  // The stream is a temporary and closes at the end of this statement, so the broken text is on
  // disk before the load button is clicked.
  std::ofstream(damaged) << "<Options><LoadOptions";
  Page->AskFileName = [&](bool) { return damaged; };
  // 33 differs from the saved 77, so a load that wrote part of its values, or went back to an
  // earlier set, would show.
  Options.LoadOptions()->CommandTimeout = 33;
  Page->bLoadOptions->click();
  EXPECT_NE(LastToast().find(damaged), std::string::npos) << LastToast();
  EXPECT_EQ(Options.LoadOptions()->CommandTimeout, 33);

  Page->AskFileName = [&](bool) { return FProjects + "missing-folder/x.xml"; };
  const std::string before = LastToast();
  Page->bSaveOptions->click();
  EXPECT_EQ(LastToast(), before) << "no folder: nothing happens";

  // With this callback set, the answer comes from the test and no dialog opens. The test of the
  // dialog itself leaves it unset.
  Page->ConfirmGlobalDefault = [] { return true; };
  Page->bMakeDefault->click();
  EXPECT_EQ(LastToast(), "Global options have been saved");
  EXPECT_EQ(Options.ExternalFolder, FManager->Preferences()->LarchFolders()->ProjectFolder);
}

// The help box follows the focused option; Ctrl+F in the grid goes to the filter box, whose clear
// button shows once it filters; the Value column takes 35 %; Revert brings the defaults back;
// a save that cannot be written says so.
TEST_F(ProjectOptionsFormTest, HelpFilterKeysValueColumnRevertAndAFailedSave) {
  TOptionDisplay& row = Row("TransactionIsolation");
  Page->FocusRow(&row);
  EXPECT_EQ(Page->mHelp->toPlainText().toStdString(), row.HelpText);
  EXPECT_FALSE(row.HelpText.empty());

  Page->VT->setFocus();
  QTest::keyClick(Page->VT, Qt::Key_F, Qt::ControlModifier);
  // focusWidget() of the window reports the child that holds the focus within that window even
  // when the window is not the active one, as can happen offscreen.
  EXPECT_EQ(Page->window()->focusWidget(), Page->bFind);
  EXPECT_FALSE(Page->FFindClear->isVisible());
  QTest::keyClicks(Page->bFind, "timeout");
  QTest::keyClick(Page->bFind, Qt::Key_Return);
  EXPECT_TRUE(Page->FFindClear->isVisible());
  EXPECT_EQ(Page->window()->focusWidget(), Page->VT) << "Enter filters and goes back to the grid";

  Page->resize(800, 600);
  QCoreApplication::processEvents();
  // The product is cut down to a whole number: a viewport 601 pixels wide gives 210.35, so the
  // column is 210.
  EXPECT_EQ(Page->VT->columnWidth(1), int(Page->VT->viewport()->width() * 0.35));

  // A factory default (the column order is not preserved) comes back.
  if (Row("PreserveColumnOrder").StrResult == "No")
    Click("PreserveColumnOrder");
  ASSERT_EQ(Row("PreserveColumnOrder").StrResult, "Yes");
  Page->bRevert->click();
  EXPECT_EQ(Row("PreserveColumnOrder").StrResult, "No") << "the defaults come back, shown";
  EXPECT_FALSE(Options.TableOptions()->PreserveColumnOrder);
  EXPECT_EQ(Options.ExternalFolder, FManager->Preferences()->LarchFolders()->ProjectFolder);

  // The folder exists but the name is a folder: the write fails.
  Page->AskFileName = [this](bool) { return FProjects; };
  Page->bSaveOptions->click();
  EXPECT_EQ(LastToast(), "Failed to save options");
}

// "Make Global Default" asks first, in the program's own confirmation dialog: No saves nothing,
// Yes writes the defaults; a folder the defaults cannot be written to is named in the toast.
TEST_F(ProjectOptionsFormTest, MakeGlobalDefaultAsksFirstAndSaysWhyItCouldNotSave) {
  struct TSeen {
    std::string Title, Text;
  };
  // The confirmation blocks inside click(), so the answer has to be scheduled before the button is
  // clicked. Seen is captured by reference and must stay alive until the dialog has closed.
  auto answer = [](TModalResult Result, TSeen& Seen) {
    // The function holds a shared pointer to itself so that it can schedule another try, which
    // makes a cycle. Emptying it after the answer breaks that cycle; the timer runs its own copy,
    // so the call in progress is not affected.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, Result, &Seen] {
      TfStdDlg* dialog = Dlg().DialogForm();
      if (!dialog || !dialog->isVisible()) {
        // The first timer may fire before the dialog is up, so the search repeats every 5 ms until
        // a visible one is found.
        QTimer::singleShot(5, *poll);
        return;
      }
      Seen.Title = dialog->windowTitle().toStdString();
      // All label texts are joined without separators in the order Qt finds them, which is why the
      // checks search for sentences instead of comparing the whole text.
      for (QLabel* label : dialog->findChildren<QLabel*>())
        Seen.Text += label->text().toStdString();
      SetModalResult(dialog, Result);
      *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
  };
  const std::string defaults = (std::filesystem::path(FManager->Preferences()->LarchFolders()->ProjectFolder) /
                                DefaultOptionsFileName(Options.OptionsType()))
                                   .string();
  TSeen no;
  answer(mrNo, no);
  // Toasts stay on the stack, so "nothing was said" is checked by an unchanged count rather than
  // by an empty stack.
  const int toasts = TfToast::StackCount();
  Page->bMakeDefault->click();
  EXPECT_EQ(no.Title, "Create New Global Options");
  EXPECT_NE(no.Text.find("Save the current project options as the new Global Default Project Options."),
            std::string::npos) << no.Text;
  EXPECT_NE(no.Text.find("All new projects will use these options."), std::string::npos) << no.Text;
  EXPECT_EQ(TfToast::StackCount(), toasts) << "No saves nothing";
  EXPECT_FALSE(std::filesystem::exists(defaults));

  TSeen yes;
  answer(mrYes, yes);
  Page->bMakeDefault->click();
  EXPECT_EQ(LastToast(), "Global options have been saved");
  EXPECT_TRUE(std::filesystem::exists(defaults)) << defaults;

  FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects + "/no-such-folder";
  TSeen again;
  answer(mrYes, again);
  Page->bMakeDefault->click();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // message begins with this text.
  EXPECT_EQ(LastToast().rfind("Could not save the global options", 0), 0u) << LastToast();
  EXPECT_NE(LastToast().find("no-such-folder"), std::string::npos) << "the reason follows";
}

// A new look reaches the grid by itself: it takes the colour layout's grid colours for that
// look (before, a switch to the dark look left the light look's white grid).
TEST_F(ProjectOptionsFormTest, ANewLookRecoloursTheGrid) {
  SetColorList(MakeStartColorList(FProjects));
  // Starts from the light look and colours the grid once by hand. The loop never calls
  // SetAllColors, so each later change of colour must come from the page itself; dark comes first
  // to make the first step a real change.
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  Page->SetAllColors();
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The expected colour is looked up after the switch, so it is the one the colour list gives
    // for the look now in use.
    EXPECT_EQ(Page->VT->palette().color(QPalette::Active, QPalette::Base),
              ToQColor(ColorList()->BGColor("Grid", "Normal")));
    EXPECT_TRUE(Page->VT->styleSheet().contains(ToQColor(ColorList()->BGColor("Grid", "Hot")).name()));
  }
  // Style and colour list belong to the whole process, so both are put back for the tests that
  // follow.
  ASSERT_TRUE(ApplyStyle(kSystemStyleName));
  SetColorList(nullptr);
}

} // namespace
} // namespace ui
} // namespace orv
