// TSQLLoad: users, roles, object and column permissions and extended properties of SQL Server
// 7 and 2000 databases, from sysusers, sysmembers, sysprotects and sysproperties.

#include "loader/sqlserver/sql2000_load.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "loader/general_query.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/column.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"

#include <fmt/format.h>

#include <map>

namespace orv {

// Fills the schema model through one shared query object, so a loader has to finish and close its
// rows before the next statement can be opened. Each loader counts first and returns true at once
// when there is nothing to read, and a cancelled load closes the query and returns false.
// Permissions and extended properties are hung on objects already in the schema, so tables with
// their columns, views, routines, triggers and users have to be there beforehand. Permissions are
// matched by walking rows and object lists side by side, while properties look up their owner by
// ID. Rows whose owner is not in the schema are passed over.
bool TSQLLoad::LoadUsers() {
  TraceFamily(TSQL2000Trace::trUsers);
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    const int32_t total = Count(Sql2000UsersCountStatement());
    if (total == 0)
      return true;
    OpenLines(Sql2000UsersStatement());
    TGeneralQuery& query = Q();
    uint32_t counter = 1;
    for (; !query.Eof(); query.Next()) {
      const std::string login = Str(2);
      const std::string name = Str(1);
      const std::string lower = LowerCaseAscii(name);
      // The login is tested as well as the name, so a user of any name that is mapped to sa is
      // left out. Skipped rows do not advance the counter, which therefore numbers only the users
      // that are kept.
      if (LowerCaseAscii(login) == "sa" || lower == "guest" || lower == "sys" ||
          lower == "information_schema")
        continue;
      if (Progress("Loading Users", counter, total)) {
        query.Close();
        return false;
      }
      ++counter;
      auto user = std::make_unique<TSQLUser>();
      user->SetID(Int(0));
      user->SetName(name);
      user->SetOwner({});
      user->SetDefinition({});
      // A user without a login name gets its own name as login, so the login name is empty only if
      // both are.
      user->Login()->SetName(login.empty() ? name : login);
      schema.Users().Add(std::move(user));
    }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Users");
  }
}

// Rows come as one line per role and member, and a role with no members still has a line with an
// empty member. The rows (sales, ann), (sales, bob), (clerks, empty) give sales with two users and
// clerks with none. Lines of one role must be adjacent, because only the last role is remembered;
// a role that came back later would be added twice.
bool TSQLLoad::LoadRoles() {
  TraceFamily(TSQL2000Trace::trRoles);
  // The names are kept in lower case because they are compared with the lowered role name; an
  // entry with a capital would never match.
  static const char* kFixedRoles[] = {
      "db_accessadmin",    "db_owner",          "public",           "db_securityadmin",
      "db_datawriter",     "db_ddladmin",       "db_denydatareader", "db_denydatawriter",
      "db_backupoperator", "db_datareader"};
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    const int32_t total = Count(Sql2000RolesCountStatement());
    if (total == 0)
      return true;
    OpenLines(Sql2000RolesStatement());
    TGeneralQuery& query = Q();
    // A plain pointer to the role built last. The schema list owns the role, and the pointer
    // serves only to add further members to it.
    TSQLRole* last = nullptr;
    std::string last_name;
    uint32_t created = 0;
    for (; !query.Eof(); query.Next()) {
      if (Progress("Loading Roles", created, total)) {
        query.Close();
        return false;
      }
      const std::string name = Str(0);
      const std::string lower = LowerCaseAscii(name);
      if (std::find(std::begin(kFixedRoles), std::end(kFixedRoles), lower) !=
          std::end(kFixedRoles))
        continue;
      const std::string member = Str(2);
      if (!last || name != last_name) {
        auto role = std::make_unique<TSQLRole>();
        role->SetDefinition({});
        role->SetName(name);
        role->SetOwner({});
        role->AppRole = Int(1) != 0;
        if (!member.empty())
          role->Users().Add(Utility::Helper::EscapeQuotes(member));
        // Taken before the move below, which leaves the unique_ptr empty.
        last = role.get();
        last_name = name;
        ++created;
        schema.Roles().Add(std::move(role));
      } else if (!member.empty()) {
        last->Users().Add(Utility::Helper::EscapeQuotes(member));
      }
    }
    query.Close();
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Roles");
  }
}

