#pragma once
// TMySQLScript: the base of the MySQL DDL writers. Statements end with ";" (never GO), names
// are back-quoted, and the writer knows the script head and foot, progress SELECT lines, the
// generic ALTER and DROP of definition objects, index and key clauses with their drops, the
// triggers embedded after a table and CREATE DATABASE.

#include "script/base_script.h"

#include <string>
#include <vector>

namespace orv {

class TBaseTable;
class TConstraint;
class TIndex;
class TMySQLFullTextIndex;
class TMySQLTable;
class TTrigger;

class TMySQLScript : public TBaseScript {
public:
  TMySQLScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
               TMapList* AMapList, TScriptManager* ScriptMgr);
  ~TMySQLScript() override;

  // The writer's own settings; they hide the base's of the same names, so the base's
  // SetItems does not carry the temporary name from writer to writer.
  bool WithBrackets = true;
  bool WithSemi = true;
  bool AddExistsDrops = true;
  bool AddNotExistCheck = true;
  bool IncludeAddionalObjects = true;
  std::string TempTableName;
  TStringList& Indexes() { return FIndexes; }
  TStringList& FullTextIndexes() { return FFullTextIndexes; }

  void SetOptions(TOptions* Value) override;
  void SetItems(const TBaseScript& Origin) override;
  void ClearAllScript() override;
  int AddStr(const std::string& Value, TEOC EOC = TEOC::teNone,
             TToStringList ForceSetTo = TToStringList::ttNah, bool Raw = false) override;
  void AddRow(const std::string& Value, bool ClearEnding, bool NoGo, bool AddSemi) override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override;
  std::string ConvertDefinition(TLoadType From, const std::string& Value,
                                const std::string& ObjectName, bool NoOwner,
                                const TStringList* ASchemaList, int StripElements,
                                bool& HasCreate, bool CheckForWithEncrypt) override;
  std::string DescribeScriptStartSettings() override;
  std::string DescribeScriptEndSettings() override { return "\r\nSELECT 'Script complete';\r\n"; }
  std::string DescribeStartTrans() override { return {}; }
  std::string DescribeTestError(bool) override { return {}; }
  std::string DescribeRestartTrans() override { return {}; }
  std::string DescribeCommit() override { return {}; }
  /// Raises when the object is nil or not a definition object.
  bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
  /// DROP <type> <name>; false (nothing written) for anything but a named object.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;

  const db::TDialectTraits* NameQuoting() const override {
    return WithBrackets ? &db::DialectTraits(db::TDbProvider::dpMySQL) : nullptr;
  }
  /// A name as an identifier: back-quoted with inner back-quotes doubled, bare without brackets.
  std::string Q(const std::string& Name) const;
  /// The quoted name of an object (TempTableName while that is set); empty for nil.
  virtual std::string DisplayObjectName(const TBasicObject* AObject) const;
  /// The key columns of an index or constraint, quoted, with prefix lengths and DESC.
  std::string KeyColumns(const TBaseList& Columns, bool UseBrackets, bool IgnoreSort) const;

  virtual std::string DescribeIndex(TIndex* IItem, const std::string& SourceName,
                                    bool ForceInline, bool DescriptOnly, int PKMode,
                                    bool NoNames);
  virtual std::string DescribeConstraint(TConstraint* IItem, const std::string& SourceName,
                                         bool ForceInline, bool DescriptOnly);
  virtual bool DescribeIndexes();
  virtual bool DescribeConstraints() { return true; }
  virtual void DescribeNeededInlineConstraints();
  virtual bool DescribeDropIndex(TIndex* CItem);
  virtual bool DescribeDropFullTextIndex(TMySQLFullTextIndex* CItem);
  virtual bool DescribeDropConstraint(TConstraint* CItem);

  void DoShowPrint(const std::string& PrintText, bool ItsADrop);
  /// Leaves a comment: MySQL can neither refresh a view nor a routine by a bare ALTER.
  std::string DescribeRefreshModule();
  void GenEmbeddedTrigger(TBasicObject* AObject);
  void DescribeTrigger(TTrigger* AObject);
  void DescribeDropTrigger(TTrigger* AObject);
  std::string Describe_CreateDB(const std::string& Details);

protected:
  /// The singular type word of an object ("Table", "View", ...).
  std::string TypeWord(const TBasicObject* Object) const;
  /// Index and constraint names are left out of comparison texts.
  bool NamesLeftOut() const;

private:
  TStringList FIndexes;
  TStringList FFullTextIndexes;
};

/// Registers the MySQL writer classes (all but the column writer) with the script registry.
void RegisterMySQLWriters();

/// Whether Index is a plain index over an AUTO_INCREMENT column of Table: such an index is
/// written inside CREATE TABLE, which the server refuses without a key over the column.
bool KeysAutoIncrement(const TBaseTable& Table, const TIndex& Index);

/// A table's indexes in the order the server lists them in the source: created in that order,
/// they stand so again. Indexes of no known place keep theirs, after the others.
std::vector<TIndex*> IndexesInKeyOrder(const TMySQLTable& Table);

/// Whether a created or rebuilt table's CREATE TABLE holds Index: the primary and unique keys, a
/// spatial key and a plain key over the AUTO_INCREMENT column (which the server wants there),
/// and every plain key listed before such a key, since the server lists plain keys in the order
/// they were made. The others follow as CREATE INDEX, in their order.
bool MadeWithTheTable(const TMySQLTable& Table, const TIndex& Index);

} // namespace orv
