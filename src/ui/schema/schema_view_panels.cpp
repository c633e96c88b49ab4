#include "ui/schema/schema_view_panels.h"

#include "core/diagnostics.h"
#include "core/trace_ids.h"
#include "model/filter_list.h"
#include "project/project_list.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/schema/schema_view_panel_rules.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace orv::ui {

namespace {

constexpr int kSInfoToastMs = 6000;
constexpr int kSInfoExcludeIndex = 0;
/// The heading's background as the form gives it (blue-green-red FE ED B8).
constexpr TColor kSInfoHeadingBack = 16707000;

QString PanelText(const std::string& Text) { return QString::fromStdString(Text); }

QPushButton* MakePanelButton(QWidget* Parent, const char* Name, const char* Caption, const char* Hint) {
  auto* button = new QPushButton(QString::fromUtf8(Caption), Parent);
  button->setObjectName(Name);
  button->setToolTip(QString::fromUtf8(Hint));
  return button;
}

/// Paints the group list's rows by their kind.
class TGroupInfoDelegate : public QStyledItemDelegate {
public:
  explicit TGroupInfoDelegate(TGroupInfoView& View) : QStyledItemDelegate(&View), FView(View) {}

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const int height = Index.row() == 0 ? kGroupHeadingHeight : kGroupRowHeight;
    return {Option.rect.width(), height};
  }

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const TGroupInfoView::TPaintColors& colors = FView.PaintColors();
    const int row = Index.row();
    const TGroupRowKind kind = GroupRowKind(FView.Rows()->List(), row);
    const QString text = PanelText(FView.RowText(row));
    Painter->save();
    QFont font = Option.font;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    if (kind == TGroupRowKind::grkHeading) {
      Painter->fillRect(Option.rect, colors.HeaderBack);
      font.setPointSize(16);
      Painter->setFont(font);
      Painter->setPen(colors.HeaderText);
      const QRect at = Option.rect.adjusted(20, 5, 0, 0);
      Painter->drawText(at, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
      Painter->restore();
      return;
    }
    const bool selected = Option.state.testFlag(QStyle::State_Selected) && kind == TGroupRowKind::grkObject;
    Painter->fillRect(Option.rect, selected ? colors.FocusBack : (row % 2 ? colors.OddBack : colors.NormalBack));
    QColor pen = selected ? colors.FocusText : colors.NormalText;
    if (kind == TGroupRowKind::grkObject && FView.HotRow() == row) {
      pen = colors.HotText;
      font.setUnderline(true);
    }
    Painter->setFont(font);
    Painter->setPen(pen);
    const QRect at = Option.rect.adjusted(8, 0, -4, 0);
    Painter->drawText(at, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    Painter->restore();
  }

private:
  TGroupInfoView& FView;
};

} // namespace

// ---- The group list ----

QVariant TGroupInfoModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Role != Qt::DisplayRole)
    return {};
  return PanelText(GroupRowText(FList, Index.row()));
}

Qt::ItemFlags TGroupInfoModel::flags(const QModelIndex& Index) const {
  if (!Index.isValid())
    return Qt::NoItemFlags;
  // Plain lines are shown, never chosen.
  if (GroupRowKind(FList, Index.row()) == TGroupRowKind::grkObject)
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return Qt::ItemIsEnabled;
}

void TGroupInfoModel::SetList(const std::vector<std::string>* List) {
  beginResetModel();
  FList = List;
  endResetModel();
}

void TGroupInfoModel::SetCount(int Count) {
  beginResetModel();
  FCount = std::max(Count, 0);
  endResetModel();
}

TGroupInfoView::TGroupInfoView(QWidget* Parent) : QTreeView(Parent) {
  setObjectName("vGroupInfo");
  setAccessibleName("Group objects");
  FRows = new TGroupInfoModel(this);
  setModel(FRows);
  setItemDelegate(new TGroupInfoDelegate(*this));
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setUniformRowHeights(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
  const QPalette palette = this->palette();
  FPaint = {palette.color(QPalette::Button), palette.color(QPalette::ButtonText), palette.color(QPalette::Base),
            palette.color(QPalette::Text),   palette.color(QPalette::AlternateBase),
            palette.color(QPalette::Link),   palette.color(QPalette::Highlight),
            palette.color(QPalette::HighlightedText)};
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) { GoTo(Index); });
}

