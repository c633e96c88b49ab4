#include "ui/projects/project_manager_form.h"
#include "core/trace_ids.h"

#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/hints_types.h"
#include "ui/projects/pm_form_widget.h"
#include "ui/projects/pm_panels.h"
#include "ui/projects/pm_search.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include "project/history_list.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include "core/diagnostics.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

// ---- Construction ----

TfProjectManager::TfProjectManager(TTabManager& ATabs, QWidget* AHost, TPMFormServices AServices)
    : Services(std::move(AServices)), FTabs(ATabs) {
  if (!Services.Ask)
    Services.Ask = [this](const std::string& AText, const std::string& ACaption) {
      return Dlg().Msg(FList, AText, mtConfirmation, {mbYes, mbNo}, ACaption) == mrYes;
    };
  if (!Services.Toast)
    Services.Toast = [](const std::string& AText) { Dlg().Toast(AText, kToastMs); };
  if (!Services.Modifiers)
    Services.Modifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
  if (!Services.ImportFiles)
    Services.ImportFiles = [this] {
      std::vector<std::string> files;
      for (const QString& f : QFileDialog::getOpenFileNames(
               FWidget, "Import SQL Larch Project", QString(),
               "SQL Larch Project (*.xlp);;SQL Larch 4-5 Project (*.slp);;SQL Larch Oracle Project (*.olp);;"
               "SQl Larch 5 Project List (*.xml)"))
        files.push_back(f.toStdString());
      return files;
    };
  if (!Services.ExportFile)
    Services.ExportFile = [this] {
      QFileDialog dialog(FWidget, "Export SQL Larch Project", QString(), "SQL Larch Project (*.xlp)");
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setDefaultSuffix("xlp");
      return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                 ? dialog.selectedFiles().front().toStdString()
                 : std::string();
    };
  BuildForm(AHost);
}

TfProjectManager::~TfProjectManager() {
  FClosing = true;
  FDestroying = true;
  if (FRunTimer)
    FRunTimer->stop();
  if (FSaveTimer)
    FSaveTimer->stop();
  if (FList)
    FList->ClearRows();
  delete FWidget.data();
}

QWidget* TfProjectManager::Widget() const { return FWidget.data(); }

