#pragma once
// TfCompareDisplay: one result of the schema compare tab side by side, the source on the left
// and the target on the right. Its tab bar offers the two definition texts, the grids of a
// table's parts and the trigger texts; its title strip names the two objects; its options menu
// keeps its settings in the tab's compare layout.

#include "ui/schema/display_tabs.h"
#include "ui/widgets/sql_highlighter.h"

#include <QtWidgets/QWidget>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QAction;

namespace orv {
class TCompareLayout;
class TCompareResult;
class TFilterList;
class TOptions;
class TPreferences;
class TSchema;
class TScriptManager;
} // namespace orv

namespace orv::ui {

class TLTabBar;
class TLTabBarItem;
class TLarchCmpPanel;
class TDisplayGrids;
class TDisplaySearch;

/// What the display reads of its compare tab.
struct TDisplayHost {
  std::function<TCompareLayout*()> Layout;
  std::function<bool()> Switched;
  std::function<TScriptManager*(bool Target)> ScriptManager;
  /// The user moved a tab: the tab saves its layout.
  std::function<void()> SaveLayout;
};

class TfCompareDisplay : public QWidget {
  Q_OBJECT
public:
  TfCompareDisplay(QWidget* Parent, TDisplayHost Host, TPreferences* Settings);
  ~TfCompareDisplay() override;

  void Initialise(TSchema* Source, TSchema* Target, TOptions* Options);
  void SetTabsMode(TTabsMode Mode) { FTabsMode = Mode; }
  void Load(const std::string& DefinitionA, const std::string& DefinitionB, const TCompareResult* CR);
  /// Forgets the shown result before the tab frees its results: the grids, which read the
  /// result whenever they paint, empty.
  void ClearResult();
  void SetAllColors();
  /// The tab with that ID, nil when none.
  TLTabBarItem* GetTabItem(int ID) const;
  /// Selects the tab with that ID, as a click does.
  void SelectTab(int ID);

  TLTabBar* TabBar() const { return FTabBar; }
  TLarchCmpPanel* Panel() const { return FPanel; }
  std::string SourceTitle() const;
  std::string TargetTitle() const;
  TLocalCompareState CompareState() const { return FCompareState; }
  int LastTabSelected() const { return FLastTabSelected; }
  /// 0: the text page; 1: the grids page.
  int PageIndex() const;
  QMenu* OptionsMenu() const { return FOptions; }
  QAction* OptionAction(const std::string& Name) const;
  /// The captions of the visible tabs, in bar order.
  std::vector<std::string> VisibleTabs() const;
  /// The grids page and the search over both panes.
  TDisplayGrids* Grids() const { return FGrids; }
  TDisplaySearch* Search() const { return FSearch; }
  /// A term both panes highlight until the next load.
  void AddSearchTerm(const std::string& Value, THighlightOperator Oper, bool IgnoreCase);
  /// Checks or unchecks "Use RegEx" and gives the panel that search engine.
  void SetRegExState(bool On);
  /// The terms of the compare filter's definition rows, highlighted until the next load.
  void AddFilterSearchTerms(const TFilterList* Filter);

private:
  void BuildWidgets();
  void TabSelected(TLTabBarItem* Item);
  void ShowTexts(const std::string& Left, const std::string& Right);
  void SetPopOptions();
  void ArrangeTabs(const std::vector<int>& Order);
  int IdOf(const TLTabBarItem* Item) const;
  QAction* AddOption(const char* Name, const char* Caption, bool Checkable, std::function<void(bool)> Handler);
  void WriteLayout(const std::function<void(TCompareLayout&)>& Change);
  /// Both panes draw spaces, tabs and line ends as marks, or not; the menu item follows.
  void ShowSpecialChars(bool On);
  /// Alt+Right / Alt+Left: the next or previous shown tab.
  void StepTab(bool Forward);
  /// After the user chose a tab: the focus to its pane or grid, when it can take it.
  void FocusSelectedPage();

  TDisplayHost FHost;
  TPreferences* FSystemSettings = nullptr;
  TOptions* FOptionsObject = nullptr;
  TTabsMode FTabsMode = TTabsMode::tmoSQLSvr;
  const TCompareResult* FCR = nullptr;
  TLocalCompareState FCompareState = TLocalCompareState::lcsBoth;
  std::string FMasterDefSrc, FMasterDefTgt;
  int FLastTabSelected = 0;
  bool FLoading = false;
  /// The layout's font size has reached the panes (once per display: later results keep the
  /// size the panes have).
  bool FLayoutFontRead = false;
  bool FDestroying = false;
  TLTabBar* FTabBar = nullptr;
  std::array<TLTabBarItem*, kDisplayTabCount> FItems{};
  QStackedWidget* FPages = nullptr;
  QWidget* FTitle = nullptr;
  QLabel* FSourceTitle = nullptr;
  QLabel* FTargetTitle = nullptr;
  TLarchCmpPanel* FPanel = nullptr;
  TDisplayGrids* FGrids = nullptr;
  TDisplaySearch* FSearch = nullptr;
  bool FUseNameOrder = false;
  bool FIgnoreCase = false;
  QToolButton* FOptionsButton = nullptr;
  QMenu* FOptions = nullptr;
  std::vector<std::pair<std::string, QAction*>> FOptionActions;
};

} // namespace orv::ui
