#pragma once
// TOracleScript: the base of the Oracle DDL writers. Lines are joined with a line feed,
// statements end with ";" (never GO), PL/SQL units are followed by a "/" line, progress lines
// are "REM " lines, and every identifier a statement names is quoted so that Oracle reads the
// name the catalog gave (lower case, reserved words, blanks, "." and "@" survive). The base
// also writes the key, check and index texts, storage clauses, comments, grants, drops and
// recompiles that every Oracle writer shares.

#include "script/base_script.h"

#include "model/model_types.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TConstraint;
class TExtendedProperty;
class TIndex;
class TOracleConstraint;
class TOracleIndex;
class TOracleSchema;
class TOraBaseCompareOptions;
class TOraCompareOptions;
class TOraScriptOptions;
class TOraTableOptions;
class TPermission;
class TTrigger;

/// One key or check constraint written under a temporary name while a table is recreated.
struct TConsRename {
  std::string Original;
  std::string RenameTo;
  TConstraintType ObjectType = TConstraintType::ctUnique;
  /// The name the key's index is to bear, when it differs from the constraint's.
  std::string IndexRenameTo;
};

class TOracleScript : public TBaseScript {
public:
  TOracleScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                TMapList* AMapList, TScriptManager* ScriptMgr);
  ~TOracleScript() override;

  // The Oracle writers' own settings; they hide the base's fields of the same names, so the
  // base's SetItems does not carry them from writer to writer.
  bool WithBrackets = true;
  bool AddExistsDrops = true;
  bool AddNotExistCheck = true;
  bool WithSemi = true;
  bool IncludeAddionalObjects = true;
  bool ShowPermissions = true;
  bool ShowComments = true;
  std::string TempTableName;
  std::string TempIndexName;
  std::string OriginalPK;
  /// The number of table recreates written before this one in the same script (0..998): the
  /// script manager counts them, so the temporary names of one script differ and two runs of
  /// the same comparison give the same script.
  int RecreateSerial = 0;
  TStringList& Indexes() { return FIndexes; }
  const std::vector<TConsRename>& ConsRenames() const { return FRenames->FConsRenames; }
  /// Constraints written under temporary names are recorded in Owner's list (a table writer's
  /// column writers record theirs with the table writer).
  void ShareRenamesWith(TOracleScript& Owner) { FRenames = &Owner; }

  TOracleSchema* GetOraSchema() const;
  TOracleSchema* GetOraTargetSchema() const;
  /// False when the server the script is for is older than 12c, which has no identity
  /// columns: an identity clause is then left out.
  bool TargetHasIdentityColumns() const;

  void SetOptions(TOptions* Value) override;
  void SetItems(const TBaseScript& Origin) override;
  void ClearAllScript() override;
  int AddStr(const std::string& Value, TEOC EOC = TEOC::teNone,
             TToStringList ForceSetTo = TToStringList::ttNah, bool Raw = false) override;
  void AddRow(const std::string& Value, bool ClearEnding, bool NoGo, bool AddSemi) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  const db::TDialectTraits* NameQuoting() const override {
    return WithBrackets ? &db::DialectTraits(db::TDbProvider::dpOracle) : nullptr;
  }
  std::string GenRecreateTableName(const std::string& StartName) const override;
  std::string ConvertDefinition(TLoadType From, const std::string& Value,
                                const std::string& ObjectName, bool NoOwner,
                                const TStringList* ASchemaList, int StripElements,
                                bool& HasCreate, bool CheckForWithEncrypt) override;
  std::string DescribeScriptStartSettings() override;
  std::string DescribeScriptEndSettings() override { return "\nREM Script complete\n"; }
  std::string DescribeStartTrans() override { return {}; }
  std::string DescribeTestError(bool) override { return {}; }
  std::string DescribeRestartTrans() override { return {}; }
  std::string DescribeCommit() override { return {}; }
  std::string MapOwner(const std::string& Value, bool IgnoreCase, bool IgnoreBrackets,
                       bool NoDot) const override;

  // ---- Names ------------------------------------------------------------------------------
  /// Without ForceQuotes: quoted only when Oracle needs it. With ForceQuotes: between double
  /// quotes unless the name already holds one; an empty name gives two double quotes.
  static std::string QName(const std::string& AName, bool ForceQuotes);
  /// A name as the writer's bracket setting writes it: quoted when WithBrackets is on, and
  /// also with it off when Oracle would not read the bare name as written.
  std::string Ident(const std::string& AName) const;
  /// The owner through the owner map, quoted, a point, and the quoted name.
  std::string DisplayOwnerName(const std::string& AOwner, const std::string& AName) const override;
  /// The owner-qualified name by which statements refer to an object (the temporary name
  /// while a table is recreated); empty for nil.
  virtual std::string DisplayObjectName(const TBasicObject* AObject) const;
  std::string ProgStyleName(const std::string& ProgType, const TBaseObject* Value) const;
  virtual std::string DescribeName(int Style);
  /// False, with an esBad alert naming the object, when its name or owner holds a double
  /// quote that no quoting can write; such an object gets no statement.
  bool NameIsWritable(const TBaseObject* Object);
  bool TextIsWritable(const std::string& Name, const std::string& Kind);
  /// TextIsWritable for each column name of a key's column list (nil: true).
  bool ColumnNamesWritable(const TBaseList* AList);

  // ---- Definitions ------------------------------------------------------------------------
  std::string OraConvertDefinition(TLoadType From, const std::string& Value,
                                   const std::string& ObjectName, const std::string& ObjectOwner,
                                   bool NoOwner, int StripElements, bool& HasCreate,
                                   bool IgnoreMapping, const std::string& ObjTableName);
  bool DescribeDefinition(const std::string& OrgValue, const std::string& ObjName,
                          const std::string& ObjOwner, const std::string& MappedValue,
                          bool AddSlash, int SpecialName, const std::string& ObjTableName,
                          bool AddSemi, bool ForceNoCreate);
  /// A definition's own CREATE head qualified with the mapped owner when its name has none,
  /// so that the script creates the object in the owner's schema whoever runs it.
  std::string QualifyCreateHead(const std::string& Text, const std::string& Owner) const;
  std::string Describe_CreateDB(const std::string& Details);
  void DoShowPrint(const std::string& PrintText, bool ItsADrop);

  // ---- Storage and tablespaces ------------------------------------------------------------
  /// 0 logging, 1 tablespace clauses, 2 physical attributes, 3 the STORAGE clause.
  bool Want_Attribute(int Kind) const;
  std::string DescribeStorage(const TBasicObject* CItem, const TBasicObject* TgtObj) const;
  std::string DefaultScriptTablespace(const std::string& AOwner,
                                      const std::string& ATablespace) const;
  /// A tablespace name as a clause writes it: bare when Oracle reads it so, else quoted.
  static std::string Tablespace(const std::string& Name);

  // ---- Keys and indexes -------------------------------------------------------------------
  std::string DisplayColumns(const TBaseList* AList, bool UseBrackets, bool IgnoreSort) const;
  std::string DescribeConstraint(TConstraint* CItem, TBaseObject* Parent, bool ForceInline,
                                 bool ClearList);
  virtual bool DescribeConstraints();
  bool DescribeNeededInlineConstraints(bool DoingReCreate);
  std::string DescribeAlterConstraint(TConstraint* CItem, TConstraint* TgtItem,
                                      const std::string& SourceName,
                                      const std::string& SourceOwner, bool ClearList);
  std::string DescribeIndex(TIndex* IItem, TBaseObject* Parent, bool ForceInline,
                            bool DescriptOnly, int PKMode, bool NoNames);
  std::string DescribeCoreIndex(TIndex* IItem, TBaseObject* Parent, bool WithCols);
  virtual bool DescribeIndexes();
  std::string DescribeAlterIndex(TIndex* IItem, TIndex* TgtItem);
  virtual bool DescribeDropIndex(TIndex* CItem);
  virtual bool DescribeDropConstraint(TConstraint* CItem);
  virtual bool DescribePK() { return true; }

  // ---- Comments, grants, drops, recompiles, triggers --------------------------------------
  bool DescribeExtendedProp(TExtendedProperty* Prop);
  bool DescribeExtProperties(const TBaseList* PropList);
  virtual bool DescribeDropExtendedProperty(TExtendedProperty* Prop);
  bool DescribePermission(TPermission* PItem);
  bool DescribePermissions(const TBaseList* PropList);
  bool DescribeDropPermission(TPermission* PItem);
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool DescribeDropTrigger(TTrigger* AObject);
  bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
  bool DescribeCompile(TBasicObject* SchemaTargetObject, int SpecialAction);
  std::string DescribeRefreshModule();
  void DescribeTrigger(TTrigger* AObject);
  void GenEmbeddedTrigger(TBaseObject* AObject);

