#pragma once
// TFeedback: a short feedback message, optionally with a screenshot and an address for a
// reply, sent to the product's web service; and the model of the feedback form (its checks,
// what it sends, and what it does with the outcome). The window gives the screenshot as a
// JPEG encoder over its image.

#include "app/web/web_access.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv {

class TLarchWebSettings;
class TMainThreadQueue;

/// Send was called without a comment.
class ENoFeedbackText : public std::runtime_error {
public:
  ENoFeedbackText() : std::runtime_error("Some feedback text is required") {}
};

/// The screenshot as a JPEG file saved at Quality (100 down to 10).
using TJpegEncoder = std::function<std::string(int Quality)>;

class TFeedback {
public:
  /// IsDone false: whether the send could start; IsDone true: the outcome.
  using TFeedbackEvent = std::function<void(bool IsDone, bool ActionSuccess, const std::string& AMsg)>;

  /// A screenshot is sent only below this many bytes.
  static constexpr size_t kMaxImageBytes = 8000000;
  static constexpr const char* kNoReplyMessage = "Server failed to receive feedback";

  /// AWebSetting: the proxy settings the requests use (not owned); nil keeps the client's own.
  TFeedback(TMainThreadQueue& Queue, TLarchWebSettings* AWebSetting, TWebConfig Config = WebConfig());
  ~TFeedback();
  TFeedback(const TFeedback&) = delete;
  TFeedback& operator=(const TFeedback&) = delete;

  /// Ignored while sending; otherwise empties the data (the version stays) and drops the
  /// screenshot.
  void Clear();
  /// Takes the screenshot; ignored while sending.
  void SetScreenshot(TJpegEncoder Encoder);
  bool HasScreenshot() const { return static_cast<bool>(FScreenshot); }
  /// Sends Data; throws ENoFeedbackText for an empty comment. The start is reported through
  /// OnBeginFeedback, the outcome through OnDoneFeedback.
  void Send();
  /// Sends an error report; dropped while a send is under way.
  void SendErrorMessage(const std::string& ErrorMsg, int ErrorID, const std::string& Email,
                        bool AllowContact, const std::string& LogResults);
  /// The screenshot as JPEG bytes at the first quality that stays below kMaxImageBytes; none
  /// at all (SendImage off) when even quality 10 does not.
  void ConvertBitmapToData();

  TFeedbackData Data;
  std::string Version;
  bool Sending() const { return FSending; }
  bool Failed() const { return FFailed; }
  int LastWebStatus() const { return FLastWebStatus; }
  const std::string& LastWebStatusText() const { return FLastWebStatusText; }
  TWebAccess2& Web() { return *FWeb; }

  TFeedbackEvent OnBeginFeedback;
  TFeedbackEvent OnDoneFeedback;

private:
  void Completed(const TLarchWebMsg& Msg, const nlohmann::ordered_json* Json);
  void Failure(const TLarchWebMsg& Msg, const nlohmann::ordered_json* Json);
  void Finish(bool Success, const std::string& Message);
  void Start(const std::function<void()>& Request);

  std::unique_ptr<TWebAccess2> FWeb;
  TJpegEncoder FScreenshot;
  bool FSending = false;
  bool FFailed = false;
  int FLastWebStatus = 0;
  std::string FLastWebStatusText;
};

/// What a send puts after the comment: the program's recent caught failures (at most 50 lines,
/// passwords masked) under "Recent caught failures:", or nothing. The form shows it before a send.
std::string FeedbackDiagnosticSection();

/// The feedback form without its widgets: what the user typed and ticked, the checks of the
/// send button, and what the outcome does.
class TFeedbackForm {
public:
  enum class TKind { Thought = 1, Improve = 2, Bug = 3, WasFeature = 4 };

  /// As the form opens: the sender, the address and the contact choice last used.
  void Prepare(TFeedback& AFeedback, const std::string& FBEmail, bool FBContactAllowed);
  /// The send button: a message to show when a check fails (nothing is sent), else empty and
  /// the send has started.
  std::string SendClick();
  /// The outcome: its message is shown, and a success closes the form.
  void SendCompleted(bool ActionSuccess, const std::string& AMsg);

  std::string Comment;
  std::string Email;
  bool Contact = true;
  bool ScreenCap = false;
  TKind Kind = TKind::Thought;

  bool SendEnabled() const { return FSendEnabled; }
  /// The last message shown.
  const std::string& Shown() const { return FShown; }
  bool CloseRequested() const { return FClose; }

private:
  TFeedback* FFeedback = nullptr;
  bool FSendEnabled = true;
  std::string FShown;
  bool FClose = false;
};

} // namespace orv
