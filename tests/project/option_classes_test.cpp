/*
 * Checks the option classes from outside, by class name and property name, so that a changed
 * default, a reordered stored property or a reworded help text shows up as a failed comparison.
 * Most tests hold a local table of expected values and loop over it: a class name goes to
 * MakeOptions, the object that comes back is read through its properties, help rows or a downcast,
 * and the answer is compared with the row. Objects are made afresh inside the loops, so one row
 * cannot affect the next. The tests that are not table driven check the class registry, the
 * default texts and a second LoadDefaults call on an object already changed. The constants at the
 * top hold name lists that several classes share, and Join puts class-specific names after them.
 */
#include "option_test_support.h"

#include "core/class_registry.h"
#include "core/text_compare.h"
#include "project/data_option_families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace orv {

using test::MakeOptions;
using test::OptionOrd;
using test::StoredNames;

namespace {

// Seven names that start the stored list of every compare class in the table below. The adjacent
// literals become one string, so each piece that is followed by another must end in its own comma;
// without it two names would fuse into one.
constexpr const char* kCompareBase = "IgnoreComments,IgnoreCRLF,IgnoreTabs,IgnoreSpaces,"
                                     "IgnoreScriptCase,IgnoreObjectNameCase,"
                                     "ConvertInvalidLinefeedsToCRLF";
// Eleven names shared by the script classes other than TBaseScriptOptions, which stores just the
// first six of them. Their own names follow these, so inserting one here moves the expected
// position of everything after it in all of those classes.
constexpr const char* kScriptFamily = "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,"
                                      "PreScript,PostScript,AddHeaderComments,AllowAutoMap,"
                                      "Comments,DropAndRecreateTables,DropAndRecreateObjects";
// Fourteen names used as they stand by three data script classes. TSQLSvrDataScriptOptions has
// three more, but two of them sit in the middle of the sequence, so its row is written out in
// full: Join can only append.
constexpr const char* kDataScriptCommon =
    "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,PreScript,PostScript,"
    "AddHeaderComments,AddTransactions_toScript,Comments,Default_AutoDelete,DisableForeignKeys,"
    "DisableIndexes_andConstraints,DisableTriggers,Keep_CR_or_LF";
// Used both as a complete list and as a prefix: the SQL Server and Oracle load classes add names
// after these three, the other load classes store exactly these.
constexpr const char* kLoad = "ConnectionTimeout,CommandTimeout,SlowConnection";
// The SQL Server data map class appends two names to these six; the other data map classes store
// the six alone.
constexpr const char* kDataMap = "IgnoreObjectNameCase,IgnoreSpace_inName,"
                                 "IgnoreUnderscore_inName,IncludeViews,IgnoreTimestamps,"
                                 "IgnoreBinary";
// All five data compare classes store this same list, so their rows differ only in the class name.
constexpr const char* kDataCompare = "ConvertToCRLF,IgnoreKeyCase,IgnoreCase,"
                                     "ForceBinaryCollation,MatchNull_toString,RightTrimColumns,"
                                     "CompressTempFiles";
// Fits only the MySQL and PG table classes. TOraMySQLTableOptions looks the same but has no
// IgnorePartitions, which is why its row is spelled out and must not be replaced by this constant.
constexpr const char* kEngineTable =
    "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,"
    "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,"
    "IgnoreCheckConstraints,IgnorePartitions,IgnoreForeignKeys,IgnoreForeignKeyNames,"
    "IgnoreAutoInc,IgnoreEngine,IgnoreWidthAttribute";
// The order matters as much as the names. TSSOraTableOptions and TMySQLOraTableOptions store the
// same twelve names, but with IgnoreDataCompression at the end and not after IgnoreCollation, so
// they cannot share this constant.
constexpr const char* kOraTable =
    "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDataCompression,IgnoreDefaults,"
    "IgnoreDefaultNames,IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,"
    "IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
    "IgnoreForeignKeyNames";

// Builds one comma-separated list from several parts, each of which may itself already be a list.
// Taking std::string elements lets the constants, plain literals and results of other calls be
// mixed in one braced list. For example, the parts "A,B", "" and "C" give "A,B,C", and no parts or
// only empty ones give an empty string.
std::string Join(std::initializer_list<std::string> Parts) {
  std::string out;
  for (const std::string& p : Parts) {
    // An empty part is passed over entirely; adding it would leave a doubled or trailing comma,
    // which CountOf would then count as one more name.
    if (p.empty())
      continue;
    // The comma goes in front of a part and only once something has been written, so the result
    // has none at either end.
    if (!out.empty())
      out += ",";
    out += p;
  }
  return out;
}

// Counts the names as the number of commas plus one, so "A,B,C" has two commas and gives 3. The
// empty list needs its own branch, because the same formula would give 1 for it. The names
// themselves must not contain commas.
size_t CountOf(const std::string& Names) {
  return Names.empty() ? 0 : static_cast<size_t>(std::count(Names.begin(), Names.end(), ',')) + 1;
}

} // namespace

