#include "ui/projects/pm_panels.h"

#include "ui/projects/pm_rows.h"
#include "ui/projects/pm_icons.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/vt_header_view.h"

#include "project/history_list.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include "core/utility_helper.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace orv::ui {

// ---- Placements ----

TPasswordPanelLayout PasswordPanelLayout(int32_t W, int32_t ABoundsHeight, bool AAskSource,
                                         bool AAskTarget, bool AServer2Shown) {
  TPasswordPanelLayout l;
  l.Height = std::max(ABoundsHeight, 46);
  l.Accept = {W - 46, 22, 18, 18};
  l.Cancel = {W - 24, 22, 18, 18};
  if (AAskSource && AAskTarget) {
    const int32_t half = (std::max(W - 54, 220) - 18) / 2;
    const int32_t edit = std::max(half - 60, 48);
    l.Name = {8, 4, half, 16};
    l.Detail = {half + 18, 4, half, 16, AServer2Shown};
    l.SrcLabel = {8, 23, 56, 16};
    l.SrcEdit = {68, 21, edit, 20};
    l.TgtLabel = {half + 18, 23, 56, 16};
    l.TgtEdit = {half + 78, 21, edit, 20};
    return l;
  }
  l.Name = {8, 4, std::max(W - 16, 96), 16};
  l.Detail.Visible = false;
  l.SrcLabel = {8, 23, 56, 16};
  const TPMBox edit{66, 21, std::max(W - 120, 96), 20};
  l.SrcEdit = AAskSource ? edit : TPMBox{0, 0, 0, 0, false};
  l.TgtEdit = AAskSource ? TPMBox{0, 0, 0, 0, false} : edit;
  l.TgtLabel.Visible = false;
  return l;
}

TGroupRenameLayout GroupRenameLayout(int32_t W, int32_t H, int32_t ATitleWidth, int32_t ATitleHeight) {
  auto top = [H](int32_t child) { return H - child > 7 ? (H - child) / 2 : 4; };
  TGroupRenameLayout l;
  l.Title = {8, top(ATitleHeight), ATitleWidth, ATitleHeight};
  l.Cancel = {W - 18 - 8, top(18), 18, 18};
  l.Accept = {l.Cancel.Left - 18 - 6, top(18), 18, 18};
  const int32_t edit_left = l.Title.Left + l.Title.Width + 8;
  l.Edit = {edit_left, top(20), std::max(l.Accept.Left - edit_left - 8, 80), 20};
  return l;
}

TPMBox PasswordPromptPlacement(const TPMItemLayout& L, int32_t AClientWidth, int32_t AClientHeight,
                               bool AAskSource, bool AAskTarget) {
  TPMBox box;
  box.Height = 46;
  box.Top = std::max(std::min(L.RowRect.Bottom - 48, AClientHeight - 46), 0);
  if (AAskSource && AAskTarget) {
    box.Left = std::max(std::min(L.Source.Bounds.Left - 4, AClientWidth - 320), 0);
    box.Width = std::clamp(L.Target.Bounds.Right - box.Left + 8, 320, 440);
    return box;
  }
  const TPMRect& section = AAskSource ? L.Source.Bounds : L.Target.Bounds;
  box.Width = std::clamp(RectWidth(section) + 28, 220, 320);
  box.Left = std::max(std::min(section.Left - 6, AClientWidth - box.Width), 0);
  return box;
}

TPMBox GroupRenamePlacement(const TPMRect& AGroupNameRect, int32_t ARowTop, int32_t ANameWidth) {
  TPMBox box;
  box.Left = AGroupNameRect.Left - 4 <= 4 ? 0 : AGroupNameRect.Left - 4;
  box.Top = ARowTop + 4;
  box.Width = std::clamp(ANameWidth + 48, 180, 320);
  box.Height = 28;
  return box;
}

// ---- Shared parts of the strips ----

