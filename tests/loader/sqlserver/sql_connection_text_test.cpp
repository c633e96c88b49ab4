// The texts a SQL Server connection is made of: version classes, quoting, the FreeTDS
// connection string with TLS verification, the OLE DB string and the connect-error wording.

#include "loader/sqlserver/sql_connection_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"

#include "db/db_error.h"
#include "db/odbc_connection_string.h"
#include "model/sql_connection.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The leading number of the version picks the class, and the edition text settles whether the
// server is Azure: "12.0.2000.8" is svAZ12 with "SQL Azure", while "12.0.6024.0" is sv14 with
// "Standard Edition". A blank before the number is skipped. A number above the known ones (18), a
// text such as "v15" and an empty version all give svNA.
TEST(SQLServerVersionTest, ProductVersionAndEditionGiveTheVersionClass) {
  struct TCase {
    const char* Version;
    const char* Edition;
    TSQLServerVersion Expected;
    bool Azure;
  } cases[] = {
      {"16.0.4135.4", "Developer Edition (64-bit)", TSQLServerVersion::sv22, false},
      {"12.0.2000.8", "SQL Azure", TSQLServerVersion::svAZ12, true},
      {"11.0.9000.5", "Microsoft Azure SQL Edge", TSQLServerVersion::svAZ, true},
      {"12.0.6024.0", "Standard Edition", TSQLServerVersion::sv14, false},
      {"15.0.2000.5", "Express Edition", TSQLServerVersion::sv19, false},
      {"17.0.100.1", "Enterprise Edition", TSQLServerVersion::sv25, false},
      {" 8.00.2039", "Standard Edition", TSQLServerVersion::sv8, false},
      {"18.0.1.1", "Enterprise Edition", TSQLServerVersion::svNA, false},
      {"v15", "Enterprise Edition", TSQLServerVersion::svNA, false},
      {"", "", TSQLServerVersion::svNA, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Version);
    // Declared inside the loop, so a true from an Azure row cannot carry over into the next one.
    bool azure = false;
    EXPECT_EQ(ClassifySQLServerVersion(c.Version, c.Edition, azure), c.Expected);
    EXPECT_EQ(azure, c.Azure);
  }
  EXPECT_EQ(SQLServerVersionText(TSQLServerVersion::svAZ12), "Windows Azure SQL Database V12");
  EXPECT_EQ(SQLServerVersionText(TSQLServerVersion::sv14), "SQL Server 2014");
  EXPECT_EQ(ADODriverTypeText(TADODriverType::adtMSOLEDB), "Microsoft OLE DB");
}

// Set membership is no comparison of product numbers: svAZ12 reports version 12 and still belongs
// to vs22AndLater. A set for on-premises servers leaves it out, and the older svAZ is found only
// in a set that includes it by name.
TEST(SQLServerVersionTest, AzureTwelveIsInTheLaterSetsButInNoOnPremisesSet) {
  EXPECT_TRUE(InVersionSet(TSQLServerVersion::svAZ12, TSQLVersionSet::vs22AndLater));
  EXPECT_FALSE(InVersionSet(TSQLServerVersion::svAZ12, TSQLVersionSet::vs11OnPremises));
  EXPECT_FALSE(InVersionSet(TSQLServerVersion::svAZ, TSQLVersionSet::vs10AndLater));
  EXPECT_TRUE(InVersionSet(TSQLServerVersion::svAZ, TSQLVersionSet::vs10AndLaterWithAZ));
  EXPECT_FALSE(InVersionSet(TSQLServerVersion::sv19, TSQLVersionSet::vs22OnPremises));
}

