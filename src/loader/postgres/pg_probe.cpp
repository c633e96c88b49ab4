/*
 * Runs the catalog queries of a schema load one after another through a single reader and collects
 * their records in one result. Execute reads the server identity and the capabilities first,
 * because several later query texts depend on the capabilities, and finally removes keys and
 * indexes that lean on columns it had to leave out. ApplyFilter narrows a finished result: schemas
 * first, then relations, then columns, so that the later lists can be checked against what their
 * parents left behind, with grants last. Records refer to each other by oid, ordinal or name and
 * not by pointer, so moving them between lists breaks no link.
 */
#include "loader/postgres/pg_probe.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orv {

void CheckProbeCancelled(const TPostgreSQLProbeCancelCheck& CancelCheck) {
  // The presence test comes first because calling an empty std::function throws
  // std::bad_function_call; a load without a cancel check simply runs on.
  if (CancelCheck && CancelCheck())
    throw EPostgreSQLProbeCancelled();
}

// Reader stays a reference, so it must outlive the probe; the check is taken by value and moved
// in, so the caller need not keep it.
TPostgreSQLProbe::TPostgreSQLProbe(TPostgreSQLCatalogReader& Reader,
                                   TPostgreSQLProbeCancelCheck CancelCheck)
    : FReader(Reader), FCancelCheck(std::move(CancelCheck)) {}

// Reads the rows of Query and decodes each with Decode as it streams in, in the server's order:
// neither the text rows nor the row records of a large catalog are held besides the decoded list.
// Each row record moves into its decoded record.
template <class TRow, class TDecode>
static auto ReadDecoded(TPostgreSQLCatalogReader& Reader, const std::string& Query,
                        TRow (*FromResult)(const TPostgreSQLResultRow&), TDecode Decode) {
  // Both stages run inside one lambda per row: FromResult picks the fields out of the text row,
  // Decode makes the typed record of them. An exception from either ends the whole read.
  return ReadCatalogRows(Reader, Query,
                         [&](const TPostgreSQLResultRow& Row) { return Decode(FromResult(Row)); });
}

// Keeps the records that call themselves supported; the others go to Dropped when given.
template <class T> static void KeepSupported(std::vector<T>& List, std::vector<T>* Dropped = nullptr) {
  // Survivors move into a second list instead of being erased in place, which takes one pass and
  // keeps the server's order.
  std::vector<T> kept;
  kept.reserve(List.size());
  for (T& entry : List) {
    // IsSupported is asked before the move, since a moved-from record could no longer answer for
    // itself.
    if (entry.IsSupported())
      kept.push_back(std::move(entry));
    else if (Dropped)
      Dropped->push_back(std::move(entry));
  }
  List = std::move(kept);
}

// Declared ahead because Execute calls it, while its body needs PositiveOrdinals and KeepWhere
// from further down.
static void DropWhatCoversUnsupportedColumns(TPostgreSQLProbeResult& Result);

