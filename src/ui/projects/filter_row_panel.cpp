/*
 * Builds the widgets of one filter row, moves a TFilterRowState into them and back, and reports
 * what the user does through three callbacks. ShowState writes a state to the controls and
 * ReadState collects the values the user can alter. Between the two, the controls themselves hold
 * the edits, and OnChanged, OnApply and OnDelete pass the panel so that one handler can serve
 * several rows. FShowing keeps OnChanged quiet while ShowState runs. The entries of the boxes must
 * be in place before a state that refers to them is shown.
 */
#include "ui/projects/filter_row_panel.h"


#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <initializer_list>

namespace orv::ui {

namespace {

// The bare name is kept in TemplateName as well, because SetTag overwrites the object name and
// needs the original to build the next one.
QComboBox* MakeRowCombo(QWidget* Parent, const char* Name, const std::vector<std::string>& Items) {
  auto* box = new QComboBox(Parent);
  box->setObjectName(Name);
  box->setProperty("TemplateName", QString::fromLatin1(Name));
  for (const std::string& item : Items)
    box->addItem(QString::fromStdString(item));
  return box;
}

// Keeps the choice by position, not by text. Index 5 of six entries falls back to 0 when only five
// come in, while -1 (nothing chosen) stays -1. Without the blocker, clearing and refilling would
// emit index changes.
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

  // The activated signal comes from a choice by the user, not from setCurrentIndex, and also when
  // the same entry is picked again.
  for (QComboBox* box : {cbApplyTo, cbLookIn, cbRowAction, cbOperator, cbResult})
    connect(box, qOverload<int>(&QComboBox::activated), this, [this, box] {
      if (!FShowing && OnChanged)
        OnChanged(this, box == cbLookIn);
    });
  // textEdited, unlike textChanged, is not emitted by setText, so text written by ShowState does
  // not count as an edit.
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
  // Must follow the creation of every control, since the layout code uses all of them.
  PlaceControls();
}

// Names are built from TemplateName each time, so a row can be renumbered: tag 7 gives cbLookIn7,
// and a later 8 gives cbLookIn8, not cbLookIn78. Only direct children are visited, which leaves
// the inner widgets of the boxes alone.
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

// An index of -1 leaves a box without a choice, and so does one beyond its entries: LookIn 5 needs
// the six-entry list from SetItems first.
void TFilterRowPanel::ShowState(const TFilterRowState& State) {
  FShowing = true;
  cbApplyTo->setCurrentIndex(State.ApplyTo);
  cbLookIn->setCurrentIndex(State.LookIn);
  cbRowAction->setCurrentIndex(State.RowAction);
  cbOperator->setCurrentIndex(State.Operator);
  // setText would move the cursor to the end and drop the undo history, so text that is already
  // there is left alone.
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

// Writes six fields and leaves the rest of State as it was. ApplyTo, LookIn and Operator can come
// back as -1; RowAction and Result are raised to 0.
void TFilterRowPanel::ReadState(TFilterRowState& State) const {
  State.ApplyTo = cbApplyTo->currentIndex();
  State.LookIn = cbLookIn->currentIndex();
  State.RowAction = std::max(cbRowAction->currentIndex(), 0);
  State.Operator = cbOperator->currentIndex();
  State.Value = eValue->text().toStdString();
  State.Result = std::max(cbResult->currentIndex(), 0);
}

void TFilterRowPanel::PlaceControls() {
  // Two lines: where the row looks, then what it tests; the mark below them. The lines keep to
  // the row's top (a row that shows its mark is taller), and a control the row's state hides
  // keeps its place, so that the others never move as it comes and goes.
  auto* column = new QVBoxLayout(this);
  // The margins count from the row's edge, its frame included.
  const int inset = std::max(0, 4 - frameWidth());
  // With a frame of 1 pixel the inset is 3, so the controls start 4 pixels from the outer edge.
  column->setContentsMargins(inset, inset, inset, 0);
  column->setSpacing(0);
  for (QWidget* control : std::initializer_list<QWidget*>{cbRowAction, cbApplyTo, cbLookIn, cbOperator, eValue, cbResult})
    control->setFixedHeight(22);
  // Once the width policy of a box is Ignored, this minimum is what keeps it from shrinking to
  // nothing.
  for (QWidget* control : std::initializer_list<QWidget*>{cbApplyTo, cbLookIn, eValue, cbResult})
    control->setMinimumWidth(40);
  for (QWidget* control : std::initializer_list<QWidget*>{cbRowAction, eValue, cbResult, bApply, bDelete}) {
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
  }
  cbRowAction->setFixedWidth(60);
  cbOperator->setFixedWidth(120);
  bApply->setFixedSize(22, 22);
  bDelete->setFixedSize(22, 22);
  // The lock's 16 pixels stand 2 in from its place's left.
  iLock->setFixedSize(18, 16);
  iLock->setContentsMargins(2, 0, 0, 0);
  // The boxes take the width the line gives them, whatever their texts would want.
  for (QWidget* control : std::initializer_list<QWidget*>{cbApplyTo, cbLookIn, cbResult}) {
    // Changing a copy of the current policy preserves the retain-size flag cbResult was given
    // above.
    QSizePolicy policy = control->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    control->setSizePolicy(policy);
  }

  // In a row 420 wide with a 1-pixel frame, 412 remain inside; less 60, 4 and 3, the two stretched
  // boxes share 345.
  auto* where = new QHBoxLayout;
  where->setSpacing(0);
  where->addWidget(cbRowAction);
  where->addSpacing(4);
  where->addWidget(cbApplyTo, 1);
  where->addSpacing(3);
  where->addWidget(cbLookIn, 1);
  column->addLayout(where);
  column->addSpacing(3);

  // Columns 1, 3 and 5 are empty gaps of 4 pixels, and column 2 takes the width left over.
  auto* test = new QGridLayout;
  test->setSpacing(0);
  test->addWidget(cbOperator, 0, 0);
  test->setColumnMinimumWidth(1, 4);
  // The value edit and the result box share one place; the row shows one of them.
  test->addWidget(eValue, 0, 2);
  test->addWidget(cbResult, 0, 2);
  test->setColumnStretch(2, 1);
  test->setColumnMinimumWidth(3, 4);
  test->addWidget(bApply, 0, 4);
  test->setColumnMinimumWidth(5, 4);
  // A system row's lock stands where its delete button would.
  test->addWidget(bDelete, 0, 6);
  test->addWidget(iLock, 0, 6, Qt::AlignLeft | Qt::AlignVCenter);
  column->addLayout(test);
  column->addSpacing(2);

  // The two lines end at 4 + 22 + 3 + 22 = 51 pixels, so the mark covers 53 to 68 and needs a row
  // taller than the default 55. Its place is not retained when hidden.
  lNotActive->setFixedHeight(15);
  lNotActive->setContentsMargins(4, 0, 4, 0);
  column->addWidget(lNotActive);
  // Takes up spare height, which would otherwise spread between the lines.
  column->addStretch(1);
}

// Sees the keys of eValue before the edit does, through the filter installed in the constructor.
// Returning true ends the event there, even when OnApply is not set.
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
