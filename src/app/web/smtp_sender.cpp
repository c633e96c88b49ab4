#include "app/web/smtp_sender.h"

#include "core/text_compare.h"

#include "app/web/curl_session.h"
#include "core/crypto_format.h"
#include "core/main_thread_queue.h"
#include "core/web_settings.h"

#include <fmt/format.h>

#include <ctime>
#include <filesystem>
#include <vector>

namespace orv {

struct TLarchSMTP::TContent {
  std::vector<std::string> To;
  std::vector<std::string> CC;
  std::vector<std::string> BCC;
  std::string Subject;
  std::string Body;
  std::vector<std::string> Attachments;
};

/// The addresses of a comma- or semicolon-separated list, trimmed, empty ones dropped.
static std::vector<std::string> SplitAddresses(const std::string& List) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= List.size()) {
    size_t end = List.find_first_of(",;", start);
    if (end == std::string::npos)
      end = List.size();
    std::string address = TrimmedText(std::string_view(List).substr(start, end - start));
    if (!address.empty())
      out.push_back(address);
    start = end + 1;
  }
  return out;
}

static std::string Join(const std::vector<std::string>& Items, const char* Sep) {
  std::string out;
  for (const auto& item : Items) {
    if (!out.empty())
      out += Sep;
    out += item;
  }
  return out;
}

/// "<address>" for the envelope; an address given as "Name <a@b>" keeps its angle part.
static std::string EnvelopeAddress(const std::string& Address) {
  const auto open = Address.find('<');
  const auto close = Address.find('>', open == std::string::npos ? 0 : open);
  if (open != std::string::npos && close != std::string::npos)
    return Address.substr(open, close - open + 1);
  return "<" + Address + ">";
}

/// A header value with no line break in it, so no text can add a header of its own; non-ASCII
/// text in RFC 2047 form.
static std::string HeaderText(const std::string& Text) {
  std::string flat;
  for (char c : Text)
    flat += (c == '\r' || c == '\n') ? ' ' : c;
  bool ascii = true;
  for (unsigned char c : flat)
    ascii = ascii && c < 0x80;
  if (ascii)
    return flat;
  const std::string encoded = Crypto::EncodeFormat(Crypto::TTextFormat::tfBase64, flat);
  return "=?UTF-8?B?" + encoded + "?=";
}

static std::string DateHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

TLarchSMTP::TLarchSMTP(const TLarchSmtpSettings& Settings, TMainThreadQueue& Queue,
                       std::string CAFile)
    : FQueue(Queue), FServer(Settings.Server), FUser(Settings.User),
      FPassword(Settings.GetPlainPassword()), FPort(Settings.Port), FTLSMode(Settings.TLSMode()),
      FSender(Settings.Email_Sender), FCAFile(std::move(CAFile)) {}

TLarchSMTP::~TLarchSMTP() {
  FAlive.reset();
  if (FWorker.joinable())
    FWorker.join();
}

TLarchSMTP::TOutcome TLarchSMTP::Transfer(const TContent& Content) const {
  TOutcome outcome;
  outcome.To = Join(Content.To, ",");
  outcome.Subject = Content.Subject;
  // The password goes only over TLS: a mode that could send it in clear is refused.
  const bool has_login = !FUser.empty();
  if (has_login && FTLSMode == 0) {
    outcome.Message = "The mail server settings would send the password without TLS; choose a "
                      "TLS mode to log in";
    return outcome;
  }
  if (TrimmedText(FServer).empty()) {
    outcome.Message = "Failed to connect to mail server (no server is set)";
    return outcome;
  }
  try {
    TCurlSession session;
    CURL* curl = session.Handle();
    session.ApplyTls(FCAFile);
    const int port = FPort > 0 ? FPort : (FTLSMode == 1 ? 465 : 25);
    const std::string url =
        fmt::format("{}://{}:{}", FTLSMode == 1 ? "smtps" : "smtp", TrimmedText(FServer), port);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    long use_ssl = CURLUSESSL_NONE;
    if (FTLSMode == 2 || (FTLSMode == 3 && has_login))
      use_ssl = CURLUSESSL_ALL;
    else if (FTLSMode == 3)
      use_ssl = CURLUSESSL_TRY;
    if (FTLSMode != 1)
      curl_easy_setopt(curl, CURLOPT_USE_SSL, use_ssl);
    if (has_login) {
      curl_easy_setopt(curl, CURLOPT_USERNAME, FUser.c_str());
      curl_easy_setopt(curl, CURLOPT_PASSWORD, FPassword.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, EnvelopeAddress(FSender).c_str());
    TCurlList recipients;
    for (const auto* list : {&Content.To, &Content.CC, &Content.BCC})
      for (const auto& address : *list)
        recipients.Append(EnvelopeAddress(address));
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.Get());
    TCurlList headers;
    headers.Append("Date: " + DateHeader());
    headers.Append("From: " + HeaderText(FSender));
    headers.Append("To: " + HeaderText(Join(Content.To, ", ")));
    if (!Content.CC.empty())
      headers.Append("Cc: " + HeaderText(Join(Content.CC, ", ")));
    headers.Append("Subject: " + HeaderText(Content.Subject));
    headers.Append("X-Mailer: SQLLarchMailer");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.Get());
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(curl), curl_mime_free);
    curl_mimepart* body = curl_mime_addpart(mime.get());
    curl_mime_data(body, Content.Body.data(), Content.Body.size());
    curl_mime_type(body, "text/plain; charset=UTF-8");
    curl_mime_encoder(body, "quoted-printable");
    for (const auto& file : Content.Attachments) {
      curl_mimepart* part = curl_mime_addpart(mime.get());
      if (curl_mime_filedata(part, file.c_str()) != CURLE_OK) {
        outcome.Message = "Cannot read the attachment \"" + file + "\"";
        return outcome;
      }
      curl_mime_type(part, "application/octet-stream");
      curl_mime_filename(part, std::filesystem::path(file).filename().c_str());
      curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    const CURLcode code = session.Perform();
    switch (code) {
    case CURLE_OK:
      outcome.Success = true;
      return outcome;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      outcome.Message = "Failed to connect to mail server " + session.ErrorText(code);
      return outcome;
    case CURLE_LOGIN_DENIED:
      outcome.Message = "Failed to authenticate using TLS - SSL/TLS is required";
      return outcome;
    case CURLE_USE_SSL_FAILED:
      outcome.Message = "The mail server does not offer STARTTLS, so the message was not sent "
                        "(the password is only sent over TLS)";
      return outcome;
    default:
      outcome.Message = fmt::format("{} ({})", session.ErrorText(code), static_cast<int>(code));
      return outcome;
    }
  } catch (const std::exception& error) {
    outcome.Message = error.what();
    return outcome;
  }
}