void TfProjectManager::BuildForm(QWidget* AHost) {
  FWidget = new TPMFormWidget(*this, AHost);
  // Placed by hand: the form's first size, which its host's layout replaces once it is hosted;
  // the list's first rows are laid out at it.
  FWidget->resize(1118, 658);
  QFont font("Calibri");
  font.setPixelSize(15);
  FWidget->setFont(font);
  BuildActions();
  BuildToolbar();
  BuildFilterPanel();
  BuildHeader();
  pBase = new QWidget(FWidget);
  pBase->setObjectName("pBase");
  FBaseGrid = new QGridLayout(pBase);
  FBaseGrid->setContentsMargins(0, 0, 0, 0);
  FBaseGrid->setSpacing(0);
  FBaseGrid->setColumnStretch(0, 1);
  FList = new TRowList(pBase);
  FList->setObjectName("vEd");
  FList->setAccessibleName("Projects");
  FList->DefaultItemHeight = kItemHeight;
  FList->DefaultGroupHeight = kGroupHeight;
  FList->FocusBarColor = ToQColor(4227327);
  FList->setContextMenuPolicy(Qt::CustomContextMenu);
  // The list's own keys come before the form's shortcuts where they differ.
  FList->installEventFilter(FWidget);
  FList->Viewport().installEventFilter(FWidget);
  FBaseGrid->addWidget(FList, 0, 0);
  slideHistory = new QWidget(pBase);
  slideHistory->setObjectName("slideHistory");
  slideHistory->setFixedWidth(450);
  // Opaque, so that the rows do not show through when it lies over the list.
  slideHistory->setAutoFillBackground(true);
  auto* slide_column = new QVBoxLayout(slideHistory);
  slide_column->setContentsMargins(0, 0, 0, 0);
  slideHistory->hide();
  FBaseGrid->addWidget(slideHistory, 0, 1);
  auto* column = new QVBoxLayout(FWidget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(PM);
  column->addWidget(pFilter);
  column->addWidget(pHeader);
  column->addWidget(pBase, 1);
  BuildMenus();
  QObject::connect(FList, &QWidget::customContextMenuRequested, FWidget,
                   [this](const QPoint& AAt) { popMenu->popup(FList->mapToGlobal(AAt)); });
  FRunTimer = new QTimer(FWidget);
  FRunTimer->setInterval(kRunTimerMs);
  QObject::connect(FRunTimer, &QTimer::timeout, FWidget, [this] { RuntimerTimer(); });
  FSaveTimer = new QTimer(FWidget);
  FSaveTimer->setInterval(kSaveTimerMs);
  QObject::connect(FSaveTimer, &QTimer::timeout, FWidget, [this] { SaveTimerTimer(); });
}

// ---- Access ----

TProjectList* TfProjectManager::Projects() const {
  return FProjectFilesMgr ? FProjectFilesMgr->ProjectList() : nullptr;
}
TProjectGroups* TfProjectManager::Groups() const {
  return FProjectFilesMgr ? FProjectFilesMgr->ProjectGroups() : nullptr;
}
TProjectListSettings* TfProjectManager::Settings() const {
  return FProjectFilesMgr ? FProjectFilesMgr->ProjectSettings() : nullptr;
}
THistoryList* TfProjectManager::History() const {
  return FProjectFilesMgr ? FProjectFilesMgr->HistoryList() : nullptr;
}

bool TfProjectManager::AlternateRows() const {
  const TPreferences* prefs = FManagePreferences ? FManagePreferences->Preferences() : nullptr;
  return prefs && prefs->GeneralSettings() && prefs->GeneralSettings()->AlternateRowColor;
}

bool TfProjectManager::ShiftHas(Qt::KeyboardModifier AKey) const { return Services.Modifiers().testFlag(AKey); }
bool TfProjectManager::AltOnly() const { return Services.Modifiers() == Qt::AltModifier; }
void TfProjectManager::Toast(const std::string& AText) const { Services.Toast(AText); }
bool TfProjectManager::Ask(const std::string& AText, const std::string& ACaption) const {
  return Services.Ask(AText, ACaption);
}
bool TfProjectManager::IsGoneOrClosing() const { return FClosing || FDestroying || !FWidget; }

TProjectListItem* TfProjectManager::ItemOfRow(int32_t ARowIndex) const {
  if (ARowIndex < 0 || ARowIndex >= FList->RowCount())
    return nullptr;
  const TVirtualRow row = FList->GetRow(ARowIndex);
  return row.Kind == TVirtualRowKind::vrkItem ? static_cast<TProjectListItem*>(row.Data) : nullptr;
}

TProjectGroup* TfProjectManager::GroupOfRow(int32_t ARowIndex) const {
  if (ARowIndex < 0 || ARowIndex >= FList->RowCount() || !Groups())
    return nullptr;
  const TVirtualRow row = FList->GetRow(ARowIndex);
  if (row.Kind != TVirtualRowKind::vrkGroup || row.GroupIndex < 0 || row.GroupIndex >= Groups()->Count())
    return nullptr;
  return Groups()->GetItem(row.GroupIndex);
}

int32_t TfProjectManager::GroupIDOfRow(int32_t ARowIndex) const {
  const TProjectGroup* group = GroupOfRow(ARowIndex);
  return group ? group->GroupID : -1;
}

bool TfProjectManager::IsRowHotOrFocused(int32_t ARowIndex) const {
  return ARowIndex >= 0 && (ARowIndex == FList->HotRowIndex() || ARowIndex == FList->FocusedIndex());
}

// ---- Lifecycle ----

void TfProjectManager::FormInit(TProjectListItem* /*AEntry*/, TManagePreferences* APreferences) {
  AddTrace(6101);
  FManagePreferences = APreferences;
  FProjectFilesMgr = FTabs.ProjectFilesMgr;
  DisplayWithGroups = true;
  WantedToRun = false;
  FActiveViewportHint.clear();
  FViewportHintSuspendCount = 0;
  FillRowIcons(FRowIcons);
  FillGroupIcons(FGroupIcons);
  FPasswordPanel = new TPasswordPanel(FList->Viewport().parentWidget() ? FList : FList);
  FPasswordPanel->OnAccept = [this](TPasswordPanel&, TProjectListItem* AItem, const std::string& ASource,
                                    const std::string& ATarget) { PasswordAccept(AItem, ASource, ATarget); };
  FPasswordPanel->OnCancel = [this](TPasswordPanel&, TProjectListItem*) { PasswordCancel(); };
  FGroupRenamePanel = new TGroupRenamePanel(FList);
  FGroupRenamePanel->OnAccept = [this](TGroupRenamePanel&, TProjectGroup* AGroup, int32_t AIndex,
                                       const std::string& AValue) { GroupRenameAccept(AGroup, AIndex, AValue); };
  FGroupRenamePanel->OnCancel = [this](TGroupRenamePanel&, TProjectGroup*, int32_t AIndex) {
    const int32_t row = RowIndexOfGroup(AIndex);
    if (row >= 0)
      FList->SetFocusedIndex(row);
    FList->setFocus();
  };
  FHistoryPanel = new TfHistoryPanel(slideHistory);
  slideHistory->layout()->addWidget(FHistoryPanel);
  FHistoryPanel->FProjectList = Projects();
  FHistoryPanel->FFocusTarget = FList;
  FHistoryPanel->AltDown = [this] { return AltOnly(); };
  FHistoryPanel->OnRunHistory = [this](TfHistoryPanel&, int32_t APID, bool AAutoDep, bool AIgnoreOnC) {
    RunHistory(APID, AAutoDep, AIgnoreOnC);
  };
  FHistoryPanel->OnFocusNode = [this](TfHistoryPanel&, TProjectListItem* AItem) { FocusNode(AItem, false); };

  FList->OnPaintItemRow = [this](TRowList&, QPainter& ACanvas, int32_t AIndex, const TVirtualRow& ARow,
                                 const QRect& ARect, const TVPMPaintRowState& AState) {
    PaintItemRow(ACanvas, AIndex, ARow, ARect, {AState.IsFocused, AState.IsSelected, AState.IsHot, AState.IsOdd});
  };
  FList->OnPaintGroupRow = [this](TRowList&, QPainter& ACanvas, int32_t AIndex, const TVirtualRow& ARow,
                                  const QRect& ARect, const TVPMPaintRowState& AState) {
    PaintGroupRow(ACanvas, AIndex, ARow, ARect, {AState.IsFocused, AState.IsSelected, AState.IsHot, AState.IsOdd});
  };
  // A screen reader reads a project row as its name, kind and sides, and its check box.
  FList->OnRowAccessibleText = [this](const TRowList& AList, int32_t ARow) -> std::string {
    const TVirtualRow row = AList.GetRow(ARow);
    if (row.Kind == TVirtualRowKind::vrkGroup) {
      TProjectGroups* groups = Groups();
      return groups && row.GroupIndex >= 0 && row.GroupIndex < groups->Count()
                 ? groups->GetItem(row.GroupIndex)->GroupName
                 : std::string();
    }
    const auto* item = static_cast<const TProjectListItem*>(row.Data);
    if (!item)
      return {};
    std::string text = item->ProjectName;
    if (!item->Source().empty())
      text += ", " + item->Source();
    if (!item->Target().empty())
      text += " to " + item->Target();
    return text;
  };
  FList->OnRowAccessibleChecked = [](const TRowList& AList, int32_t ARow) -> std::optional<bool> {
    const TVirtualRow row = AList.GetRow(ARow);
    const auto* item = static_cast<const TProjectListItem*>(row.Data);
    if (row.Kind != TVirtualRowKind::vrkItem || !item)
      return std::nullopt;
    return item->Selected;
  };
  // Its cells, as the row paints them: the check box, the name and kind, the sides, the last
  // run and any alert; a group row is its name.
  FList->OnRowAccessibleCells = [](const TRowList& AList, int32_t ARow) {
    std::vector<TRowAccessibleCell> cells;
    const TVirtualRow row = AList.GetRow(ARow);
    if (row.Kind == TVirtualRowKind::vrkGroup) {
      const std::string name = AList.OnRowAccessibleText ? AList.OnRowAccessibleText(AList, ARow) : std::string();
      if (!name.empty())
        cells.push_back({name, std::nullopt});
      return cells;
    }
    const auto* item = static_cast<const TProjectListItem*>(row.Data);
    if (!item)
      return cells;
    cells.push_back({"Check " + item->ProjectName, item->Selected});
    cells.push_back({item->ProjectName, std::nullopt});
    cells.push_back({item->ProjectTypeText(), std::nullopt});
    if (!item->Source().empty())
      cells.push_back({item->Source(), std::nullopt});
    const bool two_sides = item->ProjectType == TProjectType::ptSchemaCompare ||
                           item->ProjectType == TProjectType::ptDataCompare;
    if (two_sides && !item->Target().empty())
      cells.push_back({item->Target(), std::nullopt});
    if (std::string last_run = LastRunText(*item, /*AWithPrefix=*/true); !last_run.empty())
      cells.push_back({std::move(last_run), std::nullopt});
    for (const std::string* alert : {&item->AlertMsg, &item->AlertMsgTarget})
      if (!alert->empty())
        cells.push_back({CleanAlertText(*alert), std::nullopt});
    return cells;
  };
  FList->OnFocusChanged = [this](TRowList&, int32_t AOld, int32_t ANew) { FocusChanged(AOld, ANew); };
  FList->OnKeyAction = [this](TRowList&, TVPMKeyAction AAction, Qt::KeyboardModifiers AShift, bool& AHandled) {
    AHandled = KeyAction(AAction, AShift);
  };
  FList->OnProjectRun = [this](TRowList&, int32_t ARow, bool) { RunProject(ItemOfRow(ARow), false, false); };
  FList->OnProjectEdit = [this](TRowList&, int32_t ARow) {
    if (TProjectListItem* item = ItemOfRow(ARow))
      EditProject(item);
  };
  FList->OnRowMouseDown = [this](TRowList&, int32_t ARow, const TVirtualRow&, Qt::MouseButton AButton,
                                 Qt::KeyboardModifiers, int X, int Y) {
    if (AButton == Qt::LeftButton)
      RowMouseDown(ARow, X, Y);
  };
  FList->OnRowDblClick = [this](TRowList&, int32_t ARow, const TVirtualRow&, Qt::KeyboardModifiers, int X,
                                int Y) { RowDblClick(ARow, X, Y); };
  FList->OnRowMouseMove = [this](TRowList&, int32_t ARow, const TVirtualRow&, Qt::KeyboardModifiers, int X,
                                 int Y) { RowMouseMove(ARow, X, Y); };
  FList->OnMouseLeave = [this](TRowList&) { ClearViewportHint(); };
  FList->OnScrollChanged = [this](TRowList&, int32_t) {
    ClearViewportHint();
    HideInlinePanels();
  };
  FList->OnSelectionChanged = [this](TRowList&) {
    ClearViewportHint();
    HideInlinePanels();
    InvalidateList();
  };
  FList->OnCanFocus = [](TRowList&, int32_t, TVirtualRowKind, bool& AAllow) { AAllow = true; };
  FInitDone = true;
  // The window loads the files before the tab set exists; its failure shows here.
  if (FProjectFilesMgr && !FProjectFilesMgr->ErrorMsg().empty()) {
    FLoadFailed = true;
    Toast("The project list failed to load.\r\n" + FProjectFilesMgr->ErrorMsg());
  }
  SetAllColors();
  FormResize();
}

void TfProjectManager::Show() {
  TTabForm::Show();
  if (!FWidget)
    return;
  // The window has shown the tab's page.
  ClearViewportHint();
  FSaveTimer->start();
}

void TfProjectManager::Hide() { TTabForm::Hide(); }

void TfProjectManager::Close() {
  FClosing = true;
  FRunTimer->stop();
  FSaveTimer->stop();
  SaveProjectList();
  // The maintenance and bulk windows end their scans and save what they found before the tab
  // set goes.
  if (FRepair || FBulk)
    CloseToolPanels();
  if (FWidget)
    FWidget->hide();
}

void TfProjectManager::StopSaveTimer() {
  if (FSaveTimer)
    FSaveTimer->stop();
}

void TfProjectManager::StartSaveTimer() {
  if (FSaveTimer && !FClosing && !FDestroying)
    FSaveTimer->start();
}

void TfProjectManager::FocusFirst() {
  AddTrace(6112);
  if (FClosing || FDestroying || !FWidget || !FWidget->isVisible())
    return;
  try {
    AlignHeaderLabels();
    if (FList->RowCount() > 0 && FList->isEnabled()) {
      LocateLastActive();
      if (FList->FocusedIndex() < 0)
        MakeFirstFocusNode();
      FFocusedItem = ItemOfRow(FList->FocusedIndex());
      FList->setFocus();
    }
    DoingStartup = false;
  } catch (const std::exception&) {
    // Focusing the first project as the list is first shown (Qt's show event): a failed first
    // activation leaves the start-up state set, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The project list's first activation failed");
  }
}

void TfProjectManager::CleanLoadedList() {
  TProjectList* list = Projects();
  if (!list)
    return;
  bool removed = false;
  for (int i = list->Count() - 1; i >= 0; --i) {
    TProjectListItem* entry = list->GetItem(i);
    entry->ScheduleForDelete = false;
    if (!entry->IsNew && !entry->IsTemporary)
      continue;
    // A tab still loading or editing the entry holds it (its results arrive later): the entry
    // stays until that tab has closed.
    if (FTabs.RefersToProjectItem(entry))
      continue;
    std::erase(FPendingRowUpdates, entry->ID);
    if (entry->IsTemporary) {
      FTabs.ForgetTemporaryItem(entry);
      list->RemoveEntry(i); // a temporary entry's file is never deleted here
    }
    else
      list->Delete(i);
    removed = true;
  }
  if (removed)
    SaveProjectList();
}

void TfProjectManager::LoadList() {
  AddTrace(6102);
  CleanLoadedList();
  if (FTabs.ClosingApplication())
    return;
  ApplyLoadedFilterSettings();
  SetDisplayWithGroups(true);
}

void TfProjectManager::LocateLastActive() {
  AddTrace(6103);
  try {
    if (FList->RowCount() == 0) {
      NewProject();
      return;
    }
    const TProjectListSettings* settings = Settings();
    if (!settings)
      return;
    for (int32_t i = 0; i < FList->RowCount(); ++i) {
      const TVirtualRow row = FList->GetRow(i);
      auto* item = static_cast<TProjectListItem*>(row.Data);
      if (row.Kind == TVirtualRowKind::vrkItem && row.Visible && item && item->ID == settings->LastActive) {
        SetFocusedItem(item, true);
        FList->setFocus();
        return;
      }
    }
  } catch (const std::exception&) {
    // Finding the last active project, or opening a new one on an empty list, at start-up:
    // the list stays without a focused row, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The last active project could not be focused");
  }
}

void TfProjectManager::SaveProjectList() {
  // A list that failed to load is never written over by the empty one that stands in for it.
  if (!FProjectFilesMgr || FLoadFailed)
    return;
  PurgeDeletedEntries();
  if (FProjectFilesMgr->Save(TListProtectType::ptAll)) {
    FToldSaveFailure.clear();
    return;
  }
  // The files on disk no longer hold what the list shows: the user learns why, once per cause,
  // however often the save timer tries again.
  std::string why = FProjectFilesMgr->Lists().ErrorMsg();
  if (why.empty())
    why = FProjectFilesMgr->ErrorMsg();
  if (why.empty())
    why = "The project list could not be saved";
  if (why != FToldSaveFailure) {
    FToldSaveFailure = why;
    Toast(why);
  }
}

// A tab that still names the entry (a closing one waits for its form to end) keeps it until the
// tab has gone: the window's close purges before it closes the tabs.
bool TfProjectManager::HeldByATab(const TProjectListItem* Entry) const {
  for (const TTabItem* tab : FTabs.Tabs())
    if (tab->PMItem == Entry)
      return true;
  return false;
}

void TfProjectManager::PurgeDeletedEntries() {
  // The user's deletes end here: the entry goes, and its file too when the preferences allow
  // deleting or the delete asked for it (the list refuses files outside the project folder).
  TProjectList* list = Projects();
  if (!list)
    return;
  bool removed = false;
  for (int i = list->Count() - 1; i >= 0; --i) {
    TProjectListItem* entry = list->GetItem(i);
    if (!entry->ScheduleForDelete || entry->IsActive() || HeldByATab(entry))
      continue;
    if (entry == FFocusedItem)
      FFocusedItem = nullptr;
    if (entry == MenuPI)
      MenuPI = nullptr;
    std::erase(FPendingRowUpdates, entry->ID);
    if (const std::string refusal = list->Delete(i); !refusal.empty())
      Toast(refusal);
    removed = true;
  }
  if (removed && FList) {
    // The rows point at the entries: none may outlive its entry.
    FList->ClearRows();
    RebuildList(false);
  }
}

void TfProjectManager::SaveTimerTimer() {
  AddTrace(6109);
  if (!FProjectFilesMgr || FTabs.ProjectTabCount() > 0)
    return;
  if (FProjectFilesMgr->LastChanged() == 0 && !FTabs.TabActionHappened)
    return;
  SaveProjectList();
  FTabs.TabActionHappened = false;
}

void TfProjectManager::SetAllColors() {
  if (!FList)
    return;
  const QColor back = ToQColor(WindowPMColors().BG("ProjectGrid.Normal"));
  for (QWidget* w : {static_cast<QWidget*>(FList), static_cast<QWidget*>(&FList->Viewport())}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Base, back);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
  }
  FList->Viewport().SetColor(back);
  if (TColorList* colors = ColorList(); colors && FHistoryPanel)
    colors->GridColor("Grid", FHistoryPanel->vHistory);
  if (!DoingStartup)
    InvalidateList();
}

