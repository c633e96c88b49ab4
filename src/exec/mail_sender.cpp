#include "exec/mail_sender.h"

#include <mutex>

namespace orv {

namespace {
std::mutex factory_mutex;
TMailSenderFactory& Factory() {
  static TMailSenderFactory factory;
  return factory;
}
} // namespace

void SetMailSenderFactory(TMailSenderFactory Factory_) {
  std::lock_guard lock(factory_mutex);
  Factory() = std::move(Factory_);
}

std::unique_ptr<TMailSender> MakeMailSender(const TLarchSmtpSettings& Settings, TMainThreadQueue& Queue) {
  TMailSenderFactory factory;
  {
    std::lock_guard lock(factory_mutex);
    factory = Factory();
  }
  return factory ? factory(Settings, Queue) : nullptr;
}

} // namespace orv
