#include "loader/snapshot_load.h"

#include "core/base_list.h"
#include "core/base_object.h"
#include "core/pf_xml.h"
#include "core/text_compare.h"
#include "loader/mysql/mysql_load.h"
#include "loader/oracle/oracle_load.h"
#include "loader/postgres/pg_object_filter.h"
#include "loader/sqlserver/sql2005_load.h"
#include "model/base_schema.h"
#include "model/file_schema.h"
#include "model/map_list.h"
#include "model/map_name.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_schema.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace orv {

ORV_IMPLEMENT_CLASS(TSnapshotLoad)
void TSnapshotLoad::DeclareProperties(TClassBuilder<TSnapshotLoad>&) {}

TSnapshotLoad::TSnapshotLoad(TPreferences* ASystemSettings)
    : TLoad(nullptr, ASystemSettings), FFileSchema(std::make_unique<TFileSchema>()),
      FObjFilterList(std::make_unique<TStringList>()),
      FColFilterList(std::make_unique<TStringList>()) {}

TSnapshotLoad::~TSnapshotLoad() = default;

bool TSnapshotLoad::OpenConnection(TBaseConnection* AConnection) {
  auto* snap = dynamic_cast<TSnapshotConnection*>(AConnection);
  if (!snap)
    return false;
  FSnapConnect = snap;
  std::error_code ec;
  return fs::is_regular_file(snap->Filename, ec);
}

void TSnapshotLoad::SetObjFilter(const std::string& Value) {
  if (Value == FObjFilter)
    return;
  FObjFilter = Value;
  FObjFilterList->SetCommaText(Value);
}

void TSnapshotLoad::SetColFilter(const std::string& Value) {
  // Stored for the record; snapshots are not narrowed by columns.
  if (Value == FColFilter)
    return;
  FColFilter = Value;
  FColFilterList->SetCommaText(Value);
}

bool TSnapshotLoad::LoadSchemaPreview() {
  FIsPreview = true;
  return LoadSchema();
}

namespace {

/// The dialect family a model class belongs to; nullopt for the generic classes, which fit
/// every family. The PostgreSQL classes carry no dialect mark of their own but share the
/// "TPostgreSQL" name.
std::optional<TLoadType> FamilyOf(const TClass& Class) {
  switch (Class.Dialect()) {
  case TOrigin::tdboSQLSvr: return TLoadType::ltSQLServer;
  case TOrigin::tdboMySQL: return TLoadType::ltMySQL;
  case TOrigin::tdboOracle: return TLoadType::ltOracle;
  case TOrigin::tdboNone: break;
  }
  if (Class.Name().starts_with("TPostgreSQL"))
    return TLoadType::ltPostgres;
  return std::nullopt;
}

/// The dialect a LoadType names, as a snapshot's LoadType element gives it.
std::string LoadTypeName(TLoadType Type) {
  switch (Type) {
  case TLoadType::ltSQLServer: return "SQL Server";
  case TLoadType::ltOracle: return "Oracle";
  case TLoadType::ltMySQL: return "MySQL/MariaDB";
  case TLoadType::ltPostgres: return "PostgreSQL";
  }
  return "no dialect";
}

/// The first object under Owner's lists, at any depth, whose family is not Family, as
/// "<list>: <class>"; empty when all fit.
std::string ForeignItem(const TObject& Owner, TLoadType Family, int Depth) {
  constexpr int kMaxDepth = 8; // schema, table, key, column: deeper lists hold no model objects
  if (Depth > kMaxDepth)
    return {};
  for (const TPropInfo* prop : Owner.ClassType().PublishedProperties()) {
    if (prop->Kind() != TTypeKind::tkClass)
      continue;
    const auto* list = dynamic_cast<const TBaseList*>(prop->GetObject(Owner));
    if (!list)
      continue;
    for (const TObject* item : *list) {
      if (!item)
        continue;
      const std::optional<TLoadType> family = FamilyOf(item->ClassType());
      if (family && *family != Family)
        return fmt::format("{}: {}", prop->Name(), item->ClassName());
      if (std::string found = ForeignItem(*item, Family, Depth + 1); !found.empty())
        return found;
    }
  }
  return {};
}

} // namespace

