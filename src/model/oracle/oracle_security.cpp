/*
 * Registers the published properties of Oracle users, roles, grants, quotas and tablespaces, and
 * hands a flat list of grants out to the objects they are on. AssignPermissions does the moving:
 * it indexes the grants by owner and name, looks up each object by its display name and adds the
 * matching grants to the list that GrantListOf finds. Ownership goes with the grant, so the source
 * list keeps only the grants that were not placed.
 */
#include "model/oracle/oracle_security.h"

#include "model/constraint_object.h"
#include "model/definitions.h"
#include "model/model_text.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_table.h"
#include "model/sequence.h"
#include "model/table.h"

#include <fmt/format.h>

#include <unordered_map>
#include <vector>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TOracleAssignedRole, TOrigin::tdboOracle)
void TOracleAssignedRole::DeclareProperties(TClassBuilder<TOracleAssignedRole>& B) {
  B.Field("Role", &TOracleAssignedRole::Role);
  B.Field("AdminOption", &TOracleAssignedRole::AdminOption);
  B.Field("Default", &TOracleAssignedRole::Default);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleQuota, TOrigin::tdboOracle)
void TOracleQuota::DeclareProperties(TClassBuilder<TOracleQuota>& B) {
  B.Field("Tablespace", &TOracleQuota::Tablespace);
  B.Field("MaxSize", &TOracleQuota::MaxSize);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleUser, TOrigin::tdboOracle)
void TOracleUser::DeclareProperties(TClassBuilder<TOracleUser>& B) {
  B.Field("Password", &TOracleUser::Password).NotCompared();
  B.Field("TempSchema", &TOracleUser::TempSchema);
  B.Field("Profile", &TOracleUser::Profile);
  B.Field("Status", &TOracleUser::Status);
  B.Field("ExternalName", &TOracleUser::ExternalName);
  B.Field("AssignedRoles", &TOracleUser::FAssignedRoles);
  // FPermissions comes from the base class. A user's grants are left out of comparison, while
  // TOracleRole registers its list without that mark.
  B.Field("Permissions", &TOracleUser::FPermissions).NotCompared();
  B.NotCompared("Definition");
}

TOracleUser::TOracleUser()
    : FAssignedRoles(MakeOwningList("Assigned Roles", TOracleAssignedRole::StaticClass())),
      FQuotas(MakeOwningList("Quotas", TOracleQuota::StaticClass())) {}

TOracleUser::~TOracleUser() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TOracleRole, TOrigin::tdboOracle)
void TOracleRole::DeclareProperties(TClassBuilder<TOracleRole>& B) {
  B.Field("AssignedRoles", &TOracleRole::FAssignedRoles);
  B.Field("Permissions", &TOracleRole::FPermissions);
}

TOracleRole::TOracleRole()
    : FAssignedRoles(MakeOwningList("Assigned Roles", TOracleAssignedRole::StaticClass())) {}

TOracleRole::~TOracleRole() = default;

ORV_IMPLEMENT_DIALECT_CLASS(TOraclePermission, TOrigin::tdboOracle)
void TOraclePermission::DeclareProperties(TClassBuilder<TOraclePermission>& B) {
  B.Field("Grantor", &TOraclePermission::Grantor);
  B.Field("Owner", &TOraclePermission::Owner).CompareAs(TCompareKind::ckOwner);
  B.Field("Name", &TOraclePermission::Name);
  B.Field("Hierarchy", &TOraclePermission::Hierarchy);
  B.Field("ActionName", &TOraclePermission::ActionName);
}

// Builds one text key per grant, so an earlier field outranks the later ones. An item that is null
// or of another class compares as equal.
int TOraclePermission::SortPermission(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TOraclePermission*>(Item1);
  const auto* b = dynamic_cast<const TOraclePermission*>(Item2);
  if (!a || !b)
    return 0;
  auto key = [](const TOraclePermission& P) {
    // ProtectType is padded to two places so that text order follows number order: 5 becomes " 5"
    // and sorts ahead of "12", where a bare "5" would sort after it.
    return fmt::format("{} {} {} {:2d} {} {}", P.User, P.Grantor, P.ActionName, P.ProtectType,
                       P.Column, P.Hierarchy ? "-1" : "0");
  };
  return CompareSortKeys(key(*a), key(*b));
}

