/*
 * Checks, row by row, which item names and lists the option classes let into a comparison. A row
 * names a class and some switches; the object is created by class name with its defaults loaded,
 * the switches are applied on top, and the answer to one question is compared with the expected
 * one. Name rows go through RunCompareCases to AllowCompare, while the list test has its own loop
 * and asks AllowListCompare. Because the defaults come first, a row without "-all" tests the
 * default settings together with its own switches.
 */
#include "option_test_support.h"

#include "project/schema_option_families.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {

namespace {

// Switch tokens: "-all" turns every yes/no option off, "Name" turns one on, "!Name" off,
// "azure" / "azure12" set the Azure flags, "level2000" makes the source SQL Server 2000.
void ApplySwitches(TBaseOptions& O, const std::vector<std::string>& Switches) {
  // Tokens take effect from left to right, so "-all" belongs at the front. In {"-all",
  // "IgnoreOwners"} one option ends up on; in the opposite order it would be cleared again.
  for (const std::string& s : Switches) {
    // This walks the full property list, not just the published part, and touches nothing but
    // Booleans that have a setter. Integer, enumeration and string options keep their defaults,
    // and switches without a setter stay as the class fixes them, which is why some "-all" rows
    // can still expect a refusal.
    if (s == "-all") {
      for (const TPropInfo* p : O.ClassType().Properties())
        if (p->Type().Name() == "Boolean" && p->HasSetter())
          p->SetOrd(O, 0);
    } else if (s == "azure") {
      // The Azure flags are assigned on the object itself and not looked up by property name, so
      // "-all" followed by "azure" isolates the effect of the flag.
      O.AzureActive = true;
    } else if (s == "azure12") {
      O.Azure12Active = true;
    } else if (s == "level2000") {
      // Just the source level changes; the target level stays as the defaults left it.
      O.SetSourceOriginalLevel(2000);
    } else if (s.starts_with("!")) {
      // The leading "!" is cut off before the lookup, so "!IgnoreEngine" sets IgnoreEngine to 0.
      // This is how a row turns off one option that is on by default while leaving the others
      // alone.
      test::SetOption(O, s.substr(1), 0);
    } else {
      // Whatever matched no branch above is taken as a property name. An unknown name, such as a
      // mistyped token, fails the assertion inside SetOption; that assertion leaves SetOption
      // alone, so the remaining tokens are still applied and the test is reported as failed.
      test::SetOption(O, s, 1);
    }
  }
}

// One question to AllowCompare and its expected answer. The strings are plain pointers that the
// row does not own, so they have to outlive it; the tables here use string literals.
struct TRuleCase {
  const char* Class;
  // Tokens for ApplySwitches, in order. An empty list means the loaded defaults are tested as they
  // are.
  std::vector<std::string> Switches;
  const char* Source;
  const char* Target; // nullptr: the same as Source
  // The list the item belongs to, or "" for none. Some rules look at nothing but this, others
  // combine it with the item names.
  const char* List;
  bool Allowed;
};

// Builds a new object for each row, so switches and levels set for one row cannot leak into the
// next and rows may be added or moved freely.
void RunCompareCases(const std::vector<TRuleCase>& Cases) {
  for (const TRuleCase& c : Cases) {
    // A null target stands for the common case of one item name compared with itself; the fallback
    // has to come before the trace, which prints both names.
    std::string target = c.Target ? c.Target : c.Source;
    // The trace spells out the whole row, since all rows share one EXPECT line. The first table
    // row reads: TBaseTableOptions [-all ] Indexes/Indexes in "".
    std::string trace = std::string(c.Class) + " [";
    for (const std::string& s : c.Switches)
      trace += s + " ";
    trace += "] " + std::string(c.Source) + "/" + target + " in \"" + c.List + "\"";
    SCOPED_TRACE(trace);
    auto o = test::MakeOptions(c.Class);
    // A class that cannot be created ends this function, so the rows after it are not run. The
    // check must stay ahead of ApplySwitches, which gets the object by reference.
    ASSERT_NE(o, nullptr);
    ApplySwitches(*o, c.Switches);
    EXPECT_EQ(o->AllowCompare(c.Source, target, c.List), c.Allowed);
  }
}

} // namespace

