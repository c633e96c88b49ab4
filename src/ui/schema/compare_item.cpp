/*
 * Builds the compare item's settings and display panels and keeps their controls in step with
 * CompareFilter, the filter list both the controls and the filter holder work on. The panels exist
 * from construction, but the holder with the filter rows is made by the first InitFilterMgr, so
 * Project and CompareFilter must be set before that call. User changes go either straight into
 * CompareFilter or through the holder, and FilterChanged joins the flags of both sides. Whatever
 * concerns the surrounding tab leaves through the optional Host callbacks.
 */
#include "ui/schema/compare_item.h"

#include "ui/schema/display_options.h"

#include "compare/compare_results.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/filter_list.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace orv::ui {

namespace {

// Six seconds, used for both the failed load and the failed save message.
constexpr int kItemToastMs = 6000;

QString QItemText(const std::string& Text) { return QString::fromStdString(Text); }

// The order of Items matters to the callers: the filter combos cast the chosen index to an enum
// value and cast the value back to an index. A new entry or a changed order must be matched in the
// enum.
QComboBox* MakeItemCombo(QWidget* Parent, const char* Name, std::initializer_list<const char*> Items) {
  auto* box = new QComboBox(Parent);
  box->setObjectName(Name);
  for (const char* item : Items)
    box->addItem(QString::fromUtf8(item));
  return box;
}

// The button is checkable, so its state has already turned over when clicked arrives; handlers
// read isChecked() as the new state.
QToolButton* MakeResultButton(QWidget* Parent, const char* Name, const char* Caption, const char* Hint) {
  auto* button = new QToolButton(Parent);
  button->setObjectName(Name);
  button->setText(Caption);
  button->setToolTip(Hint);
  button->setCheckable(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

QLabel* MakeItemLabel(QWidget* Parent, const char* Name, const char* Caption) {
  auto* label = new QLabel(QString::fromUtf8(Caption), Parent);
  label->setObjectName(Name);
  return label;
}

QPushButton* MakeItemButton(QWidget* Parent, const char* Name, const char* Caption, const char* Hint) {
  auto* button = new QPushButton(QString::fromUtf8(Caption), Parent);
  button->setObjectName(Name);
  button->setToolTip(QString::fromUtf8(Hint));
  return button;
}

} // namespace

// The widget hides itself and owns the two panels. Both are built here, so their controls can be
// used without a null test, whereas fFilterTree stays null until InitFilterMgr and is tested
// before use.
TfCompareItem::TfCompareItem(QWidget* Owner) : QWidget(Owner) {
  setObjectName("fCompareItem");
  hide();
  BuildSettings();
  BuildDisplay();
}

TfCompareItem::~TfCompareItem() = default;

void TfCompareItem::BuildSettings() {
  pSettings = new QWidget(this);
  pSettings->setObjectName("pSettings");
  auto* column = new QVBoxLayout(pSettings);
  column->setContentsMargins(4, 4, 4, 4);
  pTop = new QWidget(pSettings);
  pTop->setObjectName("pTop");
  auto* top = new QGridLayout(pTop);
  top->setContentsMargins(0, 0, 0, 0);
  QLabel* action_label = MakeItemLabel(pTop, "Label4", "&Display Action:");
  top->addWidget(action_label, 0, 0);
  cbFilterAction = MakeItemCombo(pTop, "cbFilterAction",
                                 {"Exclude - A Match Hides Row", "Include - A Match Shows Row", "For Selection"});
  // The buddy makes the & in the caption a shortcut that moves the focus to the combo. Without a
  // buddy the label would show the & as plain text.
  action_label->setBuddy(cbFilterAction);
  cbFilterAction->setToolTip("When applying the filter exclude (hide) rows that match or\n"
                             "include (show only) rows that match.\n"
                             "Use Selection action to Check or De-Check objects based\n"
                             "on the filter criteria. Selection option does not change the row\n"
                             "display.");
  top->addWidget(cbFilterAction, 0, 1);
  top->addWidget(MakeItemLabel(pTop, "Label5", "Pre Select Filter:"), 0, 2);
  cbPreFilter = MakeItemCombo(pTop, "cbPreFilter", {"Do Nothing", "Check All Objects", "De-Check All Objects"});
  cbPreFilter->setToolTip("If a filter is persistent or the first time a new filter is applied\n"
                          "the select action is applied to all objects.");
  top->addWidget(cbPreFilter, 0, 3);
  top->addWidget(MakeItemLabel(pTop, "Label6", "Post Select Filter:"), 0, 4);
  cbPostFilter = MakeItemCombo(pTop, "cbPostFilter", {"Do Nothing", "Check All Objects", "De-Check All Objects"});
  cbPostFilter->setToolTip("For each object that matches the filter apply the action\n"
                           "For objects that do not match do nothing\n"
                           "This function only applies to Selection Filter Action");
  top->addWidget(cbPostFilter, 0, 5);
  cbPersist = new QCheckBox("Persist Filters", pTop);
  cbPersist->setObjectName("cbPersist");
  cbPersist->setToolTip("The filter will be applied whenever this project is run.");
  top->addWidget(cbPersist, 1, 1);
  auto* tools = new QHBoxLayout();
  bClearAll = MakeItemButton(pTop, "bClearAll", "&Clear All", "Remove all filters");
  tools->addWidget(bClearAll);
  bLoadFilter = new QToolButton(pTop);
  bLoadFilter->setObjectName("bLoadFilter");
  bLoadFilter->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  bLoadFilter->setToolTip("Load a filter from file");
  tools->addWidget(bLoadFilter);
  bSaveFilter = new QToolButton(pTop);
  bSaveFilter->setObjectName("bSaveFilter");
  bSaveFilter->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  bSaveFilter->setToolTip("Save the current filter to file");
  tools->addWidget(bSaveFilter);
  bCase = new QToolButton(pTop);
  bCase->setObjectName("bCase");
  bCase->setCheckable(true);
  bCase->setText("Aa");
  bCase->setToolTip("When pressed all filters are case sensitive");
  tools->addWidget(bCase);
  bHelp1 = new QToolButton(pTop);
  bHelp1->setObjectName("bHelp1");
  bHelp1->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  bHelp1->setAutoRaise(true);
  bHelp1->setToolTip(
      "Object filters, schema/owner and result filters are system filters that always hide the object regardless "
      "Text Filter Action Exclude or Include.\n\nCreate a manual text filter to hide or display specific rows, "
      "matching this with the deisred Text Filter Action to either Exclude (hide) rows mathcing the filter or "
      "Include (show) rows matching the filter.\n\nThe Pre-Filter select action (if active) will check or remove the "
      "check from all objects before any filter is applied.\n\nCombined with the Text Filter Action Selection the "
      "Select-Filter action will be applied to all rows meeting the text filter criteria.");
  tools->addWidget(bHelp1);
  tools->addStretch();
  top->addLayout(tools, 1, 3, 1, 3);
  column->addWidget(pTop);

  pBase = new QWidget(pSettings);
  pBase->setObjectName("pBase");
  auto* base = new QHBoxLayout(pBase);
  base->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout();
  pFilter = new QWidget(pBase);
  pFilter->setObjectName("pFilter");
  // The three empty layouts made here, in pFilter, pOwner and pFilterResults, are what
  // InitFilterMgr later adds the holder's panels to through layout(); without them that call would
  // meet a null pointer.
  new QVBoxLayout(pFilter);
  pFilter->layout()->setContentsMargins(0, 0, 0, 0);
  pOwner = new QWidget(pBase);
  pOwner->setObjectName("pOwner");
  new QVBoxLayout(pOwner);
  pOwner->layout()->setContentsMargins(0, 0, 0, 0);
  // The 7 to 3 stretch gives the owner list about three tenths of the height, the same share
  // ResizeSettings later fixes in pixels.
  left->addWidget(pFilter, 7);
  left->addWidget(pOwner, 3);
  base->addLayout(left, 2);
  auto* right = new QVBoxLayout();
  pFilterResults = new QWidget(pBase);
  pFilterResults->setObjectName("pFilterResults");
  new QVBoxLayout(pFilterResults);
  pFilterResults->layout()->setContentsMargins(0, 0, 0, 0);
  right->addWidget(pFilterResults, 1);
  auto* results = new QHBoxLayout();
  bSame = MakeResultButton(pBase, "bSame", "Same", "Filter out objects that are equal - when pressed");
  bNotInSource =
      MakeResultButton(pBase, "bNotInSource", "Not in Source", "Filter out objects not found in source - when pressed");
  bDifferent = MakeResultButton(pBase, "bDifferent", "Different",
                                "Filter out objects  that are in both source and target and are different - when pressed");
  bNotInTarget =
      MakeResultButton(pBase, "bNotInTarget", "Not in Target", "Filter out objects not found in target - when pressed");
  // Connected to clicked, not toggled: setChecked from SetFilterHeader or bClearAllClick must not
  // come back here and rewrite the result filter while the buttons are being filled.
  for (QToolButton* button : {bSame, bNotInSource, bDifferent, bNotInTarget}) {
    results->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, button] { SetResultFilter(button); });
  }
  results->addStretch();
  right->addLayout(results);
  base->addLayout(right, 3);
  column->addWidget(pBase, 1);
  // Placed by hand: the settings panel is a drop-down; this is its first size before it opens
  // under its button (its height then follows the results).
  pSettings->resize(780, 520);
  pSettings->hide();

