#pragma once
// Objects of the database as a whole and of its storage: the database's own extended
// properties, the ALTER DATABASE statements that add a filegroup the target lacks (with a
// data file and the default flag). File tables are written by the table writers.

#include "script/sqlserver/sqlsvr_object_script.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"

namespace orv {

class TSQLFileSpace;

class TSQLSvrDBScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

class TSQLFileSpaceScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  using TSQLSvrObjectScript::Describe;
  /// The statements that add the filegroup to the target, into the main section. A group
  /// the target level cannot add gets no data file either.
  bool Describe(const TSQLFileSpace* FSObject);
};

void RegisterSqlSvrStorageWriters();

} // namespace orv
