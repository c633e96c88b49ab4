#include "project/sqlsvr_options.h"

#include "project/option_declare.h"
#include "project/option_rules.h"
#include "project/shared_option_rows.h"

namespace orv {

// ---- TSQLSvrLoadOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLSvrLoadOptions)
void TSQLSvrLoadOptions::DeclareProperties(TClassBuilder<TSQLSvrLoadOptions>& B) {
  ORV_OPTION(TSQLSvrLoadOptions, LoadSystemObjects);
  ORV_OPTION(TBaseLoadOptions, EncryptedConnection);
}

void TSQLSvrLoadOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Load Options"},
      {THelpLevel::hlItem, "LoadSystemObjects",
       "Load SQL Server system objects for compare or display. Typically system objects are not "
       "required to be loaded and should be ignored."},
  };
  AddHelpRows(kRows);
}

// ---- TCustomSQLSvrTableOptions ---------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TCustomSQLSvrTableOptions)
void TCustomSQLSvrTableOptions::DeclareProperties(TClassBuilder<TCustomSQLSvrTableOptions>&) {}

void TCustomSQLSvrTableOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {
      {"IgnoreFileGroups", true},
      {"IgnoreSystemDefaultNames", true},
  };
  ApplyFactoryValues(kValues);
  // A schema view shows default names; a comparison ignores them.
  IgnoreDefaultNames = !IsViewOptions;
}

void TCustomSQLSvrTableOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Table Options"},
      {THelpLevel::hlItem, "IgnoreBindings",
       "Ignore all bound Rules and Defaults when comparing and scripting. These bindings are "
       "generated with sp_bind..."},
      {THelpLevel::hlItem, "IgnoreFillFactors",
       "Ignore Fill Factor and Padding information on indexes when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreWithNOCHECK",
       "Ignore WITH NOCHECK property on a constraint when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreIdentitySettings",
       "Ignore the Identity property on columns when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreDataCompression",
       "Ignore all Data Compression properties when comparing and scripting. Ignore File Groups "
       "should be set to false if ignore Data Compression is false."},
      {THelpLevel::hlItem, "IgnoreChangeTracking",
       "Ignore all Change Tracking properties when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreLockEscalation",
       "Ignore all Lock Escalation properties when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreNotForReplication",
       "Ignore Not For Replication properties when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreReplicationSettings",
       "Ignore all Replication properties such as SQL Sever added columns, triggers and "
       "constraints when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreStatistics", "Ignore Statistics when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreFileGroups",
       "Ignore all File Group properties when comparing and scripting. File group properties "
       "include partition schemes and functions. Data compression information also requires "
       "partition data."},
      {THelpLevel::hlItem, "IgnoreDefaultNames", "Ignore the default name during compare."},
      {THelpLevel::hlItem, "IgnoreSystemDefaultNames",
       "Ignore system default names when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreSTATISTICS__NORECOMPUTE",
       "Ignore the STATISTICS_NORECOMPUTE property when comparing and scripting."},
      {THelpLevel::hlItem, "IncludeWithValues",
       "When adding a column to an existing table With Values forces the default value into the "
       "existing records"},
  };
  AddHelpRows(kRows);
}

