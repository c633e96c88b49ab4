#pragma once
// XML schema collections: CREATE XML SCHEMA COLLECTION with its XML text and the owner change.

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSQLSvrXMLSchemaCollectionScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool GetDependentItems(TStringList& ADependList, bool IgnoreFK) override {
    return TSQLSvrScript::GetDependentItems(ADependList, IgnoreFK);
  }
  std::string Describe_AlterAuth() override;
};

void RegisterSqlSvrXMLCollectionWriters();

} // namespace orv
