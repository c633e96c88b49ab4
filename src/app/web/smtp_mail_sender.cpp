#include "app/web/smtp_mail_sender.h"

#include "app/web/smtp_sender.h"
#include "app/web/web_config.h"
#include "core/main_thread_queue.h"
#include "exec/mail_sender.h"

#include <mutex>

namespace orv {

namespace {

class TSmtpMailSender : public TMailSender {
public:
  TSmtpMailSender(const TLarchSmtpSettings& Settings, TMainThreadQueue& Queue)
      : FQueue(Queue), FSender(Settings, Queue, WebConfig().CAFile) {}

  void Send(const TMailMessage& Message, TMailDone Done) override {
    TEmail email;
    email.ToList = Message.ToList;
    email.CCList = Message.CCList;
    email.BCCList = Message.BCCList;
    email.Subject = Message.Subject;
    email.Body = Message.Body;
    for (const auto& file : Message.Attachments)
      email.AddAttachment(file);
    if (email.ToList.find_first_not_of(" \t") == std::string::npos) {
      // The sender sends nothing and says nothing for no recipients; a step waiting for its
      // outcome must still hear one.
      FQueue.Post([Done] {
        if (Done)
          Done(false, "The e-mail has no recipients");
      });
      return;
    }
    FSender.ASyncSend(email, [Done](bool Ok, const std::string& Msg, const std::string&, const std::string&) {
      if (Done)
        Done(Ok, Msg);
    });
  }
  bool Busy() const override { return FSender.ActiveEmails() > 0; }

private:
  TMainThreadQueue& FQueue;
  TLarchSMTP FSender;
};

} // namespace

void InstallSmtpMailSender() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetMailSenderFactory([](const TLarchSmtpSettings& Settings, TMainThreadQueue& Queue) {
      return std::make_unique<TSmtpMailSender>(Settings, Queue);
    });
  });
}

} // namespace orv
