#pragma once
// TWebAccess2: the request layer over TNetCom: the request kinds and their form fields, the
// packet sent with each, and the status of the last reply.

#include "app/web/net_com.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

/// What a feedback request carries.
struct TFeedbackData {
  std::string Email;
  std::string Comment;
  int FeedbackType = 0;
  bool SendImage = false;
  /// The screenshot's bytes, sent as hex text.
  std::string Image;
  bool AllowContact = false;
};

class TWebAccess2 {
public:
  explicit TWebAccess2(TMainThreadQueue& Queue, TWebConfig Config = WebConfig());
  ~TWebAccess2();
  TWebAccess2(const TWebAccess2&) = delete;
  TWebAccess2& operator=(const TWebAccess2&) = delete;

  void Prepare(const std::string& AVersion) { FPacket.Version = AVersion; }
  void AddWebData(const std::string& Key, const std::string& Value);
  void ClearWebData() { FLocalPostData.clear(); }
  /// Posts a request of kind Action; kinds without an action code post nothing.
  void SendRequestToLarch(TWebActionType Action);
  void SendFeedback(const TFeedbackData& AData);
  void SendError(const std::string& ErrorMsg, int ErrorID, const std::string& Email,
                 bool AllowContact, const std::string& LogResults);

  /// A connectivity probe: the service's basic check request without proxy settings; true
  /// while it is under way.
  bool DetectSQLLarch();
  /// The same request with the settings.
  void RequestCurrentInfo();

  /// Uses Value from now on (not owned); nullptr goes back to the client's own settings.
  void SetSettings(TLarchWebSettings* Value);
  TLarchWebSettings& Settings() const { return *FSettings; }
  TLarchInfoPacket& Packet() { return FPacket; }
  TNetCom& NetCom() { return *FNetCom; }
  void SetToLocal(bool Value) { FIsToLocal = Value; }

  std::string GetEndpoint() const;
  bool IsActive() const { return FNetCom->IsActive(); }
  /// 0 while a request is under way, else the status of the last reply.
  int StatusCode() const { return IsActive() ? 0 : FStatusCode; }
  std::string StatusText() const { return IsActive() ? std::string() : FStatusText; }

  bool DownloadToFile(const std::string& AUrl, const std::filesystem::path& Target,
                      std::string& AErrorText, const std::string& AUserAgent) const;

  TNetCom::TNetCallEvent OnRequestCompleted;
  TNetCom::TNetCallEvent OnRequestError;

private:
  void Handle(const TLarchWebMsg& Msg, const nlohmann::ordered_json* WebResult, bool Completed);

  TWebConfig FConfig;
  TLarchInfoPacket FPacket;
  std::unique_ptr<TLarchWebSettings> FOwnSettings;
  TLarchWebSettings* FSettings;
  std::unique_ptr<TNetCom> FNetCom;
  int FStatusCode = 0;
  std::string FStatusText;
  TWebActionType FAction = TWebActionType::watTesting;
  std::vector<std::string> FLocalPostData;
  bool FIsToLocal = false;
};

} // namespace orv
