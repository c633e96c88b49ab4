// Object types with their collection element types, procedures, functions, packages and
// package bodies, and the source text that completes them and the types.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"

#include <unordered_map>

namespace orv {

namespace {

/// The element type of one collection type.
struct TCollectionRow {
  std::string ElementOwner;
  std::string ElementName;
  int32_t Precision = -1;
  int32_t Scale = -1;
  int32_t Length = -1;
};

} // namespace

bool TOracleLoad::LoadUDTs() {
  TOracleSchema& schema = OraSchema();
  std::unique_ptr<TGeneralQuery> collections;
  const auto close = [&] {
    FPhysicalConnect->FQ()->Close();
    if (collections)
      collections->Close();
  };
  TOracleRowTicker ticker(*this, "Loading User Defined Data Types");
  try {
    TGeneralQuery& q = OpenLines(OracleTypesQuery(ObjFilter("typs.type_name", "typs.owner",
                                                            "user defined type")));
    collections = FPhysicalConnect->CreateQuery();
    collections->SetSQL(JoinOracleLines(
        OracleCollectionTypesQuery(ObjFilter("", "cols.owner", "user defined type"))));
    collections->Open();
    // Collection rows are found by the same raw key on both sides, whatever order the server
    // sorts them in.
    std::unordered_map<std::string, TCollectionRow> elements;
    for (TOracleCatalogRow row(*this, *collections); !collections->Eof(); collections->Next()) {
      // Owner read first, so that the alerts of a row come in the order of its fields.
      std::string key = row.Text(0, "UDT column owner is null");
      key += "." + row.Text(1, "UDT column name is null");
      TCollectionRow element;
      element.ElementOwner = row.Quoted(2);
      element.ElementName = element.ElementOwner.empty() ? row.Text(3) : row.Quoted(3);
      element.Length = row.Int(4, -1);
      element.Precision = row.Int(5, -1);
      element.Scale = row.Int(6, -1);
      elements.emplace(key, std::move(element));
    }
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      auto udt = std::make_unique<TOracleUDT>();
      udt->UseOraName = true;
      udt->UDTType = TUDTType::utUserDefined;
      udt->SetOwner(row.Quoted(0, "UDT owner is null"));
      udt->SetName(row.Quoted(1, "UDT name is null"));
      udt->SetID(udt->OraID());
      udt->Valid = row.Text(2, {}, "VALID") == "VALID";
      row.ModifiedInto(3, *udt);
      udt->SuperOwner = row.Quoted(4);
      udt->SuperName = row.Quoted(5);
      udt->SetDefinition("");
      udt->SetHasExtDef(true);
      if (auto found = elements.find(row.Text(0) + "." + row.Text(1)); found != elements.end()) {
        const TCollectionRow& element = found->second;
        udt->ElementOwner = element.ElementOwner;
        udt->ElementName = element.ElementName;
        udt->Precision = udt->ElementPrecision = element.Precision;
        udt->Scale = udt->ElementScale = element.Scale;
        udt->SetRawSize(element.Length);
      } else {
        // The size text is derived the same way a snapshot read derives it.
        udt->SetRawSize(udt->RawSize());
      }
      const std::string key = udt->DisplayName();
      // A type with a body comes twice: as its TYPE and its TYPE BODY object.
      if (!schema.UDTs().GetDict(key))
        schema.UDTs().AddDict(key, std::move(udt));
    }
    close();
    collections.reset();
  } catch (const std::exception& e) {
    close();
    return FailStep(e, "Load UDTs");
  }
  schema.AssignUDTToObjects(true);
  return ticker.Finish();
}

