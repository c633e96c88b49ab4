// TSQL2005Load: extended properties and permissions, hung on the objects loaded before them.
// Targets are found through one id index per schema list, built on first use.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/extended_property.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/sequence.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_view.h"
#include "model/definitions.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

namespace orv {

namespace {

// Cuts blanks from both ends, so that a type code padded to a fixed width still equals its
// literal: "U " becomes "U". Text that is empty or all blanks gives an empty string, which the
// class 1 branch of PlaceExtendedProperty tests for.
std::string Trimmed(std::string Text) {
  const auto first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  Text.erase(0, first);
  // A non-blank character is known to exist here, so the search succeeds and the erase starts just
  // behind the last one. For "P \n" that character is at 0 and the text is cut from 1.
  Text.erase(Text.find_last_not_of(" \t\r\n") + 1);
  return Text;
}

// Tries the model's base classes in turn and returns the list of the first that fits. The list
// stays owned by the object. A null object fails the casts and gives null, as does an object of
// another kind. AttachExtendedProperty throws on that null, while the index, table and view
// branches just leave the property unplaced.
TBaseList* PropertiesOf(TObject* Object) {
  if (auto* d = dynamic_cast<TGeneralDefinition*>(Object))
    return &d->Properties();
  if (auto* s = dynamic_cast<TSQLBaseObject*>(Object))
    return &s->Properties();
  if (auto* q = dynamic_cast<TBaseSequence*>(Object))
    return &q->Properties();
  if (auto* t = dynamic_cast<TBaseTable*>(Object))
    return &t->Properties();
  return nullptr;
}

// The counterpart of PropertiesOf for permissions, with catalogs as a further kind.
// PlacePermission calls it directly for database grants to users and for tables and views;
// AttachPermission first narrows the kinds it accepts.
TBaseList* PermissionsOf(TObject* Object) {
  if (auto* d = dynamic_cast<TGeneralDefinition*>(Object))
    return &d->Permissions();
  if (auto* q = dynamic_cast<TBaseSequence*>(Object))
    return &q->Permissions();
  if (auto* c = dynamic_cast<TCatalog*>(Object))
    return &c->Permissions();
  if (auto* s = dynamic_cast<TSQLBaseObject*>(Object))
    return &s->Permissions();
  if (auto* t = dynamic_cast<TBaseTable*>(Object))
    return &t->Permissions();
  return nullptr;
}

/// The first trigger of Triggers with that name (exact).
TSQLTrigger* TriggerNamed(const TBaseList& Triggers, const std::string& Name) {
  for (TObject* item : Triggers)
    if (auto* trigger = dynamic_cast<TSQLTrigger*>(item); trigger && trigger->GetName() == Name)
      return trigger;
  return nullptr;
}

} // namespace

// ---- extended properties ----

bool TSQL2005Load::LoadExtendedProperties() {
  // Returns false only when the user cancels. A read error is told as an alert and leaves the
  // result as it was, so the objects already loaded remain usable. The targets must be in the
  // schema before this runs, since a property is hung on an object found by its id.
  TraceFamily(TSQL2005Trace::trExtendedProperties);
  bool result = true;
  TSQLSvrSchema& schema = SqlSchema();
  try {
    // The count serves two ends: it is the total shown in the progress, and a count of zero skips
    // the larger statement. Its query is closed before the next statement is opened.
    OpenLines({"select Count(*) From sys.extended_properties WITH (NOLOCK)"});
    const int32_t total = FConnect->FQ()->Eof() ? 0 : Int(0, 0);
    FConnect->FQ()->Close();
    if (total == 0)
      return true;
    OpenLines(ExtendedPropertiesStatement(ModuleOptions()));
    TGeneralQuery& query = *FConnect->FQ();
    TSQLDatabaseProperties* database = nullptr;
    // The loop header moves only the query; the counter is raised in the body before any continue,
    // so skipped rows count as well. Row 1 sees counter 1 and does not report; row 2 sees 2 and
    // does, then row 4, and so on.
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Properties", counter, total)) {
        result = false;
        // Leaves the loop but not the method: the query is still closed below, and the properties
        // placed so far stay on their objects.
        break;
      }
      ++counter;
      auto property = std::make_unique<TExtendedProperty>();
      property->PropName = Str(0, TErrorState::esBad, "PropName is Null in ");
      if (!IsNull(1))
        try {
          // A Null value is no error: the property is kept with its initial PropValue. Only a
          // value that fails to read drops the row.
          property->PropValue = TVariant(FConnect->FQ()->FieldAsString(1, "", false));
        } catch (const std::exception& e) {
          // Loaded empty, the value would be compared and scripted as if it were empty.
          AddAlert(fmt::format("The value of the extended property {} could not be read and "
                               "the property is not loaded: {}",
                               property->PropName, e.what()),
                   TErrorState::esBad, "Extended Properties");
          continue;
        }
      // A row without its object id or class cannot be placed: it never borrows the previous
      // row's values.
      if (IsNull(2) || IsNull(3)) {
        // When both columns are Null the alert names the class, as that one is tested first.
        AddAlert(fmt::format("The extended property {} has no {} and is not loaded",
                             property->PropName, IsNull(2) ? "class" : "object id"),
                 TErrorState::esBad, "Extended Properties");
        continue;
      }
      const int32_t ep_class = Int(2, 0);
      const int32_t id = Int(3, 0);
      try {
        if (!IsNull(13))
          property->PropValueDT = Str(13, TErrorState::esIgnore, {}, "nvarchar");
      } catch (const std::exception&) {
        // The value's base type is optional: without it the value is typed as nvarchar.
        AddCaughtDiagnostic("load", "An extended property's base type could not be read");
      }
      // Class 0 is the database itself, which has no object of its own in the lists. A holder is
      // made at the first such row and reused for the later ones, so a database without these
      // properties gets no entry. The raw pointer stays valid after the move because the list then
      // owns the same object.
      if (ep_class == 0) {
        if (!database) {
          auto owned = std::make_unique<TSQLDatabaseProperties>();
          owned->SetName("Database Properties");
          database = owned.get();
          schema.Properties().Add(std::move(owned));
          schema.Properties().IsVisible = true;
        }
        database->Properties().Add(std::move(property));
        continue;
      }
      // The property is passed by reference and is moved from only if a target takes it. One that
      // finds no place is still held here and is freed at the end of this pass, without an alert.
      PlaceExtendedProperty(property, ep_class, id);
    }
    query.Close();
  } catch (const std::exception& e) {
    // Objects stay loaded without the properties that could not be read: say so.
    AddAlert(fmt::format("Extended properties could not be loaded: {}", e.what()),
             TErrorState::esBad, "Extended Properties");
    // The exception may have come in the middle of the rows, so the shared query is closed before
    // the next family uses it.
    FConnect->FQ()->Close();
  }
  return result;
}

