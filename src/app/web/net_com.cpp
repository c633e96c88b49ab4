/*
 * Posts form-encoded requests to a web service on a worker thread and delivers the outcome through
 * a main-thread queue; it also downloads single files directly to disk. Prepare sets address,
 * identity, base fields and proxy, AddPostData adds fields, and Start copies all of it into a
 * request and launches the worker. RunRequest performs the transfer and fills a reply, which
 * Deliver then turns into a completed, error or exception callback. FAbort is the flag shared with
 * a running transfer, and FAlive tells a queued delivery whether its object still exists.
 */
#include "app/web/net_com.h"

#include "core/text_compare.h"

#include "app/web/curl_session.h"
#include "core/main_thread_queue.h"
#include "core/web_settings.h"
#include "core/crypto.h"
#include "platform/safe_file.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>

namespace orv {

// The worker's own copy of all the transfer needs, so later changes to the object's fields do not
// touch a running request.
struct TNetCom::TRequest {
  std::string Url;
  std::string Form;
  std::string AuthCode;
  std::string CAFile;
  std::unique_ptr<TLarchWebSettings> Proxy;
  int ConnectTimeoutMs = kConnectTimeoutMs;
  int ResponseTimeoutMs = kResponseTimeoutMs;
};

// Written by the worker and read by Deliver only after the worker has posted it, so it needs no
// lock.
struct TNetCom::TReply {
  bool TransportFailed = false;
  std::string TransportError;
  int StatusCode = 0;
  std::string StatusText;
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;
  int64_t ContentLength = 0;
  bool Aborted = false;
};

// Without a secret Ident stays empty instead of becoming the hash of an empty text.
TLarchInfoPacket::TLarchInfoPacket(const std::string& ClientSecret) {
  if (!ClientSecret.empty())
    Ident = Crypto::SHA256OfText(ClientSecret);
}

std::string WebActionCode(TWebActionType Action) {
  switch (Action) {
  case TWebActionType::watErrMsg:
    return "errmsg";
  case TWebActionType::watVerCheck:
    return "vercheck";
  case TWebActionType::watFeedback:
    return "feedback";
  case TWebActionType::watGetProduct:
    return "getproduct";
  case TWebActionType::watSendProduct:
    return "sendproduct";
  // These two actions have no code and give an empty text.
  case TWebActionType::watSendEmail:
  case TWebActionType::watTesting:
    return {};
  }
  return {};
}

TNetCom::TNetCom(TMainThreadQueue& Queue, TWebConfig Config)
    : FQueue(Queue), FConfig(std::move(Config)) {}

TNetCom::~TNetCom() {
  // Must come before the wait: a delivery that is already queued, or is posted during the join,
  // then finds the pointer expired and does not touch the destroyed object.
  FAlive.reset();
  WaitForPending();
}

void TNetCom::WaitForPending() {
  if (!FWorker.joinable())
    return;
  // The transfer stops at its next progress callback, so the wait is short; the time-outs bound
  // it in any case.
  FAbort = true;
  FWorker.join();
}

std::string TNetCom::GetEndPoint() const {
  return FIsToLocal ? FConfig.LocalEndpoint : FConfig.Endpoint;
}

void TNetCom::SetURL(const std::string& Value) {
  const std::string url = TrimmedText(Value);
  if (url.empty() || StartsText("https://", url)) {
    FURL = url;
    return;
  }
  FURL = "https://" + url;
}

void TNetCom::Prepare(const TLarchInfoPacket& Packet, const TLarchWebSettings* Settings) {
  // Ends a running transfer before the fields change.
  WaitForPending();
  SetURL(GetEndPoint());
  FAuthCode = Packet.Ident;
  // Replaces the whole list, so AddPostData has to follow Prepare; fields added earlier are lost.
  FPostStrings = {"EM=" + Packet.Email, "comment=" + Packet.Comment, "version=" + Packet.Version};
  FProxy.reset();
  // The proxy settings are copied, so the caller's object is not needed after this call. Without a
  // proxy in use FProxy stays null.
  if (Settings && Settings->UseProxy) {
    FProxy = std::make_unique<TLarchWebSettings>();
    FProxy->Server = Settings->Server;
    FProxy->Port = Settings->Port;
    FProxy->User = Settings->User;
    FProxy->SetPassword(Settings->GetPassword());
    FProxy->UseProxy = true;
  }
  FPrepared = true;
}

void TNetCom::AddPostData(const std::string& Key, const std::string& Value) {
  if (!FPrepared)
    throw std::logic_error("Call prepare first");
  // Only the key is put in lower case; the value is kept as given and encoded later, in Start.
  FPostStrings.push_back(LowerCaseAscii(Key) + "=" + Value);
}

void TNetCom::Fail(int StatusCode, const std::string& Text, TLarchWebDirection Direction) {
  // Cleared before the callback, so a handler already sees the request as over. StatusCode is -1
  // when the request could not be started and -2 when the transfer failed.
  FActive = false;
  TLarchWebMsg msg;
  msg.Direction = Direction;
  msg.IsAbort = FAbort;
  msg.IsComplete = true;
  msg.StatusCode = StatusCode;
  msg.StatusText = Text;
  if (OnRequestException)
    OnRequestException(*this, msg, nullptr);
}

// Does not throw for a failed set-up: a missing Prepare, an empty address or a thread that cannot
// be created is reported through OnRequestException, before this call returns.
void TNetCom::Start(const std::string& ActionCode) {
  try {
    // The old worker must be joined first, as assigning to a std::thread that is still joinable
    // ends the program. The wait also sets FAbort, so the flag is cleared only afterwards;
    // otherwise the new transfer would stop at once.
    WaitForPending();
    FAbort = false;
    FHeaders.clear();
    if (!FPrepared)
      throw std::logic_error("You must call Prepare before Start");
    if (FURL.empty())
      throw std::runtime_error("Web requests are off: no web-service endpoint is set");
    auto request = std::make_unique<TRequest>();
    request->Url = FURL + LowerCaseAscii(ActionCode);
    for (const std::string& field : FPostStrings) {
      // Splits at the first '=' only, so a value may contain more of them: "comment=a=b c" becomes
      // "comment=a%3Db%20c".
      const auto eq = field.find('=');
      if (!request->Form.empty())
        request->Form += '&';
      request->Form += UrlEncode(field.substr(0, eq)) + "=" +
                       (eq == std::string::npos ? std::string() : UrlEncode(field.substr(eq + 1)));
    }
    request->AuthCode = FAuthCode;
    request->CAFile = FConfig.CAFile;
    if (FProxy) {
      request->Proxy = std::make_unique<TLarchWebSettings>();
      request->Proxy->Server = FProxy->Server;
      request->Proxy->Port = FProxy->Port;
      request->Proxy->User = FProxy->User;
      request->Proxy->SetPassword(FProxy->GetPassword());
      request->Proxy->UseProxy = true;
    }
    request->ConnectTimeoutMs = ConnectTimeoutMs;
    request->ResponseTimeoutMs = ResponseTimeoutMs;
    FActive = true;
    // Held weakly, so that the closures do not keep the token alive once the destructor has reset
    // it.
    std::weak_ptr<int> alive = FAlive;
    FWorker = std::thread([this, alive, request = std::move(request)] {
      // Shared, because the posted closure still needs the reply after the worker has ended.
      auto reply = std::make_shared<TReply>();
      // Uses FAbort by reference, and the next step uses FQueue; both stay valid because the
      // destructor joins the worker before the members go.
      RunRequest(*request, *reply, FAbort);
      FQueue.Post([this, alive, reply] {
        if (alive.expired())
          return;
        Deliver(*reply);
      });
    });
  } catch (const std::exception& error) {
    Fail(-1, error.what(), TLarchWebDirection::wdNone);
  }
}

void TNetCom::StartGetProduct(const std::string& AProductCode) {
  // Takes the place of Prepare for the fields only: earlier post fields are dropped, while the
  // address, identity and proxy remain as they were last set. With no address set, Start reports
  // that web requests are off.
  FPostStrings = {"product_code=" + AProductCode, "include_beta=true", "include_read_only=true"};
  FPrepared = true;
  Start("getcurrentversion");
}

namespace {
// The state the libcurl callbacks share. It owns none of its targets, which must outlive the
// transfer.
struct TTransfer {
  std::string* Body;
  std::vector<std::pair<std::string, std::string>>* Headers;
  std::string* StatusText;
  std::atomic<bool>* Abort;
  bool TooLarge = false;
};

size_t CollectBody(char* Data, size_t Size, size_t Count, void* User) {
  auto& transfer = *static_cast<TTransfer*>(User);
  const size_t bytes = Size * Count;
  // Tested before appending, so the body never grows beyond the limit. Returning 0 for a non-empty
  // block makes libcurl end the transfer with a write error; TooLarge keeps the real reason.
  if (transfer.Body->size() + bytes > static_cast<size_t>(TNetCom::kMaxReplyBytes)) {
    transfer.TooLarge = true;
    return 0;
  }
  transfer.Body->append(Data, bytes);
  return bytes;
}

size_t CollectHeader(char* Data, size_t Size, size_t Count, void* User) {
  auto& transfer = *static_cast<TTransfer*>(User);
  const size_t bytes = Size * Count;
  std::string line(Data, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line starts the headers of the final reply (after 100 Continue, redirects).
    transfer.Headers->clear();
    // The reason text follows the second blank: "HTTP/1.1 404 Not Found" gives "Not Found". A line
    // that ends after the code, such as "HTTP/2 200", gives an empty text.
    const auto first = line.find(' ');
    const auto second = first == std::string::npos ? first : line.find(' ', first + 1);
    *transfer.StatusText = second == std::string::npos ? std::string() : line.substr(second + 1);
    return bytes;
  }
  // The blank line that closes the headers has no colon and is passed over. Only the first colon
  // splits, so a value such as a time keeps its own.
  const auto colon = line.find(':');
  if (colon != std::string::npos)
    transfer.Headers->emplace_back(line.substr(0, colon), TrimmedText(line.substr(colon + 1)));
  return bytes;
}

int Progress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<TTransfer*>(User);
  // Any value other than 0 makes libcurl abort the transfer.
  return transfer.Abort->load() ? 1 : 0;
}
} // namespace

