/*
 * Defines the option families for loading, tables, comparing, viewing and scripting, mostly as
 * tables keyed by option name. In each family DeclareProperties registers the options,
 * SetFactoryDefaults lays its starting values over the inherited ones, and LoadDefaults adds the
 * help texts. The table and compare families also answer AllowCompare, which turns switched-on
 * options into properties left out of a comparison. The value and help tables name options as
 * text, so a renamed option must be followed there by hand, while the refusal tables use member
 * pointers that the compiler checks.
 */
#include "project/schema_option_families.h"

#include "project/option_declare.h"
#include "project/option_rules.h"

namespace orv {

// ---- TBaseLoadOptions ------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseLoadOptions)
void TBaseLoadOptions::DeclareProperties(TClassBuilder<TBaseLoadOptions>& B) {
  // The first three options are published; the three that end in .Public() are registered as
  // public only. Code that walks published properties, as CopyPublishedProperties does, therefore
  // does not meet those three through this class. A descendant can publish such an option by
  // registering it again without .Public().
  ORV_OPTION(TBaseLoadOptions, ConnectionTimeout);
  ORV_OPTION(TBaseLoadOptions, CommandTimeout);
  ORV_OPTION(TBaseLoadOptions, SlowConnection);
  ORV_OPTION(TBaseLoadOptions, EncryptedConnection).Public();
  ORV_OPTION(TBaseLoadOptions, LegacyDependManager).Public();
  ORV_OPTION(TBaseLoadOptions, UseMySQLOwner).Public();
}

// This family adds no starting values of its own, so both timeouts and the switches keep whatever
// the inherited step leaves in them. According to the help rows below, a timeout of 0 means the
// system default and not an endless or immediate one.
void TBaseLoadOptions::SetFactoryDefaults() { inherited::SetFactoryDefaults(); }

// Here this step supplies help texts, not option values; a starting value belongs in
// SetFactoryDefaults. The inherited call comes first, so the general rows are in place before
// those of this family are added.
void TBaseLoadOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "ConnectionTimeout",
       "Timeout in Seconds before issuing connection failure error. 0 = Use system defaults."},
      {THelpLevel::hlItem, "CommandTimeout",
       "Timeout in Seconds for a query command. 0 = use system defaults."},
      {THelpLevel::hlItem, "SlowConnection",
       "Auto adjust connection properties to compensate for slow connections. May affect load "
       "performance."},
      {THelpLevel::hlItem, "EncryptedConnection",
       "Switch on encrypted connection using the driver encryption support. See Microsoft "
       "website for encryption configuration. This does not encrypt the connection without "
       "additional setup."},
      {THelpLevel::hlItem, "LegacyDependManager", "Use the legacy dependency analysis process."},
  };
  // The table is static, so its rows are built once and outlive the call. UseMySQLOwner is
  // registered above but has no row, so this class gives it no help text.
  AddHelpRows(kRows);
}

// ---- TBaseTableOptions -----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseTableOptions)
void TBaseTableOptions::DeclareProperties(TClassBuilder<TBaseTableOptions>& B) {
  using T = TBaseTableOptions;
  // Nothing in this family is published: the list covers table options of several database
  // systems, and each entry is registered as public. A descendant that wants one of them among its
  // published properties has to register it again without .Public(). Adding an entry here makes
  // the option known by name, but gives it no starting value, help text or effect on AllowCompare;
  // those come from the three methods below.
  ORV_OPTION(T, PreserveColumnOrder).Public();
  ORV_OPTION(T, SortColumnsBy).Public();
  ORV_OPTION(T, IgnoreCollation).Public();
  ORV_OPTION(T, IgnoreDefaults).Public();
  ORV_OPTION(T, IgnoreAllIndexesAndConstraints).Public();
  ORV_OPTION(T, IgnoreIndexesAndConstraints).Public();
  ORV_OPTION(T, IgnoreCheckConstraints).Public();
  ORV_OPTION(T, IgnoreForeignKeys).Public();
  ORV_OPTION(T, IgnoreIndexAndConstraintNames).Public();
  ORV_OPTION(T, IgnoreForeignKeyNames).Public();
  ORV_OPTION(T, Allow_Encrypt_Drop).Public();
  ORV_OPTION(T, Ignore_ColumnEncryption).Public();
  ORV_OPTION(T, Ignore_Str_Types).Public();
  ORV_OPTION(T, IgnorePartitions).Public();
  ORV_OPTION(T, IgnoreWidthAttribute).Public();
  ORV_OPTION(T, IgnoreWithNOCHECK).Public();
  ORV_OPTION(T, IgnoreBindings).Public();
  ORV_OPTION(T, IgnoreFillFactors).Public();
  ORV_OPTION(T, IgnoreReplicationSettings).Public();
  ORV_OPTION(T, IgnoreChangeTracking).Public();
  ORV_OPTION(T, IgnoreDataCompression).Public();
  ORV_OPTION(T, IgnoreStatistics).Public();
  ORV_OPTION(T, IgnoreFileGroups).Public();
  ORV_OPTION(T, IgnoreIdentitySettings).Public();
  ORV_OPTION(T, IgnoreSTATISTICS__NORECOMPUTE).Public();
  ORV_OPTION(T, IgnoreLockEscalation).Public();
  ORV_OPTION(T, IncludeWithValues).Public();
  ORV_OPTION(T, IgnoreNotForReplication).Public();
  ORV_OPTION(T, IgnoreDefaultNames).Public();
  ORV_OPTION(T, IgnoreSystemDefaultNames).Public();
  ORV_OPTION(T, IgnoreEngine).Public();
  ORV_OPTION(T, IgnoreAutoInc).Public();
}

