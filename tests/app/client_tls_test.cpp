// The TLS of a PostgreSQL side, as orvmain runs it: a project that asks for none leaves libpq's
// own default and environment in force (PGSSLMODE), as psql does; one that asks for TLS gets a
// verified line or none. Against the test server's role that may log in over TLS alone.

#include "app/run_services.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "project/project_classes.h"
#include "support/file_text.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv {
namespace {

class ClientTlsTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
  }

  int RunOrvmain(const std::vector<std::string>& Args, const std::string& Variables) {
    test::TUnattended how = InHome(Variables);
    how.Unset = {"PGSSLMODE", "PGSSLROOTCERT"};
    const test::TUnattendedRun run = test::RunOrvmain(Args, how);
    EXPECT_EQ(run.Signal, 0) << run.Command;
    return run.Status;
  }
  std::string StdErr() { return test::ReadText(FHome.Root() / "stderr.txt"); }
};

TEST_F(ClientTlsTest, AProjectWithoutTlsKeepsLibpqsSslModeAndOneWithTlsVerifiesTheServer) {
  ORV_REQUIRE_POSTGRES(server);
  const char* ca = std::getenv("ORV_PG_SSL_CA");
  if (!ca || !*ca)
    GTEST_SKIP() << "the PostgreSQL test server runs without TLS (no openssl)";
  test::TPgTestDatabase source(server, "orv_tls_src");
  test::TPgTestDatabase target(server, "orv_tls_tgt");
  // A role the server lets in over TLS alone (a hostssl-only rule).
  const std::string role = "orv_tls_" + std::to_string(::getpid());
  const std::string password = "tls-pass-" + std::to_string(::getpid());
  source.ExecAdmin("drop role if exists " + role);
  source.ExecAdmin("create role " + role + " login password '" + password + "' in role orv_ssl_only");
  struct TDropRole {
    const test::TPgTestDatabase& Db;
    std::string Role;
    ~TDropRole() {
      try {
        Db.ExecAdmin("drop role if exists " + Role);
      } catch (const std::exception&) {
        // A role left behind is dropped by the next run of this test.
      }
    }
  } drop_role{source, role};
  for (const test::TPgTestDatabase* db : {&source, &target})
    db->Exec("create table t (id integer primary key); grant select on t to " + role);

  auto project = [&](const std::string& Name, bool UseSsl, const std::string& Ca) {
    return SaveLiveProject(Name, "TPGConnection", server, source.Name(), target.Name(),
                           {.TargetUser = role, .Adjust = [&](TBaseProject& P) {
                              auto& compare = static_cast<TSchemaCompareProject&>(P);
                              compare.SourceConnection()->SetUserName(role);
                              for (TBaseConnection* side : {compare.SourceConnection(), compare.TargetConnection()}) {
                                auto& link = dynamic_cast<TLinkSettings&>(*side);
                                link.UseSSL = UseSsl;
                                link.CA = Ca;
                              }
                            }});
  };
  const std::string plain = project("TlsNone", false, "");
  const std::string verified = project("TlsVerified", true, ca);
  const std::string unverifiable = project("TlsNoCa", true, "");
  const std::string run = " SQLLARCH_USE_CLEAN_PG_LOADER=1 ORV_SRC_PASSWORD=" + test::ShellQuoted(password) +
                          " ORV_TGT_PASSWORD=" + test::ShellQuoted(password);
  struct TCase {
    const char* Name;
    std::string Project;
    std::string Variables;
    int Status;
    const char* Says;
  };
  const TCase cases[] = {
      // No TLS asked for: libpq's default ("prefer") and its environment decide, as for psql.
      {"libpq's default", plain, "", 0, ""},
      {"PGSSLMODE=require", plain, " PGSSLMODE=require", 0, ""},
      {"PGSSLMODE=disable", plain, " PGSSLMODE=disable", 2, "no encryption"},
      // TLS asked for: the server's certificate is checked, whatever PGSSLMODE says.
      {"UseSSL with the CA", verified, " PGSSLMODE=disable", 0, ""},
      {"UseSSL without the CA", unverifiable, "", 2, "certificate verify failed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RunOrvmain({"/Q:2", c.Project}, run + c.Variables), c.Status) << StdErr();
    EXPECT_NE(StdErr().find(c.Says), std::string::npos) << StdErr();
  }
}

// A MariaDB side that asks for no TLS leaves the [client] group of the option files in force,
// its TLS settings too, as the mariadb client does: a user the server lets in over TLS alone
// connects when ~/.my.cnf names the CA, and is refused without it.
TEST_F(ClientTlsTest, AMariaDBSideWithoutTlsKeepsTheOptionFilesTls) {
  ORV_REQUIRE_MARIADB(server);
  const char* ca = std::getenv("ORV_MY_SSL_CA");
  if (!ca || !*ca)
    GTEST_SKIP() << "the MariaDB test server runs without TLS (no openssl)";
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  const std::string user = "orv_tls_" + std::to_string(::getpid());
  const std::string password = "tls-pass-" + std::to_string(::getpid());
  source.Exec("CREATE USER '" + user + "'@'127.0.0.1' IDENTIFIED BY '" + password + "' REQUIRE SSL");
  source.AtEnd("DROP USER IF EXISTS '" + user + "'@'127.0.0.1'");
  for (const std::string& db : {source.Name, target.Name})
    source.Exec("GRANT SELECT ON `" + db + "`.* TO '" + user + "'@'127.0.0.1'");
  const std::string file = SaveLiveProject("MyTlsFromFile", "TMySQLConnection", server, source.Name, target.Name,
                                           {.TargetUser = user, .Adjust = [&](TBaseProject& P) {
                                              static_cast<TSchemaCompareProject&>(P).SourceConnection()->SetUserName(user);
                                            }});
  const std::string run = " ORV_SRC_PASSWORD=" + test::ShellQuoted(password) + " ORV_TGT_PASSWORD=" +
                          test::ShellQuoted(password);
  const fs::path option_file = fs::path(FHome.Env()("HOME").value_or("")) / ".my.cnf";
  fs::remove(option_file);
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, run), 2) << "over TLS alone: " << StdErr();
  { std::ofstream(option_file) << "[client]\nssl-ca=" << ca << "\nssl-verify-server-cert\n"; }
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, run), 0) << StdErr();
  fs::remove(option_file);
}

} // namespace
} // namespace orv
