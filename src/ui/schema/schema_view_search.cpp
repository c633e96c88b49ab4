// The schema view's search and filter: see schema_view_search.h.

#include "ui/schema/schema_view_search.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "model/filter_list.h"
#include "ui/base/window_events.h"
#include "ui/projects/filter_manager.h"
#include "ui/schema/schema_tree.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTreeView>

#include <fmt/format.h>

namespace orv::ui {

namespace {

/// "Including 1 object of 12" / "Excluding 2 objects of 12".
std::string FilterSummaryText(bool Include, int Count, int Total) {
  // Only a count of exactly 1 drops the plural s, so 0 reads "Including 0 objects of 12".
  return fmt::format("{} {} object{} of {}", Include ? "Including" : "Excluding", Count, Count == 1 ? "" : "s", Total);
}

/// Restores the cursor whatever way the filter run ends.
class TFilterCursor {
public:
  // Qt keeps override cursors on a stack, so this push needs exactly one matching restore, which
  // the destructor gives on early returns and exceptions too.
  TFilterCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TFilterCursor() { QApplication::restoreOverrideCursor(); }
  // A copy would call restoreOverrideCursor a second time and pop a cursor that someone else had
  // set.
  TFilterCursor(const TFilterCursor&) = delete;
  TFilterCursor& operator=(const TFilterCursor&) = delete;
};

/// Hands the search box's Enter and Ctrl+Enter to the search before the line edit answers them.
class TFindKeys : public QObject {
public:
  // Parent is the line edit being watched, so Qt deletes the filter together with it. The search
  // is held by reference and must still exist when a key arrives.
  TFindKeys(TSchemaViewSearch& Search, QObject* Parent) : QObject(Parent), FSearch(Search) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    // Returning true ends the event here, so the line edit never sees a key that eFindKeyDown has
    // claimed.
    if (Event->type() == QEvent::KeyPress && FSearch.eFindKeyDown(static_cast<QKeyEvent*>(Event)))
      return true;
    return QObject::eventFilter(Watched, Event);
  }

private:
  TSchemaViewSearch& FSearch;
};

} // namespace

TSchemaViewSearch::TSchemaViewSearch(TSchemaViewSearchHost& Host) : FHost(Host) {}

TSchemaViewSearch::~TSchemaViewSearch() = default;

void TSchemaViewSearch::Attach(const TSearchWidgets& Widgets) {
  FWidgets = Widgets;
  if (FWidgets.Find)
    FWidgets.Find->installEventFilter(new TFindKeys(*this, FWidgets.Find));
}

// An option the host does not have counts as off.
bool TSchemaViewSearch::OptionChecked(const char* Name) const {
  const QAction* option = FHost.SearchOption(Name);
  return option && option->isChecked();
}

// ---- Searching ----

void TSchemaViewSearch::FindNext(bool Backwards) {
  TfSchemaTree* tree = FHost.SearchTree();
  if (!FHost.SearchReady() || !tree)
    return;
  // Trimming only decides whether there is anything to look for. The tree gets the text as typed,
  // so leading and trailing blanks are part of the search.
  const std::string text = FWidgets.Find->text().toStdString();
  if (TrimmedText(text).empty())
    return;
  FSearchActive = true;
  TFindFeatures features;
  if (OptionChecked("mDeepSearch"))
    features.Include(TFindFeature::ffDeepSearch);
  if (OptionChecked("mCase"))
    features.Include(TFindFeature::ffCaseSensitive);
  if (OptionChecked("mIgnoreSchema"))
    features.Include(TFindFeature::ffIgnoreName);
  if (Backwards)
    features.Include(TFindFeature::ffBackwards);
  // Set again before each search, so that the tree follows the option as it stands now.
  tree->SetForceRegEx(OptionChecked("mRegEx"));
  // A hit shows its object even when Ctrl is down (Ctrl+Enter): a find is no Ctrl+click.
  bool found = false;
  // The result comes back through the captured variable, so WalkTree has to run the function
  // before it returns.
  FHost.WalkTree([&] { found = tree->SearchItem(text, features); });
  if (found) {
    FWidgets.NotFound->hide();
    return;
  }
  // A miss is shown for five seconds.
  FWidgets.NotFound->show();
  // Starting a running QTimer restarts it, so a second miss shows the notice for its full time
  // again.
  if (FWidgets.NotFoundTimer)
    FWidgets.NotFoundTimer->start();
}