// Only options whose starting value matters to this family are listed; the others keep what the
// inherited step left. The inherited call has to stay first, because a base value applied
// afterwards would overwrite the ones set here.
void TBaseTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // Enumerations go in as ordinals through Ord, beside plain booleans. IgnoreWidthAttribute starts
  // switched on, so by its help text a MySQL column declared int(11) on one side and int on the
  // other is not reported for the width alone.
  static const TFactoryValue kValues[] = {
      {"PreserveColumnOrder", false},
      {"SortColumnsBy", Ord(TSortColumnsBy::scColumnPos)},
      {"IgnoreWidthAttribute", true},
  };
  ApplyFactoryValues(kValues);
}

// The hlInfo row carries only a title and names no option; the hlItem rows after it belong under
// that title, so their order matters to a reader of the help. An option may go without a row:
// IgnoreFillFactors and IgnoreStatistics, for example, are registered above but get no help text
// here.
void TBaseTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "General Table Options"},
      {THelpLevel::hlItem, "PreserveColumnOrder",
       "When active SQL Larch will force a recreate of the target table to ensure the column "
       "orders remain the same as the source table. When off any additional columns are simply "
       "added to the end of the column list."},
      {THelpLevel::hlItem, "SortColumnsBy",
       "The columns are normally displayed in Positional Order which is generally the order "
       "they are created. Column name order sorts the columns alphabetically which is useful "
       "when comparing tables that have the same columns however in a different positional "
       "order."},
      {THelpLevel::hlItem, "IgnoreCollation",
       "Ignore the Collation property when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreDefaults",
       "Ignore all default features including the default value on a column, default bindings "
       "and default names when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreAllIndexesAndConstraints",
       "Ignore all index and constraint information including Primary keys when comparing and "
       "scripting."},
      {THelpLevel::hlItem, "IgnoreIndexesAndConstraints",
       "Ignore index and constraint information when comparing and scripting. Primary keys "
       "will be included."},
      {THelpLevel::hlItem, "IgnoreCheckConstraints",
       "Ignore all check constraint information when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreForeignKeys",
       "Ignore all foreign key information when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreIndexAndConstraintNames",
       "Ignore Index, Constraint, Check Constraint names during compare."},
      {THelpLevel::hlItem, "IgnoreForeignKeyNames", "Ignore the Foreign key name during compare."},
      {THelpLevel::hlItem, "Allow_Encrypt_Drop",
       "WARNING: A change to a column encryption key requires a drop of all associated "
       "encrypted columns and loss of data. Set to No to prevent column drops."},
      {THelpLevel::hlItem, "Ignore_ColumnEncryption",
       "Ignore changes to column encryption properties during compare"},
      {THelpLevel::hlItem, "Ignore_Str_Types",
       "Ignore varchar and nvarchar type name during compare. These types will be displayed and "
       "scripted using original values. Also difference in size or UDT base type continue to "
       "generate a compare difference."},
      {THelpLevel::hlItem, "IgnorePartitions", "Ignore partitions when comparing and scripting"},
      {THelpLevel::hlItem, "IgnoreWidthAttribute",
       "Remove any display width attributes from integer types for compare and scripting. "
       "Display width attributes have been deprecated for integer data types for MySQL 8+"},
  };
  AddHelpRows(kRows);
}

