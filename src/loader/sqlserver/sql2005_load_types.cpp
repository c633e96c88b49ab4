// TSQL2005Load: alias and CLR types, and the names of the table types loaded with the tables.

#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_udt.h"
#include "model/column.h"
#include "model/sqlserver/sql_table.h"

#include <fmt/format.h>

namespace orv {

using enum TSQLServerVersion;

std::unique_ptr<TSQL2005UDT> TSQL2005Load::NewType() const {
  if (FVersion == svAZ || FVersion == svAZ12)
    return std::make_unique<TSQLAzureUDT>();
  return std::make_unique<TSQL2005UDT>();
}

void TSQL2005Load::ReadTypeName(TUDT& Type) {
  Type.SetID(Int(0, 0));
  Type.SetName(Str(1, TErrorState::esBad, fmt::format("Name is Null in UDT ID {}", Type.ID()),
                   Type.GetName()));
  Type.SetOwner(Str(2, TErrorState::esBad, fmt::format("Owner is Null in {}", Type.GetName()),
                    Type.GetOwner()));
  Type.SetPrincipal(Str(3, TErrorState::esIgnore, {}, Type.Principal()));
}

// The columns' query names a column's user type by name and schema rather than by id: each
// column of a loaded type is given that type's id, so that the schema links the column to the
// type (scripts rebuild and order a type's columns through the link).
static void GiveColumnsTypeIds(TBaseList& Columns, const TBaseList& Types) {
  for (TObject* item : Columns) {
    auto* column = dynamic_cast<TColumn*>(item);
    if (!column || column->UDTType >= 0 || column->UDTOwner.empty())
      continue;
    for (TObject* t : Types)
      if (auto* type = dynamic_cast<TUDT*>(t); type && type->GetName() == column->GetDataType() &&
                                                type->GetOwner() == column->UDTOwner) {
        column->UDTType = type->ID();
        // A column of a user type takes its size from the type, as a reloaded snapshot does.
        column->SetRawSize(column->RawSize());
        break;
      }
  }
}

static void GiveColumnsTheirTypeIds(TSQLSvrSchema& Schema) {
  for (TObject* item : Schema.Tables())
    if (auto* table = dynamic_cast<TBaseTable*>(item))
      GiveColumnsTypeIds(table->Columns(), Schema.UDTs());
  for (TObject* item : Schema.UDTs())
    if (auto* type = dynamic_cast<TSQLUDT*>(item); type && type->Table())
      GiveColumnsTypeIds(type->Table()->Columns(), Schema.UDTs());
}

bool TSQL2005Load::LoadUserDataTypes() {
  TraceFamily(TSQL2005Trace::trUserDataTypes);
  TSQLSvrSchema& schema = SqlSchema();
  const TSQLCatalogContext context = Context("t.name", "s.name", "user defined type");
  uint32_t counter = 1;
  try {
    OpenLines(AliasTypesStatement(context));
    TGeneralQuery& query = *FConnect->FQ();
    const bool table_types = FVersion != sv9;
    for (; !query.Eof(); query.Next()) {
      if (RowProgress("Loading User Defined Data Types", counter)) {
        query.Close();
        return false;
      }
      if (table_types && Bool(11)) {
        // The table type came with the tables: it only gets its name and settings here.
        if (auto* type = dynamic_cast<TUDT*>(FindByID(schema.UDTs(), Int(0, 0)))) {
          ReadTypeName(*type);
          type->Nullable = Bool(8);
          type->SetDefinition({});
          type->SetHasExtDef(true);
        }
        continue;
      }
      std::unique_ptr<TSQL2005UDT> type = NewType();
      type->UDTType = TUDTType::utUserDefined;
      type->SetHasExtDef(true);
      ReadTypeName(*type);
      type->BaseType = ExternalGetTypeName(Int(4, 0));
      type->Precision = Int(6, 0);
      type->Scale = Int(7, 0);
      type->SetRawSize(Int(5, 0));
      type->Nullable = Bool(8);
      type->SetDefaultName({});
      if (const int32_t id = Int(9, 0); id != 0)
        if (TBaseObject* bound = FindByID(schema.Defaults(), id)) {
          type->SetDefaultName(bound->GetName());
          type->SetDefaultOwner(bound->GetOwner());
          type->DefaultID = id;
        }
      type->RuleName.clear();
      if (const int32_t id = Int(10, 0); id != 0)
        if (TBaseObject* bound = FindByID(schema.Rules(), id)) {
          type->RuleName = bound->GetName();
          type->RuleOwner = bound->GetOwner();
          type->RuleID = id;
        }
      type->SetDefinition({});
      type->SetSystemObject(false);
      schema.UDTs().Add(std::move(type));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "UDTs");
  }
  std::string clr_type = "-1";
  try {
    OpenLines(CLRTypesStatement(context));
    TGeneralQuery& query = *FConnect->FQ();
    for (; !query.Eof(); query.Next()) {
      if (RowProgress("Loading User Defined Data Types", counter)) {
        query.Close();
        return false;
      }
      std::unique_ptr<TSQL2005UDT> type = NewType();
      type->UDTType = TUDTType::utCLRType;
      type->SetHasExtDef(false);
      ReadTypeName(*type);
      clr_type = type->GetName();
      type->BaseType.clear();
      type->SetRawSize(-1);
      type->Nullable = false;
      type->Assembly = Str(4, TErrorState::esBad,
                           fmt::format("Assembly is Null in {}", type->GetName()), type->Assembly);
      type->AssemblyClass =
          Str(5, TErrorState::esBad, fmt::format("AssemblyClass is Null in {}", type->GetName()),
              type->AssemblyClass);
      type->SetDefinition({});
      type->SetSystemObject(false);
      schema.UDTs().Add(std::move(type));
    }
    query.Close();
  } catch (const std::exception& e) {
    // The alias types stay usable; the CLR types that could not be read are named.
    AddAlert(fmt::format("The CLR types could not be loaded after {}: {}",
                         clr_type == "-1" ? std::string("the alias types") : clr_type, e.what()),
             TErrorState::esBad, "UDTs");
    FConnect->FQ()->Close();
  }
  const bool skipped = FConnect->IsStopLoad("User Defined Type");
  GiveColumnsTheirTypeIds(schema);
  schema.AssignUDTToObjects(/*KeepUDT=*/!skipped);
  if (skipped) {
    schema.UDTs().Clear();
    FLoaded.ClearTableTypes();
  }
  return true;
}

} // namespace orv