bool TCustomSQLSvrTableOptions::AllowCompare(const std::string& SourcePropName,
                                             const std::string& TargetPropName,
                                             const std::string& ListName) const {
  using T = TCustomSQLSvrTableOptions;
  using enum TRuleSubject;
  constexpr TRuleMatch exact = TRuleMatch::rmExact;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreBindings}, rsName, exact, {"Rules", "RuleValue", "RuleName", "RuleOwner"}},
      {{&T::IgnoreDefaultNames}, rsName, exact, {"DefaultName", "DefaultOwner"}},
      {{&T::AzureActive, &T::Azure12Active},
       rsName,
       exact,
       {"Rules", "RuleValue", "RuleName", "RuleOwner"}},
      {{&T::IgnoreFillFactors, &T::AzureActive}, rsName, exact, {"FillFactor", "PadIndex"}},
      {{&T::IgnoreWithNOCHECK, &T::AzureActive}, rsName, exact, {"NotTrusted", "NotReplicatedFK"}},
      {{&T::Azure12Active}, rsEither, exact, {"NotReplicatedFK"}},
      {{&T::IgnoreIdentitySettings}, rsName, exact, {"IdentitySettings"}},
      {{&T::IgnoreDataCompression}, rsName, exact, {"Compression"}},
      {{&T::IgnoreChangeTracking},
       rsName,
       exact,
       {"TrackChanges", "TrackColumnChanges", "ChangesTrack", "ChangesTrackColumn"}},
      {{&T::IgnoreLockEscalation}, rsName, exact, {"LockEscalation"}},
      {{&T::IgnoreReplicationSettings, &T::AzureActive, &T::IgnoreNotForReplication},
       rsName,
       exact,
       {"NotForReplication", "NotReplicatedFK", "NotReplicated"}},
      {{&T::IgnoreStatistics}, rsName, exact, {"Statistic"}},
      {{&T::IgnoreFileGroups, &T::AzureActive},
       rsName,
       exact,
       {"FileGroup", "FileGroups", "PartitionCol", "Partitions", "PartitionSchemes",
        "PartitionFunctions", "DefaultFileGroup", "TextFileGroup", "Filestream", "ConstraintGroup",
        "IndexGroup"}},
      {{&T::Azure12Active}, rsName, exact, {"Filestream", "ConstraintGroup", "IndexGroup"}},
      {{&T::IgnoreSTATISTICS__NORECOMPUTE}, rsName, exact, {"NoRecompute"}},
      {{&T::Ignore_ColumnEncryption},
       rsName,
       exact,
       {"EncName", "EncType", "ColEncKey", "ColKeyDB", "EncValue", "MasterName"}},
  };
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

// ---- TSQLSvrTableOptions, TSQLSvrTableViewOptions --------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLSvrTableOptions)
void TSQLSvrTableOptions::DeclareProperties(TClassBuilder<TSQLSvrTableOptions>& B) {
  using T = TBaseTableOptions;
  ORV_OPTION(T, PreserveColumnOrder);
  ORV_OPTION(T, SortColumnsBy);
  ORV_OPTION(T, IgnoreCollation);
  DeclareKeyTableProperties(B, TOptionalRow::orOmit);
  ORV_OPTION(T, IgnoreBindings);
  ORV_OPTION(T, IgnoreDefaults);
  ORV_OPTION(T, IgnoreDefaultNames);
  ORV_OPTION(T, IgnoreSystemDefaultNames);
  ORV_OPTION(T, IgnoreFillFactors);
  ORV_OPTION(T, IgnoreWithNOCHECK);
  ORV_OPTION(T, IgnoreIdentitySettings);
  ORV_OPTION(T, IgnoreDataCompression);
  ORV_OPTION(T, IgnoreChangeTracking);
  ORV_OPTION(T, IgnoreLockEscalation);
  ORV_OPTION(T, IgnoreNotForReplication);
  ORV_OPTION(T, IgnoreReplicationSettings);
  ORV_OPTION(T, IgnoreStatistics);
  ORV_OPTION(T, IgnoreFileGroups);
  ORV_OPTION(T, IgnoreSTATISTICS__NORECOMPUTE);
  ORV_OPTION(T, IncludeWithValues);
  ORV_OPTION(T, Ignore_ColumnEncryption);
  ORV_OPTION(T, Allow_Encrypt_Drop);
  ORV_OPTION(T, Ignore_Str_Types);
}

ORV_IMPLEMENT_CLASS(TSQLSvrTableViewOptions)
void TSQLSvrTableViewOptions::DeclareProperties(TClassBuilder<TSQLSvrTableViewOptions>& B) {
  using T = TBaseTableOptions;
  ORV_OPTION(T, SortColumnsBy);
  ORV_OPTION(T, IgnoreCollation);
  ORV_OPTION(T, IgnoreDefaults);
  ORV_OPTION(T, IgnoreAllIndexesAndConstraints);
  ORV_OPTION(T, IgnoreIndexesAndConstraints);
  ORV_OPTION(T, IgnoreCheckConstraints);
  ORV_OPTION(T, IgnoreForeignKeys);
  ORV_OPTION(T, IgnoreBindings);
  ORV_OPTION(T, IgnoreDefaultNames);
  ORV_OPTION(T, IgnoreFillFactors);
  ORV_OPTION(T, IgnoreDataCompression);
  ORV_OPTION(T, IgnoreChangeTracking);
  ORV_OPTION(T, IgnoreLockEscalation);
  ORV_OPTION(T, IgnoreNotForReplication);
  ORV_OPTION(T, IgnoreReplicationSettings);
  ORV_OPTION(T, IgnoreStatistics);
  ORV_OPTION(T, IgnoreFileGroups);
  ORV_OPTION(T, IgnoreSTATISTICS__NORECOMPUTE);
}