void TSchemaViewSearch::HideNotFound() {
  if (FWidgets.NotFound)
    FWidgets.NotFound->hide();
}

// ---- The search box ----

bool TSchemaViewSearch::eFindKeyDown(QKeyEvent* Event) {
  // True means the key is used up. Escape is swallowed without further action, and Enter is
  // swallowed even when the view is not ready or the modifiers mean nothing here.
  const int key = Event->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter)
    return key == Qt::Key_Escape;
  if (!FHost.SearchReady())
    return true;
  // The mask drops the keypad modifier, so Enter on the numeric pad acts like Return.
  const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (mods == Qt::ControlModifier) {
    FindNext(false);
    return true;
  }
  if (mods != Qt::NoModifier && mods != Qt::ShiftModifier)
    return true;
  // Plain Enter filters and Shift+Enter filters on names only. With an empty box, both take the
  // quick filter away instead.
  if (!FWidgets.Find->text().isEmpty()) {
    bAddFilterClick(mods == Qt::ShiftModifier);
    return true;
  }
  ShowClearButton(false);
  RemoveTextFilter();
  bFilterClosed(false);
  return true;
}

void TSchemaViewSearch::bAddFilterClick(bool ShiftDown) {
  if (!FHost.SearchReady() || FWidgets.Find->text().isEmpty())
    return;
  ShowClearButton(true);
  // Shift, or "Search in content" off, filters on the names only.
  const bool names_only = ShiftDown || !OptionChecked("mDeepSearch");
  // The list has to hold the new text before bFilterClosed asks for the filter run that reads it.
  ApplyTextFilter(FWidgets.Find->text().toStdString(),
                  static_cast<int>(names_only ? TFilterObject::fioObject : TFilterObject::fioData));
  bFilterClosed(false);
}

void TSchemaViewSearch::eFindRightButtonClick() {
  if (!FHost.SearchReady())
    return;
  // The button works in two stages. With "EMP" applied and "EMPX" typed, the first click puts
  // "EMP" back and leaves the filter alone; the next click finds both equal and clears them. With
  // no filter applied, the first click already clears.
  const std::string applied = TextFilter();
  if (!applied.empty() && applied != FWidgets.Find->text().toStdString()) {
    FWidgets.Find->setText(QString::fromStdString(applied));
    return;
  }
  FWidgets.Find->clear();
  ShowClearButton(false);
  RemoveTextFilter();
  bFilterClosed(false);
}

void TSchemaViewSearch::ShowClearButton(bool Show) {
  if (FWidgets.Clear)
    FWidgets.Clear->setVisible(Show);
}

// isVisible is also false while a parent of the button is hidden.
bool TSchemaViewSearch::ClearButtonShown() const { return FWidgets.Clear && FWidgets.Clear->isVisible(); }

// The manager is made on first use and kept, but the project and the list are taken from the host
// on every call, so a change of either is picked up.
TFilterManager& TSchemaViewSearch::TextFilterManager() {
  if (!FTextFilter)
    FTextFilter = std::make_unique<TFilterManager>();
  FTextFilter->Project = FHost.SearchProject();
  FTextFilter->CompareFilter = FHost.SearchFilter();
  return *FTextFilter;
}