// Each call starts from an empty result, and an exception at any read throws the partly filled one
// away, so the caller gets the whole sequence or nothing.
TPostgreSQLProbeResult TPostgreSQLProbe::Execute() {
  namespace pg = PostgreSQL;
  TPostgreSQLProbeResult result;
  CheckProbeCancelled(FCancelCheck);
  result.FIdentity = pg::TableCatalog::ReadServerIdentity(FReader);
  // Tested before any other query is sent, so that no catalog is read for a server that could not
  // be identified.
  if (!result.FIdentity.IsValid())
    throw std::logic_error("PostgreSQL probe returned an invalid server identity");
  CheckProbeCancelled(FCancelCheck);
  result.FCapabilities = pg::TableCatalog::ProbeCapabilities(FReader);
  // Handed to the queries whose text varies with the server: columns, indexes, routines, user
  // types and policies.
  const TPostgreSQLCapabilitySet caps = result.FCapabilities.FValues;
  // Execute asks between reads and not per row, so a request to stop that arrives during a read is
  // noticed here at the next step.
  const auto step = [&] { CheckProbeCancelled(FCancelCheck); };

  step();
  result.FSchemas = ReadDecoded(FReader, pg::TableCatalog::SchemaCatalogQuery(),
                                &pg::TableCatalog::SchemaRowFromResult,
                                &pg::TableCatalog::SchemaFromRow);
  step();
  result.FRelations = ReadDecoded(FReader, pg::Catalog::RelationCatalogQuery(),
                                  &pg::Catalog::RelationRowFromResult,
                                  &pg::Catalog::CatalogObjectFromRow);
  step();
  // Relations dropped here leave no trace in the result, unlike the columns below, which are set
  // aside for a notice.
  KeepSupported(result.FRelations);
  result.FColumns = ReadDecoded(FReader, pg::TableCatalog::ColumnCatalogQuery(caps),
                                &pg::TableCatalog::ColumnRowFromResult,
                                &pg::TableCatalog::ColumnFromRow);
  // A column whose kind the program does not know would reach the script writers, which
  // cannot write it: it is left out, and the loader says so.
  KeepSupported(result.FColumns, &result.FUnsupportedColumns);
  step();
  result.FViews = ReadDecoded(FReader, pg::ViewCatalog::ViewCatalogQuery(),
                              &pg::ViewCatalog::ViewRowFromResult, &pg::ViewCatalog::ViewFromRow);
  KeepSupported(result.FViews);
  step();
  result.FViewDependencies = ReadCatalogRows(FReader, pg::ViewCatalog::ViewDependencyQuery(),
                                             &pg::ViewCatalog::ViewDependencyRowFromResult);
  // Set once the read has come back, so that an empty list can be told from one that was not read:
  // the model builder skips view dependencies while this is false.
  result.FViewDependenciesLoaded = true;
  step();
  result.FConstraints = ReadDecoded(FReader, pg::StructureCatalog::ConstraintCatalogQuery(),
                                    &pg::StructureCatalog::ConstraintRowFromResult,
                                    &pg::StructureCatalog::ConstraintFromRow);
  KeepSupported(result.FConstraints);
  step();
  // Index rows, like sequence and view dependency rows, have no decoding stage: the row record
  // itself is what the result keeps, and no support test is made on it.
  result.FIndexes = ReadCatalogRows(FReader, pg::StructureCatalog::IndexCatalogQuery(caps),
                                    &pg::StructureCatalog::IndexRowFromResult);
  step();
  result.FSequences = ReadCatalogRows(FReader, pg::StructureCatalog::SequenceCatalogQuery(),
                                      &pg::StructureCatalog::SequenceRowFromResult);
  step();
  result.FRoutines = ReadDecoded(FReader, pg::RoutineCatalog::RoutineCatalogQuery(caps),
                                 &pg::RoutineCatalog::RoutineRowFromResult,
                                 &pg::RoutineCatalog::RoutineFromRow);
  step();
  result.FRules = ReadDecoded(FReader, pg::RuleCatalog::RuleCatalogQuery(),
                              &pg::RuleCatalog::RuleRowFromResult, &pg::RuleCatalog::RuleFromRow);
  step();
  result.FEventTriggers = ReadDecoded(FReader, pg::EventTriggerCatalog::EventTriggerCatalogQuery(),
                                      &pg::EventTriggerCatalog::EventTriggerRowFromResult,
                                      &pg::EventTriggerCatalog::EventTriggerFromRow);
  step();
  result.FTriggers = ReadDecoded(FReader, pg::TriggerCatalog::TriggerCatalogQuery(),
                                 &pg::TriggerCatalog::TriggerRowFromResult,
                                 &pg::TriggerCatalog::TriggerFromRow);
  step();
  result.FUserTypes = ReadDecoded(FReader, pg::TypeCatalog::UserTypeCatalogQuery(caps),
                                  &pg::TypeCatalog::UserTypeRowFromResult,
                                  &pg::TypeCatalog::UserTypeFromRow);
  step();
  result.FExtensions = ReadDecoded(FReader, pg::ExtensionCatalog::ExtensionCatalogQuery(),
                                   &pg::ExtensionCatalog::ExtensionRowFromResult,
                                   &pg::ExtensionCatalog::ExtensionFromRow);
  step();
  // A server without row-level security has no policy catalog to ask.
  if (result.FCapabilities.Supports(TPostgreSQLCapability::pgcRowLevelSecurity))
    result.FPolicies = ReadDecoded(FReader, pg::PolicyCatalog::PolicyCatalogQuery(caps),
                                   &pg::PolicyCatalog::PolicyRowFromResult,
                                   &pg::PolicyCatalog::PolicyFromRow);
  step();
  result.FRoles = ReadDecoded(FReader, pg::RoleCatalog::RoleCatalogQuery(),
                              &pg::RoleCatalog::RoleRowFromResult, &pg::RoleCatalog::RoleFromRow);
  step();
  result.FGrants = ReadDecoded(FReader, pg::GrantCatalog::GrantCatalogQuery(),
                               &pg::GrantCatalog::GrantRowFromResult,
                               &pg::GrantCatalog::GrantFromRow);
  // Without this check a cancel during the last read would still hand back a finished result.
  step();
  // Needs the left-out columns, the constraints and the indexes together, so it can run only after
  // those three reads.
  DropWhatCoversUnsupportedColumns(result);
  return result;
}

