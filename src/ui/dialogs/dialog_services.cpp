#include "ui/dialogs/dialog_services.h"

#include "core/utility_text_formats.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"

#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <functional>
#include <vector>

namespace orv::ui {

namespace {

// One open pop-up. Region and Dialog are identities only (never dereferenced here): the
// lifetime guard of the running loop holds the checked references.
struct TActiveDlg {
  QWidget* Region = nullptr;
  QPointer<TfDimmer> FDimmer;
  QWidget* FDialogForm = nullptr;
  bool IsActive = false;
  bool IsFree() const { return !Region && !FDialogForm && !IsActive; }
};

// Watches the region, the dialog and the dimmer of one pop-up loop: a destroyed one reads as
// nil, and every change that can end the loop wakes it.
class TPopLifetimeGuard : public QObject {
public:
  TPopLifetimeGuard(QWidget* ARegion, QWidget* ADialog, std::function<void()> AWake)
      : Region(ARegion), Dialog(ADialog), FWake(std::move(AWake)) {
    Watch(ARegion);
    Watch(ADialog);
    if (ADialog)
      ADialog->installEventFilter(this);
  }
  void WatchDimmer(TfDimmer* ADimmer) {
    Dimmer = ADimmer;
    Watch(ADimmer);
  }

  QPointer<QWidget> Region;
  QPointer<QWidget> Dialog;
  QPointer<TfDimmer> Dimmer;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == Dialog && Event->type() == QEvent::DynamicPropertyChange)
      FWake();
    return false;
  }

private:
  void Watch(QObject* Object) {
    if (!Object)
      return;
    // Queued: a QPointer reads nil only once the object's destruction has finished.
    connect(Object, &QObject::destroyed, this, [this] { FWake(); }, Qt::QueuedConnection);
  }
  std::function<void()> FWake;
};

QColor FromColorRef(unsigned Color) {
  return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
}

void LockMenu(QAction* Item) {
  if (Item->isEnabled()) {
    Item->setEnabled(false);
    SetWidgetTag(Item, WidgetTag(Item) | 1);
  }
  if (QMenu* sub = Item->menu())
    for (QAction* child : sub->actions())
      LockMenu(child);
}

void UnlockMenu(QAction* Item) {
  if (WidgetTag(Item) & 1) {
    Item->setEnabled(true);
    SetWidgetTag(Item, WidgetTag(Item) & ~1);
  }
  if (QMenu* sub = Item->menu())
    for (QAction* child : sub->actions())
      UnlockMenu(child);
}

} // namespace

struct TDlg::TImpl {
  QPointer<QTimer> FTimer;
  QPointer<QLabel> FTimerLabel;
  bool FPopActive = false;
  bool CancelDialog = false;
  bool FTerminating = false;
  QPointer<QWidget> FCurrentPop;
  QPointer<TfStdDlg> FDialogForm;
  bool FAsShort = false;
  std::vector<std::string> FValues;
  std::vector<TActiveDlg> FDlgs;
  std::vector<QPointer<TfDimmer>> FDims;
  QPointer<QMenuBar> HoldMenu;
  // The running loops, innermost last, with what ends each.
  struct TLoop {
    QEventLoop* Loop;
    std::function<bool()> Done;
  };
  std::vector<TLoop> FLoops;
  bool FQuitHooked = false;

  void WakeLoops() {
    for (TLoop& loop : FLoops)
      if (loop.Done())
        loop.Loop->quit();
  }

  int FindOrAddDlg(QWidget* ARegion, QWidget* PopDlg) {
    for (size_t i = 0; i < FDlgs.size(); ++i)
      if (FDlgs[i].Region == ARegion && FDlgs[i].FDialogForm == PopDlg)
        return int(i);
    for (size_t i = 0; i < FDlgs.size(); ++i)
      if (FDlgs[i].IsFree()) {
        FDlgs[i] = TActiveDlg{ARegion, nullptr, PopDlg, false};
        return int(i);
      }
    FDlgs.push_back(TActiveDlg{ARegion, nullptr, PopDlg, false});
    return int(FDlgs.size()) - 1;
  }

  int FindPopDlgFromDim(const TfDimmer* ADimmer) const {
    for (size_t i = 0; i < FDlgs.size(); ++i)
      if (ADimmer && FDlgs[i].FDimmer == ADimmer)
        return int(i);
    return -1;
  }

