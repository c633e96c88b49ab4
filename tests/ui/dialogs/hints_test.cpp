// The hints: the file's members and round trip, the due rules on an injected clock, form
// names with a numbered suffix, execute hints that stop their action, form hints shown through
// the posted message, and damaged or unwritable files.

#include "core/log_file.h"
#include "platform/safe_file.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_action.h"
#include "ui/dialogs/hints_controller.h"
#include "ui/dialogs/hints_types.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/support/ui_test_support.h"
#include "ui/base/larch_application.h"
#include "ui/base/window_events.h"

#include <QtWidgets/QCheckBox>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace orv::ui {
namespace {

// The fixed present for the tests, counted in days. Both 46000.5 and the offsets used with it are
// plain day arithmetic, so kNow - 0.5 is twelve hours earlier and kNow + 7 a week later.
constexpr TDateTime kNow = 46000.5;

// Reads in binary mode so that line ends come back exactly as stored and a byte-for-byte
// comparison means something. A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement. A caller can
// open the file again at once. Earlier content is replaced.
void WriteText(const std::string& File, const std::string& Text) {
  std::ofstream(File, std::ios::binary) << Text;
}

// Answers the next hint dialog with the button named Button once it shows.
// Each look holds its own copy of what to press, so nothing is left once it is pressed.
void AnswerShownHintDialog(const std::string& Button, bool TickIgnore) {
  // Looks again every 5 ms until a dialog is visible, and has no end of its own. An answer queued
  // for a dialog that never comes stays pending and would press the next one that does.
  TfStdDlg* dialog = Dlg().DialogForm();
  if (!dialog || !dialog->isVisible()) {
    QTimer::singleShot(5, [Button, TickIgnore] { AnswerShownHintDialog(Button, TickIgnore); });
    return;
  }
  // The box is ticked before the button is pressed, because the press ends the dialog and its
  // state is read as it stands then. Dialogs without the box are simply answered.
  if (TickIgnore && dialog->IgnoreBox())
    dialog->IgnoreBox()->click();
  // Button is compared with the object name of the push button, not with its caption.
  dialog->findChild<QPushButton*>(QString::fromStdString(Button))->click();
}

// Must be called before the step that opens the dialog. A hint that asks a question keeps its
// caller waiting inside trigger() or DoActiveForm(), so the answer has to come from a timer that
// fires in the event loop running meanwhile.
void AnswerNextDialog(const std::string& Button, bool TickIgnore = false) {
  QTimer::singleShot(0, [Button, TickIgnore] { AnswerShownHintDialog(Button, TickIgnore); });
}

// Gives each test its own temporary folder, a hints file path in it and a visible main form.
// Actions and widgets that the tests create with FMain as parent are freed with it.
class HintsTest : public testing::Test {
protected:
  void SetUp() override {
    FFile = FFolder.filePath("Larchhints.json").toStdString();
    // Hints refer to forms by object name, so this string is what the tests use as FormName for
    // hints of the main form.
    FMain.setObjectName("fMaster7");
    FMain.resize(1000, 800);
    FMain.show();
    SetDialogMainForm(&FMain);
  }
  // Takes the main form back from the dialog code before FMain is destroyed, then runs the events
  // still queued while the form exists.
  void TearDown() override {
    SetDialogMainForm(nullptr);
    test::ProcessEventsNow();
  }
  // The item stays owned by Mgr. The returned reference lets a test set further members in the
  // same statement or just after.
  THintItem& Add(THintMgr& Mgr, const std::string& Form, THintStyle Style) {
    THintItem& item = *Mgr.AddHint();
    item.FormName = Form;
    item.HintStyle = Style;
    item.Header = "Tip";
    item.Body = "Body of " + Form;
    return item;
  }
  // Writes a file of the hints that Fill adds.
  void WriteHints(const std::function<void(THintMgr&)>& Fill) {
    // Starts from a valid file with no hints, so a second call in the same test replaces the
    // earlier hints instead of adding to them.
    WriteText(FFile, "{\"THintMgr\":[]}");
    THintMgr mgr;
    mgr.SetFilename(FFile);
    mgr.LoadHints();
    Fill(mgr);
    mgr.SaveHints();
  }