// The stored properties, in stored order, are the file format of every option class.
TEST(OptionClasses, StoredPropertiesInStoredOrder) {
  // Stored is a std::string and not a pointer because many rows take the temporary returned by
  // Join; a pointer into that temporary would dangle once the table is built.
  struct TCase {
    const char* Class;
    std::string Stored;
  };
  // An empty list means that the class stores nothing, not that it has no options:
  // TBaseTableOptions is empty here, yet FactoryValues reads IgnoreWidthAttribute from it. Where a
  // class has a row with a constant alone, it adds no stored names to that list.
  const TCase cases[] = {
      {"TBaseOptions", ""},
      {"TBaseLoadOptions", kLoad},
      {"TSQLSvrLoadOptions", Join({kLoad, "LoadSystemObjects,EncryptedConnection"})},
      {"TMySQLLoadOptions", kLoad},
      {"TOraLoadOptions", Join({kLoad, "PlaceholderPassword,UnreadPasswordText,KeepPasswordHashes"})},
      {"TPGLoadOptions", kLoad},
      {"TMySQLOraLoadOptions", kLoad},
      {"TBaseTableOptions", ""},
      {"TCustomSQLSvrTableOptions", ""},
      {"TSQLSvrTableOptions",
       "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreAllIndexesAndConstraints,"
       "IgnoreIndexesAndConstraints,IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,"
       "IgnoreForeignKeys,IgnoreForeignKeyNames,IgnoreBindings,IgnoreDefaults,"
       "IgnoreDefaultNames,IgnoreSystemDefaultNames,IgnoreFillFactors,IgnoreWithNOCHECK,"
       "IgnoreIdentitySettings,IgnoreDataCompression,IgnoreChangeTracking,IgnoreLockEscalation,"
       "IgnoreNotForReplication,IgnoreReplicationSettings,IgnoreStatistics,IgnoreFileGroups,"
       "IgnoreSTATISTICS__NORECOMPUTE,IncludeWithValues,Ignore_ColumnEncryption,"
       "Allow_Encrypt_Drop,Ignore_Str_Types"},
      {"TSQLSvrTableViewOptions",
       "SortColumnsBy,IgnoreCollation,IgnoreDefaults,IgnoreAllIndexesAndConstraints,"
       "IgnoreIndexesAndConstraints,IgnoreCheckConstraints,IgnoreForeignKeys,IgnoreBindings,"
       "IgnoreDefaultNames,IgnoreFillFactors,IgnoreDataCompression,IgnoreChangeTracking,"
       "IgnoreLockEscalation,IgnoreNotForReplication,IgnoreReplicationSettings,"
       "IgnoreStatistics,IgnoreFileGroups,IgnoreSTATISTICS__NORECOMPUTE"},
      {"TMySQLTableOptions", kEngineTable},
      {"TPGTableOptions", kEngineTable},
      {"TOraTableOptions", kOraTable},
      {"TOraTableViewOptions", kOraTable},
      {"TSSMySQLTableOptions",
       "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,"
       "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,"
       "IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
       "IgnoreForeignKeyNames,IgnoreAutoInc,IgnoreEngine,IgnoreWidthAttribute,"
       "IgnoreDefaultNames,IgnoreIdentitySettings,IncludeWithValues"},
      {"TSSOraTableOptions",
       "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,IgnoreDefaultNames,"
       "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,"
       "IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
       "IgnoreForeignKeyNames,IgnoreDataCompression"},
      {"TOraSSTableOptions",
       "PreserveColumnOrder,SortColumnsBy,IgnoreDefaults,IgnoreDefaultNames,"
       "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,"
       "IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
       "IgnoreForeignKeyNames,IgnoreDataCompression"},
      {"TMySQLOraTableOptions",
       "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,IgnoreDefaultNames,"
       "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,"
       "IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
       "IgnoreForeignKeyNames,IgnoreDataCompression"},
      {"TOraMySQLTableOptions",
       "PreserveColumnOrder,SortColumnsBy,IgnoreCollation,IgnoreDefaults,"
       "IgnoreAllIndexesAndConstraints,IgnoreIndexesAndConstraints,"
       "IgnoreIndexAndConstraintNames,IgnoreCheckConstraints,IgnoreForeignKeys,"
       "IgnoreForeignKeyNames,IgnoreAutoInc,IgnoreEngine,IgnoreWidthAttribute"},
      {"TBaseCompareOptions", kCompareBase},
      {"TSQLSvrCompareOptions",
       Join({kCompareBase,
             "IgnoreSquareBrackets,IgnorePermissions,AllowPermissionsIfUserPresent,"
             "IgnoreExtendedProperties,IgnoreFullTextIndexes,IgnoreOwners,No_Owner_Change,"
             "EnsureOwner,IgnoreDBO,IgnoreUsers,IgnoreUserProperties,"
             "IgnoreUserOnlyPermissions,IgnoreRoles,IgnoreCertificates,IgnoreAssembly_Data,"
             "IgnoreDatabaseNameInSynonyms,IgnoreSET_Statements,IgnoreWithElement,"
             "IgnoreWithElementOrder,IgnoreINSTEAD_Triggers,IgnoreDML_TriggerOrder,"
             "IgnorePageLock_andRowLock,IgnoreAuthorization,IgnoreDefaultFileGroup,"
             "IgnoreEncryption,IgnoreWithEncryption,DecryptWithEncryption,"
             "StrictDefinitionCompare,Ignore_ColEncryptionKey,Ignore_MasterEncryptKey,"
             "IgnoreDiagramProperties,CompareHigherFeatures,LogResults"})},
      {"TMySQLCompareOptions",
       Join({kCompareBase, "IgnoreIdentifierQuotes,IgnorePermissions,IgnoreFullTextIndexes,"
                           "FormatDefinitions,CompareHigherFeatures,LogResults"})},
      {"TPGCompareOptions",
       Join({kCompareBase, "IgnoreIdentifierQuotes,IgnorePermissions,IgnoreFullTextIndexes,"
                           "FormatDefinitions,CompareHigherFeatures,LogResults,"
                           "IgnoreExtensions,IgnoreRoles"})},
      {"TOraBaseCompareOptions", kCompareBase},
      {"TOraCompareOptions",
       Join({kCompareBase,
             "IgnoreIdentifierQuotes,IgnorePermissions,AllowPermissionsIfUserPresent,"
             "IgnoreAttributes,IgnoreLogging,IgnoreTablespaces,IgnorePhysicalAttributes,"
             "IgnoreStorage,IgnoreSequenceValue,IgnoreCommentProperties,"
             "IgnoreDependentObjects_inOtherSchema,CompareHigherFeatures,LogResults"})},
      {"TSSMySQLCompareOptions",
       Join({kCompareBase, "IgnoreIdentifierQuotes,IgnorePermissions,IgnoreFullTextIndexes,"
                           "FormatDefinitions,LogResults"})},
      {"TMySQLSSCompareOptions",
       Join({kCompareBase, "IgnoreIdentifierQuotes,IgnoreFullTextIndexes,"
                           "CompareHigherFeatures,FormatDefinitions,LogResults"})},
      {"TSSOraCompareOptions",
       Join({kCompareBase, "IgnorePermissions,IgnoreExtendedProperties,IgnoreTriggers,"
                           "IgnoreSequenceValue,IgnoreIdentifierQuotes,LogResults"})},
      {"TOraSSCompareOptions",
       Join({kCompareBase, "IgnorePermissions,IgnoreExtendedProperties,IgnoreTriggers,"
                           "IgnoreSequenceValue,IgnoreIdentifierQuotes,LogResults"})},
      {"TMySQLOraCompareOptions",
       Join({kCompareBase,
             "IgnorePermissions,AllowPermissionsIfUserPresent,IgnoreIdentifierQuotes,"
             "IgnoreAttributes,IgnoreLogging,IgnoreTablespaces,IgnorePhysicalAttributes,"
             "IgnoreStorage,IgnoreSequenceValue,IgnoreCommentProperties,"
             "IgnoreDependentObjects_inOtherSchema,LogResults"})},
      {"TOraMySQLCompareOptions",
       Join({kCompareBase, "IgnoreIdentifierQuotes,IgnorePermissions,IgnoreFullTextIndexes,"
                           "FormatDefinitions,LogResults"})},
      {"TBaseViewOptions", "AddComments,IndentSpaces,RecordsToLoad"},
      {"TSQLSvrViewOptions", "AddComments,IndentSpaces,RecordsToLoad,AddGO,ShowBrackets,"
                             "DecryptWithEncryption,IgnorePermissions"},
      {"TMySQLViewOptions",
       "AddComments,IndentSpaces,RecordsToLoad,AddSemi,ShowBrackets,FormatDefinitions"},
      {"TPGViewOptions",
       "AddComments,IndentSpaces,RecordsToLoad,AddSemi,ShowBrackets,FormatDefinitions"},
      {"TOraViewOptions", "AddComments,IndentSpaces,RecordsToLoad,AddSemi,ShowBrackets,"
                          "IgnorePermissions,AllowPermissionsIfUserPresent"},
      {"TBaseScriptOptions",
       "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,PreScript,PostScript"},
      {"TScriptOptions", kScriptFamily},
      {"TSQLSvrScriptOptions",
       Join({kScriptFamily,
             "AddGO,AddUseInSchema,DisableDDLTriggers,TransactionIsolation,UseTransactions,"
             "ForceCurrentForDatabase,SingleTransaction,AddNotExistCheck,AddWithEncryption,"
             "ScriptColumnsIndividually,ForceTrustedAssemblies,PreferAlterColumn,"
             "ForceAlterColumn,AllowAssemblyAlter,ForceRecreateAllColumns"})},
      {"TMySQLScriptOptions",
       Join({kScriptFamily, "AddUseInSchema,ForceLowercase,UseDefaultEngine"})},
      {"TPGScriptOptions", Join({kScriptFamily, "AddUseInSchema,ForceLowercase,UseDefaultEngine"})},
      {"TOraScriptOptions",
       Join({kScriptFamily, "AutoMapTablespaces,AddSlash,SetDefine,SetEchoOn,SetBlankLines"})},
      {"TSSMySQLScriptOptions",
       Join({kScriptFamily, "AddUseInSchema,ForceLowercase,UseDefaultEngine"})},
      {"TMyOraScriptOptions",
       Join({kScriptFamily, "AutoMapTablespaces,AddSlash,SetDefine,SetEchoOn,SetBlankLines"})},
      {"TOraSSScriptOptions",
       Join({kScriptFamily, "AddUseInSchema,DisableDDLTriggers,TransactionIsolation,"
                            "UseTransactions,SingleTransaction,AddNotExistCheck"})},
      {"TSSOraScriptOptions", Join({kScriptFamily, "AddSlash,SetDefine,SetEchoOn,SetBlankLines"})},
      {"TBaseDataMapOptions", kDataMap},
      {"TSQLSvrDataMapOptions", Join({kDataMap, "IgnoreIdentityColumns,IgnoreGUID_Columns"})},
      {"TMySQLDataMapOptions", kDataMap},
      {"TOraDataMapOptions", kDataMap},
      {"TPGDataMapOptions", kDataMap},
      {"TBaseDataCompareOptions", kDataCompare},
      {"TSQLDataCompareOptions", kDataCompare},
      {"TMySQLDataCompareOptions", kDataCompare},
      {"TOraDataCompareOptions", kDataCompare},
      {"TPGDataCompareOptions", kDataCompare},
      {"TBaseDataScriptOptions",
       "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,PreScript,PostScript"},
      {"TSQLSvrDataScriptOptions",
       "AddComments,IndentSpaces,LogScriptErrors,StopOnErrors,PreScript,PostScript,"
       "AddHeaderComments,AddUseDatabase_toScript,AddTransactions_toScript,Comments,"
       "Default_AutoDelete,DisableDataDDLTriggers,DisableForeignKeys,"
       "DisableIndexes_andConstraints,DisableTriggers,Keep_CR_or_LF,TransactionIsolation"},
      {"TMySQLDataScriptOptions", kDataScriptCommon},
      {"TOraDataScriptOptions", kDataScriptCommon},
      {"TPGDataScriptOptions", kDataScriptCommon},
      {"TBaseDataExportOptions",
       "RowDelimiter,ColumnDelimiter,TextQualifier,OutputFormat,NullAs,AddTypeToHeader"},
  };
  // All rows share the same assertion lines, so a failure would not tell which class it concerns
  // without the trace in the loop.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    auto o = MakeOptions(c.Class);
    // A fatal assertion, because the next line dereferences the pointer. It leaves the whole test,
    // so the rows after a class that cannot be created, and the counts below, are not checked in
    // that run.
    ASSERT_NE(o, nullptr);
    // The whole string is compared at once, so a missing, additional, renamed or moved property
    // fails alike. Case and underscores count too.
    EXPECT_EQ(StoredNames(*o), c.Stored);
  }
  // The counts the file formats were defined with.
  const auto count_of = [&](std::string_view Class) {
    // A linear search through the table above. Class is a string_view, so the comparison goes by
    // characters and not by the address of the literal.
    for (const TCase& c : cases)
      if (c.Class == Class)
        return CountOf(c.Stored);
    // Written as size_t{0} because a lambda without a stated return type needs the same type from
    // every return, and CountOf gives size_t. A class name that is not in the table therefore
    // shows up as 0 in the comparisons that follow.
    return size_t{0};
  };
  // These numbers check the expected texts themselves and not the objects, so an accidental edit
  // of a long row is noticed even if the class was changed to match it.
  EXPECT_EQ(count_of("TSQLSvrTableOptions"), 28u);
  EXPECT_EQ(count_of("TSQLSvrTableViewOptions"), 18u);
  // Composed from two parts: 7 names from kCompareBase and 33 of its own make 40.
  EXPECT_EQ(count_of("TSQLSvrCompareOptions"), 40u);
  // Here 11 names come from kScriptFamily and 15 are added, which makes 26. Changing a shared
  // constant therefore also breaks counts of classes that were not themselves edited.
  EXPECT_EQ(count_of("TSQLSvrScriptOptions"), 26u);
  EXPECT_EQ(count_of("TSQLSvrDataScriptOptions"), 17u);
}

