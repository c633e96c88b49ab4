// Synonyms, sequences, materialized views and their logs (each taking its storage table out of
// the table list), and database links.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/text_compare.h"
#include "db/value_text.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle_connection.h"
#include "project/ora_options.h"

#include <cctype>

namespace orv {

using enum TOracleVersion;

// A stopped "Synonym" step counts as success, so the caller goes on with no synonyms loaded.
// Otherwise each complete row becomes one synonym owned by the schema. A refused tick ends the
// loop early and leaves the outcome to ticker.Finish(), while an exception goes to FailStep. The
// loaders below use the same loop.
bool TOracleLoad::LoadSynonyms() {
  if (FPhysicalConnect->IsStopLoad("Synonym"))
    return true;
  TOracleSchema& schema = OraSchema();
  TOracleRowTicker ticker(*this, "Loading Synonyms");
  try {
    TGeneralQuery& q =
        OpenLines(OracleSynonymsQuery(ObjFilter("s.synonym_name", "s.owner", "synonym")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      // A reference needs both the target's owner and its name, so a row missing one of the first
      // four columns is passed over and loading goes on.
      if (row.IsNull(0) || row.IsNull(1) || row.IsNull(2) || row.IsNull(3))
        continue;
      auto synonym = std::make_unique<TOracleSynonym>();
      synonym->UseOraName = true;
      synonym->SetName(row.Quoted(0));
      synonym->SetOwner(row.Quoted(1));
      // The ID is read back from the object itself, after its name and owner are in place.
      synonym->SetID(synonym->OraID());
      // If the quoted parts come out as HR and EMP and the link column holds SALES, the reference
      // reads HR.EMP@SALES. With a null link it stays HR.EMP.
      synonym->Reference = row.Quoted(2) + "." + row.Quoted(3);
      if (!row.IsNull(4))
        synonym->Reference += "@" + row.Text(4);
      schema.Synonyms().Add(std::move(synonym));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Load Synonyms");
  }
  return ticker.Finish();
}

bool TOracleLoad::LoadSequences() {
  if (FPhysicalConnect->IsStopLoad("Sequence"))
    return true;
  TOracleSchema& schema = OraSchema();
  // Sequences are found by name (grants, dependencies).
  schema.Sequences().SetUseHashList(true);
  const bool eleven = FPhysicalConnect->ServerVersion() >= svo11i;
  // Both limits are one digit longer from svo11i on. They stay strings because numbers of this
  // length do not fit a 64-bit integer, and IncValue and LastNumber are kept as text too.
  const std::string min_limit =
      eleven ? "-999999999999999999999999999" : "-99999999999999999999999999";
  const std::string max_limit =
      eleven ? "9999999999999999999999999999" : "999999999999999999999999999";
  TOracleRowTicker ticker(*this, "Loading Sequences");
  try {
    TGeneralQuery& q = OpenLines(
        OracleSequencesQuery(ObjFilter("s.sequence_name", "s.sequence_owner", "sequence")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      auto sequence = std::make_unique<TOracleSequence>();
      sequence->UseOraName = true;
      sequence->SetName(row.Quoted(0, "Sequence name is null"));
      sequence->SetOwner(row.Quoted(1, "Sequence owner is null"));
      sequence->SetID(sequence->OraID());
      sequence->IncValue = row.Text(2, "Increment is null");
      sequence->MinValue = row.Text(3, "Min value is null", min_limit);
      sequence->MaxValue = row.Text(4, "Max value is null", max_limit);
      sequence->Cycle = row.Text(5, "Cycle is null") == "Y";
      sequence->Cache = row.Text(6, "Cache is null");
      sequence->Order = row.Text(7, "Order is null") == "Y";
      sequence->LastNumber = row.Text(8, "Last number is null");
      // The key is taken in a statement of its own because the order in which call arguments are
      // evaluated is not fixed: inside the AddDict call, the move could empty the pointer before
      // DisplayName() is reached.
      const std::string key = sequence->DisplayName();
      schema.Sequences().AddDict(key, std::move(sequence));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Load Sequences");
  }
  return ticker.Finish();
}

// Moves a table out of the schema's list and hands its ownership to the caller, or returns null if
// the key is not found. Both callers pass the owner and name in their quoted form, since the
// lookup key is simply the two joined by a dot, as in HR.MV_SALES. The tables must therefore be
// loaded before either caller runs.
std::unique_ptr<TBaseTable> TOracleLoad::TakeStorageTable(const std::string& Owner,
                                                          const std::string& Name) {
  // The storage table is the one of the object's own schema: a table of the same name in
  // another schema stays where it is.
  TBaseList& tables = OraSchema().Tables();
  const std::string key = Owner + "." + Name;
  TObject* table = tables.GetDict(key);
  if (!table)
    return nullptr;
  // The dictionary entry is cleared before the table leaves the list, so that a later lookup of
  // this key cannot return a table the list no longer owns.
  tables.UpdateDict(key, nullptr);
  std::unique_ptr<TObject> owned = tables.ExtractOwned(table);
  return std::unique_ptr<TBaseTable>(dynamic_cast<TBaseTable*>(owned.release()));
}

// Builds each view from its row, then claims its container table. A view is added only if that
// table was found, and from then on the table belongs to the view and no longer appears among the
// schema's tables.
bool TOracleLoad::LoadMaterializedViews() {
  if (FPhysicalConnect->IsStopLoad("Materialized View"))
    return true;
  TOracleSchema& schema = OraSchema();
  TOracleRowTicker ticker(*this, "Loading Materialized Views");
  try {
    TGeneralQuery& q = OpenLines(OracleMaterializedViewsQuery(
        ObjFilter("mv.mview_name", "mv.owner", "materialized view")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      auto view = std::make_unique<TOracleMaterializedView>();
      view->UseOraName = true;
      view->SetName(row.Quoted(1, "Materialized view name is null"));
      view->SetOwner(row.Quoted(0, "Materialized view owner is null"));
      view->SetID(view->OraID());
      view->Updatable = row.Is(4, "Y");
      view->RewriteEnabled = row.Is(5, "Y");
      const std::string mode = row.Text(6);
      // Only DEMAND and COMMIT are recognised; other text, an empty one included, gives rmNever.
      // The refresh method below falls back to rmOff in the same way.
      view->RefreshMode = mode == "DEMAND"   ? TRefreshMode::rmDemand
                          : mode == "COMMIT" ? TRefreshMode::rmCommit
                                             : TRefreshMode::rmNever;
      const std::string method = row.Text(7);
      view->RefreshMethod = method == "COMPLETE" ? TRefreshMethod::rmComplete
                            : method == "FORCE"  ? TRefreshMethod::rmForce
                            : method == "FAST"   ? TRefreshMethod::rmFast
                                                 : TRefreshMethod::rmOff;
      // IMMEDIATE is passed as the default text. Whatever is neither IMMEDIATE nor DEFERRED counts
      // as prebuilt, so a new build mode would need its own branch here.
      const std::string build = row.Text(8, {}, "IMMEDIATE");
      view->BuildMode = build == "IMMEDIATE"  ? TBuildMode::bmImmediate
                        : build == "DEFERRED" ? TBuildMode::bmDeferred
                                              : TBuildMode::bmPrebuilt;
      view->NoUseIndex = row.Is(9, "Y");
      // VALID is the default text, and a state that matches neither name is recorded as mvError,
      // not ignored.
      const std::string state = row.Text(10, {}, "VALID");
      view->State = state == "VALID"           ? TMVState::mvValid
                    : state == "NEEDS_COMPILE" ? TMVState::mvNeedsCompile
                                               : TMVState::mvError;
      view->MasterRollback = row.Text(11);
      view->MasterLink = row.Text(12);
      const std::string index = row.Text(13);
      view->IndexType = index == "PRIMARY KEY" ? TMVIndexType::miPrimaryKey
                        : index == "ROWID"     ? TMVIndexType::miRowID
                                               : TMVIndexType::miOther;
      view->NextRefresh = row.Text(14);
      view->StartRefresh = row.Text(15);
      view->SetHasExtDef(true);
      // SetOwner must have run by now, because GetOwner() supplies the first half of the lookup
      // key. If no table is found, the continue below destroys the half-built view and the table
      // list is unchanged.
      view->ContainerTable = TakeStorageTable(view->GetOwner(), row.Quoted(2));
      if (!view->ContainerTable)
        continue;
      // Trailing blanks and line ends go first, so that the semicolon directly follows the query:
      // "SELECT ID FROM T \n" is stored as "SELECT ID FROM T;". A query made up of blanks alone
      // shrinks to nothing, and the loop's empty() test keeps back() from being called on it.
      std::string query = row.Text(3, "Materialized view definition is null");
      while (!query.empty() && (query.back() == ' ' || query.back() == '\r' ||
                                query.back() == '\n' || query.back() == '\t'))
        query.pop_back();
      view->SetDefinition(query + ";");
      schema.MaterializedViews().Add(std::move(view));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Load Materialized views");
  }
  return ticker.Finish();
}

// Works like the view loader: the log's table is taken out of the schema's list and given to the
// log, and a log whose table is not there is dropped. The log's own name comes from column 1 and
// the table's name from column 2.
bool TOracleLoad::LoadMaterializedViewLogs() {
  if (FPhysicalConnect->IsStopLoad("Materialized View Log"))
    return true;
  TOracleSchema& schema = OraSchema();
  TOracleRowTicker ticker(*this, "Loading Materialized View Logs");
  try {
    TGeneralQuery& q = OpenLines(OracleMaterializedViewLogsQuery(
        FPhysicalConnect->ServerVersion(), ObjFilter("", "ml.log_owner", "materialized view")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      auto log = std::make_unique<TOracleMaterializedViewLog>();
      log->UseOraName = true;
      log->SetName(row.Quoted(1, "Materialized view log name is null"));
      log->SetOwner(row.Quoted(0, "Materialized view log owner is null"));
      log->RowId = row.Is(3, "YES");
      log->PrimaryKey = row.Is(4, "YES");
      log->ObjectId = row.Is(5, "YES");
      log->Sequence = row.Is(6, "YES");
      log->IncludeNewValues = row.Is(7, "YES");
      log->CommitSCN = row.Is(8, "YES");
      log->FilterColumns = row.Is(9, "YES");
      log->PurgeAsynchronous = row.Is(10, "YES");
      // PurgeStart stays as constructed when the column is null or the date reads as 0. Otherwise
      // at most the first 19 characters of the formatted date are kept.
      if (!row.IsNull(11)) {
        TDateTime start = 0;
        row.DateTime(11, start);
        if (start != 0)
          log->PurgeStart = db::FormatDateTimeText(start).substr(0, 19);
      }
      log->PurgeInterval = row.Text(12);
      log->SetHasExtDef(true);
      std::unique_ptr<TBaseTable> table = TakeStorageTable(log->GetOwner(), row.Quoted(2));
      if (!table)
        continue;
      log->SetLogTable(std::move(table));
      schema.MaterializedViewLogs().Add(std::move(log));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Load MVLs");
  }
  return ticker.Finish();
}

// Returns a copy of the DDL in which whatever follows each IDENTIFIED BY is replaced by Marker,
// inserted exactly as given. The clause itself stays, but a VALUES keyword goes with its value:
// IDENTIFIED BY VALUES 'AB' USING 'X' becomes IDENTIFIED BY, the marker, then USING 'X'.
std::string WithoutLinkCredential(const std::string& Ddl, const std::string& Marker) {
  std::string text = Ddl;
  // The search runs on the upper-case copy, so the clause is found in any letter case, and the
  // edits go to text, which keeps its own case. This relies on both strings having the same
  // length.
  const std::string upper = UpperCaseAscii(Ddl);
  static const std::string kClause = "IDENTIFIED BY";
  // Replaced from the back, so that the positions found in the upper-case copy stay valid.
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t at = upper.find(kClause); at != std::string::npos;
       at = upper.find(kClause, at + kClause.size())) {
    size_t pos = at + kClause.size();
    const auto blanks = [&] {
      while (pos < upper.size() && std::isspace(static_cast<unsigned char>(upper[pos])))
        ++pos;
    };
    blanks();
    const size_t start = pos;
    // VALUES counts as the keyword only with a blank after it. An unquoted word such as VALUES1 is
    // taken as the value itself by the last branch.
    if (upper.compare(pos, 6, "VALUES") == 0 && pos + 6 < upper.size() &&
        std::isspace(static_cast<unsigned char>(upper[pos + 6]))) {
      pos += 6;
      blanks();
    }
    if (pos < upper.size() && (upper[pos] == '\'' || upper[pos] == '"')) {
      const char quote = upper[pos++];
      while (pos < upper.size()) {
        // A doubled quote stands for one quote inside the value, so both characters are skipped:
        // 'a''b' ends at its last quote, not at the second one. Without a closing quote the span
        // runs to the end of the text.
        if (upper[pos] == quote && pos + 1 < upper.size() && upper[pos + 1] == quote) {
          pos += 2;
          continue;
        }
        if (upper[pos++] == quote)
          break;
      }
    } else {
      while (pos < upper.size() && !std::isspace(static_cast<unsigned char>(upper[pos])))
        ++pos;
    }
    // Nothing is recorded when the text ends right after the clause.
    if (pos > start)
      spans.emplace_back(start, pos);
  }
  for (auto span = spans.rbegin(); span != spans.rend(); ++span)
    text.replace(span->first, span->second - span->first, Marker);
  return text;
}

// Unlike the loaders above, this one asks no IsStopLoad question and always runs its query, which
// also depends on the schema's DBARole.
bool TOracleLoad::LoadDBLinks() {
  TOracleSchema& schema = OraSchema();
  TOracleRowTicker ticker(*this, "Loading DB Link");
  try {
    TGeneralQuery& q =
        OpenLines(OracleDBLinksQuery(schema.DBARole, ObjFilter("", "d.owner", "db link")));
    // Upper-cased once before the loop; it serves as the owner of links whose owner column is
    // null.
    const std::string user = UpperCaseAscii(FPhysicalConnect->LocalConnectInfo()->UserName());
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      auto link = std::make_unique<TOracleDBLink>();
      link->UseOraName = true;
      link->SetName(row.Quoted(1, "DB link name is null"));
      link->SetOwner(row.IsNull(0) ? Quoted(user) : row.Quoted(0));
      link->User = row.Text(2);
      link->Host = row.Text(3);
      link->SetHasExtDef(true);
      // The DDL is filtered before it is stored, so the link's definition carries the placeholder
      // from the preferences where the value stood.
      link->SetDefinition(
          WithoutLinkCredential(row.Text(4, "DB link ddl is null"), OraPlaceholderPassword(LoadPreferences())));
      schema.DBLinks().Add(std::move(link));
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Load DB Links");
  }
  return ticker.Finish("Loading DB Links");
}

} // namespace orv
