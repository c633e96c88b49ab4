#pragma once
// The MariaDB server of a benchmark: read from ORV_MY_HOST, ORV_MY_PORT, ORV_MY_USER and
// ORV_MY_PASSWORD (the test servers' variables), and the connection to one of its databases.

#include "db/connect_params.h"

#include <cstdlib>
#include <string>

namespace orv::bench {

struct TMySQLBenchServer {
  std::string Host;
  int Port = 0;
  std::string User, Password;

  /// The server the environment names; Usable() is false when it names none.
  static TMySQLBenchServer FromEnvironment() {
    const auto text = [](const char* Name) {
      const char* value = std::getenv(Name);
      return value ? std::string(value) : std::string();
    };
    return {text("ORV_MY_HOST"), std::atoi(text("ORV_MY_PORT").c_str()), text("ORV_MY_USER"),
            text("ORV_MY_PASSWORD")};
  }
  bool Usable() const { return !Host.empty() && Port > 0 && !User.empty(); }

  db::TDbConnectParams Params(const std::string& Database) const {
    db::TDbConnectParams params;
    params.Provider = db::TDbProvider::dpMySQL;
    params.Host = Host;
    params.Port = Port;
    params.User = User;
    params.Password = Password;
    params.Database = Database;
    return params;
  }
};

} // namespace orv::bench