  void RemoveActiveDlg(QWidget* ARegion, QWidget* PopDlg) {
    for (TActiveDlg& entry : FDlgs)
      if (entry.Region == ARegion && entry.FDialogForm == PopDlg)
        entry = TActiveDlg{};
    while (!FDlgs.empty() && FDlgs.back().IsFree())
      FDlgs.pop_back();
  }

  void RemoveFromDims(const TfDimmer* ADimmer) {
    std::erase_if(FDims, [ADimmer](const QPointer<TfDimmer>& d) { return !d || d == ADimmer; });
  }
};

TDlg::TDlg() : F(std::make_unique<TImpl>()) {}

TDlg::~TDlg() {
  if (F->FTimer)
    F->FTimer->stop();
  if (F->FTimerLabel)
    F->FTimerLabel->hide();
}

TDlg& Dlg() {
  static TDlg dlg;
  return dlg;
}

bool TDlg::CancelDialog() const { return F->CancelDialog; }

void TDlg::SetCancelDialog(bool Value) {
  F->CancelDialog = Value;
  F->WakeLoops();
}

TfStdDlg* TDlg::DialogForm() const { return F->FDialogForm; }

std::string TDlg::FirstResponse() const { return F->FValues.empty() ? "" : F->FValues.front(); }

// ---- Pop-ups -------------------------------------------------------------------------------

namespace {

/// Where a pop-up that opens as a window goes: centred across the region it drops from, its top
/// a little below the region's top, kept on the region's screen.
QPoint PopWindowPlace(const QWidget* Region, QSize Size) {
  const QRect region(Region->mapToGlobal(QPoint(0, 0)), Region->size());
  QPoint place(region.center().x() - Size.width() / 2, region.top() + std::min(20, region.height() / 8));
  if (const QScreen* screen = Region->screen()) {
    const QRect avail = screen->availableGeometry();
    place.setX(std::clamp(place.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - Size.width())));
    place.setY(std::clamp(place.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - Size.height())));
  }
  return place;
}

} // namespace


