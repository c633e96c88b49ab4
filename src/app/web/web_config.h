#pragma once
// Where the web client's endpoint, client secret and trusted CA file come from: the per-user
// settings store and a secret file that only its owner may read. Nothing of it is built in.

#include "platform/environment.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace orv {

/// A setting that is present but cannot be used; the message names the file and the fix.
class EWebConfig : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TWebConfig {
  /// The service endpoint; empty means web requests are off.
  std::string Endpoint;
  /// The local test endpoint, used when a client is switched to it.
  std::string LocalEndpoint;
  /// The client secret behind the X-Auth-Token value; empty sends an empty token.
  std::string ClientSecret;
  /// A CA bundle to verify servers with, in place of the system's trusted roots.
  std::string CAFile;
  /// The product's support and privacy pages; empty hides the button or link that opens one.
  std::string SupportURL;
  std::string PrivacyURL;
};

/// Value names under the product key of the settings store.
inline constexpr const char* kWebEndpointValue = "WebServiceURL";
inline constexpr const char* kWebLocalEndpointValue = "WebServiceTestURL";
inline constexpr const char* kWebSecretFileValue = "WebSecretFile";
inline constexpr const char* kWebCAFileValue = "WebCAFile";
inline constexpr const char* kWebSupportURLValue = "SupportURL";
inline constexpr const char* kWebPrivacyURLValue = "PrivacyURL";
/// The support and privacy pages used when the settings name none.
inline constexpr const char* kDefaultSupportURL = "https://www.sqllarch.com/support";
inline constexpr const char* kDefaultPrivacyURL = "https://www.sqllarch.com/privacy";
/// The secret file used when the settings name none: <config folder>/web.secret.
inline constexpr const char* kWebSecretFileName = "web.secret";

/// The configuration of this user: the values of the settings store (a missing store gives an
/// empty configuration), the secret from the file the settings name or, when that value is
/// absent, from <config folder>/web.secret when it exists. Throws EWebConfig when a secret file
/// is set but missing, unreadable, empty or readable by group or others.
TWebConfig LoadWebConfig(const platform::TEnvironment& Env);

/// The secret text of a file (trailing line breaks dropped); throws EWebConfig as above.
std::string ReadWebSecretFile(const std::filesystem::path& FileName);

/// The configuration of this process, loaded on first use from the real environment; an
/// unusable secret file leaves the secret empty. Tests replace it with SetWebConfig.
TWebConfig WebConfig();
void SetWebConfig(std::optional<TWebConfig> Config);

} // namespace orv