bool TOracleLoad::LoadProcedures() {
  TOracleSchema& schema = OraSchema();
  std::string types;
  for (const auto& [kind, type] : {std::pair{"Stored Procedure", "'PROCEDURE'"},
                                   {"Function", "'FUNCTION'"},
                                   {"Package", "'PACKAGE'"},
                                   {"Package Body", "'PACKAGE BODY'"}})
    if (!FPhysicalConnect->IsStopLoad(kind))
      types += (types.empty() ? "" : ", ") + std::string(type);
  if (types.empty())
    return true;
  TOracleRowTicker ticker(*this, "Loading Procedures/Functions");
  try {
    TGeneralQuery& q =
        OpenLines(OracleProceduresQuery(types, ObjFilter("objs.object_name", "objs.owner", "")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      const std::string type = row.Text(0, "Procedure type is null");
      std::unique_ptr<TGeneralDefinition> object;
      TBaseList* list = nullptr;
      if (type == "PROCEDURE") {
        object = std::make_unique<TOracleStoredProcedure>();
        list = &schema.Procedures();
      } else if (type == "FUNCTION") {
        object = std::make_unique<TOracleUserFunction>();
        list = &schema.Functions();
      } else if (type == "PACKAGE BODY") {
        object = std::make_unique<TOraclePackageBody>();
        list = &schema.PackageBodies();
      } else {
        object = std::make_unique<TOraclePackage>();
        list = &schema.Packages();
      }
      object->UseOraName = true;
      object->SetOwner(row.Quoted(1));
      object->SetName(row.Quoted(2));
      object->SetID(object->OraID());
      object->Valid = row.IsNull(3) || row.Text(3) == "VALID";
      row.ModifiedInto(4, *object);
      object->SetHasExtDef(true);
      const std::string key = object->DisplayName();
      list->AddDict(key, std::move(object));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Functions Packages");
  }
  return ticker.Finish("Loading Procedures");
}

bool TOracleLoad::LoadSource() {
  TOracleSchema& schema = OraSchema();
  static const std::vector<std::pair<std::string, size_t>> kKeywords = {
      {"PROCEDURE", 9}, {"FUNCTION", 8}, {"PACKAGE", 7}, {"PACKAGE BODY", 12},
      {"TYPE", 4},      {"TYPE BODY", 9}};
  TOracleRowTicker ticker(*this, "Loading Object Definitions");
  // The text of the current object and part (definition or type body) is joined here and
  // stored once its rows end, so that long sources are not copied line by line; a failure
  // stores what was read of it too.
  TBaseDefinition* target = nullptr;
  bool target_body = false;
  std::string text_so_far;
  const auto flush = [&] {
    if (!target)
      return;
    if (target_body)
      dynamic_cast<TOracleUDT&>(*target).TypeBody = std::move(text_so_far);
    else
      target->SetDefinition(std::move(text_so_far));
    text_so_far.clear();
    target = nullptr;
  };
  try {
    TGeneralQuery& q = OpenLines(OracleSourceQuery(ObjFilter("", "s.owner", "source")));
    std::string current_type, last_key;
    TBaseList* list = nullptr;
    TBaseDefinition* object = nullptr;
    size_t cut = 0;
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      const std::string type = row.Text(0, "Source type is null");
      if (type != current_type) {
        current_type = type;
        last_key.clear();
        list = type == "PROCEDURE"                     ? &schema.Procedures()
               : type == "FUNCTION"                    ? &schema.Functions()
               : type == "PACKAGE"                     ? &schema.Packages()
               : type == "PACKAGE BODY"                ? &schema.PackageBodies()
               : type == "TYPE" || type == "TYPE BODY" ? &schema.UDTs()
                                                       : nullptr;
        cut = 0;
        for (const auto& [keyword, length] : kKeywords)
          if (keyword == type)
            cut = length;
      }
      const std::string key = row.Quoted(1) + "." + row.Quoted(2);
      if (!list)
        continue;
      if (key != last_key) {
        object = dynamic_cast<TBaseDefinition*>(list->GetDict(key));
        row.Text(1, "Source owner is null");
      }
      if (!object)
        continue;
      last_key = key;
      const int32_t line = row.Int(4, -1);
      std::string text = row.Text(3);
      auto* udt = type == "TYPE BODY" ? dynamic_cast<TOracleUDT*>(object) : nullptr;
      if (target != object || target_body != (udt != nullptr)) {
        flush();
        target = object;
        target_body = udt != nullptr;
        text_so_far = target_body ? udt->TypeBody : object->Definition();
      }
      if (line == 1) {
        if (udt)
          udt->BodyTitle = text;
        else
          object->Title = text;
        // The object-type keyword is cut by its length, whatever letter case it is in.
        text_so_far = text.size() < cut ? std::move(text) : text.substr(cut);
      } else {
        text_so_far += text;
      }
    }
    flush();
    q.Close();
  } catch (const std::exception& e) {
    flush();
    return FailStep(e, "Load Source");
  }
  return ticker.Finish();
}

} // namespace orv