  // activated comes only from a user's choice, so the setCurrentIndex calls in SetFilterHeader and
  // SetRemoteTextFilter do not return here. The action is handed to the holder instead of being
  // written to CompareFilter directly, unlike the two select actions below.
  connect(cbFilterAction, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    if (fFilterTree)
      fFilterTree->ChangeFilterAction(Index);
  });
  // Picking the entry that is already set leaves FFilterChanged alone, so opening the list and
  // choosing the same action does not count as a change.
  connect(cbPreFilter, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    if (CompareFilter && Index >= 0 && Index != static_cast<int>(CompareFilter->PreSelectAction)) {
      CompareFilter->PreSelectAction = static_cast<TSelectAction>(Index);
      FFilterChanged = true;
    }
  });
  connect(cbPostFilter, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    if (CompareFilter && Index >= 0 && Index != static_cast<int>(CompareFilter->PostSelectAction)) {
      CompareFilter->PostSelectAction = static_cast<TSelectAction>(Index);
      FFilterChanged = true;
    }
  });
  // Persist does not affect which rows match, so FFilterChanged is not set here.
  connect(cbPersist, &QCheckBox::clicked, this, [this](bool Checked) {
    if (CompareFilter)
      CompareFilter->Persist = Checked;
  });
  // The button's state is stored twice with opposite sense: pressed gives GlobalCaseSensitive true
  // and IgnoreCase false on every item now in the list. The change counts as a filter change
  // because it can alter which rows match.
  connect(bCase, &QToolButton::clicked, this, [this](bool Pressed) {
    if (!CompareFilter)
      return;
    CompareFilter->GlobalCaseSensitive = Pressed;
    for (int i = 0; i < CompareFilter->Count(); ++i)
      CompareFilter->GetItem(i)->IgnoreCase = !Pressed;
    SetCaseImage();
    FFilterChanged = true;
  });
  connect(bClearAll, &QPushButton::clicked, this, [this] { bClearAllClick(); });
  connect(bLoadFilter, &QToolButton::clicked, this, [this] {
    // AskOpenFile, when set, takes the place of the file dialog. An empty path means nothing was
    // chosen, and the current filter stays as it is.
    const std::string file = AskOpenFile ? AskOpenFile()
                                         : QFileDialog::getOpenFileName(this, "Load Filter", QString(), "XML (*.xml)")
                                               .toStdString();
    if (!file.empty())
      LoadFilterFile(file);
  });
  connect(bSaveFilter, &QToolButton::clicked, this, [this] {
    if (!CompareFilter)
      return;
    const std::string proposed = ProposedFilterName();
    const std::string file =
        AskSaveFile ? AskSaveFile(proposed)
                    : QFileDialog::getSaveFileName(this, "Save Filter", QItemText(proposed), "XML (*.xml)").toStdString();
    if (file.empty())
      return;
    // Remembered for ProposedFilterName, which offers this path again next time if its file name
    // begins with DCF.
    FSaveName = file;
    SaveFilterFile(file);
  });
}