  QTemporaryDir FFolder;
  std::string FFile;
  QMainWindow FMain;
};

TEST_F(HintsTest, TheFileHoldsTheEighteenMembersInOrderAndReadsBack) {
  WriteHints([&](THintMgr& mgr) {
    THintItem& a = Add(mgr, "Sales", THintStyle::tsExecute);
    a.ActionName = "aCompare";
    a.ShownCount = 2;
    a.ShowTimes = 5;
    a.UserIgnored = true;
    a.LastShow = 45000.25;
    a.HintShowStyle = THintShow::thsWeek;
    // Quotes and a CR LF pair need escaping in JSON, so this text shows whether the round trip
    // keeps them unchanged.
    a.Body = "Line \"one\"\r\nLine two";
    a.DlgType = THintDlg::thdYesNoCancel;
    a.DlgEventID = 7;
    a.CanUserIgnore = false;
    Add(mgr, "Orders", THintStyle::tsStart).ControlName = "btnGo";
  });
  // The ordered variant keeps the keys as they stand in the file. The plain json type sorts them
  // by name, and the order check below would then say nothing.
  const auto json = nlohmann::ordered_json::parse(ReadText(FFile));
  ASSERT_EQ(json.size(), 1u);
  const auto& items = json.at("THintMgr");
  ASSERT_EQ(items.size(), 2u);
  std::vector<std::string> keys;
  for (auto it = items[0].begin(); it != items[0].end(); ++it)
    keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"ID", "Index", "ActionName", "FormName", "ControlName",
                                            "HintStyle", "ShownCount", "ShowTimes", "UserIgnored",
                                            "LastShow", "HintShowStyle", "OrderID", "Header", "Body",
                                            "AsPlain", "DlgType", "DlgEventID", "CanUserIgnore"}));
  // The two enum members are stored as strings holding the number, while UserIgnored is a real
  // boolean and LastShow a real number. items[0] is still the Sales hint here, because the file
  // keeps the order of adding.
  EXPECT_EQ(items[0]["HintStyle"], "4");
  EXPECT_EQ(items[0]["HintShowStyle"], "3");
  EXPECT_EQ(items[0]["UserIgnored"], true);
  EXPECT_DOUBLE_EQ(items[0]["LastShow"].get<double>(), 45000.25);

  THintMgr back;
  back.SetFilename(FFile);
  back.LoadHints();
  ASSERT_TRUE(back.Active());
  ASSERT_EQ(back.Count(), 2);
  // Sorted by style: the start hint first.
  EXPECT_EQ(back.Item(0)->FormName, "Orders");
  EXPECT_EQ(back.Item(0)->ControlName, "btnGo");
  const THintItem& a = *back.Item(1);
  EXPECT_EQ(a.ActionName, "aCompare");
  EXPECT_EQ(a.HintStyle, THintStyle::tsExecute);
  EXPECT_EQ(a.ShownCount, 2);
  EXPECT_EQ(a.ShowTimes, 5);
  EXPECT_TRUE(a.UserIgnored);
  EXPECT_DOUBLE_EQ(a.LastShow, 45000.25);
  EXPECT_EQ(a.HintShowStyle, THintShow::thsWeek);
  EXPECT_EQ(a.OrderID, 0);
  EXPECT_EQ(a.Body, "Line \"one\"\r\nLine two");
  EXPECT_EQ(a.DlgType, THintDlg::thdYesNoCancel);
  EXPECT_EQ(a.DlgEventID, 7);
  EXPECT_FALSE(a.CanUserIgnore);
  // The name is built from the ID, the form and the action, so an item with ID 1 reads "1.
  // Sales-aCompare".
  EXPECT_EQ(a.DisplayName(), std::to_string(a.ID()) + ". Sales-aCompare");
}

TEST_F(HintsTest, AFileWithoutHintsHoldsAnEmptyArray) {
  // An empty Fill still goes through a load and a save, so the text compared below is the compact
  // form without spaces or a final line end.
  WriteHints([](THintMgr&) {});
  EXPECT_EQ(ReadText(FFile), "{\"THintMgr\":[]}");
}