// Appends Property to the object of List with that id; false (the property kept in hand)
// when there is none.
bool TSQL2005Load::AttachExtendedProperty(const TBaseList& List, int32_t ID,
                                          std::unique_ptr<TExtendedProperty>& Property,
                                          const std::string& OwnerType,
                                          const std::string& TypeDesc,
                                          const std::string& OwnerName) {
  // An empty word means that the caller has already filled the field. Both are written before the
  // lookup, so they stay set on a property that finds no target.
  if (!OwnerType.empty())
    Property->OwnerType = OwnerType;
  if (!TypeDesc.empty())
    Property->TypeDesc = TypeDesc;
  TBaseObject* target = FindByID(List, ID);
  // The property is still the caller's after this return, which is what lets class 4 look in a
  // second list.
  if (!target)
    return false;
  TBaseList* properties = PropertiesOf(target);
  // This exception is not caught per row: it reaches the handler in LoadExtendedProperties and
  // ends the reading of the remaining properties.
  if (!properties)
    throw std::runtime_error("Dont understand this type of object in Ext Properties");
  // The names must be written before the move, which leaves Property null. An empty OwnerName
  // stands for the target's own name; a part such as a parameter passes its own name instead.
  Property->ParentOwner = target->GetOwner();
  Property->OwnerName = OwnerName.empty() ? target->GetName() : OwnerName;
  properties->Add(std::move(Property));
  return true;
}

