#pragma once
// TSQLSvrScript: the base of every SQL Server object writer. It writes T-SQL batches closed by
// GO, the optional error stop (SET NOEXEC ON), the SET options at the head and foot of a script,
// the transaction framing texts, PRINT progress lines, owner-qualified bracketed names, the
// mapping of names inside definitions, and the existence guards in front of creates and drops.
// A bare writer (no object) only gives the start, end and transaction texts.

#include "script/base_script.h"

#include "model/sqlserver/sql_types.h"

#include <deque>
#include <memory>
#include <string>

namespace orv {

class TBaseTable;
class TColumn;
class TConstraint;
class TIndex;
class TComplexDefinition;
class TExtendedProperty;
class TTrigger;
class TSQLSvrScriptOptions;
class TBaseCompareOptions;
class TBaseTableOptions;

/// A constraint or index created under a temporary name until it is renamed.
struct TTempConstraint {
  std::string Owner;
  std::string Original;
  std::string TempName;
  int32_t CType = 0; // 1 for an index
};
using PTTempConstraint = TTempConstraint*;

/// The object kinds an existence guard can test (the numbers are part of the writers' calls).
enum TGuardKind : int {
  gkObject = 0,
  gkIndex = 1,
  gkSchemaObject = 2,
  gkFullTextCatalog = 3,
  gkType = 4,
  gkXmlSchemaCollection = 5,
  gkAssembly = 6,
  gkSearchPropertyList = 7,
  gkSchema = 8,
  gkFullTextIndex = 9,
  gkStoplist = 10,
  gkDatabaseUser = 11,
  gkRemoteServiceBinding = 12,
  gkPartitionScheme = 13,
  gkPartitionFunction = 14,
  gkRoute = 15,
  gkColumn = 16,
  gkMessageType = 17,
  gkPrincipal = 18,
  gkColumnMasterKey = 19,
  gkColumnEncryptionKey = 20,
  gkSecurityPolicy = 21,
  gkCheckConstraint = 22,
  gkStatistics = 23,
  gkColumnEncryptionKey2 = 24,
  gkService = 25,
  gkContract = 26,
  gkTrigger = 27,
};

class TSQLSvrScript : public TBaseScript {
public:
  TSQLSvrScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                TMapList* AMapList, TScriptManager* ScriptMgr);
  ~TSQLSvrScript() override;

  bool FWithBrackets = true;
  bool FWithGO = true;
  bool FShowExtended = true;
  bool FShowProperties = true;
  int32_t LastRowsAdded = 0;
  bool FIncludeAddionalObjects = true;
  std::string FTempIndexName;
  std::string FOriginalPK;
  std::string FOriginalPKOwner;
  bool FForceEmbedded = false;
  bool FNoNameConstraint = false;
  std::string FAltUniqueIndex;
  bool FNoMoreIndex = false;
  bool FSomeIndex = false;
  bool FUseTempName = false;
  bool FHasCreate = false;
  bool FOverrideNoOwner = false;
  bool FTargetIsEncrypted = false;
  TStringList& Constraints() { return FConstraints; }
  TStringList& Indexes() { return FIndexes; }

  /// An object that no SQL Server writer class covers: nothing written, an esBad alert.
  bool Describe() override;

  // ---- Construction and settings ----
  void SetOptions(TOptions* Value) override;
  void SetItems(const TBaseScript& Origin) override;
  void ClearAllScript() override;
  TSchema* GetSQLSchema() const { return GetSchema(); }
  TSchema* GetSQLTargetSchema() const { return GetTargetSchema(); }
  /// The SQL Server script options, when the options hold them.
  TSQLSvrScriptOptions* SqlScriptOptions() const;

  // ---- Batches and lines ----
  int AddStr(const std::string& Value, TEOC EOC = TEOC::teNone,
             TToStringList ForceSetTo = TToStringList::ttNah, bool Raw = false) override;
  void AddRow(const std::string& Value, bool ClearEnding, bool NoGo, bool AddSemi) override;
  void AddGo(TStringList& AddTo) override;
  /// "GO" into the current section (and the error stop after it).
  void AddGo();
  void AddNoExec(TStringList& AddList) override;
  void AddNoExec();
  std::string NoExecStr() const;
  void CheckSets(const TComplexDefinition* CItem, bool Before);
  void AddMakeSystem(const TBaseObject* SchemaObject);
  void DoShowPrint(const std::string& PrintText, bool ItsADrop);
  std::string DescribeSetIdent(TBasicObject* SchemaObject, bool ToOff) override;

