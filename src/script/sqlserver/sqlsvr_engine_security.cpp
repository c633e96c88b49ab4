// The SQL Server engine's security objects: changed roles and database users (with the logins
// they use), changed column encryption keys with the columns encrypted by them, and the row
// security policies that a rebuilt table takes with it.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_engine_parts.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/role.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_user.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

namespace orv {

using D = TDescription;

namespace {

bool SameMembers(const TStringList& A, const TStringList& B) {
  if (A.Count() != B.Count())
    return false;
  for (int i = 0; i < A.Count(); ++i)
    if (A[i] != B[i])
      return false;
  return true;
}

std::string JoinNames(const std::vector<std::string>& Names) {
  std::string text;
  for (const std::string& name : Names)
    text += (text.empty() ? "" : ", ") + name;
  return text;
}

/// Whether the schema can hold row security policies.
bool HoldsSecurityPolicies(const TSchema* Schema) {
  return dynamic_cast<const TSQL2016Schema*>(Schema) ||
         dynamic_cast<const TSQLAzure12Schema*>(Schema);
}

bool BindsTable(const TSQLSecurityPolicy& Policy, const TBaseObject& Table) {
  for (TObject* object : Policy.Predicates())
    if (const auto* predicate = dynamic_cast<const TSQLSecurityPredicates*>(object))
      if (SameText(predicate->BoundName, Table.GetName()) &&
          SameText(predicate->BoundOwner, Table.GetOwner()))
        return true;
  return false;
}

/// The login of a changed user: altered where ALTER LOGIN can, otherwise kept with a warning.
void ScriptUserLogin(TScriptManager& Scripter, TSQL2005User& Source, TSQL2005User& Target) {
  TSQL2005Login* source = Source.Login();
  TSQL2005Login* target = Target.Login();
  if (!source || !target || target->GetName().empty())
    return;
  // A login is a server principal that other databases may use: a user change never drops it.
  if (source->GetName().empty()) {
    Scripter.AddAlert(TErrorState::esWarning, "Login Kept",
                        fmt::format("User {} has no login in the source. The login {} is a server "
                                    "login and is kept.",
                                    Target.DisplayName(), target->DisplayName()),
                        static_cast<int32_t>(TObjectType::otLogin), target->DisplayName(), false);
    return;
  }
  // Another login for the user is the user's own change (WITH LOGIN).
  if (!SameText(source->GetName(), target->GetName()))
    return;
  if (!AlterableLoginDifferences(*source, *target).empty())
    Scripter.NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterCommon, false);
  const std::vector<std::string> fixed = FixedLoginDifferences(*source, *target);
  if (!fixed.empty())
    Scripter.AddAlert(
        TErrorState::esWarning, "Login Kept",
        fmt::format("The login {} of user {} differs in {}, which ALTER LOGIN cannot change. "
                    "The login is a server login and is not dropped: change it by hand.",
                    target->DisplayName(), Target.DisplayName(), JoinNames(fixed)),
        static_cast<int32_t>(TObjectType::otLogin), target->DisplayName(), false);
}

} // namespace

// ---- Roles --------------------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::ModifiedRole(TCompareResult& ResValue) {
  if (!FScripter)
    return;
  TBasicObject* rs = SourceOf(ResValue);
  TBasicObject* rt = TargetOf(ResValue);
  auto* source = dynamic_cast<TRole*>(rs);
  auto* target = dynamic_cast<TRole*>(rt);
  if (!source || !target) {
    FScripter->NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdAlterDefObject, false);
    return;
  }
  if (!ResValue.AnyChanged() && !SameMembers(source->Users(), target->Users())) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterRoleMember, false);
    return;
  }
  if (source->DefaultSchema != target->DefaultSchema) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterCommon, false);
    return;
  }
  if (ResValue.Changed("Principal") && source->Principal() != target->Principal()) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdAlterAuth, D::tdNone, false);
    return;
  }
  if (ResValue.SubPropertyModified)
    CheckAndScriptForPermissionChanges(ResValue);
}

