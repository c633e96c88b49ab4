/*
 * Builds the SQL Server procedure and function classes and adapts their source text when they are
 * copied from another object. Each TransStr first lets its base class translate the value, then
 * rewrites it by where it came from: text of another dialect goes through TranslateRoutine, and
 * text of a newer SQL Server class loses features the target cannot hold. Constructors run from
 * base to derived, so a later class only switches the element class of lists that already exist.
 * Numbered procedures are stored as full procedure objects inside their base procedure.
 */
#include "model/sqlserver/sql_routines.h"

#include "core/diagnostics.h"
#include "model/model_text.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_definition.h"
#include "model/sqlserver/sql_permission.h"
#include "model/translator_services.h"

namespace orv {

// ---- Procedures -------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLStoredProcedure, TOrigin::tdboSQLSvr)
void TSQLStoredProcedure::DeclareProperties(TClassBuilder<TSQLStoredProcedure>& B) {
  B.Field("Properties", &TSQLStoredProcedure::FProperties);
  B.Field("Permissions", &TSQLStoredProcedure::FPermissions);
}

// Both lists are made here for all procedure classes, but only the 2005 class registers them as
// properties. Passing the class of this very type creates no object, so there is no endless
// recursion.
TSQLStoredProcedure::TSQLStoredProcedure()
    : FNumberedProcedures(
          MakeOwningList("Numbered Procedures", TSQLStoredProcedure::StaticClass())),
      FParams(MakeOwningList("SP Param", TSQLParamColumn::StaticClass())) {
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

TSQLStoredProcedure::~TSQLStoredProcedure() = default;

std::string TSQLStoredProcedure::TransStr(const std::string& Value, const std::string& PropName,
                                          const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TStoredProcedure::TransStr(Value, PropName, ObjClass, FuncMapList);
  // A source of another dialect takes this way out, so the version check below sees SQL Server
  // sources only.
  if (SourceDialectOf(ObjClass) != TSourceDialect::sdSQLServer)
    return TranslateRoutine(*this, result, PropName, ObjClass, FuncMapList);
  // Only the source text is rewritten, and only between different classes: copying a 2014
  // procedure to a 2005 one reduces the text from sv14 to sv10, while 2014 to 2014 keeps it. The
  // reduction starts from the original Value, not from the base result.
  if (PropName == "Definition" && ObjClass && ObjClass->Is<TSQL2014StoredProcedure>() &&
      ObjClass->ClassName() != ClassName())
    return RemoveFuncProcFeatures(Value, TObjStyle::osProc, TSQLServerVersion::sv14,
                                  TSQLServerVersion::sv10, /*WithEnc=*/false);
  return result;
}

// Ignores the number and the text but still reports success; the 2005 class overrides it to store
// the member.
bool TSQLStoredProcedure::AddNumberedProcedure(int32_t, const std::string&) { return true; }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005StoredProcedure, TOrigin::tdboSQLSvr)
void TSQL2005StoredProcedure::DeclareProperties(TClassBuilder<TSQL2005StoredProcedure>& B) {
  B.Field("NumberedProcedures", &TSQL2005StoredProcedure::FNumberedProcedures);
  B.Field("Params", &TSQL2005StoredProcedure::FParams);
  B.Field("Assembly", &TSQL2005StoredProcedure::Assembly);
  B.Field("AssemblyClass", &TSQL2005StoredProcedure::AssemblyClass);
  B.Field("AssemblyMethod", &TSQL2005StoredProcedure::AssemblyMethod);
  B.Field("ExecuteAs", &TSQL2005StoredProcedure::ExecuteAs);
}

TSQL2005StoredProcedure::TSQL2005StoredProcedure() {
  // Members take the 2005 class as well, matching what AddNumberedProcedure puts in.
  FNumberedProcedures->ChangeStoreClass(TSQL2005StoredProcedure::StaticClass());
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

bool TSQL2005StoredProcedure::AddNumberedProcedure(int32_t Number, const std::string& Text) {
  try {
    auto numbered = std::make_unique<TSQL2005StoredProcedure>();
    // The copy has to come first: it brings over the base procedure's values, and the number,
    // text, encryption flag and type set afterwards replace those that differ for the member.
    // Assigning later would overwrite them.
    numbered->Assign(this);
    numbered->SetID(Number);
    numbered->SetDefinition(Text);
    // A member's own text says whether it is readable, whatever its base procedure's says.
    numbered->Encrypted = Text.empty();
    numbered->ProcedureType = TProcedureType::ptNumbered;
    // Added last, so a failure in an earlier step leaves no half-filled member in the list; the
    // unique_ptr frees it.
    FNumberedProcedures->Add(std::move(numbered));
  } catch (const std::exception&) {
    // The numbered procedure is left out.
    AddCaughtDiagnostic("model", "A numbered procedure was left out");
  }
  // True even after a caught failure, so a caller cannot learn from the result that a member is
  // missing; only the diagnostic tells.
  return true;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2014StoredProcedure, TOrigin::tdboSQLSvr)
void TSQL2014StoredProcedure::DeclareProperties(TClassBuilder<TSQL2014StoredProcedure>& B) {
  B.Field("NativeCompile", &TSQL2014StoredProcedure::NativeCompile);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzureStoredProcedure, TOrigin::tdboSQLSvr)
void TSQLAzureStoredProcedure::DeclareProperties(TClassBuilder<TSQLAzureStoredProcedure>&) {}

TSQLAzureStoredProcedure::TSQLAzureStoredProcedure() {
  // Only the permission class is switched here; the other lists stay as the base constructors left
  // them.
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

// ---- Functions --------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLUserFunction, TOrigin::tdboSQLSvr)
void TSQLUserFunction::DeclareProperties(TClassBuilder<TSQLUserFunction>& B) {
  B.Field("NullOnNullInput", &TSQLUserFunction::NullOnNullInput);
  B.Field("Properties", &TSQLUserFunction::FProperties);
  B.Field("Permissions", &TSQLUserFunction::FPermissions);
}

TSQLUserFunction::TSQLUserFunction() {
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
}

std::string TSQLUserFunction::TransStr(const std::string& Value, const std::string& PropName,
                                       const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TUserFunction::TransStr(Value, PropName, ObjClass, FuncMapList);
  // Unlike the procedure version, this makes no dialect check of its own: TranslateRoutine is
  // called for every source and property.
  return TranslateRoutine(*this, result, PropName, ObjClass, FuncMapList);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005UserFunction, TOrigin::tdboSQLSvr)
void TSQL2005UserFunction::DeclareProperties(TClassBuilder<TSQL2005UserFunction>& B) {
  B.Field("Columns", &TSQL2005UserFunction::FColumns);
  B.Field("Params", &TSQL2005UserFunction::FParams);
  B.Field("ExecuteAs", &TSQL2005UserFunction::ExecuteAs);
  B.Field("Assembly", &TSQL2005UserFunction::Assembly);
  B.Field("AssemblyClass", &TSQL2005UserFunction::AssemblyClass);
  B.Field("AssemblyMethod", &TSQL2005UserFunction::AssemblyMethod);
}

TSQL2005UserFunction::TSQL2005UserFunction()
    : FColumns(MakeOwningList("UserFunction Column", TSQLParamColumn::StaticClass())),
      FParams(MakeOwningList("UserFunction Param", TSQLParamColumn::StaticClass())) {
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

TSQL2005UserFunction::~TSQL2005UserFunction() = default;

std::string TSQL2005UserFunction::TransStr(const std::string& Value, const std::string& PropName,
                                           const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQLUserFunction::TransStr(Value, PropName, ObjClass, FuncMapList);
  // The exact class name is tested, so a class derived from this one keeps its text. Copying a
  // 2008 function to a 2005 one reduces the original Value from sv10 to sv9 and drops the result
  // computed above.
  if (PropName == "Definition" && ObjClass && ObjClass->Is<TSQL2008UserFunction>() &&
      ClassName() == "TSQL2005UserFunction")
    return RemoveFuncProcFeatures(Value, TObjStyle::osFunc, TSQLServerVersion::sv10,
                                  TSQLServerVersion::sv9, /*WithEnc=*/false);
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008UserFunction, TOrigin::tdboSQLSvr)
void TSQL2008UserFunction::DeclareProperties(TClassBuilder<TSQL2008UserFunction>&) {}

} // namespace orv
