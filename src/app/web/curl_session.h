#pragma once
// One libcurl transfer handle with the settings every request of the program shares: peers and
// host names always verified, TLS 1.2 or later, an optional CA file, the proxy of the web
// settings. Only the files of this folder include it.

#include <curl/curl.h>

#include <memory>
#include <string>

namespace orv {

class TLarchWebSettings;

/// An easy handle with an error buffer; libcurl's global set-up runs once per process.
class TCurlSession {
public:
  /// Throws std::runtime_error when libcurl cannot make a handle.
  TCurlSession();
  ~TCurlSession();
  TCurlSession(const TCurlSession&) = delete;
  TCurlSession& operator=(const TCurlSession&) = delete;

  CURL* Handle() const { return FHandle; }
  /// Verification on, TLS 1.2 at least, CAFile (when not empty) in place of the system roots.
  void ApplyTls(const std::string& CAFile);
  /// The proxy of Settings when it is switched on; nothing otherwise.
  void ApplyProxy(const TLarchWebSettings* Settings);
  /// Runs the transfer; CURLE_OK or the failure code.
  CURLcode Perform();
  /// The failure text of Code: libcurl's detailed message when it gave one, else its
  /// general text. Never holds a password: the program never puts one into a URL.
  std::string ErrorText(CURLcode Code) const;

private:
  CURL* FHandle = nullptr;
  char FErrorBuffer[CURL_ERROR_SIZE] = {};
};

/// A curl_slist that frees itself.
class TCurlList {
public:
  TCurlList() = default;
  ~TCurlList();
  TCurlList(const TCurlList&) = delete;
  TCurlList& operator=(const TCurlList&) = delete;
  void Append(const std::string& Item);
  curl_slist* Get() const { return FList; }

private:
  curl_slist* FList = nullptr;
};

/// Text percent-encoded for a form field.
std::string UrlEncode(const std::string& Text);

} // namespace orv
