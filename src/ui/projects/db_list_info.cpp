#include "ui/projects/db_list_info.h"

#include "core/diagnostics.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/list_icons.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

TDBListInfo::TDBListInfo(QObject* Owner, QTreeView* Tree)
    : QObject(Owner), FTree(Tree), FModel(new QStandardItemModel(this)) {
  FContainer = qobject_cast<TfDropPanelHolder*>(Owner);
  if (FContainer)
    FDropPanel = FContainer->DBDropDownPanel;
  if (!FTree)
    return;
  FTree->setModel(FModel);
  FTree->installEventFilter(this);
  // The tree's own empty-list message, drawn over its empty area.
  FEmptyLabel = new QLabel(FTree->viewport());
  FEmptyLabel->setObjectName(QStringLiteral("lEmptyList"));
  FEmptyLabel->setAlignment(Qt::AlignCenter);
  FEmptyLabel->setWordWrap(true);
  FEmptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  FEmptyLabel->hide();
  // It covers the whole viewport, whatever size the viewport takes.
  FEmptyLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* over = new QVBoxLayout(FTree->viewport());
  over->setContentsMargins(0, 0, 0, 0);
  over->addWidget(FEmptyLabel);
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] { ShowEmptyMessage(); });
  connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] { ShowEmptyMessage(); });
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { ShowEmptyMessage(); });
  connect(FTree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { Pick(); });
}

void TDBListInfo::SetEmptyListMsg(const std::string& Value) {
  FEmptyListMsg = Value;
  ShowEmptyMessage();
}

void TDBListInfo::ShowEmptyMessage() {
  if (!FEmptyLabel)
    return;
  FEmptyLabel->setText(QString::fromStdString(FEmptyListMsg));
  FEmptyLabel->setVisible(!FEmptyListMsg.empty() && FModel->rowCount() == 0);
}

void TDBListInfo::SyncRowCount() {
  const int wanted = DatabaseList ? DatabaseList->Count() : 0;
  if (FModel->rowCount() == wanted)
    return;
  FModel->clear();
  for (int i = 0; i < wanted; ++i) {
    auto* item = new QStandardItem(ListIcon(1), QString::fromStdString((*DatabaseList)[i]));
    item->setEditable(false);
    FModel->appendRow(item);
  }
}

void TDBListInfo::Load() {
  FModel->clear();
  SyncRowCount();
  Processing(/*TurnOff=*/true);
}

void TDBListInfo::DoDropDown() {
  if (DatabaseList && DatabaseList->Count() > 0)
    Load();
  DroppedDown();
}

QWidget* TDBListInfo::DropEdit() const {
  return FDropPanel ? FDropPanel->PopupControl() : nullptr;
}

void TDBListInfo::DroppedDown() {
  try {
    SyncRowCount();
    auto* edit = qobject_cast<TEditComboPanel*>(DropEdit());
    if (!edit || !FTree || FModel->rowCount() == 0)
      return;
    const std::string wanted = TrimmedText(edit->text().toStdString());
    int found = 0;
    for (int row = 0; row < FModel->rowCount() && !wanted.empty(); ++row)
      if (SameText(FModel->index(row, 0).data().toString().toStdString(), wanted)) {
        found = row;
        break;
      }
    FTree->setCurrentIndex(FModel->index(found, 0));
    FTree->scrollTo(FModel->index(found, 0));
  } catch (const std::exception&) {
    // Finding the typed name as the list drops down, from the drop-down's event (Qt): the
    // list stays as it was, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The database list could not find the typed name");
  }
}

void TDBListInfo::Processing(bool TurnOff) {
  if (!FContainer)
    return;
  if (!TurnOff) {
    FTree->hide();
    FContainer->lInfo->setText(QStringLiteral("Loading Database List..."));
    FContainer->lInfo->show();
    FContainer->PB->setEnabled(true);
    FContainer->PB->setRange(0, 0); // marquee
    FContainer->PB->show();
    return;
  }
  FTree->show();
  FContainer->lInfo->hide();
  FContainer->PB->setEnabled(false);
  FContainer->PB->setRange(0, 100);
  FContainer->PB->hide();
  if (FModel->rowCount() > 0 && FTree->isVisible() && FTree->isEnabled())
    FTree->setFocus();
}

void TDBListInfo::ShowError(const std::string& Message) {
  if (!FContainer)
    return;
  FTree->hide();
  FContainer->lInfo->setText(QString::fromStdString(Message));
  FContainer->lInfo->show();
  FContainer->PB->setEnabled(false);
  FContainer->PB->setRange(0, 100);
  FContainer->PB->hide();
}

void TDBListInfo::Pick() {
  try {
    const QModelIndex row = FTree ? FTree->currentIndex() : QModelIndex();
    if (!row.isValid())
      return;
    // A row past the end of the list names nothing: the edit keeps the database it holds.
    if (!DatabaseList || row.row() >= DatabaseList->Count())
      return;
    const std::string name = (*DatabaseList)[row.row()];
    if (auto* edit = qobject_cast<TEditComboPanel*>(DropEdit())) {
      edit->setText(QString::fromStdString(name));
      edit->HidePanel();
    }
    if (SelectedDBItem)
      SelectedDBItem(this);
  } catch (const std::exception&) {
    // Taking the picked database, or the owner's handler of it, from the list's click (Qt):
    // the drop-down stays as it was, and the failure is recorded.
    AddCaughtDiagnostic("projects", "The picked database could not be taken", TDiagnosticTell::dtTellUser);
  }
}

bool TDBListInfo::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FTree && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Pick();
      return true;
    }
  }
  return QObject::eventFilter(Watched, Event);
}

} // namespace orv::ui