// The class picks the list to search and, for class 1, the type code does. Class 1 alone leaves
// the switch with break; the other cases return inside it. Afterwards Property is null if it was
// placed and still set if it was not. p refers to the same object and saves going through the
// pointer while the fields are filled.
void TSQL2005Load::PlaceExtendedProperty(std::unique_ptr<TExtendedProperty>& Property,
                                         int32_t Class, int32_t ID) {
  TSQLSvrSchema& schema = SqlSchema();
  TExtendedProperty& p = *Property;
  // For columns that may well be Null in a valid row: gives an empty string and reports nothing,
  // unlike the Str calls that carry a message.
  const auto text = [&](int Index) { return IsNull(Index) ? std::string() : Str(Index); };
  const auto attach = [&](const TBaseList& List, const std::string& Type, const std::string& Desc,
                          const std::string& Name = {}) {
    AttachExtendedProperty(List, ID, Property, Type, Desc, Name);
  };
  switch (Class) {
  case 1: break;
  // A parameter's property hangs on its routine, as ID is that of the routine. Type "FN" searches
  // the functions and "PC" the procedures; a type outside both sets is dropped. Column 10 holds
  // the parameter's name.
  case 2: {
    const std::string type = Trimmed(Str(4, TErrorState::esBad, "pType is Null in "));
    const bool function = type == "FN" || type == "IF" || type == "TF" || type == "FS" ||
                          type == "FT" || type == "AF";
    if (!function && type != "P" && type != "PC")
      return;
    p.Parent = Str(5, TErrorState::esBad, "Parent is Null in ", p.Parent);
    p.ParentType = function ? "Function" : "Procedure";
    attach(function ? schema.Functions() : schema.Procedures(), "Parameter", "Parameter", text(10));
    return;
  }
  case 3: return attach(schema.Schemas(), "Schema", "Schema");
  // A database principal may be a user or a role, and the row does not say which, so both lists
  // are tried. The test between them is needed: after a successful first attach Property is null,
  // and a second attach would write through it.
  case 4:
    attach(schema.Users(), "User", "User");
    if (Property)
      attach(schema.Roles(), "User", "User");
    return;
  case 5: return attach(schema.Assemblies(), "Assembly", "Assembly");
  case 6: return attach(schema.UDTs(), "Type", "Type");
  // An index's property is kept in the list of its table or view, not on the index, so Parent and
  // OwnerName together identify it. Without an index name it could not be told apart and is
  // dropped.
  case 7: {
    const std::string type = Trimmed(Str(4, TErrorState::esBad, "pType is Null in "));
    const bool table = type == "U" || type == "S";
    TBaseObject* owner = FindByID(table ? schema.Tables() : schema.Views(), ID);
    if (!owner || IsNull(11))
      return;
    p.Parent = owner->GetName();
    p.ParentType = table ? "Table" : "View";
    p.ParentOwner = owner->GetOwner();
    p.OwnerName = Str(11);
    p.OwnerType = p.TypeDesc = "Index";
    if (TBaseList* properties = PropertiesOf(owner))
      properties->Add(std::move(Property));
    return;
  }
  case 10: return attach(schema.XMLSchemaCollections(), "XML Schema Collection", "XML Schema Collection");
  case 15: return attach(schema.MessageTypes(), "Message Type", "Message Type");
  case 16: return attach(schema.Contracts(), "Contract", "Service Contract");
  case 17: return attach(schema.Services(), "Service", "Service");
  case 18: return attach(schema.RemoteServiceBindings(), "Remote Service Binding", "Remote Service Binding");
  case 19: return attach(schema.Routes(), "Route", "Route");
  case 20: return attach(schema.PartitionSchemes(), "Partition Scheme", "Partition Scheme");
  case 21: return attach(schema.PartitionFunctions(), "Partition Function", "Partition Function");
  case 27: return attach(schema.PlanGuides(), "Plan Guide", "Plan Guide");
  default: return;
  }

  // Class 1: an object or one of its parts, by the type code of the object (or its parent).
  const std::string type = Trimmed(Str(4, TErrorState::esBad, "pType is Null in "));
  const std::string object_name = text(5);
  const std::string trigger_name = text(7);
  // The part the property describes: column, parameter, index or a child such as a constraint.
  const auto sub_item = [&](const std::string& ColumnWord, const std::string& ParameterWord,
                            const std::string& IndexWord, const std::string& ChildWord) {
    // Decides which part the row describes and fills the naming fields. The order matters: a
    // column wins over a parameter, then an index, then a child object. An empty ParameterWord, as
    // tables and views pass, switches the parameter test off. False means that none is named and
    // the property belongs to the object itself.
    std::string word;
    if (!IsNull(9)) {
      p.OwnerName = Str(9);
      word = ColumnWord;
    } else if (!ParameterWord.empty() && !IsNull(10)) {
      p.OwnerName = Str(10);
      word = ParameterWord;
    } else if (!IsNull(11)) {
      p.OwnerName = Str(11);
      word = IndexWord;
    } else if (!IsNull(6)) {
      // For a child such as a constraint, column 5 holds the child's own name and column 6 that of
      // its parent, so Parent is taken from column 6 below when it is set.
      p.OwnerName = object_name;
      word = ChildWord;
    } else {
      return false;
    }
    p.OwnerType = p.TypeDesc = word;
    p.Parent = !IsNull(6) ? Str(6) : Str(5, TErrorState::esBad, "Parent is Null in ", p.Parent);
    return true;
  };
  // Without a type code, or with "TR", the row is for a database-level trigger or, when no trigger
  // is named, for an event notification named in column 8.
  if (type.empty() || type == "TR") {
    if (!trigger_name.empty())
      return attach(schema.DDLTriggers(), "Trigger", "DDL Trigger", trigger_name);
    if (IsNull(8))
      return;
    p.ParentType = "Queue";
    p.OwnerName = Str(8);
    p.OwnerType = p.TypeDesc = "Event Notification";
    // Notifications are matched by name rather than by ID, and the first match takes the property.
    // The parent fields come from its queue, so they are filled only once it is found.
    for (TObject* item : schema.EventNotifications())
      if (auto* notification = dynamic_cast<TEventNotification*>(item);
          notification && notification->GetName() == p.OwnerName) {
        p.Parent = notification->QueueName;
        p.ParentOwner = notification->QueueOwner;
        notification->Properties().Add(std::move(Property));
        return;
      }
    return;
  }
  if (type == "AF") {
    p.OwnerName = object_name;
    return attach(schema.Functions(), "Aggregate", "Aggregate Function", object_name);
  }
  if (type == "TF" || type == "FN" || type == "IF" || type == "FS" || type == "FT") {
    // The empty words keep what sub_item has just set, and p.OwnerName is handed back because an
    // empty name would be replaced by the function's.
    if (sub_item("Column", "Parameter", "Constraint", "Constraint")) {
      p.ParentType = "Function";
      return attach(schema.Functions(), {}, {}, p.OwnerName);
    }
    return attach(schema.Functions(), "Function", "Function", object_name);
  }
  if (type == "D")
    return attach(schema.Defaults(), "Default", "Default", object_name);
  if (type == "P" || type == "PC") {
    if (!IsNull(10)) {
      p.OwnerName = Str(10);
      p.OwnerType = p.TypeDesc = "Parameter";
      p.Parent = Str(5, TErrorState::esBad, "Parent is Null in ", p.Parent);
      p.ParentType = "Procedure";
      return attach(schema.Procedures(), {}, {}, p.OwnerName);
    }
    return attach(schema.Procedures(), "Procedure", "Procedure", object_name);
  }
  if (type == "R")
    return attach(schema.Rules(), "Rule", "Rule", object_name);
  if (type == "SN")
    return attach(schema.Synonyms(), "Synonym", "Synonym", object_name);
  if (type == "SO")
    return attach(schema.Sequences(), "Sequence", "Sequence", object_name);
  if (type == "SQ")
    return attach(schema.Queues(), "Queue", "Queue", object_name);
  // From here on only tables ("U" and "S") and views remain; any other type code is dropped.
  const bool table = type == "U" || type == "S";
  if (!table && type != "V")
    return;
  TBaseObject* owner = FindByID(table ? schema.Tables() : schema.Views(), ID);
  if (!owner)
    return;
  const std::string parent_type = table ? "Table" : "View";
  if (!trigger_name.empty()) {
    // ID is that of the table or view, so the trigger itself is found by name in its list. The
    // casts rely on the two schema lists holding only TSQLTable and TSQLView objects.
    const TBaseList& triggers = table ? static_cast<TSQLTable*>(owner)->Triggers()
                                      : static_cast<TSQLView*>(owner)->Triggers();
    p.Parent = owner->GetName();
    p.ParentType = parent_type;
    p.ParentOwner = owner->GetOwner();
    p.OwnerName = trigger_name;
    p.OwnerType = p.TypeDesc = "Trigger";
    if (TSQLTrigger* trigger = TriggerNamed(triggers, trigger_name))
      trigger->Properties().Add(std::move(Property));
    return;
  }
  // The child's own type code: "F" marks a foreign key and "C" a check constraint.
  const std::string otype = Trimmed(text(12));
  const bool has_sub = table ? sub_item("Column", {}, "Constraint", "Constraint")
                             : sub_item("Column", {}, "Index", "Index");
  if (has_sub) {
    if (table && !IsNull(6))
      p.ForeignKey = otype == "F";
    p.ParentType = parent_type;
  } else {
    p.OwnerName = object_name;
    p.OwnerType = p.TypeDesc = parent_type;
  }
  p.ParentOwner = owner->GetOwner();
  // A constraint's property sits on the table, so no failed lookup would reveal that the
  // constraint was left out. The load options are therefore asked here: with check constraints
  // switched off, a row with otype "C" returns before the add.
  if (table) {
    if (p.ForeignKey && !IsForeignKeyLoadEnabled())
      return;
    if (p.OwnerType == "Constraint" && otype == "C" && !IsCheckConstraintLoadEnabled())
      return;
    if (p.OwnerType == "Constraint" && otype != "C" && !IsKeyConstraintLoadEnabled())
      return;
  }
  if (TBaseList* properties = PropertiesOf(owner))
    properties->Add(std::move(Property));
}