// ---- permissions ----

static TBaseList* PermissionsOf(TBaseObject* Object) {
  // Returns the object's own list rather than a copy, so whatever is added to it lands on the
  // object. An object that is neither a table nor a general definition has no such list and gives
  // null.
  if (auto* table = dynamic_cast<TBaseTable*>(Object))
    return &table->Permissions();
  if (auto* definition = dynamic_cast<TGeneralDefinition*>(Object))
    return &definition->Permissions();
  return nullptr;
}

// The counterpart of PermissionsOf for extended properties; here callers rely on null to mean that
// the object cannot carry any.
static TBaseList* PropertiesOf(TBaseObject* Object) {
  if (auto* table = dynamic_cast<TBaseTable*>(Object))
    return &table->Properties();
  if (auto* definition = dynamic_cast<TGeneralDefinition*>(Object))
    return &definition->Properties();
  return nullptr;
}

// Writes two upper-case digits per byte, in byte order, and fills up with zeros on the left to
// Width digits. The bytes 0x0E and 0x01 with width 4 give "0E01". No bytes give only zeros, or an
// empty text for width 0, and neither names a column.
static std::string HexText(const db::TDbBytes& Bytes, size_t Width) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string hex;
  for (const auto byte : Bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 15];
  }
  if (hex.size() < Width)
    hex.insert(0, Width - hex.size(), '0');
  return hex;
}

/// The numbers of the set bits of a hexadecimal column bitmap: bit k is bit k mod 8 of byte
/// k div 8; bit 0 stands for the whole object and is left out.
static std::vector<int32_t> GrantedColumns(const std::string& Hex) {
  std::vector<int32_t> bits;
  // For "0E01", byte 0 is 0x0E with bits 1, 2 and 3 set, and byte 1 is 0x01 with bit 0 set, so the
  // result is 1, 2, 3 and 8. The bound is written with + 1 so that an empty text or a single digit
  // left at the end is not read.
  for (size_t byte = 0; byte * 2 + 1 < Hex.size(); ++byte) {
    const int value = std::stoi(Hex.substr(byte * 2, 2), nullptr, 16);
    for (int bit = 0; bit < 8; ++bit)
      if ((value >> bit) & 1) {
        const auto k = static_cast<int32_t>(byte * 8 + static_cast<size_t>(bit));
        if (k > 0)
          bits.push_back(k);
      }
  }
  return bits;
}

// Makes the permission for one column out of the permission read for the whole bitmap.
// IncludeOwner and OwnerClass are not carried over, since they are set only on permissions for a
// whole object.
static std::unique_ptr<TSQLPermission> CopyGrant(const TSQLPermission& From,
                                                 const std::string& Column) {
  auto permission = std::make_unique<TSQLPermission>();
  permission->User = From.User;
  permission->Action = From.Action;
  permission->ActionName = From.ActionName;
  permission->ProtectType = From.ProtectType;
  permission->Column = Column;
  return permission;
}