  // ---- Names ----
  const db::TDialectTraits* NameQuoting() const override {
    return FWithBrackets ? &db::DialectTraits(db::TDbProvider::dpSQLServer) : nullptr;
  }
  /// Name between the brackets ("]" doubled), or bare without brackets.
  std::string Q(const std::string& Name) const;
  std::string MapOwner(const std::string& Value, bool IgnoreCase, bool IgnoreBrackets,
                       bool NoDot) const override;
  std::string GetScriptName(const TBasicObject* Obj, bool NoOwner = false,
                            bool UseRealName = false, bool Plain = false) const;
  std::string GetTargetName(const TBasicObject* Obj, bool NoOwner = false,
                            bool UseRealName = false, bool Plain = false) const;
  std::string GetPrintName(const TBasicObject* Obj) const;
  std::string GetScriptNameOf(const std::string& Owner, const std::string& Name) const;

  // ---- Definitions ----
  std::string ConvertDefinition(TLoadType From, const std::string& Value,
                                const std::string& ObjectName, bool NoOwner,
                                const TStringList* ASchemaList, int StripElements,
                                bool& HasCreate, bool CheckForWithEncrypt) override;
  std::string AdjustForMapping(const std::string& Value) const;
  unsigned StripStyle() const override { return GenScriptAs == 2006 || GenScriptAs == 2013; }

  // ---- Script start, end and transaction texts ----
  std::string DescribeScriptStartSettings() override;
  std::string DescribeScriptEndSettings() override;
  std::string DescribeStartTrans() override;
  std::string DescribeTestError(bool WasSingle) override;
  /// The closing block of a single-transaction script: commit, or roll back and stop.
  static std::string SingleTransactionClosingBlock();
  std::string DescribeRestartTrans() override;
  std::string DescribeCommit() override;
  std::string DescribePauseTrans() override;
  /// The change of owner of the scripted object, into the current section; returns empty.
  std::string Describe_AlterAuth() override;
  std::string Describe_Common_Alter() override { return {}; }
  std::string ForceStartTrans() const;
  std::string ForceStopTrans() const;
  std::string GetTransIso(bool IsMem) const;
  bool TransActive() const;

  // ---- Existence guards ----
  /// The guard line for an object kind (TGuardKind); empty when guards are off (unless Force)
  /// or the kind is unknown. OtherIsList: OtherName is a list of column literals the caller
  /// has already quoted (column guard only), placed as it is.
  std::string DescribeIfExists(const std::string& ItemName, bool IsCreate, int FromWhere,
                               const std::string& OtherName = {}, bool Force = false,
                               bool OtherIsList = false);
  std::string DescribeIfExists(const std::string& ItemName, bool IsCreate,
                               const std::string& FromWhere, const std::string& OtherName,
                               bool Force) override;
  /// DefText, or a guard (negative FromWhere: "exists" test of kind -1 - FromWhere) and DefText
  /// run through sp_executesql.
  std::string Describe_IfE_Def(const TBasicObject* ItemName, const std::string& DefText,
                               int FromWhere);
  /// Guards are written in this mode with these options.
  bool GuardsWanted() const;

  // ---- Generic drop and alter, database and schema statements ----
  /// The guarded drop of an object of the target; guard and statement name it alike.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
  std::string DescribeRefreshModule();
  std::string Describe_SpecialSchema(const TBaseObject* Item);
  std::string Describe_AlterDatabase() const;
  std::string Describe_Alter_DB_Change_Track();
  std::string Describe_CreateDB(const std::string& Details);
  /// Where WITH ENCRYPTION goes when an encrypted module is altered (0 procedure, 1 function,
  /// 2 trigger, 3 other: the translator's object styles).
  virtual int EncryptionStyle() const { return 3; }

