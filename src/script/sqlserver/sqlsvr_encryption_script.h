#pragma once
// Always Encrypted keys and row-level security: CREATE/DROP COLUMN MASTER KEY, CREATE/DROP
// COLUMN ENCRYPTION KEY with its encrypted values, and CREATE SECURITY POLICY with its
// predicates (its drop is the common guarded drop).

#include "script/sqlserver/sqlsvr_object_script.h"

namespace orv {

class TSQLSvrMasterKeyScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

/// Writes a key; a request for one of its values writes the whole key.
class TSQLSvrColEncKeyScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

/// Registered with the others; a key value is always written as part of its key.
class TSQLSvrEncKeyValuesScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override { return false; }
  bool DescribeDrop(TBasicObject*) override { return false; }
};

class TSQLSecurityPolicyScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;
  bool Describe() override;
};

void RegisterSqlSvrEncryptionWriters();

} // namespace orv