bool TSnapshotLoad::LoadSchema() {
  SetErrorMsg("");
  if (!FSnapConnect || FSnapConnect->Filename.empty())
    return false;
  const fs::path file = FSnapConnect->Filename;
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    SetErrorMsg(fmt::format("The project path {} no longer exists", folder.string()));
    return false;
  }
  if (!fs::is_regular_file(file, ec)) {
    SetErrorMsg(fmt::format("The project file {} no longer exists", file.string()));
    return false;
  }
  SetSchema(nullptr);
  FFileSchema = std::make_unique<TFileSchema>();

  TPFXML xml;
  if (FIsPreview) {
    xml.MaxChildLevel = 2;
    xml.AsLarchSnapPreview = true;
  }
  if (xml.LoadObjectFromFile("Snapshot", file, FFileSchema.get()))
    SetSchema(FFileSchema->TakeSchema());
  // A value that does not read is no reason to refuse the file, but never passes unseen.
  for (const std::string& warning : xml.Warnings())
    SchemaAlerts()->AddAlert(TErrorState::esWarning, "", warning, -1, "", false);
  if (!Schema()) {
    // Name the file and the reader's reason, so a damaged snapshot is easy to find.
    SetErrorMsg(xml.LastError().empty()
                    ? std::string("Failed to load snapshot as schema")
                    : "Failed to load snapshot as schema: " + xml.LastError());
    return false;
  }
  TSchema& schema = *Schema();
  // A table of another dialect family would be compared and scripted by the wrong rules.
  if (const std::optional<TLoadType> family = FamilyOf(schema.ClassType())) {
    if (const std::string foreign = ForeignItem(schema, *family, 0); !foreign.empty()) {
      SetErrorMsg(fmt::format("Failed to load snapshot as schema: \"{}\": {} is of another "
                              "dialect family than its schema {}",
                              file.string(), foreign, schema.ClassName()));
      SetSchema(nullptr);
      return false;
    }
  }
  // The connection's LoadType chose the project's options and decides what the run does with
  // this side (its reports, the scripts for it): one that names another dialect than the file
  // holds is said, with what to change. (A LoadType left at its default, SQL Server, is taken
  // as not given: the file decides, as Complete does.)
  if (const std::optional<TLoadType> family = FamilyOf(schema.ClassType());
      family && !FIsPreview && *family != FSnapConnect->GetLoadType() &&
      FSnapConnect->GetLoadType() != TLoadType::ltSQLServer)
    SchemaAlerts()->AddAlert(
        TErrorState::esWarning, "",
        fmt::format("the snapshot \"{}\" holds a {} schema ({}), but its connection's LoadType is {} ({}): set "
                    "<LoadType> to {} for this snapshot in the project file",
                    file.string(), LoadTypeName(*family), schema.ClassName(),
                    static_cast<int>(FSnapConnect->GetLoadType()), LoadTypeName(FSnapConnect->GetLoadType()),
                    static_cast<int>(*family)),
        -1, "", false);
  schema.MakeInTables();
  schema.SetFK(nullptr);
  if (!FObjFilter.empty())
    ApplySnapshotObjectFilter(schema, FObjFilter);
  schema.Created = FFileSchema->Created;
  schema.IsFiltered = FFileSchema->IsFiltered;
  schema.SnapshotLoad_Cleanup();
  if (auto* sql_schema = dynamic_cast<TSQLSvrBaseSchema*>(&schema); sql_schema && LoadOptions) {
    auto* compare = dynamic_cast<TSQLSvrCompareOptions*>(LoadOptions->GetCompareOptions());
    if (compare && compare->IgnoreDiagramProperties)
      sql_schema->RemoveDiagramData();
  }
  if (LoadOptions)
    Complete();
  return true;
}

static TBaseList* ListNamed(const TObject& Owner, std::string_view Name) {
  const TPropInfo* prop = Owner.ClassType().FindPublished(Name);
  if (!prop || prop->Kind() != TTypeKind::tkClass)
    return nullptr;
  return dynamic_cast<TBaseList*>(prop->GetObject(Owner));
}