// ---- TSQLSvrCompareOptions -------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLSvrCompareOptions)
void TSQLSvrCompareOptions::DeclareProperties(TClassBuilder<TSQLSvrCompareOptions>& B) {
  using T = TBaseCompareOptions;
  using O = TBaseOptions;
  ORV_OPTION(T, IgnoreSquareBrackets);
  ORV_OPTION(O, IgnorePermissions);
  ORV_OPTION(O, AllowPermissionsIfUserPresent);
  ORV_OPTION(T, IgnoreExtendedProperties);
  ORV_OPTION(T, IgnoreFullTextIndexes);
  ORV_OPTION(T, IgnoreOwners);
  ORV_OPTION(T, No_Owner_Change);
  ORV_OPTION(T, EnsureOwner);
  ORV_OPTION(T, IgnoreDBO);
  ORV_OPTION(T, IgnoreUsers);
  ORV_OPTION(T, IgnoreUserProperties);
  ORV_OPTION(O, IgnoreUserOnlyPermissions);
  ORV_OPTION(T, IgnoreRoles);
  ORV_OPTION(T, IgnoreCertificates);
  ORV_OPTION(T, IgnoreAssembly_Data);
  ORV_OPTION(T, IgnoreDatabaseNameInSynonyms);
  ORV_OPTION(T, IgnoreSET_Statements);
  ORV_OPTION(T, IgnoreWithElement);
  ORV_OPTION(T, IgnoreWithElementOrder);
  ORV_OPTION(T, IgnoreINSTEAD_Triggers);
  ORV_OPTION(T, IgnoreDML_TriggerOrder);
  ORV_OPTION(T, IgnorePageLock_andRowLock);
  ORV_OPTION(T, IgnoreAuthorization);
  ORV_OPTION(T, IgnoreDefaultFileGroup);
  ORV_OPTION(T, IgnoreEncryption);
  ORV_OPTION(T, IgnoreWithEncryption);
  ORV_OPTION(O, DecryptWithEncryption);
  ORV_OPTION(T, StrictDefinitionCompare);
  ORV_OPTION(T, Ignore_ColEncryptionKey);
  ORV_OPTION(T, Ignore_MasterEncryptKey);
  ORV_OPTION(T, IgnoreDiagramProperties);
  ORV_OPTION(T, CompareHigherFeatures);
  ORV_OPTION(T, LogResults);
}

void TSQLSvrCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Compare Options"},
      {THelpLevel::hlItem, "IgnoreSET_Statements",
       "Ignore SET ansi_nulls and quoted_identifier statements within definitions during "
       "compare."},
      {THelpLevel::hlItem, "IgnoreExtendedProperties",
       "Ignore extended properties in definitions when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreOwners",
       "Ignore object owners/schema during compare and scripting. We recommend object mapping as "
       "a preferred method of matching different owners/schema. Deployment scripts may have "
       "unexpected outcomes when object owners are ignored."},
      {THelpLevel::hlItem, "IgnoreWithElement",
       "Ignore all WITH properties within a definition when comparing and scripting. "},
      {THelpLevel::hlItem, "IgnoreWithElementOrder",
       "Ignore the order of multiple WITH elements within definition when comparing schema."},
      {THelpLevel::hlItem, "IgnoreINSTEAD_Triggers",
       "Ignore all INSTEAD OF triggers when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreDML_TriggerOrder",
       "Ignore the order that triggers are defined when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreUserProperties",
       "Ignore all User properties when comparing and scripting a user. Only the username will "
       "be compared and scripted."},
      {THelpLevel::hlItem, "IgnoreAuthorization",
       "Ignore any Authorization properties when comparing and scripting."},
      {THelpLevel::hlItem, "IgnorePageLock_andRowLock",
       "Ignore all Page Lock and Row Lock properties when comparing and scripting."},
      {THelpLevel::hlItem, "IgnoreSquareBrackets",
       "Ignore square brackets in object names for views, stored procedures, etc during "
       "compare. The bracket will be retains for display and script."},
      {THelpLevel::hlItem, "IgnoreDiagramProperties",
       "Ignore extended properties used to display Diagrams in Microsoft Tools."},
      {THelpLevel::hlItem, "IgnoreUsers",
       "Ignore User objects when comparing and deploying the script."},
      {THelpLevel::hlItem, "IgnoreRoles",
       "Ignore Roles when comparing and deploying the script. Excluding roles may cause the "
       "deployment script to fail. For example a Schema may depend on a specific Role and this "
       "is not deployed."},
      {THelpLevel::hlItem, "IgnoreCertificates",
       "Ignore Certificates, symmetric keys and asymmetric keys for compare and deployment."},
      {THelpLevel::hlItem, "IgnoreDatabaseNameInSynonyms",
       "Ignore references to database and server name in synonyms."},
      {THelpLevel::hlItem, "No_Owner_Change",
       "When Ignoring Owners the definition contents are automatically changed to remove the "
       "Owner. Set this value to prevent definition changes during deployment."},
      {THelpLevel::hlItem, "IgnoreDBO",
       "The DBO schema is common to SQL Server installations and by ignoring DBO the schema will "
       "not be compared or deployed."},
      {THelpLevel::hlItem, "DecryptWithEncryption",
       "Decrypt WITH ENCRYPTION definitions. This process can slow down the load time and "
       "requires system admin privileges. SQL Server 2000 and Azure databases are not "
       "supported."},
      {THelpLevel::hlItem, "AllowPermissionsIfUserPresent",
       "When comparing permissions only compare permissions where the user is present in both "
       "source and target. When No - SQL Larch will compare all permissions. Ignore Permissions "
       "or Ignore User Only Permissions will override this option."},
  };
  AddHelpRows(kRows);
}

namespace {

bool IsSQLServer2000Source(const TSQLSvrCompareOptions& O) {
  return O.SourceOriginalLevel() == 2000;
}

} // namespace

