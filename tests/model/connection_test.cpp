// Connection descriptions: authentication modes, change tracking, validation and files.

#include "model_test_support.h"

#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"

#include "core/class_registry.h"
#include "core/pf_xml.h"

#include <functional>

namespace orv {
namespace {

using test::TModelTest;

// Adds nothing to the base fixture. The file closes and reopens its unnamed namespace further
// down, and the later tests can still use this class because a translation unit has a single
// unnamed namespace per enclosing namespace.
class ConnectionTest : public TModelTest {};

TEST_F(ConnectionTest, SQLServerAuthenticationModes) {
  TSQLConnection fresh;
  EXPECT_EQ(fresh.AuthType(), 0);
  EXPECT_EQ(fresh.AuthMode(), TSQLAuthType::satWindows);
  EXPECT_FALSE(fresh.AuthRequiresUsername());
  EXPECT_FALSE(fresh.NeedsPassword());

  // The stored number decides only when it is a known mode: 4 gives satADPassword although the
  // flag is true. With 12 the flag decides, true giving Windows and false SQL Server, and -5 with
  // the flag set falls back to Windows as well.
  struct TCase {
    int32_t Value;
    bool WinAuth;
    TSQLAuthType Expected;
  } cases[] = {{12, true, TSQLAuthType::satWindows},
               {12, false, TSQLAuthType::satSqlServer},
               {4, true, TSQLAuthType::satADPassword},
               {-5, true, TSQLAuthType::satWindows}};
  for (const TCase& c : cases)
    EXPECT_EQ(TSQLConnection::LegacyAuthTypeToEnum(c.Value, c.WinAuth), c.Expected) << c.Value;

  // One object runs through the rest of the test, so each step starts from the state the last one
  // left.
  TSQLConnection c;
  c.SetUseWinAuth(false);
  // Cleared after SetUseWinAuth, so that what is read next comes from SetAuthType alone. With
  // Windows authentication off, -1 reads back as 1 and does not count as a change, while 7 does.
  c.ConnectDataChanged = false;
  c.SetAuthType(-1);
  EXPECT_EQ(c.AuthType(), 1);
  EXPECT_FALSE(c.ConnectDataChanged);
  c.SetAuthType(7);
  EXPECT_TRUE(c.ConnectDataChanged);
  EXPECT_EQ(c.DisplayAuthType(), -1) << "the dialog lists no access token";
  // Display numbers are dialog rows, not mode values. Mode 7 has no row and gives -1, so mode 8
  // moves up to row 7.
  c.SetAuthType(8);
  EXPECT_EQ(c.DisplayAuthType(), 7) << "the default Entra sign-in is the dialog's last row";
  c.SetAuthType(42);
  EXPECT_EQ(c.DisplayAuthType(), 1) << "an unknown mode reads as SQL Server sign-in";
}

TEST_F(ConnectionTest, AnOlderFileWithAnUnknownModeKeepsWindowsAuthentication) {
  TSQLConnection c;
  c.SetUseWinAuth(true);
  // The number must survive the round trip as it was written, not as the mode it maps to.
  // UseWinAuth has to travel with it, since LegacyAuthTypeToEnum needs the flag to turn 12 into
  // Windows.
  c.SetAuthType(12);
  TPFXML xml;
  const auto file = File("c.xml");
  ASSERT_TRUE(xml.SaveObjectToFile("Connection", file, &c));
  // Starts with AuthType 0, so a 12 read afterwards can only have come from the file.
  TSQLConnection back;
  ASSERT_TRUE(xml.LoadObjectFromFile("Connection", file, &back)) << xml.LastError();
  EXPECT_EQ(back.AuthType(), 12);
  EXPECT_EQ(back.AuthMode(), TSQLAuthType::satWindows);
}

TEST_F(ConnectionTest, WritersTrackChanges) {
  TMySQLConnection c;
  c.SetServerName("db1");
  // The first SetServerName is only preparation. Clearing the flag here lets the next call show
  // that writing an equal value is no change.
  c.ConnectDataChanged = false;
  c.SetServerName("db1");
  EXPECT_FALSE(c.ConnectDataChanged);
  c.SetServerName("DB1");
  EXPECT_TRUE(c.ConnectDataChanged) << "letter case counts";
  // The three password steps depend on their order: an empty password leaves a fresh PasswordSet
  // false, "pw" turns it on, and the second empty one must not turn it off again.
  c.SetPassword("");
  EXPECT_FALSE(c.PasswordSet);
  c.SetPassword("pw");
  EXPECT_TRUE(c.PasswordSet);
  c.SetPassword("");
  EXPECT_TRUE(c.PasswordSet) << "never cleared by a writer";
}

TEST_F(ConnectionTest, TimeOutsAndCopies) {
  TPGConnection c;
  // Zero is not kept as "no limit": it reads back as 180, and the copy below reports the same.
  c.SetCommandTimeout(0);
  EXPECT_EQ(c.CommandTimeout(), 180);
  c.SetDatabase("shop");
  // Differs from the 5432 a new TPGConnection starts with, so the check on the copy proves that
  // the port was carried over.
  c.Port = 6543;
  // The member can be set on this type, but Assign leaves it behind. The published names listed
  // for PostgreSQL further down have no HUser either, while those for MySQL do.
  c.HUser = "tunnel";
  TPGConnection copy;
  copy.Assign(&c);
  EXPECT_EQ(copy.CommandTimeout(), 180);
  EXPECT_EQ(copy.Database(), "shop");
  EXPECT_EQ(copy.Port, 6543);
  EXPECT_EQ(copy.HUser, "") << "PostgreSQL has no tunnel user";
  EXPECT_EQ(copy.GetLoadType(), TLoadType::ltPostgres);
  EXPECT_TRUE(copy.IsLoadTypeConsistent());
}

TEST_F(ConnectionTest, SchemaListsAreAlwaysSafeLiterals) {
  // Names that already have their quotes are not quoted twice, and a lone quote is doubled: o'hara
  // becomes 'o''hara'. In the row starting with a', the comma stands between two quotes and does
  // not split the list, so the whole text comes out as one literal with its three inner quotes
  // doubled.
  struct TCase {
    std::string Stored, Expected;
  } cases[] = {
      {"", ""},
      {"dbo,sales", "'dbo','sales'"},
      {"'dbo','sales'", "'dbo','sales'"},
      {"'dbo',sales", "'dbo','sales'"},
      {"o'hara", "'o''hara'"},
      {"a','b') OR 1=1 --", "'a'',''b'') OR 1=1 --'"},
      // Blanks after the commas, as people type lists, belong to no name.
      {"dbo, sales", "'dbo','sales'"},
      {"'dbo', 'sales'", "'dbo','sales'"},
      {" 'dbo' ,sales ", "'dbo','sales'"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    TSQLConnection conn;
    // Only the pair of setter and getter is checked, so the test holds whether the quoting is done
    // on writing or on reading.
    conn.SetSchemaToInclude(c.Stored);
    EXPECT_EQ(conn.GetSchemaToInclude(), c.Expected);
  }
}

TEST_F(ConnectionTest, ValidationPerKind) {
  TSQLConnection sql;
  // The argument of Validate tells whether a database is required too: the same server-only
  // connection passes with false and fails with true.
  sql.SetServerName("srv");
  EXPECT_TRUE(sql.Validate(false)) << "Windows authentication needs no user";
  EXPECT_FALSE(sql.Validate(true)) << "a load needs the database";
  // From here a user is required. The details are then added step by step, so the last failure can
  // only be due to the password.
  sql.SetAuthType(1);
  EXPECT_FALSE(sql.Validate(false));
  sql.SetUserName("sa");
  sql.SetDatabase("shop");
  EXPECT_FALSE(sql.Validate(true)) << "no password given";
  sql.SetPassword("pw");
  EXPECT_TRUE(sql.Validate(true));

  TOracleConnection ora;
  // With this style the alias alone is enough. Switching the same object to octBasic fails,
  // because it has neither server nor service name yet.
  ora.ConnectStyle = TOraConnectType::octTNS;
  ora.NetworkAlias = "ORCL";
  EXPECT_TRUE(ora.Validate(true));
  ora.ConnectStyle = TOraConnectType::octBasic;
  EXPECT_FALSE(ora.Validate(true));
  ora.SetServerName("host");
  ora.ServiceName = "svc";
  ora.AuthType = 1;
  EXPECT_TRUE(ora.Validate(true)) << "the operating system authenticates";
  // Server, service and default port stay as they were, so the failure comes from the missing
  // login that AuthType 1 did not need.
  ora.AuthType = 0;
  EXPECT_FALSE(ora.Validate(true));
  EXPECT_EQ(ora.DisplayName(), "host:svc");

  TMySQLConnection my;
  my.SetServerName("h");
  my.SetUserName("u");
  my.SetDatabase("d");
  // Zero is accepted here, whereas an Oracle connection of the basic style reports it as a missing
  // port. MySQL also validates without a password, unlike SQL Server sign-in above.
  my.Port = 0;
  EXPECT_TRUE(my.Validate(false)) << "port 0 is the option file's port or the library's default";
  my.Port = 3306;
  EXPECT_TRUE(my.Validate(true));
  EXPECT_EQ(my.DisplayName(), "h:d");

  TPGConnection pg;
  pg.SetServerName("h");
  pg.SetUserName("u");
  pg.Port = 0;
  EXPECT_TRUE(pg.Validate(false)) << "the port plays no part";
}

// An Oracle side that does not validate says which detail it lacks: the password of a
// password login (an Oracle side has no database to be empty), and so on in order.
TEST_F(ConnectionTest, AnOracleSideNamesTheDetailItLacks) {
  // Edit spoils one detail of an otherwise complete connection, and Missing is the property name
  // expected in return, or an empty text when nothing is lacking.
  struct TCase {
    const char* Label;
    std::function<void(TOracleConnection&)> Edit;
    const char* Missing;
  };
  // A user name of one blank counts as no user. The alias row keeps server, port and service
  // filled in, yet reports NetworkAlias, because the connect style decides which details are
  // looked at.
  const TCase cases[] = {
      {"complete", [](TOracleConnection&) {}, ""},
      {"no password", [](TOracleConnection& C) { C.SetPassword(""); }, "Password"},
      {"no user", [](TOracleConnection& C) { C.SetUserName(" "); }, "UserName"},
      {"the system authenticates", [](TOracleConnection& C) { C.SetPassword(""), C.AuthType = 1; }, ""},
      {"no service", [](TOracleConnection& C) { C.ServiceName.clear(); }, "ServiceName"},
      {"no port", [](TOracleConnection& C) { C.Port = 0; }, "Port"},
      {"no server", [](TOracleConnection& C) { C.SetServerName(""); }, "ServerName"},
      {"no alias", [](TOracleConnection& C) { C.ConnectStyle = TOraConnectType::octTNS; }, "NetworkAlias"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    TOracleConnection ora;
    ora.ConnectStyle = TOraConnectType::octBasic;
    ora.SetServerName("host");
    ora.Port = 1521;
    ora.ServiceName = "svc";
    ora.SetUserName("hr");
    ora.SetPassword("pw");
    // Must run after all the details are set, or the lines above would fill in again what the row
    // takes away.
    c.Edit(ora);
    EXPECT_EQ(ora.MissingDetail(), c.Missing);
    // Ties the two methods together: an empty Missing starts with the terminating zero, so
    // Validate has to succeed exactly when no detail is named.
    EXPECT_EQ(ora.Validate(true), *c.Missing == '\0');
  }
  // Neither password nor database is set here, and the database is the one reported. An Oracle
  // login in that position would name its password.
  TMySQLConnection my;
  my.SetServerName("h");
  my.SetUserName("u");
  EXPECT_EQ(my.MissingDetail(), "Database");
}

TEST_F(ConnectionTest, SnapshotNamesWithSpacesFindTheirUnderscoredFile) {
  // The braces around the stream close it at once, so the file exists on disk before Validate
  // looks for it.
  const auto underscored = File("my_shop.snp");
  { std::ofstream(underscored) << "x"; }
  TSnapshotConnection snap;
  EXPECT_FALSE(snap.Validate(false));
  // No file has this name. Validate finds the one with underscores and stores that path back in
  // Filename, so a validated object may hold a different name than it was given.
  snap.Filename = File("my shop.snp").string();
  EXPECT_TRUE(snap.Validate(true));
  EXPECT_EQ(snap.Filename, underscored.string());
  snap.Filename = File("missing file.snp").string();
  EXPECT_FALSE(snap.Validate(true));

  // The caption follows the server and database, not the file. The server is shown with a capital
  // first letter and the rest in lower case: sERVER becomes Server.
  EXPECT_EQ(snap.DisplayName(), "No Snapshot:Check Project");
  snap.SetServerName("sERVER");
  EXPECT_EQ(snap.DisplayName(), "Snapshot Server:(None)");
  snap.SetDatabase("shop");
  EXPECT_EQ(snap.DisplayName(), "Snapshot of Server:shop");
}

TEST_F(ConnectionTest, DefaultKindsByAllowedConnections) {
  // The answer is a class name, the same form that FindClass takes in the table test below.
  EXPECT_EQ(TBaseConnection::GetDefaultTypeAsStr(TAllowedConnectType::actSSMySQL),
            "TSQLConnection");
  EXPECT_EQ(TBaseConnection::GetDefaultTypeAsStr(TAllowedConnectType::actMySQLOra),
            "TMySQLConnection");
  EXPECT_EQ(TBaseConnection::GetDefaultTypeAsStr(TAllowedConnectType::actAllOra),
            "TOracleConnection");
  EXPECT_EQ(TBaseConnection::GetDefaultTypeAsStr(TAllowedConnectType::actPostgres),
            "TPGConnection");
}

TEST_F(ConnectionTest, PasswordsAreNeverSavedInClear) {
  TMySQLConnection c;
  // The three passwords share the word Secret, so a single search of the file covers them all.
  c.SetPassword("Secret-1");
  c.PPassword = "Secret-2";
  c.HPassword = "Secret-3";
  TPFXML xml;
  const auto file = File("my.xml");
  ASSERT_TRUE(xml.SaveObjectToFile("Connection", file, &c));
  const std::string text = ReadText(file);
  EXPECT_EQ(text.find("Secret"), std::string::npos) << text;
  // Shows that the password element was really written. Without this check the search above would
  // also pass on a file that left the passwords out.
  EXPECT_NE(text.find("<Password>!"), std::string::npos);
  TMySQLConnection back;
  ASSERT_TRUE(xml.LoadObjectFromFile("Connection", file, &back));
  EXPECT_EQ(back.Password(), "Secret-1");
  EXPECT_EQ(back.PPassword, "Secret-2");
  EXPECT_EQ(back.HPassword, "Secret-3");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Joins the names in published order with one blank between them. The separator goes before every
// name but the first, so there is no blank at either end and the result can be compared as a
// whole.
std::string PublishedNameList(const TObject& Object) {
  std::string names;
  for (const TPropInfo* p : Object.ClassType().PublishedProperties())
    names += (names.empty() ? "" : " ") + p->Name();
  return names;
}

// The published properties of each kind are the project file's form of a connection: their
// names and order, the kind each reports, its quotes, its port and its short caption.
TEST_F(ConnectionTest, EachKindHasItsFileFormQuotesAndDefaults) {
  // The inherited names come first in each kind, followed by its own. Adding, renaming or moving a
  // published property changes this text and with it the saved form of a connection.
  const std::string base = "ServerName UserName Password SavePassword SchemaToInclude LoadType "
                           "Encrypt ConnectionTimeOut CommandTimeout ActualVersion UseCompression";
  // Each row owns its connection through a unique_ptr and cannot be copied, which is why the loop
  // takes the rows by reference.
  struct TCase {
    std::unique_ptr<TBaseConnection> Connection;
    std::string Own;
    TConnectType Type;
    std::string TypeText, Left, Right;
    TLoadType Load;
  };
  TCase cases[] = {
      {std::make_unique<TSQLConnection>(),
       "UseWinAuth IsAzure Database DriverType LoadSystemDatabases AuthType AppHandle",
       TConnectType::ctSQLServer, "SQL Server", "[", "]", TLoadType::ltSQLServer},
      {std::make_unique<TOracleConnection>(),
       "Port Role ConnectStyle ServiceName NameAsSID AuthType UseProxy ProxyType ProxyClient "
       "ProxyPassword NetworkAlias InfoFromOracle",
       TConnectType::ctOracle, "Oracle", "\"", "\"", TLoadType::ltOracle},
      {std::make_unique<TMySQLConnection>(),
       "Database Port LoadSystemDatabases UseExternDLL UseEmbedded UseSSL CA Cert SSLKey "
       "CipherList UseTunnel URL PHost PPort PUser PPassword HUser HPassword AltProtocol",
       TConnectType::ctMySQL, "MySQL", "`", "`", TLoadType::ltMySQL},
      {std::make_unique<TPGConnection>(),
       "Database Port UseSSL CA Cert SSLKey CipherList UseTunnel URL PHost PPort PUser PPassword",
       TConnectType::ctPostgres, "Postgres", "\"", "\"", TLoadType::ltPostgres},
      {std::make_unique<TSnapshotConnection>(), "ConnectionType Filename Database",
       TConnectType::ctSnapshot, "", "", "", TLoadType::ltSQLServer},
  };
  for (const TCase& c : cases) {
    // Everything is asked through the base class, so the answers are those that code knowing only
    // TBaseConnection receives.
    const TBaseConnection& conn = *c.Connection;
    SCOPED_TRACE(conn.ClassName());
    EXPECT_EQ(PublishedNameList(conn), base + " " + c.Own);
    EXPECT_EQ(conn.ConnectType(), c.Type);
    EXPECT_EQ(conn.ConnectTypeAsStr(), c.TypeText);
    EXPECT_EQ(conn.LeftBracket(), c.Left);
    EXPECT_EQ(conn.RightBracket(), c.Right);
    EXPECT_EQ(conn.GetLoadType(), c.Load);
    // From here on the values do not depend on the kind: the five connections must start with the
    // same defaults.
    EXPECT_EQ(conn.ActualVersion, "Not Detected");
    EXPECT_EQ(conn.ConnectionTimeOut(), 180);
    EXPECT_EQ(conn.OvrCmdTimeout, 800);
    EXPECT_EQ(conn.MaxRecords, -1);
    EXPECT_EQ(conn.ExecScriptWorkflow, TExecScriptWorkflow::eswScriptBatch);
    EXPECT_NE(FindClass(conn.ClassName()), nullptr) << "registered for the project reader";
  }
  // SQL Server and snapshot connections are left out because they publish no Port.
  EXPECT_EQ(TOracleConnection().Port, 1521);
  EXPECT_EQ(TMySQLConnection().Port, 3306);
  EXPECT_EQ(TPGConnection().Port, 5432);
}

TEST_F(ConnectionTest, CaptionsAndWhoIsAskedForAPassword) {
  TSQLConnection sql;
  sql.SetServerName("srv");
  EXPECT_EQ(sql.DisplayName(), "srv");
  sql.SetDatabase("shop");
  EXPECT_EQ(sql.DisplayName(), "srv:shop");
  EXPECT_EQ(sql.ShortDisplayName(), "shop");
  // Sign-in mode 1 makes the connection ask for a password. Setting SavePassword stops that even
  // though no password has been entered.
  sql.SetAuthType(1);
  EXPECT_TRUE(sql.NeedsPassword()) << "SQL Server authentication without a saved password";
  sql.SetSavePassword(true);
  EXPECT_FALSE(sql.NeedsPassword());

  TOracleConnection tns;
  tns.ConnectStyle = TOraConnectType::octTNS;
  // With only an alias, the caption fills the second half with a fixed text. InfoFromOracle, once
  // known, replaces the whole caption and not just that half.
  tns.NetworkAlias = "ORCL";
  EXPECT_EQ(tns.DisplayName(), "ORCL:(Network Alias)");
  tns.InfoFromOracle = "Production (ORCL)";
  EXPECT_EQ(tns.DisplayName(), "Production (ORCL)");
  tns.ServiceName = "svc";
  EXPECT_EQ(tns.ShortDisplayName(), "svc");
  EXPECT_FALSE(tns.NeedsPassword()) << "an Oracle side is never asked";

  TSnapshotConnection snap;
  snap.Filename = "/tmp/a.snp";
  EXPECT_EQ(snap.ShortDisplayName(), "/tmp/a.snp");
  EXPECT_FALSE(snap.NeedsPassword());

  // PostgreSQL has no mode to switch first: a new connection asks straight away, until
  // SavePassword is set.
  TPGConnection pg;
  EXPECT_TRUE(pg.NeedsPassword());
  pg.SetSavePassword(true);
  EXPECT_FALSE(pg.NeedsPassword());
}

} // namespace
} // namespace orv
