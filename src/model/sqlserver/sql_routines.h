#pragma once
// The SQL Server stored procedure and user function classes by server generation.

#include "model/routines.h"

#include <memory>
#include <string>

namespace orv {

class TSQLStoredProcedure : public TStoredProcedure {
  ORV_CLASS(TSQLStoredProcedure, TStoredProcedure)
public:
  TSQLStoredProcedure();
  ~TSQLStoredProcedure() override;

  /// The numbered procedures ;2, ;3 ... of this procedure.
  const TBaseList& NumberedProcedures() const { return *FNumberedProcedures; }
  TBaseList& NumberedProcedures() { return *FNumberedProcedures; }
  const TBaseList& Params() const { return *FParams; }
  TBaseList& Params() { return *FParams; }
  std::string ExecuteAs;
  bool NativeCompile = false;

  std::string ScriptClass() const override { return "TSQLSvrSPScript"; }
  /// Oracle and MySQL texts are translated; a SQL Server 2014 procedure copied into another
  /// class loses the header features older servers lack.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// Nothing at this level; true.
  virtual bool AddNumberedProcedure(int32_t Number, const std::string& Text);

protected:
  std::unique_ptr<TBaseList> FNumberedProcedures;
  std::unique_ptr<TBaseList> FParams;
};

class TSQL2005StoredProcedure : public TSQLStoredProcedure {
  ORV_CLASS(TSQL2005StoredProcedure, TSQLStoredProcedure)
public:
  TSQL2005StoredProcedure();

  std::string Assembly;
  std::string AssemblyMethod;
  std::string AssemblyClass;

  std::string ScriptClass() const override { return "TSQLSvr2005SPScript"; }
  /// Appends a copy of this procedure numbered Number with the definition Text; a failure
  /// leaves the numbered procedure out.
  bool AddNumberedProcedure(int32_t Number, const std::string& Text) override;
};

class TSQL2014StoredProcedure : public TSQL2005StoredProcedure {
  ORV_CLASS(TSQL2014StoredProcedure, TSQL2005StoredProcedure)
public:
  TSQL2014StoredProcedure() = default;
};

class TSQLAzureStoredProcedure : public TSQL2014StoredProcedure {
  ORV_CLASS(TSQLAzureStoredProcedure, TSQL2014StoredProcedure)
public:
  TSQLAzureStoredProcedure();
};

class TSQLUserFunction : public TUserFunction {
  ORV_CLASS(TSQLUserFunction, TUserFunction)
public:
  TSQLUserFunction();

  bool NullOnNullInput = false;

  std::string ScriptClass() const override { return "TSQLSvrFuncScript"; }
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TSQL2005UserFunction : public TSQLUserFunction {
  ORV_CLASS(TSQL2005UserFunction, TSQLUserFunction)
public:
  TSQL2005UserFunction();
  ~TSQL2005UserFunction() override;

  const TBaseList& Columns() const { return *FColumns; }

  TBaseList& Columns() { return *FColumns; }
  const TBaseList& Params() const { return *FParams; }
  TBaseList& Params() { return *FParams; }
  std::string ExecuteAs;
  std::string Assembly;
  std::string AssemblyClass;
  std::string AssemblyMethod;

  std::string ScriptClass() const override { return "TSQLSvr2005FuncScript"; }
  /// A SQL Server 2008 function copied into a 2005 one loses the 2008 header features.
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;

private:
  std::unique_ptr<TBaseList> FColumns;
  std::unique_ptr<TBaseList> FParams;
};

class TSQL2008UserFunction : public TSQL2005UserFunction {
  ORV_CLASS(TSQL2008UserFunction, TSQL2005UserFunction)
public:
  TSQL2008UserFunction() = default;
};

} // namespace orv