// The answer depends on when it is asked: before ApplyFilter it covers the relations as probed,
// after it the columns of filtered relations fall silent, because their oid is no longer found.
std::vector<TPostgreSQLColumnNotice> TPostgreSQLProbeResult::UnsupportedColumnNotices() const {
  std::vector<TPostgreSQLColumnNotice> notices;
  if (FUnsupportedColumns.empty())
    return notices;
  // The pointers lead into FRelations and hold only while that list stays untouched, which is so
  // within this const method.
  std::unordered_map<uint64_t, const TPostgreSQLCatalogObject*> relations;
  for (const TPostgreSQLCatalogObject& relation : FRelations)
    relations.emplace(relation.Oid, &relation);
  for (const TPostgreSQLColumn& column : FUnsupportedColumns) {
    const auto relation = relations.find(column.RelationOid);
    if (relation == relations.end())
      continue;
    const TPostgreSQLCatalogObject& owner = *relation->second;
    // Object joins the names without quotes, as in public.orders, while the text quotes each part
    // on its own.
    notices.push_back({owner.SchemaName + "." + owner.Name,
                       fmt::format("PostgreSQL column \"{}\".\"{}\".\"{}\" is left out of the comparison and of "
                                   "every script: the server gives it a type, identity or generated kind this "
                                   "program does not know",
                                   owner.SchemaName, owner.Name, column.Name)});
  }
  return notices;
}

size_t TPostgreSQLProbeResult::SupportedRelationCount() const {
  return static_cast<size_t>(std::count_if(FRelations.begin(), FRelations.end(),
                                           [](const auto& r) { return r.IsSupported(); }));
}

// The filter's kind text of a relation.
static std::string RelationKindText(TPostgreSQLRelationKind Kind) {
  // Foreign and partitioned tables answer to the filter word "table", materialized views to
  // "view"; kinds without such a word fall through to the catalog's own name. There is no default
  // label, so a compiler can warn when a new kind is not listed.
  switch (Kind) {
  case TPostgreSQLRelationKind::pgrkTable:
  case TPostgreSQLRelationKind::pgrkForeignTable:
  case TPostgreSQLRelationKind::pgrkPartitionedTable: return "table";
  case TPostgreSQLRelationKind::pgrkIndex:
  case TPostgreSQLRelationKind::pgrkPartitionedIndex: return "index";
  case TPostgreSQLRelationKind::pgrkSequence: return "sequence";
  case TPostgreSQLRelationKind::pgrkView:
  case TPostgreSQLRelationKind::pgrkMaterializedView: return "view";
  case TPostgreSQLRelationKind::pgrkUnknown:
  case TPostgreSQLRelationKind::pgrkToastTable:
  case TPostgreSQLRelationKind::pgrkCompositeType: break;
  }
  return PostgreSQL::Catalog::RelationKindName(Kind);
}

