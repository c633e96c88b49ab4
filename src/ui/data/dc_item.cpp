/*
 * Builds the display-options popup, carries a compare layout's options into its controls and back,
 * and collects conversion errors as alerts. DisplayFilterMgr fills the controls and
 * StoreDisplayOptions reads them back. Closing the popup stores nothing by itself: the event
 * filter only calls OnDisplayClosed, and its handler has to do the storing.
 */
#include "ui/data/dc_item.h"

#include "core/alert_list.h"
#include "project/layouts.h"
#include "ui/data/dc_dialog_rules.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace orv::ui {

namespace {
// The flag of a compare layout that keeps the manually set column widths.
constexpr int kManualLayoutOption = 4;
} // namespace

TfDCItem::TfDCItem(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fDCItem");
  hide();
  FDisplay = new QFrame(Parent, Qt::Popup);
  FDisplay->setObjectName("pDisplay");
  FDisplay->setFrameShape(QFrame::Box);
  FDisplay->setStyleSheet("QFrame#pDisplay { border: 1px solid silver; }");
  FDisplay->setFixedSize(327, 112);
  auto* column = new QVBoxLayout(FDisplay);
  FAutoFit = new QRadioButton("Use auto fit column layout", FDisplay);
  FAutoFit->setObjectName("rbAutoFit");
  FKeepManual = new QRadioButton("Keep manually defined layout", FDisplay);
  FKeepManual->setObjectName("rbKeepManual");
  auto* line = new QFrame(FDisplay);
  line->setFrameShape(QFrame::HLine);
  FAutoSave = new QCheckBox("Auto Save Layout Changes", FDisplay);
  FAutoSave->setObjectName("cbAutoSave");
  FAutoSave->setToolTip("Any layout change will be automatically saved");
  for (QWidget* control : std::initializer_list<QWidget*>{FAutoFit, FKeepManual, line, FAutoSave})
    column->addWidget(control);
  FAutoFit->setChecked(true);
  FDisplay->hide();
  FDisplay->installEventFilter(this);
}

bool TfDCItem::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FDisplay && Event->type() == QEvent::Hide && OnDisplayClosed)
    OnDisplayClosed();
  return QWidget::eventFilter(Watched, Event);
}

// The popup is a child of Parent, not of this widget, so Qt would not delete it along with the
// item.
TfDCItem::~TfDCItem() { delete FDisplay; }

void TfDCItem::DisplayFilterMgr(TCompareLayout* ACompareLayout) {
  if (!ACompareLayout)
    return;
  if (!ACompareLayout->AutoSave)
    ACompareLayout->SetDCOptions(kManualLayoutOption, false);
  const bool manual = ACompareLayout->GetDCOptions(kManualLayoutOption);
  // Both calls are needed: Qt ignores unchecking the checked button of an exclusive pair. With
  // manual false and FKeepManual checked, the first call does nothing and checking FAutoFit then
  // clears it.
  FKeepManual->setChecked(manual);
  FAutoFit->setChecked(!manual);
  FAutoSave->setChecked(ACompareLayout->AutoSave);
}

void TfDCItem::StoreDisplayOptions(TCompareLayout* ACompareLayout) const {
  if (!ACompareLayout)
    return;
  ACompareLayout->SetDCOptions(kManualLayoutOption, FKeepManual->isChecked());
  ACompareLayout->AutoSave = FAutoSave->isChecked();
}

void TfDCItem::LoadAlerts(const TBaseList* DCResults) {
  if (!DCResults)
    return;
  // The list is created once and refilled by later loads, so a pointer from GroupErrors() stays
  // valid while the item lives.
  if (!FGroupErrors)
    FGroupErrors = std::make_unique<TAlertList>();
  LoadConversionAlerts(DCResults, *FGroupErrors);
}

} // namespace orv::ui
