#pragma once
// TLinkSettings: the network, SSL and tunnel settings shared by the MySQL and PostgreSQL
// connection descriptions, which publish the ones they use.

#include <cstdint>
#include <string>

namespace orv {

struct TLinkSettings {
  int32_t Port = 0;
  bool LoadSystemDatabases = false;
  bool UseEmbedded = false;
  bool UseSSL = false;
  /// Certificate-authority, client certificate and client key files.
  std::string CA;
  std::string Cert;
  std::string SSLKey;
  std::string CipherList;
  bool UseTunnel = false;
  std::string URL;
  /// Proxy host, port, user and password (the password kept in files as "!" + cipher text).
  std::string PHost;
  int32_t PPort = 0;
  std::string PUser;
  std::string PPassword;
  /// Tunnel (HTTP) user and password.
  std::string HUser;
  std::string HPassword;
  int32_t AltProtocol = 0;

  // Filled by the connection layer and the server; never stored.
  std::string CharSetList;
  std::string CollationList;
  std::string SSL_Version;
  std::string SSL_Cipher;

  void CopyLink(const TLinkSettings& Source) { *this = Source; }
};

} // namespace orv