std::string TGroupInfoView::RowText(int Row) const { return GroupRowText(FRows->List(), Row); }

bool TGroupInfoView::IsObjectRow(int Row) const {
  return GroupRowKind(FRows->List(), Row) == TGroupRowKind::grkObject;
}

void TGroupInfoView::GoTo(const QModelIndex& Index) {
  AddTrace(5009);
  if (!Index.isValid() || !IsObjectRow(Index.row()) || !OnObject)
    return;
  OnObject(RowText(Index.row()));
}

void TGroupInfoView::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
    GoTo(currentIndex());
    Event->accept();
    return;
  }
  QTreeView::keyPressEvent(Event);
}

void TGroupInfoView::SetHotRow(int Row) {
  if (Row == FHotRow)
    return;
  FHotRow = Row;
  // Object names are links: the hand shows over them only.
  if (IsObjectRow(Row))
    viewport()->setCursor(Qt::PointingHandCursor);
  else
    viewport()->unsetCursor();
  viewport()->update();
}

void TGroupInfoView::mouseMoveEvent(QMouseEvent* Event) {
  QTreeView::mouseMoveEvent(Event);
  const QModelIndex at = indexAt(Event->position().toPoint());
  SetHotRow(at.isValid() ? at.row() : -1);
}

void TGroupInfoView::leaveEvent(QEvent* Event) {
  QTreeView::leaveEvent(Event);
  SetHotRow(-1);
}

void TGroupInfoView::changeEvent(QEvent* Event) {
  QTreeView::changeEvent(Event);
  // Our own palette changes (PaletteChange) come from the colours set here: only a new look counts.
  if ((Event->type() == QEvent::StyleChange || Event->type() == QEvent::ApplicationPaletteChange) && OnLookChanged)
    OnLookChanged();
}

void TGroupInfoView::GridColorsChanged() {
  if (FColors.Color)
    FPaint.NormalBack = ToQColor(*FColors.Color);
  if (FColors.FontColor)
    FPaint.NormalText = ToQColor(*FColors.FontColor);
  if (FColors.FocusedSelectionColor)
    FPaint.FocusBack = ToQColor(*FColors.FocusedSelectionColor);
  if (FColors.SelectionTextColor)
    FPaint.FocusText = ToQColor(*FColors.SelectionTextColor);
  QPalette colors = palette();
  colors.setColor(QPalette::Base, FPaint.NormalBack);
  colors.setColor(QPalette::Text, FPaint.NormalText);
  setPalette(colors);
  viewport()->update();
}

void TGroupInfoView::SetPaintColors(const TPaintColors& Colors) {
  FPaint = Colors;
  GridColorsChanged();
}

// ---- Making ----

TfSchemaViewPanels::TfSchemaViewPanels(QWidget* Owner) : QWidget(Owner) {
  setObjectName("fSInfoItem");
  hide();
  BuildSettings();
  BuildGroupInfo();
  BuildDropDowns();
  for (QWidget* panel : {pSettings, pGroupInfo, dpActions, dpPrint, pDisplay})
    FLent.emplace_back(panel);
}

TfSchemaViewPanels::~TfSchemaViewPanels() {
  // The tab re-parents these into its drop-downs and details area: they go with this form.
  for (const QPointer<QWidget>& panel : FLent)
    if (panel && panel->parent() != this)
      delete panel.data();
}