// In brackets only the closing bracket is doubled, and in a literal only the single quote. Double
// quotes, backticks and line breaks therefore pass through unchanged.
TEST(SQLServerTextTest, NamesAndLiteralsAreQuotedByTheTSqlRule) {
  EXPECT_EQ(QuoteSQLServerName("a]b"), "[a]]b]");
  EXPECT_EQ(QuoteSQLServerObject("dbo", "Zero]Def"), "[dbo].[Zero]]Def]");
  // The N prefix makes this a Unicode literal, so characters outside the database's code page are
  // kept.
  EXPECT_EQ(SQLServerLiteral("O'Brien"), "N'O''Brien'");
  EXPECT_EQ(QuoteSQLServerObject("a\"`'", "x\ny"), "[a\"`'].[x\ny]");
  // A catalog name with a NUL in it is refused, naming it; so is an empty one.
  try {
    // The length 3 is given because a string built from the bare pointer would end at the NUL and
    // hold the valid name "t", which would be quoted without complaint.
    QuoteSQLServerObject("dbo", std::string("t\0x", 3));
    ADD_FAILURE() << "a NUL character was quoted";
  } catch (const db::EDbError& e) {
    // The message must show the NUL as a visible backslash and zero: the text looked for is "t\0x"
    // with its double quotes.
    EXPECT_NE(std::string(e.what()).find("\"t\\0x\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(QuoteSQLServerName(""), db::EDbError);
  EXPECT_THROW(SQLServerLiteral(std::string("a\0b", 3)), db::EDbError);
}

// An empty User selects Windows sign-in. The database is fixed to "Sales", so a test that needs
// another one sets it after this call.
static void Describe(TSQLConnection& info, const std::string& Server, const std::string& User,
                     const std::string& Password) {
  info.SetServerName(Server);
  info.SetDatabase("Sales");
  info.SetUseWinAuth(User.empty());
  info.SetUserName(User);
  info.SetPassword(Password);
}

TEST(SQLServerTextTest, AnEncryptedDescriptionAsksFreeTDSToVerifyTheServer) {
  TSQLConnection info;
  // The server is given in SQL Server's "host,port" notation and must come out as two keywords.
  // The password holds a brace and a semicolon, the two characters that could end a braced value
  // early.
  Describe(info, "db.example.com,14330", "sa", "p};w=x");
  info.Encrypt = true;
  const std::string text =
      db::BuildOdbcConnectionString(BuildSQLServerConnectParams(info, {}));
  // The searched texts include the closing brace and semicolon, so a longer value with the same
  // beginning does not match.
  EXPECT_NE(text.find("Server={db.example.com};Port={14330};"), std::string::npos) << text;
  EXPECT_NE(text.find("Encryption={require};"), std::string::npos) << text;
  EXPECT_NE(text.find("ca file={system};"), std::string::npos) << text;
  // A valid chain alone would accept a certificate issued to another host; this keyword ties it to
  // the server's name.
  EXPECT_NE(text.find("check certificate hostname={yes};"), std::string::npos) << text;
  // The password cannot end its braces and add a keyword of its own.
  EXPECT_NE(text.find("PWD={p}};w=x};"), std::string::npos) << text;
  EXPECT_NE(text.find("APP={sqllarch};"), std::string::npos) << text;

  // An sslrootcert option takes the place of the "system" value seen above.
  const std::string with_ca = db::BuildOdbcConnectionString(
      BuildSQLServerConnectParams(info, {{"sslrootcert", "/etc/ssl/our-ca.pem"}}));
  EXPECT_NE(with_ca.find("ca file={/etc/ssl/our-ca.pem};"), std::string::npos) << with_ca;

  // Only the flag changes on the same description, so the missing keywords are due to it alone.
  info.Encrypt = false;
  const std::string plain = db::BuildOdbcConnectionString(BuildSQLServerConnectParams(info, {}));
  EXPECT_EQ(plain.find("Encryption"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("ca file"), std::string::npos) << plain;
}

// With no ",port" in the server text the port stays 0, and the instance name remains part of the
// host.
TEST(SQLServerTextTest, WindowsSignInWithoutUserUsesTheSessionTicket) {
  TSQLConnection info;
  Describe(info, R"(host\SQLEXPRESS)", "", "");
  const db::TDbConnectParams params = BuildSQLServerConnectParams(info, {});
  EXPECT_EQ(params.Host, R"(host\SQLEXPRESS)");
  EXPECT_EQ(params.Port, 0);
  EXPECT_EQ(params.Option("odbc:Trusted_Connection"), "Yes");
  EXPECT_TRUE(params.User.empty());
}

TEST(SQLServerTextTest, EntraSignInKindsAreRefusedNamingTheServer) {
  TSQLConnection info;
  Describe(info, "az.database.windows.net", "u@x.com", "pw");
  // The same description passes with its plain SQL sign-in, so the refusal below comes from the
  // changed AuthType.
  EXPECT_FALSE(SQLServerAuthRefusal(info).has_value());
  info.SetAuthType(static_cast<int32_t>(TSQLAuthType::satADPassword));
  const std::optional<std::string> refusal = SQLServerAuthRefusal(info);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_NE(refusal->find("Active Directory Password"), std::string::npos);
  EXPECT_NE(refusal->find("az.database.windows.net"), std::string::npos);
  // The settings are kept as they were.
  EXPECT_EQ(info.AuthMode(), TSQLAuthType::satADPassword);

  TSQLPhysicalConnect connect;
  // Opening must run the same check and hand its text on unaltered.
  EXPECT_FALSE(connect.OpenConnection(&info));
  EXPECT_EQ(connect.ErrorMsg(), *refusal);
}

// Values stand in double quotes with inner ones doubled: p;w" becomes "p;w""". An empty password
// or database drops its keyword, and an unknown driver or AuthType 4 gives no string at all.
// Persist Security Info=False keeps the provider from handing the password back once connected.
TEST(SQLServerTextTest, TheOleDbStringQuotesEveryValueAndKeepsNoSecret) {
  struct TCase {
    TADODriverType Driver;
    int32_t AuthType;
    const char* User;
    const char* Password;
    const char* Database;
    const char* Expected;
  } cases[] = {
      {TADODriverType::adtUnknown, 1, "sa", "pw", "", ""},
      {TADODriverType::adtMSOLEDB, 4, "sa", "pw", "", ""},
      {TADODriverType::adtOLEDB, 0, "", "", "",
       R"(Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Data Source="srv")"},
      {TADODriverType::adtOLEDB, 1, "sa", "", "",
       R"(Provider=SQLOLEDB.1;Persist Security Info=False;User ID="sa";Data Source="srv")"},
      {TADODriverType::adtNative12, 1, "a\"b", "p;w\"", "Sa;les",
       R"(Provider=SQLNCLI11.1;Persist Security Info=False;User ID="a""b";Password="p;w""";Data Source="srv";Initial Catalog="Sa;les")"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    TSQLConnection info;
  Describe(info, "srv", c.User, c.Password);
    // Set after Describe, which has already chosen a database and a sign-in kind, so the row's
    // values have the last word.
    info.SetDatabase(c.Database);
    info.SetAuthType(c.AuthType);
    info.DriverType = c.Driver;
    EXPECT_EQ(GenerateSQLServerConnectionString(info), c.Expected);
  }
}

// Known causes are reworded and other messages pass unchanged. The match is case-sensitive, so "No
// such host is known" stays as it is, and a paused service wins over a host text in the same
// message. "OK" gives an empty text, and a blank database leaves out the ".db" part.
TEST(SQLServerTextTest, ConnectErrorsNameTheServer) {
  struct TCase {
    const char* Message;
    const char* Database;
    const char* Expected;
  } cases[] = {
      {"OK", "db", ""},
      {"x: could not open a connection to sql server", "db",
       "The Database Server srv.db was not found. Check your server name or IP address.|Error "
       "Message: x: could not open a connection to sql server"},
      {"no such host is known", " ",
       "The Database Server srv was not found. Check your server name or IP address.|Error "
       "Message: no such host is known"},
      {"No such host is known", "db", "No such host is known"},
      {"sql server service has been paused; no such host is known", "db",
       "sql server service has been paused; no such host is known"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_EQ(SQLServerConnectErrorText(c.Message, "srv", c.Database), c.Expected);
  }
}

// A last part with a dot counts as a file name and is cut off, so "/srv/sql.data" gives "/srv/".
// Without a dot it is a folder and gets the separator the path itself uses, backslash or slash.
// "None" and the empty path are returned untouched, since a separator would spoil the marker.
TEST(SQLServerTextTest, DefaultFoldersKeepTheServersSeparatorAndTheNoneMarker) {
  struct TCase {
    const char* Path;
    const char* Expected;
  } cases[] = {
      {R"(C:\Program Files\MSSQL\DATA\master.mdf)", R"(C:\Program Files\MSSQL\DATA\)"},
      {R"(D:\Data)", R"(D:\Data\)"},
      {"/var/opt/mssql/data/", "/var/opt/mssql/data/"},
      {"/var/opt/mssql/log/mastlog.ldf", "/var/opt/mssql/log/"},
      {"/srv/sql.data", "/srv/"},
      {"None", "None"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(NormaliseServerFolder(c.Path), c.Expected);
  }
}

} // namespace
} // namespace orv
