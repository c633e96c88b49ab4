/*
 * Declares the properties of PostgreSQL functions and procedures and builds the texts that show
 * and sort them. Both classes put the identity arguments into both texts, because PostgreSQL
 * allows several routines of one name in a schema. They share RoutineSortValue, so a change to the
 * sort format reaches both, while each has its own DisplayName.
 */
#include "model/postgres/pg_model_routines.h"

#include "model/postgres/pg_model_grant.h"

namespace orv {

// The name leads and the owner comes last, so overloads and namesakes from different schemas sort
// near each other. Name "area", arguments "integer" and owner "geo" give "area(integer) geo".
static std::string RoutineSortValue(const TBaseObject& Routine, const std::string& Arguments) {
  return Routine.GetName() + "(" + Arguments + ") " + Routine.GetOwner();
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelFunction)
void TPostgreSQLModelFunction::DeclareProperties(TClassBuilder<TPostgreSQLModelFunction>& B) {
  B.Field("IdentityArguments", &TPostgreSQLModelFunction::IdentityArguments);
  B.Field("ResultType", &TPostgreSQLModelFunction::ResultType);
  B.Field("LanguageName", &TPostgreSQLModelFunction::LanguageName);
  B.Field("RoleOwner", &TPostgreSQLModelFunction::RoleOwner);
  B.Field("Permissions", &TPostgreSQLModelFunction::FPermissions);
}

TPostgreSQLModelFunction::TPostgreSQLModelFunction() {
  Permissions().ChangeStoreClass(TPostgreSQLModelGrant::StaticClass());
}

// The inherited text supplies the owner prefix. The parentheses are added even when there are no
// arguments, as in "geo.area()".
std::string TPostgreSQLModelFunction::DisplayName() const {
  return TBaseObject::DisplayName() + "(" + IdentityArguments + ")";
}

std::string TPostgreSQLModelFunction::Get_SortValue() const {
  return RoutineSortValue(*this, IdentityArguments);
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelProcedure)
void TPostgreSQLModelProcedure::DeclareProperties(TClassBuilder<TPostgreSQLModelProcedure>& B) {
  B.Field("IdentityArguments", &TPostgreSQLModelProcedure::IdentityArguments);
  B.Field("ResultType", &TPostgreSQLModelProcedure::ResultType);
  B.Field("LanguageName", &TPostgreSQLModelProcedure::LanguageName);
  B.Field("RoleOwner", &TPostgreSQLModelProcedure::RoleOwner);
  B.Field("Permissions", &TPostgreSQLModelProcedure::FPermissions);
}

TPostgreSQLModelProcedure::TPostgreSQLModelProcedure() {
  Permissions().ChangeStoreClass(TPostgreSQLModelGrant::StaticClass());
}

std::string TPostgreSQLModelProcedure::DisplayName() const {
  return TBaseObject::DisplayName() + "(" + IdentityArguments + ")";
}

std::string TPostgreSQLModelProcedure::Get_SortValue() const {
  return RoutineSortValue(*this, IdentityArguments);
}

} // namespace orv