namespace {

QFont PanelFont(int APoint, bool ABold) {
  QFont font("Calibri");
  font.setPointSize(APoint);
  font.setBold(ABold);
  return font;
}

QToolButton* MarkButton(QWidget* AParent, const char* AText, QColor AColor, const char* AHint,
                        const char* AName) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setText(QString::fromUtf8(AText));
  QFont font("DejaVu Sans");
  font.setPointSize(11);
  button->setFont(font);
  button->setAutoRaise(true);
  button->setFixedSize(18, 18);
  button->setToolTip(QString::fromUtf8(AHint));
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, AColor);
  button->setPalette(palette);
  button->setStyleSheet(QString("QToolButton { color: %1; border: none; background: transparent; }").arg(AColor.name()));
  return button;
}

void StripLook(QFrame& AStrip) {
  AStrip.setFrameStyle(QFrame::Box | QFrame::Plain);
  AStrip.setLineWidth(1);
  AStrip.setAutoFillBackground(true);
  QPalette palette = AStrip.palette();
  palette.setColor(QPalette::Window, ToQColor(WindowPMColors().BG("ProjectGrid.Focus")));
  AStrip.setPalette(palette);
  AStrip.hide();
}

QLabel* StripLabel(QWidget* AParent, const char* AText, bool ABold, const char* AName) {
  auto* label = new QLabel(QString::fromUtf8(AText), AParent);
  label->setObjectName(AName);
  label->setFont(PanelFont(9, ABold));
  label->setTextFormat(Qt::PlainText);
  return label;
}

// Placed by hand: the strips lie over one painted row of the list, their parts where the row's
// own layout rules put them.
void Place(QWidget* AWidget, const TPMBox& ABox) {
  AWidget->setGeometry(ABox.Left, ABox.Top, ABox.Width, ABox.Height);
  AWidget->setVisible(ABox.Visible);
}

bool IsEnterOrEscape(QEvent* AEvent, bool& AEnter) {
  if (AEvent->type() != QEvent::KeyPress)
    return false;
  const int key = static_cast<QKeyEvent*>(AEvent)->key();
  AEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
  return AEnter || key == Qt::Key_Escape;
}

} // namespace

// ---- TPasswordPanel ----

TPasswordPanel::TPasswordPanel(QWidget* AOwner) : QFrame(AOwner) {
  setObjectName("PasswordPanel");
  StripLook(*this);
  resize(width(), 46);
  FlName = StripLabel(this, "", true, "lName");
  FlDetail = StripLabel(this, "", false, "lDetail");
  FSrcLabel = StripLabel(this, "Password:", true, "lSrcPassword");
  FTgtLabel = StripLabel(this, "Target:", true, "lTgtPassword");
  FTgtLabel->hide();
  auto edit = [this](const char* AName) {
    auto* e = new QLineEdit(this);
    e->setObjectName(AName);
    e->setEchoMode(QLineEdit::Password);
    e->setFont(PanelFont(10, false));
    e->installEventFilter(this);
    return e;
  };
  FSrcEdit = edit("eSrcPassword");
  FTgtEdit = edit("eTgtPassword");
  FTgtEdit->hide();
  FbAccept = MarkButton(this, "✓", QColor(0, 128, 0), "Save the password for this session", "bAccept");
  FbCancel = MarkButton(this, "✗", QColor(255, 0, 0), "Cancel password save", "bCancel");
  connect(FbAccept, &QToolButton::clicked, this, [this] { Accept(); });
  connect(FbCancel, &QToolButton::clicked, this, [this] { Cancel(); });
}

