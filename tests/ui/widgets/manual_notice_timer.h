#pragma once
// A notice timer the test fires by hand.

#include "ui/widgets/cmp_notice.h"

namespace orv::ui::test {

class TManualTimer : public TNoticeTimer {
public:
  void Start(int AMilliseconds) override {
    Interval = AMilliseconds;
    Active = true;
  }
  void Stop() override { Active = false; }
  bool IsActive() const override { return Active; }
  void Fire() {
    Active = false;
    if (OnTimeout)
      OnTimeout();
  }
  int Interval = 0;
  bool Active = false;
};

} // namespace orv::ui::test
