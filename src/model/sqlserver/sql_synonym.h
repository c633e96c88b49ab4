#pragma once
// TSQLSynonym: a SQL Server synonym.

#include "model/synonym.h"

namespace orv {

class TSQLSynonym : public TSynonym {
  ORV_CLASS(TSQLSynonym, TSynonym)
public:
  TSQLSynonym();

  std::string ScriptClass() const override { return "TSQLSvrSynonymScript"; }
  /// From Oracle: the referenced name in brackets; a public synonym goes to dbo, and one that
  /// reaches its object through a database link is left out with an alert.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

} // namespace orv
