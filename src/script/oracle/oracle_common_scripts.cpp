// The statements every kind of Oracle object shares: comments, grants and revokes, the
// generic DROP, the ALTER form of a stored definition, recompiles, and the triggers that a
// table or view script carries along.

#include "script/oracle/oracle_code_scripts.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_security.h"
#include "model/routines.h"
#include "model/table.h"
#include "model/definitions.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/ora_options.h"
#include "project/options.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace orv {

// Comments count as wanted unless Oracle compare options are present and switch them off; null
// options, or compare options of another type, fail the cast and give false.
static bool IgnoresComments(const TOptions* Options) {
  const auto* compare =
      Options ? dynamic_cast<const TOraCompareOptions*>(Options->GetCompareOptions()) : nullptr;
  return compare && compare->IgnoreCommentProperties;
}

/// The owner and object part of a comment's statement: owner through the owner map.
static bool CommentTarget(const TOracleScript& Writer, const TExtendedProperty& Prop,
                          std::string& Text, bool Removal) {
  // The owner text is joined to the object name with nothing between, so what MapOwner returns has
  // to bring its own separator. A property without an owner gives an unqualified name.
  const std::string owner =
      Prop.ParentOwner.empty() ? std::string() : Writer.MapOwner(Prop.ParentOwner, true, false, false);
  const std::string kind = LowerCaseAscii(Prop.OwnerType);
  // Oracle has no statement that drops a comment; setting it to the empty string removes it. A
  // removal therefore goes through the same formats below and ends in IS ''.
  const std::string comment = Removal ? std::string() : OraLiteralBody(Prop.PropValue.ToString());
  if (kind == "table" || kind == "view") {
    // COMMENT ON TABLE covers views too, so both kinds share one format. A table property may
    // carry the table's name in Parent or, when that is empty, in OwnerName; a view's name is read
    // from Parent alone.
    const std::string& name = !Prop.Parent.empty() || kind == "view" ? Prop.Parent : Prop.OwnerName;
    Text = fmt::format("COMMENT ON TABLE {}{} IS '{}'", owner, TOracleScript::QName(name, true),
                       comment);
    return true;
  }
  if (kind == "column") {
    Text = fmt::format("COMMENT ON COLUMN {}{}.{} IS '{}'", owner,
                       TOracleScript::QName(Prop.Parent, true),
                       TOracleScript::QName(Prop.OwnerName, true), comment);
    return true;
  }
  // Other owner types get no statement. The callers ignore this result when they choose their own
  // return value.
  return false;
}

// False means a null property or comments being ignored. True means the property was dealt with,
// even when its owner type has no COMMENT form and nothing was written.
bool TOracleScript::DescribeExtendedProp(TExtendedProperty* Prop) {
  if (!Prop || IgnoresComments(FOptions))
    return false;
  std::string text;
  if (CommentTarget(*this, *Prop, text, false))
    AddStr(text, TEOC::teSemi);
  return true;
}

bool TOracleScript::DescribeExtProperties(const TBaseList* PropList) {
  if (!PropList || IgnoresComments(FOptions))
    return false;
  // The heading, or the blank entry that stands in for it when hints are off, is added once before
  // the comments, and not at all for an empty list.
  if (!PropList->Empty()) {
    if (ShowHints)
      AddStr("\n-- Comments\n", TEOC::teNo);
    else
      Section(TToStringList::ttNah).Add("");
  }
  // An item that is not an extended property casts to null, which DescribeExtendedProp turns away,
  // so a mixed list does no harm here.
  for (TObject* item : *PropList)
    DescribeExtendedProp(dynamic_cast<TExtendedProperty*>(item));
  return true;
}

bool TOracleScript::DescribeDropExtendedProperty(TExtendedProperty* Prop) {
  if (!Prop || IgnoresComments(FOptions))
    return false;
  std::string text;
  // The removal flag blanks the text, so the statement overwrites the comment: a column's comment
  // becomes COMMENT ON COLUMN ... IS ''.
  if (CommentTarget(*this, *Prop, text, true))
    AddStr(text, TEOC::teSemi);
  return true;
}

