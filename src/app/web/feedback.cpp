/*
 * Sends user feedback and error reports through a web client and turns its callbacks into begin
 * and done events. Send and SendErrorMessage both go through Start, which marks the send as
 * running; replies come back through Completed or Failure and end in Finish, which clears that
 * mark. The form model checks the input, copies it into the feedback data and reacts to the done
 * event. Clear, SetScreenshot and SendErrorMessage do nothing while a send is running.
 */
#include "app/web/feedback.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "exec/on_completion.h"

#include <nlohmann/json.hpp>


namespace orv {

// A missing key, a value that is not a string and a reply without an object all give an empty
// text, so callers need no checks of their own.
static std::string FeedbackJsonText(const nlohmann::ordered_json* Json, const char* Key) {
  if (!Json || !Json->is_object())
    return std::string();
  const auto found = Json->find(Key);
  return found != Json->end() && found->is_string() ? found->get<std::string>() : std::string();
}

TFeedback::TFeedback(TMainThreadQueue& Queue, TLarchWebSettings* AWebSetting, TWebConfig Config)
    : FWeb(std::make_unique<TWebAccess2>(Queue, std::move(Config))) {
  if (AWebSetting)
    FWeb->SetSettings(AWebSetting);
  FWeb->OnRequestCompleted = [this](TNetCom&, const TLarchWebMsg& Msg, const nlohmann::ordered_json* Json) {
    Completed(Msg, Json);
  };
  FWeb->OnRequestError = [this](TNetCom&, const TLarchWebMsg& Msg, const nlohmann::ordered_json* Json) {
    Failure(Msg, Json);
  };
}

// The handlers capture this object, so they are detached before its members are destroyed.
TFeedback::~TFeedback() {
  FWeb->OnRequestCompleted = nullptr;
  FWeb->OnRequestError = nullptr;
}

void TFeedback::Clear() {
  if (FSending)
    return;
  Data = TFeedbackData();
  FFailed = false;
  FScreenshot = nullptr;
}

void TFeedback::SetScreenshot(TJpegEncoder Encoder) {
  if (FSending)
    return;
  FScreenshot = std::move(Encoder);
}

void TFeedback::ConvertBitmapToData() {
  if (!FScreenshot || !Data.SendImage)
    return;
  // Tries 100, 90 and so on down to 10, encoding anew each time. With 9,000,000 bytes at 100 and
  // 7,500,000 at 90, the image of quality 90 is kept. A size of exactly kMaxImageBytes is still
  // too large.
  for (int quality = 100; quality >= 10; quality -= 10) {
    std::string jpeg = FScreenshot(quality);
    if (jpeg.size() < kMaxImageBytes) {
      Data.Image = std::move(jpeg);
      return;
    }
  }
  Data.SendImage = false;
  Data.Image.clear();
}

// An exception from preparing or making the request does not reach the caller: it resets the
// sending state and is reported as a failed begin event with its text.
void TFeedback::Start(const std::function<void()>& Request) {
  FSending = true;
  try {
    FWeb->Prepare(Version);
    Request();
    if (OnBeginFeedback)
      OnBeginFeedback(false, true, std::string());
  } catch (const std::exception& e) {
    FSending = false;
    FFailed = true;
    if (OnBeginFeedback)
      OnBeginFeedback(false, false, e.what());
  }
}

/// The recent caught failures as a block after a report's own text, passwords masked; empty
/// when there are none.
std::string FeedbackDiagnosticSection() {
  const std::string lines = DiagnosticReportText(50);
  if (lines.empty())
    return {};
  return "\n\nRecent caught failures:\n" + MaskSecrets(lines, {});
}

void TFeedback::Send() {
  FFailed = false;
  // Checked before Start, so this exception does reach the caller and no event is raised.
  if (TrimmedText(Data.Comment).empty())
    throw ENoFeedbackText();

  if (FScreenshot)
    ConvertBitmapToData();
  else
    Data.SendImage = false;
  // The failures the program caught and went on after answer most support questions; the
  // comment the user typed stays as it is for a second send.
  TFeedbackData sent = Data;
  sent.Comment += FeedbackDiagnosticSection();
  Start([&] { FWeb->SendFeedback(sent); });
}

void TFeedback::SendErrorMessage(const std::string& ErrorMsg, int ErrorID, const std::string& Email,
                                 bool AllowContact, const std::string& LogResults) {
  if (FSending)
    return;
  // Empties Data and drops the screenshot, so nothing from an earlier feedback remains beside the
  // error report.
  Clear();
  FFailed = false;
  const std::string results = LogResults + FeedbackDiagnosticSection();
  Start([&] { FWeb->SendError(ErrorMsg, ErrorID, Email, AllowContact, results); });
}

void TFeedback::Completed(const TLarchWebMsg& Msg, const nlohmann::ordered_json* Json) {
  FLastWebStatus = Msg.StatusCode;
  FLastWebStatusText = Msg.StatusText;
  FSending = false;
  // Status 200 alone is not success: the object must also say so.
  // {"status":"success","message":"Thanks"} finishes as a success with "Thanks"; another status
  // text finishes as a failure with the server's message.
  if (Msg.StatusCode == 200 && Json && Json->is_object()) {
    Finish(SameText(FeedbackJsonText(Json, "status"), "success"), FeedbackJsonText(Json, "message"));
    return;
  }
  Failure(Msg, Json);
}

void TFeedback::Failure(const TLarchWebMsg& Msg, const nlohmann::ordered_json* Json) {
  FSending = false;
  FFailed = true;
  FLastWebStatus = Msg.StatusCode;
  FLastWebStatusText = Msg.StatusText;
  std::string message = FeedbackJsonText(Json, "message");
  if (message.empty())
    message = kNoReplyMessage;
  Finish(false, message);
}

// The flags are settled before the event, so a handler that reads Sending or Failed sees the final
// state. The screenshot is dropped after a failure too, while Data stays.
void TFeedback::Finish(bool Success, const std::string& Message) {
  FSending = false;
  FFailed = !Success;
  FScreenshot = nullptr;
  if (OnDoneFeedback)
    OnDoneFeedback(true, Success, Message);
}

// ---- TFeedbackForm ----

void TFeedbackForm::Prepare(TFeedback& AFeedback, const std::string& FBEmail, bool FBContactAllowed) {
  FFeedback = &AFeedback;
  Email = FBEmail;
  Contact = FBContactAllowed;
  FClose = false;
  FSendEnabled = true;
  // Replaces any earlier done handler. It captures this form, so the form must live as long as
  // AFeedback can report an outcome.
  AFeedback.OnDoneFeedback = [this](bool, bool Success, const std::string& Msg) { SendCompleted(Success, Msg); };
}

std::string TFeedbackForm::SendClick() {
  auto refuse = [this](const char* Text) {
    FShown = Text;
    return FShown;
  };
  if (TrimmedText(Comment).empty())
    return refuse("Please enter some comment information");
  if (Contact) {
    const std::string email = TrimmedText(Email);
    if (email.empty())
      return refuse("Your email address is required for us to contact you.");
    if (email.find('@') == std::string::npos || email.find('.') == std::string::npos || email.size() > 320)
      return refuse("Your email address must be valid.");
  }
  if (!FFeedback)
    return std::string();
  FSendEnabled = false;
  FFeedback->Data.Comment = Comment;
  FFeedback->Data.Email = Email;
  FFeedback->Data.AllowContact = Contact;
  FFeedback->Data.SendImage = ScreenCap;
  // The enum's numbers are what is passed on, for example 3 for Bug, so renumbering the kinds
  // changes the data sent.
  FFeedback->Data.FeedbackType = static_cast<int>(Kind);
  try {
    FFeedback->Send();
  } catch (const ENoFeedbackText& e) {
    FSendEnabled = true;
    FShown = e.what();
    return FShown;
  }
  return std::string();
}

void TFeedbackForm::SendCompleted(bool ActionSuccess, const std::string& AMsg) {
  // The button is enabled again after either outcome; after a failure the form stays open, so the
  // user can send once more.
  FSendEnabled = true;
  FShown = AMsg;
  if (ActionSuccess)
    FClose = true;
}

} // namespace orv