int TDlg::PopWithDim(QWidget* ARegion, QWidget* PopDlg, QWidget* PopFocusControl) {
  if (!PopDlg)
    return -2;
  TImpl& d = *F;
  if (!d.FQuitHooked && QCoreApplication::instance()) {
    d.FQuitHooked = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] {
      F->FTerminating = true;
      F->WakeLoops();
    });
  }
  auto guard = std::make_unique<TPopLifetimeGuard>(ARegion, PopDlg, [this] { F->WakeLoops(); });
  const int index = d.FindOrAddDlg(ARegion, PopDlg);
  if (QWidget* grabber = QWidget::mouseGrabber())
    grabber->releaseMouse();

  // A pop-up larger than the region it drops from would lie partly outside it: it opens as a
  // window of its own, sized to its content, over the region (which is dimmed all the same).
  const QSize pop_size = PopDlg->size().expandedTo(PopDlg->minimumSizeHint());
  const bool own_window = ARegion && !ARegion->isWindow() &&
                          (pop_size.width() > ARegion->width() || pop_size.height() > ARegion->height());
  if (ARegion) {
    TfDimmer* dimmer = Dim(ARegion, DialogMainForm(), PopDlg);
    guard->WatchDimmer(dimmer);
    d.FDlgs[size_t(index)].FDimmer = dimmer;
    QPointer<QWidget> pop = PopDlg;
    if (own_window) {
      // A tool window of the region's window: it stays above it and is not a Qt::Popup, which
      // closes itself as soon as it cannot grab the mouse.
      PopDlg->setParent(ARegion->window(), Qt::Tool);
      // Placed by hand: a window of its own, at its content's size, over the region it drops
      // from.
      PopDlg->resize(pop_size);
      PopDlg->move(PopWindowPlace(ARegion, pop_size));
      dimmer->OnBeforeBackground = nullptr;
      dimmer->OnAfterBackground = [pop] {
        if (pop) {
          pop->raise();
          pop->activateWindow();
        }
      };
    } else {
      PopDlg->setParent(dimmer, Qt::Widget);
      // Placed by hand: the pop-up floats over the painted dim image, centred and a little high.
      PopDlg->move(GetCenterInDim(PopDlg->geometry(), /*AdjustHigher=*/true));
      dimmer->OnBeforeBackground = [pop] {
        if (pop)
          pop->hide();
      };
      dimmer->OnAfterBackground = [this, pop, dimmer] {
        if (!pop)
          return;
        if (F->FPopActive) {
          const QRect bounds = pop->geometry();
          // Placed by hand: centred again over the new dim image.
          pop->move(std::max(dimmer->width() - bounds.width(), 1) / 2,
                    std::max(dimmer->height() - bounds.height(), 1) / 2 / 2);
        }
        pop->show();
        pop->raise();
      };
    }
  } else if (QWidget* owner = PopDlg->parentWidget() ? PopDlg->parentWidget()->window() : nullptr) {
    QRect frame = PopDlg->geometry();
    frame.moveCenter(owner->geometry().center());
    // Placed by hand: a top-level pop-up, centred on the window it belongs to.
    PopDlg->move(frame.topLeft());
  }

  QApplication::setOverrideCursor(Qt::ArrowCursor);
  QPointer<QWidget> saved_window = QApplication::activeWindow();
  QPointer<QWidget> saved_focus = QApplication::focusWidget();
  QPointer<QWidget> previous_pop = d.FCurrentPop;
  d.FCurrentPop = PopDlg;
  SetOnHoldMenu(ARegion, /*Disabled=*/true);
  d.FDlgs[size_t(index)].IsActive = true;
  d.FPopActive = true;
  d.CancelDialog = false;
  SetModalResult(PopDlg, 0);

  QEventLoop loop;
  TPopLifetimeGuard* g = guard.get();
  auto entry_ended = [this, index] {
    return F->FTerminating || size_t(index) >= F->FDlgs.size() ||
           !F->FDlgs[size_t(index)].IsActive || F->CancelDialog;
  };
  auto done = [g, entry_ended] { return !g->Dialog || ModalResult(g->Dialog) != 0 || entry_ended(); };

  auto clean_up = [&] {
    d.FPopActive = !d.FLoops.empty();
    d.FCurrentPop = previous_pop;
    QApplication::restoreOverrideCursor();
    if (saved_window)
      saved_window->activateWindow();
    if (saved_focus)
      saved_focus->setFocus();
    if (g->Region)
      SetOnHoldMenu(g->Region, /*Disabled=*/false);
    if (g->Dialog) {
      g->Dialog->removeEventFilter(g);
      if (g->Dialog->isVisible()) {
        g->Dialog->hide();
        g->Dialog->close();
      }
    }
    if (g->Dialog && g->Dialog->parentWidget() == g->Dimmer && g->Dimmer) {
      // Back to a window of its own, so that the dimmer's end does not take it along.
      g->Dialog->setParent(DialogMainForm(), Qt::Window | Qt::FramelessWindowHint);
    }
    d.RemoveActiveDlg(ARegion, PopDlg);
    if (g->Dimmer)
      ClearDim(g->Dimmer);
  };

  int result = 0;
  try {
    PopDlg->show();
    PopDlg->raise();
    if (PopDlg->isWindow())
      PopDlg->activateWindow();
    if (PopFocusControl && PopFocusControl->isVisibleTo(PopDlg->window()) &&
        PopFocusControl->focusPolicy() != Qt::NoFocus)
      PopFocusControl->setFocus();
    if (!done()) {
      d.FLoops.push_back({&loop, done});
      loop.exec();
      std::erase_if(d.FLoops, [&loop](const TImpl::TLoop& l) { return l.Loop == &loop; });
    }
    if (!g->Dialog) {
      result = mrAbort;
    } else {
      if (entry_ended())
        SetModalResult(g->Dialog, mrAbort);
      if (auto* std_dlg = qobject_cast<TfStdDlg*>(g->Dialog.data()))
        d.FValues = std_dlg->Values();
      result = ModalResult(g->Dialog);
    }
  } catch (...) {
    // Whatever the dialog's own loop raised (its handlers may throw anything) goes on to the
    // caller unchanged; only the loop's entry and the dimming are undone on the way.
    std::erase_if(d.FLoops, [&loop](const TImpl::TLoop& l) { return l.Loop == &loop; });
    clean_up();
    throw;
  }
  clean_up();
  return result;
}

void TDlg::CancelPop(QWidget* ARegion, QWidget* PopDlg) {
  for (TActiveDlg& entry : F->FDlgs)
    if ((!ARegion && !PopDlg) || (entry.Region == ARegion && entry.FDialogForm == PopDlg))
      entry.IsActive = false;
  F->WakeLoops();
}

void TDlg::CancelPop() { CancelPop(nullptr, nullptr); }