bool TSQLSvrCompareOptions::AllowCompare(const std::string& SourcePropName,
                                         const std::string& TargetPropName,
                                         const std::string& ListName) const {
  using T = TSQLSvrCompareOptions;
  using enum TRuleSubject;
  using enum TRuleMatch;
  static const TRefusal<T> kRules[] = {
      {{&T::IgnoreExtendedProperties, &T::AzureActive}, rsEither, rmExact, {"Properties"}},
      {{&T::IgnoreOwners}, rsEither, rmContains, {"Owner"}},
      {{&T::IgnoreOwners}, rsList, rmExact, {"Schemas"}},
      {{&T::IgnoreAuthorization}, rsEither, rmExact, {"Principal"}},
      {{&T::IgnorePageLock_andRowLock, &T::AzureActive},
       rsEither,
       rmExact,
       {"AllowPageLocks", "AllowRowLocks"}},
      {{&T::IgnoreSET_Statements}, rsTarget, rmExact, {"Quoted"}},
      {{&T::IgnoreSET_Statements}, rsName, rmExact, {"Quoted"}, {"Procedures", "Functions"}},
      {{&T::IgnoreSET_Statements}, rsTarget, rmExact, {"AnsiNulls"}},
      {{&T::IgnoreSET_Statements}, rsName, rmExact, {"AnsiNulls"}, {"Procedures", "Functions"}},
      // SQL Server 2000 users have none of these properties.
      {{},
       rsEither,
       rmExact,
       {"DefaultSchema", "Language", "ExpirationChecked", "HasDBAccess", "Permissions"},
       {"Users"},
       &IsSQLServer2000Source},
      {{&T::IgnoreUsers}, rsList, rmExact, {"Users"}},
      {{&T::IgnoreRoles}, rsList, rmExact, {"Roles"}},
      {{&T::IgnoreCertificates},
       rsList,
       rmExact,
       {"Asymmetric Keys", "Certificates", "Symmetric Keys"}},
      {{&T::IgnoreAssembly_Data}, rsEither, rmContains, {"Files", "Definition"}, {"Assemblies"}},
      {{&T::IgnoreDML_TriggerOrder},
       rsName,
       rmAnyCase,
       {"IsFirst", "IsLast", "IsInsert", "IsUpdate", "IsDelete", "GroupType", "GroupTypeDesc"}},
      // Only the list of keys itself stays compared.
      {{&T::Ignore_ColEncryptionKey}, rsName, rmNoneOf, {"ColEncKeys"}, {"Column Enc Key"}},
      {{&T::Ignore_MasterEncryptKey}, rsName, rmNoneOf, {"ColMasterKeys"}, {"Column Master Key"}},
  };
  return inherited::AllowCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

bool TSQLSvrCompareOptions::AllowListCompare(const std::string& SourcePropName,
                                             const std::string& TargetPropName,
                                             const std::string& ListName) const {
  using T = TSQLSvrCompareOptions;
  static const TRefusal<T> kRules[] = {
      {{},
       TRuleSubject::rsList,
       TRuleMatch::rmExact,
       {"FullText Stoplists",
        "Plan Guides",
        "Broker Priorities",
        "Assemblies",
        "XML Schema Collections",
        "Message Types",
        "Contracts",
        "Queues",
        "Services",
        "Routes",
        "Remote Service Bindings",
        "Schemas",
        "Partition Functions",
        "Partition Schemes",
        "Certificates",
        "Asymmetric Keys",
        "Symmetric Keys",
        "Event Notifications",
        "Sequences",
        "FileSpaces"},
       {},
       &IsSQLServer2000Source},
  };
  return inherited::AllowListCompare(SourcePropName, TargetPropName, ListName) &&
         PassesRules<T>(*this, kRules, SourcePropName, TargetPropName, ListName);
}

// ---- TSQLSvrViewOptions ----------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLSvrViewOptions)
void TSQLSvrViewOptions::DeclareProperties(TClassBuilder<TSQLSvrViewOptions>& B) {
  ORV_OPTION(TSQLSvrViewOptions, AddGO);
  ORV_OPTION(TSQLSvrViewOptions, ShowBrackets);
  ORV_OPTION(TBaseOptions, DecryptWithEncryption);
  ORV_OPTION(TBaseOptions, IgnorePermissions);
}

void TSQLSvrViewOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"ShowBrackets", true}, {"AddGO", true}};
  ApplyFactoryValues(kValues);
}

void TSQLSvrViewOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlItem, "IgnorePermissions",
       "Ignore permission properties when displaying and scripting."},
  };
  AddHelpRows(kRows);
}

// ---- TSQLSvrScriptOptions --------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLSvrScriptOptions)
void TSQLSvrScriptOptions::DeclareProperties(TClassBuilder<TSQLSvrScriptOptions>& B) {
  using T = TScriptOptions;
  using S = TBaseScriptOptions;
  ORV_OPTION(T, AddGO);
  ORV_OPTION(T, AddUseInSchema);
  ORV_OPTION(T, DisableDDLTriggers);
  ORV_OPTION(S, TransactionIsolation);
  ORV_OPTION(T, UseTransactions);
  ORV_OPTION(T, ForceCurrentForDatabase);
  ORV_OPTION(S, SingleTransaction);
  ORV_OPTION(T, AddNotExistCheck);
  ORV_OPTION(TBaseOptions, AddWithEncryption);
  ORV_OPTION(T, ScriptColumnsIndividually);
  ORV_OPTION(T, ForceTrustedAssemblies);
  ORV_OPTION(S, PreferAlterColumn);
  ORV_OPTION(S, ForceAlterColumn);
  ORV_OPTION(T, AllowAssemblyAlter);
  ORV_OPTION(S, ForceRecreateAllColumns);
}

void TSQLSvrScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {
      {"AddUseInSchema", false}, {"UseTransactions", true}, {"ShowBrackets", true},
      {"AddGO", true},           {"AddExistsDrops", false}, {"ShowExtended", true},
      {"ShowProperties", true},
  };
  ApplyFactoryValues(kValues);
}

void TSQLSvrScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Load Options"},
      {THelpLevel::hlItem, "AddWithEncryption",
       "Add WITH ENCRYPTION to all applicable definition objects such as Views, Procedures, "
       "Functions and Triggers."},
  };
  AddHelpRows(kRows);
}

// ---- TSQLSvrDataMapOptions -------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLSvrDataMapOptions)
void TSQLSvrDataMapOptions::DeclareProperties(TClassBuilder<TSQLSvrDataMapOptions>& B) {
  ORV_OPTION(TSQLSvrDataMapOptions, IgnoreIdentityColumns);
  ORV_OPTION(TSQLSvrDataMapOptions, IgnoreGUID_Columns);
}

void TSQLSvrDataMapOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Data Map Options"},
      {THelpLevel::hlItem, "IgnoreIdentityColumns",
       "Ignore identity columns when automatically mapping data compare columns\r\nFor an active "
       "project the mapping must be reloaded."},
      {THelpLevel::hlItem, "IgnoreGUID_Columns",
       "Ignore GUID columns when automatically mapping data compare columns\r\nFor an active "
       "project the mapping must be reloaded."},
  };
  AddHelpRows(kRows);
}

std::string TSQLSvrDataMapOptions::BinaryTypes() const { return ",binary,image,varbinary,"; }
std::string TSQLSvrDataMapOptions::TimestampTypes() const { return ",timestamp,"; }
std::string TSQLSvrDataMapOptions::GUIDTypes() const { return ",uniqueidentifier,"; }

// ---- TSQLDataCompareOptions ------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLDataCompareOptions)
void TSQLDataCompareOptions::DeclareProperties(TClassBuilder<TSQLDataCompareOptions>&) {}

void TSQLDataCompareOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {{THelpLevel::hlInfo, "SQL Server Data Compare Options"}};
  AddHelpRows(kRows);
}

bool TSQLDataCompareOptions::IsCharType(const std::string& Value) const {
  return IsTypeInFramedList(Value, ",char,nchar,varchar,nvarchar,");
}

// ---- TSQLSvrDataScriptOptions ----------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TSQLSvrDataScriptOptions)
void TSQLSvrDataScriptOptions::DeclareProperties(TClassBuilder<TSQLSvrDataScriptOptions>& B) {
  using D = TBaseDataScriptOptions;
  ORV_OPTION(TBaseScriptOptions, AddHeaderComments);
  ORV_OPTION(TSQLSvrDataScriptOptions, AddUseDatabase_toScript);
  ORV_OPTION(D, AddTransactions_toScript);
  ORV_OPTION(TBaseScriptOptions, Comments);
  ORV_OPTION(D, Default_AutoDelete);
  ORV_OPTION(TSQLSvrDataScriptOptions, DisableDataDDLTriggers);
  ORV_OPTION(D, DisableForeignKeys);
  ORV_OPTION(D, DisableIndexes_andConstraints);
  ORV_OPTION(D, DisableTriggers);
  ORV_OPTION(D, Keep_CR_or_LF);
  ORV_OPTION(TBaseScriptOptions, TransactionIsolation);
}

void TSQLSvrDataScriptOptions::SetFactoryDefaults() {
  inherited::SetFactoryDefaults();
  static const TFactoryValue kValues[] = {{"AddTransactions_toScript", true}};
  ApplyFactoryValues(kValues);
}

void TSQLSvrDataScriptOptions::LoadDefaults() {
  inherited::LoadDefaults();
  static const THelpRow kRows[] = {
      {THelpLevel::hlInfo, "SQL Server Data Script Options"},
      {THelpLevel::hlItem, "AddUseDatabase_toScript",
       "Add USE <database> to the start of the synchronization script."},
      {THelpLevel::hlItem, "DisableDataDDLTriggers",
       "Before applying data updates disable any Database Triggers and enable when finished."},
      {THelpLevel::hlItem, "Default_AutoDelete",
       "Set Auto Delete button within data script. Saving the project will reset any current "
       "value to this value."},
  };
  AddHelpRows(kRows);
}

} // namespace orv