protected:
  /// The Oracle option objects of the writer's options, or nil.
  TOraCompareOptions* OraCompare() const;
  TOraBaseCompareOptions* OraBaseCompare() const;
  TOraTableOptions* OraTable() const;
  TOraScriptOptions* OraScript() const;
  bool IgnoresTablespaces() const;
  /// Compression words of keys and indexes are written (Oracle table options that keep them).
  bool WantsCompression() const;
  /// The kind word of an object: plain ("Table") or for display.
  std::string KindWord(const TBaseObject* Object, bool AsDisplay) const;
  /// Gives a writer made by this one the alert list, steps and settings of this one.
  void Adopt(TOracleScript& Writer) const;
  void AddConsRename(const std::string& Original, const std::string& RenameTo,
                     TConstraintType ObjectType);
  void ClearConsRenames() { FRenames->FConsRenames.clear(); }
  /// The name a key's own index is to bear after a recreate (set with the temporary name).
  std::string PendingIndexRename;
  std::string UsingIndexAttributes(const TOracleConstraint& Constraint) const;
  std::string IndexPartitionClause(const TOracleIndex& Index, const TBaseObject* Parent) const;
  std::string ConstraintNameFor(const TConstraint& Constraint, const std::string& Suffix);

  std::unique_ptr<TStringList> SourceSchemaList() const;

  std::string TmpMappedDef;

private:
  TStringList FIndexes;
  std::vector<TConsRename> FConsRenames;
  TOracleScript* FRenames = this;
};

/// Lower-case or upper-case copies and small text helpers of the Oracle writers.
std::string OraTrim(const std::string& Value);
std::string OraTrimLeft(const std::string& Value);
std::string OraTrimRight(const std::string& Value);
std::string OraUpper(std::string Value);
/// Value as the body of a single-quoted literal: every ' doubled.
std::string OraLiteralBody(const std::string& Value);

} // namespace orv
