/*
 * Lets tests drive the tab manager without a window and look at what it asked for. Selecting or
 * closing a tab on the bar calls the manager's events directly, while the messages it posts pile
 * up in the shell until the test hands them over. Commands start no thread: they are recorded with
 * their callbacks, and the test plays the controller by delivering a result for a call's index.
 * The factory's forms answer as the test has set them and can raise from one chosen member.
 * Nothing arrives by itself, so the test decides the order of messages and results.
 */
#pragma once
// Test doubles of the window side of the tab manager: a tab bar, the window's services, the
// controller's command port and a form factory whose forms can refuse to close or keep a
// thread running.

#include "app/control_unit.h"
#include "app/tab_model.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::test {

// Owns its items; the selected item and the event receiver are plain pointers into objects held
// elsewhere or in the list.
class TFakeTabBar : public TTabBarView {
public:
  void SetEvents(TTabBarEvents* Events) override { FEvents = Events; }
  int Count() const override { return static_cast<int>(FItems.size()); }
  // Index is not checked and must lie between 0 and Count() - 1.
  TTabBarItem* Item(int Index) const override { return FItems[static_cast<size_t>(Index)].get(); }
  int IndexOf(const TTabBarItem* Item) const override {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i].get() == Item)
        return static_cast<int>(i);
    return -1;
  }
  TTabBarItem* AddTab(const std::string& Caption, int Position) override {
    auto item = std::make_unique<TTabBarItem>();
    item->Caption = Caption;
    // The item lives on the heap, so this pointer stays valid after the move and while the list
    // grows, until Delete frees the item.
    TTabBarItem* raw = item.get();
    // With five tabs, position 2 inserts before the present third tab, while -1, 5 and 9 all
    // append.
    const size_t at = Position < 0 || Position > Count() ? FItems.size() : static_cast<size_t>(Position);
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return raw;
  }
  void Delete(TTabBarItem* Item) override {
    // Cleared before the item is freed, so that SelectedTab cannot return a dead pointer. No
    // selection event is raised for it.
    if (FSelected == Item)
      FSelected = nullptr;
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                [Item](const std::unique_ptr<TTabBarItem>& I) { return I.get() == Item; }),
                 FItems.end());
  }
  TTabBarItem* SelectedTab() const override { return FSelected; }
  void SetSelectedTab(TTabBarItem* Item) override {
    // Selecting the selected tab again raises no events.
    if (Item == FSelected)
      return;
    // The receiver may refuse by clearing this flag; the old selection then stands and
    // DoTabSelected is not called.
    bool allow = true;
    if (FEvents)
      FEvents->DoTabSelecting(Item, allow);
    if (!allow)
      return;
    // Set between the two events: the first still sees the old tab as selected, the second already
    // the new one.
    FSelected = Item;
    if (FEvents)
      FEvents->DoTabSelected(Item);
  }
  void Repaint() override { ++Repaints; }
  /// The user's close button: the close query, then the close when allowed.
  bool UserClose(TTabBarItem* Item) {
    bool allow = true;
    // Events must have been set, as there is no null check here. The item stays in the bar until
    // Delete is called for it.
    FEvents->DoTabCloseQuery(Item, allow);
    if (allow)
      FEvents->DoTabClosed(Item);
    return allow;
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& item : FItems)
      out.push_back(item->Caption);
    return out;
  }
  int Repaints = 0;

private:
  std::vector<std::unique_ptr<TTabBarItem>> FItems;
  TTabBarItem* FSelected = nullptr;
  TTabBarEvents* FEvents = nullptr;
};