// Answers whether a pair of properties takes part in the comparison. Eight options of this family
// have a refusal row here; the remaining ones, such as IgnoreFillFactors, do not change the answer
// at this level. A new option that should leave out a whole property needs a row in this table as
// well as its registration.
bool TBaseTableOptions::AllowCompare(const std::string& SourcePropName,
                                     const std::string& TargetPropName,
                                     const std::string& ListName) const {
  using T = TBaseTableOptions;
  using enum TRuleSubject;
  // A row joins the option that triggers it, the subject to test, the way to match and the
  // property names refused. With IgnoreIndexAndConstraintNames on, "ConstraintName" is refused
  // while "Constraints" is still compared, so a renamed constraint passes but a changed one shows.
  // Matching is exact: IgnoreDefaults refuses "DefaultValue", but a longer name that merely begins
  // that way would need its own entry.
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreDefaults},
       rsName,
       TRuleMatch::rmExact,
       {"Defaults", "DefaultValue", "HasDefault"}},
      {{&T::IgnoreAllIndexesAndConstraints},
       rsName,
       TRuleMatch::rmExact,
       {"Indexes", "Constraints"}},
      // The property "Indexes" stays compared: primary keys are kept.
      {{&T::IgnoreIndexesAndConstraints}, rsName, TRuleMatch::rmExact, {"Constraints"}},
      {{&T::IgnoreIndexAndConstraintNames},
       rsName,
       TRuleMatch::rmExact,
       {"ConstraintName", "IndexName"}},
      {{&T::IgnoreForeignKeyNames}, rsName, TRuleMatch::rmExact, {"KeyName"}},
      {{&T::IgnoreCollation}, rsName, TRuleMatch::rmExact, {"Collation"}},
      {{&T::IgnoreCheckConstraints}, rsName, TRuleMatch::rmExact, {"CheckConstraints"}},
      {{&T::IgnoreForeignKeys}, rsName, TRuleMatch::rmExact, {"ForeignKeys"}},
  };
  // The inherited answer is asked first and a refusal there ends the test. This level can
  // therefore only refuse more, never allow again what a base has refused. The static table holds
  // member pointers, not values; passing *this makes each call read the current settings, so a
  // changed option counts from the next call on.
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

// ---- TBaseCompareOptions ---------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseCompareOptions)
void TBaseCompareOptions::DeclareProperties(TClassBuilder<TBaseCompareOptions>& B) {
  using T = TBaseCompareOptions;
  // The first seven options, which deal with the text of definitions and names, are published for
  // all descendants of this family. From IgnoreFullTextIndexes on, the options are public only,
  // because they fit some database systems and not others: square brackets and filegroups belong
  // to SQL Server, tablespaces to Oracle and MySQL.
  ORV_OPTION(T, IgnoreComments);
  ORV_OPTION(T, IgnoreCRLF);
  ORV_OPTION(T, IgnoreTabs);
  ORV_OPTION(T, IgnoreSpaces);
  ORV_OPTION(T, IgnoreScriptCase);
  ORV_OPTION(T, IgnoreObjectNameCase);
  ORV_OPTION(T, ConvertInvalidLinefeedsToCRLF);
  ORV_OPTION(T, IgnoreFullTextIndexes).Public();
  ORV_OPTION(T, LogResults).Public();
  ORV_OPTION(T, CompareHigherFeatures).Public();
  ORV_OPTION(T, IgnoreTriggers).Public();
  ORV_OPTION(T, OwnerInScripts).Public();
  ORV_OPTION(T, EnsureOwner).Public();
  ORV_OPTION(T, IgnoreDefaultFileGroup).Public();
  ORV_OPTION(T, StrictDefinitionCompare).Public();
  ORV_OPTION(T, Ignore_ColEncryptionKey).Public();
  ORV_OPTION(T, Ignore_MasterEncryptKey).Public();
  ORV_OPTION(T, IgnoreAssembly_Data).Public();
  ORV_OPTION(T, IgnoreEncryption).Public();
  ORV_OPTION(T, IgnoreWithEncryption).Public();
  ORV_OPTION(T, IgnoreTablespaces).Public();
  ORV_OPTION(T, IgnoreIdentifierQuotes).Public();
  ORV_OPTION(T, IgnoreDBO).Public();
  ORV_OPTION(T, IgnoreDiagramProperties).Public();
  ORV_OPTION(T, IgnoreRoles).Public();
  ORV_OPTION(T, IgnoreDML_TriggerOrder).Public();
  ORV_OPTION(T, IgnoreExtendedProperties).Public();
  ORV_OPTION(T, No_Owner_Change).Public();
  ORV_OPTION(T, IgnoreSET_Statements).Public();
  ORV_OPTION(T, IgnoreCertificates).Public();
  ORV_OPTION(T, IgnoreWithElement).Public();
  ORV_OPTION(T, IgnoreSquareBrackets).Public();
  ORV_OPTION(T, IgnoreUserProperties).Public();
  ORV_OPTION(T, IgnoreUsers).Public();
  ORV_OPTION(T, IgnoreINSTEAD_Triggers).Public();
  ORV_OPTION(T, IgnoreWithElementOrder).Public();
  ORV_OPTION(T, IgnoreDatabaseNameInSynonyms).Public();
  ORV_OPTION(T, IgnoreOwners).Public();
  ORV_OPTION(T, IgnoreAuthorization).Public();
  ORV_OPTION(T, IgnorePageLock_andRowLock).Public();
}

