#include "app/web/web_access.h"

#include "core/crypto.h"
#include "core/web_settings.h"

#include <fmt/format.h>

namespace orv {

TWebAccess2::TWebAccess2(TMainThreadQueue& Queue, TWebConfig Config)
    : FConfig(Config), FPacket(Config.ClientSecret),
      FOwnSettings(std::make_unique<TLarchWebSettings>()), FSettings(FOwnSettings.get()),
      FNetCom(std::make_unique<TNetCom>(Queue, Config)) {
  FOwnSettings->URL = Config.Endpoint;
  FNetCom->OnRequestCompleted = [this](TNetCom&, const TLarchWebMsg& Msg,
                                       const nlohmann::ordered_json* Json) {
    Handle(Msg, Json, /*Completed=*/true);
  };
  FNetCom->OnRequestError = [this](TNetCom&, const TLarchWebMsg& Msg,
                                   const nlohmann::ordered_json* Json) {
    Handle(Msg, Json, /*Completed=*/false);
  };
  // A failure to start or a transport failure reaches the caller as an error.
  FNetCom->OnRequestException = FNetCom->OnRequestError;
}

TWebAccess2::~TWebAccess2() {
  OnRequestCompleted = nullptr;
  OnRequestError = nullptr;
  // No late reply may reach this object once it is being freed.
  FNetCom->OnRequestCompleted = nullptr;
  FNetCom->OnRequestError = nullptr;
  FNetCom->OnRequestException = nullptr;
}

void TWebAccess2::Handle(const TLarchWebMsg& Msg, const nlohmann::ordered_json* WebResult,
                         bool Completed) {
  TLarchWebMsg msg = Msg;
  FStatusCode = msg.StatusCode;
  FStatusText = msg.StatusText;
  msg.Action = FAction;
  const auto& event = Completed ? OnRequestCompleted : OnRequestError;
  if (event)
    event(*FNetCom, msg, WebResult);
}

void TWebAccess2::AddWebData(const std::string& Key, const std::string& Value) {
  FLocalPostData.push_back(Key + "=" + Value);
}

void TWebAccess2::SetSettings(TLarchWebSettings* Value) {
  if (!Value) {
    if (!FOwnSettings)
      FOwnSettings = std::make_unique<TLarchWebSettings>();
    FSettings = FOwnSettings.get();
    return;
  }
  FOwnSettings.reset();
  FSettings = Value;
}

std::string TWebAccess2::GetEndpoint() const {
  return FIsToLocal ? FConfig.LocalEndpoint : FConfig.Endpoint;
}

void TWebAccess2::SendRequestToLarch(TWebActionType Action) {
  FAction = Action;
  FNetCom->SetToLocal(FIsToLocal);
  FNetCom->Prepare(FPacket, FSettings);
  for (const std::string& field : FLocalPostData) {
    const auto eq = field.find('=');
    const std::string key = field.substr(0, eq);
    std::string value = eq == std::string::npos ? std::string() : field.substr(eq + 1);
    // A value holding "=" is cut there, as the service reads one pair per field.
    const auto second = value.find('=');
    if (second != std::string::npos)
      value.resize(second);
    FNetCom->AddPostData(key, value);
  }
  switch (Action) {
  case TWebActionType::watErrMsg:
  case TWebActionType::watVerCheck:
  case TWebActionType::watGetProduct:
  case TWebActionType::watSendProduct:
    FNetCom->Start(WebActionCode(Action));
    return;
  case TWebActionType::watFeedback:
  case TWebActionType::watSendEmail:
  case TWebActionType::watTesting:
    return;
  }
}

void TWebAccess2::SendFeedback(const TFeedbackData& AData) {
  FAction = TWebActionType::watFeedback;
  FPacket.Email = AData.Email;
  FPacket.Comment = AData.Comment;
  FNetCom->SetToLocal(FIsToLocal);
  FNetCom->Prepare(FPacket, FSettings);
  FNetCom->AddPostData("FBT", std::to_string(AData.FeedbackType));
  if (AData.SendImage) {
    const std::string hex = Crypto::BytesToHexText(AData.Image);
    FNetCom->AddPostData("cap", hex);
    FNetCom->AddPostData("capsz", std::to_string(hex.size() + 1));
  }
  FNetCom->AddPostData("AC", AData.AllowContact ? "yes" : "no");
  FNetCom->Start(WebActionCode(TWebActionType::watFeedback));
  FPacket.Email.clear();
}

void TWebAccess2::SendError(const std::string& ErrorMsg, int ErrorID, const std::string& Email,
                            bool AllowContact, const std::string& LogResults) {
  FAction = TWebActionType::watErrMsg;
  FPacket.Email = Email;
  FPacket.Comment = LogResults;
  FNetCom->SetToLocal(FIsToLocal);
  FNetCom->Prepare(FPacket, FSettings);
  FNetCom->AddPostData("errmsg", ErrorMsg);
  FNetCom->AddPostData("errid", std::to_string(ErrorID));
  FNetCom->AddPostData("AC", AllowContact ? "yes" : "no");
  FNetCom->Start(WebActionCode(TWebActionType::watErrMsg));
  FPacket.Email.clear();
}

bool TWebAccess2::DetectSQLLarch() {
  FAction = TWebActionType::watErrMsg;
  FNetCom->SetToLocal(FIsToLocal);
  FNetCom->Prepare(FPacket, nullptr);
  FNetCom->Start("check");
  return FNetCom->IsActive();
}

void TWebAccess2::RequestCurrentInfo() {
  FAction = TWebActionType::watErrMsg;
  FNetCom->SetToLocal(FIsToLocal);
  FNetCom->Prepare(FPacket, FSettings);
  FNetCom->Start("check");
}

bool TWebAccess2::DownloadToFile(const std::string& AUrl, const std::filesystem::path& Target,
                                 std::string& AErrorText, const std::string& AUserAgent) const {
  AErrorText.clear();
  return TNetCom::DownloadToFile(AUrl, Target, AErrorText, AUserAgent, FConfig.CAFile);
}

} // namespace orv
