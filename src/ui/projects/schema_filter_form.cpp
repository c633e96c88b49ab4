/*
 * Lets the user tick which schemas of the source database are loaded, and keeps the ticks and the
 * connection's include list in step. Switching the filter on leads through FilterClicked to
 * NowShow, which asks the tab manager for the names; DoLoadSchemaNames later fills the list, ticks
 * what the include list holds and writes the ticks back. After that a changed tick is stored at
 * once, except while FFilling marks the page's own changes. A two-page stack shows either the list
 * or a status text. Requests are tied to this page and are cancelled when it is destroyed, or
 * closed while loading.
 */
#include "ui/projects/schema_filter_form.h"

#include <QtCore/QCoreApplication>

#include "core/string_list.h"
#include "model/connection.h"
#include "model/stored_lists.h"
#include "project/view_projects.h"
#include "ui/projects/list_icons.h"
#include "ui/dialogs/dialog_services.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {
/// Rows exactly 15 pixels high, as the schema list has always had.
class TFifteenPixelRows : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    size.setHeight(15);
    return size;
  }
};
} // namespace

TfSchemaFilter::TfSchemaFilter(TTabManager& Tabs, QWidget* Parent) : QWidget(Parent), FTabs(Tabs) {
  setObjectName(QStringLiteral("fSchemaFilter"));
  resize(339, 352);
  PaintBackground(this, QColor(0xDB, 0xEB, 0xFD));

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("Shape1"));
  header->setFixedHeight(23);
  PaintBackground(header, QColor(0xC0, 0xD7, 0xE9));
  auto* head_layout = new QHBoxLayout(header);
  head_layout->setContentsMargins(6, 0, 6, 0);
  cbFilter = new QCheckBox(QStringLiteral("Filter Schema"), header);
  cbFilter->setToolTip(QStringLiteral("Only load schema from the checked list"));
  lCaption = new QLabel(QStringLiteral("Filter schema display"), header);
  head_layout->addWidget(cbFilter);
  head_layout->addStretch(1);
  head_layout->addWidget(lCaption);

  bRefresh = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QString(), this);
  bRefresh->setToolTip(QStringLiteral("Reload the schema list"));
  bDeSelectAll = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QString(), this);
  bDeSelectAll->setToolTip(QStringLiteral("Deselect all items"));
  // Both buttons stay off until the filter is switched on or a load is started.
  EnableButtons(false);
  auto* note = new QLabel(QStringLiteral("Choose Schema to include when loading the database "
                                         "objects. Checked schema are included."),
                          this);
  note->setWordWrap(true);

  FStack = new QStackedWidget(this);
  lbSchemaList = new QListWidget(FStack);
  lbSchemaList->setObjectName(QStringLiteral("lbSchemaList"));
  lbSchemaList->setItemDelegate(new TFifteenPixelRows(lbSchemaList));
  lbSchemaList->setUniformItemSizes(true);
  pAction = new QWidget(FStack);
  pAction->setObjectName(QStringLiteral("pAction"));
  auto* action_layout = new QVBoxLayout(pAction);
  lAction = new QLabel(QStringLiteral("Check Filter Schema for list"), pAction);
  lAction->setAlignment(Qt::AlignCenter);
  lAction->setWordWrap(true);
  PaintBackground(lAction, QColor(0xF4, 0xFA, 0xFF));
  action_layout->setContentsMargins(0, 0, 0, 0);
  action_layout->addWidget(lAction);
  FStack->addWidget(lbSchemaList);
  FStack->addWidget(pAction);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(header);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(8, 4, 8, 0);
  row->addWidget(note, 1);
  row->addWidget(bRefresh);
  row->addWidget(bDeSelectAll);
  layout->addLayout(row);
  auto* list_row = new QHBoxLayout();
  list_row->setContentsMargins(8, 0, 8, 0);
  list_row->addWidget(FStack);
  layout->addLayout(list_row, 1);
  // The page's border line under the list.
  auto* border = new QWidget(this);
  border->setObjectName(QStringLiteral("sBorder"));
  border->setFixedHeight(1);
  PaintBackground(border, QColor(0xA0, 0xCA, 0xE9));
  layout->addSpacing(5);
  layout->addWidget(border);
  ShowAction(true);

  // clicked comes from the user's clicks and not from setChecked, which is why SetFilter calls
  // FilterClicked itself.
  connect(cbFilter, &QCheckBox::clicked, this, [this] { FilterClicked(); });
  connect(lbSchemaList, &QListWidget::itemChanged, this, [this] {
    if (!FFilling)
      StoreSchemaInclude();
  });
  // Load(nullptr) empties the rows but leaves SourceConnect and its include list alone. The empty
  // list makes NowShow fetch again, and the answer is ticked from that untouched include list.
  connect(bRefresh, &QPushButton::clicked, this, [this] {
    Load(nullptr);
    NowShow();
  });
  connect(bDeSelectAll, &QPushButton::clicked, this, [this] {
    // Each row that loses its tick emits itemChanged. The flag holds those back, so clearing 200
    // ticked rows stores the include list once, after the loop, instead of 200 times.
    FFilling = true;
    for (int row = 0; row < lbSchemaList->count(); ++row)
      lbSchemaList->item(row)->setCheckState(Qt::Unchecked);
    FFilling = false;
    StoreSchemaInclude();
  });
}