void TSchemaViewSearch::ApplyTextFilter(const std::string& Text, int Object) {
  const int contains = static_cast<int>(TFilterOperator::foContains);
  const bool case_sensitive = OptionChecked("mCase");
  // A connected filter panel does the whole job, including the case setting; the code below is for
  // a view without one.
  if (ItemFilter.SetRemoteTextFilter) {
    ItemFilter.SetRemoteTextFilter(Text, Object, contains, case_sensitive);
    return;
  }
  TFilterList* filter = FHost.SearchFilter();
  if (!filter)
    return;
  TFilterManager& manager = TextFilterManager();
  manager.SetForceRegEx(filter->ForceRegEx);
  manager.RefreshCalcList();
  // The first quick filter of an empty list shows what it finds.
  if (filter->Count() == 0)
    filter->FilterAction = TFilterAction::faInclude;
  filter->GlobalCaseSensitive = case_sensitive;
  // Comes after the test for an empty list, because the row written here would make the count
  // nonzero. A list that already has rows keeps its action, so Exclude stays Exclude.
  manager.SetRemoteTextFilter(Text, Object, contains);
}

void TSchemaViewSearch::RemoveTextFilter() {
  if (ItemFilter.RemoteClearAll) {
    ItemFilter.RemoteClearAll();
    return;
  }
  if (!FHost.SearchFilter())
    return;
  TFilterManager& manager = TextFilterManager();
  manager.RefreshCalcList();
  manager.ClearRemoteFilter();
}

std::string TSchemaViewSearch::TextFilter() const {
  if (ItemFilter.GetRemoteFilter)
    return ItemFilter.GetRemoteFilter();
  const TFilterList* filter = FHost.SearchFilter();
  if (!filter)
    return {};
  // The first row marked as the quick filter wins. An empty result can mean either no such row or
  // a row with an empty value.
  for (int i = 0; i < filter->Count(); ++i)
    if (filter->GetItem(i)->RemoteFilter)
      return filter->GetItem(i)->Value;
  return {};
}

void TSchemaViewSearch::LoadState() {
  if (FWidgets.Summary) {
    FWidgets.Summary->hide();
    FWidgets.Summary->clear();
  }
  const TFilterList* filter = FHost.SearchFilter();
  // Without a list the switch goes off. With one, its own setting is spread to the buttons, the
  // options and the tree.
  SetRegEx(filter && filter->ForceRegEx);
  // Without a quick filter the box and its clear button stay as they are. Nothing is applied to
  // the tree here.
  if (const std::string applied = TextFilter(); !applied.empty()) {
    FWidgets.Find->setText(QString::fromStdString(applied));
    ShowClearButton(true);
  }
}

// ---- Case and regular expressions ----

void TSchemaViewSearch::SetCaseSensitive(bool On) {
  if (FHost.SearchGone())
    return;
  if (QAction* option = FHost.SearchOption("mCase"))
    option->setChecked(On);
  if (ItemFilter.SetCaseButton)
    ItemFilter.SetCaseButton(On);
  TFilterList* filter = FHost.SearchFilter();
  if (!filter)
    return;
  // The list's flag and the rows have to agree. Rows store the opposite sense: On = true gives
  // IgnoreCase = false.
  filter->GlobalCaseSensitive = On;
  for (int i = 0; i < filter->Count(); ++i)
    filter->GetItem(i)->IgnoreCase = !On;
}

void TSchemaViewSearch::SetRegEx(bool On) {
  if (FHost.SearchGone())
    return;
  try {
    if (QToolButton* button = FHost.RegExButton())
      button->defaultAction()->setChecked(On);
    if (QAction* option = FHost.SearchOption("mRegEx"))
      option->setChecked(On);
    if (TFilterList* filter = FHost.SearchFilter())
      filter->ForceRegEx = On;
    if (TfSchemaTree* tree = FHost.SearchTree())
      tree->SetForceRegEx(On);
    // Told last, when the button, option, list and tree already carry the new value. An exception
    // in an earlier step skips this call, and the steps done before it stay done.
    FHost.RegExSwitched(On);
  } catch (const std::exception&) {
    // The switch is a preference of the next search; a panel that cannot take it keeps its own.
    AddCaughtDiagnostic("schema view", "The regular-expression switch could not be set");
  }
}

