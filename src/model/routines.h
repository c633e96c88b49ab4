#pragma once
// TStoredProcedure and TUserFunction: the dialect-neutral routines.

#include "model/definitions.h"
#include "model/model_types.h"

#include <string>

namespace orv {

class TBaseSchema;

class TStoredProcedure : public TComplexDefinition {
  ORV_CLASS(TStoredProcedure, TComplexDefinition)
public:
  TStoredProcedure();

  TProcedureType ProcedureType = TProcedureType::ptSQL;
  /// The schema that holds the procedure (not owned).
  TBaseSchema* ParentSchema = nullptr;
  std::string TmpDef;

  int Get_ObjectScriptPosition() const override { return 40; }
};

class TUserFunction : public TComplexDefinition {
  ORV_CLASS(TUserFunction, TComplexDefinition)
public:
  TUserFunction();

  bool SchemaBound = false;
  TFunctionType FunctionType = TFunctionType::ftInline;
  /// The schema that holds the function (not owned).
  TBaseSchema* ParentSchema = nullptr;

  int Get_ObjectScriptPosition() const override { return 10; }
};

} // namespace orv