TEST_F(HintsTest, TheDueTableOnTheInjectedClock) {
  struct TCase {
    THintShow Show;
    // Zero means never shown. A once hint with 0 is due, while one shown 30 days ago is not.
    TDateTime LastShow;
    int ShowTimes;
    TDateTime Next; // relative to now, or absolute when LastShow is set and counts
    bool Due;
  };
  // A due hint has its next showing at or before now. For a limited day hint that is LastShow + 1,
  // so now - 0.5 gives now + 0.5 (not due) and now - 1.5 gives now - 0.5 (due). A week hint adds
  // 7, so now - 3 gives now + 4 and now - 8 gives now - 1. The other rows get fixed offsets from
  // now, such as now + 7 for a hint that is not to show.
  const TCase cases[] = {
      {THintShow::thsOnce, 0, -1, kNow - 1, true},
      {THintShow::thsOnce, kNow - 30, -1, kNow + 7, false},
      {THintShow::thsAlways, kNow - 0.1, -1, kNow - 1, true},
      {THintShow::thsDay, 0, -1, kNow - 2, true},
      {THintShow::thsDay, kNow - 0.5, 3, kNow + 0.5, false},
      {THintShow::thsDay, kNow - 1.5, 3, kNow - 0.5, true},
      {THintShow::thsDay, kNow - 0.5, 0, kNow - 2, true}, // no limit: due at every run
      {THintShow::thsWeek, kNow - 3, 3, kNow + 4, false},
      {THintShow::thsWeek, kNow - 8, 3, kNow - 1, true},
      {THintShow::thsNone, 0, -1, kNow + 7, false},
  };
  THintMgr mgr;
  // Set before any item is asked, since NextShow and IsShowRequired measure against this clock.
  // With a moving clock the exact comparisons would not hold.
  mgr.SetClock([] { return kNow; });
  for (const TCase& c : cases) {
    // Names the failing row by its style, last showing and limit, as all rows share the same two
    // checks.
    SCOPED_TRACE(testing::Message() << int(c.Show) << " " << c.LastShow << " " << c.ShowTimes);
    THintItem& item = *mgr.AddHint();
    item.HintShowStyle = c.Show;
    item.LastShow = c.LastShow;
    item.ShowTimes = c.ShowTimes;
    EXPECT_DOUBLE_EQ(item.NextShow(), c.Next);
    EXPECT_EQ(item.IsShowRequired(), c.Due);
  }
  // Shown this run, ignored, or shown as often as its limit allows: not due.
  THintItem& item = *mgr.AddHint();
  // A newly added hint is due with its default values, which makes each of the following changes
  // the sole reason for a different result.
  EXPECT_TRUE(item.IsShowRequired());
  item.HasShownInSession = true;
  EXPECT_FALSE(item.IsShowRequired());
  item.HasShownInSession = false;
  item.UserIgnored = true;
  EXPECT_FALSE(item.IsShowRequired());
  item.UserIgnored = false;
  item.HintShowStyle = THintShow::thsAlways;
  // With a limit of 2 the first HintWasShown leaves one showing, so the hint is still due. The
  // second reaches the limit, and even the always style no longer helps.
  item.ShowTimes = 2;
  item.HintWasShown(false);
  EXPECT_DOUBLE_EQ(item.LastShow, kNow);
  EXPECT_TRUE(item.IsShowRequired());
  item.HintWasShown(false);
  EXPECT_FALSE(item.IsShowRequired());
  // Sets the count of 2 back, so the limit no longer blocks the hint.
  mgr.ResetUserData();
  EXPECT_TRUE(item.IsShowRequired());
}

TEST_F(HintsTest, AFormWithANumberedSuffixGetsItsHints) {
  THintMgr mgr;
  Add(mgr, "Sales", THintStyle::tsFormHint);
  Add(mgr, "sales", THintStyle::tsPopHint).ActionName = "aRun";
  Add(mgr, "SalesX", THintStyle::tsFormHint);
  Add(mgr, "Sales", THintStyle::tsFormHint).HintShowStyle = THintShow::thsNone;
  // "Sales_3" is looked up as "Sales", and letter case does not matter, so "sales" matches too.
  // "SalesX" is a different form, and the matching hint with the none style is left out, which
  // leaves two of the four.
  const auto hints = mgr.FindHintsToForm("Sales_3");
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0], mgr.Item(0));
  EXPECT_EQ(hints[1], mgr.Item(1));
  // HasActionItem answers for the latest FindHintsToForm call. It is true here because the pop-up
  // hint names an action, and turns false after the search for Orders finds nothing.
  EXPECT_TRUE(mgr.HasActionItem());
  EXPECT_TRUE(mgr.FindHintsToForm("Orders").empty());
  EXPECT_FALSE(mgr.HasActionItem());
}

