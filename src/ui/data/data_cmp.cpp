// The row grid's form: its toolbar and menus, loading a table's result files, the pages and
// the two layouts, column widths and the only-different-columns mode, fonts, colours, and the
// check boxes.
#include "ui/data/data_cmp.h"
#include "ui/widgets/vt_header_view.h"
#include "ui/widgets/vt_tree_setup.h"

#include "ui/base/relative_font.h"
#include "core/diagnostics.h"
#include "datacompare/result_file.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/layouts.h"
#include "ui/data/zoom_data.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtGui/QPalette>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <filesystem>

namespace orv::ui {

namespace {

// Changes are written in batches while a bulk check goes on.
constexpr int kIndexerBatch = 201;
constexpr int kDefaultFontSize = 8;
constexpr int kAlertToastMs = 6000;

// Runs Handle on every event of the watched object; true consumes the event.
class TRowGridEventFilter : public QObject {
public:
  TRowGridEventFilter(std::function<bool(QEvent*)> Handle, QObject* Parent)
      : QObject(Parent), FHandle(std::move(Handle)) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    return FHandle(Event) || QObject::eventFilter(Watched, Event);
  }

private:
  std::function<bool(QEvent*)> FHandle;
};

} // namespace

TfDataCmp::TfDataCmp(QWidget* Parent) : FModel(std::make_unique<TRowGridModel>(*this)) {
  // A batch's end reaches the grid on the event loop; a grid gone by then hears nothing.
  FIndexer.SetOnBatchDone([this, alive = std::weak_ptr<bool>(FAlive)] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive] {
          if (auto live = alive.lock(); live && *live)
            IndexerBatchDone();
        },
        Qt::QueuedConnection);
  });
  FRoot = new QWidget(Parent);
  FRoot->setObjectName("fDataCmp");
  auto* column = new QVBoxLayout(FRoot);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* tools = new QWidget(FRoot);
  tools->setObjectName("pToolBar");
  tools->setFixedHeight(36);
  auto* row = new QHBoxLayout(tools);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);
  struct TButtonDef {
    const char* Name;
    const char* Hint;
    const char* Text;
    const char* Context;
    std::function<void()> Click;
  };
  const TButtonDef buttons[] = {
      {"bSelect", "Check selected or all rows", "Check", "Select",
       [this] { ChangeSelection(KindOfPage(CurPageIndex), true); }},
      {"bDeselect", "Uncheck selected or all rows", "Uncheck", "Select",
       [this] { ChangeSelection(KindOfPage(CurPageIndex), false); }},
      {"bPrevDiff", "Previous difference", "Previous", "Prev Diff", [this] { PreviousDifference(); }},
      {"bNextDiff", "Next difference", "Next", "Next Diff", [this] { NextDifference(); }},
      {"bChangeView", "Change to side by side view", "Layout", "Change View", [this] { ChangeView(); }},
      {"bDiffCol", "Display only different columns", "Columns", "Diff Columns", [this] { ToggleDiffColumns(); }},
      {"bNoEquals", "Hide rows that are the same (Ctrl+E)", "Hide same", "Hide Equals",
       [this] { RefreshView(CurPageIndex == 9 ? 0 : 9); }},
      {"bAlert", "Rows not saved", "Rows not saved", "Alert",
       [] {
         Dlg().Toast("This project does not save identical records. Edit the project and choose Storage to "
                     "change this option",
                     kAlertToastMs);
       }},
  };
  for (const TButtonDef& def : buttons) {
    auto* button = new QToolButton(tools);
    button->setObjectName(def.Name);
    button->setToolTip(QString::fromUtf8(def.Hint));
    button->setText(QString::fromUtf8(def.Text));
    QObject::connect(button, &QToolButton::clicked, FRoot,
                     [this, click = def.Click, context = def.Context] { Guard(context, click); });
    row->addWidget(button);
    FButtons[def.Name] = button;
  }
  Button("bAlert")->hide();
  row->addStretch(1);
  FSearch = new QLineEdit(tools);
  FSearch->setObjectName("eFind");
  FSearch->setPlaceholderText("Search");
  FSearch->setAccessibleName("Search rows");
  FSearch->setClearButtonEnabled(true);
  FSearch->setMinimumWidth(180);
  QObject::connect(FSearch, &QLineEdit::returnPressed, FRoot, [this] { FindNext(false); });
  QObject::connect(FSearch, &QLineEdit::textChanged, FRoot, [this](const QString& Text) {
    Guard("Change", [&] {
      // The clear button empties the box: the filter goes with it.
      if (Text.isEmpty() && FFilterActive)
        Guard("Find RBtn", [this] { ClearFilter(); });
    });
  });
  // Esc empties the box, searches (which beeps on an empty box) and gives the rows the focus;
  // the key goes no further.
  FSearch->installEventFilter(new TRowGridEventFilter(
      [this](QEvent* Event) {
        if (Event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(Event)->key() != Qt::Key_Escape)
          return false;
        FSearch->clear();
        FindNext(false);
        if (FTree->isVisible())
          FTree->setFocus();
        return true;
      },
      FSearch));
  row->addWidget(FSearch);
  MakeMenus(tools);
  column->addWidget(tools);
  FTree = new QTreeView(FRoot);
  // Headers in the colour list's header colours, as every grid of the program.
  FTree->setHeader(new TVTHeaderView(FTree));
  FTree->setObjectName("VET");
  FTree->setAccessibleName("Data compare rows");
  FTree->setRootIsDecorated(false);
  FTree->setUniformRowHeights(true);
  FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->setModel(FModel.get());
  FTree->setItemDelegate(MakeRowGridDelegate(*this, FTree));
  // The tree as the header drawing's helpers see it: whether a cell cuts its text short. The
  // grid keeps its own look, so no standard set-up is applied.
  new TVTTreeSetup(FTree);
  // The column widths follow the form's size, but not while the form is being taken down: the
  // widgets' last events then come after the project may be gone.
  FTree->viewport()->installEventFilter(new TRowGridEventFilter(
      [this, alive = FAlive](QEvent* Event) {
        if (Event->type() == QEvent::Resize && *alive)
          Guard("Resize", [this] { SetColW(); });
        return false;
      },
      FTree));
  FTree->header()->setSectionsClickable(true);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(FTree, &QWidget::customContextMenuRequested, FRoot,
                   [this](const QPoint& At) { FOptions->popup(FTree->viewport()->mapToGlobal(At)); });
  // A press on a row's box is the box's alone, taken before the view moves the selection: the
  // view would first narrow a selection of several rows to the one pressed, and a click on
  // one of their boxes toggles every selected row. A press elsewhere selects as usual.
  FTree->viewport()->installEventFilter(new TRowGridEventFilter(
      [this](QEvent* Event) {
        if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::MouseButtonDblClick)
          return false;
        auto* mouse = static_cast<QMouseEvent*>(Event);
        if (mouse->button() != Qt::LeftButton)
          return false;
        const QModelIndex index = FTree->indexAt(mouse->position().toPoint());
        if (!index.isValid() || index.column() != 0 || !FModel->data(index, Qt::CheckStateRole).isValid())
          return false;
        CheckClicked(index.row());
        return true;
      },
      FTree->viewport()));
  QObject::connect(FTree, &QTreeView::doubleClicked, FRoot, [this](const QModelIndex& Index) {
    if (Index.isValid())
      ZoomData();
  });
  QObject::connect(FTree->header(), &QHeaderView::sectionClicked, FRoot, [this](int Section) {
    ColumnClicked(Section, QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
  });
  QObject::connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, FRoot,
                   [this](const QModelIndex& Current) {
                     // Moving the focus elsewhere ends a running highlight at once.
                     if (FHighlightMode != THighlightMode::hmNone && (!Current.isValid() || Current.row() != FHighlightRow))
                       EndHighlight();
                   });
  column->addWidget(FTree, 1);
  FEmpty = new QLabel(FTree->viewport());
  FEmpty->setObjectName("lEmpty");
  FEmpty->setAlignment(Qt::AlignCenter);
  FEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The text over an empty grid covers the rows' area, whatever its size; it never holds the
  // grid wider than the text.
  FEmpty->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* empty_place = new QVBoxLayout(FTree->viewport());
  empty_place->setSizeConstraint(QLayout::SetNoConstraint);
  empty_place->setContentsMargins(0, 0, 0, 0);
  empty_place->addWidget(FEmpty);
  struct TKeyDef {
    QKeySequence Keys;
    std::function<void()> Run;
  };
  const TKeyDef keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_E), [this] { RefreshView(CurPageIndex == 9 ? 0 : 9); }},
      {QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FSearch->setFocus(); }},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
       [this] {
         // The data compare tab's own find box ("bFind"), when it can take the focus.
         if (QLineEdit* find = ParentBase ? ParentBase->findChild<QLineEdit*>("bFind") : nullptr;
             find && find->isEnabled() && find->isVisible())
           find->setFocus();
       }},
      {QKeySequence(Qt::Key_F3), [this] { FindNext(false); }},
      {QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindNext(true); }},
  };
  // The grid's keys win over the tab's actions of the same keys (Edit Project's Ctrl+E, the
  // tab's Find, Next and Previous) while the rows or the search box have the focus: the key is
  // claimed before any shortcut sees it, then handled and consumed. As shortcuts of their own
  // the two sets were ambiguous, and Qt then runs neither.
  std::vector<TKeyDef> grid_keys(std::begin(keys), std::end(keys));
  const auto key_filter = [this, grid_keys](QEvent* Event) {
    if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
      return false;
    auto* key = static_cast<QKeyEvent*>(Event);
    const QKeySequence pressed(key->keyCombination());
    for (const TKeyDef& def : grid_keys) {
      if (def.Keys != pressed)
        continue;
      key->accept();
      if (Event->type() == QEvent::KeyPress)
        Guard("Keys", def.Run);
      return true;
    }
    return false;
  };
  FTree->installEventFilter(new TRowGridEventFilter(key_filter, FTree));
  FSearch->installEventFilter(new TRowGridEventFilter(key_filter, FSearch));
  SetAsFilter(false);
  SetAllColors();
  ShowEmptyText();
}