// The positive ordinals of a "," list; the 0 of an expression and empty entries are skipped.
static std::vector<int> PositiveOrdinals(const std::string& List) {
  // For example "3,0,5" gives 3 and 5.
  std::vector<int> ordinals;
  size_t start = 0;
  // start may equal the size: that is the empty entry of an empty list or after a trailing comma.
  // It fails to parse and is skipped, and the next step takes start past the size, which ends the
  // loop.
  while (start <= List.size()) {
    // find answers npos when no comma is left; min turns that into the end of the list.
    const size_t comma = std::min(List.find(',', start), List.size());
    int value = 0;
    const char* first = List.data() + start;
    const char* last = List.data() + comma;
    const auto [end, error] = std::from_chars(first, last, value);
    // The test of end refuses an entry with a tail, such as "2x". A number too large for int comes
    // back as an error and is skipped too, as are negative numbers, which PostgreSQL gives to
    // system columns.
    if (error == std::errc() && end == last && value > 0)
      ordinals.push_back(value);
    start = comma + 1;
  }
  return ordinals;
}

// Whatever is neither procedure nor aggregate counts as a function, so a filter rule for functions
// does not touch aggregates.
static std::string RoutineKindText(const TPostgreSQLRoutine& Routine) {
  if (Routine.IsProcedure())
    return "procedure";
  if (Routine.IsAggregate())
    return "aggregate";
  return "function";
}

// Calls Keep once per entry and in list order. ApplyFilter relies on both, since its predicates
// also record what they retain; the entry is moved only after Keep has read it.
template <class T, class TKeep>
static void KeepWhere(std::vector<T>& List, TKeep Keep) {
  std::vector<T> kept;
  for (T& entry : List)
    if (Keep(entry))
      kept.push_back(std::move(entry));
  List = std::move(kept);
}

// A key or index over a column the probe left out would name a column the model lacks: it goes
// with the column, as it does when a filter leaves the column out.
static void DropWhatCoversUnsupportedColumns(TPostgreSQLProbeResult& Result) {
  if (Result.FUnsupportedColumns.empty())
    return;
  // Ordinals count within one relation, so the key needs the oid as well: column 2 of one table is
  // not column 2 of another.
  std::set<std::pair<uint64_t, int>> dropped;
  for (const TPostgreSQLColumn& column : Result.FUnsupportedColumns)
    dropped.insert({column.RelationOid, column.Ordinal});
  // One left-out column among the ordinals is enough. With ordinal 3 of a relation dropped, "1,3"
  // touches and "1,0" does not.
  const auto touches = [&](uint64_t Oid, const std::string& Ordinals) {
    for (int ordinal : PositiveOrdinals(Ordinals))
      if (dropped.count({Oid, ordinal}))
        return true;
    return false;
  };
  // A foreign key has two ends and goes when either its own columns or the referenced ones include
  // a left-out column.
  KeepWhere(Result.FConstraints, [&](const TPostgreSQLConstraint& c) {
    return !touches(c.RelationOid, c.ColumnOrdinals) &&
           !(c.Kind == TPostgreSQLConstraintKind::pgckForeignKey &&
             touches(c.ReferencedRelationOid, c.ReferencedColumnOrdinals));
  });
  // The ordinals list INCLUDE columns after the key columns, so an index that merely includes the
  // column goes as well.
  KeepWhere(Result.FIndexes, [&](const TPostgreSQLIndexRow& i) { return !touches(i.RelationOid, i.AttributeOrdinals); });
}

// A key of texts that cannot run into each other: a name may hold anything but NUL.
static std::string JoinedKey(std::initializer_list<const std::string*> Parts) {
  // In a plain join, "a" with "bc" would equal "ab" with "c"; the NUL after each part keeps the
  // two apart. The parts come as pointers because an initializer list of strings would copy them.
  std::string key;
  for (const std::string* part : Parts) {
    key += *part;
    key += '\0';
  }
  return key;
}