void TPasswordPanel::ShowForItem(TProjectListItem* AItem, QWidget* AParent, const QRect& ABounds,
                                 const std::string& AServer1, const std::string& AServer2) {
  const bool reshow = isVisible() && FItem == AItem && parentWidget() == AParent;
  FItem = AItem;
  if (parentWidget() != AParent)
    setParent(AParent);
  const bool ask_src = AItem && AItem->AskSrcPassword();
  const bool ask_tgt = AItem && AItem->AskTgtPassword();
  if (!reshow) {
    FSrcEdit->clear();
    FTgtEdit->clear();
  } else {
    if (!ask_src)
      FSrcEdit->clear();
    if (!ask_tgt)
      FTgtEdit->clear();
  }
  const TPasswordPanelLayout l =
      PasswordPanelLayout(ABounds.width(), ABounds.height(), ask_src, ask_tgt, !AServer2.empty());
  // Placed by hand: over the painted row it asks for.
  setGeometry(ABounds.left(), ABounds.top(), ABounds.width(), l.Height);
  FlName->setText(QString::fromStdString(AServer1));
  FlDetail->setText(QString::fromStdString(AServer2));
  FTgtLabel->setText("Password:");
  Place(FlName, l.Name);
  Place(FlDetail, TPMBox{l.Detail.Left, l.Detail.Top, l.Detail.Width, l.Detail.Height,
                         l.Detail.Visible && ask_tgt && ask_src});
  Place(FSrcLabel, l.SrcLabel);
  Place(FSrcEdit, l.SrcEdit);
  Place(FTgtLabel, l.TgtLabel);
  Place(FTgtEdit, l.TgtEdit);
  Place(FbAccept, l.Accept);
  Place(FbCancel, l.Cancel);
  show();
  raise();
  if (!FSrcEdit->hasFocus() && !FTgtEdit->hasFocus())
    (FSrcEdit->isVisibleTo(this) ? FSrcEdit : FTgtEdit)->setFocus();
}

void TPasswordPanel::HidePanel() {
  hide();
  FItem = nullptr;
  FSrcEdit->clear();
  FTgtEdit->clear();
}

void TPasswordPanel::Accept() {
  TProjectListItem* item = FItem;
  const std::string source = FSrcEdit->text().toStdString(), target = FTgtEdit->text().toStdString();
  HidePanel();
  if (OnAccept)
    OnAccept(*this, item, source, target);
}

void TPasswordPanel::Cancel() {
  TProjectListItem* item = FItem;
  HidePanel();
  if (OnCancel)
    OnCancel(*this, item);
}

bool TPasswordPanel::eventFilter(QObject* AWatched, QEvent* AEvent) {
  bool enter = false;
  if ((AWatched == FSrcEdit || AWatched == FTgtEdit) && IsEnterOrEscape(AEvent, enter)) {
    enter ? Accept() : Cancel();
    return true;
  }
  return QFrame::eventFilter(AWatched, AEvent);
}

// ---- TGroupRenamePanel ----

TGroupRenamePanel::TGroupRenamePanel(QWidget* AOwner) : QFrame(AOwner) {
  setObjectName("GroupRenamePanel");
  StripLook(*this);
  resize(width(), 28);
  FTitleLabel = StripLabel(this, "Rename:", true, "lRename");
  FTitleLabel->adjustSize();
  FNameEdit = new QLineEdit(this);
  FNameEdit->setObjectName("eGroupName");
  FNameEdit->setFont(PanelFont(10, false));
  FNameEdit->installEventFilter(this);
  FAcceptButton = MarkButton(this, "✓", QColor(0, 128, 0), "Rename this group", "bAccept");
  FCancelButton = MarkButton(this, "✗", QColor(255, 0, 0), "Cancel group rename", "bCancel");
  connect(FAcceptButton, &QToolButton::clicked, this, [this] { Accept(); });
  connect(FCancelButton, &QToolButton::clicked, this, [this] { Cancel(); });
}

void TGroupRenamePanel::ShowForGroup(TProjectGroup* AGroup, int32_t AGroupIndex, QWidget* AParent,
                                     const QRect& ABounds) {
  const bool reshow = isVisible() && FGroup == AGroup && parentWidget() == AParent;
  FGroup = AGroup;
  FGroupIndex = AGroupIndex;
  if (parentWidget() != AParent)
    setParent(AParent);
  // Placed by hand: over the painted group row it renames.
  setGeometry(ABounds);
  const TGroupRenameLayout l =
      GroupRenameLayout(ABounds.width(), ABounds.height(), FTitleLabel->width(), FTitleLabel->height());
  Place(FTitleLabel, l.Title);
  Place(FNameEdit, l.Edit);
  Place(FAcceptButton, l.Accept);
  Place(FCancelButton, l.Cancel);
  if (!reshow)
    FNameEdit->setText(AGroup ? QString::fromStdString(AGroup->GroupName) : QString());
  show();
  raise();
  FNameEdit->setFocus();
  FNameEdit->selectAll();
}