TEST_F(HintsTest, AnExecuteHintAnsweredNoStopsItsAction) {
  WriteHints([&](THintMgr& mgr) {
    for (const char* action : {"aDrop", "aCompare"}) {
      THintItem& hint = Add(mgr, "fMaster7", THintStyle::tsExecute);
      hint.ActionName = action;
      hint.DlgType = THintDlg::thdYesNo;
    }
  });
  // The controller loads the file as it is built, so the hints have to be written before this
  // line.
  THintController controller(FFile, &FMain, [] { return kNow; });
  ASSERT_TRUE(controller.WatchesForms());
  auto* drop = new TLarchAction("Drop", &FMain);
  // The object name ties the action to the hint's ActionName. The caption "Drop" plays no part in
  // the match.
  drop->setObjectName("aDrop");
  auto* compare = new TLarchAction("Compare", &FMain);
  compare->setObjectName("aCompare");
  int drops = 0, compares = 0;
  QObject::connect(drop, &TLarchAction::Execute, [&] { ++drops; });
  QObject::connect(compare, &TLarchAction::Execute, [&] { ++compares; });
  // Makes the form named in the hints the active one before its actions are triggered.
  controller.DoActiveForm(&FMain);
  AnswerNextDialog("No");
  drop->trigger();
  // Can be checked straight after trigger(), because the question is asked and answered inside
  // that call.
  EXPECT_EQ(drops, 0);
  AnswerNextDialog("Yes");
  compare->trigger();
  EXPECT_EQ(compares, 1);
  // Shown once per run: the next time the action runs without asking.
  drop->trigger();
  // Of the two triggers of this action the first was stopped by No and the second ran, so the
  // count is 1 and not 2.
  EXPECT_EQ(drops, 1);
  controller.HintMgr().SaveHints();
  // A second manager reads the file afresh, so the checks see what was saved and not what the
  // controller holds in memory. The answer No counts as a showing too.
  THintMgr saved;
  saved.SetFilename(FFile);
  saved.LoadHints();
  ASSERT_EQ(saved.Count(), 2);
  EXPECT_EQ(saved.Item(0)->ShownCount, 1);
  EXPECT_DOUBLE_EQ(saved.Item(0)->LastShow, kNow);
  // The test never sets this hook itself. Clearing it while the controller still exists keeps
  // later triggers from going through one that is gone.
  SetActionExecuteHook(nullptr);
}

TEST_F(HintsTest, DontShowAgainStopsAHintOnlyWhenTheUserMayIgnoreIt) {
  WriteHints([&](THintMgr& mgr) {
    // Two hints that differ in CanUserIgnore alone, both answered in the same way below, so a
    // different UserIgnored can come from nothing else.
    for (bool can_ignore : {true, false}) {
      THintItem& hint = Add(mgr, "fMaster7", THintStyle::tsExecute);
      hint.ActionName = can_ignore ? "aMay" : "aMayNot";
      hint.CanUserIgnore = can_ignore;
      hint.HintShowStyle = THintShow::thsAlways;
    }
  });
  THintController controller(FFile, &FMain, [] { return kNow; });
  for (const char* name : {"aMay", "aMayNot"}) {
    auto* action = new TLarchAction(name, &FMain);
    action->setObjectName(name);
  }
  controller.DoActiveForm(&FMain);
  for (const char* name : {"aMay", "aMayNot"}) {
    // Asks for the tick both times. The helper clicks the box if the dialog has one, and for
    // "aMayNot" the request must leave no mark on the hint.
    AnswerNextDialog("OK", /*TickIgnore=*/true);
    FMain.findChild<TLarchAction*>(name)->trigger();
  }
  EXPECT_TRUE(controller.HintMgr().FindActionHint("aMay")->UserIgnored);
  EXPECT_FALSE(controller.HintMgr().FindActionHint("aMayNot")->UserIgnored);
  SetActionExecuteHook(nullptr);
}