int TOraclePermission::TempSortPermission(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TOraclePermission*>(Item1);
  const auto* b = dynamic_cast<const TOraclePermission*>(Item2);
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->Name + " " + a->Owner, b->Name + " " + b->Owner);
}

// The grant list of an object that takes grants, or nullptr. Every kind that carries a grant
// list is named here, tablespaces too, so that no grant on it is left behind.
static TBaseList* GrantListOf(TObject* Object) {
  // The result is borrowed: the list stays a member of the object. The casts test for base
  // classes, so a TOracleCatalog matches through TCatalog.
  if (auto* table = dynamic_cast<TBaseTable*>(Object))
    return &table->Permissions();
  if (auto* sequence = dynamic_cast<TBaseSequence*>(Object))
    return &sequence->Permissions();
  if (auto* definition = dynamic_cast<TGeneralDefinition*>(Object))
    return &definition->Permissions();
  if (auto* tablespace = dynamic_cast<TCatalog*>(Object))
    return &tablespace->Permissions();
  return nullptr;
}

bool TOraclePermission::AssignPermissions(TBaseList* Objects, TBaseList* Grants) {
  if (!Objects || !Grants)
    return false;
  // Only the first item is probed. An empty list, or one that does not start with a TBaseObject,
  // returns true with no grant moved.
  if (Objects->Empty() || !dynamic_cast<TBaseObject*>((*Objects)[0]))
    return true;
  // The grants by the object they name, in list order: one pass over the grants, one lookup
  // per object, instead of a scan of every grant for every object.
  std::unordered_map<std::string, std::vector<TOraclePermission*>> by_object;
  // The index is complete before a grant is extracted, so the moves below cannot disturb this walk
  // over Grants.
  for (TObject* item : *Grants)
    if (auto* grant = dynamic_cast<TOraclePermission*>(item))
      by_object[fmt::format("{}.{}", grant->Owner, grant->Name)].push_back(grant);
  for (TObject* item : *Objects) {
    auto* object = dynamic_cast<TBaseObject*>(item);
    if (!object)
      continue;
    // DisplayName has to give the same text as the key, case included: owner HR and name EMP are
    // found under "HR.EMP".
    auto found = by_object.find(object->DisplayName());
    if (found == by_object.end())
      continue;
    // A grant on an object that takes none stays in Grants rather than being lost.
    TBaseList* target = GrantListOf(object);
    if (!target)
      continue;
    for (TOraclePermission* grant : found->second) {
      // The index key was built earlier, so emptying the name here does not affect the lookup.
      if (dynamic_cast<TBaseUser*>(object))
        grant->Name.clear();
      target->Add(Grants->ExtractOwned(grant));
    }
    // These grants now belong to target, so the entry must go; a second object with the same
    // display name would otherwise extract them from Grants again. An object skipped above for
    // having no grant list leaves the entry for a later namesake.
    by_object.erase(found);
  }
  return true;
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleDatafile, TOrigin::tdboOracle)
void TOracleDatafile::DeclareProperties(TClassBuilder<TOracleDatafile>& B) {
  B.Field("Filename", &TOracleDatafile::Filename);
  B.Field("Bytes", &TOracleDatafile::Bytes);
  B.Field("AutoExtensible", &TOracleDatafile::AutoExtensible);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleCatalog, TOrigin::tdboOracle)
void TOracleCatalog::DeclareProperties(TClassBuilder<TOracleCatalog>& B) {
  using C = TOracleCatalog;
  B.Field("CatalogType", &C::CatalogType);
  B.Field("BigFile", &C::BigFile);
  B.Field("Files", &C::FFiles);
  B.Field("BlockSize", &C::BlockSize);
  B.Field("Logging", &C::Logging);
  B.Field("ForceLogging", &C::ForceLogging);
  B.Field("Online", &C::Online);
  B.Field("LocalExtentManagement", &C::LocalExtentManagement);
  B.Field("UniformAllocationType", &C::UniformAllocationType);
  B.Field("AutoSegmentManagement", &C::AutoSegmentManagement);
  B.Field("Retention", &C::Retention);
  B.Field("TablespaceGroup", &C::TablespaceGroup);
}

TOracleCatalog::TOracleCatalog()
    : FFiles(MakeOwningList("Catalog Files", TOracleDatafile::StaticClass())) {}

TOracleCatalog::~TOracleCatalog() = default;

} // namespace orv