// Table options decide by item name, and case counts: with IgnoreDefaults on, "HasDefault" is
// refused and "hasdefault" goes through. IgnoreIndexesAndConstraints refuses "Constraints" but
// leaves "Indexes" in, while IgnoreAllIndexesAndConstraints refuses both. The two Azure flags are
// not interchangeable either: "azure" refuses "FileGroup", whereas "azure12" allows it and refuses
// "IndexGroup".
TEST(OptionRules, TableFamilies) {
  // Rows with "-all" plus one option tie a refusal to that option. Where a partner row without the
  // option exists, it proves the link: "CharSetName" is refused for TMySQLTableOptions under
  // IgnoreCollation and allowed under "-all" alone. Rows with {} pin down defaults instead, such
  // as "Engine" being refused and "AutoInc" allowed for the same class.
  RunCompareCases({
      {"TBaseTableOptions", {"-all"}, "Indexes", nullptr, "", true},
      {"TBaseTableOptions", {"IgnoreIndexesAndConstraints"}, "Constraints", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreIndexesAndConstraints"}, "Indexes", nullptr, "", true},
      {"TBaseTableOptions", {"IgnoreAllIndexesAndConstraints"}, "Indexes", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreAllIndexesAndConstraints"}, "Constraints", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreDefaults"}, "HasDefault", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreDefaults"}, "hasdefault", nullptr, "", true},
      {"TBaseTableOptions", {"IgnoreIndexAndConstraintNames"}, "IndexName", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreForeignKeyNames"}, "KeyName", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreCollation"}, "Collation", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreCheckConstraints"}, "CheckConstraints", nullptr, "", false},
      {"TBaseTableOptions", {"IgnoreForeignKeys"}, "ForeignKeys", nullptr, "", false},
      // The table rules test the source name only.
      {"TBaseTableOptions", {"IgnoreForeignKeys"}, "Other", "ForeignKeys", "", true},
      // SQL Server tables.
      {"TSQLSvrTableOptions", {"-all"}, "Rules", nullptr, "", true},
      {"TSQLSvrTableOptions", {"-all", "azure"}, "Rules", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "azure"}, "FillFactor", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "azure"}, "NotTrusted", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "azure"}, "NotForReplication", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "azure"}, "FileGroup", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "azure12"}, "Rules", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "azure12"}, "Other", "NotReplicatedFK", "", false},
      {"TSQLSvrTableOptions", {"-all", "azure12"}, "IndexGroup", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "azure12"}, "FileGroup", nullptr, "", true},
      {"TSQLSvrTableOptions", {"-all", "IgnoreBindings"}, "RuleOwner", nullptr, "", false},
      {"TSQLSvrTableOptions", {"-all", "IgnoreDefaultNames"}, "DefaultOwner", nullptr, "", false},
      {"TSQLSvrTableOptions",
       {"-all", "IgnoreChangeTracking"},
       "ChangesTrackColumn",
       nullptr,
       "",
       false},
      {"TSQLSvrTableOptions",
       {"-all", "IgnoreNotForReplication"},
       "NotReplicated",
       nullptr,
       "",
       false},
      {"TSQLSvrTableOptions", {"-all", "IgnoreStatistics"}, "Statistic", nullptr, "", false},
      {"TSQLSvrTableOptions", {}, "PartitionFunctions", nullptr, "", false}, // file groups on
      {"TSQLSvrTableOptions",
       {"-all", "IgnoreSTATISTICS__NORECOMPUTE"},
       "NoRecompute",
       nullptr,
       "",
       false},
      {"TSQLSvrTableOptions",
       {"-all", "Ignore_ColumnEncryption"},
       "MasterName",
       nullptr,
       "",
       false},
      {"TSQLSvrTableOptions",
       {"-all", "IgnoreIdentitySettings"},
       "IdentitySettings",
       nullptr,
       "",
       false},
      {"TSQLSvrTableOptions", {"-all", "IgnoreDataCompression"}, "Compression", nullptr, "", false},
      {"TSQLSvrTableOptions",
       {"-all", "IgnoreLockEscalation"},
       "LockEscalation",
       nullptr,
       "",
       false},
      {"TSQLSvrTableViewOptions", {"-all", "IgnoreCollation"}, "Collation", nullptr, "", false},
      // MySQL and PostgreSQL tables.
      {"TMySQLTableOptions", {"-all", "IgnoreCollation"}, "BaseCharSet", nullptr, "", false},
      {"TMySQLTableOptions", {"-all", "IgnoreCollation"}, "CharSetName", nullptr, "", false},
      {"TMySQLTableOptions", {"-all"}, "CharSetName", nullptr, "", true},
      {"TMySQLTableOptions", {}, "Engine", nullptr, "", false},
      {"TMySQLTableOptions", {}, "AutoInc", nullptr, "", true},
      {"TMySQLTableOptions", {"IgnoreAutoInc"}, "AutoInc", nullptr, "", false},
      {"TMySQLTableOptions", {"IgnorePartitions"}, "Partitions", nullptr, "", false},
      {"TPGTableOptions", {"IgnoreCollation"}, "BaseCollation", nullptr, "", false},
      {"TPGTableOptions", {"!IgnoreEngine"}, "Engine", nullptr, "", true},
      // Oracle tables.
      {"TOraTableOptions", {"-all", "IgnoreDataCompression"}, "CompressionKey", nullptr, "", false},
      {"TOraTableViewOptions", {"-all", "IgnoreDefaultNames"}, "DefaultName", nullptr, "", false},
      {"TOraTableOptions", {"-all"}, "DefaultName", nullptr, "", true},
  });
}

