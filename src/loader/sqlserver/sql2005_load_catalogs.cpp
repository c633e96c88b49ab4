// TSQL2005Load: full-text catalogs, the diagrams of the design tools, and the object
// references of the dependency catalog.

#include "loader/sqlserver/sql2005_load.h"

#include "loader/sqlserver/sql2005_module_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "model/sqlserver/sql_convert.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {

using enum TSQLServerVersion;

// Each loader here sends a statement through OpenLines, walks the shared query FConnect->FQ() and
// adds one model object per accepted row to a list of SqlSchema(). Int, Str, Bool and IsNull
// address the current row by column index, so the column order of a statement and the indexes used
// here must change together. As the query is shared, one result is closed before the next is
// opened. The loaders differ in how they fail: catalogs return what FailFamily gives, diagrams
// turn an exception into an alert and keep their result, and the dependency readers report the
// failure but still return true.
bool TSQL2005Load::LoadFullTextCatalogs() {
  TraceFamily(TSQL2005Trace::trFullTextCatalogs);
  if (FConnect->IsStopLoad("Catalog"))
    return true;
  TSQLSvrSchema& schema = SqlSchema();
  bool result = true;
  try {
    OpenLines(FullTextCatalogsStatement(Context("fc.name", "dp.name", "catalog")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Catalogs", counter)) {
        result = false;
        break;
      }
      auto catalog = std::make_unique<TSQLCatalog>();
      catalog->SetID(Int(0, 0));
      catalog->SetName(Str(1, TErrorState::esBad,
                           fmt::format("Catalog Name is Null for Catalog ID {}", catalog->ID())));
      catalog->SetPrincipal(Str(6));
      catalog->Path = Str(2);
      // A missing flag reads as off, with an alert; it never ends the family.
      const auto flag = [&](int Index, const char* Message) {
        if (!IsNull(Index))
          return Bool(Index);
        // Message reaches fmt as a run-time string, hence fmt::runtime, and needs exactly the one
        // placeholder for the name. The name must already be set when flag is called.
        AddAlert(fmt::format(fmt::runtime(Message), catalog->GetName()), TErrorState::esBad,
                 "Value Assign");
        return false;
      };
      catalog->Default = flag(3, "Catalog Default is Null for Catalog Name {}");
      catalog->AccentSensitive = flag(4, "Catalog Accent is Null for Catalog Name {}");
      // A null file group takes the schema's default without an alert, so schema.DefaultFileGroup
      // has to be filled before this family is loaded.
      catalog->FileGroup = Str(5, TErrorState::esIgnore, {}, schema.DefaultFileGroup);
      catalog->DefaultFileGroup = schema.DefaultFileGroup;
      schema.Catalogs().Add(std::move(catalog));
    }
    query.Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Catalogs");
  }
  return result;
}

bool TSQL2005Load::LoadDiagrams() {
  TraceFamily(TSQL2005Trace::trDiagrams);
  // The cast gives null when there are no load options or when they are of another kind; diagrams
  // are then loaded as if nothing were to be ignored.
  const auto* compare =
      dynamic_cast<const TSQLSvrCompareOptions*>(LoadOptions ? LoadOptions->CompareOptions() : nullptr);
  if (compare && compare->IgnoreDiagramProperties)
    return true;
  TSQLSvrSchema& schema = SqlSchema();
  bool result = true;
  try {
    // This probe keeps the diagrams statement from being sent to a database without the object,
    // where an error would end up as an alert.
    OpenLines({"Select Count(*) From sys.all_objects o WITH (NOLOCK) Where o.name = N'sysdiagrams'"});
    const int32_t count = FConnect->FQ()->Eof() ? 0 : Int(0, 0);
    FConnect->FQ()->Close();
    // The flag is kept apart from the list: an existing but empty table leaves HasSysDiagrams true
    // with no diagrams.
    schema.HasSysDiagrams = count > 0;
    if (count == 0)
      return true;
    OpenLines(DiagramsStatement(Context("sd.name", "dp.name", "diagram")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (RowProgress("Loading Diagrams", counter)) {
        result = false;
        break;
      }
      auto diagram = std::make_unique<TDiagram>();
      diagram->SetID(Int(0, 0));
      diagram->SetName(Str(1, TErrorState::esBad, "Name is Null in ", diagram->GetName()));
      diagram->SetPrincipal(Str(2, TErrorState::esIgnore, {}, diagram->Principal()));
      diagram->Version = Str(3, TErrorState::esBad, "Version is Null in ", diagram->Version);
      if (!IsNull(4))
        diagram->DSRefData = BytesToHex(query.Query().AsBytes(4), /*LineBreaks=*/true);
      // The size is kept as text, so null (empty string) stays distinct from a size of zero ("0").
      diagram->SchemaBytes = IsNull(5) ? std::string() : std::to_string(Int(5, 0));
      schema.Diagrams().Add(std::move(diagram));
    }
    query.Close();
  } catch (const std::exception& e) {
    // Diagrams are not needed for the rest of the load; say which are missing.
    AddAlert(fmt::format("Diagrams could not be loaded: {}", e.what()), TErrorState::esBad,
             "Diagrams");
    // The exception skipped the normal Close, and the next family reuses this query. Diagrams
    // added before the failure stay in the schema.
    FConnect->FQ()->Close();
  }
  return result;
}

bool TSQL2005Load::ReadDependencies(const std::vector<std::string>& Lines) {
  try {
    OpenLines(Lines);
    TGeneralQuery& query = *FConnect->FQ();
    // Both dependency loaders append to this one list, and nothing here clears it or removes
    // duplicates, so a pair reported by both statements is stored twice.
    TBaseList& list = SqlSchema().DependencyList();
    for (; !query.Eof(); query.Next()) {
      const int32_t referencing = Int(0, 0);
      const int32_t referenced = Int(1, 0);
      // A self-reference orders nothing; a reference without an id names no loaded object.
      if (referencing == referenced || referenced == 0)
        continue;
      auto dependency = std::make_unique<TDependency>();
      dependency->ReferencingID = referencing;
      dependency->ReferencedID = referenced;
      list.Add(std::move(dependency));
    }
    query.Close();
  } catch (const std::exception& e) {
    // The result of FailFamily is dropped on purpose of the return below: pairs read before the
    // failure stay in the list and the caller sees success.
    FailFamily(e, "System Dependencies");
  }
  return true;
}

bool TSQL2005Load::LoadSqlDependencies() {
  TraceFamily(TSQL2005Trace::trSqlDependencies);
  // These two versions skip the statement and count as success; the expression dependencies are
  // read for every version.
  if (FVersion == svAZ || FVersion == svAZ12)
    return true;
  return ReadDependencies(SqlDependenciesStatement());
}

bool TSQL2005Load::LoadExpressionDependencies() {
  TraceFamily(TSQL2005Trace::trExpressionDependencies);
  return ReadDependencies(ExpressionDependenciesStatement());
}

} // namespace orv
