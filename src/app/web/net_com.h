#pragma once
// TNetCom: one HTTPS form post at a time to the web service, on a worker thread, with the
// reply reported through events on the main thread; and a synchronous download into a file.

#include "app/web/web_config.h"
#include "app/web/web_types.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orv {

class TMainThreadQueue;
class TLarchWebSettings;

/// Raised when a client is used without its HTTP client.
class EFailedNetCom : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TNetCom {
public:
  /// Msg describes the reply; WebResult is the parsed JSON body, or nullptr.
  using TNetCallEvent = std::function<void(TNetCom& Sender, const TLarchWebMsg& Msg,
                                           const nlohmann::ordered_json* WebResult)>;
  using TDataEvent = std::function<void(int64_t ContentLength, int64_t ByteCount)>;

  static constexpr int kConnectTimeoutMs = 5000;
  static constexpr int kResponseTimeoutMs = 10000;
  /// Replies are read into memory; a larger one is a transport failure.
  static constexpr int64_t kMaxReplyBytes = 4 * 1024 * 1024;

  /// Events are delivered through Queue, which must outlive the client.
  explicit TNetCom(TMainThreadQueue& Queue, TWebConfig Config = WebConfig());
  /// Aborts a request under way and waits for its thread; no event is delivered after this.
  ~TNetCom();
  TNetCom(const TNetCom&) = delete;
  TNetCom& operator=(const TNetCom&) = delete;

  /// Waits for a pending request, takes the endpoint, the auth header and the packet's fields
  /// (EM, comment, version), and the proxy of Settings when it is switched on.
  void Prepare(const TLarchInfoPacket& Packet, const TLarchWebSettings* Settings);
  /// Appends Key=Value with Key in lower case. Throws std::logic_error "Call prepare first".
  void AddPostData(const std::string& Key, const std::string& Value);
  /// Posts the form to the endpoint followed by ActionCode in lower case. A failure to start
  /// (no Prepare, no endpoint set) goes to OnRequestException with StatusCode -1.
  void Start(const std::string& ActionCode);
  /// Posts product_code, include_beta and include_read_only to "getcurrentversion", like Start.
  void StartGetProduct(const std::string& AProductCode);
  /// Stops a running transfer at its next progress callback.
  void AbortProcess() { FAbort = true; }
  /// The endpoint configured for the current target (local test or service); empty when web
  /// requests are off.
  std::string GetEndPoint() const;
  bool IsActive() const { return FActive; }
  bool IsToLocal() const { return FIsToLocal; }
  void SetToLocal(bool Value) { FIsToLocal = Value; }
  const std::string& URL() const { return FURL; }
  /// "https://" is put in front unless the text starts with it (letter case ignored).
  void SetURL(const std::string& Value);
  const std::string& Headers() const { return FHeaders; }
  /// The form fields of the next post, as "key=value" texts.
  const std::vector<std::string>& PostFields() const { return FPostStrings; }

  /// Synchronous GET of an https:// address into Target, through a temporary file beside it
  /// that is renamed over Target only when the download is complete; a failed download leaves
  /// nothing. False with AErrorText ("HTTP %d %s", "The website did not return a response.",
  /// or the transport's message).
  static bool DownloadToFile(const std::string& AUrl, const std::filesystem::path& Target,
                             std::string& AErrorText, const std::string& AUserAgent,
                             const std::string& CAFile);

  int ConnectTimeoutMs = kConnectTimeoutMs;
  int ResponseTimeoutMs = kResponseTimeoutMs;

  TNetCallEvent OnRequestCompleted;
  TNetCallEvent OnRequestError;
  TNetCallEvent OnRequestException;
  TDataEvent OnSendData;
  TDataEvent OnReceiveData;

private:
  struct TRequest;
  struct TReply;

  void WaitForPending();
  void Deliver(const TReply& Reply);
  void Fail(int StatusCode, const std::string& Text, TLarchWebDirection Direction);
  static void RunRequest(const TRequest& Request, TReply& Reply, std::atomic<bool>& Abort);

  TMainThreadQueue& FQueue;
  TWebConfig FConfig;
  std::atomic<bool> FActive{false};
  std::atomic<bool> FAbort{false};
  bool FPrepared = false;
  bool FIsToLocal = false;
  std::string FURL;
  std::string FAuthCode;
  std::vector<std::string> FPostStrings;
  std::string FHeaders;
  std::unique_ptr<TLarchWebSettings> FProxy;
  std::thread FWorker;
  // Posted replies hold a weak reference: once the client is gone they are dropped.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

} // namespace orv
