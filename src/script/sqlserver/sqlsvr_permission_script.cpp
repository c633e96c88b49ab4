/*
 * Turns a list of permission records into GRANT and DENY statements, and a single record into the
 * REVOKE that takes it away. Describe walks FPermissionList once, sorts the statements into object
 * and database groups and writes the object group first; DescribeDrop writes its one permission
 * directly. Both take the action and the ON clause from the same two helpers. FScriptObject must
 * be the object the permissions belong to, and FPermissionList has to be set before Describe is
 * called.
 */
#include "script/sqlserver/sqlsvr_permission_script.h"

#include "script/sqlserver/sqlsvr_writer_alerts.h"

#include "core/lists.h"
#include "model/role.h"
#include "model/sqlserver/sql_permission.h"
#include "model/user.h"
#include "project/options.h"

#include <fmt/format.h>

namespace orv {

namespace {

// The low byte alone carries the kind, so higher bits don't disturb the comparisons with 204 and
// 206: 0x1CE still reads as 206.
int Protect(const TSQLPermission& Perm) { return Perm.ProtectType & 0xFF; }

/// The permissions a user or role holds itself are listed on that user or role.
bool IsPrincipal(const TBaseObject& Object) {
  return dynamic_cast<const TBaseUser*>(&Object) || dynamic_cast<const TRole*>(&Object);
}

} // namespace

// A stored action name wins over the computed one. Describe compares this result when it joins
// columns, so two rows that carry the same action in different ways still match.
std::string TSQLSvrPermissionScript::ActionText(const TSQLPermission& Perm) const {
  return Perm.ActionName.empty() ? Perm.ActionAsString() : Perm.ActionName;
}

// Returns the ON clause with its leading blank, or an empty text for a database permission. Mapped
// chooses between two name forms when the owner is written: Describe passes true, DescribeDrop
// false.
std::string TSQLSvrPermissionScript::Securable(const TSQLPermission& Perm, bool Mapped) const {
  const auto* object = dynamic_cast<const TBaseObject*>(FScriptObject);
  // Only a database permission has no securable. A grantee that merely shares the object's
  // name must never turn a grant on one table into a grant on the whole database.
  if (!object || Perm.DatabasePermission ||
      (IsPrincipal(*object) && object->GetName() == Perm.User))
    return {};
  std::string text = " ON ";
  // SQL Server 2000 has no class prefix. For a later target an OwnerClass of SCHEMA gives " ON
  // SCHEMA::" followed by the name.
  if (!Perm.OwnerClass.empty() && GenScriptAs > 2000)
    text += Perm.OwnerClass + "::";
  if (Perm.IncludeOwner && !object->GetOwner().empty())
    text += Mapped ? GetScriptName(object) : GetTargetName(object);
  else
    text += Q(object->GetName());
  return text;
}

bool TSQLSvrPermissionScript::Describe() {
  if (PermissionsIgnored() || GenScriptAs == 2006)
    return true;
  if (!FScriptObject || !FPermissionList)
    return false;
  ClearAllScript();
  if (const auto* object = dynamic_cast<const TBaseObject*>(FScriptObject);
      object && FPermissionList->Count() > 0 &&
      !RequireName(*this, object, "object name", object->GetName()))
    return false;
  const TCustomList& list = *FPermissionList;
  const bool ok = RunWriterStep(*this, FScriptObject, "Permissions", [&] {
    if (ShowHints && list.Count() > 0) {
      AddStr("-- Permissions", TEOC::teNo);
      DoShowPrint("Permissions", false);
    }
    TStringList objectLines;
    TStringList databaseLines;
    int i = 0;
    // The index is moved by hand because one statement may use up several rows.
    while (i < list.Count()) {
      const auto* perm = list.As<TSQLPermission>(i);
      if (!perm) {
        ++i;
        continue;
      }
      const std::string action = ActionText(*perm);
      // A refused grantee or action costs this row alone; the remaining rows are still written and
      // the step does not fail.
      if (!RequireName(*this, perm, "permission grantee", perm->User) ||
          !RequireName(*this, perm, "permission action", action)) {
        ++i;
        continue;
      }
      std::string statement = (Protect(*perm) == 206 ? "DENY " : "GRANT ") + action;
      ++i;
      if (!perm->Column.empty()) {
        std::string columns = Q(perm->Column);
        if (FHasColumns) {
          // Only neighbouring rows join: SELECT on Id and then on Name for one grantee becomes one
          // SELECT with both columns, but a row for another grantee between them leaves two
          // statements.
          while (i < list.Count()) {
            const auto* next = list.As<TSQLPermission>(i);
            if (!next || next->Column.empty() || next->User != perm->User ||
                ActionText(*next) != action || Protect(*next) != Protect(*perm))
              break;
            columns += ", " + Q(next->Column);
            ++i;
          }
        }
        statement += " (" + columns + ")";
      }
      statement += Securable(*perm, true);
      statement += " TO " + Q(perm->User);
      if (Protect(*perm) == 204)
        statement += " WITH GRANT OPTION";
      (perm->DatabasePermission ? databaseLines : objectLines).Add(statement);
    }
    // Each group that has statements gets its own closing GO, and an empty group leaves no stray
    // one.
    for (TStringList* lines : {&objectLines, &databaseLines}) {
      if (lines->Count() == 0)
        continue;
      for (int l = 0; l < lines->Count(); ++l)
        AddStr((*lines)[l], TEOC::teNo);
      if (FWithGO)
        AddGo();
    }
    return true;
  });
  // A failed step may have written part of its text already, so that part is thrown away.
  if (!ok)
    ClearAllScript();
  return ok;
}

bool TSQLSvrPermissionScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  if (PermissionsIgnored())
    return true;
  const auto* perm = dynamic_cast<const TSQLPermission*>(SchemaTargetObject);
  if (!perm || !dynamic_cast<const TBaseObject*>(FScriptObject))
    return false;
  ClearAllScript();
  const std::string action = ActionText(*perm);
  const auto* object = static_cast<const TBaseObject*>(FScriptObject);
  if (!RequireName(*this, object, "object name", object->GetName()) ||
      !RequireName(*this, perm, "permission grantee", perm->User) ||
      !RequireName(*this, perm, "permission action", action))
    return false;
  return RunWriterStep(*this, FScriptObject, "Revoke", [&] {
    std::string tail;
    if (!perm->Column.empty())
      tail = " (" + Q(perm->Column) + ")";
    tail += Securable(*perm, false);
    tail += " TO " + Q(perm->User);
    // A grantable permission needs CASCADE when it is revoked, so the grant option goes first,
    // together with what the grantee passed on. The plain REVOKE after it then removes the
    // permission itself.
    if (Protect(*perm) == 204)
      AddStr("REVOKE GRANT OPTION FOR " + action + tail + " CASCADE ", TEOC::teGO);
    AddStr("REVOKE " + action + tail, TEOC::teGO);
    return true;
  });
}

void RegisterSqlSvrPermissionWriter() {
  RegisterSqlSvrWriterClass<TSQLSvrPermissionScript>("TSQLSvrPermissionScript");
}

} // namespace orv
