#pragma once
// Small PostgreSQL model objects for the script tests, and the outcome of a builder call as one
// text (the statement, or the error class and message).

#include "script/postgres/pg_change_records.h"
#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_script_plan.h"

#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"

#include <functional>
#include <memory>
#include <string>

namespace orv::test {

/// The text a builder returns, or "<error class>: <message>" for what it throws.
inline std::string Outcome(const std::function<std::string()>& Build) {
  try {
    return Build();
  } catch (const EPostgreSQLDDL& e) {
    return std::string("EPostgreSQLDDL: ") + e.what();
  } catch (const EPostgreSQLIdentifier& e) {
    return std::string("EPostgreSQLIdentifier: ") + e.what();
  } catch (const EArgumentNilException& e) {
    return std::string("EArgumentNilException: ") + e.what();
  } catch (const EPostgreSQLScriptPlan& e) {
    return std::string("EPostgreSQLScriptPlan: ") + e.what();
  }
}

/// "accepted" when the call returns, else the message of the preview's refusal.
inline std::string AdapterRefusal(const std::function<void()>& Call) {
  try {
    Call();
    return "accepted";
  } catch (const EPostgreSQLScriptManagerAdapter& e) {
    return e.what();
  }
}

struct TBuilderCase {
  const char* Label;
  std::function<std::string()> Build;
  std::string Expected;
};

inline std::unique_ptr<TPostgreSQLModelColumn> MakeColumn(const std::string& Name,
                                                          const std::string& Type,
                                                          bool Nullable = true) {
  auto column = std::make_unique<TPostgreSQLModelColumn>();
  column->ColName = Name;
  column->SetDataType(Type);
  column->Nullable = Nullable;
  column->IdentityKind = "none";
  column->GeneratedKind = "none";
  return column;
}

inline std::unique_ptr<TPostgreSQLModelConstraint> MakeConstraint(const std::string& Name,
                                                                  TConstraintType Type,
                                                                  const std::string& Definition) {
  auto constraint = std::make_unique<TPostgreSQLModelConstraint>();
  constraint->ConstraintName = Name;
  constraint->ConstraintType = Type;
  constraint->Definition = Definition;
  return constraint;
}

inline std::unique_ptr<TPostgreSQLModelTable> MakeTable(const std::string& Schema,
                                                        const std::string& Name) {
  auto table = std::make_unique<TPostgreSQLModelTable>();
  table->SetOwner(Schema);
  table->SetName(Name);
  table->RelationKind = "table";
  table->Persistence = "permanent";
  return table;
}

} // namespace orv::test