void TfCompareItem::BuildDisplay() {
  // The same display options panel the tab drops under its Display button, reporting to the host.
  auto* options = new TCompareDisplayOptions(this);
  pDisplay = options;
  // These members only point at controls that belong to the options panel, so that code holding
  // this object can reach them directly. They live as long as pDisplay does.
  cbGroup = options->cbGroup;
  cbSort = options->cbSort;
  cbDesc = options->cbDesc;
  cbShowModDate = options->cbShowModDate;
  cbAutoSave = options->cbAutoSave;
  cbSaveSort = options->cbSaveSort;
  bSaveLayout = options->bSaveLayout;
  bMakeDefault = options->bMakeDefault;
  bRevert = options->bRevert;
  bReset = options->bReset;
  bHelp = options->bHelp;
  bNewStyle = options->bNewStyle;
  bV5Style = options->bV5Style;
  pDisplay->hide();
  // Each callback looks at Host when it fires, not when it is connected, so Host may be filled
  // after construction and may leave entries empty.
  options->OnGroup = [this](int Index) {
    if (Host.ChangeGroupStyle)
      Host.ChangeGroupStyle(Index);
  };
  options->OnGroupClosed = [this] {
    if (Host.MakeFirstFocusNode)
      Host.MakeFirstFocusNode(false);
  };
  options->OnSort = [this](int Key, bool Desc) {
    if (Host.GoSort)
      Host.GoSort(Key, Desc, false);
  };
  options->OnShowModDate = [this] {
    if (Host.RepaintTree)
      Host.RepaintTree();
  };
  options->OnSaveLayout = [this] {
    if (Host.SaveLayout)
      Host.SaveLayout();
  };
  // The layout is marked as default before the host saves, so that the save can include the mark.
  // The save is requested even when there is no layout to mark.
  options->OnMakeDefault = [this] {
    if (SysLayout && CompareLayout)
      SysLayout->MakeLayoutDefault(CompareLayout);
    if (Host.SaveLayout)
      Host.SaveLayout();
  };
  // The style buttons and the group combo end in the same host call, so a style number and a group
  // index must mean the same thing.
  options->OnStyle = [this](int Style) {
    if (Host.ChangeGroupStyle)
      Host.ChangeGroupStyle(Style);
  };
  options->OnReset = [this] {
    if (Host.SetLayout)
      Host.SetLayout();
  };
}