TEST_F(HintsTest, AFormHintShowsOnceTheFormIsUpThroughItsMessage) {
  WriteHints([&](THintMgr& mgr) {
    Add(mgr, "Sales", THintStyle::tsFormHint).HintShowStyle = THintShow::thsAlways;
    // Without an event number a setting hint never shows, but counts as shown for the run.
    Add(mgr, "Sales", THintStyle::tsSetting);
  });
  THintController controller(FFile, &FMain, [] { return kNow; });
  // The fixture sets no central widget, so the tab becomes a child of the main window itself,
  // which also frees it.
  auto* tab = new QWidget(FMain.centralWidget() ? FMain.centralWidget() : &FMain);
  tab->setObjectName("Sales_3");
  tab->resize(900, 700);
  tab->show();
  controller.DoActiveForm(&FMain); // the first activation: the main form, no hints of its own
  EXPECT_TRUE(controller.IsStartDone());
  bool answered = false;
  AnswerNextDialog("OK", /*TickIgnore=*/false);
  // Queued after the answer's timer, so it shows that the event loop ran. It writes to a local by
  // reference and must therefore fire before the test returns, which the wait below sees to.
  QTimer::singleShot(0, [&] { answered = true; });
  controller.DoActiveForm(tab);
  // Sorted by style: the setting hint comes first.
  THintItem* setting = controller.HintMgr().Item(0);
  THintItem* form_hint = controller.HintMgr().Item(1);
  ASSERT_EQ(form_hint->HintStyle, THintStyle::tsFormHint);
  EXPECT_TRUE(setting->HasShownInSession);
  // The setting hint is marked for the session without being counted, so the two members must not
  // be treated as one.
  EXPECT_EQ(setting->ShownCount, 0);
  EXPECT_TRUE(form_hint->HasShownInSession);
  // The session mark is already set when DoActiveForm returns, but the count rises only when the
  // posted message is handled and the dialog answered. Hence the wait here.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return form_hint->ShownCount == 1; }));
  EXPECT_TRUE(answered);
  EXPECT_FALSE(form_hint->UserIgnored); // form hints offer no check box
  EXPECT_DOUBLE_EQ(form_hint->LastShow, kNow);
}

// One form hint per activation: of two due ones the first (by style, then order) shows; the
// second shows at the next activation, once the first is no longer due. A file without hints
// leaves the controller watching nothing.
TEST_F(HintsTest, TwoFormHintsShowOneAtEachActivationAndAnEmptyFileWatchesNothing) {
  WriteHints([&](THintMgr& mgr) {
    for (int order : {1, 2}) {
      THintItem& hint = Add(mgr, "Sales", THintStyle::tsFormHint);
      // With the once style the first hint stops being due after its showing, and this is what
      // lets the second one through at the next activation.
      hint.HintShowStyle = THintShow::thsOnce;
      hint.OrderID = order;
    }
  });
  THintController controller(FFile, &FMain, [] { return kNow; });
  auto* tab = new QWidget(FMain.centralWidget() ? FMain.centralWidget() : &FMain);
  tab->setObjectName("Sales");
  tab->resize(900, 700);
  tab->show();
  controller.DoActiveForm(&FMain);
  THintItem* first = controller.HintMgr().Item(0);
  THintItem* second = controller.HintMgr().Item(1);
  ASSERT_EQ(first->OrderID, 1);
  AnswerNextDialog("OK");
  controller.DoActiveForm(tab);
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return first->ShownCount == 1; }));
  // Runs whatever the first activation may still have queued, so that the zero below is not just a
  // showing that has yet to come.
  test::ProcessEventsNow();
  EXPECT_EQ(second->ShownCount, 0) << "one form hint per activation";
  AnswerNextDialog("OK");
  controller.DoActiveForm(tab);
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return second->ShownCount == 1; }));
  EXPECT_EQ(first->ShownCount, 1) << "the first is no longer due";

  // Replaces the file under the first controller, which goes on with the hints it loaded earlier.
  // The new controller reads the empty list.
  WriteHints([](THintMgr&) {});
  THintController empty(FFile, &FMain, [] { return kNow; });
  EXPECT_FALSE(empty.WatchesForms());
}