TfDataCmp::~TfDataCmp() {
  FIndexer.WaitAll();
  *FAlive = false;
  // Every write has ended now: whoever waits for them still gets the answer, on a later turn.
  if (!FIndexerWaiters.empty()) {
    const std::vector<std::string> failed = FIndexer.FailedFiles();
    for (auto& then : FIndexerWaiters)
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [then = std::move(then), failed] { then(failed); }, Qt::QueuedConnection);
  }
  // An open zoom goes first: its pop-up loop then ends and finds the grid gone.
  delete FZoom.data();
  // The widgets may have gone with their parent already; only a live tree lets go of the model.
  if (FRoot && FTree)
    FTree->setModel(nullptr);
  delete FRoot.data();
}

void TfDataCmp::MakeMenus(QWidget* Tools) {
  FOptions = new QMenu(FRoot);
  FOptions->setObjectName("popOptions");
  struct TItemDef {
    const char* Name;
    const char* Text;
    bool Checkable;
    std::function<void()> Run;
  };
  const TItemDef options[] = {
      {"mIncSize", "Increase Font Size", false, [this] { ChangeFontSize(1); }},
      {"mDecSize", "Decrease Font Size", false, [this] { ChangeFontSize(-1); }},
      {"mDefault", "Revert to default", false, [this] { DefaultFontSize(); }},
      {"mHideEqual", "Hide Equals Rows", false, [this] { RefreshView(CurPageIndex == 9 ? 0 : 9); }},
      {nullptr, nullptr, false, {}},
      {"ZoomData1", "Zoom Data (Dbl Click)", false, [this] { ZoomData(); }},
      {nullptr, nullptr, false, {}},
      {"mAutoSize", "Auto Fit Column Headings", true, [this] { SetAutoSize(!FAutoSize); }},
  };
  auto add = [this](QMenu* Menu, const TItemDef& Def) {
    if (!Def.Name) {
      Menu->addSeparator();
      return;
    }
    QAction* action = Menu->addAction(QString::fromUtf8(Def.Text));
    action->setObjectName(Def.Name);
    action->setCheckable(Def.Checkable);
    // A failure names its handler; the case item's is "Case".
    const char* context = std::string_view(Def.Name) == "mCaseSensitive" ? "Case" : Def.Name;
    QObject::connect(action, &QAction::triggered, FRoot, [this, run = Def.Run, context] { Guard(context, run); });
    FActions[Def.Name] = action;
  };
  for (const TItemDef& def : options)
    add(FOptions, def);
  FActions["mHideEqual"]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  FActions["mHideEqual"]->setShortcutContext(Qt::WidgetShortcut);
  auto* options_button = new QToolButton(Tools);
  options_button->setObjectName("bOptions");
  options_button->setToolTip("Options");
  options_button->setText("Options");
  options_button->setMenu(FOptions);
  options_button->setPopupMode(QToolButton::InstantPopup);
  FButtons["bOptions"] = options_button;

  FSearchMenu = new QMenu(FRoot);
  FSearchMenu->setObjectName("Pop");
  const TItemDef modes[] = {
      {"mSearch", "Search", true, [this] { SetAsFilter(false); }},
      {"mFilter", "Filter", true, [this] { SetAsFilter(true); }},
      {nullptr, nullptr, false, {}},
      {"mCaseSensitive", "Case sensitive", true, [this] { SetCaseSensitive(!CaseSensitive); }},
  };
  for (const TItemDef& def : modes)
    add(FSearchMenu, def);
  QAction* mode = FSearch->addAction(FRoot->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
  mode->setObjectName("eFindMode");
  QObject::connect(mode, &QAction::triggered, FRoot,
                   [this] { FSearchMenu->popup(FSearch->mapToGlobal(QPoint(0, FSearch->height()))); });

  auto* layout = static_cast<QHBoxLayout*>(Tools->layout());
  const struct {
    const char* Name;
    const char* Hint;
    const char* Text;
    bool Previous;
  } finds[] = {{"bFindDown", "Find next (F3)", "Next", false}, {"bPrev", "Find Previous (Shift+F3)", "Prev", true}};
  for (const auto& def : finds) {
    auto* button = new QToolButton(Tools);
    button->setObjectName(def.Name);
    button->setToolTip(def.Hint);
    button->setText(def.Text);
    QObject::connect(button, &QToolButton::clicked, FRoot, [this, previous = def.Previous] { FindNext(previous); });
    layout->addWidget(button);
    FButtons[def.Name] = button;
  }
  layout->addWidget(options_button);
}

QAction* TfDataCmp::Action(const std::string& Name) const {
  auto found = FActions.find(Name);
  return found == FActions.end() ? nullptr : found->second;
}

QToolButton* TfDataCmp::Button(const std::string& Name) const {
  auto found = FButtons.find(Name);
  return found == FButtons.end() ? nullptr : found->second;
}

void TfDataCmp::Guard(const char* Context, const std::function<void()>& Body) {
  try {
    if (FaultPoint)
      FaultPoint(Context);
    Body();
  } catch (const std::exception& e) {
    // A handler of the grid's own buttons, menus and keys (Qt calls it): the failure goes to
    // the log with the handler's name and the grid stays as it was.
    GeneralErrorHandler(std::string("Data Display Error in ") + Context + ": " + e.what());
  }
}

TDCTable* TfDataCmp::MapTable() const {
  if (!Project || !CurrentResult)
    return nullptr;
  const TDC_Tables& tables = Project->MappedTables();
  if (CurrentResult->MappedTableIndex < 0 || CurrentResult->MappedTableIndex >= tables.Count())
    return nullptr;
  return tables.Items(CurrentResult->MappedTableIndex);
}

void TfDataCmp::Load() {
  // The widths of the table shown until now are kept before another is shown (only while that
  // table's project is the one set: another project's tables may be gone).
  if (FShownTable && Project == FShownProject && FShownTable != MapTable())
    SaveColSizes();
  FShownTable = nullptr;
  FShownProject = Project;
  FLoadError.clear();
  CloseData();
  try {
    if (Button("bAlert"))
      Button("bAlert")->setVisible(Project && !Project->StoreIdenticalData);
    if (!CurrentResult) {
      FLoadError = "Cannot find the data file.";
      return;
    }
    namespace fs = std::filesystem;
    const fs::path file = CurrentResult->Filename;
    std::error_code error;
    if (!fs::exists(file, error) || !fs::exists(ResultIndexFileName(file), error)) {
      FLoadError = fs::is_directory(file.parent_path(), error)
                       ? "Cannot find the data file."
                       : "Cannot find the data file or its folder - please ensure Tmp Folder location is still valid.";
      return;
    }
    if (!FData.Open(file, /*ReadOnly=*/false)) {
      FLoadError = "Cannot find the open data file or its folder - please ensure Tmp Folder location is still valid.";
      return;
    }
    FData.FilterActive = false;
    FData.RestrictToType = false;
    if (Project && (Project->SourceType() == "TMySQLConnection" || Project->TargetType() == "TMySQLConnection"))
      FData.ServerMode = 1;
    else if (Project && (Project->SourceType() == "TOracleConnection" || Project->TargetType() == "TOracleConnection"))
      FData.ServerMode = 2;
    if (OnRecalcTabs)
      OnRecalcTabs();
    ApplyLayoutOptions();
    FShownTable = MapTable();
    FShownSideBySide = SideBySide;
    RefreshView(CurPageIndex);
    const bool differs = HasDifferences();
    Button("bDiffCol")->setEnabled(differs);
    Button("bNoEquals")->setEnabled(differs && (CurPageIndex == 0 || CurPageIndex == 9));
  } catch (const std::exception& e) {
    // Whatever opening the table's files raises: the grid stays empty and says why.
    FLoadError = e.what();
    GeneralErrorHandler(std::string("Data Display Error in Setup: ") + e.what());
    ShowEmptyText();
  }
}

bool TfDataCmp::HasDifferences() const {
  if (FModel->rowCount() == 0)
    return false;
  const std::array<int64_t, 5>& totals = FData.DataHeader().TotalRows;
  if (totals[1] + totals[2] + totals[3] > 0)
    return true;
  for (int column = 2; column < FModel->columnCount(); ++column)
    if (ColumnTag(column) != 0)
      return true;
  return false;
}

const TVTHeaderDraw* TfDataCmp::HeaderDraw() const {
  const auto* header = FTree ? dynamic_cast<const TVTHeaderView*>(FTree->header()) : nullptr;
  return header ? &header->HeaderDraw() : nullptr;
}

void TfDataCmp::RegisterHeaderColumns() {
  auto* header = FTree ? dynamic_cast<TVTHeaderView*>(FTree->header()) : nullptr;
  if (!header)
    return;
  TVTHeaderDraw& draw = header->HeaderDraw();
  draw.UnRegisterAll();
  const TColorList& colours = RowGridColours();
  const TColor normal = colours.PaintBGColor("DataGrid.Header");
  const TColor hot = colours.PaintBGColor("DataGrid.HeaderHot");
  const std::vector<THeadInfo>& columns = FModel->Columns();
  for (size_t column = 0; column < columns.size(); ++column)
    if (columns[column].IsIndex || columns[column].NotCompared || columns[column].CompDiff)
      draw.RegisterColumn(static_cast<int>(column), normal, hot);
  header->viewport()->update();
}

void TfDataCmp::Rebuild() {
  EndHighlight();
  FModel->Rebuild();
  // The columns are new: the header painter forgets the old ones' colours first.
  RegisterHeaderColumns();
  const TDataMgrHeader& header = FData.DataHeader();
  for (int column = 0; column < FModel->columnCount(); ++column) {
    const THeadInfo& head = FModel->Columns()[static_cast<size_t>(column)];
    // A target column shows only where the column holds recorded differences.
    bool hidden = false;
    if (SideBySide && head.TgtCol)
      hidden = head.IsIndex || head.NotCompared || header.Info[0] != 1 || !header.ColumnDiffers(head.SbsOriginalPos);
    FTree->setColumnHidden(column, hidden);
  }
  // Column headers are dragged in the standard layout only.
  FTree->header()->setSectionsMovable(!SideBySide);
  if (QToolButton* view = Button("bChangeView"))
    view->setToolTip(SideBySide ? "Change to above - below view" : "Change to side by side view");
  UpdateHideEqualButton();
  SetColW();
  ShowEmptyText();
  if (FModel->Filtering()) {
    // The first slice now; the rest between the event loop's turns.
    RunFilterSlices(FModel->Generation());
  }
}

void TfDataCmp::UpdateHideEqualButton() {
  QToolButton* equals = Button("bNoEquals");
  if (!equals)
    return;
  equals->setToolTip(CurPageIndex == 9 ? "Remove filter and show rows that are the same" : "Hide rows that are the same");
  equals->setEnabled(CurPageIndex == 0 || CurPageIndex == 9);
}

void TfDataCmp::RefreshView(int Index) {
  if (Index != 0 && Index != 1 && Index != 2 && Index != 3 && Index != 9)
    return;
  if (FShownTable && FModel->columnCount() > 0)
    SaveColSizes();
  ResetDiffColumns();
  CurPageIndex = Index;
  if (FData.Active())
    Rebuild();
  else
    UpdateHideEqualButton();
}

void TfDataCmp::ChangeView() {
  ClearFilter();
  if (FShownTable && FModel->columnCount() > 0)
    SaveColSizes();
  SideBySide = !SideBySide;
  FShownSideBySide = SideBySide;
  RefreshView(CurPageIndex);
}

void TfDataCmp::CloseData() {
  FIndexer.WaitAll();
  FData.Close();
  FModel->Rebuild();
  ShowEmptyText();
}

std::string TfDataCmp::EmptyText() const {
  if (FModel->rowCount() > 0 || FModel->Filtering())
    return {};
  return FFilterActive ? "Your filter criteria has hidden all objects." : "No data found";
}

void TfDataCmp::ShowEmptyText() {
  if (!FEmpty)
    return;
  const std::string text = EmptyText();
  FEmpty->setText(QString::fromStdString(text));
  FEmpty->setVisible(!text.empty());
}

int TfDataCmp::FocusedRow() const {
  const QModelIndex current = FTree ? FTree->currentIndex() : QModelIndex();
  return current.isValid() ? current.row() : -1;
}

void TfDataCmp::FocusRow(int Row) {
  if (Row < 0 || Row >= FModel->rowCount())
    return;
  const QModelIndex index = FModel->index(Row, 0);
  FTree->selectionModel()->clearSelection();
  FTree->setCurrentIndex(index);
  FTree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  FTree->scrollTo(index);
}

// ---- Columns, fonts and colours ----

void TfDataCmp::SetColW() {
  const int count = FModel->columnCount();
  if (count == 0)
    return;
  TColWidthInput input;
  if (const TDCTable* table = MapTable())
    input.Stored = ParseColSizes(SideBySide ? table->VisColSizesSBS : table->VisColSizes);
  const QFontMetrics metrics(FTree->header()->font());
  for (int column = 0; column < count; ++column) {
    input.Visible.push_back(!FTree->isColumnHidden(column));
    input.CaptionWidths.push_back(metrics.horizontalAdvance(FModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
  }
  input.SideBySide = SideBySide;
  input.ClientWidth = FTree->viewport()->width();
  input.ScrollBarWidth = FTree->verticalScrollBar()->isVisible() ? FTree->verticalScrollBar()->width() : 0;
  input.AutoSize = FAutoSize;
  const TColWidths widths = ComputeColWidths(input);
  FTree->header()->setStretchLastSection(widths.AutoResize);
  for (int column = 0; column < count && static_cast<size_t>(column) < widths.Widths.size(); ++column)
    if (widths.Widths[static_cast<size_t>(column)] > 0)
      FTree->setColumnWidth(column, widths.Widths[static_cast<size_t>(column)]);
}

std::string TfDataCmp::GetColSizes() const {
  std::vector<int> widths;
  for (int column = 0; column < FModel->columnCount(); ++column)
    widths.push_back(FTree->header()->sectionSize(column));
  return ColSizesText(widths);
}

void TfDataCmp::SaveColSizes() {
  TDCTable* table = FShownTable ? FShownTable : MapTable();
  if (!table || !CurrentResult || table->MappedCols().Count() == 0 || FModel->columnCount() == 0)
    return;
  (FShownSideBySide ? table->VisColSizesSBS : table->VisColSizes) = GetColSizes();
}

void TfDataCmp::ResetDiffColumns() {
  if (!FDiffColumnsOnly)
    return;
  ToggleDiffColumns();
}

void TfDataCmp::ToggleDiffColumns() {
  FDiffColumnsOnly = !FDiffColumnsOnly;
  if (QToolButton* button = Button("bDiffCol")) {
    button->setToolTip(FDiffColumnsOnly ? "Display all columns" : "Display only different columns");
    button->setCheckable(true);
    button->setChecked(FDiffColumnsOnly);
  }
  const std::vector<THeadInfo>& columns = FModel->Columns();
  const int count = static_cast<int>(columns.size());
  for (int column = 2; column < count; ++column) {
    const THeadInfo& head = columns[static_cast<size_t>(column)];
    if (head.IsInternalGen)
      continue;
    if (!FDiffColumnsOnly) {
      if (!SideBySide || !head.TgtCol)
        FTree->setColumnHidden(column, false);
      continue;
    }
    const int tag = ColumnTag(column);
    const bool keep = head.IsIndex || tag == 1 || tag == 2;
    if (!keep) {
      FTree->setColumnHidden(column, true);
    } else if (SideBySide && !head.TgtCol && !FTree->isColumnHidden(column)) {
      ++column; // a visible source column keeps its target partner
    }
  }
}

int TfDataCmp::FontSize() const { return FontPoints(FTree->font()); }

void TfDataCmp::ChangeFontSize(int Step) {
  FTree->setFont(RelativeFont(FTree->font(), Step));
  StoreLayoutOptions();
}

void TfDataCmp::DefaultFontSize() {
  FTree->setFont(WithFontPoints(FTree->font(), kDefaultFontSize));
  StoreLayoutOptions();
}

void TfDataCmp::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (QAction* action = Action("mAutoSize"))
    action->setChecked(Value);
  if (Value)
    SetColW();
  StoreLayoutOptions();
}

void TfDataCmp::ApplyLayoutOptions() {
  if (!CompareLayout)
    return;
  FAutoSize = CompareLayout->GetDCOptions(1);
  Action("mAutoSize")->setChecked(FAutoSize);
  CaseSensitive = CompareLayout->GetDCOptions(3);
  Action("mCaseSensitive")->setChecked(CaseSensitive);
  // Only the mode is restored: the box's text is not run again here.
  FilterMode = CompareLayout->GetDCOptions(2);
  Action("mFilter")->setChecked(FilterMode);
  Action("mSearch")->setChecked(!FilterMode);
  UpdateFindButtons();
  if (CompareLayout->FontSize > 0) {
    FTree->setFont(WithFontPoints(FTree->font(), CompareLayout->FontSize));
  }
}

void TfDataCmp::StoreLayoutOptions() {
  if (!CompareLayout)
    return;
  CompareLayout->FontSize = FontSize();
  CompareLayout->SetDCOptions(1, FAutoSize);
  CompareLayout->SetDCOptions(2, FilterMode);
  CompareLayout->SetDCOptions(3, CaseSensitive);
}

void TfDataCmp::SetAllColors() {
  const TColorList* colours = ColorList();
  if (!colours)
    return;
  QPalette palette = FTree->palette();
  const QColor base = ToQColor(colours->PaintBGColor("DataGrid.Normal"));
  const QColor text = ToQColor(colours->PaintFGColor("DataGrid.Normal"));
  const QColor focus = ToQColor(colours->PaintBGColor("DataGrid.Focus"));
  const QColor focus_text = ToQColor(colours->PaintFGColor("DataGrid.Focus"));
  if (base.isValid())
    palette.setColor(QPalette::Base, base);
  if (text.isValid())
    palette.setColor(QPalette::Text, text);
  if (focus.isValid())
    palette.setColor(QPalette::Highlight, focus);
  if (focus_text.isValid())
    palette.setColor(QPalette::HighlightedText, focus_text);
  FTree->setPalette(palette);
  // The registered header columns take the new look's colours.
  RegisterHeaderColumns();
  FEmpty->setStyleSheet(QString("color: %1; background: transparent;").arg(text.isValid() ? text.name() : "palette(text)"));
}

// ---- Selection ----

void TfDataCmp::SaveRowSelection(const TIndexData& Entry, bool Checked) {
  if (!CurrentResult)
    return;
  RecordManualCheck(*CurrentResult, static_cast<int>(Entry.Status), Checked);
  FIndexer.AddItem(CurrentResult->Filename, Entry.ID, Checked, 0, /*IsManual=*/true, /*DoClear=*/false);
}

void TfDataCmp::ToggleRow(int Row, bool Checked) {
  const std::optional<TIndexData> entry = FModel->IndexOf(Row);
  if (!entry || entry->Status == TRowOutcome::roIdentical)
    return;
  FModel->SetRowChecked(Row, Checked);
  SaveRowSelection(*entry, Checked);
}

// The two rows of a different pair go together: a source row's partner follows it, and with
// BothWays a target row's partner comes before it. Side by side the pair is one row, and the
// target row, which has none of its own, is written as well.
void TfDataCmp::CheckPartner(int Row, bool Checked, bool BothWays) {
  const std::optional<TIndexData> entry = FModel->IndexOf(Row);
  if (!entry || !CurrentResult)
    return;
  if (entry->Status == TRowOutcome::roDiffSource && SideBySide) {
    FIndexer.AddItem(CurrentResult->Filename, entry->ID + 1, Checked, 0, /*IsManual=*/true, /*DoClear=*/false);
    return;
  }
  int partner = -1;
  if (entry->Status == TRowOutcome::roDiffSource)
    partner = Row + 1;
  else if (entry->Status == TRowOutcome::roDiffTarget && BothWays)
    partner = Row - 1;
  const std::optional<TIndexData> other = FModel->IndexOf(partner);
  if (!other || (other->Status != TRowOutcome::roDiffSource && other->Status != TRowOutcome::roDiffTarget))
    return;
  ToggleRow(partner, Checked);
}

void TfDataCmp::CheckClicked(int Row) {
  if (ScriptingActive && ScriptingActive())
    return;
  const std::optional<TIndexData> clicked = FModel->IndexOf(Row);
  if (!clicked || clicked->Status == TRowOutcome::roIdentical)
    return;
  // The handler's steps, the one reached named by a failure: 1 the click taken, 2 the rows
  // the click toggles, 3 a single row, 4 every selected row, 5 the index file's writers started.
  int step = 1;
  const auto reach = [&](int Step) {
    step = Step;
    if (FaultPoint)
      FaultPoint("Check " + std::to_string(Step));
  };
  try {
    reach(1);
    reach(2);
    std::vector<int> rows;
    for (const QModelIndex& index : FTree->selectionModel()->selectedRows())
      rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (std::find(rows.begin(), rows.end(), Row) == rows.end()) {
      reach(3);
      const bool checked = !FModel->RowChecked(Row);
      FocusRow(Row);
      ToggleRow(Row, checked);
      CheckPartner(Row, checked, /*BothWays=*/true);
    } else {
      reach(4);
      // Each selected row toggles on its own; a pair is handled once, from its source row.
      std::vector<int> heads;
      for (int row : rows)
        heads.push_back(!SideBySide && FModel->Status(row) == 4 && row > 0 ? row - 1 : row);
      heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
      for (int row : heads) {
        const bool checked = !FModel->RowChecked(row);
        ToggleRow(row, checked);
        CheckPartner(row, checked, /*BothWays=*/false);
      }
    }
    reach(5);
    StartIndexerBatch();
  } catch (const std::exception& e) {
    // Recording a check is best effort here, as the grid's other handlers are: the failure
    // goes to the log with the step it reached and the grid stays as it was drawn.
    GeneralErrorHandler(std::string("Check Selection Error##At the moment there is a problem recording the checked "
                                    "selection. A workaround is to refresh the data compare to regenerate the "
                                    "display files. |") +
                        std::to_string(step) + " " + e.what());
  }
  if (OnRecalcTabs)
    OnRecalcTabs();
}

void TfDataCmp::ChangeSelection(int Kind, bool Selected) {
  if ((ScriptingActive && ScriptingActive()) || !CurrentResult)
    return;
  // The toolbar's buttons and the tab's summary grid both come here: either way a failure is
  // the grid's, logged, and the grid stays as it was.
  Guard("Select", [&] { SelectKind(Kind, Selected); });
}

void TfDataCmp::SelectKind(int Kind, bool Selected) {
  if (Kind == 0 || Kind == 1)
    CurrentResult->SetInSourceSel(Selected);
  if (Kind == 0 || Kind == 3)
    CurrentResult->SetDiffSel(Selected);
  if (Kind == 0 || Kind == 2)
    CurrentResult->SetInTargetSel(Selected);
  // The kind's new state decides every row of it; the index file follows.
  FModel->ForgetChecks(Kind);
  int queued = 0;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const std::optional<TIndexData> entry = FModel->IndexOf(row);
    if (!entry || !RowMatchesKind(static_cast<int>(entry->Status), Kind))
      continue;
    FIndexer.AddItem(CurrentResult->Filename, entry->ID, Selected, Kind, /*IsManual=*/false, /*DoClear=*/false);
    if (entry->Status == TRowOutcome::roDiffSource && SideBySide)
      FIndexer.AddItem(CurrentResult->Filename, entry->ID + 1, Selected, Kind, /*IsManual=*/false, /*DoClear=*/false);
    if (++queued == kIndexerBatch) {
      StartIndexerBatch();
      queued = 0;
    }
  }
  StartIndexerBatch();
  if (OnRecalcTabs)
    OnRecalcTabs();
}

void TfDataCmp::StartIndexerBatch() {
  if (FIndexer.Execute())
    ++FIndexerUnreported;
}

void TfDataCmp::IndexerBatchDone() {
  if (FIndexerUnreported > 0)
    --FIndexerUnreported;
  if (FIndexerUnreported > 0 || FIndexerWaiters.empty())
    return;
  // A waiter may queue changes and wait again: it joins a list of its own.
  std::vector<std::function<void(std::vector<std::string>)>> waiters;
  waiters.swap(FIndexerWaiters);
  const std::vector<std::string> failed = FIndexer.FailedFiles();
  for (auto& then : waiters)
    then(failed);
}

void TfDataCmp::WhenIndexerIdle(std::function<void(std::vector<std::string> Failed)> Then) {
  StartIndexerBatch();
  if (FIndexerUnreported == 0) {
    Then(FIndexer.FailedFiles());
    return;
  }
  FIndexerWaiters.push_back(std::move(Then));
}

} // namespace orv::ui