namespace {
/// A system privilege (CREATE SESSION, ...) is granted to the grantee itself, on no object.
bool IsSystemPrivilege(const TPermission& Permission) {
  // A system privilege is recognised by an empty owner together with a name that is empty or
  // repeats the grantee. For grantee SCOTT, owner "" with name "SCOTT" qualifies, while owner "HR"
  // with name "EMP" does not. A permission that is not a TOraclePermission fails the cast and is
  // taken as an object privilege.
  const auto* oracle = dynamic_cast<const TOraclePermission*>(&Permission);
  return oracle && oracle->Owner.empty() && (oracle->Name.empty() || oracle->Name == oracle->User);
}

/// An object privilege with no object, as a SQL Server database-level grant (GRANT SELECT TO u)
/// arrives: Oracle has no system privilege of that name.
bool IsObjectPrivilegeWithoutObject(const TPermission& Permission) {
  if (!IsSystemPrivilege(Permission))
    return false;
  // The commas on both sides make the search match whole list entries. " select " becomes
  // ",SELECT," and is found; "ALTER SESSION" becomes ",ALTER SESSION,", which is not in the list
  // although ALTER is, so it stays a system privilege.
  const std::string action = "," + UpperCaseAscii(OraTrim(Permission.ActionName)) + ",";
  return std::string(",SELECT,INSERT,UPDATE,DELETE,EXECUTE,REFERENCES,ALTER,INDEX,READ,WRITE,"
                     "DEBUG,ON COMMIT REFRESH,QUERY REWRITE,UNDER,FLASHBACK,")
             .find(action) != std::string::npos;
}
} // namespace

// PUBLIC is matched in any letter case and returned without passing through Ident, since a quoted
// "PUBLIC" would be read as a user name.
static std::string Grantee(const TOracleScript& Writer, const std::string& User) {
  // PUBLIC is a keyword of GRANT and REVOKE, not a user name.
  if (UpperCaseAscii(User) == "PUBLIC")
    return "PUBLIC";
  return Writer.Ident(User);
}

/// The privilege, column list and ON part of a grant or revoke.
static std::string GrantObjectPart(const TOracleScript& Writer, const TPermission& Permission,
                                   bool WithColumn = true) {
  // Each piece ends in a blank so that the caller can append TO or FROM directly. With no grantee
  // the blank is left at the end, which is why DescribePermission trims its text.
  std::string text = Permission.ActionName + " ";
  if (IsSystemPrivilege(Permission))
    return text;
  // WithColumn is switched off by DescribeDropPermission, whose REVOKE must name the whole object
  // even though the permission is for one column.
  if (WithColumn && !Permission.Column.empty())
    text += "(" + Writer.Ident(Permission.Column) + ") ";
  text += "ON ";
  const auto* oracle = dynamic_cast<const TOraclePermission*>(&Permission);
  const std::string owner = oracle ? oracle->Owner : std::string();
  const std::string name = oracle ? oracle->Name : std::string();
  if (!owner.empty())
    text += Writer.MapOwner(owner, true, false, false) + TOracleScript::QName(name, true) + " ";
  else
    text += TOracleScript::QName(name, true) + " ";
  return text;
}

// Writes one grant, or an alert in its place where Oracle has no equivalent. Both alert cases
// return true, because the permission has been handled; false is kept for a null item.
bool TOracleScript::DescribePermission(TPermission* PItem) {
  if (!PItem)
    return false;
  // Denials are sorted out first, so a denial that also names no object is reported as a denial
  // and not as a grant without an object.
  if (PItem->ProtectType == 206) {
    // Oracle has no DENY: the grant the source denies is left to the user.
    AddComment(fmt::format("DENY {} is not possible in Oracle", OraTrim(GrantObjectPart(*this, *PItem))));
    AddAlert(TErrorState::esBad, "Deny",
             fmt::format("Oracle has no DENY: the denial of {} to {} is not scripted",
                         PItem->ActionName, PItem->User),
             -1, PItem->User, false);
    return true;
  }
  if (IsObjectPrivilegeWithoutObject(*PItem)) {
    AddAlert(TErrorState::esWarning, "Permission",
             fmt::format("The grant of {} to {} names no object, and Oracle grants {} only on "
                         "one: it is left out of the script",
                         PItem->ActionName, PItem->User, PItem->ActionName),
             -1, PItem->User, false);
    return true;
  }
  std::string text = "GRANT " + GrantObjectPart(*this, *PItem);
  if (!PItem->User.empty())
    text += "TO " + Grantee(*this, PItem->User) + " ";
  // Oracle words the right to pass a privilege on differently: ADMIN OPTION for system privileges,
  // GRANT OPTION for object privileges. Using the wrong one is a syntax error.
  if (PItem->ProtectType == 204)
    text += IsSystemPrivilege(*PItem) ? "WITH ADMIN OPTION" : "WITH GRANT OPTION";
  AddStr(OraTrim(text), TEOC::teSemi);
  return true;
}