// Merges the rows with the four object lists in a single pass. This needs rows sorted by kind
// (column 8) and then object ID (column 1), and lists in rising ID order, because a row once
// passed cannot be read again. Table column grants are resolved on the spot; those of views wait
// for a second query.
bool TSQLLoad::LoadPermissions() {
  TraceFamily(TSQL2000Trace::trPermissions);
  TSQLSvrBaseSchema& schema = SqlSchema();
  try {
    if (Count(Sql2000PermissionsCountStatement()) == 0)
      return true;
    OpenLines(Sql2000PermissionsStatement(FConnectInfo->LoadSystemDatabases));
    TGeneralQuery& query = Q();
    // The position in this array is the kind number that column 8 is compared with, so the order
    // has to agree with the statement.
    const TBaseList* lists[] = {&schema.Tables(), &schema.Views(), &schema.Procedures(),
                                &schema.Functions()};
    // Views count twice because the second pass, which resolves their column grants, advances the
    // same position.
    const int total = schema.Tables().Count() + 2 * schema.Views().Count() +
                      schema.Procedures().Count() + schema.Functions().Count();
    uint32_t position = 0;
    std::map<const TSQLPermission*, std::string> placeholders;
    for (int32_t kind = 0; kind < 4; ++kind) {
      for (TObject* item : *lists[kind]) {
        if (position % 10 == 0 && CancelProcess("Loading Permissions", position, total)) {
          query.Close();
          return false;
        }
        ++position;
        // Leaves only the inner loop; the remaining lists are each entered and left again at their
        // first object.
        if (query.Eof())
          break;
        auto* object = static_cast<TBaseObject*>(item);
        const int32_t id = object->ID();
        // Rows of objects not in the lists (filtered out, triggers, extended procedures).
        while (!query.Eof() && (Int(8) < kind || (Int(8) == kind && Int(1) < id)))
          query.Next();
        TBaseList* permissions = PermissionsOf(object);
        // Takes all rows of this object and stops at the first row of another one, which stays
        // current for a later object. At kind 1 and ID 50, a row (1, 20) has been skipped above,
        // (1, 50) is used here and (1, 70) is left waiting.
        while (!query.Eof() && Int(8) == kind && Int(1) == id) {
          auto permission = std::make_unique<TSQLPermission>();
          permission->User = Str(2);
          permission->Action = Int(3);
          permission->ActionName = permission->ActionAsString();
          permission->ProtectType = Int(4);
          if (Int(6) == 1) {
            permission->IncludeOwner = true;
            permission->OwnerClass = "OBJECT";
            permission->Column.clear();
            permissions->Add(std::move(permission));
          } else {
            // A bitmap of granted columns.
            const std::string hex =
                HexText(IsNull(7) ? db::TDbBytes{} : query.Query().AsBytes(7),
                        static_cast<size_t>(std::max(0, Int(5))));
            if (auto* table = dynamic_cast<TBaseTable*>(object)) {
              // One row can grant several columns, so the permission read serves as a pattern:
              // each bit with a loaded column gets its own copy, and the pattern itself is
              // dropped. Bits are matched by ColPos and not by place in the list, so gaps in the
              // numbering do no harm.
              for (const int32_t bit : GrantedColumns(hex)) {
                const TBaseColumn* column = nullptr;
                for (TObject* c : table->Columns())
                  if (auto* candidate = dynamic_cast<TBaseColumn*>(c);
                      candidate && candidate->ColPos == bit) {
                    column = candidate;
                    break;
                  }
                if (!column) {
                  AddAlert(fmt::format("The {} permission of {} on column number {} of Table {} "
                                       "names no loaded column and is left out",
                                       permission->ActionName, permission->User, bit,
                                       object->GetName()),
                           TErrorState::esWarning, object->GetName());
                  continue;
                }
                permissions->Add(CopyGrant(*permission, column->ColName));
              }
            } else if (kind == 1) {
              // Column names of views come from another statement, and the shared query is still
              // busy with this one. The permission goes into the view's list as a placeholder and
              // its bitmap is kept under its address, which must be noted before the move.
              permission->Column = " " + hex;
              placeholders[permission.get()] = hex;
              permissions->Add(std::move(permission));
            } else {
              AddAlert(fmt::format("A column permission of {} on {} cannot be read and is left "
                                   "out",
                                   permission->User, object->GetName()),
                       TErrorState::esWarning, object->GetName());
            }
          }
          query.Next();
        }
      }
    }
    query.Close();
    // The second query is needed only if some view has a bitmap still to resolve.
    if (schema.Views().Count() > 0 && !placeholders.empty()) {
      OpenLines(Sql2000ViewColumnPermissionsStatement());
      for (TObject* item : schema.Views()) {
        if (position % 10 == 0 && CancelProcess("Loading Permissions", position, total)) {
          query.Close();
          return false;
        }
        ++position;
        auto* view = static_cast<TSQLView*>(item);
        // The same merge as above, now by view ID alone, so both the rows and the views must be in
        // rising ID order.
        while (!query.Eof() && Int(0) < view->ID())
          query.Next();
        std::map<int32_t, std::string> names;
        while (!query.Eof() && Int(0) == view->ID()) {
          names[Int(1)] = Str(2);
          query.Next();
        }
        TBaseList& permissions = view->Permissions();
        // Runs backwards because entries are deleted and appended on the way. With three
        // permissions and a placeholder at index 1, deleting it moves the third to index 1 and its
        // copies go in behind; the loop goes on at 0 and meets none of them again.
        for (int i = permissions.Count() - 1; i >= 0; --i) {
          auto* placeholder = permissions.As<TSQLPermission>(i);
          const auto found = placeholders.find(placeholder);
          if (!placeholder || found == placeholders.end())
            continue;
          // The copies are built before the placeholder is deleted, because CopyGrant and the
          // alert still read from it.
          std::vector<std::unique_ptr<TSQLPermission>> granted;
          for (const int32_t bit : GrantedColumns(found->second)) {
            const auto name = names.find(bit);
            if (name == names.end()) {
              AddAlert(fmt::format("The {} permission of {} on column number {} of View {} "
                                   "names no column and is left out",
                                   placeholder->ActionName, placeholder->User, bit,
                                   view->GetName()),
                       TErrorState::esWarning, view->GetName());
              continue;
            }
            granted.push_back(CopyGrant(*placeholder, name->second));
          }
          placeholders.erase(found);
          permissions.Delete(i);
          for (auto& permission : granted)
            permissions.Add(std::move(permission));
        }
      }
      query.Close();
    }
    return true;
  } catch (const std::exception& e) {
    return FailFamily(e, "Permissions");
  }
}

