/*
 * Shows a list of tables and lets the user switch the compare of each on or off. Load only stores
 * the list, and the first show after it fills the grid. A click or the space key ends in
 * RowClicked, which changes the string in the caller's list at once and repaints that row. OK and
 * Cancel differ only in the codes they report.
 */
#include "ui/data/data_skip.h"

#include "core/string_list.h"
#include "ui/data/dc_dialog_rules.h"
#include "ui/dialogs/std_dlg_types.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

TfDataSkip::TfDataSkip(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fDataSkip");
  setWindowTitle("Skip Data Compare Items");
  setAutoFillBackground(true);
  resize(320, 416);
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel("Skip Data Compare Items", this);
  title->setObjectName("lTitle");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  column->addWidget(title);
  auto* text = new QLabel("Some Tables may have large volumes of data and are naturally slow to compare. Click a row "
                          "to disable the compare for now.",
                          this);
  text->setWordWrap(true);
  column->addWidget(text);
  FGrid = new QListWidget(this);
  FGrid->setObjectName("Grid");
  FGrid->setAccessibleName("Tables to compare");
  FGrid->setUniformItemSizes(true);
  connect(FGrid, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { RowClicked(FGrid->row(Item)); });
  // Lets eventFilter see the space key before the list widget handles it.
  FGrid->installEventFilter(this);
  column->addWidget(FGrid, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("bOK");
  connect(ok, &QPushButton::clicked, this, [this] { OkClicked(); });
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("bCancel");
  connect(cancel, &QPushButton::clicked, this, [this] { CancelClicked(); });
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
}

// The list is kept by pointer, not copied, so it must outlive its use here. Clearing FShown makes
// the next show event refill the grid.
void TfDataSkip::Load(TStringList* ASList) {
  FList = ASList;
  FShown = false;
}

void TfDataSkip::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (!FShown)
    Fill();
}

// With no current row currentRow gives -1, which RowClicked ignores. Returning true keeps the list
// from handling the key as well.
bool TfDataSkip::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FGrid && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
    RowClicked(FGrid->currentRow());
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfDataSkip::Fill() {
  // Set even when there is no list, so later show events do not fill again until the next Load.
  FShown = true;
  FGrid->clear();
  if (!FList)
    return;
  for (int row = 0; row < FList->Count(); ++row) {
    // Constructing the item with FGrid appends it, so grid rows and list indexes match; PaintRow
    // and RowClicked rely on that.
    auto* item = new QListWidgetItem(QString::fromStdString(SkipItemName(FList->Strings(row))), FGrid);
    item->setSizeHint(QSize(0, 22));
    PaintRow(row);
  }
}

// A compared table shows checked, a skipped one unchecked, any other state greyed.
void TfDataSkip::PaintRow(int Row) {
  QListWidgetItem* item = FGrid->item(Row);
  if (!item || !FList || Row >= FList->Count())
    return;
  const int state = SkipItemState(FList->Strings(Row));
  item->setData(Qt::CheckStateRole, state == 0 ? Qt::Checked : Qt::Unchecked);
  // Without the user-checkable flag the view never flips the box itself; the state changes only
  // through RowClicked.
  item->setFlags(state == 0 || state == 3 ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsSelectable);
}

void TfDataSkip::RowClicked(int Row) {
  if (!FList || Row < 0 || Row >= FList->Count())
    return;
  // Works on a copy, which is written back only when ToggleSkipItem returns true.
  std::string item = FList->Strings(Row);
  if (ToggleSkipItem(item))
    FList->SetStrings(Row, item);
  PaintRow(Row);
}

// OnDone is optional and runs before the modal result is set.
void TfDataSkip::OkClicked() {
  if (OnDone)
    OnDone(this, "", 1);
  SetModalResult(this, 1);
}

void TfDataSkip::CancelClicked() {
  if (OnDone)
    OnDone(this, "", 0);
  SetModalResult(this, 2);
}

} // namespace orv::ui
