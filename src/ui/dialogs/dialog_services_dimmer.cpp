#include "ui/dialogs/dialog_services_dimmer.h"

#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services_action.h"
#include "ui/widgets/small_controls.h"

#include <QtCore/QVariant>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace orv::ui {

int WidgetTag(const QObject* Object) { return Object ? Object->property("Tag").toInt() : 0; }

void SetWidgetTag(QObject* Object, int Tag) {
  if (Object)
    Object->setProperty("Tag", Tag);
}

// The buttons a lock covers: push buttons and the program's tool buttons.
static bool IsLockableButton(const QObject* Object) {
  return qobject_cast<const QPushButton*>(Object) || qobject_cast<const QToolButton*>(Object);
}

static bool IsInside(const QWidget* Widget, const QWidget* Ancestor) {
  return Ancestor && (Widget == Ancestor || Ancestor->isAncestorOf(Widget));
}

TfDimmer::TfDimmer(QWidget* Parent) : QWidget(Parent) {
  setObjectName("fDimmer");
  QFont calibri("Calibri");
  setFont(calibri);
  pMsgPanel = new QLabel(this);
  pMsgPanel->setObjectName("pMsgPanel");
  pMsgPanel->setFrameShape(QFrame::Box);
  pMsgPanel->setAlignment(Qt::AlignCenter);
  pMsgPanel->setAutoFillBackground(true);
  // Placed by hand: the wait panel floats over the painted dim image, at its first size.
  pMsgPanel->resize(457, 94);
  pMsgPanel->hide();
  hide();
}

TfDimmer* TfDimmer::Dimmer(QWidget* ARegionItem, QWidget* ABaseForm) {
  auto* dimmer = new TfDimmer(ARegionItem);
  dimmer->SetDimBackgroundRegion(ARegionItem, ABaseForm);
  dimmer->FPopUpDlg = nullptr;
  return dimmer;
}

void TfDimmer::SetDimBackgroundRegion(QWidget* ARegionItem, QWidget* ABaseForm) {
  if (FCurrentObject)
    FCurrentObject->removeEventFilter(this);
  if (ARegionItem && parentWidget() != ARegionItem)
    setParent(ARegionItem);
  FCurrentObject = ARegionItem;
  FCurrentRegion = RegionRect();
  QWidget* form = ARegionItem ? ARegionItem->window() : nullptr;
  FCurrentForm = form ? form : ABaseForm;
  if (ARegionItem)
    ARegionItem->installEventFilter(this);
}

QRect TfDimmer::RegionRect() const {
  if (!FCurrentObject)
    return {};
  // A title panel keeps its title band: the dim covers the area below it to the panel's bottom
  // edge, inset only at the sides.
  if (const auto* panel = qobject_cast<const TTitlePanel*>(FCurrentObject.data())) {
    const QRect all = panel->rect();
    return QRect(all.left() + 1, all.top() + panel->TitleHeight(), all.width() - 2,
                 all.height() - panel->TitleHeight());
  }
  return FCurrentObject->rect().adjusted(1, 1, -1, -1);
}

std::string TfDimmer::WaitText() const { return pMsgPanel ? pMsgPanel->text().toStdString() : std::string(); }

bool TfDimmer::IsActive() const { return !FCurrentBackroundImage.isNull() && isVisible(); }

void TfDimmer::ShowDim(bool WithStateManagement) {
  if (IsActive())
    return;
  FShowing = true;
  pMsgPanel->hide();
  FCurrentRegion = RegionRect();
  // Placed by hand: the overlay covers the region it dims, above the region's own layout.
  setGeometry(FCurrentRegion);
  SuspendActions(true);
  if (WithStateManagement) {
    FWithStateManagement = true;
    LockButtons();
  }
  show();
  raise();
  // What the form's show handler does: lay the wait panel out and build the dim image.
  FShowing = false;
  // Placed by hand: the wait panel floats over the painted dim image, centred across it.
  if (width() > 1024)
    pMsgPanel->resize(450, pMsgPanel->height());
  pMsgPanel->move((width() - pMsgPanel->width()) / 2, pMsgPanel->y());
  CopyBackground();
  update();
}

void TfDimmer::ShowWaitMsg(const std::string& AMessage, bool WithStateManagement) {
  if (!IsActive())
    ShowDim(WithStateManagement);
  FWaitMsg = AMessage;
  ResizeWait();
  pMsgPanel->setText(QString::fromStdString(AMessage).replace('|', '\n'));
  pMsgPanel->show();
  pMsgPanel->raise();
  update();
}