void TfSchemaViewPanels::BuildSettings() {
  pSettings = new QWidget(this);
  pSettings->setObjectName("pSettings");
  pSettings->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(pSettings);
  column->setContentsMargins(4, 4, 4, 4);
  pTop = new QWidget(pSettings);
  pTop->setObjectName("pTop");
  auto* top = new QHBoxLayout(pTop);
  top->setContentsMargins(0, 0, 0, 0);
  auto* action_label = new QLabel("Filter Action:", pTop);
  action_label->setObjectName("Label4");
  top->addWidget(action_label);
  cbFilterAction = new QComboBox(pTop);
  cbFilterAction->setObjectName("cbFilterAction");
  cbFilterAction->addItems({"Exclude - A Match Hides Row", "Include - A Match Shows Row"});
  cbFilterAction->setToolTip("When applying the filter exclude (hide) rows that match or\n"
                             "include (show only) rows that match.");
  action_label->setBuddy(cbFilterAction);
  top->addWidget(cbFilterAction);
  cbPersist = new QCheckBox("Persist Filters", pTop);
  cbPersist->setObjectName("cbPersist");
  cbPersist->setToolTip("The filter will be applied whenever this project is run.");
  top->addWidget(cbPersist);
  top->addStretch();
  bClearAll = MakePanelButton(pTop, "bClearAll", "Clear All Filters", "Remove all filters");
  top->addWidget(bClearAll);
  bLoadFilter = new QToolButton(pTop);
  bLoadFilter->setObjectName("bLoadFilter");
  bLoadFilter->setText("Import");
  bLoadFilter->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  bLoadFilter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bLoadFilter->setToolTip("Load a filter from file");
  top->addWidget(bLoadFilter);
  bSaveFilter = new QToolButton(pTop);
  bSaveFilter->setObjectName("bSaveFilter");
  bSaveFilter->setText("Export");
  bSaveFilter->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  bSaveFilter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bSaveFilter->setToolTip("Save the current filter to file");
  top->addWidget(bSaveFilter);
  bCase = new QToolButton(pTop);
  bCase->setObjectName("bCase");
  bCase->setCheckable(true);
  bCase->setText("Aa");
  bCase->setToolTip("When pressed all filters are case sensitive");
  top->addWidget(bCase);
  column->addWidget(pTop);

  pBase = new QWidget(pSettings);
  pBase->setObjectName("pBase");
  auto* base = new QHBoxLayout(pBase);
  base->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout();
  auto make_host = [this](const char* Name) {
    auto* host = new QWidget(pBase);
    host->setObjectName(Name);
    new QVBoxLayout(host);
    host->layout()->setContentsMargins(0, 0, 0, 0);
    return host;
  };
  pFilter = make_host("pFilter");
  pOwner = make_host("pOwner");
  left->addWidget(pFilter, 1);
  left->addWidget(pOwner);
  base->addLayout(left, 2);
  pFilterResults = make_host("pFilterResults");
  base->addWidget(pFilterResults, 3);
  column->addWidget(pBase, 1);
  // Placed by hand: the settings panel is a drop-down; this is its first size before it opens
  // under its button.
  pSettings->resize(SInfoSettingsWidth(0), 520);
  pOwner->setFixedHeight(SInfoOwnerHeight(520));
  pSettings->hide();

  connect(cbFilterAction, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    AddTrace(5006);
    if (!fFilterTree || Index < 0)
      return;
    fFilterTree->ChangeFilterAction(Index);
    FFilterChanged = true;
  });
  connect(cbPersist, &QCheckBox::clicked, this, [this](bool Checked) {
    AddTrace(5007);
    if (SchemaFilter)
      SchemaFilter->Persist = Checked;
  });
  connect(bCase, &QToolButton::clicked, this, [this](bool Pressed) {
    if (Host.CaseSensitive) {
      Host.CaseSensitive(Pressed);
      return;
    }
    SetCaseState(Pressed);
    FFilterChanged = true;
  });
  connect(bClearAll, &QPushButton::clicked, this, [this] { bClearAllClick(); });
  connect(bLoadFilter, &QToolButton::clicked, this, [this] {
    AddTrace(5003);
    const std::string file = AskOpenFile ? AskOpenFile()
                                         : QFileDialog::getOpenFileName(this, "Import Filter", QString(), "XML (*.xml)")
                                               .toStdString();
    if (!file.empty())
      LoadFilterFile(file);
  });
  connect(bSaveFilter, &QToolButton::clicked, this, [this] {
    AddTrace(5004);
    if (!SchemaFilter)
      return;
    const std::string proposed = ProposedFilterName();
    std::string file = AskSaveFile ? AskSaveFile(proposed)
                                   : QFileDialog::getSaveFileName(this, "Export Filter", PanelText(proposed),
                                                                  "XML (*.xml)")
                                         .toStdString();
    if (file.empty())
      return;
    if (std::filesystem::path(file).extension().empty())
      file += ".xml";
    FSaveName = file;
    SaveFilterFile(file);
  });
}