// Walks the registry instead of a fixed list of names, so a class that was registered but given no
// row in any table of expected values is still counted and checked here.
TEST(OptionClasses, EveryOptionClassIsRegisteredAndCreatable) {
  // Must come before the registry is listed. Calling it twice also tests repetition: if the second
  // call added its entries again, the number of option classes counted below would be too high.
  RegisterOptionClasses();
  RegisterOptionClasses(); // a second call does nothing
  int option_classes = 0;
  for (const std::string& name : RegisteredClassNames()) {
    const TClass* cls = FindClass(name);
    // The registry may hold classes of other kinds; these are skipped so that they neither enter
    // the count nor have to be creatable.
    if (!cls->InheritsFrom(TBaseOptions::StaticClass()))
      continue;
    ++option_classes;
    SCOPED_TRACE(name);
    // Non-fatal, so one class that cannot be created does not hide others, and the total is still
    // compared afterwards.
    EXPECT_TRUE(cls->CanCreate());
  }
  // Equal to the number of rows in the stored-property table above. Registering another descendant
  // of TBaseOptions, or dropping one, makes this fail until the number is adjusted.
  EXPECT_EQ(option_classes, 64);
  // Files name classes without the leading "T".
  EXPECT_EQ(ResolveClassName("Options"), FindClass("TOptions"));
}

