// Columns of the loaded tables with their LOB and VARRAY storage, REF scopes, nested-table and
// object-column settings and comments, read in one pass sorted by table.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/text_compare.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace orv {

using enum TOracleVersion;

namespace {

/// The REF settings of one column.
struct TRefScope {
  bool WithRowID = false;
  // When false, Owner and Name stay empty, because LoadColumns reads the scope table only for rows
  // marked as scoped.
  bool Scoped = false;
  std::string Owner;
  std::string Name;
};

// Tells generated names from chosen ones by their first four characters in any letter case:
// "SYS_LOB01" and "sys_il" match, "SYSTEM" does not. A shorter text yields a shorter prefix and
// simply fails the comparison.
bool StartsWithSys(const std::string& Text) { return UpperCaseAscii(Text.substr(0, 4)) == "SYS_"; }

// Builds the storage record from the row the LOB query currently stands on. It only reads that row
// and never advances the query, which stays the caller's job. Columns 0 to 2 are left to the
// caller as well, since they form the key under which the record is stored.
std::unique_ptr<TOracleLob> ReadLob(const TOracleCatalogRow& Row, TOracleVersion V) {
  std::unique_ptr<TOracleLob> lob;
  // The class is chosen by server version before any field is set, since the object cannot change
  // its class afterwards.
  if (V >= svo11_2i)
    lob = std::make_unique<TOracle11Lob>();
  else
    lob = std::make_unique<TOracle8Lob>();
  lob->Segment = Row.Text(3);
  // A generated segment name is dropped so that only a name somebody chose stays in the model; the
  // index name below gets the same treatment.
  if (StartsWithSys(lob->Segment))
    lob->Segment.clear();
  lob->Tablespace = Row.Quoted(4);
  lob->Index = Row.Text(5);
  if (StartsWithSys(lob->Index))
    lob->Index.clear();
  lob->Chunk = Row.Int(6, 0);
  // The second argument is the fallback for a row that gives no value, so a missing PCTVersion
  // becomes 10 while the neighbouring numbers become 0.
  lob->PCTVersion = Row.Int(7, 10);
  lob->Retention = Row.Int(8, 0);
  lob->Freepools = Row.Int(9, 0);
  if (Row.Is(10, "YES"))
    lob->Cache = TLobCacheMode::lcmYes;
  else if (Row.Is(10, "CACHEREADS"))
    lob->Cache = TLobCacheMode::lcmCacheReads;
  // LOB logging is not kept: no script writes it, so a read value would only make snapshots of
  // the same LOB differ from those that never held it.
  lob->Logging = false;
  // Three states are kept apart: an explicit YES, an explicit NO, and leNone for anything else,
  // such as a null. Deduplication below follows the same pattern.
  lob->Encrypt = Row.Is(12, "YES") ? TLobEncrypt::leYes
                 : Row.Is(12, "NO") ? TLobEncrypt::leNo
                                    : TLobEncrypt::leNone;
  static const std::map<std::string, TLobCompression> kCompression = {
      {"LOW", TLobCompression::lcLow},
      {"MEDIUM", TLobCompression::lcMedium},
      {"HIGH", TLobCompression::lcHigh},
      {"NO", TLobCompression::lcNo}};
  // "NO" is a known key and gives lcNo, whereas a null or unlisted text is not found and gives
  // lcNone, so "switched off" and "not stated" stay distinct.
  const auto compression = kCompression.find(Row.Text(13));
  lob->Compression = compression == kCompression.end() ? TLobCompression::lcNone : compression->second;
  lob->Deduplication = Row.Is(14, "LOB") ? TLobDeduplication::ldLob
                       : Row.Is(14, "NO") ? TLobDeduplication::ldNo
                                          : TLobDeduplication::ldNone;
  lob->InRow = Row.Is(15, "YES");
  lob->Format = Row.Is(16, "ENDIAN SPECIFIC") ? TLobFormat::lfSpecific
                : Row.Is(16, "ENDIAN NEUTRAL") ? TLobFormat::lfNeutral
                                               : TLobFormat::lfNA;
  lob->Partitioned = Row.Is(17, "YES");
  lob->SecureFile = Row.Is(18, "YES");
  lob->SegmentCreated = Row.Is(19, "YES");
  return lob;
}

} // namespace