void TfProjectManager::InvalidateList() {
  if (FList)
    FList->InvalidateAll();
}

void TfProjectManager::ClearList() {
  if (FList)
    FList->ClearRows();
  FFocusedItem = nullptr;
  MenuPI = nullptr;
}

// ---- Header ----

// A move to a monitor of another scale needs no rebuild here: rows, hit zones and icons are
// laid out in Qt's device-independent pixels, which Qt scales for each monitor.
void TfProjectManager::FormResize() {
  AddTrace(6110);
  if (!FInitDone || !FWidget)
    return;
  HideInlinePanels();
  QCoreApplication::postEvent(FWidget, new QEvent(kAlignHeaderEvent));
  PlaceSidePanel();
  // The header's checked-project buttons keep to the list's right edge: a docked pane takes
  // its width from the list, not from the header above both.
  const int pane = slideHistory->isVisible() && SidePanelDocked() ? slideHistory->width() : 0;
  FHeaderRow->setContentsMargins(8, 5, 24 + pane, 5);
  if (pFilter->isVisible())
    ArrangeFilterPanel();
}

bool TfProjectManager::SidePanelDocked() const { return FWidget && FWidget->width() >= 1200; }

void TfProjectManager::PlaceSidePanel() {
  // A wide form gives the open side pane its own room beside the list; a narrower one lays it
  // over the list's right edge, at the list's height, so that the rows keep their width.
  if (!slideHistory || !slideHistory->isVisible())
    return;
  const bool docked = SidePanelDocked();
  const int at = FBaseGrid->indexOf(slideHistory);
  int row = 0, column = 0, rows = 0, columns = 0;
  if (at >= 0)
    FBaseGrid->getItemPosition(at, &row, &column, &rows, &columns);
  if (at >= 0 && (column == 1) == docked)
    return;
  FBaseGrid->removeWidget(slideHistory);
  // Over the list it shares the list's cell, at its right edge and its full height.
  if (docked)
    FBaseGrid->addWidget(slideHistory, 0, 1);
  else
    FBaseGrid->addWidget(slideHistory, 0, 0, Qt::AlignRight);
  slideHistory->raise();
  // At once: the header labels read the list's new width next.
  FBaseGrid->activate();
}

void TfProjectManager::AlignHeaderLabels() {
  if (!FList)
    return;
  const TPMColumnWidths w = PMContracts::ItemColumnWidths(std::max(FList->Viewport().width(), 320));
  lDetail->adjustSize();
  // Placed by hand: the labels follow the columns the rows paint below them, which no layout
  // of the header knows.
  lProject->move(w.Left + (w.Project - lProject->width()) / 2, 6);
  lDetail->move(w.Left + w.Project + (w.Detail - lDetail->width()) / 2, 6);
  if (!DoingStartup)
    InvalidateList();
}

void TfProjectManager::HintAnswer(int AResult, int AEventID, bool& AUserIgnored) {
  AddTrace(6111);
  if (AResult >= 1024) {
    AUserIgnored = true;
    AResult -= 1024;
  }
  if (AResult != mrYes || !FManagePreferences || !FManagePreferences->Preferences())
    return;
  TGeneralSettings* general = FManagePreferences->Preferences()->GeneralSettings();
  if (!general)
    return;
  if (AEventID == 20)
    general->AutoJumpToRun = true;
  else if (AEventID == 21)
    general->AutoSaveProject = true;
}

} // namespace orv::ui
