#pragma once
// TMailSender: how the On Completion steps send their e-mail. The application layer installs
// the SMTP implementation; without one, a send fails with a text saying so.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TLarchSmtpSettings;
class TMainThreadQueue;

struct TMailMessage {
  std::string ToList;
  std::string CCList;
  std::string BCCList;
  std::string Subject;
  std::string Body;
  /// Files to attach; missing ones are left out.
  std::vector<std::string> Attachments;
};

/// (success, error text or empty).
using TMailDone = std::function<void(bool Success, const std::string& Error)>;

class TMailSender {
public:
  virtual ~TMailSender() = default;
  /// Starts the send; Done runs once on the main thread (through the queue the sender was made
  /// with). The sender must live until Done has run.
  virtual void Send(const TMailMessage& Message, TMailDone Done) = 0;
  /// True while a send has not reported yet.
  virtual bool Busy() const = 0;
};

using TMailSenderFactory =
    std::function<std::unique_ptr<TMailSender>(const TLarchSmtpSettings& Settings, TMainThreadQueue& Queue)>;

/// Installs the implementation (the application layer does at start-up); nullptr removes it.
void SetMailSenderFactory(TMailSenderFactory Factory);
/// A sender for Settings, or nullptr when none is installed.
std::unique_ptr<TMailSender> MakeMailSender(const TLarchSmtpSettings& Settings, TMainThreadQueue& Queue);

} // namespace orv