// A form that records the answers of Yes/No hints (message 16024).
class TAnswerForm : public QWidget {
public:
  using QWidget::QWidget;
  // Modal result and hint of each answer, in order of arrival. The pointers refer to items of the
  // controller's manager and are valid only while that exists.
  std::vector<std::pair<std::intptr_t, THintItem*>> Answers;
  bool event(QEvent* Event) override {
    // The cast below is valid only for this event type, so the type is checked first. Everything
    // else goes on to QWidget, without which the form would not paint or handle input.
    if (Event->type() == EventType(wmHintAnswer)) {
      auto* message = static_cast<TWindowMessageEvent*>(Event);
      Answers.emplace_back(message->WParam, reinterpret_cast<THintItem*>(message->LParam));
      return true;
    }
    return QWidget::event(Event);
  }
};

// The first activation of the main form shows its start hint over it; a setting hint with an
// event number asks its question and the form hears the answer (16024, without the "don't show
// again" flag); a pop-up hint points at its control once no start or form hint has shown, and
// its ticked box stops it for good; ResetUserData makes every hint new again.
TEST_F(HintsTest, StartSettingAndPopUpHintsReachTheirForms) {
  WriteHints([&](THintMgr& mgr) {
    Add(mgr, "fMaster7", THintStyle::tsStart).Header = "Welcome";
    THintItem& setting = Add(mgr, "Sales", THintStyle::tsSetting);
    // A nonzero event number is what makes a setting hint ask. Compare the hint without one above,
    // which is only marked for the session.
    setting.DlgEventID = 20;
    setting.DlgType = THintDlg::thdYesNo;
    THintItem& pop = Add(mgr, "Sales", THintStyle::tsPopHint);
    pop.ControlName = "eFind";
    pop.Body = "Type to filter";
  });
  THintController controller(FFile, &FMain, [] { return kNow; });
  AnswerNextDialog("OK");
  controller.DoActiveForm(&FMain);
  THintItem* start = controller.HintMgr().Item(0);
  ASSERT_EQ(start->HintStyle, THintStyle::tsStart);
  // No events are run between the activation and this check, so the start hint must have been
  // shown and answered within DoActiveForm.
  EXPECT_EQ(start->ShownCount, 1) << "shown over the main form at the first activation";
  EXPECT_TRUE(controller.IsStartDone());

  auto* sales = new TAnswerForm(&FMain);
  sales->setObjectName("Sales_2");
  sales->resize(900, 700);
  auto* find = new QLineEdit(sales);
  // The pop-up hint finds its control by this object name, so the field is created and named
  // before the form is activated.
  find->setObjectName("eFind");
  sales->show();
  AnswerNextDialog("Yes");
  controller.DoActiveForm(sales);
  THintItem* setting = controller.HintMgr().Item(1);
  ASSERT_EQ(setting->HintStyle, THintStyle::tsSetting);
  // The form hears the answer before DoActiveForm returns, and exactly once.
  ASSERT_EQ(sales->Answers.size(), 1u);
  EXPECT_EQ(sales->Answers[0].first, mrYes);
  EXPECT_EQ(sales->Answers[0].second, setting);

  THintItem* pop = controller.HintMgr().Item(2);
  // The pop-up appears later, from the event loop, and does not hold up its caller. The test can
  // therefore work on the window directly instead of queuing an answer.
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return Dlg().DialogForm() && Dlg().DialogForm()->isVisible(); }));
  TfStdDlg* window = Dlg().DialogForm();
  EXPECT_EQ(window->HintPtr, pop);
  ASSERT_NE(window->IgnoreBox(), nullptr);
  // The tick comes before the close, since the closing window passes on the state of its box. No
  // button is needed for it to count.
  window->IgnoreBox()->click();
  window->close();
  test::ProcessEventsNow();
  EXPECT_TRUE(pop->UserIgnored) << "the pop-up's ticked box";
  EXPECT_EQ(pop->ShownCount, 0) << "a pop-up hint counts no showing";

  controller.HintMgr().ResetUserData();
  for (int index = 0; index < controller.HintMgr().Count(); ++index) {
    const THintItem& item = *controller.HintMgr().Item(index);
    EXPECT_EQ(item.ShownCount, 0);
    EXPECT_EQ(item.LastShow, 0);
    EXPECT_FALSE(item.UserIgnored);
  }
}

