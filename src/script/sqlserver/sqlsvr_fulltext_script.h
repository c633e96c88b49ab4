#pragma once
// The full-text index of a table or view: TSQLSvrFullTextScript through the system procedures
// of the oldest servers (sp_fulltext_table, sp_fulltext_column), TSQLSvr2005FullTextScript
// through CREATE, ALTER and DROP FULLTEXT INDEX. Full-text statements cannot run inside a
// user transaction: the 2005 writer writes them after the transaction and says so to the
// manager.

#include "script/sqlserver/sqlsvr_script.h"

namespace orv {

class TSQLFullTextIndex;

class TSQLSvrFullTextScript : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;

  bool Describe() override;
  /// The drop of the target table's index, its columns first.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  /// One column (a TSQLFullTextColumn) of FTable's index.
  virtual bool DescribeFTColDrop(TBasicObject* SchemaTargetObject, TBasicObject* FTable);
  virtual bool DescribeFTColAdd(TBasicObject* SchemaTargetObject, TBasicObject* FTable);
  /// Nothing to write for the system-procedure form.
  bool DescribeAlter(int Mode);
  bool DescribeAlter(TBasicObject*, int Mode) override { return DescribeAlter(Mode); }

protected:
  /// No script object, Azure's first level or full-text indexes ignored.
  bool FullTextUnwanted() const;
};

class TSQLSvr2005FullTextScript : public TSQLSvrFullTextScript {
public:
  TSQLSvr2005FullTextScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                            TMapList* AMapList, TScriptManager* ScriptMgr);

  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  bool DescribeFTColDrop(TBasicObject* SchemaTargetObject, TBasicObject* FTable) override;
  bool DescribeFTColAdd(TBasicObject* SchemaTargetObject, TBasicObject* FTable) override;
  /// Mode 1: the ENABLE or DISABLE of a changed index; other modes write nothing.
  bool DescribeAlter(int Mode);
  bool DescribeAlter(TBasicObject*, int Mode) override { return DescribeAlter(Mode); }
  bool DescribeStopSearchList();

  /// The full-text index of a table (its first) or of an indexed view; nil for others.
  static TSQLFullTextIndex* IndexOf(TBasicObject* Object, bool ForAlter = false);

private:
  void StopTransaction();
};

/// Registers the two full-text index writer classes under their class names.
void RegisterSqlSvrFullTextWriters();

} // namespace orv