bool TOracleScript::DescribePermissions(const TBaseList* PropList) {
  if (!PropList)
    return false;
  if (ShowHints && !PropList->Empty())
    AddStr("\n-- Permissions\n", TEOC::teNo);
  for (TObject* item : *PropList)
    DescribePermission(dynamic_cast<TPermission*>(item));
  return true;
}

/// The grants the source gives of Revoked's privilege to its grantee on the object Revoked
/// names (found through the owner map), on any column or on the whole object.
static std::vector<TPermission*> SourceGrantsLike(const TOracleScript& Writer, TSchema* Source,
                                                  const TOraclePermission& Revoked) {
  std::vector<TPermission*> grants;
  const auto* schema = dynamic_cast<const TBaseSchema*>(Source);
  // Without a source schema of the expected type there is nothing to give back, and the revoke
  // stands alone.
  if (!schema)
    return grants;
  const auto take = [&](const TBaseObject& Object, const TBaseList& Permissions) {
    // Revoked comes from the target side, so the source object's owner is mapped before the
    // comparison. With an owner map of HR to HR_TEST, a grant on HR.EMP matches a revoke on
    // HR_TEST.EMP. The object name must match exactly, while owner, privilege and grantee are
    // compared without regard to case.
    if (Object.GetName() != Revoked.Name ||
        !SameText(Writer.MapName(Object.GetOwner(), true), Revoked.Owner))
      return;
    for (TObject* item : Permissions)
      if (auto* grant = dynamic_cast<TPermission*>(item);
          grant && grant->ProtectType != 206 && SameText(grant->ActionName, Revoked.ActionName) &&
          SameText(grant->User, Revoked.User))
        grants.push_back(grant);
  };
  // Tables and views are the two object kinds searched for grants to repeat.
  for (const TObject* item : schema->Tables())
    if (const auto* table = dynamic_cast<const TBaseTable*>(item))
      take(*table, table->Permissions());
  for (const TObject* item : schema->Views())
    if (const auto* view = dynamic_cast<const TComplexDefinition*>(item))
      take(*view, view->Permissions());
  return grants;
}

// Mirrors DescribePermission: whatever that method left out of a script (denials, object
// privileges without an object) is skipped here as well, so no REVOKE is written for a grant these
// writers would not have made.
bool TOracleScript::DescribeDropPermission(TPermission* PItem) {
  if (!PItem)
    return false;
  if (PItem->ProtectType == 206)
    return true; // no denial was ever written, so there is nothing to take back
  if (IsObjectPrivilegeWithoutObject(*PItem))
    return true; // nor was a grant that names no object
  if (const auto* oracle = dynamic_cast<const TOraclePermission*>(PItem);
      oracle && !PItem->Column.empty() && !IsSystemPrivilege(*PItem)) {
    // Oracle revokes a column privilege only from the whole object (ORA-01750): the privilege
    // goes, and the grants of it that the source keeps for the grantee are given again.
    std::string text =
        "\n-- Revoke Permissions\nREVOKE " + GrantObjectPart(*this, *PItem, /*WithColumn=*/false);
    if (!PItem->User.empty())
      text += "FROM " + Grantee(*this, PItem->User) + " CASCADE CONSTRAINTS";
    AddStr(text, TEOC::teSemi);
    // The regrants must follow the REVOKE, which takes the privilege away on every column. If the
    // grantee holds UPDATE on columns A and B and the source keeps only B, the script revokes
    // UPDATE on the object and then grants UPDATE (B) again.
    for (TPermission* grant : SourceGrantsLike(*this, FSchema, *oracle))
      DescribePermission(grant);
    return true;
  }
  // Reached by system privileges and whole-object grants; a column can still appear here when the
  // permission is not a TOraclePermission.
  std::string text = "\n-- Revoke Permissions\nREVOKE " + GrantObjectPart(*this, *PItem);
  if (!PItem->User.empty()) {
    text += "FROM " + Grantee(*this, PItem->User);
    // CASCADE CONSTRAINTS belongs to REFERENCES on an object only.
    if (!IsSystemPrivilege(*PItem))
      text += " CASCADE CONSTRAINTS";
  }
  AddStr(text, TEOC::teSemi);
  return true;
}

// Nothing is written, and false returned, for an object that is null, of another type, or whose
// name NameIsWritable rejects.
bool TOracleScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!object || !NameIsWritable(object))
    return false;
  DoShowPrint(fmt::format("Dropping {} {}", KindWord(object, true), DisplayObjectName(object)), true);
  AddStr(fmt::format("DROP {} {}", OraUpper(KindWord(object, false)), DisplayObjectName(object)),
         TEOC::teSemiCRLF);
  return true;
}