TfSchemaFilter::~TfSchemaFilter() {
  // A late answer must not reach a page that is gone.
  FTabs.CancelRunCmd(this);
}

void TfSchemaFilter::ShowAction(bool Show) { FStack->setCurrentWidget(Show ? pAction : lbSchemaList); }

bool TfSchemaFilter::ActionShown() const { return FStack->currentWidget() == pAction; }

void TfSchemaFilter::EnableButtons(bool Enabled) {
  bRefresh->setEnabled(Enabled);
  bDeSelectAll->setEnabled(bRefresh->isEnabled());
}

// With a connection the rows are kept; FilterClicked relies on this to store the ticks of an
// already filled list right after the call.
void TfSchemaFilter::Load(TBaseConnection* Connection) {
  ShowAction(true);
  FRunningLoad = false;
  if (Connection)
    SourceConnect = Connection;
  else
    lbSchemaList->clear();
}

void TfSchemaFilter::SetFilter(bool Checked) {
  if (cbFilter->isChecked() == Checked)
    return;
  // setChecked changes the box without emitting clicked, so the project and the include list are
  // brought into line by the explicit call below it.
  cbFilter->setChecked(Checked);
  FilterClicked();
}

void TfSchemaFilter::NowShow() {
  if (!SourceConnect)
    return;
  ShowAction(!cbFilter->isChecked());
  // Tested after the first ShowAction, so the missing server name is reported whether the filter
  // is on or off.
  if (!IsFilled(SourceConnect->ServerName())) {
    lAction->setText(QStringLiteral("Server not defined - Cannot load"));
    ShowAction(true);
    return;
  }
  // Rows already present count as a finished fetch: coming back to the page sends no new request
  // and keeps the ticks. Only the refresh button empties the list to force one.
  if (!cbFilter->isChecked() || lbSchemaList->count() > 0)
    return;
  lAction->setText(QStringLiteral("Loading..."));
  ShowAction(true);
  EnableButtons(true);
  lCaption->setText(QStringLiteral("Schema List - Retrieving list from server"));
  // Set before the request goes out, so that the answer, however soon it comes, finds the flag set
  // and clears it for good.
  FRunningLoad = true;
  // The callback holds a guarded pointer, which turns null when the page is destroyed; an answer
  // arriving then is dropped.
  QPointer<TfSchemaFilter> self = this;
  FTabs.RunCmdAction(this, TCUAction::taLoadSchemaNames, SourceConnect,
                     [self](int Tab, TCUAction Action, TConnectSide Side, TCommandData& Data,
                            const TBaseProject* Project, TStatusResult Status, bool& DoCancel) {
                       if (self)
                         self->DoLoadSchemaNames(Tab, Action, Side, Data, Project, Status, DoCancel);
                     });
}

