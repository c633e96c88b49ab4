// TSQL2005Load: CLR assemblies with their files and trust, and XML schema collections with
// the collection names of the XML columns bound to them.

#include "loader/sqlserver/sql2005_load.h"

#include "core/diagnostics.h"
#include "loader/sqlserver/sql2005_database_text.h"
#include "loader/sqlserver/sql2005_family_text.h"
#include "loader/sqlserver/sql_physical_connect.h"
#include "loader/sqlserver/sql_server_version.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_convert.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"

#include <fmt/format.h>

namespace orv {

using enum TSQLServerVersion;

namespace {

// Maps the server's permission set number to an access level: 1 gives alSafe, 2 alExternal and 3
// alUnsafe. Any other number, including the 0 that LoadAssemblies reads for a Null, gives no
// value, so the caller has to handle it rather than get a default level.
std::optional<TAccessLevel> AccessOf(int32_t PermissionSet) {
  switch (PermissionSet) {
  case 1: return TAccessLevel::alSafe;
  case 2: return TAccessLevel::alExternal;
  case 3: return TAccessLevel::alUnsafe;
  default: return std::nullopt;
  }
}

// Copies name and owner of the matching XML schema collection into the columns bound to it by id.
// Columns without a positive collection id, or already named, are passed over, so running it again
// keeps earlier results. An id that Collections does not hold leaves the column unnamed. Entries
// are cast unchecked, so Collections may hold only TXMLSchemaCollection objects.
void NameCollection(TBaseList& Columns, const TBaseList& Collections) {
  for (TObject* item : Columns) {
    auto* column = dynamic_cast<TSQLColumn*>(item);
    if (!column || column->CollectionID <= 0 || !column->CollectionName.empty())
      continue;
    for (TObject* entry : Collections) {
      auto* collection = static_cast<TXMLSchemaCollection*>(entry);
      if (collection->ID() == column->CollectionID) {
        column->CollectionName = collection->GetName();
        column->CollectionOwner = collection->GetOwner();
        break;
      }
    }
  }
}

} // namespace

// Versions other than the four tested here answer True without a query. For those four the answer
// is True only when the statement's first row holds a count above zero; no row, a Null or a zero
// gives False. Probe stays with the caller, which passes the same one for each assembly so that
// the query is created once.
bool TSQL2005Load::IsAssemblyTrusted(int32_t AssemblyID, std::unique_ptr<TGeneralQuery>& Probe) {
  if (FVersion != sv17 && FVersion != sv19 && FVersion != sv22 && FVersion != sv25)
    return true;
  try {
    if (!Probe)
      Probe = FConnect->CreateQuery();
    if (!Probe)
      return false;
    // The query may still carry the statement and parameters of the previous assembly, so it is
    // closed and cleared before the new text is set.
    Probe->Close();
    Probe->ClearParams();
    Probe->SetSQL(JoinCatalogLines(TrustedAssemblyStatement(AssemblyID)));
    Probe->Open();
    const bool trusted = !Probe->Eof() && !Probe->FieldIsNull(0) && Probe->FieldAsInt(0, 0) > 0;
    Probe->Close();
    return trusted;
  } catch (const std::exception&) {
    Probe->Close();
    return false;
  }
}

// Reads a joined result with one row per assembly file and folds the consecutive rows of one id
// into one TAssembly. Returns False after a cancel, an unknown permission set or an exception;
// assemblies added before that point stay in the schema.
bool TSQL2005Load::LoadAssemblies() {
  TraceFamily(TSQL2005Trace::trAssemblies);
  if (FConnect->IsStopLoad("Assembly"))
    return true;
  bool result = true;
  std::unique_ptr<TGeneralQuery> probe;
  try {
    const int32_t total =
        CountProbe(SQLDatabaseCounts::kAssemblies, TErrorState::esBad, "Count is Null in ");
    if (total == 0)
      return true;
    OpenLines(AssembliesStatement(FVersion, ObjFilter("a.name", "dp.name", "assembly")));
    TGeneralQuery& query = *FConnect->FQ();
    uint32_t counter = 1;
    // There is no Next in this loop itself: the file loop below moves the query on to the first
    // row of the next assembly.
    while (!query.Eof()) {
      if (counter % 2 == 0 && CancelProcess("Loading Assemblies", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto assembly = std::make_unique<TAssembly>();
      assembly->SetHasExtDef(true);
      assembly->SetID(Int(0, 0));
      assembly->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
      assembly->SetPrincipal(Str(2));
      assembly->Clr_Name = Str(9);
      if (!IsNull(3))
        try {
          assembly->SetModified(query.FieldAsDateTime(3, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "An assembly's modified date could not be read");
        }
      // The assembly's own columns, this one and Visible included, have to be read before the file
      // loop, which leaves the query on another assembly's row or at the end.
      const int32_t permission_set = Int(4, 0);
      if (const std::optional<TAccessLevel> access = AccessOf(permission_set)) {
        assembly->Access = *access;
      } else {
        // A weaker or stronger permission set than the server's would be scripted.
        AddAlert(fmt::format("Unknown permission set {} of assembly {}: the assembly is not "
                             "loaded",
                             permission_set, assembly->GetName()),
                 TErrorState::esBad, "Assemblies");
        result = false;
      }
      assembly->Visible = Bool(5);
      // Rows of one assembly must arrive together. Ids 5, 5, 7 give assembly 5 with two files and
      // assembly 7 with one; the change from 5 to 7 ends the loop without skipping the row of 7.
      while (!query.Eof() && Int(0, -1) == assembly->ID()) {
        auto file = std::make_unique<TAssemblyFile>();
        file->FileID = Int(6, 0);
        file->ParentID = Int(10, 0);
        file->FileName = Str(7, TErrorState::esBad, "Name is Null in ");
        // A Null content still yields a file entry with its id and name. Otherwise the same bytes
        // are kept three ways: raw, as hex text and in the content stream.
        if (!IsNull(8)) {
          file->ContentData = query.Query().AsBytes(8);
          file->Content = BytesToHex(file->ContentData, true);
          file->ContentStream().Write(file->ContentData.data(), file->ContentData.size());
        }
        assembly->Files().Add(std::move(file));
        query.Next();
      }
      // The trust probe runs once the assembly's rows are read, on its own query.
      assembly->HasTrustedListing = IsAssemblyTrusted(assembly->ID(), probe);
      assembly->SetDefinition({});
      // Once an unknown permission set has cleared result, neither that assembly nor a later one
      // is added. The rows are still read to the end, so further unknown sets get their own
      // alerts.
      if (result)
        SqlSchema().Assemblies().Add(std::move(assembly));
    }
    query.Close();
    if (probe)
      probe->Close();
  } catch (const std::exception& e) {
    return FailFamily(e, "Assemblies");
  }
  return result;
}

// Loads the collections first and then names the XML columns that refer to them, so the tables and
// table types must already be in the schema with their columns. With no collections in the
// database it returns before the naming step.
bool TSQL2005Load::LoadXMLSchemaCollections() {
  TraceFamily(TSQL2005Trace::trXMLSchemaCollections);
  if (FConnect->IsStopLoad("XMLSchemaCollection"))
    return true;
  bool result = true;
  try {
    const int32_t total = CountProbe(SQLDatabaseCounts::kXMLSchemaCollections);
    if (total == 0)
      return true;
    OpenLines(XMLSchemaCollectionsStatement(ObjFilter("x.name", "s.name", "xmlschemacollection")));
    TGeneralQuery& query = *FConnect->FQ();
    for (uint32_t counter = 1; !query.Eof(); query.Next()) {
      if (counter % 2 == 0 && CancelProcess("Loading XML Schema Collections", counter, total)) {
        result = false;
        break;
      }
      ++counter;
      auto collection = std::make_unique<TXMLSchemaCollection>();
      collection->SetID(Int(0, 0));
      collection->SetName(Str(1, TErrorState::esBad, "Name is Null in "));
      collection->SetOwner(Str(2, TErrorState::esBad, "Owner is Null in "));
      collection->SetPrincipal(Str(3));
      if (!IsNull(4))
        try {
          collection->SetModified(query.FieldAsDateTime(4, 0));
        } catch (const std::exception&) {
          // An unreadable modified date stays unset: it is shown, never compared or scripted.
          AddCaughtDiagnostic("load", "A schema collection's modified date could not be read");
        }
      const std::string content = Str(5, TErrorState::esBad, "xmlDef is Null in ");
      // XMLDef, and with it the definition, is left empty here; the server's text goes only into
      // Content, after being laid out.
      collection->XMLDef.clear();
      collection->Content = LayoutXMLSchemaContent(content);
      collection->SetDefinition(collection->XMLDef);
      SqlSchema().XMLSchemaCollections().Add(std::move(collection));
    }
    query.Close();
    // After a cancel the collection list may be incomplete, so no column is named from it.
    if (!result)
      return false;
    TSQLSvrSchema& schema = SqlSchema();
    for (TObject* item : schema.Tables())
      NameCollection(static_cast<TSQLTable*>(item)->Columns(), schema.XMLSchemaCollections());
    // Only types that are TSQLUDT objects with a table part have columns to name; others are
    // skipped.
    for (TObject* item : schema.UDTs())
      if (auto* type = dynamic_cast<TSQLUDT*>(item); type && type->Table())
        NameCollection(type->Table()->Columns(), schema.XMLSchemaCollections());
  } catch (const std::exception& e) {
    return FailFamily(e, "XML Schema Collections");
  }
  return result;
}

} // namespace orv
