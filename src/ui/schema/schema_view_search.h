#pragma once
// TSchemaViewSearch: the schema view tab's search and filter: the search box (Enter filters,
// Shift+Enter on names only, Ctrl+Enter searches, the clear button), the case and
// regular-expression switches, the quick text filter (kept in the filter list while no item
// filter panel keeps it), the filter panel's drop-down, the filter run of message 35073 with
// the summary above the tree, and the filter list's export. The view builds the widgets and
// hands them over; what the search needs of the view is TSchemaViewSearchHost.

#include <functional>
#include <memory>
#include <string>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QWidget;

namespace orv {
class TBaseProject;
class TFilterList;
class TFilterManager;
} // namespace orv

namespace orv::ui {

class TfSchemaTree;

/// What the view asks of its item filter panel: the quick text filter row, its case button and
/// its drop-down. The panel sets these when it is made; while one is unset the search keeps the
/// quick row in the filter list itself.
struct TItemFilterHooks {
  /// Object and Operator are TFilterObject and TFilterOperator ordinals.
  std::function<void(const std::string& Text, int Object, int Operator, bool CaseSensitive)> SetRemoteTextFilter;
  std::function<void()> RemoteClearAll;
  std::function<std::string()> GetRemoteFilter;
  std::function<void(bool Pressed)> SetCaseButton;
  /// Shows (true) or hides the filter drop-down of bFilter; returns whether it is shown now.
  std::function<bool(bool Show)> ShowFilterPanel;
  std::function<bool()> FilterPanelShown;
};

/// What the search asks of the schema view it belongs to.
class TSchemaViewSearchHost {
public:
  virtual ~TSchemaViewSearchHost() = default;
  /// The tree is loaded and no load is pending.
  virtual bool SearchReady() const = 0;
  /// The view is being torn down: the switches change nothing any more.
  virtual bool SearchGone() const = 0;
  virtual TfSchemaTree* SearchTree() const = 0;
  /// The filter list the tree is filtered by; nil before the first load.
  virtual TFilterList* SearchFilter() const = 0;
  virtual TBaseProject* SearchProject() const = 0;
  /// The view's option action of that name (mDeepSearch, mCase, mIgnoreSchema, mRegEx).
  virtual QAction* SearchOption(const char* Name) const = 0;
  virtual QToolButton* RegExButton() const = 0;
  /// The tab's widget: the parent of dialogs and the target of posted messages.
  virtual QWidget* SearchWidget() const = 0;
  /// Runs a step that moves the tree's selection as a walk (its selections are no Ctrl+click).
  virtual void WalkTree(const std::function<void()>& Step) = 0;
  /// The filter was applied to the tree: the details, the group list and the tab follow it.
  virtual void FilterApplied() = 0;
  /// The regular-expression switch reaches the view's panels.
  virtual void RegExSwitched(bool On) = 0;
};

/// The search box and its neighbours, made by the view.
struct TSearchWidgets {
  QLineEdit* Find = nullptr;
  /// The clear button inside the search box.
  QAction* Clear = nullptr;
  /// "Not Found", hidden again by its timer.
  QLabel* NotFound = nullptr;
  QTimer* NotFoundTimer = nullptr;
  /// "Including 1 object of 12" above the tree.
  QLabel* Summary = nullptr;
  /// The marquee bar shown while a filter runs.
  QWidget* Progress = nullptr;
};

class TSchemaViewSearch {
public:
  explicit TSchemaViewSearch(TSchemaViewSearchHost& Host);
  ~TSchemaViewSearch();
  TSchemaViewSearch(const TSchemaViewSearch&) = delete;
  TSchemaViewSearch& operator=(const TSchemaViewSearch&) = delete;

  /// Takes the widgets and hears the search box's keys (Enter and Ctrl+Enter reach the search
  /// before the line edit answers them).
  void Attach(const TSearchWidgets& Widgets);
  /// The summary label, made with the tree's pane after the search box.
  void AttachSummary(QLabel* Summary) { FWidgets.Summary = Summary; }
  QLineEdit* FindEdit() const { return FWidgets.Find; }

  /// Searches the tree with the search box's text (F8, Shift+F8, Ctrl+Enter); a miss shows
  /// "Not Found" for five seconds.
  void FindNext(bool Backwards);
  /// A search has run since the last load: the details panel marks its text.
  bool SearchActive() const { return FSearchActive; }
  void EndSearch() { FSearchActive = false; }
  /// "Not Found" goes (the button row was shown again, and every child with it).
  void HideNotFound();
  /// Enter adds the text filter (an empty box removes it), Ctrl+Enter searches; true consumes.
  bool eFindKeyDown(QKeyEvent* Event);
  void bAddFilterClick(bool ShiftDown);
  void eFindRightButtonClick();
  bool ClearButtonShown() const;
  void SetCaseSensitive(bool On);
  void SetRegEx(bool On);
  /// F4: the filter panel shows, or hides when shown.
  void ToggleFilterPanel();
  /// The filter panel was closed (FromPanel) or the filters are to be applied (false): posts
  /// message 35073 when the panel had been shown or without a panel.
  void bFilterClosed(bool FromPanel);
  /// Applies the filter list to the tree now (message 35073 without its parameters).
  void ApplyFilter();
  /// Message 35073: WParam 1 finds Name in the tree; otherwise the filter is applied and the
  /// summary above the tree is set ("Including 1 object of 12"), hidden when nothing is hidden.
  void ApplyFilterMsg(int WParam, const std::string& Name);
  /// The summary above the tree; empty while it is hidden.
  std::string FilterSummary() const;
  /// After a load: the summary hidden, the switches and the applied text filter as the filter
  /// list holds them.
  void LoadState();
  /// The item filter panel's side of the search box; set by the panel.
  TItemFilterHooks ItemFilter;

private:
  void ShowClearButton(bool Show);
  void ApplyTextFilter(const std::string& Text, int Object);
  void RemoveTextFilter();
  /// The manager of the quick text filter, bound to the current filter list.
  TFilterManager& TextFilterManager();
  std::string TextFilter() const;
  bool OptionChecked(const char* Name) const;

  TSchemaViewSearchHost& FHost;
  TSearchWidgets FWidgets;
  /// The quick text filter while no item filter panel keeps it.
  std::unique_ptr<TFilterManager> FTextFilter;
  bool FSearchActive = false;
  /// The filter panel was shown by F4: its close applies the filter.
  bool FShowingFilter = false;
};

} // namespace orv::ui