void TfDimmer::ShowDlg2(QWidget* Background, QWidget* DialogFrm) {
  if (Background)
    SetDimBackgroundRegion(Background, Background->window());
  FPopUpDlg = DialogFrm;
  ShowDim(/*WithStateManagement=*/false);
}

void TfDimmer::ResizeWait() {
  // Placed by hand: the wait panel floats over the painted dim image, no wider than 450 px,
  if (pMsgPanel->width() > 450)
    pMsgPanel->resize(450, pMsgPanel->height());
  // Placed by hand: centred across the image and a third of the way down.
  pMsgPanel->move((width() - pMsgPanel->width()) / 2, (height() - pMsgPanel->height()) / 3);
}

void TfDimmer::CopyBackground() {
  FCurrentBackroundImage = QImage();
  if (OnBeforeBackground)
    OnBeforeBackground();
  if (FCurrentObject && !FCurrentRegion.isEmpty()) {
    // The region is photographed without this overlay: it paints nothing meanwhile.
    const bool panel = pMsgPanel->isVisible();
    pMsgPanel->hide();
    FGrabbing = true;
    FCurrentBackroundImage = FCurrentObject->grab(FCurrentRegion).toImage();
    FGrabbing = false;
    pMsgPanel->setVisible(panel);
  }
  if (!FCurrentBackroundImage.isNull()) {
    FDim = QImage(FCurrentRegion.size(), QImage::Format_ARGB32_Premultiplied);
    FDim.fill(QColor(128, 128, 128));
    QPainter painter(&FDim);
    painter.setOpacity(127.0 / 255.0);
    painter.drawImage(0, 0, FCurrentBackroundImage);
  }
  PostWindowMessage(this, wmDimmerBackground);
}

bool TfDimmer::event(QEvent* Event) {
  if (Event->type() == EventType(wmDimmerBackground)) {
    if (OnAfterBackground)
      OnAfterBackground();
    return true;
  }
  return QWidget::event(Event);
}

bool TfDimmer::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == FCurrentObject && Event->type() == QEvent::Resize && isVisible() && !FShowing &&
      !FClosed) {
    FCurrentRegion = RegionRect();
    // Placed by hand: the overlay follows the region it dims as the region resizes.
    setGeometry(FCurrentRegion);
    ResizeWait();
    CopyBackground();
    update();
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfDimmer::paintEvent(QPaintEvent*) {
  if (FGrabbing)
    return;
  QPainter painter(this);
  if (FDim.isNull())
    painter.fillRect(rect(), palette().color(QPalette::Dark));
  else
    painter.drawImage(rect(), FDim);
}

void TfDimmer::LockButtons() {
  if (!FCurrentObject)
    return;
  for (QAbstractButton* button : FCurrentObject->findChildren<QAbstractButton*>()) {
    if (!IsLockableButton(button) || IsInside(button, FPopUpDlg) || IsInside(button, this))
      continue;
    if (button->testAttribute(Qt::WA_Disabled))
      continue;
    button->setEnabled(false);
    SetWidgetTag(button, WidgetTag(button) == kTagKeep ? kTagLockedKeep : kTagLocked);
  }
}

void TfDimmer::UnlockButtons() {
  if (!FCurrentObject)
    return;
  for (QAbstractButton* button : FCurrentObject->findChildren<QAbstractButton*>()) {
    const int tag = WidgetTag(button);
    if (!IsLockableButton(button) || (tag != kTagLocked && tag != kTagLockedKeep))
      continue;
    button->setEnabled(true);
    SetWidgetTag(button, tag == kTagLockedKeep ? kTagKeep : 0);
  }
}

void TfDimmer::SuspendActions(bool Suspend) {
  if (!FCurrentForm)
    return;
  for (TLarchAction* action : FCurrentForm->findChildren<TLarchAction*>())
    action->SetSuspended(Suspend);
}

void TfDimmer::closeEvent(QCloseEvent* Event) {
  if (!FClosed) {
    FClosed = true;
    SuspendActions(false);
    if (FWithStateManagement)
      UnlockButtons();
    if (FCurrentObject)
      FCurrentObject->removeEventFilter(this);
    deleteLater();
  }
  Event->accept();
}

void TfDimmer::CloseWithAni() { close(); }

} // namespace orv::ui