  // ---- Indexes and constraints ----
  /// The statement or clause of one primary key, index or statistic of the table or view
  /// SourceOwner.SourceName; PKMode: 0 key and indexes, 1 key inside the table body,
  /// 2 indexes as statements, 3 and 4 the memory-optimised forms (later writers).
  virtual std::string DescribeIndex(TIndex* IItem, const std::string& SourceName,
                                    const std::string& SourceOwner, bool ForceInline,
                                    int PKMode, bool NoNames);
  virtual std::string DescribeDisabledIndex(TIndex* IItem, const std::string& SourceName,
                                            const std::string& SourceOwner, bool ForceInline,
                                            bool DescriptOnly);
  virtual bool DescribeIndexes();
  virtual bool DescribeInlineIndexes();
  virtual bool DescribeNonInlineIndexes();
  virtual bool DescribeDropIndex(TIndex* CItem);
  bool DescribeDropPK(TBaseTable* Item);
  bool DescribeIndexVersioning(TIndex* CItem, bool SwitchOn);
  virtual std::string DescribeConstraint(TConstraint* CItem, const std::string& SourceName,
                                         const std::string& SourceOwner, bool ForceInline,
                                         bool ClearList);
  virtual bool DescribeConstraints();
  virtual bool DescribeNeededInlineConstraints();
  virtual bool DescribeCheckConstraints();
  virtual bool DescribeMemIndex(TIndex* Index, bool AsAlter);
  std::string GetCompressionClause(const TBasicObject* Obj) const;
  static std::string CompressionName(TDataCompression Value);
  void AddWithOption(const std::string& Option, std::string& WithText) const;
  void AddWithSwitch(const std::string& Switch, std::string& WithText) const;

  // ---- Statements written by the writers of other kinds ----
  virtual bool DescribeExtendedProperties(const TBaseList& PropList);
  virtual bool DescribeExtendedProperty(TBasicObject* Prop);
  virtual bool DescribeDropExtendedProperty(TExtendedProperty* Prop);
  /// The drops of the scripted object's extended properties that belong to the column.
  virtual bool DescribeDropExtendedPropertyColumn(const TColumn* AColumn);
  virtual bool DescribeDropExtProperties(const TBaseList& PropList);
  virtual bool DescribePermissions();
  virtual bool DescribePermission(TBasicObject* Perm);
  virtual bool DescribeDropPermission(TBasicObject* Perm);
  virtual bool DescribeDropFullTextIndex();
  void DescribeTrigger(TTrigger* AObject);
  void DescribeChangeTriggerStart(TTrigger* AObject, bool Enable);
  void DescribeDropTrigger(TTrigger* AObject);
  /// The object's triggers appended to its script, when triggers go with their tables.
  void GenEmbeddedTrigger(TBaseObject* AObject);

  // ---- Dependencies ----
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  bool CheckForDependAction(TDependItem* Item, TDependStyle DepStyle) override;

  // ---- Temporary constraint names ----
  std::string NewTempConstraint(const std::string& Own, const std::string& OName, int ACType);
  PTTempConstraint GetNextTempConstraint();
  void DeleteNextTempConstraint();

protected:
  /// A writer of another kind for the same schemas, map and manager, with this writer's
  /// settings handed over.
  template <class TWriter> std::unique_ptr<TWriter> SubWriter(TBasicObject* Object);
  /// The trigger writer, with what triggers need besides the hand-over.
  template <class TWriter> std::unique_ptr<TWriter> TriggerWriter(TBasicObject* Object);
  bool PermissionsIgnored() const;
  /// The esBad alert for an item this writer cannot script; nothing goes into the script.
  void UnknownItemAlert(const std::string& What, const std::string& Name);
  const TBaseTableOptions* TableOpts() const;
  /// The index options and file group of a key or index, appended to Text.
  void AddIndexOptions(const TIndex& Index, std::string& Text) const;
  void AddConstraintHeader(const char* Hint, const std::string& PrintText);
  const TBaseCompareOptions* CompareOpts() const;
  bool IgnoresOwners() const;
  bool PrefXActState() const;
  bool PrefXActSingle() const;
  bool SingleTransactionOn() const;
  bool ErrorStopSection() const;

  TStringList FConstraints;
  TStringList FIndexes;
  std::unique_ptr<std::deque<TTempConstraint>> FTempList;
};

/// The 2 * CR LF joined text of the lines.
std::string JoinCRLF(std::initializer_list<std::string_view> Lines);

class TSQL2008Table;
/// "HISTORY_RETENTION_PERIOD = 6 MONTH" for a temporal table that keeps its history for a time,
/// at a level that has the option (SQL Server 2017 on, Azure SQL Database); with Infinite,
/// "HISTORY_RETENTION_PERIOD = INFINITE" for one that keeps it for ever. Empty otherwise, and for
/// a unit that is no DAY, WEEK, MONTH or YEAR.
std::string HistoryRetentionOption(const TSQL2008Table& Table, int GenScriptAs, bool Infinite);
/// Whether two temporal tables keep their history for different times (a retention of no
/// known unit or of no positive period is for ever).
bool HistoryRetentionDiffers(const TSQL2008Table& Source, const TSQL2008Table& Target);

} // namespace orv