bool TDlg::CancelPopsForRegion(QWidget* ARegion) {
  if (!ARegion)
    return false;
  bool found = false;
  for (TActiveDlg& entry : F->FDlgs)
    if (entry.Region == ARegion && entry.IsActive) {
      entry.IsActive = false;
      found = true;
    }
  F->WakeLoops();
  return found;
}

bool TDlg::IsDimActive() const {
  return std::any_of(F->FDlgs.begin(), F->FDlgs.end(),
                     [](const TActiveDlg& e) { return e.IsActive; });
}

int TDlg::FindDlg(QWidget* ARegion) const {
  for (size_t i = 0; i < F->FDlgs.size(); ++i)
    if (F->FDlgs[i].Region == ARegion)
      return int(i);
  return -1;
}

int TDlg::DlgCount() const { return int(F->FDlgs.size()); }

// ---- Dimmers -------------------------------------------------------------------------------

TfDimmer* TDlg::MakeDim(QWidget* ARegionItem, QWidget* ABaseForm) {
  TfDimmer* dimmer = TfDimmer::Dimmer(ARegionItem, ABaseForm);
  F->FDims.emplace_back(dimmer);
  return dimmer;
}

TfDimmer* TDlg::Dim(QWidget* ARegionItem, QWidget* ABaseForm, QWidget* APopFrm) {
  TfDimmer* dimmer = MakeDim(ARegionItem, ABaseForm);
  dimmer->SetPopUpDlg(APopFrm);
  dimmer->ShowDim(/*WithStateManagement=*/true);
  return dimmer;
}

TfDimmer* TDlg::DimWithMsg(QWidget* ARegionItem, const std::string& AMsg,
                           bool WithStateManagement) {
  TfDimmer* dimmer = MakeDim(ARegionItem, DialogMainForm());
  dimmer->SetPopUpDlg(nullptr);
  dimmer->ShowWaitMsg(AMsg, WithStateManagement);
  return dimmer;
}

TfDimmer* TDlg::GetDimmer() const {
  for (auto it = F->FDims.rbegin(); it != F->FDims.rend(); ++it)
    if (*it)
      return *it;
  return nullptr;
}

void TDlg::ClearDim(TfDimmer* ADimmer) {
  if (!ADimmer)
    ADimmer = GetDimmer();
  if (!ADimmer)
    return;
  const int index = F->FindPopDlgFromDim(ADimmer);
  if (index >= 0) {
    F->FDlgs[size_t(index)].IsActive = false;
    F->WakeLoops();
    return;
  }
  ADimmer->OnBeforeBackground = nullptr;
  ADimmer->OnAfterBackground = nullptr;
  ADimmer->CloseWithAni();
  F->RemoveFromDims(ADimmer);
}

QPoint TDlg::GetCenterInDim(const QRect& ARect, bool AdjustHigher) const {
  QSize area;
  if (TfDimmer* dimmer = GetDimmer(); dimmer && F->FPopActive)
    area = dimmer->size();
  else if (QWidget* main = DialogMainForm())
    area = main->size();
  const int x = std::max(area.width() - ARect.width(), 1) / 2;
  int y = std::max(area.height() - ARect.height(), 1) / 2;
  if (AdjustHigher)
    y /= 2;
  return {x, y};
}

// ---- Menu and buttons ----------------------------------------------------------------------

void TDlg::SetOnHoldMenu(QWidget* ARegion, bool Disabled) {
  if (Disabled) {
    F->HoldMenu = nullptr;
    if (ARegion && ARegion->isWindow()) {
      auto* main = qobject_cast<QMainWindow*>(ARegion);
      QMenuBar* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
      F->HoldMenu = bar ? bar : ARegion->findChild<QMenuBar*>();
    }
  }
  if (!F->HoldMenu)
    return;
  for (QAction* item : F->HoldMenu->actions())
    Disabled ? LockMenu(item) : UnlockMenu(item);
  if (!Disabled)
    F->HoldMenu = nullptr;
}

void TDlg::HideButtons(QWidget* ABtnPanel, bool IsHide) {
  if (!ABtnPanel)
    return;
  for (QWidget* child : ABtnPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (WidgetTag(child) == kTagKeep)
      continue;
    if (auto* button = qobject_cast<QAbstractButton*>(child))
      for (QAction* action : button->actions())
        action->setVisible(!IsHide);
    child->setVisible(!IsHide);
  }
}

// ---- Standard dialogs ----------------------------------------------------------------------