// ---- The filter manager ----

void TfCompareItem::InitFilterMgr() {
  // The holder is made once and its three panels are moved into this widget's places. Later calls
  // skip this block and only hand over the current project and filter again.
  if (!fFilterTree) {
    fFilterTree = new TfDropPanelHolder(this);
    const std::pair<QWidget*, QWidget*> moves[] = {{fFilterTree->pObjectTree, pFilter},
                                                   {fFilterTree->pFilterResults, pFilterResults},
                                                   {fFilterTree->pOwner, pOwner}};
    for (const auto& [panel, into] : moves) {
      panel->setParent(into);
      into->layout()->addWidget(panel);
      // setParent hides a widget, so each moved panel has to be shown again explicitly.
      panel->show();
    }
    fFilterTree->Mgr().AddAnS = true;
  }
  fFilterTree->Mgr().Project = Project;
  fFilterTree->Mgr().CompareFilter = CompareFilter;
  fFilterTree->InitFilterMgr(true);
  fFilterTree->InitOwners(false);
  SetFilterHeader(true);
  // Read after SetFilterHeader, which sets the combo from CompareFilter; read earlier, it would
  // pass on the action of the previous filter.
  fFilterTree->Mgr().FilterActionIndex = cbFilterAction->currentIndex();
  SetAllColors();
  ResizeSettings();
  fFilterTree->NoFiltersMsg();
}

void TfCompareItem::SetAllColors() {
  TCompareDisplayOptions::ColourSeparators(pSettings);
  TCompareDisplayOptions::ColourSeparators(pDisplay);
}

void TfCompareItem::DisplayFilterMgr() {
  if (fFilterTree)
    fFilterTree->DisplayFilterMgr();
}

void TfCompareItem::SetCaseImage() {
  // Pressed shows the case-sensitive look.
  bCase->setText(bCase->isChecked() ? "Aa" : "aa");
}

