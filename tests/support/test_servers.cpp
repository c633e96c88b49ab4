/*
 * Builds the description of a test server from environment variables that share a prefix. The host
 * variable decides whether there is a server at all; once it is set, a missing port, user or
 * database is an error and not a reason to skip.
 */
#include "support/test_servers.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace orv::test {

// getenv returns null for an unset variable, which must not reach std::string; unset and empty
// look the same to the callers.
static std::string EnvOrEmpty(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

static std::string RequiredEnv(const std::string& name) {
  std::string value = EnvOrEmpty(name);
  if (value.empty())
    throw std::invalid_argument("test server: " + name + " is not set");
  return value;
}

static int PortFromEnv(const std::string& name) {
  const std::string text = RequiredEnv(name);
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The end pointer must reach the end of the text, or "5432x" would pass as 5432.
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
    throw std::invalid_argument("test server: " + name + " \"" + text +
                                "\" is not a port number");
  return port;
}

/// The server described by the variables PREFIX_HOST ... PREFIX_DATABASE.
static std::optional<TTestServer> TestServerFromEnv(const std::string& prefix) {
  std::string host = EnvOrEmpty(prefix + "_HOST");
  if (host.empty())
    return std::nullopt;
  TTestServer server;
  server.Host = std::move(host);
  server.Port = PortFromEnv(prefix + "_PORT");
  server.User = RequiredEnv(prefix + "_USER");
  // The password alone may be empty, for a server that asks for none.
  server.Password = EnvOrEmpty(prefix + "_PASSWORD");
  server.Database = RequiredEnv(prefix + "_DATABASE");
  return server;
}

std::optional<TTestServer> PostgresTestServer() { return TestServerFromEnv("ORV_PG"); }

std::optional<TTestServer> MariaDBTestServer() { return TestServerFromEnv("ORV_MY"); }

} // namespace orv::test