// By the help texts, these values make two definitions count as equal when they differ only in
// comments, line breaks, tabs, spaces or letter case. Switching one of them off here would make
// new option sets report differences that they now pass over. ConvertInvalidLinefeedsToCRLF is not
// listed and keeps its inherited state.
void TBaseCompareOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // OwnerInScripts is a choice and not a switch, so its row holds the ordinal of oiHeader. Both
  // encryption key options start switched on; their help rows explain that scripting a changed key
  // will most likely lose data.
  static const TFactoryValue kValues[] = {
      {"IgnoreComments", true},
      {"IgnoreCRLF", true},
      {"IgnoreTabs", true},
      {"IgnoreSpaces", true},
      {"IgnoreScriptCase", true},
      {"IgnoreObjectNameCase", true},
      {"OwnerInScripts", Ord(TOIScript::oiHeader)},
      {"Ignore_ColEncryptionKey", true},
      {"Ignore_MasterEncryptKey", true},
      {"IgnoreTablespaces", true},
      {"IgnoreDBO", true},
      {"IgnoreDiagramProperties", true},
  };
  ApplyFactoryValues(kValues);
}

// Several texts describe how options depend on one another, and nothing in this class enforces
// that. IgnoreDefaultFileGroup expects the option that ignores filegroups to be off,
// StrictDefinitionCompare has little effect while square brackets are ignored, and
// IgnoreWithEncryption counts only when definitions are decrypted. Whoever changes one of these
// options should keep the texts in step, as they are where the user learns of the dependency.
void TBaseCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "Compare Options"},
      {THelpLevel::hlItem, "IgnoreFullTextIndexes",
       "Ignore all Full-Text Catalogs and Indexes when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreComments", "Ignore comment text in definitions during compare."},
      {THelpLevel::hlItem, "IgnoreCRLF",
       "Ignore carriage return and line feeds in definitions during compare."},
      {THelpLevel::hlItem, "ConvertInvalidLinefeedsToCRLF",
       "Convert stand-alone ASCII Characters for Carriage Return (0x13) and Linefeed (0x10) to "
       "a CRLF (0x13 0x10) combination for compare only."},
      {THelpLevel::hlItem, "IgnoreTabs", "Ignore Tab value in definitions during compare."},
      {THelpLevel::hlItem, "IgnoreSpaces", "Ignore spaces in definitions during compare."},
      {THelpLevel::hlItem, "IgnoreScriptCase", "Ignore text case in definitions during compare."},
      {THelpLevel::hlItem, "IgnoreObjectNameCase",
       "When active object name comparison is case sensitive during compare. Object name may "
       "include the owner/schema."},
      {THelpLevel::hlItem, "LogResults", "Generate a log file to assist debugging the compare."},
      {THelpLevel::hlItem, "CompareHigherFeatures",
       "Compare using the newest server edition properties regardless source or target. By "
       "default the source properties are compared and any properties introduced by a newer "
       "target server edition are ignored. For example by default comparing 2005 to 2008 "
       "tables SPARSE property is ignored since it does not exist in 2005 edition."},
      {THelpLevel::hlItem, "IgnoreTriggers",
       "Triggers may not script correctly due to conversion issues and will not be compared or "
       "scripted"},
      {THelpLevel::hlItem, "OwnerInScripts",
       "Scripts for Procedures and other objects don't always include an Owner/Schema. Use this "
       "option to change the header or change the entire script to include Owner/Schema."},
      {THelpLevel::hlItem, "EnsureOwner",
       "Ensure the owner \"DBO\" is shown regardless of whether it is defined within the object "
       "definition."},
      {THelpLevel::hlItem, "IgnoreDefaultFileGroup",
       "Ignore any filegroup that matches the default filegroup for the database. Ignore "
       "filegroups must be off."},
      {THelpLevel::hlItem, "IgnoreUserOnlyPermissions",
       "Only compare and deploy permissions for roles and members of roles and ignore user "
       "specific permissions. This is useful when moving to role based security."},
      {THelpLevel::hlItem, "StrictDefinitionCompare",
       "When active and for objects that have a definition, SQL Larch will compare the object "
       "name within the definition. Normally the object name within the definition is ignored "
       "specifically any delimiters around the name. Ignoring Square Brackets should also be "
       "off for this option to be effective."},
      {THelpLevel::hlItem, "Ignore_ColEncryptionKey",
       "Ignore Column Encryption Key contents during compare. Only script added or removed "
       "keys.\r\nIMPORTANT: Scripting Column Encryption Key changes will most likely cause loss "
       "of data."},
      {THelpLevel::hlItem, "Ignore_MasterEncryptKey",
       "Ignore Master Encryption Key contents during compare. Only script added or removed "
       "keys.\r\nIMPORTANT: Scripting Master Encryption Key changes will most likely cause loss "
       "of data."},
      {THelpLevel::hlItem, "IgnoreAssembly_Data",
       "Don't compare the assembly definition and file(s) within the Assembly. They will be "
       "displayed and scripted if required."},
      {THelpLevel::hlItem, "IgnoreEncryption",
       "Ignore definitions that are encrypted. When active any encrypted objects are excluded "
       "from the schema load. This overrides Decrypt With Encryption option."},
      {THelpLevel::hlItem, "IgnoreWithEncryption",
       "Ignore WITH ENCRYPTION when comparing definition. The With Encryption State will be "
       "maintained in any subsequent deployment. Only applies when Decrypt With Encryption "
       "option is active."},
      {THelpLevel::hlItem, "IgnoreTablespaces",
       "Ignore tablespace attribute and partitions when comparing and scripting.",
       "IgnoreAttributes!,"},
      {THelpLevel::hlItem, "IgnoreIdentifierQuotes",
       "Ignore delimited identifiers such as double quotes, backticks, square brackets around "
       "identifiers in code blocks during compare."},
      {THelpLevel::hlItem, "IgnorePermissions",
       "Ignore permission properties when comparing and scripting."},
  };
  AddHelpRows(kRows);
}

