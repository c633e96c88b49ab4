#include "app/on_completion_standin.h"

#include "app/tab_model.h"

#include <mutex>

namespace orv {

namespace {

class TMissingReports : public TReportService {
public:
  bool Print(TBaseProject&, const TPrintData&, TManagePreferences*, std::string& Error) override {
    Error = kReportsMissing;
    return false;
  }
};

class TMissingOnCompletion : public TOnCompletionService {
public:
  void Run(const TOnCPassThru& PassThru, TTabManager& Tabs) override {
    Tabs.OnCompletionUnavailable(PassThru, kOnCompletionMissing);
  }
};

std::mutex& ServiceLock() {
  static std::mutex lock;
  return lock;
}
std::shared_ptr<TReportService>& ReportSlot() {
  static std::shared_ptr<TReportService> slot;
  return slot;
}
std::shared_ptr<TOnCompletionService>& OnCompletionSlot() {
  static std::shared_ptr<TOnCompletionService> slot;
  return slot;
}

} // namespace

TReportService& ReportService() {
  static TMissingReports missing;
  std::lock_guard guard(ServiceLock());
  return ReportSlot() ? *ReportSlot() : missing;
}

void SetReportService(std::shared_ptr<TReportService> Service) {
  std::lock_guard guard(ServiceLock());
  ReportSlot() = std::move(Service);
}

TOnCompletionService& OnCompletionService() {
  static TMissingOnCompletion missing;
  std::lock_guard guard(ServiceLock());
  return OnCompletionSlot() ? *OnCompletionSlot() : missing;
}

void SetOnCompletionService(std::shared_ptr<TOnCompletionService> Service) {
  std::lock_guard guard(ServiceLock());
  OnCompletionSlot() = std::move(Service);
}

} // namespace orv