static TEmailProc NoProc() { return {}; }

void TLarchSMTP::Report(const TOutcome& Outcome, const TEmailProc& Handle) {
  FIsSent = Outcome.Success;
  const std::string message = Outcome.Success ? std::string() : Outcome.Message;
  if (Handle) {
    Handle(Outcome.Success, message, Outcome.To, Outcome.Subject);
    return;
  }
  const TEmailProc& event = Outcome.Success ? OnSent : OnError;
  if (event)
    event(Outcome.Success, message, Outcome.To, Outcome.Subject);
}

TLarchSMTP::TContent TLarchSMTP::MakeContent(const TEmail& AnEmail) {
  TContent content;
  content.To = SplitAddresses(AnEmail.ToList);
  content.CC = SplitAddresses(AnEmail.CCList);
  content.BCC = SplitAddresses(AnEmail.BCCList);
  content.Subject = AnEmail.Subject;
  content.Body = AnEmail.Body;
  // Listed files that do not exist are left out, as the message describes what is there.
  for (const auto& file : SplitQuotedList(AnEmail.Attachments)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
      content.Attachments.push_back(file);
  }
  return content;
}

void TLarchSMTP::ASyncSend(const TEmail& AnEmail, TEmailProc InlineHandle) {
  if (TrimmedText(AnEmail.ToList).empty())
    return;
  if (FActiveEmails > 0) {
    // Reported, not dropped: the caller learns that this message was not sent.
    TOutcome busy{false, "An e-mail is already being sent by this sender; the message was not sent",
                  TrimmedText(AnEmail.ToList), AnEmail.Subject};
    std::weak_ptr<int> alive = FAlive;
    FQueue.Post([this, alive, busy, InlineHandle] {
      if (!alive.expired())
        Report(busy, InlineHandle);
    });
    return;
  }
  if (FWorker.joinable())
    FWorker.join();
  FIsAsync = true;
  FIsSent = false;
  ++FActiveEmails;
  // Every send starts from an empty message, so nothing of an earlier one is carried along.
  auto content = std::make_shared<TContent>(MakeContent(AnEmail));
  std::weak_ptr<int> alive = FAlive;
  FWorker = std::thread([this, alive, content, InlineHandle = std::move(InlineHandle)] {
    const TOutcome outcome = Transfer(*content);
    FIsAsync = false;
    FQueue.Post([this, alive, outcome, InlineHandle] {
      if (alive.expired())
        return;
      --FActiveEmails;
      Report(outcome, InlineHandle);
    });
  });
}

bool TLarchSMTP::Send(const TEmail& AnEmail) { return Send(AnEmail, NoProc()); }

bool TLarchSMTP::Send(const TEmail& AnEmail, TEmailProc InlineHandle) {
  FIsSent = false;
  if (TrimmedText(AnEmail.ToList).empty())
    return false;
  Report(Transfer(MakeContent(AnEmail)), InlineHandle);
  return FIsSent;
}

} // namespace orv