// Decides about whole properties only. The options for comments, white space and letter case have
// no row here, since they concern how two texts are compared and not whether they are.
// Permissions, full-text features and FileSpaces are the subjects that this level can refuse.
bool TBaseCompareOptions::AllowCompare(const std::string& SourcePropName,
                                       const std::string& TargetPropName,
                                       const std::string& ListName) const {
  using T = TBaseCompareOptions;
  using enum TRuleSubject;
  // The first row names no option, so the refusal of "FileSpaces" hangs on no setting. The
  // full-text names stand in two rows because two separate options can refuse them:
  // IgnoreFullTextIndexes covers the indexes alone, while AzureActive also takes out "Stoplists"
  // and "SearchPropertyList". With only IgnoreFullTextIndexes on, "FullTextIndex" is refused and
  // "Stoplists" is still compared.
  static const TRefusal<T> kRules[] = {
      {{}, rsEither, TRuleMatch::rmExact, {"FileSpaces"}},
      {{&T::IgnorePermissions, &T::AzureActive}, rsEither, TRuleMatch::rmExact, {"Permissions"}},
      {{&T::IgnoreFullTextIndexes},
       rsEither,
       TRuleMatch::rmExact,
       {"FullTextIndex", "FullTextIndexes"}},
      {{&T::AzureActive},
       rsEither,
       TRuleMatch::rmExact,
       {"FullTextIndex", "FullTextIndexes", "Stoplists", "SearchPropertyList"}},
  };
  // Both parts must agree. The rules use rsEither, so the source and target names are both
  // candidates for a match, unlike the table options above, whose rows use rsName.
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

// Lists are compared whatever the settings: the three names are ignored and the inherited answer
// is not asked. A descendant that needs to leave out a list has to decide that for itself.
bool TBaseCompareOptions::AllowListCompare(const std::string&, const std::string&,
                                           const std::string&) const {
  return true;
}

// ---- TBaseViewOptions ------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseViewOptions)
void TBaseViewOptions::DeclareProperties(TClassBuilder<TBaseViewOptions>& B) {
  // AddComments and IndentSpaces are registered here and again in TBaseScriptOptions, so the view
  // and script families each publish them. RecordsToLoad belongs to viewing alone.
  ORV_OPTION(TBaseViewOptions, AddComments);
  ORV_OPTION(TBaseViewOptions, IndentSpaces);
  ORV_OPTION(TBaseViewOptions, RecordsToLoad);
}

// Viewing starts with 1000 records, an indent of 3 and comments switched on. TBaseScriptOptions
// sets its own values for AddComments and IndentSpaces, so a new starting value here does not
// reach the script options.
void TBaseViewOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // DecryptWithEncryption is set to false outright, although this class does not register it.
  // Views therefore start without decryption, which by its help text slows the load and requires
  // system admin privileges.
  static const TFactoryValue kValues[] = {
      {"AddComments", true},
      {"RecordsToLoad", 1000},
      {"IndentSpaces", 3},
      {"DecryptWithEncryption", false},
  };
  ApplyFactoryValues(kValues);
}

