#pragma once
// The Oracle writers of objects kept as stored source or as a few settings: views,
// procedures, functions, triggers, materialized views and their logs, synonyms, object types,
// sequences, packages and bodies, schemas, users, database links, XML schema collections and
// tablespaces. Display and script modes write statements; compare mode writes the normalised
// text the comparison reads and stores it in the object.

#include "script/oracle/oracle_script.h"

namespace orv {

class TOracleViewScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int Style) override;
};

class TOracleSPScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int Style) override;
};

class TOracleFuncScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int Style) override;
};

class TOracleTriggerScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string DescribeName(int Style) override;
  /// ALTER TRIGGER ... DISABLE (Active) or ENABLE; WithClear empties the sections first.
  bool DescribeDoDisable(bool Active, bool WithClear);
};

class TOracleMaterialViewScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int Style) override;
  /// ALTER MATERIALIZED VIEW for changed rewrite and refresh settings; nothing when none
  /// changed.
  bool DescribeAlter(TBasicObject* TgtView);
  bool DescribeAlter(TBasicObject* SchemaTargetObject, int) override {
    return DescribeAlter(SchemaTargetObject);
  }
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
};

class TOracleMaterialViewScriptLog : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string DescribeName(int Style) override;
};

class TOracleSynonymScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string DescribeName(int Style) override;
};

class TOracleUDTScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string DescribeName(int Style) override;
  /// Qualifies the ALTER TYPE statements of a type's text that name the type itself and
  /// makes each its own statement between "/" lines.
  void FixAlterTypes(const std::string& Owner, const std::string& Name);
};

class TOracleSequenceScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int Style) override;
};

class TOraclePackageScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int Style) override;
};

class TOraclePackageBodyScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int Style) override;
};

class TOraDBSchemaScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string DescribeName(int) override { return {}; }
};

class TOracleUserScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  /// ALTER USER for an existing user (the target): its changed tablespaces, profile and
  /// account state; a password only when the load kept hashes and they differ. Nothing when
  /// nothing differs.
  bool DescribeAlter(TBasicObject* SchemaTargetObject, int SpecialAction) override;
  std::string DescribeName(int Style) override;
};

class TOracleDBLinkScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  /// DROP DATABASE LINK and the link's name, which no schema may qualify.
  bool DescribeDrop(TBasicObject* SchemaTargetObject) override;
  std::string DescribeName(int Style) override;
};

class TOracleXMLSchemaCollectionScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override;
  std::string Describe_AlterAuth() override { return "Not defined"; }
};

class TOracleCatalogScript : public TOracleScript {
public:
  using TOracleScript::TOracleScript;
  bool Describe() override {
    ClearAllScript();
    return false;
  }
  std::string DescribeName(int) override { return {}; }
};

} // namespace orv
