#pragma once
// TSchemaViewCustomTabs: the schema view's custom tabs, the query and document tabs a project
// keeps. It is the custom tab manager's host (ICustomTabHost): it makes their bar tabs and
// details panels through the view, sets them up on each load, saves them before a refresh and
// at close (joining the save's worker), runs the automatic save's timer, and answers the commands
// of the tab-management drop-down (dpTabsMgmt). What it needs of the view is
// TSchemaViewCustomTabsHost.

#include "ui/schema/custom_tab_host.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QTimer;
class QWidget;

namespace orv {
class TBaseProject;
class TBaseSchema;
class TCustomTabMgr;
class TCustomTabsRunner;
class TMainThreadQueue;
class TPreferences;
} // namespace orv

namespace orv::ui {

class TfSchemaDetails;
class TKivoPanelButton;
class TLTabBar;
class TLTabBarItem;
class TTabsMgmtPanel;

/// What the custom tabs ask of the schema view they belong to.
class TSchemaViewCustomTabsHost {
public:
  virtual ~TSchemaViewCustomTabsHost() = default;
  /// The view is being destroyed: a load still running makes no tabs.
  virtual bool TabsViewGone() const = 0;
  /// The view closes (or is destroyed).
  virtual bool TabsViewClosing() const = 0;
  /// The tree is loaded (and, with CheckPending, no load is pending).
  virtual bool TabsTreeReady(bool CheckPending) const = 0;
  /// The view is reloading for a refresh: the tabs come back from the copy kept before it.
  virtual bool TabsRefreshing() const = 0;
  /// A details form in query mode, the view's, for a custom tab (Query false for a document).
  virtual TfSchemaDetails* MakeTabPanel(bool Query) = 0;
  /// The bar tab of Panel, known to the view's tab handling.
  virtual TLTabBarItem& AddPanelTab(const std::string& Caption, int Tag, TfSchemaDetails* Panel) = 0;
  /// The bar tab goes: the view forgets its form.
  virtual void ForgetPanelTab(const TLTabBarItem* Item) = 0;
  /// "Schema Details", selected when a selected custom tab closes.
  virtual TLTabBarItem* DetailsBarTab() const = 0;
  virtual TBaseSchema* TabsSchema() const = 0;
  virtual TBaseProject* TabsProject() const = 0;
  virtual TPreferences* TabsSettings() const = 0;
  /// The tree takes the focus when it is shown.
  virtual void FocusTree() = 0;
  /// The automatic save's clock in milliseconds.
  virtual int64_t TabsClockMs() const = 0;
};

class TSchemaViewCustomTabs : public ICustomTabHost {
public:
  /// Bar is the view's tab bar, Root its widget (the parent of the timer and the drop-down),
  /// MgmtButton the tab-management drop-down's button; Alive goes false when the view closes.
  TSchemaViewCustomTabs(TSchemaViewCustomTabsHost& Host, TMainThreadQueue& Queue, TLTabBar& Bar, QWidget* Root,
                        TKivoPanelButton* MgmtButton, std::weak_ptr<bool> Alive);
  ~TSchemaViewCustomTabs() override;
  TSchemaViewCustomTabs(const TSchemaViewCustomTabs&) = delete;
  TSchemaViewCustomTabs& operator=(const TSchemaViewCustomTabs&) = delete;

  /// Makes the manager, the automatic save's timer and the tab-management drop-down on the
  /// first load; loads the project's saved tabs, or after a refresh rebuilds those it had.
  void Setup();
  /// Saves the tabs of a project that keeps them and waits for it, pauses the automatic save,
  /// keeps a copy of the tabs for the reload and closes them.
  void SaveBeforeRefresh();
  /// Saves the tabs of a project that keeps them and waits for the save (once per close).
  void SaveOnClose();
  /// Stops the timer, waits for a running load or save and closes every custom tab.
  void End();
  void DoLoad();
  void DoSave();
  void DoClearAll();
  void SetPersist(bool TurnOn);
  /// One turn of the automatic save's timer.
  void TimerTick();

  /// Nil before the first load.
  TCustomTabMgr* Manager() const { return FCustomTabs.get(); }
  TCustomTabsRunner* Runner() const { return FCustomTabsRunner.get(); }
  bool Running() const;
  TTabsMgmtPanel* MgmtPanel() const { return FTabsMgmt; }
  /// The bar tab and details panel of a custom tab's id; 0 and nil for none.
  TLTabBarItem* BarTab(int TabID) const;
  TfSchemaDetails* Panel(int TabID) const;
  int IDOf(const TLTabBarItem* Item) const;

  // ICustomTabHost
  int AddBarTab(const std::string& Name, bool IsDocument) override;
  int BarTabIndex(int TabID) const override;
  int BarTabCount() const override;
  std::string BarTabCaption(int TabID) const override;
  void SetBarTabCaption(int TabID, const std::string& Caption) override;
  void MoveBarTab(int TabID, int Index) override;
  void SetBarTabKind(int TabID, bool IsDocument) override;
  void PushText(int TabID, const std::string& Text, bool IsDocument) override;
  bool LoadVirtualFile(int TabID, const std::string& Path, bool IsDocument, std::function<void()> Done) override;
  TPulled PullText(int TabID) override;
  void CloseTab(int TabID) override;
  void SelectBarTab(int TabID) override;

private:
  struct TCustomBarTab {
    TLTabBarItem* Item = nullptr;
    TfSchemaDetails* Panel = nullptr;
  };
  void InstallHooks();
  void SetupMgmtPanel();
  void MakeRunner();
  void SetupSaveTimer();
  void ShowTab(TLTabBarItem* Item);
  void CloseBarTab(TLTabBarItem& Item);
  void RunEnded();
  void CloseAll();
  std::string HintFor(bool IsDocument) const;

  TSchemaViewCustomTabsHost& FHost;
  TMainThreadQueue& FQueue;
  TLTabBar* FTabBar = nullptr;
  QWidget* FRoot = nullptr;
  TKivoPanelButton* FMgmtButton = nullptr;
  std::weak_ptr<bool> FAlive;
  // The manager, its file's runs, the automatic save and the bar tabs by id.
  std::unique_ptr<TCustomTabMgr> FCustomTabs;
  std::unique_ptr<TCustomTabsRunner> FCustomTabsRunner;
  QTimer* FCustomTabsSaveTimer = nullptr;
  TTabsMgmtPanel* FTabsMgmt = nullptr;
  std::map<int, TCustomBarTab> FCustomBarTabs;
  int FLastCustomTabID = 0;
  bool FCustomTabsCloseSaved = false;
};

} // namespace orv::ui
