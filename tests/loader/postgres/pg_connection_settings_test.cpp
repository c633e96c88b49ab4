/*
 * Checks how PostgreSQL connection settings are built, validated and handed on. Settings come from
 * Create, from environment variables or from a TPGConnection; Validate and ValidateForRun then
 * judge them, and ConnectParams turns them into driver parameters. The tests compare plain values
 * and message texts and open no connection. Tests that set environment variables use the fixture
 * class, because the environment is shared by the whole process.
 */
#include "loader/postgres/pg_connection_settings.h"

#include "model/model_classes.h"
#include "model/pg_connection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace orv {

using PostgreSQL::Load::ConnectParams;
using PostgreSQL::Load::ParseSSLMode;
using PostgreSQL::Load::SettingsFromConnection;
using PostgreSQL::Load::SSLModeName;

// Fixture for tests that call setenv: a variable left behind would reach every later test of the
// same process that reads the environment.
class PostgreSQLSettingsEnvTest : public ::testing::Test {
protected:
  // Runs after a failed assertion too, so the variables go either way. A test that sets a further
  // variable needs its name added to this list.
  void TearDown() override {
    for (const char* name : {"PGHOST", "PGPORT", "PGDATABASE", "PGUSER", "PGPASSWORD",
                             "PGSSLMODE", "PGCONNECT_TIMEOUT", "SQLLARCH_PG_COMMAND_TIMEOUT"})
      ::unsetenv(name);
  }
};

TEST(PostgreSQLSettings, CreateTrimsAllButThePassword) {
  // The blank database name shows that trimming can leave an empty text, which Create accepts.
  // Blanks in a password may be part of it, so that one argument keeps them.
  const auto settings = TPostgreSQLConnectionSettings::Create(
      " db1 ", 5433, " ", " sa ", " secret ", TPostgreSQLSSLMode::pgsslDisable);
  EXPECT_EQ(settings.FHost, "db1");
  EXPECT_EQ(settings.FDatabaseName, "");
  EXPECT_EQ(settings.FUserName, "sa");
  EXPECT_EQ(settings.FPassword, " secret ");
  // Create takes no time-outs as arguments here; 15 and 30 seconds are the defaults it leaves in
  // place.
  EXPECT_EQ(settings.FConnectionTimeoutSeconds, 15);
  EXPECT_EQ(settings.FCommandTimeoutSeconds, 30);
  // The form is host:port/database, and the slash stays when the database name is empty.
  EXPECT_EQ(settings.DisplayTarget(), "db1:5433/");
}

TEST(PostgreSQLSettings, ValidateStopsAtTheFirstFailingRule) {
  // A fresh valid object for each case, so that one broken field does not leak into the next. Its
  // database and password are empty, which Validate accepts.
  auto base = [] {
    return TPostgreSQLConnectionSettings::Create("h", 5432, "", "u", "",
                                                 TPostgreSQLSSLMode::pgsslDisable);
  };
  struct TCase {
    const char* What;
    TPostgreSQLConnectionSettings Settings;
    const char* Message;
  };
  std::vector<TCase> cases;
  cases.push_back({"valid", base(), ""});
  auto no_host = base();
  no_host.FHost.clear();
  // Port 0 breaks a second rule on purpose: getting the host message proves that the host is
  // checked before the port.
  no_host.FPort = 0;
  cases.push_back({"host first", no_host, "Enter the PostgreSQL server name or IP address."});
  // Both sides of the range 1 to 65535: 65536 is one too many, 0 one too few, and -1 stands for
  // negative numbers.
  for (int port : {65536, -1, 0}) {
    auto bad_port = base();
    bad_port.FPort = port;
    cases.push_back({"port", bad_port, "The PostgreSQL port must be between 1 and 65535."});
  }
  auto no_user = base();
  no_user.FUserName.clear();
  cases.push_back({"user", no_user, "Enter the PostgreSQL user name."});
  auto connect_timeout = base();
  connect_timeout.FConnectionTimeoutSeconds = 0;
  cases.push_back({"connect timeout", connect_timeout,
                   "The PostgreSQL connection timeout must be greater than zero."});
  auto command_timeout = base();
  command_timeout.FCommandTimeoutSeconds = -3;
  cases.push_back({"command timeout", command_timeout,
                   "The PostgreSQL command timeout must be greater than zero."});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The old text must be replaced even on success: for the valid case Validate has to leave the
    // message empty, not "stale".
    std::string message = "stale";
    // The expected result follows from the expected message: an empty one means valid settings.
    // IsConfigured must give the same answer as Validate.
    EXPECT_EQ(c.Settings.Validate(message), std::string(c.Message).empty());
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(c.Settings.IsConfigured(), std::string(c.Message).empty());
  }
}

