#pragma once
// TLarchSMTP: sends one e-mail at a time over SMTP, synchronously or on a worker thread whose
// outcome reaches a completion procedure on the main thread. A password only ever travels over
// TLS, and the server's certificate and host name are always verified.

#include "app/web/email.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace orv {

class TMainThreadQueue;
class TLarchSmtpSettings;

/// The outcome of one message: (success, error text or empty, the recipients, the subject).
using TEmailProc = std::function<void(bool IsSuccess, const std::string& AMsg,
                                      const std::string& ATo, const std::string& ASubject)>;

class TLarchSMTP {
public:
  /// Reads Settings now (server, user, plain password, port, TLS mode, sender); CAFile, when
  /// not empty, replaces the system's trusted roots.
  TLarchSMTP(const TLarchSmtpSettings& Settings, TMainThreadQueue& Queue, std::string CAFile);
  /// Waits for a send under way; its completion is then never called.
  ~TLarchSMTP();
  TLarchSMTP(const TLarchSMTP&) = delete;
  TLarchSMTP& operator=(const TLarchSMTP&) = delete;

  /// Starts one send on a worker thread and returns at once; InlineHandle runs once, on the
  /// main thread, when it ends. A blank recipient list sends and reports nothing. A send
  /// started while another is in flight is reported as a failure.
  void ASyncSend(const TEmail& AnEmail, TEmailProc InlineHandle);
  /// Sends on the calling thread; the outcome goes to OnSent or OnError. Returns IsSent.
  bool Send(const TEmail& AnEmail);
  /// As Send, with InlineHandle as the completion for this call.
  bool Send(const TEmail& AnEmail, TEmailProc InlineHandle);

  int ActiveEmails() const { return FActiveEmails; }
  bool IsSent() const { return FIsSent; }
  bool IsAsync() const { return FIsAsync; }

  /// Used when no completion procedure is given.
  TEmailProc OnSent;
  TEmailProc OnError;

  /// Time limit of a whole send, in seconds.
  long TimeoutSeconds = 60;

private:
  struct TContent;
  struct TOutcome {
    bool Success = false;
    std::string Message;
    std::string To;
    std::string Subject;
  };

  static TContent MakeContent(const TEmail& AnEmail);
  TOutcome Transfer(const TContent& Content) const;
  void Report(const TOutcome& Outcome, const TEmailProc& Handle);

  TMainThreadQueue& FQueue;
  std::string FServer;
  std::string FUser;
  std::string FPassword;
  int FPort = 0;
  int FTLSMode = 3;
  std::string FSender;
  std::string FCAFile;
  std::atomic<bool> FIsSent{false};
  std::atomic<bool> FIsAsync{false};
  std::atomic<int> FActiveEmails{0};
  std::thread FWorker;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

} // namespace orv
