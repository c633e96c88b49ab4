#pragma once
// TTabCloser: the closing of the tab manager's tabs. A tab the user closes is hidden at once and
// freed by a later clean-up pass once its form allows; a tab whose form still works (a command
// runs, a browser is ending) waits for the form's report that it has ended, with the clean-up
// timer as the fallback, and never in a loop that runs the window's events from in here. It
// also closes a project's related tabs, every tab as the program ends, and says when the last
// one has gone.

#include "project/project_types.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orv {

class TProjectListItem;
class TTabBarItem;
class TTabItem;
class TTabManager;
class TTabTimer;

class TTabCloser {
public:
  explicit TTabCloser(TTabManager& Tabs);
  ~TTabCloser();
  TTabCloser(const TTabCloser&) = delete;
  TTabCloser& operator=(const TTabCloser&) = delete;

  /// How long a browser tab's close waits for its browser to report its end.
  static constexpr int kBrowserCloseWaitMs = 10000;
  /// The clean-up pass's interval, and its interval while a tab waits for its form's end.
  static constexpr int kClearTimerMs = 20000;
  static constexpr int kRetryTimerMs = 100;

  // ---- The user's close, as the tab bar reports it ----
  void DoTabCloseQuery(TTabBarItem* Item, bool& CanClose);
  /// Hides the tab at once; the clean-up pass frees it.
  void DoTabClosed(TTabBarItem* Item);
  void DoCloseTab(TTabBarItem* Item);
  void CloseSelectedTab();
  void CloseTabByItem(TProjectListItem* AProjectItem, TTabType ATabType);
  void CloseRelatedTabs(TProjectListItem* AProjectItem, bool IncEdit, bool DoAll);

  // ---- Closing from code ----
  /// True when the tab is gone (or there was nothing to close). False when its form refused
  /// (DoWait false: the close can be tried again) or still works (DoWait true, or a browser
  /// that has not ended yet): the tab then waits for its form's end and goes on its own.
  bool CloseTabItem(TTabBarItem* ATabItem, bool DoWait);
  /// The clean-up pass: frees every closed tab whose form allows it. A pass asked for while
  /// one runs (a form's callback) runs again after it, never inside it.
  void ClearClosedTabs();
  void DoClearClosed();
  /// Closes every tab but the project manager's, last first; false at the first one that
  /// refuses or still works (it can be tried again).
  bool CloseActiveTabs();
  /// Closes every tab, the project manager's last, as the program ends. True when all have
  /// gone; else the tabs whose forms still work go as they end, and OnAllClosed is called once
  /// the last has.
  bool CloseAll();
  /// Asks every running work tab whether the program may close (a running script is shown
  /// first); false when one refuses.
  bool CheckApplicationCanClose();
  /// The program's close has started: nothing new starts from here on.
  bool SetApplicationClosed();
  bool ClosingApplication() const { return FClosingApplication; }
  /// CloseAll has started and not every tab has gone yet.
  bool ClosingAll() const { return FClosingAll; }
  /// A tab closes whatever its form says (the user insisted, or the program must end).
  bool ForceShutdown = false;
  /// Once CloseAll has closed the last tab.
  std::function<void()> OnAllClosed;

  /// A form reports that it has ended: its browser closed, or its command's end arrived. The
  /// tabs that wait for their forms are tried again, on a later turn of the main thread (never
  /// inside the form that reports).
  void ReportEnded();
  /// The same at once, from outside any form.
  void FormEnded();
  /// The tab's bar item goes (the manager frees the tab): it is no longer waited for.
  void Forget(const TTabBarItem* Item, const TTabItem* Tab);

  /// The closed tabs the clean-up pass still has to free.
  const std::vector<TTabBarItem*>& TabRemove() const { return FTabRemove; }
  /// Replaces the clean-up timer (the window's runs on its event loop).
  void SetTimer(std::unique_ptr<TTabTimer> Timer);
  TTabTimer* Timer() const { return FTimer.get(); }
  /// Starts the clean-up timer's interval again (a tab was selected).
  void RestartTimer();
  /// The manager goes: the timer stops, and a last pass frees what it can.
  void ShutDown();

private:
  enum class TOutcome { oGone, oWaiting, oRefused };
  TOutcome TryClose(TTabBarItem* Item, TTabItem& Tab, bool Wait);
  TOutcome CloseBrowser(TTabBarItem* Item, TTabItem& Tab);
  bool FormMayClose(TTabItem& Tab);
  /// An import tab closed before its project was saved: its entry, which names a file no save
  /// wrote, is deleted from the list.
  void DropUnsavedImport(TTabType Type, TProjectListItem* Entry);
  void Await(TTabBarItem* Item);
  bool IsAwaited(const TTabBarItem* Item) const;
  void CloseFirstOfType(TProjectListItem* Entry, TTabType Type);
  void EnableTimer(bool Value);
  /// The timer's interval: short while a tab waits for its form's end.
  void TimeTheNextPass();
  /// CloseAll's work once a waited-for tab has gone: the tabs left, then the all-closed report.
  void ContinueClosingAll();
  std::chrono::steady_clock::time_point Now() const;

  TTabManager& FTabs;
  /// What a posted end report holds of the closer: it finds nothing once the closer has gone.
  std::shared_ptr<TTabCloser*> FSelf;
  std::unique_ptr<TTabTimer> FTimer;
  std::vector<TTabBarItem*> FTabRemove;
  /// The tabs whose close waits for their forms' end.
  std::vector<TTabBarItem*> FAwaited;
  /// When a closing browser tab goes without its browser's end report.
  std::map<const TTabItem*, std::chrono::steady_clock::time_point> FBrowserDeadlines;
  bool FPassRunning = false;
  bool FPassAgain = false;
  bool FClosingApplication = false;
  bool FClosingRelated = false;
  bool FClosingAll = false;
};

} // namespace orv