TEST(PostgreSQLSettings, ARunLeavesPortZeroToLibpqButTheUsersValuesAreCheckedAsGiven) {
  auto settings = TPostgreSQLConnectionSettings::Create("h", 0, "", "u", "", TPostgreSQLSSLMode::pgsslDisable);
  std::string message;
  EXPECT_FALSE(settings.Validate(message));
  EXPECT_EQ(message, "The PostgreSQL port must be between 1 and 65535.");
  // The same settings that Validate has just refused pass here, because port 0 is the one value a
  // run treats differently.
  EXPECT_TRUE(settings.ValidateForRun(message)) << message;
  // The leniency covers 0 alone: 70000 is above 65535 and is refused with the same message as in
  // Validate.
  settings.FPort = 70000;
  EXPECT_FALSE(settings.ValidateForRun(message));
  EXPECT_EQ(message, "The PostgreSQL port must be between 1 and 65535.");
}

TEST(PostgreSQLSettings, SSLModeTexts) {
  // Parsing ignores case and surrounding blanks, an empty text means prefer, and "verifyca" is
  // accepted without its hyphen.
  const std::pair<const char*, TPostgreSQLSSLMode> cases[] = {
      {"disable", TPostgreSQLSSLMode::pgsslDisable}, {"allow", TPostgreSQLSSLMode::pgsslAllow},
      {"", TPostgreSQLSSLMode::pgsslPrefer},         {"Prefer", TPostgreSQLSSLMode::pgsslPrefer},
      {"require", TPostgreSQLSSLMode::pgsslRequire}, {"verifyca", TPostgreSQLSSLMode::pgsslVerifyCA},
      {" Verify-Full ", TPostgreSQLSSLMode::pgsslVerifyFull},
  };
  for (const auto& [text, mode] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseSSLMode(text), mode);
  }
  // A try block instead of EXPECT_THROW, since the message is checked as well. It quotes the input
  // untrimmed, hence two blanks after the colon: one from the message, one from " strict ".
  try {
    ParseSSLMode(" strict ");
    FAIL() << "strict was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Unsupported PostgreSQL SSL mode:  strict ");
  }
  // The name carries an "sm" prefix and no hyphen, so it differs from the spelling libpq uses for
  // sslmode, "verify-ca".
  EXPECT_EQ(SSLModeName(TPostgreSQLSSLMode::pgsslVerifyCA), "smVerifyCA");
  EXPECT_THROW(SSLModeName(static_cast<TPostgreSQLSSLMode>(6)), std::out_of_range);
}

TEST_F(PostgreSQLSettingsEnvTest, FromEnvironment) {
  ::setenv("PGHOST", "  pg.local ", 1);
  ::setenv("PGPORT", " abc ", 1);
  ::setenv("PGUSER", "u", 1);
  ::setenv("PGPASSWORD", " pw", 1);
  ::setenv("PGSSLMODE", " Verify-Full ", 1);
  ::setenv("PGCONNECT_TIMEOUT", "7", 1);
  auto settings = TPostgreSQLConnectionSettings::FromEnvironment();
  EXPECT_EQ(settings.FHost, "pg.local");
  // A port that is no number falls back to 5432 instead of failing.
  EXPECT_EQ(settings.FPort, 5432);
  EXPECT_EQ(settings.FPassword, " pw");
  EXPECT_EQ(settings.FSSLMode, TPostgreSQLSSLMode::pgsslVerifyFull);
  EXPECT_EQ(settings.FConnectionTimeoutSeconds, 7);
  EXPECT_EQ(settings.FCommandTimeoutSeconds, 30);

  ::setenv("PGPORT", "0", 1);
  ::setenv("SQLLARCH_PG_COMMAND_TIMEOUT", "-1", 1);
  // Read again from the environment: the variables set earlier still apply, only the port and the
  // command time-out have changed.
  settings = TPostgreSQLConnectionSettings::FromEnvironment();
  std::string message;
  // "0" is a number and so is kept, unlike "abc". The same holds for -1 below: reading does not
  // check ranges, Validate does.
  EXPECT_EQ(settings.FPort, 0);
  EXPECT_EQ(settings.FCommandTimeoutSeconds, -1);
  EXPECT_FALSE(settings.Validate(message));
  EXPECT_EQ(message, "The PostgreSQL port must be between 1 and 65535.");
  // Opening a connection leaves port 0 to libpq (its default or PGPORT); the command timeout is
  // what is refused there.
  EXPECT_FALSE(settings.ValidateForRun(message));
  EXPECT_EQ(message, "The PostgreSQL command timeout must be greater than zero.");

  ::setenv("PGSSLMODE", " strict ", 1);
  // Unlike an unreadable port, an unknown SSL mode has no fallback and stops the reading with an
  // exception.
  EXPECT_THROW(TPostgreSQLConnectionSettings::FromEnvironment(), std::invalid_argument);
}

