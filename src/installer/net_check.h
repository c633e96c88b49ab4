#pragma once
// "Verify Net Access": the installer's own version request to the product's web service, with
// the stored service address and the preferences' proxy, TLS verified. The installer cannot
// use the main program's web client, so it makes this one request itself.

#include "platform/environment.h"

#include <string>

namespace orv {
class TLarchWebSettings;
}

namespace orv::installer {

struct TNetCheckResult {
  bool Connected = false;
  /// "Connected to SQL Larch website", or "Connection failed " + the reason.
  std::string Message;
};

/// Posts the version request to the stored endpoint + "vercheck"; Proxy may be null.
TNetCheckResult TestLarchConnect(const platform::TEnvironment& Env, const TLarchWebSettings* Proxy);

} // namespace orv::installer