void TGroupRenamePanel::HidePanel() {
  hide();
  FGroup = nullptr;
  FGroupIndex = -1;
  FNameEdit->clear();
}

void TGroupRenamePanel::Accept() {
  TProjectGroup* group = FGroup;
  const int32_t index = FGroupIndex;
  const std::string value = FNameEdit->text().toStdString();
  HidePanel();
  if (OnAccept)
    OnAccept(*this, group, index, value);
}

void TGroupRenamePanel::Cancel() {
  TProjectGroup* group = FGroup;
  const int32_t index = FGroupIndex;
  HidePanel();
  if (OnCancel)
    OnCancel(*this, group, index);
}

bool TGroupRenamePanel::eventFilter(QObject* AWatched, QEvent* AEvent) {
  bool enter = false;
  if (AWatched == FNameEdit && IsEnterOrEscape(AEvent, enter)) {
    enter ? Accept() : Cancel();
    return true;
  }
  return QFrame::eventFilter(AWatched, AEvent);
}

// ---- TfHistoryPanel ----

std::string HistoryRunHint(int32_t AFrequency) {
  return "Run " + std::to_string(AFrequency) + " " + Utility::Helper::Pluralize("time", AFrequency);
}

namespace {

const char* TypeHint(int32_t AType) {
  switch (AType) {
  case 0: return "Schema Compare";
  case 1: return "Data Compare";
  case 2: return "Schema View";
  default: return "";
  }
}

} // namespace

TfHistoryPanel::TfHistoryPanel(QWidget* AOwner) : QWidget(AOwner) {
  setObjectName("fHistoryPanel");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel("Project History", this);
  caption->setObjectName("dpHistory");
  QFont bold("Calibri");
  bold.setBold(true);
  bold.setPointSize(11);
  caption->setFont(bold);
  caption->setContentsMargins(8, 6, 8, 6);
  column->addWidget(caption);
  auto* bar = new QWidget(this);
  bar->setObjectName("pBaseHistory");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(6, 2, 6, 2);
  bClearList = new QPushButton("Clear", bar);
  bClearList->setObjectName("bClearList");
  bClearList->setToolTip("Clear the History list");
  cbAutoExecHistory = new QCheckBox("Auto Deploy", bar);
  cbAutoExecHistory->setObjectName("cbAutoExecHistory");
  cbAutoExecHistory->setToolTip("Automatically generate and run any sync script.");
  bRunHistory = new QPushButton("Run", bar);
  bRunHistory->setObjectName("bRunHistory");
  bRunHistory->setToolTip("Run selected project. (Alt+Enter)");
  row->addWidget(bClearList);
  row->addWidget(cbAutoExecHistory);
  row->addStretch();
  row->addWidget(bRunHistory);
  column->addWidget(bar);
  vHistory = new QTreeView(this);
  vHistory->setObjectName("vHistory");
  // The header in the colour list's header colours, as the program's other grids.
  vHistory->setHeader(new TVTHeaderView(vHistory));
  FModel = new QStandardItemModel(0, 3, vHistory);
  FModel->setHorizontalHeaderLabels({"", "Project Name", "Last Run"});
  vHistory->setModel(FModel);
  vHistory->setRootIsDecorated(false);
  vHistory->setUniformRowHeights(true);
  vHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
  vHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  vHistory->header()->resizeSection(0, 36);
  vHistory->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  vHistory->header()->resizeSection(1, 200);
  vHistory->header()->setStretchLastSection(true);
  vHistory->header()->setMinimumSectionSize(36);
  // Rows of 28 pixels under a 24-pixel header, the type images at their own 24 pixels.
  vHistory->setIconSize(QSize(24, 24));
  vHistory->header()->setFixedHeight(24);
  vHistory->viewport()->installEventFilter(this);
  vHistory->installEventFilter(this);
  column->addWidget(vHistory, 1);
  connect(bClearList, &QPushButton::clicked, this, [this] { ClearList(); });
  connect(bRunHistory, &QPushButton::clicked, this, [this] { RunFocused(); });
  connect(vHistory, &QTreeView::clicked, this, [this] { ClickFocused(); });
  connect(vHistory, &QTreeView::doubleClicked, this, [this] { RunFocused(); });
}

