#pragma once
// The compare panel's navigation notice: the row that navigation found stays highlighted until
// its timer ends it (10 seconds) or the next comparison does. The timer is injected, so that
// tests end the notice without waiting.

#include <functional>
#include <memory>

namespace orv::ui {

/// A one-shot timer as the notice needs it.
class TNoticeTimer {
public:
  virtual ~TNoticeTimer() = default;
  /// (Re)starts the timer; OnTimeout runs once when it elapses.
  virtual void Start(int AMilliseconds) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;

  std::function<void()> OnTimeout;
};

/// A timer on the Qt event loop.
std::unique_ptr<TNoticeTimer> MakeQtNoticeTimer();

using TNoticeTimerFactory = std::function<std::unique_ptr<TNoticeTimer>()>;

class TCmpNotice {
public:
  static constexpr int kDurationMs = 10000;

  /// AFactory makes the timer at the first notice; the Qt timer when it is empty.
  explicit TCmpNotice(TNoticeTimerFactory AFactory = {});
  ~TCmpNotice();

  /// Highlights ALine (1-based) and (re)starts the timer.
  void Start(int ALine);
  /// No line, not showing, the timer stopped; OnChanged runs when a notice was showing.
  void End();

  bool Showing() const { return FShowing; }
  /// The highlighted line, -1 for none.
  int Line() const { return FLine; }
  /// The timer, nullptr before the first notice.
  TNoticeTimer* Timer() const { return FTimer.get(); }

  /// Runs after every start and end: the panel repaints.
  std::function<void()> OnChanged;

private:
  TNoticeTimerFactory FFactory;
  std::unique_ptr<TNoticeTimer> FTimer;
  bool FShowing = false;
  int FLine = -1;
};

} // namespace orv::ui