// Factory values of options, stored or fixed; a view object where the view flag matters.
TEST(OptionClasses, FactoryValues) {
  // One integer type holds every kind of value used here: 0 and 1 for switches, ordinals such as
  // the one for SortColumnsBy, and true numbers such as 1000 for RecordsToLoad.
  struct TCase {
    const char* Class;
    // Handed to MakeOptions when the object is created, since a default can depend on it. It is
    // separate from the class name: TSSMySQLTableOptions appears in this table both with it and
    // without it.
    bool View;
    const char* Option;
    int64_t Value;
  };
  // Options that a class does not store are checked too. TSSOraScriptOptions is expected to give 1
  // for AutoMapTablespaces although the name is not in its stored list, while TMyOraScriptOptions
  // stores it and starts at 0. Related classes are often listed with opposite values, such as
  // IgnoreTablespaces with 1 for TBaseCompareOptions and 0 for TOraBaseCompareOptions, so a value
  // cannot be carried over from one class to another.
  const TCase cases[] = {
      {"TBaseLoadOptions", false, "ConnectionTimeout", 0},
      {"TBaseLoadOptions", false, "UseMySQLOwner", 0},
      {"TMySQLOraLoadOptions", false, "UseMySQLOwner", 1},
      {"TBaseTableOptions", false, "IgnoreWidthAttribute", 1},
      {"TBaseTableOptions", false, "SortColumnsBy", 0},
      {"TSQLSvrTableOptions", false, "IgnoreFileGroups", 1},
      {"TSQLSvrTableOptions", false, "IgnoreSystemDefaultNames", 1},
      {"TSQLSvrTableOptions", false, "IgnoreDefaultNames", 1},
      {"TSQLSvrTableViewOptions", true, "IgnoreDefaultNames", 0},
      {"TSQLSvrTableOptions", false, "IgnoreBindings", 0},
      {"TMySQLTableOptions", false, "IgnoreEngine", 1},
      {"TMySQLTableOptions", false, "IgnoreAutoInc", 0},
      {"TPGTableOptions", false, "IgnoreEngine", 1},
      {"TOraTableOptions", false, "IgnoreFileGroups", 1},
      {"TSSMySQLTableOptions", false, "IgnoreCollation", 1},
      {"TSSMySQLTableOptions", false, "IgnoreIndexAndConstraintNames", 1},
      {"TSSMySQLTableOptions", false, "IgnoreBindings", 1},
      {"TSSMySQLTableOptions", false, "IgnoreFillFactors", 1},
      {"TSSMySQLTableOptions", false, "IgnoreStatistics", 1},
      {"TSSMySQLTableOptions", false, "IgnoreDataCompression", 1},
      {"TSSMySQLTableOptions", true, "IgnoreDefaultNames", 0},
      {"TSSMySQLTableOptions", false, "IgnorePartitions", 0},
      {"TSSOraTableOptions", false, "IgnoreDataCompression", 1},
      {"TSSOraTableOptions", false, "IgnoreIdentitySettings", 1},
      {"TSSOraTableOptions", false, "IgnoreIndexAndConstraintNames", 0},
      {"TOraSSTableOptions", false, "IgnoreCollation", 1},
      {"TOraSSTableOptions", false, "IgnoreIndexAndConstraintNames", 1},
      {"TMySQLOraTableOptions", false, "IgnoreCollation", 1},
      {"TMySQLOraTableOptions", false, "IgnoreBindings", 0},
      {"TMySQLOraTableOptions", false, "IgnoreFileGroups", 1},
      {"TOraMySQLTableOptions", false, "IgnoreAutoInc", 1},
      {"TBaseCompareOptions", false, "IgnoreComments", 1},
      {"TBaseCompareOptions", false, "ConvertInvalidLinefeedsToCRLF", 0},
      {"TBaseCompareOptions", false, "OwnerInScripts", 1},
      {"TBaseCompareOptions", false, "IgnoreTablespaces", 1},
      {"TBaseCompareOptions", false, "IgnoreDBO", 1},
      {"TBaseCompareOptions", false, "Ignore_ColEncryptionKey", 1},
      {"TSQLSvrCompareOptions", false, "IgnoreDiagramProperties", 1},
      {"TSQLSvrCompareOptions", false, "IgnoreOwners", 0},
      {"TMySQLCompareOptions", false, "FormatDefinitions", 1},
      {"TMySQLCompareOptions", false, "IgnoreIdentifierQuotes", 1},
      {"TPGCompareOptions", false, "IgnoreExtensions", 1},
      {"TPGCompareOptions", false, "IgnoreRoles", 1},
      {"TPGCompareOptions", false, "IgnorePermissions", 1},
      {"TOraBaseCompareOptions", false, "IgnoreStorage", 1},
      {"TOraBaseCompareOptions", false, "IgnorePhysicalAttributes", 1},
      {"TOraBaseCompareOptions", false, "IgnoreTablespaces", 0},
      {"TOraBaseCompareOptions", false, "IgnoreAttributes", 0},
      {"TOraCompareOptions", false, "AllowPermissionsIfUserPresent", 1},
      {"TSSMySQLCompareOptions", false, "IgnorePermissions", 1},
      {"TSSMySQLCompareOptions", false, "IgnoreExtendedProperties", 1},
      {"TSSMySQLCompareOptions", false, "IgnoreUsers", 1},
      {"TSSMySQLCompareOptions", false, "IgnoreOwners", 0},
      {"TMySQLSSCompareOptions", false, "IgnoreExtendedProperties", 0},
      {"TMySQLSSCompareOptions", false, "IgnorePermissions", 1},
      {"TSSOraCompareOptions", false, "IgnoreTriggers", 0},
      {"TSSOraCompareOptions", false, "IgnoreSequenceValue", 1},
      {"TSSOraCompareOptions", false, "IgnoreAttributes", 1},
      {"TSSOraCompareOptions", false, "IgnoreTablespaces", 1},
      {"TSSOraCompareOptions", false, "IgnoreCommentProperties", 0},
      {"TOraSSCompareOptions", false, "IgnoreTriggers", 1},
      {"TMySQLOraCompareOptions", false, "IgnoreAttributes", 1},
      {"TMySQLOraCompareOptions", false, "AllowPermissionsIfUserPresent", 0},
      {"TMySQLOraCompareOptions", false, "IgnoreDependentObjects_inOtherSchema", 1},
      {"TMySQLOraCompareOptions", false, "IgnoreSquareBrackets", 0},
      {"TOraMySQLCompareOptions", false, "FormatDefinitions", 1},
      {"TOraMySQLCompareOptions", false, "IgnorePermissions", 0},
      {"TBaseViewOptions", false, "RecordsToLoad", 1000},
      {"TBaseViewOptions", false, "IndentSpaces", 3},
      {"TSQLSvrViewOptions", false, "AddGO", 1},
      {"TMySQLViewOptions", false, "AddSemi", 1},
      {"TPGViewOptions", false, "FormatDefinitions", 1},
      {"TOraViewOptions", false, "AllowPermissionsIfUserPresent", 0},
      {"TBaseScriptOptions", false, "AllowAutoMap", 1},
      {"TScriptOptions", false, "AddSlash", 1},
      {"TScriptOptions", false, "ShowBrackets", 1},
      {"TScriptOptions", false, "AddGO", 0},
      {"TSQLSvrScriptOptions", false, "UseTransactions", 1},
      {"TSQLSvrScriptOptions", false, "ShowExtended", 1},
      {"TSQLSvrScriptOptions", false, "AddUseInSchema", 0},
      {"TMySQLScriptOptions", false, "AddUseInSchema", 1},
      {"TMySQLScriptOptions", false, "AddSemi", 1},
      {"TPGScriptOptions", false, "AddUseInSchema", 1},
      {"TOraScriptOptions", false, "SetEchoOn", 1},
      {"TSSMySQLScriptOptions", false, "AddUseInSchema", 0},
      {"TOraSSScriptOptions", false, "UseTransactions", 1},
      {"TOraSSScriptOptions", false, "AddGO", 1},
      {"TSSOraScriptOptions", false, "AutoMapTablespaces", 1},
      {"TMyOraScriptOptions", false, "AutoMapTablespaces", 0},
      {"TBaseDataMapOptions", false, "IgnoreObjectNameCase", 1},
      {"TBaseDataMapOptions", false, "IgnoreTimestamps", 1},
      {"TSQLSvrDataMapOptions", false, "IgnoreGUID_Columns", 0},
      {"TBaseDataCompareOptions", false, "IgnoreCase", 1},
      {"TBaseDataScriptOptions", false, "StopOnErrors", 10},
      {"TBaseDataScriptOptions", false, "Default_AutoDelete", 1},
      {"TBaseDataScriptOptions", false, "AddTransactions_toScript", 0},
      {"TSQLSvrDataScriptOptions", false, "AddTransactions_toScript", 1},
      {"TMySQLDataScriptOptions", false, "AddTransactions_toScript", 1},
      {"TPGDataScriptOptions", false, "AddTransactions_toScript", 1},
      {"TOraDataScriptOptions", false, "AddTransactions_toScript", 0},
      {"TBaseDataExportOptions", false, "RowDelimiter", 0},
  };
  for (const TCase& c : cases) {
    // Gives labels such as "TSQLSvrTableViewOptions.IgnoreDefaultNames (view)". The first piece is
    // turned into a std::string because two C string pointers cannot be added.
    SCOPED_TRACE(std::string(c.Class) + "." + c.Option + (c.View ? " (view)" : ""));
    auto o = MakeOptions(c.Class, c.View);
    ASSERT_NE(o, nullptr);
    // Reads the value by option name and as an integer, which lets one line serve every row
    // whatever the option's own type is.
    EXPECT_EQ(OptionOrd(*o, c.Option), c.Value);
  }
}