// Opens four queries together: the main one walks the columns, the other three are first read
// completely into maps keyed by quoted owner.table.column. Each column then picks its REF, LOB and
// VARRAY settings from those maps, so the side queries need not share the main query's order. The
// tables must already be in the schema; columns of other tables are skipped.
bool TOracleLoad::LoadColumns() {
  TOracleSchema& schema = OraSchema();
  // With no tables there is nothing to attach columns to, so the step succeeds without opening a
  // query.
  if (schema.Tables().Count() == 0)
    return true;
  const TOracleVersion version = FPhysicalConnect->ServerVersion();
  // Declared outside the try block so that the handler can still close whichever of them were
  // opened.
  std::unique_ptr<TGeneralQuery> refs;
  std::unique_ptr<TGeneralQuery> lobs;
  std::unique_ptr<TGeneralQuery> varrays;
  const auto close_all = [&] {
    // A pointer is still null if an earlier query failed to open, hence the test before Close.
    for (std::unique_ptr<TGeneralQuery>* query : {&refs, &lobs, &varrays})
      if (*query)
        (*query)->Close();
  };
  try {
    // The side queries get objects of their own because they are open at the same time as the main
    // query.
    const auto open_extra = [&](std::unique_ptr<TGeneralQuery>& Query,
                                const std::vector<std::string>& Lines) {
      Query = FPhysicalConnect->CreateQuery();
      Query->SetSQL(JoinOracleLines(Lines));
      Query->Open();
    };
    TGeneralQuery& q = OpenLines(
        OracleColumnsQuery(FPhysicalConnect->GetColFilterQuery("cols.qualified_col_name", "cols.owner")));
    open_extra(refs, OracleRefsQuery(FPhysicalConnect->GetColFilterQuery("r.column_name", "r.owner")));
    open_extra(lobs, OracleLobsQuery(version, FPhysicalConnect->GetColFilterQuery("l.column_name", "l.owner")));
    open_extra(varrays, OracleVArraysQuery(
                            FPhysicalConnect->GetColFilterQuery("v.parent_table_column", "v.owner")));

    // LOB and VARRAY storage by quoted owner.table.column, each taken once by its column.
    std::map<std::string, std::unique_ptr<TOracleLob>> lob_storage;
    // The row object is built once and reads whatever record the query stands on, so it follows
    // each Next. If a key repeats, emplace keeps the first record and discards the later one.
    for (TOracleCatalogRow row(*this, *lobs); !lobs->Eof(); lobs->Next())
      lob_storage.emplace(row.Quoted(0) + "." + row.Quoted(1) + "." + row.Quoted(2),
                          ReadLob(row, version));
    std::map<std::string, std::unique_ptr<TOracleVArray>> varray_storage;
    for (TOracleCatalogRow row(*this, *varrays); !varrays->Eof(); varrays->Next()) {
      auto varray = std::make_unique<TOracleVArray>();
      varray->TypeOwner = row.Quoted(3);
      varray->TypeName = row.Quoted(4);
      varray->LobName = row.Quoted(5);
      varray->DefaultStorage = row.Is(6, "DEFAULT");
      varray->ReturnValue = row.Is(7, "VALUE");
      varray->Substitutable = row.Is(8, "Y");
      varray_storage.emplace(row.Quoted(0) + "." + row.Quoted(1) + "." + row.Quoted(2),
                             std::move(varray));
    }
    // REF scopes by quoted owner, table and column on both sides, so that every REF column
    // finds its scope wherever it stands among the table's columns.
    std::map<std::string, TRefScope> scopes;
    for (TOracleCatalogRow row(*this, *refs); !refs->Eof(); refs->Next()) {
      TRefScope scope;
      // The column read last: the alerts of missing names come in the row's order.
      const std::string table_key = row.QualifiedName(0, "Scope table owner is null", 1, "Scope table name is null");
      const std::string key = table_key + "." + row.Quoted(2, "Scope table column is null");
      scope.WithRowID = row.Is(3, "YES");
      scope.Scoped = row.Is(4, "YES");
      // Owner and name are read only for a scoped REF; reading them for an unscoped one would
      // raise alerts about names that are rightly null.
      if (scope.Scoped) {
        scope.Owner = row.Quoted(5, "Scope table owner is null");
        scope.Name = row.Quoted(6, "Scope table name is null");
      }
      scopes.emplace(key, scope);
    }

    // Seeded with the names already registered in the schema, so the check at the end of the loop
    // covers those as well as the ones added here.
    std::set<std::string> nested_names;
    for (TObject* item : schema.NestedTables())
      if (auto* nested = dynamic_cast<TOracleColumn*>(item))
        nested_names.insert(nested->ColName);
    TOracleCatalogRow row(*this, q);
    uint32_t counter = 0;
    std::string last_key;
    TOracleTable* table = nullptr;
    for (; !q.Eof(); q.Next()) {
      // Progress is reported and cancellation checked at rows 0, 10, 20 and so on. The counter
      // also moves for rows skipped further down, so a long run of skipped rows can still be
      // cancelled.
      if (counter % 10 == 0 &&
          CancelProcess("Loading Columns", counter, schema.Tables().Count())) {
        q.Close();
        close_all();
        return false;
      }
      ++counter;
      const std::string key = row.Quoted(0) + "." + row.Quoted(1);
      // The rows come sorted by table, so the dictionary is searched only when the key changes. A
      // table that is not loaded leaves a null pointer, which makes its remaining rows fall out at
      // the test below.
      if (key != last_key) {
        last_key = key;
        table = dynamic_cast<TOracleTable*>(schema.Tables().GetDict(key));
      }
      // Also leaves out rows flagged YES in column 15 and rows without a column position.
      if (!table || row.Is(15, "YES") || row.IsNull(2))
        continue;
      auto column = std::make_unique<TOracleColumn>();
      const std::string where = table->GetOwner() + "." + table->GetName();
      column->ColPos = row.Int(2, 0);
      column->ColName = row.Quoted(3, fmt::format("Column name is null for table {}", where));
      std::string data_type = row.Text(5, fmt::format("Column datatype is null for table {}", where));
      // The full text is kept in SizeType and the type name is cut to its base: "TIMESTAMP(6) WITH
      // TIME ZONE" gives SizeType with that whole text and the data type TIMESTAMP.
      if (data_type.compare(0, 9, "TIMESTAMP") == 0) {
        column->SizeType = data_type;
        data_type = "TIMESTAMP";
      }
      // XMLTYPE keeps an empty UDTOwner on purpose: the test below takes a non-empty owner as the
      // mark of a user-defined type, and XMLTYPE has to go down the built-in branch with an
      // unquoted name.
      if (data_type != "XMLTYPE")
        column->UDTOwner = row.Quoted(4);
      column->DataTypeMod = row.Text(6);
      if (!column->UDTOwner.empty()) {
        // A user-defined type is an object name and is quoted like one. Its size, precision and
        // scale are not read and keep the column object's initial values.
        column->SetDataType(Quoted(data_type));
      } else {
        column->SetDataType(data_type);
        // Zero is a real scale and Oracle scales run from -84 to 127, so the fallback -99 cannot
        // be confused with a value from the catalog.
        column->Precision = row.Int(8, -99);
        column->Scale = row.Int(9, -99);
        column->Raw = row.Int(7, -1);
        column->SetRawSize(row.Int(10, -1));
        if (data_type == "CHAR" || data_type == "VARCHAR2")
          column->SizeType = row.Is(11, "B") ? "BYTE" : "CHAR";
      }
      column->Nullable = row.Is(12, "Y");
      column->DefaultValue = row.Text(13);
      // DEFAULT NULL, in any letter case, is treated as no default, so both forms give the same
      // column.
      if (SameText(column->DefaultValue, "null"))
        column->DefaultValue.clear();
      column->VirtualColumn = row.Is(14, "YES");
      column->NestTable = row.Quoted(16);
      column->NestReturnType = row.Text(17);
      column->Substitutable = row.Is(18, "Y");
      // The raw text is kept beside the flag because the flag is false for both "N" and null, and
      // only the text tells them apart.
      column->SubsValue = row.Text(18);
      column->ConsTypeOwner = row.Quoted(19);
      column->ConsTypeName = row.Quoted(20);
      column->ConsTypeOnly = row.Is(21, "Y");
      // The comment is stored among the table's properties, not on the column; OwnerName ties it
      // back to the column.
      if (!row.IsNull(22)) {
        auto comment = std::make_unique<TOracleExtendedProperty>();
        comment->Parent = row.Quoted(1, "Column Table Name is null");
        comment->ParentOwner = row.Quoted(0, "Column owner is null");
        comment->ParentType = "Table";
        comment->OwnerType = "Column";
        comment->OwnerName = column->ColName;
        comment->TypeDesc = comment->OwnerType;
        comment->PropValue = TVariant(row.Text(22));
        table->Properties().Add(std::move(comment));
      }
      // Must be spelled exactly like the keys of the three maps, with quoted parts in the order
      // owner, table, column, for example "HR"."EMP"."PHOTO". With any other form the storage
      // would silently not be found.
      const std::string column_key = where + "." + column->ColName;
      if (auto scope = scopes.find(column_key); scope != scopes.end()) {
        column->RowID = scope->second.WithRowID;
        column->Scoped = scope->second.Scoped;
        column->ScopedOwner = scope->second.Owner;
        column->ScopedName = scope->second.Name;
      }
      if (auto lob = lob_storage.find(column_key); lob != lob_storage.end()) {
        // Ownership passes to the column, and the emptied entry is erased so that no later lookup
        // can find a null pointer.
        column->SetLob(std::move(lob->second));
        lob_storage.erase(lob);
      }
      if (auto varray = varray_storage.find(column_key); varray != varray_storage.end()) {
        column->SetVArray(std::move(varray->second));
        varray_storage.erase(varray);
      }
      column->InTable = table;
      // Taken before the move, since column is empty once the table owns the object.
      TOracleColumn* added = column.get();
      table->Columns().Add(std::move(column));
      // The first nested-table column of a name is the one registered.
      if (!added->NestTable.empty() && !nested_names.contains(added->ColName)) {
        nested_names.insert(added->ColName);
        schema.NestedTables().Add(added);
      }
    }
    q.Close();
    close_all();
    // A cancellation that arrives at the very end still makes the step return false.
    return !CancelProcess("Loading Columns", 100, 100);
  } catch (const std::exception& e) {
    close_all();
    return FailStep(e, "Load Columns");
  }
}

} // namespace orv