// Unlike the table rules, compare rules can look at the target name and the list as well.
// "FileSpaces" is refused on either side even with all switches off. Under IgnoreSET_Statements
// the pair "Quoted"/"Other" is refused in "Procedures" but allowed in "Views", where "Quoted"
// against itself is refused. At source level 2000 "DefaultSchema" is refused in "Users" and
// allowed in "Roles".
TEST(OptionRules, CompareFamilies) {
  // Whether case matters differs from rule to rule, so the spelling in a row is part of the test.
  // IgnoreOwners refuses "RoleOwner" but lets "roleowner" through, while "isfirst", "EXTENSIONS"
  // and the list "extensions" are refused in the spelling given. For the two column key lists the
  // container names "ColEncKeys" and "ColMasterKeys" stay allowed although "Name" in the same
  // lists is refused by default.
  RunCompareCases({
      {"TBaseCompareOptions", {"-all"}, "FileSpaces", nullptr, "", false},
      {"TBaseCompareOptions", {"-all"}, "Other", "FileSpaces", "", false},
      {"TBaseCompareOptions", {"-all"}, "Permissions", nullptr, "Users", true},
      {"TBaseCompareOptions", {"-all", "IgnorePermissions"}, "Permissions", nullptr, "", false},
      {"TBaseCompareOptions", {"-all", "azure"}, "Permissions", nullptr, "", false},
      {"TBaseCompareOptions",
       {"-all", "IgnoreFullTextIndexes"},
       "FullTextIndex",
       nullptr,
       "",
       false},
      {"TBaseCompareOptions", {"-all", "azure"}, "SearchPropertyList", nullptr, "", false},
      {"TBaseCompareOptions", {"-all"}, "Stoplists", nullptr, "", true},
      // SQL Server.
      {"TSQLSvrCompareOptions",
       {"-all", "IgnoreExtendedProperties"},
       "Properties",
       nullptr,
       "",
       false},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreOwners"}, "RoleOwner", nullptr, "", false},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreOwners"}, "DefaultOwner", nullptr, "", false},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreOwners"}, "roleowner", nullptr, "", true},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreOwners"}, "Name", nullptr, "Schemas", false},
      {"TSQLSvrCompareOptions", {"-all"}, "RoleOwner", nullptr, "Schemas", true},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreAuthorization"}, "Principal", nullptr, "", false},
      {"TSQLSvrCompareOptions", {"-all", "azure"}, "AllowRowLocks", nullptr, "", false},
      {"TSQLSvrCompareOptions",
       {"-all", "IgnoreSET_Statements"},
       "Quoted",
       nullptr,
       "Views",
       false},
      {"TSQLSvrCompareOptions",
       {"-all", "IgnoreSET_Statements"},
       "Quoted",
       "Other",
       "Procedures",
       false},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreSET_Statements"}, "Quoted", "Other", "Views", true},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreSET_Statements"}, "AnsiNulls", nullptr, "", false},
      {"TSQLSvrCompareOptions", {"-all", "level2000"}, "DefaultSchema", nullptr, "Users", false},
      {"TSQLSvrCompareOptions", {"-all", "level2000"}, "HasDBAccess", nullptr, "Users", false},
      {"TSQLSvrCompareOptions", {"-all", "level2000"}, "DefaultSchema", nullptr, "Roles", true},
      {"TSQLSvrCompareOptions", {"-all"}, "DefaultSchema", nullptr, "Users", true},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreUsers"}, "Name", nullptr, "Users", false},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreRoles"}, "Name", nullptr, "Roles", false},
      {"TSQLSvrCompareOptions",
       {"-all", "IgnoreCertificates"},
       "Name",
       nullptr,
       "Symmetric Keys",
       false},
      {"TSQLSvrCompareOptions", {"-all"}, "Files", nullptr, "Assemblies", true},
      {"TSQLSvrCompareOptions",
       {"-all", "IgnoreAssembly_Data"},
       "Files",
       nullptr,
       "Assemblies",
       false},
      {"TSQLSvrCompareOptions",
       {"-all", "IgnoreAssembly_Data"},
       "Definition",
       nullptr,
       "Assemblies",
       false},
      {"TSQLSvrCompareOptions",
       {"-all", "IgnoreAssembly_Data"},
       "Definition",
       nullptr,
       "Views",
       true},
      {"TSQLSvrCompareOptions", {"-all", "IgnoreDML_TriggerOrder"}, "isfirst", nullptr, "", false},
      {"TSQLSvrCompareOptions", {}, "ColEncKeys", nullptr, "Column Enc Key", true},
      {"TSQLSvrCompareOptions", {}, "Name", nullptr, "Column Enc Key", false},
      {"TSQLSvrCompareOptions",
       {"!Ignore_ColEncryptionKey"},
       "Name",
       nullptr,
       "Column Enc Key",
       true},
      {"TSQLSvrCompareOptions", {}, "ColMasterKeys", nullptr, "Column Master Key", true},
      {"TSQLSvrCompareOptions", {}, "Name", nullptr, "Column Master Key", false},
      {"TSQLSvrCompareOptions", {}, "Name", nullptr, "", true},
      // MySQL and PostgreSQL.
      {"TMySQLCompareOptions", {"-all"}, "LowercaseNames", nullptr, "", false},
      {"TMySQLCompareOptions", {"-all"}, "FileSpaces", nullptr, "", false},
      {"TMySQLCompareOptions", {"-all"}, "Name", nullptr, "", true},
      {"TPGCompareOptions", {}, "Name", nullptr, "extensions", false},
      {"TPGCompareOptions", {}, "EXTENSIONS", nullptr, "", false},
      {"TPGCompareOptions", {}, "Name", nullptr, "Roles", false},
      {"TPGCompareOptions",
       {"!IgnoreExtensions", "!IgnoreRoles"},
       "Name",
       nullptr,
       "Extensions",
       true},
      {"TPGCompareOptions", {"!IgnoreExtensions", "!IgnoreRoles"}, "Name", nullptr, "Roles", true},
      {"TPGCompareOptions", {"-all"}, "LowercaseNames", nullptr, "", false},
      // Oracle.
      {"TOraCompareOptions", {"-all"}, "VALID", nullptr, "", false},
      {"TOraCompareOptions", {"-all"}, "Name", nullptr, "Schemas", false},
      {"TOraCompareOptions", {}, "InitialExtent", nullptr, "", false},
      {"TOraCompareOptions", {}, "IniTrans", nullptr, "", false},
      {"TOraCompareOptions", {}, "Logging", nullptr, "", true},
      {"TOraCompareOptions", {}, "Tablespace", nullptr, "", true},
      {"TOraCompareOptions", {"-all", "IgnoreAttributes"}, "Logging", nullptr, "", false},
      {"TOraCompareOptions", {"-all", "IgnoreAttributes"}, "Tablespace", nullptr, "", false},
      {"TOraCompareOptions", {"-all", "IgnoreAttributes"}, "PCTFree", nullptr, "", false},
      {"TOraCompareOptions", {"-all", "IgnoreAttributes"}, "Degree", nullptr, "", false},
      {"TOraCompareOptions", {"-all"}, "Degree", nullptr, "", true},
      {"TOraCompareOptions", {"-all", "IgnoreSequenceValue"}, "LastNumber", nullptr, "", false},
      {"TOraCompareOptions", {"-all", "IgnoreLogging"}, "Logging", nullptr, "", false},
      {"TOraCompareOptions", {"-all", "IgnoreTablespaces"}, "Partitions", nullptr, "", false},
  });
}

