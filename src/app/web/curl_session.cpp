/*
 * Wraps a libcurl easy handle and its string lists so that both are freed with their owners, and
 * sets the protocol, TLS and proxy options on the handle. The constructor makes the handle usable;
 * callers then apply TLS and proxy, add their own options through the raw handle and call Perform.
 * ErrorText is meant for the code of the latest Perform, because it reads the buffer that run
 * filled.
 */
#include "app/web/curl_session.h"

#include "core/web_settings.h"

#include <mutex>
#include <stdexcept>

namespace orv {

static void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TCurlSession::TCurlSession() {
  GlobalInitOnce();
  FHandle = curl_easy_init();
  if (!FHandle)
    throw std::runtime_error("The HTTP client could not be created");
  curl_easy_setopt(FHandle, CURLOPT_ERRORBUFFER, FErrorBuffer);
  // Keeps libcurl from using signals for time-outs, which matters because transfers also run on
  // worker threads.
  curl_easy_setopt(FHandle, CURLOPT_NOSIGNAL, 1L);
  // Only the schemes the program speaks; a redirect can never switch to file:// or the like.
  curl_easy_setopt(FHandle, CURLOPT_PROTOCOLS_STR, "https,smtp,smtps");
  curl_easy_setopt(FHandle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}

TCurlSession::~TCurlSession() {
  if (FHandle)
    curl_easy_cleanup(FHandle);
}

void TCurlSession::ApplyTls(const std::string& CAFile) {
  curl_easy_setopt(FHandle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(FHandle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(FHandle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!CAFile.empty())
    curl_easy_setopt(FHandle, CURLOPT_CAINFO, CAFile.c_str());
}

void TCurlSession::ApplyProxy(const TLarchWebSettings* Settings) {
  if (!Settings || !Settings->UseProxy || Settings->Server.empty())
    return;
  curl_easy_setopt(FHandle, CURLOPT_PROXY, Settings->Server.c_str());
  if (Settings->Port > 0)
    curl_easy_setopt(FHandle, CURLOPT_PROXYPORT, static_cast<long>(Settings->Port));
  if (!Settings->User.empty()) {
    curl_easy_setopt(FHandle, CURLOPT_PROXYUSERNAME, Settings->User.c_str());
    // A local copy is enough: libcurl copies string options when they are set.
    const std::string password = Settings->GetPlainPassword();
    curl_easy_setopt(FHandle, CURLOPT_PROXYPASSWORD, password.c_str());
  }
}

CURLcode TCurlSession::Perform() {
  // Emptied first so that ErrorText cannot report the message of an earlier transfer.
  FErrorBuffer[0] = '\0';
  return curl_easy_perform(FHandle);
}

std::string TCurlSession::ErrorText(CURLcode Code) const {
  if (FErrorBuffer[0] != '\0')
    return FErrorBuffer;
  return curl_easy_strerror(Code);
}

TCurlList::~TCurlList() {
  if (FList)
    curl_slist_free_all(FList);
}

void TCurlList::Append(const std::string& Item) {
  // On failure the old list stays in FList, and the destructor still frees it.
  curl_slist* next = curl_slist_append(FList, Item.c_str());
  if (!next)
    throw std::runtime_error("Out of memory building a request");
  FList = next;
}

std::string UrlEncode(const std::string& Text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(Text.size());
  // Works byte by byte, and unsigned so that the shifts index kHex correctly: a blank (0x20)
  // becomes "%20", and the UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : Text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

} // namespace orv
