#include "app/web/web_config.h"

#include "core/core_settings.h"
#include "platform/settings_store.h"

#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace orv {

std::string ReadWebSecretFile(const std::filesystem::path& FileName) {
  struct stat info {};
  if (::stat(FileName.c_str(), &info) != 0)
    throw EWebConfig("web secret file \"" + FileName.string() + "\" does not exist");
  if (!S_ISREG(info.st_mode))
    throw EWebConfig("web secret file \"" + FileName.string() + "\" is not a regular file");
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    throw EWebConfig("web secret file \"" + FileName.string() +
                     "\" may be read by others; make it mode 0600 (chmod 600)");
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    throw EWebConfig("web secret file \"" + FileName.string() + "\" cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  std::string secret = text.str();
  while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r'))
    secret.pop_back();
  if (secret.empty())
    throw EWebConfig("web secret file \"" + FileName.string() + "\" is empty");
  return secret;
}

TWebConfig LoadWebConfig(const platform::TEnvironment& Env) {
  TWebConfig config;
  // The product's own pages open unless the settings name others (an empty value hides them).
  config.SupportURL = kDefaultSupportURL;
  config.PrivacyURL = kDefaultPrivacyURL;
  const auto folder = platform::UserConfigFolder(Env);
  if (!folder)
    return config;
  platform::TSettingsStore store(*folder / "settings.ini");
  store.Load();
  auto read = [&](const char* Name) {
    return store.ReadString(kLarchRegistryKey, Name).value_or(std::string());
  };
  config.Endpoint = read(kWebEndpointValue);
  config.LocalEndpoint = read(kWebLocalEndpointValue);
  config.CAFile = read(kWebCAFileValue);
  if (auto value = store.ReadString(kLarchRegistryKey, kWebSupportURLValue))
    config.SupportURL = *value;
  if (auto value = store.ReadString(kLarchRegistryKey, kWebPrivacyURLValue))
    config.PrivacyURL = *value;
  const std::string secret_file = read(kWebSecretFileValue);
  if (!secret_file.empty()) {
    config.ClientSecret = ReadWebSecretFile(secret_file);
    return config;
  }
  const auto default_file = *folder / kWebSecretFileName;
  std::error_code error;
  if (std::filesystem::exists(default_file, error))
    config.ClientSecret = ReadWebSecretFile(default_file);
  return config;
}

namespace {
std::mutex config_mutex;
std::optional<TWebConfig> config_value;
} // namespace

TWebConfig WebConfig() {
  std::lock_guard lock(config_mutex);
  if (!config_value) {
    try {
      config_value = LoadWebConfig(platform::ProcessEnvironment);
    } catch (const std::exception&) {
      // An unusable store or secret file turns web requests off rather than the program.
      config_value = TWebConfig{};
    }
  }
  return *config_value;
}

void SetWebConfig(std::optional<TWebConfig> Config) {
  std::lock_guard lock(config_mutex);
  config_value = std::move(Config);
}

} // namespace orv