// ---- extended properties ----

static TBaseObject* FindByID(const TBaseList& List, int32_t ID) {
  // A linear search that returns the first match; entries that are not a TBaseObject are stepped
  // over.
  for (TObject* item : List)
    if (auto* object = dynamic_cast<TBaseObject*>(item); object && object->ID() == ID)
      return object;
  return nullptr;
}

// Unlike the other loaders, a failure here becomes an alert and the result is still true, so
// unreadable properties do not end the load. Only a cancel returns false.
bool TSQLLoad::LoadExtendedProperties() {
  TraceFamily(TSQL2000Trace::trExtendedProperties);
  TSQLSvrBaseSchema& schema = SqlSchema();
  // SQL Server 7 has no sysproperties: nothing to read, and nothing to tell.
  if (schema.IgnoreExtendedProperties)
    return true;
  try {
    if (Count(Sql2000PropertiesCountStatement()) == 0)
      return true;
    OpenLines(Sql2000PropertiesStatement());
    TGeneralQuery& query = Q();
    for (uint32_t counter = 1; !query.Eof(); ++counter, query.Next()) {
      if (Progress("Loading Properties", counter, 100)) {
        query.Close();
        return false;
      }
      auto property = std::make_unique<TExtendedProperty>();
      // Passed by reference: if an owner is found, the property is moved into that owner's list;
      // otherwise it stays here and is freed at the end of this turn.
      PlaceExtendedProperty(property);
    }
    query.Close();
  } catch (const std::exception& e) {
    AddAlert(fmt::format("Extended properties could not be read: {}", e.what()),
             TErrorState::esBad, "Extended Properties");
    Q().Close();
  }
  return true;
}