// The rows follow the order in which the options should be read, not the order of registration:
// RecordsToLoad comes before IndentSpaces here and after it above. The tables are matched by name,
// so the two orders are free to differ.
void TBaseViewOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "Script Display Options"},
      {THelpLevel::hlItem, "AddComments",
       "Insert information comments between object script groups in the scripts."},
      {THelpLevel::hlItem, "RecordsToLoad",
       "The default number of records to load and display when viewing data."},
      {THelpLevel::hlItem, "IndentSpaces",
       "Some script items are indented by the number of Indent Spaces."},
      {THelpLevel::hlItem, "DecryptWithEncryption",
       "Decrypt WITH ENCRYPTION definitions. This process can slow down the load time and "
       "requires system admin privileges. SQL Server 2000 and Azure databases are not "
       "supported."},
  };
  AddHelpRows(kRows);
}

// ---- TBaseScriptOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TBaseScriptOptions)
void TBaseScriptOptions::DeclareProperties(TClassBuilder<TBaseScriptOptions>& B) {
  using T = TBaseScriptOptions;
  // The first six options are published for all script families. Those from AddHeaderComments on
  // are public here, and a descendant picks the ones it offers.
  ORV_OPTION(T, AddComments);
  ORV_OPTION(T, IndentSpaces);
  ORV_OPTION(T, LogScriptErrors);
  // The first argument names the class that holds the member. StopOnErrors is a member of
  // TBaseOptions, and registering it here without .Public() publishes it for the script options.
  ORV_OPTION(TBaseOptions, StopOnErrors);
  ORV_OPTION(T, PreScript);
  ORV_OPTION(T, PostScript);
  ORV_OPTION(T, AddHeaderComments).Public();
  ORV_OPTION(T, Comments).Public();
  ORV_OPTION(T, DropAndRecreateTables).Public();
  ORV_OPTION(T, DropAndRecreateObjects).Public();
  ORV_OPTION(T, PreferAlterColumn).Public();
  ORV_OPTION(T, ForceAlterColumn).Public();
  ORV_OPTION(T, ForceRecreateAllColumns).Public();
  ORV_OPTION(T, AllowAutoMap).Public();
  ORV_OPTION(T, SingleTransaction).Public();
  ORV_OPTION(T, AutoMapTablespaces).Public();
  ORV_OPTION(T, TransactionIsolation).Public();
}

// Gives the script options their own starting values after the inherited ones. PreScript and
// PostScript are not listed, and neither are the options that drop and recreate objects, so those
// keep their inherited state.
void TBaseScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // The rows mix switches, numbers and a text, the header template for Comments. The zeros differ
  // in meaning: for StopOnErrors 0 turns the limit off, while for LogScriptErrors and
  // TransactionIsolation it is a position in the lists of GetOptionsList, "None" and
  // "SERIALIZABLE".
  static const TFactoryValue kValues[] = {
      {"AddComments", true},  {"AddHeaderComments", true}, {"Comments", kScriptHeaderTemplate},
      {"IndentSpaces", 3},    {"StopOnErrors", 0},         {"AllowAutoMap", true},
      {"LogScriptErrors", 0}, {"TransactionIsolation", 0},
  };
  ApplyFactoryValues(kValues);
}

