#pragma once
// The MySQL writers of definition objects: views, stored procedures, stored functions and
// triggers. Routines and triggers are written inside DELIMITER $$ blocks.

#include "script/mysql/mysql_script.h"

#include <string>

namespace orv {

class TMySQLViewScript : public TMySQLScript {
public:
  using TMySQLScript::TMySQLScript;
  /// In compare mode the view's Definition is rebuilt in the model as well.
  bool Describe() override;
  virtual std::string DescribeName(int Style);
};

class TMySQLSPScript : public TMySQLScript {
public:
  using TMySQLScript::TMySQLScript;
  bool Describe() override;
  virtual std::string DescribeName(int Style);
};

class TMySQLFuncScript : public TMySQLScript {
public:
  using TMySQLScript::TMySQLScript;
  bool Describe() override;
  virtual std::string DescribeName(int Style);
};

class TMySQLTriggerScript : public TMySQLScript {
public:
  using TMySQLScript::TMySQLScript;
  bool Describe() override;
  virtual std::string DescribeName(int Style);
};

/// Text with DatabaseName removed where it qualifies a name (`db`. or db. at a word start);
/// string literals are copied unchanged. Text unchanged when either is empty.
std::string StripDatabaseQualifier(const std::string& Text, const std::string& DatabaseName);

} // namespace orv