// A paused controller shows no start, form, setting or pop-up hint, at an activation or later,
// and counts none as shown; an execute hint still asks before its action runs.
TEST_F(HintsTest, APausedControllerShowsOnlyExecuteHints) {
  WriteHints([&](THintMgr& mgr) {
    Add(mgr, "fMaster7", THintStyle::tsStart);
    Add(mgr, "Sales", THintStyle::tsFormHint);
    THintItem& setting = Add(mgr, "Sales", THintStyle::tsSetting);
    setting.DlgEventID = 20;
    setting.DlgType = THintDlg::thdYesNo;
    Add(mgr, "Sales", THintStyle::tsPopHint).ControlName = "eFind";
    THintItem& execute = Add(mgr, "fMaster7", THintStyle::tsExecute);
    execute.ActionName = "aDrop";
    execute.DlgType = THintDlg::thdYesNo;
  });
  THintController controller(FFile, &FMain, [] { return kNow; });
  // Set before the first activation, as that is when the start hint would show.
  controller.SetPaused(true);
  // Any hint dialog that shows is counted and closed, so that a fault cannot hang the test.
  int shown = 0;
  // The watch holds itself only weakly (a strong hold would never be freed), and a timer still
  // pending when the test has moved on finds it stopped.
  auto watch = std::make_shared<std::function<void()>>();
  // Shared by every copy of the watch, so clearing it once stops them all. A copy that fires after
  // the test returns at this flag and never touches shown, which is gone by then.
  auto watching = std::make_shared<bool>(true);
  std::weak_ptr<std::function<void()>> again = watch;
  *watch = [&shown, watching, again] {
    if (!*watching)
      return;
    // The property marks a dialog already counted, so one that is still visible at the next look 5
    // ms later is not counted twice.
    if (TfStdDlg* dialog = Dlg().DialogForm(); dialog && dialog->isVisible() && !dialog->property("counted").toBool()) {
      dialog->setProperty("counted", true);
      ++shown;
      dialog->close();
    }
    // Once the test has released the watch the lock gives null and no further timer is started.
    if (const auto next = again.lock())
      QTimer::singleShot(5, *next);
  };
  QTimer::singleShot(0, *watch);
  controller.DoActiveForm(&FMain);
  auto* sales = new TAnswerForm(&FMain);
  sales->setObjectName("Sales");
  sales->resize(900, 700);
  auto* find = new QLineEdit(sales);
  find->setObjectName("eFind");
  sales->show();
  controller.DoActiveForm(sales);
  // The condition never holds, so events run for the whole wait. This gives hints that are posted
  // or delayed the time to appear.
  test::ProcessEventsUntil([] { return false; }, 300);
  *watching = false;
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(sales->Answers.empty()) << "no setting question";
  // Sorting by style puts the execute hint last, at index 4, so 0 to 3 are the four kinds that a
  // pause holds back.
  for (int index = 0; index < 4; ++index)
    EXPECT_EQ(controller.HintMgr().Item(index)->ShownCount, 0) << index;

  auto* drop = new TLarchAction("Drop", &FMain);
  drop->setObjectName("aDrop");
  int drops = 0;
  QObject::connect(drop, &TLarchAction::Execute, [&] { ++drops; });
  // The Sales form was activated last, while the execute hint belongs to the main form, so that
  // one is made active again.
  controller.DoActiveForm(&FMain);
  // The watch has been stopped by now. Otherwise it could close this dialog before the answer is
  // given.
  AnswerNextDialog("No");
  drop->trigger();
  EXPECT_EQ(drops, 0) << "the execute hint asked, and No stopped the action";
  EXPECT_EQ(controller.HintMgr().Item(4)->ShownCount, 1);
  SetActionExecuteHook(nullptr);
}

