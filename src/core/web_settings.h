#pragma once
// The proxy and e-mail server settings the preferences hold, and the version record of an
// executable.

#include "core/rtti.h"

#include <cstdint>
#include <string>

namespace orv {

/// A server, user, password and port. The password is always held in its stored form, "!" +
/// cipher text, so files get it encrypted and logs never see it in clear.
class TWebServerConnect : public TPersistent {
  ORV_CLASS(TWebServerConnect, TPersistent)
public:
  TWebServerConnect() = default;

  std::string Server;
  std::string User;
  int32_t Port = 0;

  /// The stored form: "!" alone for an empty password.
  const std::string& GetPassword() const { return FPassword; }
  /// Encrypts Value and keeps the stored form. A value that already is a stored password is
  /// kept as it stands. Throws std::invalid_argument for 2048 characters or more.
  void SetPassword(const std::string& Value);
  /// The password in clear; empty when it cannot be deciphered.
  std::string GetPlainPassword() const;

private:
  std::string FPassword = "!";
};

/// Proxy settings for internet connections.
class TLarchWebSettings : public TWebServerConnect {
  ORV_CLASS(TLarchWebSettings, TWebServerConnect)
public:
  TLarchWebSettings() = default;

  std::string URL;
  bool UseProxy = false;
  /// 0 none, 1 basic, 2 digest, 3 NTLM.
  int32_t ProxyAuthType = 0;
};

/// E-mail server settings.
class TLarchSmtpSettings : public TWebServerConnect {
  ORV_CLASS(TLarchSmtpSettings, TWebServerConnect)
public:
  TLarchSmtpSettings() = default;

  std::string Email_Sender;
  /// 0 none, 1 implicit TLS, 2 requires TLS, 3 explicit TLS.
  int32_t TLSMode() const { return FTLSMode; }
  /// Values outside 0 to 3 are ignored.
  void SetTLSMode(int32_t Value);
  bool UseTLS() const { return FUseTLS; }
  /// True also sets TLSMode to 2.
  void SetUseTLS(bool Value);

private:
  int32_t FTLSMode = 3;
  bool FUseTLS = false;
};

/// The version record of an executable.
struct TVersionData {
  std::string ProductCode;
  std::string FileVersion;
  std::string ProductVersion;
};

namespace TWebForWin {
/// The version record of Filename: our executables carry the version the build was configured
/// with, so an existing file gives those constants; a missing one gives three empty texts.
TVersionData GetAppVersionData(const std::string& Filename);
} // namespace TWebForWin

} // namespace orv
