/*
 * Registers the properties that procedures and functions add to their base class, and starts new
 * objects with their object type and with Quoted and AnsiNulls switched on.
 */
#include "model/routines.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TStoredProcedure)
void TStoredProcedure::DeclareProperties(TClassBuilder<TStoredProcedure>& B) {
  // ParentSchema and TmpDef are not registered, so they are not properties here.
  B.Field("ProcedureType", &TStoredProcedure::ProcedureType);
}

TStoredProcedure::TStoredProcedure() {
  SetObjectType(TObjectType::otSP);
  Quoted = true;
  AnsiNulls = true;
}

ORV_IMPLEMENT_CLASS(TUserFunction)
void TUserFunction::DeclareProperties(TClassBuilder<TUserFunction>& B) {
  B.Field("SchemaBound", &TUserFunction::SchemaBound);
  B.Field("FunctionType", &TUserFunction::FunctionType);
}

TUserFunction::TUserFunction() {
  SetObjectType(TObjectType::otFunction);
  Quoted = true;
  AnsiNulls = true;
}

} // namespace orv
