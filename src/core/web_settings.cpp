#include "core/web_settings.h"

#include "core/crypto.h"
#include "core/product_version.h"

#include <filesystem>
#include <stdexcept>

namespace orv {

ORV_IMPLEMENT_CLASS(TWebServerConnect)
void TWebServerConnect::DeclareProperties(TClassBuilder<TWebServerConnect>& B) {
  B.Field("Server", &TWebServerConnect::Server);
  B.Field("User", &TWebServerConnect::User);
  B.Prop("Password", &TWebServerConnect::GetPassword, &TWebServerConnect::SetPassword);
  B.Field("Port", &TWebServerConnect::Port);
}

void TWebServerConnect::SetPassword(const std::string& Value) {
  if (Value.size() >= 2048)
    throw std::invalid_argument("It seems unlikely that a password style value would be > 2048 chars");
  // The file reader hands over plain text, but a copy between two settings objects passes the
  // stored form; encrypting that again would lose the password.
  if (Crypto::IsStoredPassword(Value)) {
    FPassword = Value;
    return;
  }
  FPassword = Crypto::EncryptPassword(Value);
}

std::string TWebServerConnect::GetPlainPassword() const { return Crypto::DecryptPassword(FPassword); }

ORV_IMPLEMENT_CLASS(TLarchWebSettings)
void TLarchWebSettings::DeclareProperties(TClassBuilder<TLarchWebSettings>& B) {
  B.Field("URL", &TLarchWebSettings::URL);
  B.Field("UseProxy", &TLarchWebSettings::UseProxy);
  B.Field("ProxyAuthType", &TLarchWebSettings::ProxyAuthType);
}

ORV_IMPLEMENT_CLASS(TLarchSmtpSettings)
void TLarchSmtpSettings::DeclareProperties(TClassBuilder<TLarchSmtpSettings>& B) {
  B.Field("Email_Sender", &TLarchSmtpSettings::Email_Sender);
  B.Prop("TLSMode", &TLarchSmtpSettings::TLSMode, &TLarchSmtpSettings::SetTLSMode);
  B.Prop("UseTLS", &TLarchSmtpSettings::UseTLS, &TLarchSmtpSettings::SetUseTLS);
}

void TLarchSmtpSettings::SetTLSMode(int32_t Value) {
  if (Value >= 0 && Value <= 3)
    FTLSMode = Value;
}

void TLarchSmtpSettings::SetUseTLS(bool Value) {
  // Only switching it on picks "requires TLS"; setting it again keeps a mode chosen since.
  if (Value == FUseTLS)
    return;
  FUseTLS = Value;
  if (Value)
    FTLSMode = 2;
}

TVersionData TWebForWin::GetAppVersionData(const std::string& Filename) {
  std::error_code ec;
  if (Filename.empty() || !std::filesystem::is_regular_file(Filename, ec))
    return {};
  return {kVersionProductName, kVersionFileVersion, kVersionProductVersion};
}

} // namespace orv
