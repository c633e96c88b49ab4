#include "ui/dialogs/toast.h"

#include "ui/dialogs/std_dlg.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>

#include <vector>

namespace orv::ui {

// Every toast of the run, oldest first, until the last visible one closes.
static std::vector<QPointer<TfToast>>& Toasts() {
  static std::vector<QPointer<TfToast>> toasts;
  return toasts;
}

TToastSize ToastSizeFor(int LabelHeight, int Duration) {
  if (LabelHeight < 50)
    return {50, Duration};
  if (LabelHeight < 100)
    return {100, Duration};
  return {LabelHeight + 15, int(Duration * 1.2)};
}

TfToast::TfToast(QWidget* Owner) : QWidget(Owner) {
  setObjectName("fToast");
  setWindowTitle("Notification");
  resize(391, 69);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(215, 243, 209));
  colours.setColor(QPalette::WindowText, QColor(29, 72, 19));
  setPalette(colours);
  lMsg = new QLabel(this);
  lMsg->setObjectName("lMsg");
  lMsg->setWordWrap(true);
  lMsg->setTextFormat(Qt::PlainText);
  lMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lMsg->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font("Segoe UI");
  font.setPointSize(10);
  lMsg->setFont(font);
  // The label fills the toast inside its margins; ShowToast narrows the top and bottom ones
  // when the text needs them.
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(6, 6, 6, 6);
  fill->addWidget(lMsg);
  FTimer = new QTimer(this);
  FTimer->setSingleShot(true);
  connect(FTimer, &QTimer::timeout, this, &QWidget::close);
}

TfToast* TfToast::ShowToast(const std::string& AMsg, int ADuration, QWidget* MainForm) {
  QWidget* owner = MainForm ? MainForm : DialogMainForm();
  if (!owner)
    return nullptr;
  auto& toasts = Toasts();
  auto* toast = new TfToast(owner);
  toast->FPreparing = true;
  toasts.emplace_back(toast);
  QString text = QString::fromStdString(AMsg);
  text.replace("\\n", "\n");
  toast->lMsg->setText(text);
  const int label_width = toast->width() - 12;
  const int label_height = toast->lMsg->heightForWidth(label_width);
  const TToastSize size = ToastSizeFor(label_height, ADuration);
  // Placed by hand: a floating notice over its owner, as tall as its step for the text.
  toast->resize(toast->width(), size.Height);
  // The toast's height comes in steps (50, 100, then the label's own): a label just under a
  // step would lose its last line to a 6-pixel margin, so the margin gives way to the text.
  const int margin = std::clamp((size.Height - label_height) / 2, 0, 6);
  toast->layout()->setContentsMargins(6, margin, 6, margin);
  toast->layout()->activate();
  toast->FTimer->setInterval(size.Interval);
  int top = 5;
  if (toasts.size() > 1)
    if (TfToast* previous = toasts[toasts.size() - 2])
      top = previous->y() + previous->height() + 5;
  // Placed by hand: toasts float at the owner's top right, each below the one before.
  toast->move(owner->width() - toast->width() - 5, top);
  toast->show();
  toast->raise();
  toast->FTimer->start();
  toast->FPreparing = false;
  return toast;
}

int TfToast::StackCount() { return int(Toasts().size()); }

TfToast* TfToast::StackItem(int Index) { return Toasts().at(size_t(Index)); }

void TfToast::mousePressEvent(QMouseEvent*) { close(); }

void TfToast::closeEvent(QCloseEvent* Event) {
  FTimer->stop();
  hide();
  Event->accept();
  auto& toasts = Toasts();
  for (const QPointer<TfToast>& t : toasts)
    if (t && t->FPreparing)
      return;
  for (const QPointer<TfToast>& t : toasts)
    if (t && t != this && t->isVisible())
      return;
  // The last one standing: the stack starts again at the top.
  std::vector<QPointer<TfToast>> all;
  all.swap(toasts);
  for (const QPointer<TfToast>& t : all)
    if (t)
      t->deleteLater();
}

void TfToast::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QColor(155, 225, 140));
  painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

} // namespace orv::ui