// Text defaults are kept apart from FactoryValues because that table can hold only integers.
TEST(OptionClasses, FactoryTexts) {
  auto script = MakeOptions("TSQLSvrScriptOptions");
  auto data_script = MakeOptions("TOraDataScriptOptions");
  auto export_options = MakeOptions("TBaseDataExportOptions");
  const auto text = [](const TObject& O, const char* Name) {
    // Looks the property up in the object's runtime class and reads it as text. The result of the
    // lookup is used directly, so Name must be a property that the class really has.
    return O.ClassType().FindProperty(Name)->GetStr(O);
  };
  // The words between percent signs are expected unchanged: the default holds the placeholders,
  // not a server name or a time. Line ends are CR LF whatever the platform, and the empty line at
  // the end belongs to the value.
  EXPECT_EQ(text(*script, "Comments"),
            "Synchronization script for %ApplyServer%.%ApplyDatabase%\r\n"
            "Generated by SQL Larch on %TimeStamp%\r\n"
            "Please backup %ApplyDatabase% before executing this script\r\n\r\n");
  // Differs from the text above only in its opening words, "Data Synchronization" in place of
  // "Synchronization", so an edit to the shared part has to be made in both.
  EXPECT_EQ(text(*data_script, "Comments"),
            "Data Synchronization script for %ApplyServer%.%ApplyDatabase%\r\n"
            "Generated by SQL Larch on %TimeStamp%\r\n"
            "Please backup %ApplyDatabase% before executing this script\r\n\r\n");
  EXPECT_EQ(text(*script, "PreScript"), "");
  // The default is the visible text "(Null)" and not an empty string, so a null differs from an
  // empty value unless the option is changed.
  EXPECT_EQ(text(*export_options, "NullAs"), "(Null)");
}

