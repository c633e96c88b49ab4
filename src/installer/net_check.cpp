#include "installer/net_check.h"

#include "core/core_settings.h"
#include "core/web_settings.h"
#include "inst/inst_text.h"
#include "platform/settings_store.h"

#include <curl/curl.h>

#include <memory>

namespace orv::installer {

namespace {

struct TCurlCloser {
  void operator()(CURL* Handle) const { curl_easy_cleanup(Handle); }
};
struct TListCloser {
  void operator()(curl_slist* List) const { curl_slist_free_all(List); }
};

size_t Collect(char* Data, size_t Size, size_t Count, void* Target) {
  auto* text = static_cast<std::string*>(Target);
  // The reply only has to show that the service answered; a large one is cut short.
  if (text->size() < 1024 * 1024)
    text->append(Data, Size * Count);
  return Size * Count;
}

TNetCheckResult Failed(const std::string& Why) { return {false, "Connection failed " + Why}; }

} // namespace

TNetCheckResult TestLarchConnect(const platform::TEnvironment& Env, const TLarchWebSettings* Proxy) {
  std::string endpoint;
  std::string ca_file;
  try {
    auto store = platform::TSettingsStore::ForUser(Env);
    store.Load();
    endpoint = inst::TrimBlanks(store.ReadString(kLarchRegistryKey, "WebServiceURL").value_or(""));
    ca_file = inst::TrimBlanks(store.ReadString(kLarchRegistryKey, "WebCAFile").value_or(""));
  } catch (const std::exception& error) {
    // An unreadable settings file: the check's result says the connection failed, and why.
    return Failed(error.what());
  }
  if (endpoint.empty())
    return Failed("(the web service address is not set)");
  if (inst::LowerAscii(endpoint).rfind("https://", 0) != 0)
    return Failed("(the web service address \"" + endpoint + "\" is not an https address)");
  if (endpoint.back() != '/')
    endpoint += '/';
  std::unique_ptr<CURL, TCurlCloser> curl(curl_easy_init());
  if (!curl)
    return Failed("(no web client)");
  char error_buffer[CURL_ERROR_SIZE] = {};
  std::string reply;
  const std::string url = endpoint + "vercheck";
  const std::string body = "product_code=ORVSU&include_beta=true&include_read_only=true";
  std::unique_ptr<curl_slist, TListCloser> headers(curl_slist_append(nullptr, "X-Auth-Token: "));
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!ca_file.empty())
    curl_easy_setopt(handle, CURLOPT_CAINFO, ca_file.c_str());
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
  std::string proxy_password;
  if (Proxy && Proxy->UseProxy && !Proxy->Server.empty()) {
    curl_easy_setopt(handle, CURLOPT_PROXY, Proxy->Server.c_str());
    if (Proxy->Port > 0)
      curl_easy_setopt(handle, CURLOPT_PROXYPORT, static_cast<long>(Proxy->Port));
    if (!Proxy->User.empty()) {
      proxy_password = Proxy->GetPlainPassword();
      curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, Proxy->User.c_str());
      curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, proxy_password.c_str());
    }
    static const long auth[] = {CURLAUTH_NONE, CURLAUTH_BASIC, CURLAUTH_DIGEST, CURLAUTH_NTLM};
    if (Proxy->ProxyAuthType > 0 && Proxy->ProxyAuthType < 4)
      curl_easy_setopt(handle, CURLOPT_PROXYAUTH, auth[Proxy->ProxyAuthType]);
  }
  const CURLcode code = curl_easy_perform(handle);
  if (code != CURLE_OK)
    return Failed(error_buffer[0] ? error_buffer : curl_easy_strerror(code));
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200)
    return Failed("(HTTP status " + std::to_string(status) + ")");
  return {true, "Connected to SQL Larch website"};
}

} // namespace orv::installer
