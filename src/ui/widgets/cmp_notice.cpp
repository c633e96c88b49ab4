/*
 * Keeps one highlighted line alive for a limited time. Start stores the line and arms a timer that
 * is made once and then reused; its timeout calls End, which clears the line. Both update the
 * state before OnChanged runs, so a handler reads the new values.
 */
#include "ui/widgets/cmp_notice.h"

#include <QtCore/QTimer>

namespace orv::ui {

namespace {

class TQtNoticeTimer : public TNoticeTimer {
public:
  TQtNoticeTimer() {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (OnTimeout)
        OnTimeout();
    });
  }
  void Start(int AMilliseconds) override { FTimer.start(AMilliseconds); }
  void Stop() override { FTimer.stop(); }
  bool IsActive() const override { return FTimer.isActive(); }

private:
  QTimer FTimer;
};

} // namespace

std::unique_ptr<TNoticeTimer> MakeQtNoticeTimer() { return std::make_unique<TQtNoticeTimer>(); }

TCmpNotice::TCmpNotice(TNoticeTimerFactory AFactory) : FFactory(std::move(AFactory)) {}

TCmpNotice::~TCmpNotice() = default;

void TCmpNotice::Start(int ALine) {
  if (!FTimer) {
    FTimer = FFactory ? FFactory() : MakeQtNoticeTimer();
    FTimer->OnTimeout = [this] { End(); };
  }
  FLine = ALine;
  FShowing = true;
  FTimer->Start(kDurationMs);
  if (OnChanged)
    OnChanged();
}

void TCmpNotice::End() {
  // Remembered before the reset, so that ending a notice that is not showing causes no repaint.
  const bool was_showing = FShowing;
  FLine = -1;
  FShowing = false;
  if (FTimer)
    FTimer->Stop();
  if (was_showing && OnChanged)
    OnChanged();
}

} // namespace orv::ui
