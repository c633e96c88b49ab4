#pragma once
// TCompareFilterBar: the schema compare tab's find and filter: the find box with its options,
// the quick filter, find next and previous, the regular-expression switch, the filter drop
// panel (the compare item panel), the four count buttons and the filter run, deferred through
// the tab's own message and cancellable while it runs.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace orv {
class TFilterRun;
struct TFilterRunSource;
struct TFilterRunTotals;
} // namespace orv

namespace orv::ui {

class TLarchCmpPanel;
class TfCompareItem;
class TfSchemaCompare;
class TKivoPanelButton;
class TKivoProgress;
class TFindMatcherHolder;

class TCompareFilterBar : public QObject {
  Q_OBJECT
public:
  explicit TCompareFilterBar(TfSchemaCompare& Tab);
  ~TCompareFilterBar() override;

  // ---- Controls ----
  QLineEdit* eFind = nullptr;
  /// The left and right buttons of eFind.
  QAction* FindOptionsButton = nullptr;
  QAction* ClearButton = nullptr;
  QToolButton* bAddFilter = nullptr;
  QToolButton* bNext = nullptr;
  QToolButton* bPrev = nullptr;
  QToolButton* bRegEx = nullptr;
  TKivoPanelButton* bFilter = nullptr;
  QToolButton* bApplyFilter = nullptr;
  TKivoProgress* pbFilter = nullptr;
  QMenu* popFind = nullptr;
  /// The information panel's word on the last filter run.
  QLabel* lFilter = nullptr;
  QAction* mIgnoreSchemaName = nullptr;
  QAction* mDeepSearch = nullptr;
  QAction* mCaseSensitive = nullptr;
  QAction* mRegEx = nullptr;
  /// The compare item panel: made at the first load.
  TfCompareItem* CompareItem() const { return FItem; }

  // ---- Operations of the tab ----
  /// The tab loaded its results: the item panel is made or re-initialised, the find box
  /// refilled and the filter run once.
  void Loaded();
  /// One filter run over all rows; the visibility goes to the tree.
  void ApplyFilter();
  /// Moves the focus to the next or previous matching row.
  void FindText(const std::string& FindValue, int FindFeatures);
  void DoFind(bool Forward);
  void SetRegExUiState(bool Value);
  /// The tab closes: an applied text filter goes with it when the settings ask so.
  void Closing();
  void SetFindLayout(bool Active);
  void SetFilterImg();
  /// The filter drop-down closed: a run follows when the filter changed.
  void bFilterClosed();
  void bFilterDropped();
  /// The quick filter: Shift held searches object names only.
  void DoFilter(bool ShiftHeld);
  /// The clear button: an unapplied edit is undone first, then the quick filter goes. Force
  /// (Esc) clears at once.
  void ClearFindBox(bool Force = false);
  /// A count button was clicked (it holds its new state).
  void CountClicked(QToolButton* Count);
  /// The posted deferred filter run (message 35072).
  void DeferredFilter();
  bool HandleMessage(QEvent* Event);
  /// A new look: the item panel's colours again.
  void SetAllColors();
  /// Once after a deep find or filter text was applied, the display of a result highlights that
  /// text (the filter's rows on object contents it highlights itself).
  void AddSearchTerms(TLarchCmpPanel& Panel);

  int TotalFiltered() const { return FTotalFiltered; }
  int TotalAfterFilter() const { return FTotalAfterFilter; }
  bool ActiveSearch() const { return FActiveSearch; }
  void SetActiveSearch(bool Value) { FActiveSearch = Value; }
  bool Filtering() const { return FFiltering; }
  bool CancelFilter() const { return FCancelFilter; }
  /// The image aFilter and bFilter show: "filters" or "filter-list".
  const std::string& FilterImage() const { return FFilterImage; }
  /// Rows between two looks at the window's events during a run.
  int YieldEvery = 250;
  /// Told at each look at the events during a run (tests press Cancel there).
  std::function<void()> OnFilterYield;

private:
  void BuildControls();
  void BuildActions();
  void WireCountButtons();
  bool Ready() const;
  /// The rows and questions of a filter run over the tab.
  TFilterRunSource FilterSource();
  void ShowFilterTotals(const TFilterRunTotals& Totals);
  /// The next slice of the deferred run, once the window has had its turn (AfterYield).
  void ContinueFilterRun(bool AfterYield);
  /// The deferred run has ended (or never started): the window is given back.
  void FilterRunEnded();

  TfSchemaCompare& FTab;
  TfCompareItem* FItem = nullptr;
  std::unique_ptr<TFindMatcherHolder> FMatcher;
  int FTotalFiltered = 0;
  int FTotalAfterFilter = 0;
  bool FActiveSearch = false;
  bool FFiltering = false;
  bool FCancelFilter = false;
  std::string FFilterImage = "filter-list";
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  /// The deferred run, while it yields to the window, and the actions it turned off.
  std::unique_ptr<TFilterRun> FRun;
  std::vector<std::pair<QPointer<QAction>, bool>> FEnabledBeforeRun;
};

} // namespace orv::ui