void TfSchemaFilter::DoLoadSchemaNames(int, TCUAction, TConnectSide, TCommandData& Data,
                                       const TBaseProject*, TStatusResult AStatus, bool&) {
  // Any answer ends the loading state first, before its status is looked at, so a failed load also
  // leaves the buttons usable for another try.
  FRunningLoad = false;
  lAction->setText(QStringLiteral("Check Filter Schema for list"));
  ShowAction(false);
  EnableButtons(true);
  lCaption->setText(QStringLiteral("Schema List"));
  const std::string text = CommandText(Data);
  // On failure the connection's include list is left as it was; the message, if there is one, is
  // shown for 6000 ms.
  if (AStatus != TStatusResult::srCmdSuccess) {
    if (!text.empty())
      Dlg().Toast(text, 6000);
    return;
  }
  // An empty answer must not reach the store at the end, which would replace the include list with
  // the ticks of an unfilled list.
  if (text.empty() || !SourceConnect)
    return;
  // A name may hold blanks: only commas separate, and a quoted name keeps its commas.
  TStringList names;
  names.SetStrictDelimiter(true);
  names.SetDelimitedText(text);
  // Whole names are compared, as the loader reads the list: 'xdbo' is not dbo.
  const std::vector<std::string> included = ReadIncludeList(SourceConnect->GetSchemaToInclude());
  // The items are in the list before their flags and check state are set, so each change emits
  // itemChanged. Without the flag a half-filled list would be stored row by row.
  FFilling = true;
  lbSchemaList->clear();
  for (const std::string& name : names.ToVector()) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), lbSchemaList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(IncludeListHolds(included, name) ? Qt::Checked : Qt::Unchecked);
  }
  FFilling = false;
  lbSchemaList->update();
  // Brings the include list down to names the server still has: with dbo and sales included and an
  // answer of dbo and hr, only dbo is ticked and stored.
  StoreSchemaInclude();
}

std::vector<std::string> TfSchemaFilter::Ticked() const {
  std::vector<std::string> names;
  for (int row = 0; row < lbSchemaList->count(); ++row)
    if (lbSchemaList->item(row)->checkState() == Qt::Checked)
      names.push_back(lbSchemaList->item(row)->text().toStdString());
  return names;
}

// Replaces the whole include list with the present ticks, so it must run only when the rows are
// complete.
void TfSchemaFilter::StoreSchemaInclude() {
  if (SourceConnect)
    SourceConnect->SetSchemaToInclude(IncludeListText(Ticked()));
}

// Works only for a schema view project with a connection; for others a click changes neither the
// project nor the include list.
void TfSchemaFilter::FilterClicked() {
  auto* view = dynamic_cast<TSchemaViewProject*>(FProject);
  if (!SourceConnect || !view)
    return;
  const bool checked = cbFilter->isChecked();
  view->SchemaFilterActive = checked;
  EnableButtons(checked);
  if (checked) {
    Load(SourceConnect);
    // Switching off cleared the include list but not the ticks, so rows still present restore it
    // here. With no rows nothing is stored, and the saved list survives for DoLoadSchemaNames to
    // tick from.
    if (lbSchemaList->count() > 0)
      StoreSchemaInclude();
    NowShow();
    return;
  }
  lAction->setText(QStringLiteral("Check Filter Schema for list"));
  ShowAction(true);
  // An inactive filter leaves no names on the connection; the ticks stay in the hidden list for
  // the next switch-on.
  SourceConnect->SetSchemaToInclude("");
}

void TfSchemaFilter::GoSetFocus() {
  if (cbFilter->isVisible() && cbFilter->isEnabled())
    cbFilter->setFocus();
}

void TfSchemaFilter::closeEvent(QCloseEvent* Event) {
  if (FRunningLoad) {
    FTabs.CancelRunCmd(this);
    FRunningLoad = false;
  }
  // Only hidden: the editor keeps the page for its next project.
  Event->ignore();
  hide();
}

void TfSchemaFilter::keyPressEvent(QKeyEvent* Event) {
  // Alt must be the only modifier: Alt+F goes to the parent, while Alt+Shift+F is handled here as
  // a normal key.
  if (Event->modifiers() == Qt::AltModifier && parentWidget()) {
    QCoreApplication::sendEvent(parentWidget(), Event);
    return;
  }
  QWidget::keyPressEvent(Event);
}

} // namespace orv::ui