void TfSchemaViewPanels::BuildGroupInfo() {
  pGroupInfo = new QWidget(this);
  pGroupInfo->setObjectName("pGroupInfo");
  auto* column = new QVBoxLayout(pGroupInfo);
  column->setContentsMargins(0, 0, 0, 0);
  vGroupInfo = new TGroupInfoView(pGroupInfo);
  column->addWidget(vGroupInfo);
  vGroupInfo->OnObject = [this](const std::string& Name) {
    if (Host.GoToObject)
      Host.GoToObject(Name);
  };
  vGroupInfo->OnLookChanged = [this] { SetAllColors(); };
  pGroupInfo->hide();
}

QPushButton* TfSchemaViewPanels::AddDropButton(QWidget* Panel, const char* Name, const char* Caption, const char* Hint,
                                        std::function<void()>* Call) {
  QPushButton* button = MakePanelButton(Panel, Name, Caption, Hint);
  Panel->layout()->addWidget(button);
  connect(button, &QPushButton::clicked, this, [Panel, Call] {
    // The drop-down closes first: what the button starts may open a tab of its own.
    if (auto* drop = qobject_cast<TDropDownPanel*>(Panel->parentWidget()))
      drop->ClosePop(/*Selected=*/true, /*FocusParentControl=*/false);
    if (*Call)
      (*Call)();
  });
  return button;
}

void TfSchemaViewPanels::BuildDropDowns() {
  auto make_panel = [this](const char* Name) {
    auto* panel = new QWidget(this);
    panel->setObjectName(Name);
    panel->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 6, 6, 6);
    panel->hide();
    return panel;
  };
  dpActions = make_panel("dpActions");
  bDepend = AddDropButton(dpActions, "bDepend", "Show Depends", "Generate dependency list for selected object",
                          &Host.GenerateDependsList);
  bStarView = AddDropButton(dpActions, "bStarView", "Refresh * Views",
                            "Generate a script to refresh Views or Functions that contain SELECT * or similar.",
                            &Host.GenerateStarViewList);
  bArticles = AddDropButton(
      dpActions, "bArticles", "Replication Script",
      "Replication Publications can have various articles to publish.\nGenerate two script tabs for\nScript Drop of "
      "subscription and published articles\nScript Create of all articles and subscription plus re-generate "
      "snapshot\n\nUser credentials may be required and must be manually added to the script.\nSome replication "
      "configurations are not supported such as replication to non SQL Server databases.\n\nWARNING\nThe drop script "
      "will remove replication from the database and this may impact other systems and users.",
      &Host.GenerateArticles);
  dpActions->adjustSize();

  dpPrint = make_panel("dpPrint");
  auto print = [this](const char* Name, const char* Caption, TTabPrintAction Report) {
    QPushButton* button = MakePanelButton(dpPrint, Name, Caption, "");
    dpPrint->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, Report] {
      if (Host.PrintReport)
        Host.PrintReport(Report);
    });
    return button;
  };
  bSchemaTree = print("bSchemaTree", "Schema Tree", TTabPrintAction::tpaSCSource);
  bCurrentObject = print("bCurrentObject", "Current Object", TTabPrintAction::tpaSCSelectedObject);
  dpPrint->adjustSize();

  // The display settings have no controls that do anything: the panel only stands ready.
  pDisplay = make_panel("pDisplay");
}

// ---- The filter manager ----