void TSnapshotLoad::Complete() {
  // A completion problem never fails the load: the schema is still usable for a compare.
  try {
    auto* schema = dynamic_cast<TBaseSchema*>(Schema());
    if (!schema)
      return;
    // The schema read from the file decides: a connection whose load type was left at its
    // default (or names another system) must not sort and fill a PostgreSQL or MySQL schema
    // by SQL Server's rules.
    const TLoadType kind = schema->GetSchemaType();
    if (kind == TLoadType::ltPostgres)
      return;
    auto sort_by_name_owner = [&](const char* name, bool with_permissions) {
      if (TBaseList* list = ListNamed(*schema, name)) {
        list->SortNameOwnerList();
        if (with_permissions)
          schema->SortPermsAndProps(*list);
      }
    };
    auto sort_by_name = [&](const char* name, bool with_permissions) {
      if (TBaseList* list = ListNamed(*schema, name)) {
        list->SortNameList();
        if (with_permissions)
          schema->SortPermsAndProps(*list);
      }
    };
    if (kind == TLoadType::ltSQLServer) {
      TBaseTableOptions* table_options = LoadOptions->GetTableOptions();
      schema->SortColsByName =
          table_options && table_options->SortColumnsBy == TSortColumnsBy::scColumnName;
      sort_by_name("Catalogs", false);
      sort_by_name("Diagrams", false);
    }
    sort_by_name_owner("Tables", false);
    schema->SortTables();
    sort_by_name_owner("Views", true);
    if (kind == TLoadType::ltSQLServer)
      schema->SortViews();
    for (const char* name : {"Procedures", "Functions"})
      sort_by_name_owner(name, true);
    if (kind == TLoadType::ltSQLServer)
      for (const char* name : {"Defaults", "Rules", "UDTs"})
        sort_by_name_owner(name, true);
    sort_by_name("Users", true);
    sort_by_name("Roles", true);
    // The comparison renames definitions through the schema's function map, as after a live
    // load of the same dialect.
    HandNamesToFunctionMap(kind == TLoadType::ltMySQL ? schema->DatabaseName : std::string());
    // The compare texts come from the dialect's script manager, as after a live load.
    if (kind == TLoadType::ltSQLServer &&
        !TSQL2005Load::FillSchemaDefs(schema, LoadOptions, MapList()))
      throw std::runtime_error("the definitions of the loaded objects could not be generated");
    if (kind == TLoadType::ltOracle)
      TOracleLoad::FillSchemaDefs(schema, LoadOptions, MapList());
    // A MySQL snapshot holds the bare bodies of views, routines and triggers; the writers need
    // the full statements a live load fills in, or a snapshot side scripts a bare SELECT.
    if (kind == TLoadType::ltMySQL) {
      StripMySQLWidths(*schema, LoadOptions);
      TMySQLLoad::FillSchemaDefs(schema, LoadOptions, MapList());
    }
  } catch (const std::exception& e) {
    SchemaAlerts()->AddAlert(TErrorState::esWarning, "",
                             fmt::format("The snapshot {} could not be sorted for comparing: {}",
                                         FSnapConnect ? FSnapConnect->Filename : std::string(),
                                         e.what()),
                             -1, "", false);
  }
}

// ---- Object filter ----------------------------------------------------------------------------

namespace {

struct TFamily {
  const char* FilterName;
  const char* ListName;
};

// The snapshot families and the schema lists that hold them.
constexpr TFamily kFamilies[] = {
    {"table", "tables"},
    {"view", "views"},
    {"stored procedure", "procedures"},
    {"function", "functions"},
    {"user defined type", "udts"},
    {"default", "defaults"},
    {"rule", "rules"},
    {"catalog", "catalogs"},
    {"users", "users"},
    {"roles", "roles"},
    {"schema", "schemas"},
    {"synonym", "synonyms"},
    {"assembly", "assemblies"},
    {"xmlschemacollection", "xmlschemacollections"},
    {"messagetype", "messagetypes"},
    {"contract", "contracts"},
    {"queue", "queues"},
    {"service", "services"},
    {"route", "routes"},
    {"remoteservicebinding", "remoteservicebindings"},
    {"partitionfunction", "partitionfunctions"},
    {"partitionscheme", "partitionschemes"},
    {"certificate", "certificates"},
    {"asymmetrickey", "asymmetrickeys"},
    {"symmetrickey", "symmetrickeys"},
    {"eventnotification", "eventnotifications"},
    {"sequence", "sequences"},
    {"package", "packages"},
    {"stoplist", "stoplists"},
    {"planguide", "planguides"},
    {"brokerpriority", "brokerpriorities"},
    {"searchproperylist", "searchproperylist"},
    {"filetable", "filetables"},
};

struct TNameFilterItem {
  std::string Pattern;
  std::string ObjectFilterName;
};

} // namespace