TEST(PostgreSQLSettings, FromConnectionDescription) {
  RegisterModelClasses();
  TPGConnection connection;
  connection.SetServerName(" db ");
  connection.Port = 6000;
  connection.SetUserName("u");
  connection.SetConnectionTimeOut(99);
  connection.UseSSL = true;
  connection.CA = "/etc/ca.pem";
  auto settings = SettingsFromConnection(connection);
  EXPECT_EQ(settings.FHost, "db");
  EXPECT_EQ(settings.FPort, 6000);
  EXPECT_EQ(settings.FSSLMode, TPostgreSQLSSLMode::pgsslRequire);
  // The 99 seconds set on the connection are not taken over; the default of 15 stays.
  EXPECT_EQ(settings.FConnectionTimeoutSeconds, 15);
  // The connection's command time-out (180 s unless set), which every statement of the session
  // and every lock wait keeps to.
  EXPECT_EQ(settings.FCommandTimeoutSeconds, 180);
  connection.SetCommandTimeout(7);
  // The settings are a snapshot of the connection's values, so each change needs a new call of
  // SettingsFromConnection.
  EXPECT_EQ(SettingsFromConnection(connection).FCommandTimeoutSeconds, 7);
  EXPECT_EQ(PostgreSQL::Load::ConnectParams(SettingsFromConnection(connection), "d", "a").Option("statement_timeout"),
            "7");
  connection.UseSSL = false;
  EXPECT_EQ(SettingsFromConnection(connection).FSSLMode, TPostgreSQLSSLMode::pgsslDisable);
}

// Every mode that asks for TLS is verified TLS with the given CA; none falls back to plain text.
TEST(PostgreSQLSettings, TlsAskedForIsAlwaysVerified) {
  // Allow counts as not asking for TLS and maps to tmDisable, while prefer, which libpq would let
  // fall back, is raised to tmVerifyFull.
  const std::pair<TPostgreSQLSSLMode, db::TDbTlsMode> cases[] = {
      {TPostgreSQLSSLMode::pgsslDisable, db::TDbTlsMode::tmDisable},
      {TPostgreSQLSSLMode::pgsslAllow, db::TDbTlsMode::tmDisable},
      {TPostgreSQLSSLMode::pgsslPrefer, db::TDbTlsMode::tmVerifyFull},
      {TPostgreSQLSSLMode::pgsslRequire, db::TDbTlsMode::tmVerifyFull},
      {TPostgreSQLSSLMode::pgsslVerifyCA, db::TDbTlsMode::tmVerifyFull},
      {TPostgreSQLSSLMode::pgsslVerifyFull, db::TDbTlsMode::tmVerifyFull},
  };
  for (const auto& [mode, tls] : cases) {
    SCOPED_TRACE(SSLModeName(mode));
    auto settings = TPostgreSQLConnectionSettings::Create("h", 5432, "d", "u", "p", mode);
    // Set for every mode, so that the missing sslrootcert option of the two plain modes is due to
    // the mode and not to an empty path.
    settings.FSSLRootCert = "/ca.pem";
    const db::TDbConnectParams params = ConnectParams(settings, "d", "app");
    EXPECT_EQ(params.Tls, tls);
    EXPECT_EQ(params.Option("sslrootcert").has_value(), tls == db::TDbTlsMode::tmVerifyFull);
    EXPECT_EQ(params.Option("application_name").value_or(""), "app");
  }
}

} // namespace orv