int TfHistoryPanel::RowCount() const { return FModel->rowCount(); }

void TfHistoryPanel::ShowHistory(THistoryList* AHistoryList) {
  FCurrentHistoryList = AHistoryList;
  FModel->removeRows(0, FModel->rowCount());
  if (!AHistoryList || AHistoryList->Count() == 0) {
    vHistory->viewport()->update();
    return;
  }
  AHistoryList->Sort(/*Ascending=*/false);
  static const char* kTypeIcons[] = {"schema-compare-24", "data-compare-24", "schema-view-24"};
  for (int i = 0; i < AHistoryList->Count(); ++i) {
    const THistoryItem* h = AHistoryList->GetItem(i);
    auto* type = new QStandardItem;
    if (h->ProjectType >= 0 && h->ProjectType <= 2)
      type->setIcon(MasterIcons().Icon(kTypeIcons[h->ProjectType], 24));
    type->setToolTip(TypeHint(h->ProjectType));
    auto* name = new QStandardItem(QString::fromStdString(h->HistoryName));
    name->setToolTip(QString::fromStdString(h->ProjectDesc));
    auto* when = new QStandardItem(QString::fromStdString(FormatDateTimeC(h->LastUsed)));
    when->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    when->setToolTip(QString::fromStdString(HistoryRunHint(h->Frequency)));
    for (QStandardItem* cell : {type, name, when})
      cell->setSizeHint(QSize(-1, 28));
    FModel->appendRow({type, name, when});
  }
}

std::string TfHistoryPanel::CellHint(int ARow, int AColumn) const {
  if (QStandardItem* item = FModel->item(ARow, AColumn))
    return item->toolTip().toStdString();
  return std::string();
}

void TfHistoryPanel::HistoryFocus() {
  if (FModel->rowCount() == 0)
    return;
  if (!vHistory->currentIndex().isValid())
    vHistory->setCurrentIndex(FModel->index(0, 1));
  vHistory->setFocus();
}

int TfHistoryPanel::FocusedRow() const {
  const QModelIndex index = vHistory->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void TfHistoryPanel::ClickFocused() {
  const int row = FocusedRow();
  if (row < 0 || !FCurrentHistoryList || row >= FCurrentHistoryList->Count() || !FProjectList)
    return;
  if (TProjectListItem* item = FProjectList->FindByID(FCurrentHistoryList->GetItem(row)->PID))
    if (OnFocusNode)
      OnFocusNode(*this, item);
}

void TfHistoryPanel::RunFocused() {
  const int row = FocusedRow();
  if (row < 0 || !FCurrentHistoryList || row >= FCurrentHistoryList->Count())
    return;
  ClickFocused();
  const bool alt = AltDown ? AltDown() : QGuiApplication::queryKeyboardModifiers() == Qt::AltModifier;
  if (OnRunHistory)
    OnRunHistory(*this, FCurrentHistoryList->GetItem(row)->PID, cbAutoExecHistory->isChecked(), alt);
}

void TfHistoryPanel::ClearList() {
  if (FCurrentHistoryList)
    FCurrentHistoryList->Clear();
  FModel->removeRows(0, FModel->rowCount());
}

bool TfHistoryPanel::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == vHistory->viewport() && AEvent->type() == QEvent::Paint && FModel->rowCount() == 0) {
    QWidget* viewport = vHistory->viewport();
    QPainter painter(viewport);
    painter.setPen(QColor(128, 128, 128));
    const QString text = "No History";
    const int x = (viewport->width() - 10) / 2;
    painter.drawText(x, viewport->height() / 3, text);
    return true;
  }
  if (AWatched == vHistory && AEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() == Qt::AltModifier)
        RunFocused();
      else
        ClickFocused();
      if (key->modifiers().testFlag(Qt::ShiftModifier) && FFocusTarget)
        FFocusTarget->setFocus();
      return true;
    }
    if (key->key() == Qt::Key_Tab && FFocusTarget) {
      FFocusTarget->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

} // namespace orv::ui
