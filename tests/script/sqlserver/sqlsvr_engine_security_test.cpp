// The SQL Server engine's security objects: changed roles and users (and the server logins
// they use), changed column encryption keys and the security policies of a rebuilt table; and
// the ALTER LOGIN text a user's changed login gets.

#include "sqlsvr_engine_ops_fixture.h"
#include "sqlsvr_golden.h"

#include "script/sqlserver/sqlsvr_login_script.h"

#include "model/permission.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_user.h"

namespace orv::test {
namespace {

using S = TObjectStatus;

// A row reads as the action before the bar, the action after it, then source -> target. Each case
// expects at most one row, because ModifiedRole stops at the first step that applies.
TEST(SqlSvrEngineSecurity, RoleChangesTakeTheFirstStepThatApplies) {
  struct TCase {
    const char* Name;
    // Comma-terminated names of the changed properties, handed to the comparison result as they
    // stand. They are independent of the values the roles really hold.
    const char* Fields;
    // The target's only member. The source's is alice in each case, so "carol" makes the member
    // lists differ and "alice" makes them equal.
    const char* Member;
    const char* DefaultSchema;
    const char* Owner;
    TStrings Rows;
  };
  const TCase cases[] = {
      {"members only", "", "carol", "", "", {"tdNone|tdAlterRoleMember sales -> sales"}},
      // A new default schema is the only step taken, whatever else differs.
      {"default schema",
       "DefaultSchema,",
       "carol",
       "app",
       "bob",
       {"tdNone|tdAlterCommon sales -> sales"}},
      {"owner listed", "Principal,", "alice", "", "bob", {"tdAlterAuth|tdNone sales -> sales"}},
      {"owner not listed", "AppRole,", "alice", "", "bob", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new fixture for each case keeps the rows of one case out of the next.
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQL2005Role>(f.Source->Roles(), "", "sales");
    auto* target = AddNamed<TSQL2005Role>(f.Target->Roles(), "", "sales");
    source->Users().Add("alice");
    target->Users().Add(c.Member);
    // Only the source role gets the schema and owner, so a non-empty value makes the two sides
    // differ.
    source->DefaultSchema = c.DefaultSchema;
    source->SetPrincipal(c.Owner);
    // The owner step goes by the field list: the last two cases both set owner bob against equal
    // members, yet only the one listing "Principal," gives a tdAlterAuth row.
    f.Run().ModifiedRole(f.Result(source, target, S::osModified, c.Fields));
    EXPECT_EQ(f.Rows(), c.Rows);
  }
}

/// A user pair of SQL Server 2005 and later, each with its login "shop_login".
struct TUserFixture : TEngineOpsFixture<> {
  TSQL2005User* SourceUser = nullptr;
  TSQL2005User* TargetUser = nullptr;
  // Both logins start with the same name and no other setting, so a test that changes one property
  // knows it is the only login difference.
  TUserFixture() {
    SourceUser = AddNamed<TSQL2005User>(Source->Users(), "", "shop");
    TargetUser = AddNamed<TSQL2005User>(Target->Users(), "", "shop");
    SourceUser->Login()->SetName("shop_login");
    TargetUser->Login()->SetName("shop_login");
  }
  TSQL2005Login& SourceLogin() { return *SourceUser->Login(); }
  TSQL2005Login& TargetLogin() { return *TargetUser->Login(); }
};

TEST(SqlSvrEngineSecurity, UserChangeNeverDropsTheServerLogin) {
  struct TCase {
    const char* Name;
    // Runs before the comparison result is made, and may touch either side: "disabled" changes the
    // target's login, the other cases the source's.
    std::function<void(TUserFixture&)> Change;
    // True when an alter row for the login is expected ahead of the user's own row.
    bool Alter;
    // Text the single alert must contain; null means that no alert may be raised at all.
    const char* Warning;
  };
  const TCase cases[] = {
      {"language", [](TUserFixture& f) { f.SourceLogin().Language = "Deutsch"; }, true, nullptr},
      {"disabled", [](TUserFixture& f) { f.TargetLogin().Disabled = true; }, true, nullptr},
      {"policy", [](TUserFixture& f) { f.SourceLogin().PolicyChecked = true; }, true, nullptr},
      // The model keeps no password that could be read back: it is never compared.
      {"password", [](TUserFixture& f) { f.SourceLogin().Password = "x"; }, false, nullptr},
      {"credential id", [](TUserFixture& f) { f.SourceLogin().CredentialID = 9; }, false, nullptr},
      {"login type",
       [](TUserFixture& f) { f.SourceLogin().LoginType = TUserType::utWinUser; }, false,
       "differs in LoginType"},
      {"certificate and language",
       [](TUserFixture& f) {
         // One alterable and one unalterable difference together: the language still gives the
         // alter row, while the certificate gives only the warning. Neither suppresses the other.
         f.SourceLogin().Certificate = "cert";
         f.SourceLogin().Language = "Deutsch";
       },
       true, "differs in Certificate"},
      {"source has no login", [](TUserFixture& f) { f.SourceLogin().SetName(""); }, false,
       "has no login in the source"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TUserFixture f;
    c.Change(f);
    TCompareResult& result = f.Result(f.SourceUser, f.TargetUser);
    // Set by hand, since the fixture does not get the flag from the login change. It accounts for
    // the tdAlterObject row expected in each case, even where the login is left alone.
    result.DefinitionModified = true;
    f.Run().ScriptModifiedUser(result);
    TStrings expected;
    if (c.Alter)
      expected.push_back("tdNone|tdAlterCommon shop_login -> shop_login");
    expected.push_back("tdAlterObject|tdNone shop -> shop");
    EXPECT_EQ(f.Rows(), expected);
    const TStrings alerts = f.Alerts();
    if (!c.Warning) {
      EXPECT_EQ(alerts, TStrings{});
      continue;
    }
    // Guards the indexing below. A failed ASSERT leaves the whole test function, so later cases
    // would not run.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("esWarning Login Kept"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find(c.Warning), std::string::npos) << alerts[0];
  }
}

// Three separate scenes: an older user pair with nothing marked as changed, a pair whose only
// changed property is its permissions, and a pair where the target alone holds a grant.
TEST(SqlSvrEngineSecurity, UserPermissionsAndOlderUsers) {
  {
    TEngineOpsFixture<> f;
    auto* source = AddNamed<TSQLUser>(f.Source->Users(), "", "old");
    auto* target = AddNamed<TSQLUser>(f.Target->Users(), "", "old");
    f.Run().ScriptModifiedUser(f.Result(source, target));
    EXPECT_EQ(f.Rows(), TStrings{});
  }
  {
    TUserFixture f;
    TCompareResult& result = f.Result(f.SourceUser, f.TargetUser);
    result.DefinitionModified = true;
    AddSub(result, "Permissions", nullptr, nullptr, S::osModified);
    // The cast is to a reference, so it throws std::bad_cast if the added entry is not a group.
    // With this group as the only changed property, no tdAlterObject row follows, although
    // DefinitionModified is set.
    dynamic_cast<TCompareResultGroup&>(*result.Properties().Get(0)).Modified = true;
    f.Run().ScriptModifiedUser(result);
    EXPECT_EQ(f.Rows(), TStrings{"tdNone|tdCreatePerms shop -> shop"});
  }
  TUserFixture f;
  auto grant = std::make_unique<TSQLPermission>();
  grant->ActionName = "SELECT";
  f.TargetUser->Permissions().Add(std::move(grant));
  f.Run().ScriptModifiedUser(f.Result(f.SourceUser, f.TargetUser));
  // The source has no grant to match the target's SELECT, so that permission is dropped first and
  // then the source user's permissions are scripted. DefinitionModified was not set here, hence no
  // alter row.
  EXPECT_EQ(f.Rows(), (TStrings{"tdDropPerm|tdNone -> ?@shop", "tdNone|tdCreatePerms shop"}));
}

/// A column encryption key used by three columns of one table on both sides.
struct TKeyFixture : TEngineOpsFixture<> {
  TColumnEncKey* SourceKey = nullptr;
  TColumnEncKey* TargetKey = nullptr;
  TSQL2017Table* SourceTable = nullptr;
  TKeyFixture() {
    SourceKey = AddNamed<TColumnEncKey>(Source->ColEncKeys(), "", "cek");
    TargetKey = AddNamed<TColumnEncKey>(Target->ColEncKeys(), "", "cek");
    for (TSQL2019Schema* schema : {Source, Target}) {
      // The first three columns use the key and "name" does not, which makes it the control for
      // columns that must stay untouched. The columns spell the key "CEK" and the key object is
      // "cek", so finding them depends on ignoring case.
      TSQL2017Table* table = SqlTable(*schema, "dbo", "people", {"ssn", "card", "pin", "name"});
      for (int i = 0; i < 3; ++i)
        SqlCol(*table, i)->ColEncKey = "CEK";
      if (schema == Source)
        SourceTable = table;
    }
  }
};

// The key is dropped and created again in both runs. The option decides only whether the columns
// using it go too.
TEST(SqlSvrEngineSecurity, ChangedEncryptionKeyDropsColumnsOnlyWhenAllowed) {
  const TStrings key_rows = {"tdDropCEK|tdNone -> cek", "tdNone|tdCreateCEK cek"};
  {
    TKeyFixture f;
    f.TableOptions().Allow_Encrypt_Drop = false;
    f.Run().AlterCEK(f.Result(f.SourceKey, f.TargetKey), false);
    EXPECT_EQ(f.Rows(), key_rows);
    EXPECT_EQ(f.Protected(true), TStrings{});
    const TStrings alerts = f.Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("esFatal Drop Columns"), std::string::npos);
    EXPECT_NE(alerts[0].find("Allow_Encrypt_Drop is off"), std::string::npos) << alerts[0];
    // Still zero: a refused drop must leave the source column's script state as it was.
    EXPECT_EQ(SqlCol(*f.SourceTable, 0)->NonScriptState, 0);
  }
  TKeyFixture f;
  f.TableOptions().Allow_Encrypt_Drop = true;
  f.Run().AlterCEK(f.Result(f.SourceKey, f.TargetKey), false);
  EXPECT_EQ(f.Rows(), (TStrings{key_rows[0], key_rows[1],
                                "tdNone|tdUpdateTableCreates dbo.people"}));
  // Protected(true) gives the drops and Protected(false) the matching creates, both in column
  // order and both apart from the ordinary rows.
  EXPECT_EQ(f.Protected(true), (TStrings{"tdDropComputedColumn|tdNone -> ssn@dbo.people",
                                         "tdDropComputedColumn|tdNone -> card@dbo.people",
                                         "tdDropComputedColumn|tdNone -> pin@dbo.people"}));
  EXPECT_EQ(f.Protected(false), (TStrings{"tdNone|tdCreateColumn ssn@dbo.people",
                                          "tdNone|tdCreateColumn card@dbo.people",
                                          "tdNone|tdCreateColumn pin@dbo.people"}));
  // The new columns start empty: the old values are encrypted under the old key.
  EXPECT_EQ(SqlCol(*f.SourceTable, 0)->NonScriptState, 99);
  EXPECT_FALSE(SqlCol(*f.SourceTable, 0)->Keep);
  // Index 3 is "name", which does not use the key and so keeps its data.
  EXPECT_TRUE(SqlCol(*f.SourceTable, 3)->Keep);
  // One alert covers the table: three dropped columns do not give three alerts.
  ASSERT_EQ(f.Alerts().size(), 1u);
  EXPECT_NE(f.Alerts()[0].find("IMPORTANT: Dropping column(s) from dbo.people"), std::string::npos);
}

// Runs the same policies through a given schema version on both sides and returns the resulting
// rows, so that callers differ only in version.
template <class TSchemaClass> TStrings PolicyRows() {
  TEngineOpsFixture<TSchemaClass, TSchemaClass> f;
  TSQL2017Table* tables[2] = {};
  int side = 0;
  for (TSchemaClass* schema : {f.Source, f.Target}) {
    // The loop visits the source first, so tables[0] is the source table and tables[1] the target,
    // the order the call below passes them in.
    tables[side++] = SqlTable(*schema, "dbo", "orders", {"id"});
    for (const char* name : {"on_orders", "disabled", "elsewhere"}) {
      auto* policy = AddNamed<TSQLSecurityPolicy>(schema->SecurityPolicy(), "rls", name);
      // Each of the two unwanted policies fails exactly one condition: "disabled" is bound to the
      // table but switched off, "elsewhere" is enabled but bound to "lines".
      policy->IsEnabled = std::string(name) != "disabled";
      auto* predicate = AddNamed<TSQLSecurityPredicates>(policy->Predicates(), "", "");
      // Upper case against the table's "orders", so on_orders is found only if the bound name is
      // compared without regard to case.
      predicate->BoundName = std::string(name) == "elsewhere" ? "lines" : "ORDERS";
      predicate->BoundOwner = "dbo";
    }
  }
  f.Run().CheckForSecurityPolicy(tables[0], tables[1]);
  return f.Rows();
}

TEST(SqlSvrEngineSecurity, RebuiltTableTakesItsEnabledPoliciesFrom2016On) {
  // The 2014 model is given the same three policies, so the empty result comes from the version
  // and not from a lack of policies.
  EXPECT_EQ(PolicyRows<TSQL2014Schema>(), TStrings{});
  EXPECT_EQ(PolicyRows<TSQL2016Schema>(), (TStrings{"tdDropSecPolicy|tdNone -> rls.on_orders",
                                                    "tdNone|tdCreateSecPolicy rls.on_orders"}));
}

TEST(SqlSvrEngineSecurity, ChangedLoginAltersInPlaceWithQuotedNames) {
  TSqlSvrFixture f;
  auto login = std::make_unique<TSQL2005Login>();
  // Holds a closing bracket, a single quote and a double quote, so that one name exercises the
  // quoting of both bracketed identifiers and string literals.
  login->SetName("a]b'c\"d");
  login->Language = "Fran]ais";
  login->Credential = "cr'ed";
  login->Disabled = true;
  auto windows = std::make_unique<TSQL2005Login>();
  windows->SetName("DOMAIN\\x]y");
  windows->LoginType = TUserType::utWinUser;
  const std::string text =
      GoldenText({{TGenScriptMode::gsmScripter, 2019}, {TGenScriptMode::gsmScripter, 2013}},
                 [&](TGenScriptMode Mode, int Level) {
                   std::string all;
                   // Both logins go into one text per mode and level, the SQL login first;
                   // swapping them would change the golden text.
                   for (TSQL2005Login* object : {login.get(), windows.get()}) {
                     auto writer = f.Writer<TSQLSvrLoginScript>(object);
                     writer->GenScriptMode = Mode;
                     writer->GenScriptAs = Level;
                     writer->FWithGO = true;
                     writer->Describe_Common_Alter();
                     all += writer->ScriptAsText();
                   }
                   return all;
                 });
  // Checked apart from the golden file, so a regenerated golden text that contains a PASSWORD
  // clause would still fail here.
  EXPECT_EQ(text.find("PASSWORD"), std::string::npos);
  ExpectGolden("engine_login_alter", text);
}

} // namespace
} // namespace orv::test