void ApplySnapshotObjectFilter(TSchema& Schema, const std::string& FilterText) {
  std::vector<std::string> tokens;
  std::vector<TNameFilterItem> patterns;
  size_t start = 0;
  while (start <= FilterText.size()) {
    size_t comma = FilterText.find(',', start);
    if (comma == std::string::npos)
      comma = FilterText.size();
    std::string entry = FilterText.substr(start, comma - start);
    start = comma + 1;
    if (entry.empty())
      continue;
    if (entry.find('{') != std::string::npos) {
      std::erase(entry, '{');
      std::erase(entry, '}');
      tokens.push_back(LowerCaseAscii(entry));
      continue;
    }
    TNameFilterItem item;
    size_t gt = entry.find('>');
    if (gt != std::string::npos) {
      std::string family = entry.substr(0, gt);
      size_t lt = family.find('<');
      item.ObjectFilterName = lt == std::string::npos ? family : family.substr(lt + 1);
      entry = entry.substr(gt + 1);
    }
    item.Pattern = entry;
    patterns.push_back(std::move(item));
  }
  for (const TFamily& family : kFamilies) {
    TBaseList* list = ListNamed(Schema, family.ListName);
    if (!list)
      continue;
    if (std::find(tokens.begin(), tokens.end(), family.FilterName) != tokens.end()) {
      list->Clear();
      continue;
    }
    std::vector<const TNameFilterItem*> applying;
    for (const TNameFilterItem& p : patterns)
      if (p.ObjectFilterName.empty() || SameText(p.ObjectFilterName, family.FilterName))
        applying.push_back(&p);
    if (applying.empty())
      continue;
    for (int i = 0; i < list->Count();) {
      auto* object = dynamic_cast<TBaseObject*>(list->Get(i));
      if (!object)
        break;
      bool matched = false;
      for (const TNameFilterItem* p : applying)
        // The LIKE matcher of a live load, so a snapshot side keeps what a live load of the
        // same filter keeps.
        if (PostgreSQL::Filter::LikeMatch(object->GetName(), p->Pattern)) {
          matched = true;
          break;
        }
      if (matched)
        list->Delete(i);
      else
        ++i;
    }
  }
}

// ---- Writer -----------------------------------------------------------------------------------

std::string SnapshotFileName(const std::string& Name, const std::string& ProjectFolder) {
  // A relative name, bare or with folders, is relative to the project folder, never to the
  // current folder: the same step saves to the same file wherever the run is started.
  std::string file = Name;
  if (!fs::path(file).is_absolute() && !ProjectFolder.empty())
    file = (fs::path(ProjectFolder) / file).lexically_normal().string();
  if (fs::path(file).extension().empty())
    file += ".xml";
  return file;
}

std::string SaveSnapshotFile(TSchema* Schema, TBaseConnection& Connection,
                             const std::string& ProjectFolder, bool& Ok) {
  Ok = false;
  if (!Schema)
    return "The schema was missing from snapshot save.";
  if (Connection.SnapshotName.empty())
    return "Cannot save snapshot with blank filename.";
  Connection.SnapshotName = SnapshotFileName(Connection.SnapshotName, ProjectFolder);
  const std::string& file = Connection.SnapshotName;
  TFileSchema header;
  header.SetSchemaRef(Schema);
  header.ServerName = Connection.ServerName();
  header.DatabaseName = Connection.Database();
  header.LoadType = Schema->GetSchemaType();
  header.IsFiltered = !Connection.GetSchemaToInclude().empty();
  header.ServerVersion = Schema->ServerVersion;
  header.Created = NowAsDateTime();
  if (!header.Save(file))
    return "Failed to save snapshot " + file + (header.ErrorMsg.empty() ? "" : ": " + header.ErrorMsg);
  Ok = true;
  return "Snapshot " + file + " saved";
}

} // namespace orv