// Runs on the worker thread and reports everything through Reply. Standard exceptions are caught
// here, since one that left the thread function would end the program.
void TNetCom::RunRequest(const TRequest& Request, TReply& Reply, std::atomic<bool>& Abort) {
  try {
    TCurlSession session;
    CURL* curl = session.Handle();
    session.ApplyTls(Request.CAFile);
    session.ApplyProxy(Request.Proxy.get());
    // libcurl keeps only a pointer to this list and to the POST data below, so both must live
    // until Perform returns.
    TCurlList headers;
    headers.Append("X-Auth-Token: " + Request.AuthCode);
    headers.Append("X-Message-Format: keyed");
    headers.Append("Content-Type: application/x-www-form-urlencoded");
    TTransfer transfer{&Reply.Body, &Reply.Headers, &Reply.StatusText, &Abort};
    curl_easy_setopt(curl, CURLOPT_URL, Request.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "sqllarch-net");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.Get());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, Request.Form.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(Request.Form.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(Request.ConnectTimeoutMs));
    // This limit covers the whole transfer, connecting included, hence the sum: 5,000 ms to
    // connect and 30,000 ms to respond give 35,000 ms.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(Request.ConnectTimeoutMs + Request.ResponseTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress is called only with this switched off, and without those calls an abort would go
    // unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = session.Perform();
    Reply.Aborted = Abort;
    // Comes before the general code check, which would show only a write error.
    if (transfer.TooLarge) {
      Reply.TransportFailed = true;
      Reply.TransportError = fmt::format("The reply is larger than {} bytes", kMaxReplyBytes);
      return;
    }
    if (code != CURLE_OK) {
      Reply.TransportFailed = true;
      Reply.TransportError = Reply.Aborted ? "The request was aborted" : session.ErrorText(code);
      return;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    Reply.StatusCode = static_cast<int>(status);
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // libcurl gives -1 when the server named no length; the size of the received body is used
    // then.
    Reply.ContentLength = length >= 0 ? static_cast<int64_t>(length)
                                      : static_cast<int64_t>(Reply.Body.size());
  } catch (const std::exception& error) {
    Reply.TransportFailed = true;
    Reply.TransportError = error.what();
  }
}