void TfCompareItem::SetFilterHeader(bool AsInitial) {
  // With no filter the header falls back to Include (index 1), no select actions and no
  // persistence. The result and case buttons keep their state, and the host's counters are not
  // told.
  if (!CompareFilter) {
    cbPersist->setChecked(false);
    cbFilterAction->setCurrentIndex(1);
    cbPreFilter->setCurrentIndex(0);
    cbPostFilter->setCurrentIndex(0);
    return;
  }
  cbPersist->setChecked(CompareFilter->Persist);
  bCase->setChecked(CompareFilter->GlobalCaseSensitive);
  SetCaseImage();
  cbFilterAction->setCurrentIndex(static_cast<int>(CompareFilter->FilterAction));
  cbPreFilter->setCurrentIndex(static_cast<int>(CompareFilter->PreSelectAction));
  cbPostFilter->setCurrentIndex(static_cast<int>(CompareFilter->PostSelectAction));
  // Indexed by result flag: 1 is Same, 2 Not in Source, 3 Not in Target and 4 Different. Flags
  // start at 1, so slot 0 is a null placeholder and must not be used. This order differs from the
  // order of the buttons on the panel.
  QToolButton* by_flag[] = {nullptr, bSame, bNotInSource, bNotInTarget, bDifferent};
  // The buttons show the result row's flags; a later load (a refresh) must not turn them over
  // again, so they are set, not toggled.
  if (AsInitial)
    for (int flag = 1; flag <= 4; ++flag)
      by_flag[flag]->setChecked(false);
  for (int i = 0; i < CompareFilter->Count(); ++i) {
    if (fFilterTree)
      fFilterTree->SetTextFilterRow(i, "", 1, 0);
    const TFilterItem* item = CompareFilter->GetItem(i);
    if (!item->HasResultFilters())
      continue;
    // The buttons collect the flags of all items: if one item has flag 1 and another flag 4, both
    // Same and Different end up pressed. That is why they are cleared before the loop and not
    // inside it.
    for (int flag = 1; flag <= 4; ++flag)
      if (item->GetResultFilters(flag) && AsInitial)
        by_flag[flag]->setChecked(true);
  }
  // The host's counters are told once, after all four buttons have their final state.
  if (AsInitial)
    SyncResultButtons();
}

void TfCompareItem::SetDisplayGroup(int CurrentStyle, TCompareLayout* CL) {
  // An index outside the group combo or a missing layout changes nothing, and the CompareLayout
  // set earlier stays in use.
  if (CurrentStyle < 0 || CurrentStyle >= cbGroup->count() || !CL)
    return;
  CompareLayout = CL;
  // The cast holds because BuildDisplay puts a TCompareDisplayOptions into pDisplay; another kind
  // of widget there would break it.
  static_cast<TCompareDisplayOptions*>(pDisplay)->SetDisplayGroup(CurrentStyle, CL);
}

bool TfCompareItem::SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int FilterOper, bool IsCase) {
  if (!fFilterTree || !CompareFilter)
    return false;
  // The first filter in an empty list switches the action to Include, so the rows that match are
  // the ones shown. If filters already exist, their action is kept. Combo, manager and filter are
  // all set by hand, because setCurrentIndex does not trigger the combo's activated handler.
  if (CompareFilter->Count() == 0) {
    cbFilterAction->setCurrentIndex(static_cast<int>(TFilterAction::faInclude));
    fFilterTree->Mgr().FilterActionIndex = static_cast<int>(TFilterAction::faInclude);
    CompareFilter->FilterAction = TFilterAction::faInclude;
  }
  CompareFilter->GlobalCaseSensitive = IsCase;
  return fFilterTree->SetRemoteTextFilter(FilterValue, FilterType, FilterOper);
}

std::string TfCompareItem::GetRemoteFilter() const { return fFilterTree ? fFilterTree->GetRemoteFilter() : std::string(); }

void TfCompareItem::RemoteClearAll() {
  if (fFilterTree)
    fFilterTree->ClearRemoteFilter();
}

// A call made before InitFilterMgr has created the holder is dropped, not remembered.
void TfCompareItem::SetRegExState(bool Active) {
  if (fFilterTree)
    fFilterTree->SetForceRegEx(Active);
}

// The arguments go in the order same, not in target, different, not in source. All four are bools,
// so the compiler would not notice a swap.
void TfCompareItem::SyncResultButtons() {
  if (Host.SyncCounters)
    Host.SyncCounters(bSame->isChecked(), bNotInTarget->isChecked(), bDifferent->isChecked(),
                      bNotInSource->isChecked());
}

void TfCompareItem::SetResultFilter(QToolButton* Sender, bool FromCounter) {
  if (!Sender)
    return;
  // When the click came from a count button, the counters already hold the new state, so it is not
  // sent back to them.
  if (!FromCounter)
    SyncResultButtons();
  // The filter text is rebuilt from all four buttons, not just from Sender. With Same and
  // Different pressed it is the two status texts joined by a comma, Same first, whatever the order
  // of clicking. With none pressed an empty text is passed on.
  std::string text;
  const std::pair<QToolButton*, TObjectStatus> order[] = {{bSame, TObjectStatus::osSame},
                                                          {bNotInSource, TObjectStatus::osAdded},
                                                          {bNotInTarget, TObjectStatus::osDeleted},
                                                          {bDifferent, TObjectStatus::osModified}};
  for (const auto& [button, status] : order)
    if (button->isChecked())
      text = Utility::Helper::AppendWithSeparator(text, ObjectStatusText(status), ",");
  if (fFilterTree)
    fFilterTree->SetCompareFilter(text, kResultFilterID, true);
}

