/*
 * Models a partition function, with its parameter, boundary values and range side, and the
 * partition scheme that refers to such a function by name and lists its file groups.
 */
#pragma once
// Partition functions and partition schemes.

#include "model/sqlserver/sql_definition.h"

#include <memory>
#include <string>

namespace orv {

class TPartitionFunction : public TSQLDefinition {
  ORV_CLASS(TPartitionFunction, TSQLDefinition)
public:
  TPartitionFunction();
  ~TPartitionFunction() override;

  /// RANGE RIGHT.
  bool RightBoundary = false;
  /// The input parameter type.
  const TBaseList& Params() const { return *FParams; }
  TBaseList& Params() { return *FParams; }
  /// The boundary values as text.
  std::string RangeList;

  // One below the scheme's 7; SQL Server can create a scheme only when its function already
  // exists.
  int Get_ObjectScriptPosition() const override { return 6; }
  std::string ScriptClass() const override { return "TSQLSvrPartitionFunctionScript"; }

private:
  std::unique_ptr<TBaseList> FParams;
};

class TPartitionScheme : public TSQLDefinition {
  ORV_CLASS(TPartitionScheme, TSQLDefinition)
public:
  TPartitionScheme() { SetObjectType(TObjectType::otPartitionScheme); }

  // A plain name, not a pointer: nothing here checks that such a function exists.
  std::string FunctionName;
  std::string FileGroups;

  int Get_ObjectScriptPosition() const override { return 7; }
  std::string ScriptClass() const override { return "TSQLSvrPartitionSchemeScript"; }
};

} // namespace orv
