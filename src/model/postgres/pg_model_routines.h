#pragma once
// PostgreSQL functions and procedures; overloads stay apart by their identity arguments.

#include "model/routines.h"

#include <string>

namespace orv {

class TPostgreSQLModelFunction : public TUserFunction {
  ORV_CLASS(TPostgreSQLModelFunction, TUserFunction)
public:
  TPostgreSQLModelFunction();

  std::string IdentityArguments;
  std::string ResultType;
  std::string LanguageName;
  std::string RoleOwner;

  /// owner.name(arguments), or name(arguments) without an owner.
  std::string DisplayName() const override;
  /// name(arguments) owner.
  std::string Get_SortValue() const override;
};

class TPostgreSQLModelProcedure : public TStoredProcedure {
  ORV_CLASS(TPostgreSQLModelProcedure, TStoredProcedure)
public:
  TPostgreSQLModelProcedure();

  std::string IdentityArguments;
  std::string ResultType;
  std::string LanguageName;
  std::string RoleOwner;

  std::string DisplayName() const override;
  std::string Get_SortValue() const override;
};

} // namespace orv