// Counts as a change even if the list was already empty. setChecked does not emit clicked, so the
// result filter is not rebuilt button by button, and the counters are synchronised once at the
// end.
void TfCompareItem::bClearAllClick() {
  if (fFilterTree)
    fFilterTree->ClearAll();
  FFilterChanged = true;
  for (QToolButton* button : {bSame, bNotInSource, bDifferent, bNotInTarget})
    button->setChecked(false);
  SyncResultButtons();
}

// Resets both change flags, so that FilterChanged afterwards reports only what was changed since
// the panel was opened.
void TfCompareItem::pSettingsDrop() {
  if (!fFilterTree)
    return;
  FFilterChanged = false;
  fFilterTree->SetFilterChanged(false);
  fFilterTree->NotSetFilters();
  fFilterTree->NoFiltersMsg();
}

// FFilterChanged is left as it is, so FilterChanged can still be asked once the panel has closed.
void TfCompareItem::pSettingsClose() {
  if (!fFilterTree)
    return;
  fFilterTree->tNotSetTimer();
  fFilterTree->lMsg->hide();
}

bool TfCompareItem::FilterChanged() const {
  return FFilterChanged || (fFilterTree && fFilterTree->FilterChanged());
}

void TfCompareItem::ResizeSettings() {
  // Without a host answer, or with a height of zero or less, the panel keeps its present size, at
  // first the 780 by 520 from BuildSettings.
  const int client = Host.ResultsHeight ? Host.ResultsHeight() : 0;
  if (client <= 0)
    return;
  // Takes 95 percent of the results height, but at most 680. A height of 600 gives 570 and an
  // owner list of 171; a height of 800 would give 760, so it is cut to 680 with an owner list of
  // 204.
  const int height = std::min(client * 95 / 100, 680);
  // Placed by hand: the drop-down reaches down over the results, as high as they are now.
  pSettings->resize(pSettings->width(), height);
  pOwner->setFixedHeight(static_cast<int>(std::lround(height * 0.3)));
}

// ---- Saved item filters ----

std::string TfCompareItem::ProposedFilterName() const {
  // Only the file name is tested, without regard to case, but the full path is returned, so the
  // dialog can start in the same folder. A last name of dcf_sales.xml is offered again; sales.xml
  // is not, and the name is built from the project instead, or is DCF_.xml when there is no
  // project.
  const std::string chosen = std::filesystem::path(FSaveName).filename().string();
  if (!chosen.empty() && UpperCaseAscii(chosen).rfind("DCF", 0) == 0)
    return FSaveName;
  return fmt::format("DCF_{}.xml", CurPMItem ? CurPMItem->ProjectName : std::string());
}

bool TfCompareItem::LoadFilterFile(const std::string& FileName) {
  if (!CompareFilter)
    return false;
  // The file is read into a list of its own: a file that does not read leaves the filter as it
  // was.
  TFilterList loaded;
  // An empty string from ReadFilterFile means success.
  if (const std::string error = ReadFilterFile(FileName, loaded); !error.empty()) {
    Dlg().Toast("Load filter failed: " + error, kItemToastMs);
    return false;
  }
  // Clears the old rows and buttons before the new list comes in, and sets FFilterChanged, so a
  // host that asks FilterChanged in the FilterClosed call below gets true. It comes after the
  // read, because it empties the current filter.
  bClearAllClick();
  CompareFilter->Assign(&loaded);
  // Set separately after Assign, so the loaded list's value holds whatever Assign does with this
  // field.
  CompareFilter->ForceRegEx = loaded.ForceRegEx;
  // Brings the controls in line with the new list, including the result buttons that were just
  // cleared, before the rows are displayed and the host is told.
  InitFilterMgr();
  DisplayFilterMgr();
  if (Host.FilterClosed)
    Host.FilterClosed();
  return true;
}

// Returns false both with no filter and after a failed write; only the failed write shows a
// message. The filter in memory is not changed either way.
bool TfCompareItem::SaveFilterFile(const std::string& FileName) {
  if (!CompareFilter)
    return false;
  if (const std::string error = WriteFilterFile(*CompareFilter, FileName); !error.empty()) {
    Dlg().Toast("Save filter failed: " + error, kItemToastMs);
    return false;
  }
  return true;
}

} // namespace orv::ui