void TfSchemaViewPanels::InitFilterMgr() {
  AddTrace(5010);
  if (!fFilterTree) {
    fFilterTree = new TfDropPanelHolder(this);
    const std::pair<QWidget*, QWidget*> moves[] = {{fFilterTree->pObjectTree, pFilter},
                                                   {fFilterTree->pFilterResults, pFilterResults},
                                                   {fFilterTree->pOwner, pOwner}};
    for (const auto& [panel, into] : moves) {
      panel->setParent(into);
      into->layout()->addWidget(panel);
      panel->show();
    }
    fFilterTree->Mgr().AddAnS = true;
  }
  fFilterTree->Mgr().Project = Project;
  fFilterTree->Mgr().CompareFilter = SchemaFilter;
  fFilterTree->InitFilterMgr(/*HasCompareResult=*/false);
  fFilterTree->InitOwners(/*AsDataSelect=*/false);
  SetFilterHeader();
  fFilterTree->Mgr().FilterActionIndex = cbFilterAction->currentIndex();
  ResizeSettings();
  fFilterTree->NoFiltersMsg();
}

void TfSchemaViewPanels::DisplayFilterMgr() {
  AddTrace(5008);
  if (fFilterTree)
    fFilterTree->DisplayFilterMgr();
}

void TfSchemaViewPanels::SetFilterHeader() {
  AddTrace(5014);
  if (!SchemaFilter) {
    cbPersist->setChecked(false);
    cbFilterAction->setCurrentIndex(kSInfoExcludeIndex);
    return;
  }
  cbPersist->setChecked(SchemaFilter->Persist);
  bCase->setChecked(SchemaFilter->GlobalCaseSensitive);
  // The view has no selection action: a list that holds one hides what matches, as Exclude.
  const bool include = SchemaFilter->FilterAction == TFilterAction::faInclude;
  cbFilterAction->setCurrentIndex(include ? static_cast<int>(TFilterAction::faInclude) : kSInfoExcludeIndex);
  if (!fFilterTree)
    return;
  for (int i = 0; i < SchemaFilter->Count(); ++i)
    fFilterTree->SetTextFilterRow(i, "", 1, 0);
}

bool TfSchemaViewPanels::SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int FilterOper, bool IsCase) {
  if (!fFilterTree || !SchemaFilter)
    return false;
  fFilterTree->SetForceRegEx(SchemaFilter->ForceRegEx);
  if (SchemaFilter->Count() == 0) {
    cbFilterAction->setCurrentIndex(static_cast<int>(TFilterAction::faInclude));
    fFilterTree->Mgr().FilterActionIndex = static_cast<int>(TFilterAction::faInclude);
    SchemaFilter->FilterAction = TFilterAction::faInclude;
  }
  SchemaFilter->GlobalCaseSensitive = IsCase;
  return fFilterTree->SetRemoteTextFilter(FilterValue, FilterType, FilterOper);
}

std::string TfSchemaViewPanels::GetRemoteFilter() const { return fFilterTree ? fFilterTree->GetRemoteFilter() : std::string(); }

void TfSchemaViewPanels::RemoteClearAll() {
  // Emptying the schema view's search box clears every filter, the type and owner filters of
  // the panel with the quick filter row, as "Clear All Filters" does (the compare tab's panel
  // takes back only its quick filter row).
  bClearAllClick();
}

void TfSchemaViewPanels::bClearAllClick() {
  AddTrace(5001);
  if (!SchemaFilter || !fFilterTree)
    return;
  fFilterTree->ClearAll();
  cbFilterAction->setCurrentIndex(kSInfoExcludeIndex);
  // The list follows the box, so what shows is what the next filter does.
  SchemaFilter->FilterAction = TFilterAction::faExclude;
  fFilterTree->Mgr().FilterActionIndex = kSInfoExcludeIndex;
  FFilterChanged = true;
}

void TfSchemaViewPanels::SetCaseState(bool Pressed) {
  bCase->setChecked(Pressed);
  if (!SchemaFilter)
    return;
  SchemaFilter->GlobalCaseSensitive = Pressed;
  for (int i = 0; i < SchemaFilter->Count(); ++i)
    SchemaFilter->GetItem(i)->IgnoreCase = !Pressed;
}