// ---- permissions ----

bool TSQL2005Load::LoadPermissions() {
  // Reads in the same two steps as the extended properties, but an exception here goes through
  // FailFamily, whose result is returned. Cancelling gives false and keeps the permissions placed
  // so far.
  TraceFamily(TSQL2005Trace::trPermissions);
  bool result = true;
  try {
    OpenLines({"select Count(*) From sys.database_permissions WITH (NOLOCK)"});
    const int32_t total = FConnect->FQ()->Eof() ? 0 : Int(0, 0);
    FConnect->FQ()->Close();
    if (total == 0)
      return true;
    OpenLines(PermissionsStatement(ModuleOptions()));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading Permissions", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto permission = std::make_unique<TSQL2005Permission>();
      permission->ActionName =
          Trimmed(Str(11, TErrorState::esBad, "ActionName is Null in Permission"));
      const std::string action = permission->ActionName;
      permission->User = Str(5, TErrorState::esBad, fmt::format("User is Null in x {}", action));
      const std::string state =
          Str(2, TErrorState::esBad, fmt::format("pType is Null in {}", action));
      // Only the first letter counts: "G" sets 205. An empty state becomes '\0' and ends in the
      // default branch with the unknown letters.
      switch (state.empty() ? '\0' : state[0]) {
      case 'D': permission->ProtectType = 206; break;
      case 'G': permission->ProtectType = 205; break;
      case 'W': permission->ProtectType = 204; break;
      default:
        // A state the model cannot express (a revoke) would otherwise read as the widest
        // grant: the row is dropped.
        AddAlert(fmt::format("Unknown permission state '{}' of {} for {} is not loaded", state,
                             action, permission->User),
                 TErrorState::esBad, "Permissions");
        // Inside the switch, continue acts on the row loop: the query moves on and the permission
        // is freed.
        continue;
      }
      permission->ID = Int(6, 0, TErrorState::esBad, fmt::format("ID is Null in {}", action));
      // Tested before the class is read, since the fallback of 0 would turn a row without a class
      // into a database permission.
      if (IsNull(0)) {
        AddAlert(fmt::format("pClass is Null in {}", action), TErrorState::esBad, "Permissions");
        continue;
      }
      PlacePermission(permission, Int(0, 0));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Permissions");
  }
  return result;
}