// A hint's size by its kind: a small or medium one keeps its width and is as tall as its text
// needs (in two steps), a larger one takes a share of the region it pops up over (Client).
static QSize HintKindSize(TfHintType Kind, QSize Current, int TextHeight, QSize Client) {
  switch (Kind) {
  case htSmall:
    return {Current.width(), 140};
  case htMedium:
    return {Current.width(), TextHeight >= 140 ? 240 : 140};
  case htSemiLarge:
    return {int(Client.width() * 0.65), int(Client.height() * 0.5)};
  case htLarge:
    return {int(Client.width() * (Client.width() > 2500 ? 0.7 : 0.8)), int(Client.height() * 0.9)};
  }
  return Current;
}

int TDlg::Msg(QWidget* ARegion, const std::string& Msg, TMsgDlgType DlgType,
              TMsgDlgButtons Buttons, const std::string& ATitle) {
  auto* dialog = new TfStdDlg(DialogMainForm());
  F->FDialogForm = dialog;
  // Placed by hand: the box's first size, short or tall (its own layout places what it holds).
  dialog->resize(dialog->width(), F->FAsShort ? 200 : 340);
  if (ARegion) {
    const QSize fitted(ARegion->width() < dialog->width() ? ARegion->width() - 5 : dialog->width(),
                       ARegion->height() < dialog->height() ? ARegion->height() - 15 : dialog->height());
    // Placed by hand: never wider or taller than the region the box pops up over.
    dialog->resize(fitted);
  }
  dialog->Init(Msg, DlgType, Buttons, ATitle, htMedium);
  dialog->WithLabel(Msg);
  QPointer<TfStdDlg> guard = dialog;
  int result = 0;
  try {
    result = PopWithDim(ARegion, dialog, dialog->FocusControl());
  } catch (...) {
    // Whatever showing the box raised goes on to the caller unchanged, once the box is freed.
    delete guard.data();
    F->FAsShort = false;
    throw;
  }
  delete guard.data();
  F->FDialogForm = nullptr;
  F->FAsShort = false;
  return result;
}

int TDlg::MsgShort(QWidget* ARegion, const std::string& Msg, TMsgDlgType DlgType,
                   TMsgDlgButtons Buttons, const std::string& ATitle) {
  F->FAsShort = true;
  return this->Msg(ARegion, Msg, DlgType, Buttons, ATitle);
}

int TDlg::MsgOk(QWidget* ARegion, const std::string& Msg, const std::string& ATitle) {
  return this->Msg(ARegion, Msg, mtInformation, {mbOK}, ATitle);
}

int TDlg::MsgOk(QWidget* ARegion, const std::string& Msg, TMsgDlgType DlgType,
                const std::string& ATitle) {
  return this->Msg(ARegion, Msg, DlgType, {mbOK}, ATitle);
}

void TDlg::ShowError(QWidget* ARegion, const std::string& Msg, const std::string& ATitle, int) {
  MsgOk(ARegion, Msg, ATitle);
}

int TDlg::PopEdit(QWidget* ARegion, const std::string& Msg, const std::string& ATitle,
                  const std::string& InputHint, const std::string& InputValue) {
  F->FValues.clear();
  auto* dialog = new TfStdDlg(DialogMainForm());
  F->FDialogForm = dialog;
  dialog->Init(Msg, mtConfirmation, {mbOK, mbCancel}, ATitle, htMedium);
  if (!InputValue.empty())
    dialog->WithExistingEdit(Msg, InputValue);
  else
    dialog->WithEdit(Msg, InputHint);
  QPointer<TfStdDlg> guard = dialog;
  const int result = PopWithDim(ARegion, dialog, dialog->Edit());
  delete guard.data();
  F->FDialogForm = nullptr;
  return result;
}

