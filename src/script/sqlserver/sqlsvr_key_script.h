#pragma once
// Asymmetric keys, symmetric keys and certificates cannot be recreated by a script: each is
// written as an information block of "--" comment lines listing what is known of it. Names,
// subjects and issuers come from the database, so the block is made of line comments: no
// value can end the comment early or comment out the script that follows.

#include "script/sqlserver/sqlsvr_object_script.h"

#include <utility>
#include <vector>

namespace orv {

class TSQLSvrKeyInfoScript : public TSQLSvrObjectScript {
public:
  using TSQLSvrObjectScript::TSQLSvrObjectScript;

protected:
  /// "--" lines: the opening rule, the labelled values, the closing text and rule.
  void WriteBlock(const std::vector<std::pair<std::string, std::string>>& Lines,
                  const std::string& Closing, const std::string& Rule);
  std::string Bracketed(const std::string& Value) const { return QuoteIdent(Value); }
  std::string EncryptionText(TEncryptionType Value) const;
  std::string AlgorithmText(TAlgorithmType Value) const;
};

class TSQLSvrAsymmetricKeyScript : public TSQLSvrKeyInfoScript {
public:
  using TSQLSvrKeyInfoScript::TSQLSvrKeyInfoScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override {
    return DescribeNamedDrop(SchemaTargetObject, "sys.asymmetric_keys");
  }
};

class TSQLSvrSymmetricKeyScript : public TSQLSvrKeyInfoScript {
public:
  using TSQLSvrKeyInfoScript::TSQLSvrKeyInfoScript;
  bool Describe() override;
  /// The database master key is listed as a symmetric key, but SQL Server drops it only as
  /// DROP MASTER KEY: DROP SYMMETRIC KEY of its name is refused.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

class TSQLSvrCertificateScript : public TSQLSvrKeyInfoScript {
public:
  using TSQLSvrKeyInfoScript::TSQLSvrKeyInfoScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override {
    return DescribeNamedDrop(SchemaTargetObject, "sys.certificates");
  }
};

void RegisterSqlSvrKeyWriters();

} // namespace orv