// Places the current row by its property type in column 2: find the owner, fill in the descriptive
// fields, then hand the property over. Every field must be set before the hand-over, since the
// list owns the property afterwards.
void TSQLLoad::PlaceExtendedProperty(std::unique_ptr<TExtendedProperty>& Property) {
  TSQLSvrBaseSchema& schema = SqlSchema();
  TExtendedProperty& p = *Property;
  // Sets the fields common to all kinds and clears Parent and ParentType, so it has to run before
  // parent, whose values it would wipe out. An empty Name leaves TypeDesc empty and OwnerType as
  // it was.
  const auto rule = [&](const std::string& Kind, const std::string& Name,
                        const std::string& Owner) {
    p.Parent.clear();
    p.ParentType.clear();
    p.ParentOwner = Owner;
    p.OwnerName = Name;
    p.TypeDesc.clear();
    if (!Name.empty()) {
      p.OwnerType = Kind;
      p.TypeDesc = "Type";
    }
    // The name is read first because the message for a null value quotes it.
    p.PropName = Str(0, TErrorState::esBad, fmt::format("{} Extended Property Name is Null", Kind));
    p.PropValue = TVariant(Utility::Helper::EscapeQuotes(
        Str(1, TErrorState::esBad,
            fmt::format("{} Extended Property Value for {} is Null", Kind, p.PropName))));
  };
  const auto parent = [&](TBaseObject& Owner, const std::string& Type) {
    p.Parent = Owner.GetName();
    p.ParentType = Type;
    p.ParentOwner = Owner.GetOwner();
  };
  const auto attach = [&](TBaseObject* Owner) {
    // Without an owner, or with one that has no property list, nothing is moved and the caller
    // keeps the property.
    if (TBaseList* list = Owner ? PropertiesOf(Owner) : nullptr)
      list->Add(std::move(Property));
  };
  const int32_t type = Int(2);
  const std::string xtype = TrimmedText(Str(3));
  const int32_t oid = Int(4, -1);
  const int32_t smallid = Int(5, -1);
  const int32_t objecttype = Int(9);
  const bool oid_null = IsNull(4);
  switch (type) {
  case 0: {
    rule("Database", {}, {});
    // All database properties share the first entry of schema.Properties(), which is created by
    // the first such row if the list is still empty.
    TSQLDatabaseProperties* database = nullptr;
    if (schema.Properties().Count() > 0)
      database = schema.Properties().As<TSQLDatabaseProperties>(0);
    if (!database) {
      auto created = std::make_unique<TSQLDatabaseProperties>();
      database = created.get();
      schema.Properties().Add(std::move(created));
    }
    database->Properties().Add(std::move(Property));
    return;
  }
  case 1:
  case 2: {
    // Types and users are found by the small ID in column 5, not by the object ID. A user that
    // LoadUsers passed over has no match, and its property is dropped.
    TBaseObject* owner = FindByID(type == 1 ? schema.UDTs() : schema.Users(), smallid);
    if (!owner)
      return;
    rule(type == 1 ? "Type" : "User", owner->GetName(), {});
    attach(owner);
    return;
  }
  case 3: {
    if (oid_null)
      return;
    // Object type 1 covers tables and constraints alike, and xtype tells them apart: U and S mean
    // the table itself, anything else a constraint on the object with this ID.
    if (objecttype == 1) {
      if (xtype == "U" || xtype == "S") {
        TBaseObject* table = FindByID(schema.Tables(), oid);
        if (!table)
          return;
        rule("Table", table->GetName(), table->GetOwner());
        attach(table);
        return;
      }
      TBaseObject* owner = FindByID(schema.Tables(), oid);
      const bool is_table = owner != nullptr;
      if (!owner)
        owner = FindByID(schema.Functions(), oid);
      if (!owner)
        return;
      rule(is_table ? "Table" : "Function", owner->GetName(), owner->GetOwner());
      parent(*owner, is_table ? "Table" : "Function");
      // Replaces the owner's name and kind, which rule has just entered, with those of the
      // constraint. The property still goes into the list of the table or function, so these
      // fields are what links it to the constraint.
      p.OwnerName = Str(8);
      p.OwnerType = "Constraint";
      p.TypeDesc = xtype == "PK" ? "Primary Key" : xtype == "F" ? "Foreign Key" : "Constraint";
      p.ForeignKey = xtype == "F";
      attach(owner);
      return;
    }
    // Called with empty texts to read only the property's name and value; the owner's fields are
    // filled in below once the owner is found.
    rule({}, {}, {});
    if (objecttype == 5) {
      // A trigger is found by its own ID in column 10, searched for in each table and then each
      // view. The property is attached to the trigger, while the parent fields name the table or
      // view that holds it.
      const int32_t trigger_id = Int(10, -1);
      for (const TBaseList* list : {&schema.Tables(), &schema.Views()})
        for (TObject* item : *list) {
          auto* owner = static_cast<TBaseObject*>(item);
          const TBaseList* triggers = nullptr;
          if (auto* table = dynamic_cast<TBaseTable*>(owner))
            triggers = &table->Triggers();
          else if (auto* view = dynamic_cast<TSQLView*>(owner))
            triggers = &view->Triggers();
          TBaseObject* trigger = triggers ? FindByID(*triggers, trigger_id) : nullptr;
          if (!trigger)
            continue;
          parent(*owner, list == &schema.Tables() ? "Table" : "View");
          p.OwnerType = p.TypeDesc = "Trigger";
          p.OwnerName = trigger->GetName();
          attach(trigger);
          return;
        }
      return;
    }
    struct TKind {
      int32_t ObjectType;
      const TBaseList* List;
      const char* Name;
    };
    // Maps the remaining object types to the list to search and the name to enter. A type not in
    // this table ends in the return below and its property is dropped.
    const TKind kinds[] = {{2, &schema.Views(), "View"},
                           {3, &schema.Procedures(), "Procedure"},
                           {4, &schema.Functions(), "Function"},
                           {6, &schema.Defaults(), "Default"},
                           {7, &schema.Rules(), "Rule"}};
    for (const TKind& kind : kinds)
      if (kind.ObjectType == objecttype) {
        TBaseObject* owner = FindByID(*kind.List, oid);
        if (!owner)
          return;
        p.OwnerType = p.TypeDesc = kind.Name;
        p.ParentOwner = owner->GetOwner();
        p.OwnerName = owner->GetName();
        attach(owner);
        return;
      }
    return;
  }
  case 4:
  case 5:
  case 6: {
    if (oid_null)
      return;
    // Columns, parameters and indexes have no search of their own: the property goes to the table,
    // view or routine that contains them, with the part's name in OwnerName.
    TBaseObject* owner = nullptr;
    std::string parent_type;
    if (type == 4) {
      // The comma keeps both assignments in one statement, so owner and parent_type are set
      // together in the branch without braces.
      if (objecttype == 1)
        owner = FindByID(schema.Tables(), oid), parent_type = "Table";
      else if (objecttype == 2)
        owner = FindByID(schema.Views(), oid), parent_type = "View";
      else
        owner = FindByID(schema.Functions(), oid), parent_type = "Function";
    } else if (type == 5) {
      if (objecttype == 3)
        owner = FindByID(schema.Procedures(), oid), parent_type = "Procedure";
      else
        owner = FindByID(schema.Functions(), oid), parent_type = "Function";
    } else {
      if (objecttype == 1)
        owner = FindByID(schema.Tables(), oid), parent_type = "Table";
      else
        owner = FindByID(schema.Views(), oid), parent_type = "View";
    }
    if (!owner)
      return;
    const char* kind = type == 4 ? "Column" : type == 5 ? "Parameter" : "Index";
    // The name of an index is in column 7, that of a column or parameter in column 6. The owner is
    // left empty here because parent enters it next.
    rule(kind, Str(type == 6 ? 7 : 6), {});
    parent(*owner, parent_type);
    attach(owner);
    return;
  }
  default: return;
  }
}

} // namespace orv