// ---- Users --------------------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::ScriptModifiedUser(TCompareResult& ResValue) {
  auto* source = dynamic_cast<TSQL2005User*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TSQL2005User*>(TargetOf(ResValue));
  if (!FScripter || !source || !target)
    return;
  ScriptUserLogin(*FScripter, *source, *target);
  bool permissions = false;
  for (TObject* object : ResValue.Properties()) {
    auto* group = dynamic_cast<TCompareResultGroup*>(object);
    if (!group || group->ObjectType() != "Permissions" || !group->Modified)
      continue;
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdCreatePerms, false);
    permissions = true;
  }
  if (permissions)
    return;
  if (ResValue.DefinitionModified) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdAlterObject, D::tdNone, false);
    return;
  }
  for (TObject* permission : target->Permissions())
    FScripter->NewScript(nullptr, nullptr, dynamic_cast<TBasicObject*>(permission), target,
                         D::tdDropPerm, D::tdNone, false);
  FScripter->NewScript(source, source, nullptr, nullptr, D::tdNone, D::tdCreatePerms, false);
}

// ---- Column encryption keys ---------------------------------------------------------------------

bool TSQLSvr_MakeScriptEngine::AlterCEK(TCompareResult& ResValue, bool IsDropOnly) {
  auto* key = dynamic_cast<TColumnEncKey*>(TargetOf(ResValue));
  if (!key || !FScripter)
    return true;
  FScripter->NewDropScript(key, nullptr, D::tdDropCEK);
  if (!IsDropOnly)
    FScripter->NewCreateScript(dynamic_cast<TBasicObject*>(SourceOf(ResValue)), nullptr,
                               D::tdCreateCEK);
  if (!FTargetSchema)
    return true;
  const TBaseTableOptions* options =
      FProject && FProject->Options() ? FProject->Options()->GetTableOptions() : nullptr;
  // Dropping the encrypted columns loses their data: only on the user's explicit word.
  const bool allow_drop = options && options->Allow_Encrypt_Drop;
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  for (TObject* object : FTargetSchema->Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(object);
    if (!table)
      continue;
    TBaseTable* source_table = nullptr;
    bool source_found = false;
    for (TObject* c : table->Columns()) {
      auto* column = dynamic_cast<TSQL2008Column*>(c);
      if (!column || !SameText(column->ColEncKey, key->GetName()))
        continue;
      if (!allow_drop) {
        FScripter->AddAlert(
            TErrorState::esFatal, "Drop Columns",
            fmt::format("Columns of {} are encrypted with the changed key {}. They are not "
                        "dropped because the table option Allow_Encrypt_Drop is off; the key "
                        "cannot be re-created while they use it.",
                        table->DisplayName(), key->DisplayName()),
            -1, "", false);
        break;
      }
      FScripter->AddAlert(TErrorState::esFatal, "Drop Columns",
                          fmt::format("IMPORTANT: Dropping column(s) from {} due to change in "
                                      "Column Encryption.",
                                      table->DisplayName()),
                          -1, "", true);
      ProtectDrop(drop, column, table, D::tdDropComputedColumn);
      if (!source_table)
        source_table = dynamic_cast<TBaseTable*>(LocateSrcObject(table, TObjectType::otTable));
      TColumn* source_column = source_table ? FindCol(column, source_table) : nullptr;
      if (!source_column)
        continue;
      // The new column starts empty: its old values are encrypted under the old key.
      source_column->NonScriptState = 99;
      source_column->Keep = false;
      ProtectCreate(create, source_column, source_table, D::tdCreateColumn);
      source_found = true;
    }
    if (source_found)
      FScripter->NewCreateScript(source_table, source_table, D::tdUpdateTableCreates);
  }
  return true;
}

// ---- Security policies --------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::CheckForSecurityPolicy(TBaseObject* SourceObject,
                                                      TBaseObject* TargetObject) {
  if (!SourceObject || !TargetObject || !FScripter || !HoldsSecurityPolicies(FTargetSchema))
    return;
  const auto* target_schema = dynamic_cast<const TSQLSvrSchema*>(FTargetSchema);
  const auto* source_schema =
      HoldsSecurityPolicies(FSourceSchema) ? dynamic_cast<const TSQLSvrSchema*>(FSourceSchema)
                                           : nullptr;
  if (!target_schema)
    return;
  for (TObject* object : target_schema->SecurityPolicy()) {
    auto* policy = dynamic_cast<TSQLSecurityPolicy*>(object);
    if (!policy || !policy->IsEnabled || !BindsTable(*policy, *TargetObject))
      continue;
    FScripter->NewDropScript(policy, nullptr, D::tdDropSecPolicy);
    if (!source_schema)
      continue;
    for (TObject* s : source_schema->SecurityPolicy())
      if (auto* source_policy = dynamic_cast<TSQLSecurityPolicy*>(s);
          source_policy && source_policy->IsEnabled && BindsTable(*source_policy, *SourceObject))
        FScripter->NewCreateScript(source_policy, nullptr, D::tdCreateSecPolicy);
  }
}

} // namespace orv
