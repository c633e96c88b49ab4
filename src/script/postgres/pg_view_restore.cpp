/*
 * Builds one re-creation script for a view, function or procedure by collecting statements in a
 * vector and joining them at the end. The create statement goes in first because the indexes,
 * grants and owner change after it refer to the object by name. A statement that turns out not to
 * be needed may be pushed as an empty text, since Join drops it. The routine paths also take back
 * PostgreSQL's default PUBLIC right when the model's own grants do not include it.
 */
#include "script/postgres/pg_view_restore.h"

#include "script/postgres/pg_ddl_builders.h"
#include "core/text_compare.h"

#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <vector>

namespace orv::PostgreSQL::Restore {

namespace DDL = PostgreSQL::DDL;

// Blankness is judged on the trimmed text, but a kept piece is appended as it stands. The
// separator goes only between kept pieces: "A", " " and "B" give A, CR LF, B, with no line break
// added at the end.
static std::string Join(const std::vector<std::string>& APieces) {
  std::string text;
  for (const std::string& piece : APieces) {
    if (DDL::TrimSQLText(piece).empty())
      continue;
    if (!text.empty())
      text += "\r\n";
    text += piece;
  }
  return text;
}

static void AddGrants(std::vector<std::string>& APieces, const TBaseList& APermissions) {
  for (TObject* item : APermissions)
    if (auto* grant = dynamic_cast<const TPostgreSQLModelGrant*>(item))
      APieces.push_back(DDL::GrantSQL(grant));
}

std::string ViewRestoreSQL(const TPostgreSQLModelView& AView, const TPostgreSQLSchemaModel& AModel,
                           const std::set<std::string>* ASeparateRules, bool AWithGrants,
                           const TPostgreSQLModelView* AGrantsOf) {
  std::vector<std::string> pieces{DDL::CreateViewSQL(&AView)};
  for (TObject* item : AView.Indexes())
    if (auto* index = dynamic_cast<const TPostgreSQLModelIndex*>(item); index && !index->ConstraintBacked)
      pieces.push_back(DDL::CreateIndexSQL(index));
  for (TObject* item : AView.Triggers())
    if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(item))
      pieces.push_back(DDL::CreateTriggerSQL(trigger));
  // Rules are held by the schema model and not by the view, so they are matched on schema and
  // name. A null ASeparateRules leaves none of them out.
  for (TObject* item : AModel.Rules())
    if (auto* rule = dynamic_cast<const TPostgreSQLModelRule*>(item);
        rule && rule->RelationSchema == AView.GetOwner() && rule->RelationName == AView.GetName() &&
        !(ASeparateRules && ASeparateRules->count(rule->DisplayName())))
      pieces.push_back(DDL::CreateRuleSQL(rule));
  if (AWithGrants)
    AddGrants(pieces, AView.Permissions());
  else if (AGrantsOf)
    AddGrants(pieces, AGrantsOf->Permissions());
  // The owner changes last, so the statements before it run while the view still has the owner its
  // creation gave it.
  if (!DDL::TrimSQLText(AView.RoleOwner).empty())
    pieces.push_back(DDL::AlterViewOwnerSQL(&AView));
  return Join(pieces);
}

std::string PublicDefaultRevokeSQL(const std::string& AOn, const TBaseList& AGrants) {
  // Searching backwards from position 0 makes this a prefix test. With no PUBLIC USAGE grant, TYPE
  // "s"."t" gives REVOKE USAGE ON TYPE "s"."t" FROM PUBLIC;
  const bool type = AOn.rfind("TYPE ", 0) == 0;
  const char* privilege = type ? "USAGE" : "EXECUTE";
  for (TObject* item : AGrants)
    if (auto* grant = dynamic_cast<const TPostgreSQLModelGrant*>(item);
        grant && SameText(DDL::TrimSQLText(grant->User), "PUBLIC") &&
        SameText(DDL::TrimSQLText(grant->PrivilegeName), privilege))
      return {};
  return std::string("REVOKE ") + privilege + " ON " + AOn + " FROM PUBLIC;";
}

// PostgreSQL tells overloads apart by their arguments, so the list is part of the name; without
// arguments the brackets stay, as in FUNCTION "s"."f"().
static std::string RoutineOn(const char* AKind, const TBaseObject& ARoutine, const std::string& AArguments) {
  return std::string(AKind) + " " + DDL::QualifiedNameSQL(ARoutine.GetOwner(), ARoutine.GetName()) + "(" +
         AArguments + ")";
}

std::string FunctionRestoreSQL(const TPostgreSQLModelFunction& AFunction) {
  std::vector<std::string> pieces{DDL::CreateFunctionSQL(&AFunction)};
  AddGrants(pieces, AFunction.Permissions());
  pieces.push_back(
      PublicDefaultRevokeSQL(RoutineOn("FUNCTION", AFunction, AFunction.IdentityArguments), AFunction.Permissions()));
  if (!DDL::TrimSQLText(AFunction.RoleOwner).empty())
    pieces.push_back(DDL::AlterFunctionOwnerSQL(&AFunction));
  return Join(pieces);
}

std::string ProcedureRestoreSQL(const TPostgreSQLModelProcedure& AProcedure) {
  std::vector<std::string> pieces{DDL::CreateProcedureSQL(&AProcedure)};
  AddGrants(pieces, AProcedure.Permissions());
  pieces.push_back(PublicDefaultRevokeSQL(RoutineOn("PROCEDURE", AProcedure, AProcedure.IdentityArguments),
                                          AProcedure.Permissions()));
  if (!DDL::TrimSQLText(AProcedure.RoleOwner).empty())
    pieces.push_back(DDL::AlterProcedureOwnerSQL(&AProcedure));
  return Join(pieces);
}

} // namespace orv::PostgreSQL::Restore
