#pragma once
// TSQLSynonym: a SQL Server synonym.

#include "model/synonym.h"

namespace orv {

class TSQLSynonym : public TSynonym {
  ORV_CLASS(TSQLSynonym, TSynonym)
public:
  TSQLSynonym();

  std::string ScriptClass() const override { return "TSQLSvrSynonymScript"; }
};

} // namespace orv