// The first row of a name answers; captions and unknown names have no help text.
TEST(OptionClasses, HelpLookups) {
  // Each row asks one name of one object and expects two answers, the help text and the linked
  // data.
  struct TCase {
    const char* Class;
    bool View;
    const char* LookUp;
    const char* Help; // exact, or with "..." at its end a prefix
    // Compared in full, never as a prefix: the comma after the last entry and any exclamation mark
    // are part of the expected text.
    const char* Linked;
  };
  // Some rows are here for what must not be found. "loadsystemobjects" has no help although
  // "LoadSystemObjects" does, so names are matched with their case. Asking the same option with
  // and without the view flag shows the wording change: IgnoreCollation ends in "when comparing
  // and scripting." for a normal object and in "when displaying details." for a view object.
  const TCase cases[] = {
      {"TBaseLoadOptions", false, "LegacyDependManager",
       "Use the legacy dependency analysis process.", ""},
      {"TSQLSvrLoadOptions", false, "LoadSystemObjects", "Load SQL Server system objects...", ""},
      {"TSQLSvrLoadOptions", false, "SQL Server Load Options", "", ""},
      {"TSQLSvrLoadOptions", false, "loadsystemobjects", "", ""},
      {"TSQLSvrLoadOptions", false, "NoSuchOption", "", ""},
      {"TBaseTableOptions", false, "IgnoreCollation",
       "Ignore the Collation property when comparing and scripting.", ""},
      {"TBaseTableOptions", true, "IgnoreCollation",
       "Ignore the Collation property when displaying details.", ""},
      {"TBaseTableOptions", true, "IgnoreForeignKeyNames",
       "Ignore the Foreign key name when displaying details.", ""},
      // Only the first occurrence of each phrase changes.
      {"TSQLSvrTableViewOptions", true, "IgnoreDataCompression",
       "Ignore all Data Compression properties when displaying details. Ignore File Groups "
       "should be set to false if ignore Data Compression is false.",
       ""},
      {"TSQLSvrTableOptions", false, "IgnoreBindings",
       "Ignore all bound Rules and Defaults when comparing and scripting. These bindings are "
       "generated with sp_bind...",
       ""},
      {"TBaseCompareOptions", false, "EnsureOwner",
       "Ensure the owner \"DBO\" is shown regardless of whether it is defined within the "
       "object definition.",
       ""},
      {"TBaseCompareOptions", false, "IgnoreTablespaces", "Ignore tablespace attribute...",
       "IgnoreAttributes!,"},
      {"TBaseCompareOptions", false, "Ignore_ColEncryptionKey",
       "Ignore Column Encryption Key contents during compare. Only script added or removed "
       "keys.\r\nIMPORTANT: Scripting Column Encryption Key changes will most likely cause loss "
       "of data.",
       ""},
      {"TSQLSvrCompareOptions", false, "IgnoreWithElement",
       "Ignore all WITH properties within a definition when comparing and scripting. ", ""},
      {"TOraCompareOptions", false, "IgnoreAttributes", "Ignore all attributes...",
       "IgnoreLogging,IgnorePhysicalAttributes,IgnoreTablespaces,IgnoreStorage,"},
      {"TOraCompareOptions", false, "IgnoreStorage", "Ignore all storage...", "IgnoreAttributes!,"},
      {"TOraCompareOptions", false, "AllowPermissionsIfUserPresent",
       "When comparing and deploying permissions apply schema filter to GRANTEE...", ""},
      {"TSSOraCompareOptions", false, "IgnoreLogging",
       "Ignore the logging attribute during compare and scripting.", "IgnoreAttributes!,"},
      {"TOraViewOptions", false, "AllowPermissionsIfUserPresent",
       "When loading permissions apply schema filter to GRANTEE...", ""},
      {"TSQLSvrViewOptions", false, "IgnorePermissions",
       "Ignore permission properties when displaying and scripting.", ""},
      {"TMySQLViewOptions", false, "AddSemi", "", ""},
      {"TMySQLTableOptions", false, "IgnoreEngine",
       "Ignore compare and script of the Engine value on a table.", ""},
      {"TSSMySQLTableOptions", false, "IgnoreAutoInc",
       "Ignore compare and script of the Auto_Increment value on a table.", ""},
      {"TSSOraTableOptions", false, "IgnoreEngine", "", ""},
      {"TMySQLCompareOptions", false, "FormatDefinitions",
       "Automatically format View definition to cleaner layout...", ""},
      {"TMySQLSSCompareOptions", false, "FormatDefinitions", "", ""},
      {"TPGCompareOptions", false, "IgnoreExtensions", "Ignore installed PostgreSQL...", ""},
      {"TPGCompareOptions", false, "IgnoreRoles", "Ignore cluster-wide PostgreSQL roles...", ""},
      {"TBaseScriptOptions", false, "Comments",
       "SQL Larch header comment. The following keywords (case insensitive) can be added to "
       "the comment text:\r\n\r\n%TimeStamp% = Current date time stamp, %applyserver% = Target "
       "Server, %applydatabase% = Target DB, ",
       ""},
      {"TSQLSvrScriptOptions", false, "AddWithEncryption", "Add WITH ENCRYPTION...", ""},
      {"TOraScriptOptions", false, "SetDefine", "Add SET DEFINE ON/OFF...", ""},
      {"TBaseDataMapOptions", false, "IgnoreUnderscore_inName",
       "Ignore any underscores \"_\" when automatically mapping data compare object names.", ""},
      {"TSQLSvrDataMapOptions", false, "IgnoreGUID_Columns",
       "Ignore GUID columns when automatically mapping data compare columns\r\nFor an active "
       "project the mapping must be reloaded.",
       ""},
      {"TSQLSvrDataScriptOptions", false, "Default_AutoDelete", "Set Auto Delete button...", ""},
      {"TMySQLDataScriptOptions", false, "Default_AutoDelete", "", ""},
      {"TMySQLDataScriptOptions", false, "StopOnErrors", "Script processor will stop...", ""},
      {"TBaseDataExportOptions", false, "NullAs", "A Null value is replaced...", ""},
      // Keys sort by code point whatever the option says: its help text tells so.
      {"TSQLDataCompareOptions", false, "ForceBinaryCollation",
       "Character key columns are always sorted using a Binary collation, a case sensitive "
       "collation, overriding any default collation, so that both sides are read in the order "
       "the comparison pairs their rows. This option no longer changes the order.",
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Class) + " / " + c.LookUp);
    auto o = MakeOptions(c.Class, c.View);
    ASSERT_NE(o, nullptr);
    // The answer is kept in a variable because the prefix branch uses it twice, once for the test
    // and once for the failure message.
    std::string help = o->GetHelpData(c.LookUp);
    // A modifiable copy, since the marker may have to be cut off before the comparison.
    std::string expected = c.Help;
    // Three dots at the end mark a prefix, so "Ignore all storage..." is cut to "Ignore all
    // storage". The length test keeps a bare "..." from shrinking to an empty prefix, which any
    // text would match. The sp_bind row is excluded because there the dots belong to the real help
    // text; another row whose full text ends in dots would need the same exclusion to be compared
    // exactly.
    if (expected.size() > 3 && expected.ends_with("...") && !expected.ends_with("sp_bind...")) {
      expected.resize(expected.size() - 3);
      // The text is added to the message because a failed EXPECT_TRUE would otherwise report only
      // true or false.
      EXPECT_TRUE(help.starts_with(expected)) << help;
    } else {
      // An empty expectation arrives here too, so a row with "" demands that there is no help at
      // all and does not pass as an empty prefix.
      EXPECT_EQ(help, expected);
    }
    // Checked for every row, also for captions and unknown names, which must give an empty string
    // and not some neighbour's data.
    EXPECT_EQ(o->GetHelpLinkedData(c.LookUp), c.Linked);
  }
}