bool TOracleScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
  // A null object or one without a stored definition is treated as a caller's error and thrown,
  // unlike DescribeDrop, which answers false.
  if (!SchemaTargetObject)
    throw std::runtime_error("cannot have a nil object for describe alter");
  auto* definition = dynamic_cast<TGeneralDefinition*>(SchemaTargetObject);
  if (!definition)
    throw std::runtime_error("Basic Describe Alter must use a definition type object");
  // The stored text is the CREATE form; the converter turns it into the ALTER form, and sbKeep is
  // passed for the schema binding. The object's own script is not built anew here.
  TOracle_DefConvert convert;
  const std::string text = convert.ChangeToAlter(definition->Definition(), TSchemaBind::sbKeep);
  DoShowPrint(fmt::format("ALTER {} {}", KindWord(definition, true), definition->DisplayName()),
              false);
  AddStr(text, TEOC::teSemi);
  return true;
}

bool TOracleScript::DescribeCompile(TBasicObject* SchemaTargetObject, int) {
  if (!SchemaTargetObject)
    throw std::runtime_error("cannot have a nil object for describe compile");
  // Null throws above, but an object that is not a TBaseObject just yields false, so a caller can
  // tell "cannot be compiled" from misuse.
  auto* object = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!object)
    return false;
  DoShowPrint(fmt::format("Compile {} {}", KindWord(object, true), DisplayObjectName(object)), true);
  AddStr(fmt::format("ALTER {} {} COMPILE", OraUpper(KindWord(object, false)),
                     DisplayObjectName(object)),
         TEOC::teSemiCRLF);
  return true;
}

// The statement is left in the writer's script and the returned string is empty on each path, so a
// caller has to read the sections. Earlier content of this writer is cleared first.
std::string TOracleScript::DescribeRefreshModule() {
  ClearAllScript();
  auto* object = dynamic_cast<TBaseObject*>(GetScriptObject());
  if (!object)
    return {};
  if (ShowHints)
    AddStr("-- Refresh Module", TEOC::teNo);
  DoShowPrint(fmt::format("{} Refresh Module", DisplayObjectName(object)), false);
  if (dynamic_cast<TBaseView*>(object))
    AddStr(fmt::format("ALTER VIEW {} Compile", DisplayObjectName(object)), TEOC::teGO);
  else if (dynamic_cast<TUserFunction*>(object))
    AddStr(fmt::format("ALTER FUNCTION {} Compile", DisplayObjectName(object)), TEOC::teGO);
  else
    AddStr(CommentLine(fmt::format("Cannot apply an action to this object {}", DisplayObjectName(object))),
           TEOC::teGO);
  return {};
}

// A null trigger is caught by the cast inside DescribeDrop and gives false.
bool TOracleScript::DescribeDropTrigger(TTrigger* AObject) { return DescribeDrop(AObject); }

void TOracleScript::DescribeTrigger(TTrigger* AObject) {
  if (!AObject)
    return;
  // The trigger is written by its own writer over the same schemas, map list and manager, and the
  // finished text is then copied into this script.
  TOracleTriggerScript writer(FSchema, FTargetSchema, AObject, FMapList, FScriptMgr);
  Adopt(writer);
  // These are set after Adopt so that they hold whatever Adopt carries over. Hints are turned off
  // because GenEmbeddedTrigger has already written one heading for the group.
  writer.BasicMode = BasicMode;
  writer.GenScriptAs = GenScriptAs;
  writer.ShowHints = false;
  writer.Describe();
  AddAllStrs(writer, true, false);
}

void TOracleScript::GenEmbeddedTrigger(TBaseObject* AObject) {
  // Tables and views call this for the triggers they carry along; with the option off, the
  // triggers have to be scripted by other means.
  if (!IncludeTriggerinTable || !AObject)
    return;
  const auto* schema = dynamic_cast<const TBaseSchema*>(FSchema);
  const TBaseList* triggers = schema ? schema->TriggersForObject(AObject) : nullptr;
  // Leaving before the heading keeps an empty "-- Triggers" block out of scripts for objects
  // without triggers.
  if (!triggers || triggers->Empty())
    return;
  if (ShowHints)
    AddStr("\n-- Triggers", TEOC::teNo);
  for (TObject* item : *triggers)
    DescribeTrigger(dynamic_cast<TTrigger*>(item));
}

} // namespace orv