class TFakeShell : public TTabShell {
public:
  // Stored only, so a test can count, reorder or drop messages before delivering them.
  void PostMessage(const TPostedMessage& Message) override { Posted.push_back(Message); }
  void Toast(const std::string& Text, int) override { Toasts.push_back(Text); }
  void CloseMainWindow() override { ++MainWindowCloses; }
  bool IsCtrlDown() const override { return CtrlDown; }
  bool IsDimActive() const override { return DimActive; }
  bool BrowserInitialized() const override { return BrowserReady; }
  bool InitializeBrowser() override {
    // Counts failed attempts too, so a test can tell whether the browser is tried again after a
    // failure.
    ++BrowserStarts;
    BrowserReady = BrowserAvailable;
    return BrowserAvailable;
  }
  int Count(TTabMessage Message) const {
    return static_cast<int>(std::count_if(Posted.begin(), Posted.end(),
                                          [Message](const TPostedMessage& M) { return M.Message == Message; }));
  }
  /// Hands the posted selections to the tab manager, as the window's handler does.
  void DeliverSelections(TTabManager& Tabs) {
    std::vector<TPostedMessage> pending;
    // Taking the messages out first keeps the loop off a list that handling a selection may add
    // to; selections posted meanwhile wait for the next call.
    pending.swap(Posted);
    for (const TPostedMessage& message : pending) {
      if (message.Message == TTabMessage::SelectTab)
        Tabs.FromMasterSelectTab(message.Item);
      else
        Posted.push_back(message);
    }
  }
  std::vector<TPostedMessage> Posted;
  std::vector<std::string> Toasts;
  bool CtrlDown = false;
  bool DimActive = false;
  bool BrowserAvailable = true;
  bool BrowserReady = false;
  int BrowserStarts = 0;
  int MainWindowCloses = 0;
};

/// The controller's commands as calls to look at; the test delivers their results.
class TFakeCommands : public TTabCommandPort {
public:
  struct TCall {
    int TabID = 0;
    TCUAction Action = TCUAction::taRunProject;
    std::string File;
    // Not owned: the project must live until the test has finished with the call.
    TBaseProject* Project = nullptr;
    TConnectSide Side = TConnectSide::csiBoth;
    TControlCallback CallBack;
    TFlowControlCallback Flow;
  };
  explicit TFakeCommands(TControlUnit& Control) : FControl(Control) {}
  std::shared_ptr<TActionThread> CmdEvent(int TabID, TCUAction Action, const std::string& AProjectName,
                                          TProjectType, TConnectSide AForSide, TControlCallback CallBack,
                                          TFlowControlCallback AFlowCallback) override {
    Calls.push_back({TabID, Action, AProjectName, nullptr, AForSide, std::move(CallBack), std::move(AFlowCallback)});
    // No thread exists, so there is none to return; the recorded callbacks are the only way a
    // result comes back.
    return nullptr;
  }
  std::shared_ptr<TActionThread> ReplayCmd(int AID, TCUAction Action, TBaseProject* AProject,
                                           TConnectSide AForSide, TControlCallback CallBack,
                                           TFlowControlCallback AFlowCallback) override {
    // A replay works on a project already loaded, so it records the project and leaves the file
    // name empty.
    Calls.push_back({AID, Action, std::string(), AProject, AForSide, std::move(CallBack), std::move(AFlowCallback)});
    return nullptr;
  }
  void ConnectCommand(TCUAction Action, const TObject*, TControlCallback CallBack) override {
    // The tab ID -1 marks a connection command, and Deliver chooses its route by it.
    Calls.push_back({-1, Action, std::string(), nullptr, TConnectSide::csiBoth, std::move(CallBack), nullptr});
  }
  /// Delivers a result of call Index as the controller does: through the default command
  /// callback when one is installed and the call was a connection command.
  bool Deliver(size_t Index, TStatusResult Status, const TBaseProject* Project = nullptr,
               TCommandData Data = TCommandData()) {
    // Set by the callback when it wants the command to stop, and returned so that the test can
    // check it.
    bool cancel = false;
    // An index without a recorded call throws std::out_of_range.
    TCall& call = Calls.at(Index);
    // The default callback receives the command's own callback and decides whether to pass the
    // result on. All other calls go straight to their callback, and one without a callback
    // delivers nothing and returns false.
    if (call.TabID == -1 && FControl.DefaultCmdActionCallback)
      FControl.DefaultCmdActionCallback(call.CallBack, call.Action, call.Side, Data, Project, Status, cancel);
    else if (call.CallBack)
      call.CallBack(call.TabID, call.Action, call.Side, Data, Project, Status, cancel);
    return cancel;
  }
  std::vector<TCall> Calls;

private:
  TControlUnit& FControl;
};