// ---- The filter panel and applying the filter ----

void TSchemaViewSearch::ToggleFilterPanel() {
  if (!FHost.SearchReady())
    return;
  if (ItemFilter.FilterPanelShown && ItemFilter.FilterPanelShown()) {
    if (ItemFilter.ShowFilterPanel)
      ItemFilter.ShowFilterPanel(false);
    return;
  }
  // Set before the panel opens, so that its closing is recognised in bFilterClosed as the end of a
  // showing that began here.
  FShowingFilter = true;
  if (ItemFilter.ShowFilterPanel && ItemFilter.ShowFilterPanel(true))
    QToolTip::hideText();
}

void TSchemaViewSearch::bFilterClosed(bool FromPanel) {
  AddTrace(3312);
  if (!FHost.SearchReady())
    return;
  // The list holds the case setting that counts, so the option is brought back in line with it.
  if (const TFilterList* filter = FHost.SearchFilter())
    if (QAction* option = FHost.SearchOption("mCase"))
      option->setChecked(filter->GlobalCaseSensitive);
  // A close reported by the panel counts only after ToggleFilterPanel has opened it; the search
  // box passes false and always gets its run. The run is requested by a message to the widget
  // instead of a direct call.
  if (FShowingFilter || !FromPanel)
    PostWindowMessage(FHost.SearchWidget(), wmApplyFilter);
  // Cleared after the test, so a repeated close report from the panel asks for no second run.
  FShowingFilter = false;
}

void TSchemaViewSearch::ApplyFilter() { ApplyFilterMsg(0, {}); }

void TSchemaViewSearch::ApplyFilterMsg(int WParam, const std::string& Name) {
  AddTrace(3302);
  TfSchemaTree* tree = FHost.SearchTree();
  const TFilterList* filter = FHost.SearchFilter();
  if (!FHost.SearchReady() || !filter || !tree)
    return;
  TFilterCursor cursor;
  // With 1 the message only looks up the object called Name; the filter is not run and the summary
  // stays.
  if (WParam == 1) {
    tree->FindItem(Name);
    return;
  }
  FWidgets.Progress->show();
  try {
    tree->View()->setUpdatesEnabled(false);
    tree->ApplyFilter();
    if (tree->TotalFiltered() < 1) {
      FWidgets.Summary->hide();
      FWidgets.Summary->clear();
    } else {
      const bool include = filter->FilterAction == TFilterAction::faInclude;
      // Include counts what is left, less the constant entries: 15 after the filter with 3
      // constant, of 40, gives "Including 12 objects of 40". Exclude counts what was taken out.
      const int count = include ? tree->TotalAfterFilter() - tree->TotalConstAfterFilter() : tree->TotalFiltered();
      FWidgets.Summary->setText(QString::fromStdString(FilterSummaryText(include, count, tree->TotalLevel1())));
      FWidgets.Summary->show();
    }
    // Painting is back on before the host is told, so whatever it does in answer can show in the
    // tree.
    tree->View()->setUpdatesEnabled(true);
    FHost.FilterApplied();
  } catch (const std::exception&) {
    // A filter the tree cannot apply leaves the tree as it was shown.
    AddCaughtDiagnostic("schema view", "Applying the filter failed", TDiagnosticTell::dtTellUser);
  }
  // Also reached after an exception, which may have left painting off. When it is already on, this
  // changes nothing.
  tree->View()->setUpdatesEnabled(true);
  FWidgets.Progress->hide();
}

std::string TSchemaViewSearch::FilterSummary() const {
  const QLabel* summary = FWidgets.Summary;
  // isVisibleTo ignores whether the view itself is on screen, so the summary can still be read
  // while the view is hidden.
  return summary && summary->isVisibleTo(FHost.SearchWidget()) ? summary->text().toStdString() : std::string();
}

} // namespace orv::ui