int TDlg::HintMain(QWidget* ARegion, const std::string& Msg, const std::string& ATitle,
                   TMsgDlgButtons Buttons, TfHintType HintType, bool WithIgnore) {
  auto* dialog = new TfStdDlg(DialogMainForm());
  F->FDialogForm = dialog;
  const QSize client = ARegion ? ARegion->size() : dialog->size();
  // Placed by hand: a hint is no wider than the region it pops up over.
  if (ARegion && client.width() < dialog->width())
    dialog->resize(client.width() - 8, dialog->height());
  const int text_height = dialog->GetMsgSize(Msg, dialog->width()).height();
  if (HintType == htSmall || HintType == htMedium) {
    if (text_height > 225)
      HintType = htSemiLarge;
    else if (text_height < 132)
      HintType = htSmall;
  }
  // Placed by hand: the hint's first size, by its kind and its text's height.
  dialog->resize(HintKindSize(HintType, dialog->size(), text_height, client));
  // Placed by hand: no taller than the region it pops up over.
  if (ARegion && client.height() < dialog->height())
    dialog->resize(dialog->width(), client.height() - 15);
  dialog->SetShowIgnore(WithIgnore);
  dialog->Init(Msg, Buttons == TMsgDlgButtons{mbOK} ? mtInformation : mtConfirmation, Buttons,
               ATitle, HintType);
  dialog->WithRichView(Msg);
  dialog->SetCloseFrees(false);
  QPointer<TfStdDlg> guard = dialog;
  int result = PopWithDim(ARegion, dialog, dialog->FocusControl());
  if (guard) {
    if (guard->IgnoreState())
      result += kIgnoreFlag;
    delete guard.data();
  }
  F->FDialogForm = nullptr;
  F->FAsShort = false;
  return result;
}

int TDlg::HintPop(QWidget* ARegion, const std::string& Msg, TfHintType HintType,
                  bool WithIgnore, void* HintPtr, void (*OnClose)(TfStdDlg*)) {
  if (!ARegion)
    return 0;
  auto* dialog = new TfStdDlg(DialogMainForm() ? DialogMainForm() : ARegion->window());
  F->FDialogForm = dialog;
  const int text_height = dialog->GetMsgSize(Msg, 240).height();
  // Placed by hand: the hint's first size, by its kind and its text's height.
  if (HintType == htSmall || HintType == htMedium)
    dialog->resize(HintKindSize(HintType, dialog->size(), text_height, QSize()));
  dialog->SetShowIgnore(WithIgnore);
  dialog->HintPtr = HintPtr;
  if (OnClose)
    dialog->OnClosePop = OnClose;
  dialog->InitPopup(ARegion, Msg, mtInformation, htSmall);
  dialog->WithRichView(Msg);
  dialog->PopTimer()->start();
  dialog->show();
  return 0;
}

void TDlg::Toast(const std::string& AMsg, int Duration) {
  TfToast::ShowToast(Utility::Helper::HtmlToPlainText(AMsg), Duration);
}

// ---- Timed messages ------------------------------------------------------------------------

void TDlg::ShowTimerMsg(QWidget* ALinkedControl, const std::string& AMsg, int ADuration,
                        unsigned FontColor) {
  if (!ALinkedControl || !ALinkedControl->parentWidget())
    return;
  if (F->FTimer) {
    if (F->FTimerLabel)
      F->FTimerLabel->hide();
    F->FTimer->stop();
  }
  QWidget* parent = ALinkedControl->parentWidget();
  auto* timer = new QTimer(parent);
  auto* label = new QLabel(parent);
  label->setObjectName("TimerMsg");
  // Placed by hand: the message floats just under the control it belongs to, over the form's
  // own layout, and goes when its time is up.
  label->move(ALinkedControl->x(), ALinkedControl->geometry().bottom() + 1 + 3);
  const QString text = QString::fromStdString(AMsg);
  label->setText(text);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, FromColorRef(FontColor));
  label->setPalette(colours);
  QFont font = label->font();
  font.setPointSize(10);
  label->setFont(font);
  label->setAutoFillBackground(true);
  label->adjustSize();
  if (text.contains('\n'))
    label->setFixedHeight(100);
  label->raise();
  F->FTimer = timer;
  F->FTimerLabel = label;
  timer->setInterval(ADuration);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, timer, [this, timer] { ClearTimerMsg(timer); });
  label->show();
  timer->start();
  // The message shows at once, even when the caller goes on with blocking work.
  label->repaint();
}

void TDlg::ClearTimerMsg(QObject* Sender) {
  if (F->FTimer)
    F->FTimer->stop();
  if (F->FTimerLabel) {
    F->FTimerLabel->hide();
    F->FTimerLabel->deleteLater();
  }
  F->FTimerLabel = nullptr;
  if (Sender && F->FTimer) {
    F->FTimer->deleteLater();
    F->FTimer = nullptr;
  }
}

void TDlg::ClearActiveTimer() {
  if (F->FTimer)
    F->FTimer->stop();
  ClearTimerMsg(F->FTimer);
}

QWidget* TDlg::TimerLabel() const { return F->FTimerLabel; }

} // namespace orv::ui