void TfSchemaViewPanels::SetRegExState(bool Active) {
  if (fFilterTree)
    fFilterTree->SetForceRegEx(Active);
}

void TfSchemaViewPanels::pSettingsDrop() {
  if (!fFilterTree)
    return;
  FFilterChanged = false;
  fFilterTree->SetFilterChanged(false);
  fFilterTree->NotSetFilters();
  fFilterTree->NoFiltersMsg();
}

void TfSchemaViewPanels::pSettingsClose() {
  if (!fFilterTree)
    return;
  fFilterTree->tNotSetTimer();
  fFilterTree->lMsg->hide();
}

bool TfSchemaViewPanels::FilterChanged() const { return FFilterChanged || (fFilterTree && fFilterTree->FilterChanged()); }

void TfSchemaViewPanels::ResizeSettings() {
  AddTrace(5013);
  const int client = Host.ClientHeight ? Host.ClientHeight() : 0;
  if (client <= 0)
    return;
  const int height = SInfoSettingsHeight(client);
  const int width = Host.ClientWidth ? SInfoSettingsWidth(Host.ClientWidth()) : pSettings->width();
  // Placed by hand: the drop-down is sized to the view it drops over.
  pSettings->resize(width, height);
  pOwner->setFixedHeight(SInfoOwnerHeight(height));
}

void TfSchemaViewPanels::SetAllColors() {
  TColorList* colors = ColorList();
  if (!colors)
    return;
  try {
    colors->GridColor("Grid", vGroupInfo);
    TGroupInfoView::TPaintColors paint = vGroupInfo->PaintColors();
    paint.HeaderBack = ToQColor(colors->PaintBGColor("Grid.Header"));
    paint.HeaderText = ToQColor(colors->PaintFGColor("Grid.Header"));
    paint.OddBack = ToQColor(colors->PaintBGColor("Grid.Odd"));
    paint.NormalBack = ToQColor(colors->PaintBGColor("Grid.Normal"));
    paint.NormalText = ToQColor(colors->PaintFGColor("Grid.Normal"));
    paint.HotText = ToQColor(colors->PaintFGColor("Grid.Hot"));
    if (!paint.HeaderBack.isValid())
      paint.HeaderBack = ToQColor(kSInfoHeadingBack);
    vGroupInfo->SetPaintColors(paint);
  } catch (const EColorList& e) {
    // A colour scheme without the grid entries leaves the list in the style's colours.
    AddCaughtDiagnostic("schema view", std::string("The group list's colours could not be set: ") + e.what());
  }
}

// ---- The group list ----

void TfSchemaViewPanels::ShowGroupRows(int Count) {
  vGroupInfo->Rows()->SetList(FGroupList);
  vGroupInfo->Rows()->SetCount(Count);
}

// ---- Saved view filters ----

std::string TfSchemaViewPanels::ProposedFilterName() const {
  return ProposedViewFilterName(FSaveName, CurPMItem ? CurPMItem->ProjectName : std::string());
}

bool TfSchemaViewPanels::LoadFilterFile(const std::string& FileName) {
  if (!SchemaFilter)
    return false;
  // The file is read into a list of its own: one that does not read leaves the filter as it was.
  TFilterList loaded;
  if (const std::string error = ReadFilterFile(FileName, loaded); !error.empty()) {
    Dlg().Toast("Import filter failed: " + error, kSInfoToastMs);
    return false;
  }
  if (fFilterTree)
    fFilterTree->ClearAll();
  SchemaFilter->Assign(&loaded);
  SchemaFilter->ForceRegEx = loaded.ForceRegEx;
  InitFilterMgr();
  DisplayFilterMgr();
  FFilterChanged = true;
  if (Host.FilterClosed)
    Host.FilterClosed();
  return true;
}

bool TfSchemaViewPanels::SaveFilterFile(const std::string& FileName) {
  if (!SchemaFilter)
    return false;
  if (const std::string error = WriteFilterFile(*SchemaFilter, FileName); !error.empty()) {
    Dlg().Toast("Export filter failed: " + error, kSInfoToastMs);
    return false;
  }
  return true;
}

} // namespace orv::ui
