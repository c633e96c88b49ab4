#pragma once
// The database-level full-text objects: catalogs (the FULLTEXT CATALOG statements, or the
// system procedures of SQL Server 2000), stoplists with their stop words, and search property
// lists with their properties. Stoplists and search property lists run outside the
// transaction of a script.

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TCatalog;
class TSearchPropertyList;
class TSearchPropertyItem;
class TSQLStopword;

class TSQLSvrCatalogScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  /// Appends the drop of the target's catalog (the sections are kept).
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;

private:
  bool Uses2005Form(const TCatalog& Catalog) const;
};

class TSQLSvrStopListScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string Describe_AlterAuth() override;
  /// One ADD or DROP of a stop word in the current section.
  void DescribeStopWord(const TSQLStopword& Word, const std::string& StoplistName);
};

class TSQLSvrSearchPropertyListScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  /// Adds one property to the list.
  bool DescribeProperties(const TSearchPropertyList& Item, const TSearchPropertyItem& ItemObject);

private:
  bool Wanted() const;
};

void RegisterSqlSvrFullTextCatalogWriters();

} // namespace orv