TEST_F(HintsTest, ADamagedFileTurnsHintsOffNamesTheFileAndIsKept) {
  const std::string log = FFolder.filePath("orv.log").toStdString();
  ASSERT_TRUE(OpenLog(log, /*Append=*/false, /*NoHeader=*/true));
  // Valid JSON up to the point where it breaks off, with the item, the array and the object all
  // left open, as in a file cut short.
  const std::string damaged = "{\"THintMgr\":[{\"ID\":1,\"FormName\":\"Sales\"";
  WriteText(FFile, damaged);
  {
    // The inner scope ends the controller before the file is compared, so the last check also
    // covers what happens at its destruction.
    THintController controller(FFile, &FMain);
    EXPECT_FALSE(controller.HintMgr().Active());
    EXPECT_EQ(controller.HintMgr().Count(), 0);
    EXPECT_FALSE(controller.WatchesForms());
  }
  // Closes the log so that the complete text is on disk before it is read back.
  WriteLogLine("", /*Close=*/true);
  EXPECT_NE(ReadLogFile(log).find(FFile), std::string::npos);
  EXPECT_EQ(ReadText(FFile), damaged);
}

TEST_F(HintsTest, AFailedSaveInsideAnActionIsReportedOnceAndTheRunGoesOn) {
  WriteHints([&](THintMgr& mgr) {
    THintItem& hint = Add(mgr, "fMaster7", THintStyle::tsExecute);
    hint.ActionName = "aDrop";
    hint.HintShowStyle = THintShow::thsAlways;
  });
  TLarchApplication* app = LarchApp();
  ASSERT_NE(app, nullptr);
  std::vector<std::string> shown;
  // The view writes into a local vector by reference, so it has to be removed before the test
  // returns.
  app->SetErrorView([&](const std::string& Text) { shown.push_back(Text); });
  THintController controller(FFile, &FMain, [] { return kNow; });
  auto* drop = new TLarchAction("Drop", &FMain);
  drop->setObjectName("aDrop");
  int drops = 0;
  QObject::connect(drop, &TLarchAction::Execute, [&] { ++drops; });
  controller.DoActiveForm(&FMain);
  for (int run = 0; run < 2; ++run) {
    // Set again before each run, so that a save in either one meets the failure. The rename is the
    // step that would put the new file in place of the old.
    platform::InjectSafeWriteFault(platform::TSafeWriteFault{platform::TSafeWriteStep::swsRename, EACCES});
    // The hint counts as shown after the first run, so the second opens no dialog in spite of the
    // always style. An answer queued for it would go on looking for one.
    if (run == 0)
      AnswerNextDialog("OK");
    drop->trigger();
  }
  // The fault is shared by the whole process and would otherwise hit the next save, even in
  // another test.
  platform::InjectSafeWriteFault(std::nullopt);
  // The action runs both times, so a failed save neither stops it nor throws out of trigger().
  EXPECT_EQ(drops, 2);
  ASSERT_EQ(shown.size(), 1u);
  // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
  // rest of the message free.
  EXPECT_EQ(shown[0].rfind("Failed to save hints ", 0), 0u) << shown[0];
  SetActionExecuteHook(nullptr);
  app->SetErrorView(nullptr);
}

TEST_F(HintsTest, AFileThatCannotBeWrittenKeepsItsOldVersion) {
  WriteHints([&](THintMgr& mgr) { Add(mgr, "Sales", THintStyle::tsFormHint); });
  const std::string before = ReadText(FFile);
  THintMgr mgr;
  mgr.SetFilename(FFile);
  mgr.LoadHints();
  // Makes the new content differ from the old. Without a change, an overwritten file would look
  // the same as a kept one.
  mgr.Item(0)->ShownCount = 9;
  platform::InjectSafeWriteFault(platform::TSafeWriteFault{platform::TSafeWriteStep::swsRename, EACCES});
  try {
    // Called directly, SaveHints reports the failure by an exception, unlike a save within an
    // action, where the error view gets the message.
    mgr.SaveHints();
    ADD_FAILURE() << "the save should fail";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Failed to save hints ", 0), 0u) << e.what();
  }
  platform::InjectSafeWriteFault(std::nullopt);
  // The failure comes before the new file takes the place of the old, so the earlier text must
  // remain complete, without the count of 9.
  EXPECT_EQ(ReadText(FFile), before);
}

} // namespace
} // namespace orv::ui