/// A form whose answers a test sets.
class TTestForm : public TTabForm {
public:
  explicit TTestForm(TTabType Type) : FType(Type) {}
  void Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*, TStatusResult,
            bool& DoCancel, int64_t, int64_t) override {
    // Recorded before the failure, so a test can see that the text arrived even though the form
    // raised.
    Flows.push_back(Msg);
    if (FailIn == "Flow") {
      // Set before raising, so a test can check that a failing form's wish to cancel is dropped.
      DoCancel = true;
      throw std::runtime_error("the form's label is gone");
    }
  }
  bool ThreadRunning() const override {
    if (FailIn == "ThreadRunning")
      throw std::runtime_error("the form's thread state is gone");
    return TTabForm::ThreadRunning();
  }
  void Hide() override {
    // The base class hides the form first: it is hidden even when the call then raises.
    TTabForm::Hide();
    if (FailIn == "Hide")
      throw std::runtime_error("the form could not hide");
  }
  void ThreadDone(int, TCUAction, TConnectSide, TCommandData&, const TBaseProject*, TStatusResult AStatus,
                  bool&) override {
    Results.push_back(AStatus);
    // A delivered result also ends the form's running state, as a finished command would.
    FThreadRunning = false;
  }
  bool CloseQuery() override { return !RefuseClose; }
  void Close() override {
    // Counted before the failure, so attempts that raise count too.
    ++Closes;
    if (FailIn == "Close")
      throw std::runtime_error("the form could not close");
  }
  TBaseProject* GetCurrentProject() const override { return Project; }
  bool IsBrowser() const override { return FType == TTabType::ttPrint || FType == TTabType::ttHelp; }
  TReadyState ReadyState() const override { return State; }
  bool IsScriptForm() const override { return FType == TTabType::ttScript || FType == TTabType::ttDataScript; }
  bool IsEditor() const override { return FType == TTabType::ttProjectEdit; }
  void StopAutoSave() override { ++AutoSaveStops; }

  TTabType FType;
  /// The member that raises: "Flow", "ThreadRunning", "Hide" or "Close"; empty: none.
  std::string FailIn;
  bool RefuseClose = false;
  int Closes = 0;
  /// How often the form was told not to save itself as it closes.
  int AutoSaveStops = 0;
  TBaseProject* Project = nullptr;
  // Closed by default, so a close has no browser to wait for; a test sets rsClosing to keep the
  // tab waiting.
  TReadyState State = TReadyState::rsClosed;
  std::vector<std::string> Flows;
  std::vector<TStatusResult> Results;
};

class TTestFactory : public TTabFormFactory {
public:
  std::unique_ptr<TTabForm> MakeForm(TTabType Type, TTabItem& Tab) override {
    if (Type == TTabType::ttNA)
      return nullptr;
    std::unique_ptr<TTabForm> form;
    // The project manager gets the real form class, so a cast of its form to TTestForm gives null.
    if (Type == TTabType::ttProjectMgr)
      form = std::make_unique<TProjectManagerForm>();
    else
      form = std::make_unique<TTestForm>(Type);
    Made.push_back({&Tab, form.get()});
    return form;
  }
  // Plain pointers to forms handed over to the tabs: an entry is valid only while its tab and form
  // live.
  std::vector<std::pair<TTabItem*, TTabForm*>> Made;
};

} // namespace orv::test