// Some texts state rules that hold when the script is generated or run. The pre-script comes after
// the initial settings, so a setting changed there applies to the whole script, and the
// post-script runs whether or not earlier statements failed. SingleTransaction depends on the
// option to use transactions, which is registered only in TScriptOptions.
void TBaseScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Load Options"},
      {THelpLevel::hlItem, "AddComments",
       "Insert information comments between object script groups in the scripts."},
      {THelpLevel::hlItem, "AddHeaderComments", "Insert the SQL Larch header comment."},
      {THelpLevel::hlItem, "Comments",
       "SQL Larch header comment. The following keywords (case insensitive) can be added to the "
       "comment text:\r\n\r\n%TimeStamp% = Current date time stamp, %applyserver% = Target "
       "Server, %applydatabase% = Target DB, "},
      {THelpLevel::hlItem, "DropAndRecreateTables",
       "When applicable SQL Larch uses DROP and CREATE instead of the ALTER statement when "
       "scripting changes to tables."},
      {THelpLevel::hlItem, "DropAndRecreateObjects",
       "When applicable SQL Larch uses DROP and CREATE instead of the ALTER statement when "
       "scripting changes to any object."},
      {THelpLevel::hlItem, "PreferAlterColumn",
       "When a column with truncated size is scripted use ALTER instead of DROP and CREATE. "
       "Please note regardless any oversized data in the column will cause the script to fail."},
      {THelpLevel::hlItem, "ForceAlterColumn",
       "Where possible force the use of ALTER COLUMN instead of DROP/CREATE. This may cause "
       "script failures however can be useful to prevent data loss when the column import for "
       "CREATE is predictably limited or data lossy due to underlying schema differences. This "
       "option should be used with caution."},
      {THelpLevel::hlItem, "ForceRecreateAllColumns",
       "When recreating a table some columns may be excluded due to likelihood of script "
       "failure. This option overrides the exclusion and forces those columns to be included."},
      {THelpLevel::hlItem, "IndentSpaces",
       "Some script items are indented by the number of Indent Spaces."},
      {THelpLevel::hlItem, "StopOnErrors",
       "Script processor will stop after so many errors within a specific object or group of "
       "tasks as defined by this value. A value of 0 will ignore the stop option."},
      {THelpLevel::hlItem, "AllowAutoMap",
       "When generating a deployment script automatically map source column to target column "
       "where there is a name change. Results in a column rename instead of drop/add column "
       "reducing the chance of data loss."},
      {THelpLevel::hlItem, "SingleTransaction",
       "Combined with Use Transactions this option generates a single transaction around the "
       "entire deployment script. For single object script mode the transaction is around each "
       "single object deployment script group."},
      {THelpLevel::hlItem, "LogScriptErrors",
       "Automatically save any script errors to file. The file name is the project "
       "name_larchlog.txt or html and is overwritten each time. No errors then no save."},
      {THelpLevel::hlItem, "AutoMapTablespaces",
       "Automatically use the default target tablespace when scripting object"},
      {THelpLevel::hlItem, "PostScript",
       "Insert this script at the end of the SQL Larch generated script. The post-script is not "
       "validated and there isn't any error detection so the script will always run."},
      {THelpLevel::hlItem, "PreScript",
       "Insert this script between any initial settings and the first SQL Larch generated "
       "script. The pre-script is not validated. Any changes made to settings will apply to the "
       "entire script."},
      {THelpLevel::hlItem, "TransactionIsolation",
       "Controls the locking and row versioning behavior of Transact-SQL statements issued to "
       "SQL Server."},
  };
  AddHelpRows(kRows);
}

// Supplies the choices for options that are stored as a number but shown as words. Two options of
// this family have such a list; any other name finds no row in this table. A new option of this
// kind needs a row here, or its number has no words to go with it.
std::string TBaseScriptOptions::GetOptionsList(const std::string& PropName) const {
  // The position in the text is the stored value, counted from 0: a TransactionIsolation of 2
  // stands for READ COMMITTED, and a LogScriptErrors of 1 for the text log. New choices belong at
  // the end, because inserting one earlier would change the meaning of values already stored and
  // of the factory value 0.
  static const TChoiceList kLists[] = {
      {"LogScriptErrors", "None, As Text, As Html"},
      {"TransactionIsolation",
       "SERIALIZABLE,READ UNCOMMITTED,READ COMMITTED,REPEATABLE READ,SNAPSHOT"},
  };
  return FindChoices(kLists, PropName);
}

// ---- TScriptOptions --------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TScriptOptions)
void TScriptOptions::DeclareProperties(TClassBuilder<TScriptOptions>& B) {
  using T = TScriptOptions;
  // These five options are members of TBaseScriptOptions and public there. Registering them again
  // without .Public() publishes them for this class and its descendants, while siblings derived
  // from the base keep them public only. No second member is created: both registrations refer to
  // the same one.
  ORV_OPTION(TBaseScriptOptions, AddHeaderComments);
  ORV_OPTION(TBaseScriptOptions, AllowAutoMap);
  ORV_OPTION(TBaseScriptOptions, Comments);
  ORV_OPTION(TBaseScriptOptions, DropAndRecreateTables);
  ORV_OPTION(TBaseScriptOptions, DropAndRecreateObjects);
  // These options belong to this class and start as public, because they serve different systems:
  // AddSlash and SetEchoOn shape scripts for Oracle's SQL*Plus, AddGO and ShowBrackets those for
  // SQL Server.
  ORV_OPTION(T, DisableDDLTriggers).Public();
  ORV_OPTION(T, UseDefaultEngine).Public();
  ORV_OPTION(T, ForceLowercase).Public();
  ORV_OPTION(T, AddUseInSchema).Public();
  ORV_OPTION(T, UseTransactions).Public();
  ORV_OPTION(T, ForceCurrentForDatabase).Public();
  ORV_OPTION(T, AddNotExistCheck).Public();
  ORV_OPTION(T, ScriptColumnsIndividually).Public();
  ORV_OPTION(T, ForceTrustedAssemblies).Public();
  ORV_OPTION(T, AllowAssemblyAlter).Public();
  ORV_OPTION(T, AddSlash).Public();
  ORV_OPTION(T, SetEchoOn).Public();
  ORV_OPTION(T, SetBlankLines).Public();
  ORV_OPTION(T, SetDefine).Public();
  ORV_OPTION(T, ShowBrackets).Public();
  ORV_OPTION(T, AddSemi).Public();
  ORV_OPTION(T, AddGO).Public();
  ORV_OPTION(T, AddExistsDrops).Public();
  ORV_OPTION(T, ShowExtended).Public();
  ORV_OPTION(T, ShowProperties).Public();
  ORV_OPTION(T, ShowHints).Public();
  ORV_OPTION(T, IncludeTriggerinTable).Public();
  ORV_OPTION(T, GenerateInlineConstraints).Public();
  ORV_OPTION(T, GenScriptAs).Public();
}