// Covers classes that compare one database system with another. Some differences between systems
// are refused by the class itself, so the rows use "-all" to show that no switch is needed for the
// refusal.
TEST(OptionRules, CrossDialectClasses) {
  const char* always_refusing[] = {"TSSMySQLCompareOptions", "TMySQLSSCompareOptions",
                                   "TSSOraCompareOptions", "TOraSSCompareOptions",
                                   "TMySQLOraCompareOptions"};
  // Filled from two sources: six rows for each of the five classes in the array, 30 in all,
  // followed by the 26 single rows below.
  std::vector<TRuleCase> cases;
  for (const char* cls : always_refusing) {
    cases.push_back({cls, {"-all"}, "RoleOwner", nullptr, "", false});
    cases.push_back({cls, {"-all"}, "Principal", nullptr, "", false});
    cases.push_back({cls, {"-all"}, "PrincipalName", nullptr, "", false});
    cases.push_back({cls, {"-all"}, "LowercaseNames", nullptr, "", false});
    cases.push_back({cls, {"-all"}, "Name", nullptr, "Schemas", false});
    // The counterpart to the refusals above: an ordinary name in "Tables" still passes, so a class
    // that refused everything would fail here.
    cases.push_back({cls, {"-all"}, "Name", nullptr, "Tables", true});
  }
  // TOraMySQLCompareOptions is missing from the array above because it allows "RoleOwner" and the
  // "Schemas" list; it still refuses "FileSpaces". The direction matters for table classes too:
  // TSSOraTableOptions refuses "Lob" and TOraSSTableOptions allows it. "Logging" is refused here
  // by default, whereas the plain TOraCompareOptions allows it until IgnoreAttributes or
  // IgnoreLogging is on.
  const std::vector<TRuleCase> more = {
      {"TOraMySQLCompareOptions", {"-all"}, "RoleOwner", nullptr, "", true},
      {"TOraMySQLCompareOptions", {"-all"}, "Name", nullptr, "Schemas", true},
      {"TOraMySQLCompareOptions", {"-all"}, "FileSpaces", nullptr, "", false},
      {"TOraSSCompareOptions", {"-all"}, "FileGroup", nullptr, "", false},
      {"TOraSSCompareOptions", {"-all"}, "textfilegroup", nullptr, "", false},
      {"TOraSSCompareOptions", {"-all"}, "Triggers", nullptr, "", true},
      {"TOraSSCompareOptions", {}, "TRIGGERS", nullptr, "", false},
      {"TSSOraCompareOptions", {}, "Logging", nullptr, "", false}, // fixed attribute switches
      {"TSSOraCompareOptions", {}, "Valid", nullptr, "", false},
      // Table classes.
      {"TMySQLOraTableOptions", {"-all"}, "identity", nullptr, "", false},
      {"TMySQLOraTableOptions", {"-all"}, "LOB", nullptr, "", false},
      {"TMySQLOraTableOptions", {"-all"}, "SizeType", nullptr, "", false},
      {"TMySQLOraTableOptions", {"-all"}, "Name", nullptr, "", true},
      {"TSSOraTableOptions", {"-all"}, "Lob", nullptr, "", false},
      {"TSSOraTableOptions", {"-all"}, "lob", nullptr, "", true},
      {"TSSOraTableOptions", {"-all"}, "IndexStyle", nullptr, "", false},
      {"TSSOraTableOptions", {"IgnoreCollation"}, "BaseCollation", nullptr, "", false},
      {"TOraSSTableOptions", {"-all"}, "IndexStyle", nullptr, "", false},
      {"TOraSSTableOptions", {"-all"}, "Lob", nullptr, "", true},
      {"TSSMySQLTableOptions", {"-all"}, "IndexStyle", nullptr, "", false},
      {"TSSMySQLTableOptions", {}, "Engine", nullptr, "", false},
      {"TSSMySQLTableOptions", {}, "AutoInc", nullptr, "", false},
      {"TSSMySQLTableOptions", {}, "FillFactor", nullptr, "", false}, // SQL Server rule, fixed
      {"TSSMySQLTableOptions", {}, "Rules", nullptr, "", false},
      {"TOraMySQLTableOptions", {}, "Engine", nullptr, "", false},
      {"TOraMySQLTableOptions", {"-all"}, "IndexStyle", nullptr, "", true},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  RunCompareCases(cases);
}

// Tests the decision about a whole list. AllowListCompare belongs to the compare classes, not to
// TBaseOptions, so this test needs its own row type and loop and cannot use RunCompareCases.
TEST(OptionRules, ListRules) {
  struct TCase {
    const char* Class;
    std::vector<std::string> Switches;
    const char* List;
    bool Allowed;
  };
  // At source level 2000 "Sequences" is refused, but "Queues,Services" is allowed: two names
  // joined by a comma do not count as a list name. An empty list is allowed. The "Users" rows
  // separate Oracle to Oracle, where IgnoreUsers decides, from TMySQLOraCompareOptions and
  // TSSOraCompareOptions, which refuse the list with all switches off.
  const TCase cases[] = {
      {"TBaseCompareOptions", {}, "Schemas", true},
      {"TSQLSvrCompareOptions", {"level2000"}, "Sequences", false},
      {"TSQLSvrCompareOptions", {"level2000"}, "Remote Service Bindings", false},
      {"TSQLSvrCompareOptions", {"level2000"}, "Tables", true},
      {"TSQLSvrCompareOptions", {"level2000"}, "", true},
      {"TSQLSvrCompareOptions", {"level2000"}, "Queues,Services", true},
      {"TSQLSvrCompareOptions", {}, "Sequences", true},
      {"TOraCompareOptions", {"-all"}, "Triggers", false},
      {"TOraCompareOptions", {"-all"}, "Tablespaces", false},
      {"TOraCompareOptions", {"-all"}, "ExtendedProperty", true},
      {"TOraCompareOptions", {"-all", "IgnoreCommentProperties"}, "ExtendedProperty", false},
      {"TMySQLOraCompareOptions", {"-all"}, "Users", false},
      // Oracle to Oracle compares users unless the options leave them out.
      {"TOraCompareOptions", {"-all"}, "Users", true},
      {"TOraCompareOptions", {}, "Users", true},
      {"TOraCompareOptions", {"IgnoreUsers"}, "Users", false},
      {"TOraCompareOptions", {"-all"}, "Schemas", false},
      {"TSSOraCompareOptions", {"-all"}, "Users", false},
      {"TSSMySQLCompareOptions", {"-all"}, "Users", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Class) + " " + c.List);
    auto o = test::MakeOptions(c.Class);
    ApplySwitches(*o, c.Switches);
    // MakeOptions returns the base type, so the cast is needed to reach AllowListCompare. It
    // yields null for a table class put into this table by mistake, and the assertion below then
    // ends the test.
    auto* compare = dynamic_cast<TBaseCompareOptions*>(o.get());
    ASSERT_NE(compare, nullptr);
    // Both item names are held at "Name", so the outcome of a row depends on its class, switches
    // and list alone.
    EXPECT_EQ(compare->AllowListCompare("Name", "Name", c.List), c.Allowed);
  }
  // ApplySwitches has a token for level 2000 only, so the other side of the rule is set by hand:
  // the list refused at 2000 has to be allowed at 2005.
  auto level = test::MakeOptions("TSQLSvrCompareOptions");
  level->SetSourceOriginalLevel(2005);
  // The reference form of the cast throws std::bad_cast on a wrong class, so no separate null
  // check is needed.
  EXPECT_TRUE(dynamic_cast<TBaseCompareOptions&>(*level).AllowListCompare("", "", "Sequences"));
}

} // namespace orv