// Filtering only takes away: a second call works on what the first one left, and a wider filter
// brings nothing back.
void TPostgreSQLProbeResult::ApplyFilter(const TPostgreSQLObjectFilter& Filter) {
  if (!Filter.IsActive())
    return;
  // Keyed sets throughout: a catalog of thousands of tables holds tens of thousands of columns
  // and grants, which must not be matched against each other one by one.
  std::unordered_set<std::string> schemas;
  // The predicates below fill these sets while KeepWhere passes over the entries, so a list must
  // be narrowed before any list that asks its set.
  std::unordered_set<uint64_t> relations;
  std::set<std::pair<uint64_t, int>> columns;
  // Demands that all positive ordinals belong to retained columns. With columns 1 and 2 retained,
  // "1,2" is covered and "1,4" is not. An empty list or a lone "0" names no column and counts as
  // covered, so a constraint without columns stays.
  const auto covered = [&](uint64_t Oid, const std::string& Ordinals) {
    for (int ordinal : PositiveOrdinals(Ordinals))
      if (!columns.count({Oid, ordinal}))
        return false;
    return true;
  };

  // A schema can leave in two ways, through the filter's schema choice or through an exclusion of
  // the kind "schema"; either one takes its contents along.
  KeepWhere(FSchemas, [&](const TPostgreSQLSchema& s) {
    if (!Filter.SchemaIncluded(s.Name) || Filter.ObjectExcluded("schema", s.Name))
      return false;
    schemas.insert(s.Name);
    return true;
  });
  // The first retained relation of each schema and name, in catalog order, for the grants.
  std::unordered_map<std::string, uint64_t> relation_by_name;
  KeepWhere(FRelations, [&](const TPostgreSQLCatalogObject& r) {
    if (!schemas.count(r.SchemaName) || Filter.ObjectExcluded(RelationKindText(r.Kind), r.Name))
      return false;
    relations.insert(r.Oid);
    relation_by_name.emplace(JoinedKey({&r.SchemaName, &r.Name}), r.Oid);
    return true;
  });
  // Grants name their column by text while keys use ordinals, hence a second set beside columns.
  std::set<std::pair<uint64_t, std::string>> column_names;
  KeepWhere(FColumns, [&](const TPostgreSQLColumn& c) {
    if (!relations.count(c.RelationOid) || Filter.ColumnExcluded(c.Name))
      return false;
    columns.insert({c.RelationOid, c.Ordinal});
    column_names.insert({c.RelationOid, c.Name});
    return true;
  });
  // The view must have survived as a relation first, so one excluded there goes here as well.
  KeepWhere(FViews, [&](const TPostgreSQLView& v) {
    return relations.count(v.RelationOid) && !Filter.ObjectExcluded("view", v.Name);
  });
  KeepWhere(FViewDependencies, [&](const TPostgreSQLViewDependencyRow& d) {
    return relations.count(d.ReferencingRelationOid) && relations.count(d.ReferencedRelationOid);
  });
  KeepWhere(FConstraints, [&](const TPostgreSQLConstraint& c) {
    if (!relations.count(c.RelationOid) || Filter.ObjectExcluded("constraint", c.Name) ||
        !covered(c.RelationOid, c.ColumnOrdinals))
      return false;
    if (c.Kind != TPostgreSQLConstraintKind::pgckForeignKey)
      return true;
    // A key to a table that was filtered out goes even though its own table stays, as its target
    // would be missing from the model.
    return relations.count(c.ReferencedRelationOid) &&
           covered(c.ReferencedRelationOid, c.ReferencedColumnOrdinals);
  });
  KeepWhere(FIndexes, [&](const TPostgreSQLIndexRow& i) {
    return relations.count(i.RelationOid) && !Filter.ObjectExcluded("index", i.Name) &&
           covered(i.RelationOid, i.AttributeOrdinals);
  });
  // Sequences are tied to their schema, not to the table that owns them, so an owned sequence
  // stays when its table is filtered out.
  KeepWhere(FSequences, [&](const TPostgreSQLSequenceRow& s) {
    return schemas.count(s.SchemaName) && !Filter.ObjectExcluded("sequence", s.Name);
  });
  std::unordered_set<std::string> routines;
  KeepWhere(FRoutines, [&](const TPostgreSQLRoutine& r) {
    if (!schemas.count(r.SchemaName) || Filter.ObjectExcluded(RoutineKindText(r), r.Name))
      return false;
    // The identity arguments keep overloads apart, so a grant on f(integer) does not survive
    // through f(text).
    routines.insert(JoinedKey({&r.SchemaName, &r.Name, &r.IdentityArguments}));
    return true;
  });
  KeepWhere(FRules, [&](const TPostgreSQLRule& r) {
    return relations.count(r.RelationOid) && !Filter.ObjectExcluded("rule", r.Name);
  });
  // Event triggers belong to the database and not to a schema, so only the exclusions count; the
  // filter may call them by either of two kind words.
  KeepWhere(FEventTriggers, [&](const TPostgreSQLEventTrigger& t) {
    return !Filter.ObjectExcluded("event-trigger", t.Name) &&
           !Filter.ObjectExcluded("ddl-trigger", t.Name);
  });
  KeepWhere(FTriggers, [&](const TPostgreSQLTrigger& t) {
    return relations.count(t.RelationOid) && !Filter.ObjectExcluded("trigger", t.Name);
  });
  std::unordered_set<std::string> user_types;
  KeepWhere(FUserTypes, [&](const TPostgreSQLUserType& t) {
    // A rule may name the general kind "type" or the particular one that KindName gives.
    if (!schemas.count(t.SchemaName) || Filter.ObjectExcluded("type", t.Name) ||
        Filter.ObjectExcluded(t.KindName(), t.Name))
      return false;
    user_types.insert(JoinedKey({&t.SchemaName, &t.Name}));
    return true;
  });
  // Neither extensions nor the roles below are checked against the retained schemas; only an
  // exclusion of their own removes them.
  KeepWhere(FExtensions,
            [&](const TPostgreSQLExtension& e) { return !Filter.ObjectExcluded("extension", e.Name); });
  KeepWhere(FPolicies, [&](const TPostgreSQLPolicy& p) {
    return relations.count(p.RelationOid) && !Filter.ObjectExcluded("policy", p.Name);
  });
  KeepWhere(FRoles, [&](const TPostgreSQLRole& r) { return !Filter.ObjectExcluded("role", r.Name); });

  // The grant's kind chooses the set to ask. Kinds without a branch of their own are looked up as
  // relations by schema and name.
  const auto target_retained = [&](const TPostgreSQLGrant& g) {
    if (g.ObjectKind == "schema")
      return schemas.count(g.SchemaName) > 0;
    // PostgreSQL keeps functions and procedures in one namespace, so one set serves both kinds.
    if (g.ObjectKind == "function" || g.ObjectKind == "procedure")
      return routines.count(JoinedKey({&g.SchemaName, &g.ObjectName, &g.IdentityArguments})) > 0;
    if (g.ObjectKind == "type")
      return user_types.count(JoinedKey({&g.SchemaName, &g.ObjectName})) > 0;
    const auto relation = relation_by_name.find(JoinedKey({&g.SchemaName, &g.ObjectName}));
    if (relation == relation_by_name.end())
      return false;
    if (g.ObjectKind != "column")
      return true;
    // A column grant needs both its relation and the column itself to be retained.
    return column_names.count({relation->second, g.ColumnName}) > 0;
  };
  // Runs last because it reads the sets that the schemas, relations, columns, routines and user
  // types left behind; the exclusion is matched against the privilege, not the object.
  KeepWhere(FGrants, [&](const TPostgreSQLGrant& g) {
    return target_retained(g) && !Filter.ObjectExcluded("permission", g.PrivilegeName);
  });
}

} // namespace orv
