// Connections follow the client libraries' conventions, as psql and the mysql client do: what
// a description leaves empty comes from libpq's environment and files or from the [client]
// group of MariaDB's option file; an explicit value always wins; TLS without a CA file checks
// the server against the system's trusted roots.

#include "db/client_defaults.h"

#include "db/connection_factory.h"
#include "db/db_connection.h"
#include "db/db_error.h"

#include "support/db/db_test_helpers.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace orv {
namespace {

/// Sets environment variables for one test and restores what was there before.
class TEnvGuard {
public:
  void Set(const std::string& Name, const std::string& Value) {
    Remember(Name);
    ::setenv(Name.c_str(), Value.c_str(), 1);
  }
  void Unset(const std::string& Name) {
    Remember(Name);
    ::unsetenv(Name.c_str());
  }
  ~TEnvGuard() {
    for (const auto& [name, value] : FSaved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
  }

private:
  void Remember(const std::string& Name) {
    if (FSaved.count(Name))
      return;
    const char* value = std::getenv(Name.c_str());
    FSaved[Name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::map<std::string, std::optional<std::string>> FSaved;
};

void WriteFile(const fs::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
  ::chmod(Path.c_str(), 0600); // libpq ignores a password file others may read
}

std::string ReadFile(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ClientDefaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("orv-clientdefaults-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FDir);
    // Nothing of the machine's own settings may take part.
    for (const char* name : {"PGHOST", "PGHOSTADDR", "PGPORT", "PGUSER", "PGPASSWORD",
                             "PGDATABASE", "PGSERVICE", "PGSERVICEFILE", "PGPASSFILE",
                             "PGSSLROOTCERT", "MYSQL_HOST", "MYSQL_TCP_PORT", "MYSQL_PWD"})
      FEnv.Unset(name);
    FEnv.Set("HOME", FDir.string());
  }
  void TearDown() override { fs::remove_all(FDir); }

  /// Opens Params; the error text, empty on success.
  static std::string TryOpen(const db::TDbConnectParams& Params) {
    try {
      auto connection = db::CreateConnection(Params.Provider);
      connection->Open(Params);
      connection->ExecSQL("select 1");
      connection->Close();
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  fs::path FDir;
  TEnvGuard FEnv;
};

TEST_F(ClientDefaultsTest, PostgresTakesEmptyValuesFromItsEnvironmentAndFiles) {
  ORV_REQUIRE_POSTGRES(server);
  const std::string port = std::to_string(server.Port);
  WriteFile(FDir / "pgpass", server.Host + ":" + port + ":*:" + server.User + ":" +
                                 server.Password + "\n");
  WriteFile(FDir / "pg_service.conf", "[orvtest]\nhost=" + server.Host + "\nport=" + port +
                                          "\nuser=" + server.User + "\ndbname=" +
                                          server.Database + "\n");
  db::TDbConnectParams empty = test::PostgresParams(server);
  empty.Host.clear();
  empty.Port = 0;
  empty.User.clear();
  empty.Password.clear();
  empty.Database.clear();

  {
    SCOPED_TRACE("PG* variables and a password file");
    TEnvGuard env;
    env.Set("PGHOST", server.Host);
    env.Set("PGPORT", port);
    env.Set("PGUSER", server.User);
    env.Set("PGDATABASE", server.Database);
    env.Set("PGPASSFILE", (FDir / "pgpass").string());
    EXPECT_TRUE(db::ClientLibraryProvides(db::TDbProvider::dpPostgres, db::TClientValue::cvHost));
    EXPECT_EQ(TryOpen(empty), "");
  }
  {
    SCOPED_TRACE("a service and its file");
    TEnvGuard env;
    env.Set("PGSERVICEFILE", (FDir / "pg_service.conf").string());
    env.Set("PGSERVICE", "orvtest");
    env.Set("PGPASSFILE", (FDir / "pgpass").string());
    EXPECT_EQ(TryOpen(empty), "");
  }
  {
    SCOPED_TRACE("explicit values win over each");
    TEnvGuard env;
    env.Set("PGHOST", "host.invalid");
    env.Set("PGPORT", "1");
    env.Set("PGUSER", "nobody_here");
    env.Set("PGPASSWORD", "wrong");
    EXPECT_EQ(TryOpen(test::PostgresParams(server)), "");
    db::TDbConnectParams wrong = test::PostgresParams(server);
    wrong.Password = "not the password";
    env.Set("PGPASSWORD", server.Password);
    EXPECT_NE(TryOpen(wrong), "") << "the explicit wrong password must not be replaced";
  }
  EXPECT_FALSE(db::ClientLibraryProvides(db::TDbProvider::dpPostgres, db::TClientValue::cvUser));
}

TEST_F(ClientDefaultsTest, AConnectErrorNeverEchoesAPasswordTypedInAUri) {
  ORV_REQUIRE_POSTGRES(server);
  struct TCase {
    db::TDbProvider Provider;
    std::string Host;
  };
  const TCase cases[] = {
      {db::TDbProvider::dpPostgres, "postgresql://someone:TopSecret42@no.such.host.invalid"},
      {db::TDbProvider::dpMySQL, "mysql://someone:TopSecret42@no.such.host.invalid"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Host);
    db::TDbConnectParams params = test::PostgresParams(server);
    params.Provider = c.Provider;
    params.Host = c.Host;
    params.Port = 0;
    params.ConnectTimeout = 2;
    const std::string error = TryOpen(params);
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find("TopSecret42"), std::string::npos) << error;
  }
  EXPECT_EQ(db::HideSecret("at mysql://u:p4ss@h/db and pg://x@y", ""),
            "at mysql://u:***@h/db and pg://x@y");
}

TEST_F(ClientDefaultsTest, MariaDBTakesEmptyValuesFromTheClientGroupOfTheOptionFile) {
  ORV_REQUIRE_MARIADB(server);
  auto option_file = [&](int Port, const std::string& Password) {
    WriteFile(FDir / ".my.cnf", "[client]\nhost=" + server.Host + "\nport=" + std::to_string(Port) +
                                    "\nuser=" + server.User + "\npassword=" + Password + "\n");
  };
  option_file(server.Port, server.Password);
  EXPECT_TRUE(db::ClientLibraryProvides(db::TDbProvider::dpMySQL, db::TClientValue::cvUser));
  db::TDbConnectParams empty = test::MariaDBParams(server);
  empty.Host.clear();
  empty.Port = 0;
  empty.User.clear();
  empty.Password.clear();
  EXPECT_EQ(TryOpen(empty), "");

  db::TDbConnectParams wrong = test::MariaDBParams(server);
  wrong.Password = "not the password";
  EXPECT_NE(TryOpen(wrong), "") << "the explicit wrong password must not be replaced";

  option_file(1, "wrong");
  EXPECT_EQ(TryOpen(test::MariaDBParams(server)), "") << "explicit values win over the file";
}

TEST_F(ClientDefaultsTest, TlsWithoutACaFileVerifiesAgainstTheSystemRoots) {
  ORV_REQUIRE_MARIADB(server);
  const char* test_ca = std::getenv("ORV_MY_SSL_CA");
  if (!test_ca || !*test_ca)
    GTEST_SKIP() << "the MariaDB test server runs without TLS";
  const std::string system_roots = db::SystemTrustedRootsFile();
  // The machine's bundle with the test run's CA added, standing in for the system's roots.
  WriteFile(FDir / "bundle.pem", ReadFile(system_roots) + "\n" + ReadFile(test_ca));
  db::TDbConnectParams params = test::MariaDBParams(server);
  params.Tls = db::TDbTlsMode::tmVerifyFull;

  FEnv.Set("SSL_CERT_FILE", (FDir / "bundle.pem").string());
  EXPECT_EQ(db::SystemTrustedRootsFile(), (FDir / "bundle.pem").string());
  EXPECT_EQ(TryOpen(params), "");

  // The bundle without the test CA: the server's certificate is refused.
  WriteFile(FDir / "others.pem", ReadFile(system_roots));
  FEnv.Set("SSL_CERT_FILE", (FDir / "others.pem").string());
  EXPECT_NE(TryOpen(params), "");
}

} // namespace
} // namespace orv