bool TSQL2005Load::AttachPermission(const TBaseList& List,
                                    std::unique_ptr<TSQL2005Permission>& Permission,
                                    const std::string& OwnerClass, bool IncludeOwner) {
  // An empty OwnerClass keeps the value set before. The lookup uses Permission->ID, so the ID must
  // be final when this is called.
  if (!OwnerClass.empty())
    Permission->OwnerClass = OwnerClass;
  Permission->IncludeOwner = IncludeOwner;
  TBaseObject* target = FindByID(List, Permission->ID);
  // A missing target is null, fails the three casts and ends in the false below, with the
  // permission still in the caller's hands. Tables are not among the kinds named here;
  // PlacePermission adds theirs directly.
  const bool kind = dynamic_cast<TGeneralDefinition*>(target) ||
                    dynamic_cast<TBaseSequence*>(target) || dynamic_cast<TCatalog*>(target);
  TBaseList* permissions = kind ? PermissionsOf(target) : nullptr;
  if (!permissions)
    return false;
  permissions->Add(std::move(Permission));
  return true;
}

void TSQL2005Load::PlacePermission(std::unique_ptr<TSQL2005Permission>& Permission, int32_t Class) {
  TSQLSvrSchema& schema = SqlSchema();
  TSQL2005Permission& p = *Permission;
  const auto attach = [&](const TBaseList& List, const std::string& OwnerClass, bool Include) {
    AttachPermission(List, Permission, OwnerClass, Include);
  };
  switch (Class) {
  // A permission on the database is stored with whoever holds it, so the ID read earlier is
  // replaced by the one in column 3. Column 4 picks the list: "R" and "A" go to the roles, any
  // other code to the users.
  case 0: {
    p.DatabasePermission = true;
    p.IncludeOwner = false;
    p.ID = Int(3, 0, TErrorState::esBad, fmt::format("ID is Null where pClass=0 in {}", p.ActionName));
    const std::string grantee = Str(4);
    if (grantee != "R" && grantee != "A") {
      if (TBaseObject* user = FindByID(schema.Users(), p.ID))
        if (TBaseList* permissions = PermissionsOf(user))
          permissions->Add(std::move(Permission));
      return;
    }
    return attach(schema.Roles(), {}, false);
  }
  case 1: break;
  case 3: return attach(schema.Schemas(), "SCHEMA", false);
  // Here the principal is the object that the permission is on. Roles and application roles share
  // one list and differ only in the word: "A" gives APPLICATION ROLE.
  case 4: {
    p.IncludeOwner = false;
    const std::string type = Str(7);
    if (type != "R" && type != "A")
      return attach(schema.Users(), "USER", false);
    return attach(schema.Roles(), type == "R" ? "ROLE" : "APPLICATION ROLE", false);
  }
  case 5: return attach(schema.Assemblies(), "ASSEMBLY", false);
  // Types and XML schema collections live in a schema, so their permissions include the owner; the
  // database-wide kinds around them pass false.
  case 6: return attach(schema.UDTs(), "TYPE", true);
  case 10: return attach(schema.XMLSchemaCollections(), "XML SCHEMA COLLECTION", true);
  case 15: return attach(schema.MessageTypes(), "MESSAGE TYPE", false);
  case 16: return attach(schema.Contracts(), "CONTRACT", false);
  case 17: return attach(schema.Services(), "SERVICE", false);
  case 18: return attach(schema.RemoteServiceBindings(), "REMOTE SERVICE BINDING", false);
  case 19: return attach(schema.Routes(), "ROUTE", false);
  case 23: return attach(schema.Catalogs(), "FULLTEXT CATALOG", false);
  case 24: return attach(schema.SymmetricKeys(), "SYMMETRIC KEY", false);
  case 25: return attach(schema.Certificates(), "CERTIFICATE", false);
  case 26: return attach(schema.AsymmetricKeys(), "ASYMMETRIC KEY", false);
  default: return;
  }

  // Class 1: an object, or one column of a table or view.
  p.OwnerClass = "OBJECT";
  // Set here for tables and views, which are added below without AttachPermission. It also lets
  // the calls that follow pass an empty class and keep OBJECT.
  p.IncludeOwner = true;
  const std::string type = Trimmed(Str(9, TErrorState::esBad, "oType is Null in Object"));
  if (type == "AF" || type == "TF" || type == "FN" || type == "IF" || type == "FS" || type == "FT")
    return attach(schema.Functions(), "OBJECT", true);
  if (type == "SQ")
    return attach(schema.Queues(), {}, true);
  if (type == "P" || type == "PC")
    return attach(schema.Procedures(), {}, true);
  if (type == "SO")
    return attach(schema.Sequences(), {}, true);
  if (type == "SN")
    return attach(schema.Synonyms(), {}, true);
  const bool table = type == "U" || type == "S";
  if (!table && type != "V")
    return;
  TBaseObject* owner = FindByID(table ? schema.Tables() : schema.Views(), p.ID);
  if (!owner)
    return;
  // Position 0 is the whole object and a higher one a single column. For position 3 of a table,
  // the name comes from the loaded column whose ColPos is 3; a view's column name is read from the
  // row.
  const int32_t position = Int(8, 0, TErrorState::esBad, "colpos is Null in ");
  if (table && position > 0) {
    for (TObject* item : static_cast<TSQLTable*>(owner)->Columns())
      if (auto* column = dynamic_cast<TBaseColumn*>(item); column && column->ColPos == position) {
        p.Column = column->ColName;
        break;
      }
  } else if (!table) {
    p.Column = Str(10, TErrorState::esBad, "Column is Null in ");
  }
  // Must come before the add, because an empty Column reads as a permission on the whole object.
  if (position > 0 && p.Column.empty()) {
    // The column was left out by the column filter: granting on the whole object would widen
    // the grant.
    AddAlert(fmt::format("The {} grant on column {} of {} is not loaded: the column is not loaded",
                         p.ActionName, position, owner->GetName()),
             TErrorState::esBad, "Permissions");
    return;
  }
  if (TBaseList* permissions = PermissionsOf(owner))
    permissions->Add(std::move(Permission));
}

} // namespace orv