// Runs from the queue and does nothing when no request is active. A failed transfer goes to
// OnRequestException, a 200 reply with a JSON object to OnRequestCompleted, and any other reply to
// OnRequestError.
void TNetCom::Deliver(const TReply& Reply) {
  if (FWorker.joinable())
    FWorker.join();
  if (!FActive)
    return;
  if (Reply.TransportFailed) {
    Fail(-2, Reply.TransportError, TLarchWebDirection::wdException);
    return;
  }
  FActive = false;
  FHeaders.clear();
  // Builds one line of the form "Server|x,Date|y"; commas or bars inside a value are not escaped.
  for (const auto& [name, value] : Reply.Headers) {
    if (!FHeaders.empty())
      FHeaders += ',';
    FHeaders += name + "|" + value;
  }
  TLarchWebMsg msg;
  msg.Direction = TLarchWebDirection::wdNone;
  msg.ContentLength = Reply.ContentLength;
  msg.IsAbort = Reply.Aborted;
  msg.IsComplete = true;
  msg.StatusCode = Reply.StatusCode;
  msg.StatusText = Reply.StatusText;
  msg.Content = Reply.Body;
  msg.Headers = FHeaders;
  std::unique_ptr<nlohmann::ordered_json> json;
  const std::string body = TrimmedText(Reply.Body);
  // Only a body that starts as an object is parsed, without exceptions. HTML, an array or broken
  // JSON leaves json null, and then even a 200 reply counts as an error.
  if (!body.empty() && body.front() == '{') {
    auto parsed = nlohmann::ordered_json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded())
      json = std::make_unique<nlohmann::ordered_json>(std::move(parsed));
  }
  if (msg.StatusCode == 200 && json) {
    if (OnRequestCompleted)
      OnRequestCompleted(*this, msg, json.get());
    return;
  }
  if (OnRequestError)
    OnRequestError(*this, msg, json.get());
}

