#include "ui/projects/filter_row_panel.h"

#include "ui/base/rule_layout.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

namespace orv::ui {

namespace {

QComboBox* MakeRowCombo(QWidget* Parent, const char* Name, const std::vector<std::string>& Items) {
  auto* box = new QComboBox(Parent);
  box->setObjectName(Name);
  box->setProperty("TemplateName", QString::fromLatin1(Name));
  for (const std::string& item : Items)
    box->addItem(QString::fromStdString(item));
  return box;
}

void FillCombo(QComboBox* Box, const std::vector<std::string>& Items) {
  const QSignalBlocker block(Box);
  const int at = Box->currentIndex();
  Box->clear();
  for (const std::string& item : Items)
    Box->addItem(QString::fromStdString(item));
  Box->setCurrentIndex(at < Box->count() ? at : 0);
}

} // namespace

TFilterRowPanel::TFilterRowPanel(QWidget* Parent) : QFrame(Parent) {
  setObjectName("pBase");
  setFrameShape(QFrame::StyledPanel);
  resize(420, 55);
  cbApplyTo = MakeRowCombo(this, "cbApplyTo", {"Apply to All Objects"});
  cbApplyTo->setToolTip("Apply to All Objects");
  cbLookIn = MakeRowCombo(this, "cbLookIn", FilterLookInNames());
  cbRowAction = MakeRowCombo(this, "cbRowAction", {"And", "Or"});
  cbOperator = MakeRowCombo(this, "cbOperator", FilterOperatorNames());
  cbOperator->setToolTip("Operation");
  cbResult = MakeRowCombo(this, "cbResult", FilterResultNames());
  cbResult->hide();
  eValue = new QLineEdit(this);
  eValue->setObjectName("eValue");
  eValue->setProperty("TemplateName", QStringLiteral("eValue"));
  eValue->setPlaceholderText("Value");
  eValue->installEventFilter(this);
  bApply = new QToolButton(this);
  bApply->setObjectName("bApply");
  bApply->setProperty("TemplateName", QStringLiteral("bApply"));
  bApply->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  bApply->setToolTip("Apply Text Filter Changes");
  bApply->setAutoRaise(true);
  bDelete = new QToolButton(this);
  bDelete->setObjectName("bDelete");
  bDelete->setProperty("TemplateName", QStringLiteral("bDelete"));
  bDelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  bDelete->setToolTip("Delete this filter");
  bDelete->setAutoRaise(true);
  iLock = new QLabel(this);
  iLock->setObjectName("iLock");
  iLock->setProperty("TemplateName", QStringLiteral("iLock"));
  iLock->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  iLock->setToolTip("System filter");
  iLock->hide();
  lNotActive = new QLabel("This filter has not been applied", this);
  lNotActive->setObjectName("lNotActive");
  lNotActive->setProperty("TemplateName", QStringLiteral("lNotActive"));
  lNotActive->setStyleSheet("color: maroon;");
  lNotActive->hide();

  for (QComboBox* box : {cbApplyTo, cbLookIn, cbRowAction, cbOperator, cbResult})
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, box] {
      if (!FShowing && OnChanged)
        OnChanged(this, box == cbLookIn);
    });
  connect(eValue, &QLineEdit::textEdited, this, [this] {
    if (!FShowing && OnChanged)
      OnChanged(this, false);
  });
  connect(bApply, &QToolButton::clicked, this, [this] {
    if (OnApply)
      OnApply(this);
  });
  connect(bDelete, &QToolButton::clicked, this, [this] {
    if (OnDelete)
      OnDelete(this);
  });
  // The two lines share the row's width by a rule a box layout cannot state; the layout runs it.
  new TRuleLayout(this, [this](const QRect&) { PlaceControls(); });
  PlaceControls();
}

void TFilterRowPanel::SetTag(int Tag) {
  FTag = Tag;
  setObjectName(QString("pCalcItem%1").arg(Tag));
  setProperty("Tag", Tag);
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    child->setProperty("Tag", Tag);
    const QString name = child->property("TemplateName").toString();
    if (!name.isEmpty())
      child->setObjectName(QString("%1%2").arg(name).arg(Tag));
  }
}

void TFilterRowPanel::SetItems(const std::vector<std::string>& ApplyTo, const std::vector<std::string>& LookIn) {
  FillCombo(cbApplyTo, ApplyTo);
  FillCombo(cbLookIn, LookIn);
}

void TFilterRowPanel::ShowState(const TFilterRowState& State) {
  FShowing = true;
  cbApplyTo->setCurrentIndex(State.ApplyTo);
  cbLookIn->setCurrentIndex(State.LookIn);
  cbRowAction->setCurrentIndex(State.RowAction);
  cbOperator->setCurrentIndex(State.Operator);
  if (eValue->text().toStdString() != State.Value)
    eValue->setText(QString::fromStdString(State.Value));
  eValue->setPlaceholderText(QString::fromStdString(State.ValueHint));
  eValue->setReadOnly(State.ValueReadOnly);
  eValue->setVisible(State.ValueVisible);
  cbResult->setCurrentIndex(State.Result);
  cbResult->setVisible(State.ResultVisible);
  for (QComboBox* box : {cbApplyTo, cbLookIn, cbOperator, cbResult})
    box->setEnabled(State.CombosEnabled);
  cbRowAction->setEnabled(State.RowActionEnabled);
  cbRowAction->setVisible(State.RowActionVisible);
  bApply->setVisible(State.ApplyVisible);
  bDelete->setVisible(State.DeleteVisible);
  iLock->setVisible(State.LockVisible);
  lNotActive->setVisible(State.NotActive);
  FShowing = false;
}

void TFilterRowPanel::ReadState(TFilterRowState& State) const {
  State.ApplyTo = cbApplyTo->currentIndex();
  State.LookIn = cbLookIn->currentIndex();
  State.RowAction = std::max(cbRowAction->currentIndex(), 0);
  State.Operator = cbOperator->currentIndex();
  State.Value = eValue->text().toStdString();
  State.Result = std::max(cbResult->currentIndex(), 0);
}

void TFilterRowPanel::PlaceControls() {
  // Two lines: where the row looks, then what it tests; the mark below them.
  const int w = width();
  const int right = w - 4;
  cbRowAction->setGeometry(4, 4, 60, 22);
  cbApplyTo->setGeometry(68, 4, std::max((right - 68) / 2 - 2, 40), 22);
  cbLookIn->setGeometry(cbApplyTo->geometry().right() + 4, 4, std::max(right - cbApplyTo->geometry().right() - 4, 40), 22);
  cbOperator->setGeometry(4, 29, 120, 22);
  const int buttons = 2 * 24 + 4;
  eValue->setGeometry(128, 29, std::max(right - 128 - buttons, 40), 22);
  cbResult->setGeometry(eValue->geometry());
  bDelete->setGeometry(right - 22, 29, 22, 22);
  bApply->setGeometry(right - 48, 29, 22, 22);
  iLock->setGeometry(right - 20, 32, 16, 16);
  lNotActive->setGeometry(8, 53, std::max(w - 16, 40), 15);
}


bool TFilterRowPanel::eventFilter(QObject* Watched, QEvent* Event) {
  // Enter in the value applies the row; Enter and Escape go no further.
  if (Watched == eValue && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (OnApply)
        OnApply(this);
      return true;
    }
    if (key == Qt::Key_Escape)
      return true;
  }
  return QFrame::eventFilter(Watched, Event);
}

} // namespace orv::ui