// Three switches are added to the values of TBaseScriptOptions, which the inherited call has
// already applied. An indent of 3 and the header comment therefore hold here too without being
// repeated.
void TScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  // AddSlash and SetEchoOn start switched on even though only Oracle scripts have a use for them.
  // Options missing from this table, UseTransactions and AddNotExistCheck among them, keep the
  // state left by the inherited step.
  static const TFactoryValue kValues[] = {
      {"AddSlash", true},
      {"SetEchoOn", true},
      {"ShowBrackets", true},
  };
  ApplyFactoryValues(kValues);
}

// These rows have no title row of their own, so they continue the script help that the inherited
// call has just added. Calling it later would put these rows ahead of that title.
void TScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  // Some texts point to options of another family: UseDefaultEngine refers to Ignore Engine, which
  // TBaseTableOptions registers. Renaming an option there means correcting the text here as well,
  // since nothing links the two.
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "DisableDDLTriggers",
       "Before applying updates disable any DDL Triggers and enable when finished."},
      {THelpLevel::hlItem, "UseDefaultEngine",
       "Use the database server's default engine during CREATE TABLE instead of the source "
       "engine value. You may need to check Ignore Engine within table options."},
      {THelpLevel::hlItem, "ForceLowercase",
       "Servers can enforce lowercase Table Names. Use this option to force the table names to "
       "lowercase during deployment."},
      {THelpLevel::hlItem, "AddUseInSchema",
       "Add USE <database> to the start of the synchronization script."},
      {THelpLevel::hlItem, "UseTransactions",
       "Add transactions to object scripts. If a error occurs during scripting when "
       "transactions have been disabled may leave the database in an unstable state and we "
       "recommend always using transactions."},
      {THelpLevel::hlItem, "ForceCurrentForDatabase",
       "Force the use of CURRENT in all ALTER DATABASE statements."},
      {THelpLevel::hlItem, "AddNotExistCheck",
       "Add If Not Exists checks for CREATE and if exists for ALTER/DROP to all deployment "
       "scripts."},
      {THelpLevel::hlItem, "ScriptColumnsIndividually",
       "Script any table column changes as a single column script per change. The default "
       "groups like column changes into a single update."},
      {THelpLevel::hlItem, "ForceTrustedAssemblies",
       "In SQL Server 2017 Assembly creation may fail due to new CLR Strict Security. "
       "Automatically Force adding Assembly to trusted assemblies. You may need sysadmin "
       "membership."},
      {THelpLevel::hlItem, "AllowAssemblyAlter",
       "When an Assembly changes use ALTER instead of DROP and CREATE. There may be cases where "
       "SQL Server requires the assembly to be recreated and that distinction cannot be "
       "detected. Use this option to force a recreate."},
      {THelpLevel::hlItem, "AddSlash",
       "Insert a slash character(/) into the end of each PL/SQL block."},
      {THelpLevel::hlItem, "SetEchoOn",
       "Add SET ECHO ON/OFF. Determines whether or not to echo commands in a script that is "
       "executed."},
      {THelpLevel::hlItem, "SetBlankLines",
       "Add SET SQLBLANKLINES ON/OFF. When ON SQL*Plus puts blank lines within a SQL command or "
       "script."},
      {THelpLevel::hlItem, "SetDefine",
       "Add SET DEFINE ON/OFF to the script. When ON SQL*Plus will scan commands for "
       "substitution variables and replace them with their values"},
  };
  // As in the other families, an option without a row simply gets no help text from this class.
  // ShowBrackets, AddSemi and AddGO are such options, although the first of them has a factory
  // value above.
  AddHelpRows(kRows);
}

} // namespace orv