namespace {
struct TDownload {
  platform::TSafeFile* File = nullptr;
  /// The write error that stopped the transfer: the file and the system's reason.
  std::string WriteError;
  std::string StatusText;
};

size_t DownloadHeader(char* Data, size_t Size, size_t Count, void* User) {
  auto& download = *static_cast<TDownload*>(User);
  const size_t bytes = Size * Count;
  std::string line(Data, bytes);
  if (line.rfind("HTTP/", 0) != 0)
    return bytes;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
    line.pop_back();
  const auto first = line.find(' ');
  const auto second = first == std::string::npos ? first : line.find(' ', first + 1);
  // Each status line overwrites the one before, so after redirects the text belongs to the final
  // reply.
  download.StatusText = second == std::string::npos ? std::string() : line.substr(second + 1);
  return bytes;
}

size_t WriteToFile(char* Data, size_t Size, size_t Count, void* User) {
  auto& download = *static_cast<TDownload*>(User);
  const size_t bytes = Size * Count;
  // Nothing may be thrown through the transfer library: the error ends the transfer instead.
  try {
    download.File->Write(std::string_view(Data, bytes));
  } catch (const platform::ESafeWriteError& error) {
    download.WriteError = error.what();
    // Fewer bytes than offered makes libcurl stop with a write error.
    return 0;
  }
  return bytes;
}
} // namespace

// Works on the calling thread and blocks it until the file is complete or has failed. It returns
// true only after the commit; otherwise AErrorText says why.
bool TNetCom::DownloadToFile(const std::string& AUrl, const std::filesystem::path& Target,
                             std::string& AErrorText, const std::string& AUserAgent,
                             const std::string& CAFile) {
  AErrorText.clear();
  const std::string url = TrimmedText(AUrl);
  if (!StartsText("https://", url)) {
    AErrorText = "Only https:// addresses are downloaded: " + url;
    return false;
  }
  try {
    TCurlSession session;
    CURL* curl = session.Handle();
    session.ApplyTls(CAFile);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // The download takes its name only when it is complete: a broken transfer or a full disk
    // leaves no part-file and keeps an older file of that name.
    platform::TSafeFile file(Target);
    TDownload download;
    download.File = &file;
    const std::string agent = TrimmedText(AUserAgent).empty() ? "sqllarch-net" : TrimmedText(AUserAgent);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    // Redirects are followed, but only to https, as the session's constructor restricts them.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Limits connecting only. No total limit is set, so a large file may take as long as data
    // keeps arriving.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 60000L);
    // A stalled transfer ends after 30 s without data, as a platform client's receive time-out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, DownloadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &download);
    const CURLcode code = session.Perform();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The order picks the most telling reason: after a failed write libcurl's own code would hide
    // the system's message. The body of an HTTP error also went into the temporary file, so the
    // status must be checked before the commit. A 404 gives "HTTP 404 Not Found", or "HTTP 404"
    // when the server sent no reason.
    if (!download.WriteError.empty()) {
      AErrorText = download.WriteError;
    } else if (code != CURLE_OK) {
      AErrorText = session.ErrorText(code);
    } else if (status == 0) {
      AErrorText = "The website did not return a response.";
    } else if (status < 200 || status > 299) {
      AErrorText = TrimmedText(fmt::format("HTTP {} {}", status, download.StatusText));
    }
    if (!AErrorText.empty())
      return false; // the file's destructor removes the temporary file
    // A std::exception thrown here is caught below and becomes the error text, so a failed commit
    // is not reported as a success.
    file.Commit();
    return true;
  } catch (const std::exception& error) {
    AErrorText = error.what();
    return false;
  }
}

} // namespace orv