// Captions head each group, in the order the classes add them.
TEST(OptionClasses, CaptionRowsInOrder) {
  // The captions are a list and not a set, because their order and repetitions are part of what is
  // tested.
  struct TCase {
    const char* Class;
    std::vector<std::string> Captions;
  };
  // Repeated captions are intended here. TSSMySQLTableOptions expects "General Table Options"
  // twice, with another caption between them, so removing duplicates while collecting would break
  // this row. Some captions also differ from what the class name suggests; the rows hold the text
  // that the class gives.
  const TCase cases[] = {
      {"TSQLSvrLoadOptions", {"SQL Server Load Options"}},
      {"TSQLSvrTableOptions", {"General Table Options", "SQL Server Table Options"}},
      {"TSSMySQLTableOptions",
       {"General Table Options", "SQL Server Table Options", "General Table Options"}},
      {"TOraMySQLTableOptions", {"General Table Options", "General Table Options"}},
      {"TSQLSvrCompareOptions", {"Compare Options", "SQL Server Compare Options"}},
      {"TOraSSCompareOptions", {"Compare Options", "Oracle Compare Options"}},
      {"TSQLSvrScriptOptions", {"SQL Server Load Options", "SQL Server Load Options"}},
      {"TMySQLScriptOptions", {"SQL Server Load Options", "My SQL Load Options"}},
      {"TPGDataScriptOptions",
       {"SQL Server Load Options", "General Data Script Options", "Postgres Data Script Options"}},
      {"TSQLDataCompareOptions",
       {"General Data Compare Options", "SQL Server Data Compare Options"}},
      {"TPGDataMapOptions", {"SQL Server Load Options", "PostgreSQL Data Map Options"}},
      {"TBaseViewOptions", {"Script Display Options"}},
      {"TBaseDataExportOptions", {"Data Export Options"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Class);
    auto o = MakeOptions(c.Class);
    std::vector<std::string> captions;
    // Help rows hold captions and option texts in one sequence. Picking out those of level hlInfo
    // while walking from the front keeps the order in which they were added.
    for (const THelpData& row : o->HelpRows())
      if (row.HelpLevel == THelpLevel::hlInfo)
        captions.push_back(row.HelpName);
    // Comparing the vectors checks number, order and spelling in one step, so an extra caption at
    // the end fails as well.
    EXPECT_EQ(captions, c.Captions);
  }
}

// Creates an object, changes one option and loads the defaults a second time. The value must
// return to its default and the help lookups must answer as before, even though the help rows are
// now there twice.
TEST(OptionClasses, LoadDefaultsAgainLeavesLookupsAndRestoresFactoryValues) {
  auto o = MakeOptions("TOraCompareOptions");
  // Taken before the second load, because the later check compares against the number of rows that
  // creation alone produced.
  const size_t rows = o->HelpRows().size();
  // Held as a separate string, so adding rows to the object later cannot alter what is compared.
  const std::string help = o->GetHelpData("IgnoreAttributes");
  // Set to 0 because the default is 1. With 1 here, the last check would pass even if LoadDefaults
  // left the value alone.
  test::SetOption(*o, "IgnoreStorage", 0);
  o->LoadDefaults();
  // With n rows after creation, n more are expected after the second load, so code that reads the
  // rows must cope with duplicates.
  EXPECT_EQ(o->HelpRows().size(), 2 * rows); // rows are only appended
  // Two rows now carry this name. The lookup still gives the same text because it stops at the
  // first one.
  EXPECT_EQ(o->GetHelpData("IgnoreAttributes"), help);
  EXPECT_EQ(OptionOrd(*o, "IgnoreStorage"), 1);
}

// Covers two questions asked about column type names: which types a data map class lists as
// binary, timestamp or GUID, and which names a data compare class accepts as character types.
TEST(OptionClasses, TypeListsAndCharacterTypes) {
  struct TTypeLists {
    const char* Class;
    const char* Binary;
    const char* Timestamp;
    const char* GUID;
  };
  // Each non-empty list starts and ends with a comma, so that a name wrapped in commas matches
  // only a whole entry: ",raw," is not found inside ",long raw,", while the plain word would be. A
  // class with no such types gives an empty string and not a lone comma.
  const TTypeLists lists[] = {
      {"TBaseDataMapOptions", "", "", ""},
      {"TSQLSvrDataMapOptions", ",binary,image,varbinary,", ",timestamp,", ",uniqueidentifier,"},
      {"TMySQLDataMapOptions", ",binary,varbinary,", ",timestamp,", ""},
      {"TOraDataMapOptions", ",blob,clob,nclob,bfile,raw,long raw,long,",
       ",timestamp,timestamp with time zone,timestamp with local time zone,", ""},
      {"TPGDataMapOptions", ",bytea,",
       ",timestamp,timestamp without time zone,timestamp with time zone,timestamptz,", ""},
  };
  for (const TTypeLists& c : lists) {
    SCOPED_TRACE(c.Class);
    auto o = MakeOptions(c.Class);
    // MakeOptions serves all option classes, so the type lists are reached through a downcast. The
    // pointer only borrows the object; o still owns it and has to outlive the checks below.
    auto* map = dynamic_cast<TBaseDataMapOptions*>(o.get());
    // The cast gives null if the class does not descend from TBaseDataMapOptions or if no object
    // was made, so this one assertion covers both cases before the calls that follow.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->BinaryTypes(), c.Binary);
    EXPECT_EQ(map->TimestampTypes(), c.Timestamp);
    EXPECT_EQ(map->GUIDTypes(), c.GUID);
  }

  // Holds the class, the type name to ask about and the expected answer. The same type name can
  // have different answers in different classes.
  struct TCharCase {
    const char* Class;
    const char* Type;
    bool IsChar;
  };
  // The mixed spellings, such as "NVARCHAR", "VarChar" and "Character Varying", show that case is
  // ignored here, unlike in the help lookups. The base class accepts nothing, not even "varchar".
  // The empty name and "char,nchar" are the edge cases of searching a comma-separated list: a
  // plain substring search would find them, yet neither is a single type name.
  const TCharCase chars[] = {
      {"TBaseDataCompareOptions", "varchar", false},
      {"TSQLDataCompareOptions", "NVARCHAR", true},
      {"TSQLDataCompareOptions", "char", true},
      {"TSQLDataCompareOptions", "text", false},
      {"TSQLDataCompareOptions", "sysname", false},
      {"TSQLDataCompareOptions", "", false},
      {"TSQLDataCompareOptions", "char,nchar", false}, // a list is no type name
      {"TMySQLDataCompareOptions", "NCHAR", false},
      {"TMySQLDataCompareOptions", "VarChar", true},
      {"TOraDataCompareOptions", "VARCHAR2", true},
      {"TOraDataCompareOptions", "CLOB", false},
      {"TPGDataCompareOptions", "Character Varying", true},
      {"TPGDataCompareOptions", "CITEXT", true},
      {"TPGDataCompareOptions", "uuid", false},
  };
  for (const TCharCase& c : chars) {
    // Both class and type go into the label, because a class has several rows. For the empty type
    // name the label is just the class and a space.
    SCOPED_TRACE(std::string(c.Class) + " " + c.Type);
    auto o = MakeOptions(c.Class);
    auto* compare = dynamic_cast<TBaseDataCompareOptions*>(o.get());
    // Guards the call below, which exists only on data compare classes; a row naming any other
    // option class stops the test here.
    ASSERT_NE(compare, nullptr);
    // The expected value comes from the row, so rejected names are tested as strictly as accepted
    // ones.
    EXPECT_EQ(compare->IsCharType(c.Type), c.IsChar);
  }
}

} // namespace orv
