#pragma once
// The base families of the schema options: load, table, compare, display (view) and script
// options, from which every dialect and cross-dialect class derives.

#include "project/base_options.h"

namespace orv {

/// Connection and load settings.
class TBaseLoadOptions : public TBaseOptions {
  ORV_CLASS(TBaseLoadOptions, TBaseOptions)
public:
  TBaseLoadOptions() = default;

  int32_t ConnectionTimeout = 0;
  int32_t CommandTimeout = 0;
  bool SlowConnection = false;
  bool EncryptedConnection = false;
  bool LegacyDependManager = false;
  /// The MySQL loader gives the objects it loads an owner.
  bool UseMySQLOwner = false;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

/// Table comparison.
class TBaseTableOptions : public TBaseOptions {
  ORV_CLASS(TBaseTableOptions, TBaseOptions)
public:
  TBaseTableOptions() = default;

  bool PreserveColumnOrder = false;
  TSortColumnsBy SortColumnsBy = TSortColumnsBy::scColumnPos;
  bool IgnoreCollation = false;
  bool IgnoreDefaults = false;
  bool IgnoreAllIndexesAndConstraints = false;
  bool IgnoreIndexesAndConstraints = false;
  bool IgnoreCheckConstraints = false;
  bool IgnoreForeignKeys = false;
  bool IgnoreIndexAndConstraintNames = false;
  bool IgnoreForeignKeyNames = false;
  bool Allow_Encrypt_Drop = false;
  bool Ignore_ColumnEncryption = false;
  bool Ignore_Str_Types = false;
  bool IgnorePartitions = false;
  bool IgnoreWidthAttribute = false;
  bool IgnoreWithNOCHECK = false;
  bool IgnoreBindings = false;
  bool IgnoreFillFactors = false;
  bool IgnoreReplicationSettings = false;
  bool IgnoreChangeTracking = false;
  bool IgnoreDataCompression = false;
  bool IgnoreStatistics = false;
  bool IgnoreFileGroups = false;
  bool IgnoreIdentitySettings = false;
  bool IgnoreSTATISTICS__NORECOMPUTE = false;
  bool IgnoreLockEscalation = false;
  bool IncludeWithValues = false;
  bool IgnoreNotForReplication = false;
  bool IgnoreDefaultNames = false;
  bool IgnoreSystemDefaultNames = false;
  bool IgnoreEngine = false;
  bool IgnoreAutoInc = false;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;

protected:
  void SetFactoryDefaults() override;
};

/// Comparison of definitions and object lists.
class TBaseCompareOptions : public TBaseOptions {
  ORV_CLASS(TBaseCompareOptions, TBaseOptions)
public:
  TBaseCompareOptions() = default;

  bool IgnoreFullTextIndexes = false;
  bool IgnoreComments = false;
  bool IgnoreCRLF = false;
  bool ConvertInvalidLinefeedsToCRLF = false;
  bool IgnoreTabs = false;
  bool IgnoreSpaces = false;
  bool IgnoreScriptCase = false;
  bool IgnoreObjectNameCase = false;
  bool LogResults = false;
  bool CompareHigherFeatures = false;
  bool IgnoreTriggers = false;
  TOIScript OwnerInScripts = TOIScript::oiNone;
  bool EnsureOwner = false;
  bool IgnoreDefaultFileGroup = false;
  bool StrictDefinitionCompare = false;
  bool Ignore_ColEncryptionKey = false;
  bool Ignore_MasterEncryptKey = false;
  bool IgnoreAssembly_Data = false;
  bool IgnoreEncryption = false;
  bool IgnoreWithEncryption = false;
  bool IgnoreTablespaces = false;
  bool IgnoreIdentifierQuotes = false;
  bool IgnoreDBO = false;
  bool IgnoreDiagramProperties = false;
  bool IgnoreRoles = false;
  bool IgnoreDML_TriggerOrder = false;
  bool IgnoreExtendedProperties = false;
  bool No_Owner_Change = false;
  bool IgnoreSET_Statements = false;
  bool IgnoreCertificates = false;
  bool IgnoreWithElement = false;
  bool IgnoreSquareBrackets = false;
  bool IgnoreUserProperties = false;
  bool IgnoreUsers = false;
  bool IgnoreINSTEAD_Triggers = false;
  bool IgnoreWithElementOrder = false;
  bool IgnoreDatabaseNameInSynonyms = false;
  bool IgnoreOwners = false;
  bool IgnoreAuthorization = false;
  bool IgnorePageLock_andRowLock = false;

  void LoadDefaults() override;
  bool AllowCompare(const std::string& SourcePropName, const std::string& TargetPropName,
                    const std::string& ListName) const override;
  /// Whether the list named ListName may be compared at all; asked before AllowCompare.
  virtual bool AllowListCompare(const std::string& SourcePropName,
                                const std::string& TargetPropName,
                                const std::string& ListName) const;

protected:
  void SetFactoryDefaults() override;
};

/// Display of a schema view.
class TBaseViewOptions : public TBaseOptions {
  ORV_CLASS(TBaseViewOptions, TBaseOptions)
public:
  TBaseViewOptions() = default;

  bool AddComments = false;
  int32_t RecordsToLoad = 0;
  int32_t IndentSpaces = 0;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

/// Synchronisation scripts, schema and data.
class TBaseScriptOptions : public TBaseOptions {
  ORV_CLASS(TBaseScriptOptions, TBaseOptions)
public:
  TBaseScriptOptions() = default;

  bool AddComments = false;
  bool AddHeaderComments = false;
  std::string Comments;
  bool DropAndRecreateTables = false;
  bool DropAndRecreateObjects = false;
  bool PreferAlterColumn = false;
  bool ForceAlterColumn = false;
  bool ForceRecreateAllColumns = false;
  int32_t IndentSpaces = 0;
  bool AllowAutoMap = false;
  bool SingleTransaction = false;
  /// A choice: "None", "As Text", "As Html".
  int32_t LogScriptErrors = 0;
  bool AutoMapTablespaces = false;
  std::string PostScript;
  std::string PreScript;
  /// A choice of isolation levels, SERIALIZABLE first.
  int32_t TransactionIsolation = 0;

  void LoadDefaults() override;
  std::string GetOptionsList(const std::string& PropName) const override;

protected:
  void SetFactoryDefaults() override;
};

/// Schema scripts of every dialect.
class TScriptOptions : public TBaseScriptOptions {
  ORV_CLASS(TScriptOptions, TBaseScriptOptions)
public:
  TScriptOptions() = default;

  bool DisableDDLTriggers = false;
  bool UseDefaultEngine = false;
  bool ForceLowercase = false;
  bool AddUseInSchema = false;
  bool UseTransactions = false;
  bool ForceCurrentForDatabase = false;
  bool AddNotExistCheck = false;
  bool ScriptColumnsIndividually = false;
  bool ForceTrustedAssemblies = false;
  bool AllowAssemblyAlter = false;
  bool AddSlash = false;
  bool SetEchoOn = false;
  bool SetBlankLines = false;
  bool SetDefine = false;
  // The script writers copy these into their own switches: delimited names, semicolons, the
  // batch separator GO, guarded drops, extended properties, object properties, hints.
  bool ShowBrackets = false;
  bool AddSemi = false;
  bool AddGO = false;
  bool AddExistsDrops = false;
  bool ShowExtended = false;
  bool ShowProperties = false;
  bool ShowHints = false;
  bool IncludeTriggerinTable = false;
  bool GenerateInlineConstraints = false;
  int32_t GenScriptAs = 0;

  void LoadDefaults() override;

protected:
  void SetFactoryDefaults() override;
};

} // namespace orv
