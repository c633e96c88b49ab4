/*
 * Decides whether a source schema must be rebuilt as the target's kind or level of database before
 * the two are compared, and carries that out. ConvertSchema drives the work: PlanSchemaConversion
 * answers with a plan and changes nothing, the source's type map and owner lists are then prepared
 * from it, and PerformConvert builds the new schema and hands it to the project. From then on the
 * project's source is a different object, so later steps fetch it again instead of using the
 * earlier pointer. Oracle name fixes and the regeneration of definitions run on that new object.
 * Settings and results travel in the TSchemaConvertContext, and two steps can be supplied from
 * outside through one process-wide set of services.
 */
#include "compare/schema_convert.h"

#include "compare/complex_depend_analysis.h"
#include "compare/graph_depend_sorter.h"

#include "core/class_registry.h"
#include "core/enum_info.h"
#include "core/object_copy.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint_object.h"
#include "mapping/data_map_list.h"
#include "model/data_map.h"
#include "model/map_name.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_schema.h"
#include "model/foreign_key.h"
#include "model/table.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_quoting.h"
#include "model/oracle/oracle_schema.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/translator_services.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <vector>
#include <stdexcept>

namespace orv {

using V = TSQLServerVersion;

// The set is built on the first call, so it can be filled during static initialisation of another
// source file, whatever the order.
static TSchemaConvertServices& Services() {
  static TSchemaConvertServices services;
  return services;
}

// Replaces the whole set: a service left unset in Value is not kept from before. Without
// RegenerateDefinitions that step is skipped; without AnalyseDependencies PerformConvert runs
// TComplexDependAnalysis itself.
void SetSchemaConvertServices(TSchemaConvertServices Value) { Services() = std::move(Value); }
const TSchemaConvertServices& SchemaConvertServices() { return Services(); }

namespace {

enum class TKind { SQLServer, Oracle, MySQL, Other };

// The casts accept derived classes, so a schema class for one server version counts as its family.
// Anything outside the three families is Other, and two Other schemas compare as the same kind.
TKind KindOf(const TSchema& Schema) {
  if (dynamic_cast<const TSQLSvrBaseSchema*>(&Schema))
    return TKind::SQLServer;
  if (dynamic_cast<const TOracleSchema*>(&Schema))
    return TKind::Oracle;
  if (dynamic_cast<const TMySQLSchema*>(&Schema))
    return TKind::MySQL;
  return TKind::Other;
}

// The cast is unchecked: call this only once the schema is known to be a TSQLSvrBaseSchema, by
// KindOf or a dynamic_cast, as the callers here do.
V VersionOf(const TSchema& Schema) {
  return static_cast<const TSQLSvrBaseSchema&>(Schema).SchemaVersion;
}

// An unset callback means that the conversion is never asked to stop.
bool Stopping(const TSchemaConvertContext& Context) {
  return Context.ClosingDown && Context.ClosingDown();
}

// Only the value 1 on the target matters. A MySQL source that also has 1 gives no alert, a MySQL
// source with 0 gets the definite wording, and a source of another kind gets the "may not"
// wording.
void LowercaseNamesCheck(const TSchema& Source, const TSchema& Target, TAlertList& Alerts) {
  const auto* target = dynamic_cast<const TMySQLSchema*>(&Target);
  if (!target || target->LowercaseNames != 1)
    return;
  const auto* source = dynamic_cast<const TMySQLSchema*>(&Source);
  if (!source)
    Alerts.AddAlert(TErrorState::esWarning, "Target Schema",
                    "MySQL Target Server forces lowercase table names and the Source may not "
                    "apply the same rule.",
                    -1, "", false);
  else if (source->LowercaseNames != 1)
    Alerts.AddAlert(TErrorState::esWarning, "Target Schema",
                    "Target Server forces lowercase table names and the Source does not apply "
                    "the same rule.",
                    -1, "", false);
}

void NonUniqueNamesAlert(TSchemaConvertContext& Context, TAlertList& Alerts) {
  // With no counting callback the number is taken as 0, which adds no alert.
  const int count = Context.CountNonUniqueNames ? Context.CountNonUniqueNames() : 0;
  if (count >= 1)
    Alerts.AddAlert(TErrorState::esWarning, "Ignore Owners",
                    fmt::format("MySQL does not support schema/owners. {} Table(s) or View(s) are "
                                "not unique across the entire source database.",
                                count),
                    -1, "", false);
}

// An empty MapType, a source without a map list, or a name that neither the enum nor the two
// fallbacks know leaves the list as it was, without an alert.
void LoadMap(TSchema& Source, const std::string& MapType) {
  if (MapType.empty() || !Source.GetFuncMapList())
    return;
  // A map the translator does not know yet falls back to the table of the older servers.
  std::optional<int> value = EnumInfoOf<TDataMapType>().ValueOf(MapType);
  if (!value && MapType == "fmtMYSS25")
    value = Ord(TDataMapType::fmtMYSS);
  if (!value && MapType == "fmtSSMY25")
    value = Ord(TDataMapType::fmtSSMY);
  if (value)
    MapfromResource(Source.GetFuncMapList(), "SQLSVRResource",
                    static_cast<TDataMapType>(*value));
}

// datetime2, date and time came with SQL Server 2008: a 2000 or 2005 target takes datetime,
// which holds all three (to the 3.33 ms of its clock).
void NarrowToTargetLevel(TSchema& Source, const TSchema& Target) {
  TDataMapList* maps = Source.GetFuncMapList();
  if (!maps || KindOf(Target) != TKind::SQLServer)
    return;
  const V version = VersionOf(Target);
  // Targets of any other level keep the types as the map gives them.
  if (version != V::sv7 && version != V::sv8 && version != V::sv9)
    return;
  // Must come after LoadMap, because it changes target types that the loaded map has put in the
  // list.
  for (const char* type : {"datetime2", "date", "time"})
    maps->ReplaceTargetType(type, "datetime");
}

// Oracle owners become MySQL databases: the first owner the map renames is the schema the
// converted objects are listed under.
void AddFirstMappedOwner(TSchema& Source) {
  TDataMapList* maps = Source.GetFuncMapList();
  if (!maps || maps->MapNames().Count() == 0)
    return;
  maps->SchemaList().Add(maps->MapNames().Item(0)->SrcName);
}

// SQL Server owners have no place in MySQL, where a qualifier names a database: the source's
// owners go into the schema list, so that the translation of a definition drops them from the
// names it writes (dbo.p_flow becomes `p_flow`, not a procedure of a database dbo). An owner
// the name map renames is left to the map.
void AddSourceOwners(TSchema& Source) {
  TDataMapList* maps = Source.GetFuncMapList();
  auto* base = dynamic_cast<TBaseSchema*>(&Source);
  if (!maps || !base)
    return;
  // An owner counts as mapped when it is the source name of any entry in the name map.
  auto mapped = [&](const std::string& Owner) {
    for (int i = 0; i < maps->MapNames().Count(); ++i)
      if (SameText(maps->MapNames().Item(i)->SrcName, Owner))
        return true;
    return false;
  };
  // Skips empty, mapped and already listed owners, so the loop below can offer the same owner once
  // per object. With owners dbo, sales, sales and a map entry for sales, only dbo is listed.
  auto add = [&](const std::string& Owner) {
    if (!Owner.empty() && !mapped(Owner) && maps->SchemaList().IndexOf(Owner) < 0)
      maps->SchemaList().Add(Owner);
  };
  // Added even when no object names it as its owner, unless the name map renames it.
  add("dbo");
  for (const TBaseList* list : {&base->Tables(), &base->Views(), &base->Procedures(),
                                &base->Functions()})
    for (const TObject* item : *list)
      if (const auto* object = dynamic_cast<const TBaseObject*>(item))
        add(object->GetOwner());
}

} // namespace

// Strips one surrounding pair of double quotes and leaves quotes inside the name alone. The size
// test keeps a name that is a single quote character from being read as both ends of a pair.
std::string Unquoted(const std::string& Name) {
  if (Name.size() >= 2 && Name.front() == '"' && Name.back() == '"')
    return Name.substr(1, Name.size() - 2);
  return Name;
}

// The longest start of Text within Bytes bytes that ends on a whole UTF-8 character.
std::string Utf8Prefix(const std::string& Text, size_t Bytes) {
  if (Text.size() <= Bytes)
    return Text;
  // Text is longer than Bytes here, so Text[end] is a valid index. The loop steps back while that
  // byte is a UTF-8 continuation byte. For "ab" followed by a two-byte character and Bytes 3,
  // index 3 is the character's second byte, so end drops to 2 and the result is "ab".
  size_t end = Bytes;
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80)
    --end;
  return Text.substr(0, end);
}

// Column names over 30 bytes, which 11g refuses, are cut as every Oracle name is, numbered
// when the cut name is taken in the table; the key, index and reference columns that name them
// follow (they hold the names cut already, or the names as they were), and the rename is said.
void ShortOracleColumnNames(TSchema& Converted, TAlertList& Alerts) {
  // Table -> old column name -> new one, for the references of other tables' keys.
  std::map<const TBaseTable*, std::map<std::string, std::string>> renamed;
  for (TObject* item : Converted.Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    // Filled with all names of the table before any is cut, so that a cut name cannot take the
    // name of a short column that comes later in the list.
    std::set<std::string> taken;
    for (TObject* c : table->Columns())
      if (auto* column = dynamic_cast<TBaseColumn*>(c))
        taken.insert(Unquoted(column->ColName));
    for (TObject* c : table->Columns()) {
      auto* column = dynamic_cast<TBaseColumn*>(c);
      // size() counts bytes, as the limit does: a name of 20 two-byte characters is 40 bytes and
      // is cut.
      if (!column || Unquoted(column->ColName).size() <= 30)
        continue;
      const std::string name = Unquoted(column->ColName);
      // A throwaway index object, used only to reach FixUpIdentifier, so that no real object is
      // marked or changed by the call.
      TOracleIndex scratch;
      const std::string base = scratch.FixUpIdentifier(name, 30);
      std::string candidate = base;
      // The number's tail is paid for out of the 30 bytes. With a base of 30 bytes, "_2" leaves 28
      // bytes of it and "_10" leaves 27, so a candidate made here does not pass the limit.
      for (int n = 2; taken.count(candidate); ++n) {
        const std::string tail = "_" + std::to_string(n);
        candidate = Utf8Prefix(base, 30 - tail.size()) + tail;
      }
      taken.insert(candidate);
      // Names are stored without quotes, because the lookups below strip the quotes first.
      renamed[table][name] = candidate;
      // Key columns were cut already; two long names that cut alike leave one cut name, which
      // stands for the first of them.
      renamed[table].emplace(base, candidate);
      // Keeps the column's quoting style: a name that was quoted stays quoted around the new text.
      // front() is valid because the name is over 30 bytes.
      column->ColName = column->ColName.front() == '"' ? "\"" + candidate + "\"" : candidate;
      // The compare tells the user once that names were shortened (read there, not here).
      column->NameFixed = true;
      Alerts.AddAlert(TErrorState::esWarning, "",
                      fmt::format("Column {} of table {} is named {} on Oracle, which takes no "
                                  "name over 30 bytes before 12.2.",
                                  name, table->DisplayName(), candidate),
                      -1, "", false);
    }
  }
  if (renamed.empty())
    return;
  // Renames the columns of one key or index through the given table. Quotes are ignored for the
  // lookup and put back as they were; a column without an entry stays untouched.
  auto follow = [](TBaseList& Columns, const std::map<std::string, std::string>& Names) {
    for (TObject* c : Columns)
      if (auto* column = dynamic_cast<TBaseColumn*>(c)) {
        const auto found = Names.find(Unquoted(column->ColName));
        if (found != Names.end())
          column->ColName = !column->ColName.empty() && column->ColName.front() == '"'
                                ? "\"" + found->second + "\""
                                : found->second;
      }
  };
  // A second pass is needed because a foreign key may refer to a table that comes later in the
  // list, whose new column names are known only once the first pass has ended.
  for (TObject* item : Converted.Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    if (const auto own = renamed.find(table); own != renamed.end()) {
      for (TObject* c : table->Constraints())
        if (auto* constraint = dynamic_cast<TConstraintObject*>(c)) {
          follow(constraint->Columns(), own->second);
          // An Oracle constraint may carry an index object with a column list of its own, which
          // has to follow as well.
          if (auto* oracle = dynamic_cast<TOracleConstraint*>(c); oracle && oracle->Indexed())
            follow(oracle->Indexed()->Columns(), own->second);
        }
      for (TObject* i : table->Indexes())
        if (auto* index = dynamic_cast<TConstraintObject*>(i))
          follow(index->Columns(), own->second);
      for (TObject* f : table->ForeignKeys())
        if (auto* key = dynamic_cast<TForeignKey*>(f))
          follow(key->Columns(), own->second);
    }
    // Runs for each table, including those with no renamed column, since their keys may still
    // refer to a table that has some.
    for (TObject* f : table->ForeignKeys()) {
      auto* key = dynamic_cast<TForeignKey*>(f);
      if (!key)
        continue;
      // The referenced table is resolved later: before that it is known by name and owner.
      const TBaseTable* referenced_table = key->RefTable;
      // Used only while RefTable is null. Owners are compared only when both sides have one, and
      // the first match is kept. If nothing matches, the pointer stays null, which is no key of
      // the map, so the references are left alone.
      for (const auto& [candidate, names] : renamed)
        if (!referenced_table && Unquoted(candidate->GetName()) == Unquoted(key->RefTableName) &&
            (key->RefTableOwner.empty() || candidate->GetOwner().empty() ||
             Unquoted(candidate->GetOwner()) == Unquoted(key->RefTableOwner)))
          referenced_table = candidate;
      if (const auto referenced = renamed.find(referenced_table); referenced != renamed.end())
        follow(key->References(), referenced->second);
    }
  }
}

// MySQL names an index within its table, Oracle within the schema; an 11g target also takes no
// name over 30 bytes. Each index that clashes or is too long gets a name made from its table's
// and its own (cut as every Oracle name is cut), numbered when that is taken too, in table
// order, so that the same schema always gets the same names; the rename is said.
void UniqueOracleIndexNames(TSchema& Converted, bool Max30, TAlertList& Alerts) {
  if (Max30) {
    // Table and constraint names over 30 bytes are cut as every Oracle name is, with an alert;
    // keys and references point at the table itself, so they follow.
    std::set<std::string> constraints;
    // Returns the name to store for one object. Taken is the set of names the result must not
    // repeat; null skips both the clash test and the numbering, as for tables.
    auto shorten = [&](TBasicObject& Owner, const std::string& Stored, const std::string& What,
                       std::set<std::string>* Taken) {
      const std::string name = Unquoted(Stored);
      // The insert is test and record in one: a name that fits and is new is registered and
      // returned with its stored quoting. A name over 30 bytes never reaches the insert, so only
      // its shortened form enters the set.
      if (name.size() <= 30 && (!Taken || Taken->insert(name).second))
        return Stored;
      TOracleIndex scratch;
      std::string base = scratch.FixUpIdentifier(name, 30);
      // Combined with the old value, so that a mark set earlier in the conversion is not lost.
      Owner.NameFixed = Owner.NameFixed || scratch.NameFixed;
      std::string candidate = base;
      for (int n = 2; Taken && Taken->count(candidate); ++n) {
        const std::string tail = "_" + std::to_string(n);
        candidate = Utf8Prefix(base, 30 - tail.size()) + tail;
      }
      if (Taken)
        Taken->insert(candidate);
      Alerts.AddAlert(TErrorState::esWarning, "",
                      fmt::format("{} {} is named {} on Oracle, which takes no name over 30 "
                                  "bytes before 12.2.",
                                  What, name, candidate),
                      -1, "", false);
      // The bare name went into the set and the alert; the object gets the quoted form where
      // OraQuotedName supplies one.
      return OracleSchemaTypes::OraQuotedName(candidate).value_or(candidate);
    };
    for (TObject* item : Converted.Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(item)) {
        table->SetName(shorten(*table, table->GetName(), "Table", nullptr));
        for (TObject* c : table->Constraints())
          if (auto* constraint = dynamic_cast<TOracleConstraint*>(c)) {
            // The old name is kept because an index may share it. Both the constraint's IndexName
            // and any index of the table with that name are moved to the new one, or the
            // constraint would point to an index that no longer exists under that name.
            const std::string old_name = constraint->ConstraintName;
            constraint->ConstraintName = shorten(*constraint, old_name, "Constraint", &constraints);
            if (constraint->IndexName == old_name)
              constraint->IndexName = constraint->ConstraintName;
            for (TObject* i : table->Indexes())
              if (auto* index = dynamic_cast<TOracleIndex*>(i); index && index->IndexName() == old_name)
                index->SetIndexName(constraint->ConstraintName);
          }
        // Foreign keys draw on the same set as the other constraints, because Oracle keeps all
        // constraint names of a schema in one namespace.
        for (TObject* f : table->ForeignKeys())
          if (auto* key = dynamic_cast<TForeignKey*>(f))
            key->KeyName = shorten(*key, key->KeyName, "Foreign key", &constraints);
      }
  }
  if (Max30)
    ShortOracleColumnNames(Converted, Alerts);
  // One set for all tables, holding unquoted names, since Oracle index names share the schema's
  // namespace.
  std::set<std::string> taken;
  auto quoted = [](const std::string& Name) {
    return OracleSchemaTypes::OraQuotedName(Name).value_or(Name);
  };
  for (TObject* item : Converted.Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    for (TObject* entry : table->Indexes()) {
      auto* index = dynamic_cast<TOracleIndex*>(entry);
      if (!index)
        continue;
      const std::string name = Unquoted(index->IndexName());
      const bool too_long = Max30 && name.size() > 30;
      // The first index with a name that fits keeps it, and the insert reserves it. If tables a
      // and b both have an index ix, a's stays ix and b's goes on to become b_ix.
      if (!too_long && taken.insert(name).second)
        continue;
      TOracleIndex scratch;
      // A name that is merely too long is cut on its own; one that clashes gets the table's name
      // in front. The limit of 30 is passed in either case, with or without Max30.
      std::string base = scratch.FixUpIdentifier(too_long && taken.count(name) == 0
                                                     ? name
                                                     : table->GetName() + "_" + name,
                                                 30);
      // Only a name cut to Oracle's length counts as shortened, not one made unique.
      index->NameFixed = index->NameFixed || (too_long && scratch.NameFixed);
      std::string candidate = base;
      // The length test covers a base that is still over 30 bytes. The first numbered candidate
      // already fits, so after that only clashes keep the loop going: b_ix, then b_ix_2, then
      // b_ix_3.
      for (int n = 2; taken.count(candidate) || (Max30 && candidate.size() > 30); ++n) {
        const std::string tail = "_" + std::to_string(n);
        candidate = Utf8Prefix(base, 30 - tail.size()) + tail;
      }
      taken.insert(candidate);
      // Read before the rename, because constraints are matched to their index by the stored name,
      // quotes included. A matching constraint takes the new name for itself too, so the pair
      // stays named alike.
      const std::string old_name = index->IndexName();
      index->SetIndexName(quoted(candidate));
      for (TObject* c : table->Constraints())
        if (auto* constraint = dynamic_cast<TOracleConstraint*>(c);
            constraint && constraint->IndexName == old_name) {
          constraint->IndexName = index->IndexName();
          constraint->ConstraintName = index->IndexName();
        }
      Alerts.AddAlert(TErrorState::esWarning, "",
                      fmt::format("Index {} of table {} is named {} on Oracle: {}.", name,
                                  table->DisplayName(), candidate,
                                  too_long ? "Oracle 11g takes no name over 30 bytes"
                                           : "Oracle names an index within its schema, and "
                                             "another index has that name"),
                      -1, "", false);
    }
  }
}

// Works from the two schemas alone and has no side effects. When Convert is false the caller uses
// nothing else from the plan.
TConversionPlan PlanSchemaConversion(const TSchema& Source, const TSchema& Target,
                                     bool CompareHigherFeatures) {
  TConversionPlan plan;
  const TKind source = KindOf(Source);
  const TKind target = KindOf(Target);
  if (source == TKind::SQLServer && target == TKind::SQLServer) {
    const V s = VersionOf(Source);
    const V t = VersionOf(Target);
    // Besides a source that ranks above the target, an sv8 or svAZ source converts to any
    // different level: sv8 against sv9 converts whatever their rank.
    plan.Convert = Ord(s) > Ord(t) || (s == V::sv8 && t != V::sv8) || (s == V::svAZ && t != V::svAZ);
    // Replaces the rule above with a wider one: any difference in level converts, so a lower
    // source with a higher target does too.
    if (CompareHigherFeatures)
      plan.Convert = s != t;
  }
  if (!plan.Convert)
    plan.Convert = (target == TKind::Oracle && source != TKind::Oracle) ||
                   (target == TKind::SQLServer && source != TKind::SQLServer) ||
                   (target == TKind::MySQL && source != TKind::MySQL);
  // Between two MySQL schemas a version difference in either direction is enough.
  if (source == TKind::MySQL && target == TKind::MySQL &&
      static_cast<const TMySQLSchema&>(Source).SchemaVersion !=
          static_cast<const TMySQLSchema&>(Target).SchemaVersion)
    plan.Convert = true;
  plan.NewClassName = Target.ClassName();
  // Within one kind there is no type map to choose, owners keep their meaning and the options
  // stay, so the class name is all the plan needs.
  if (!plan.Convert || source == target)
    return plan;
  // A source of kind Other still converts to the target's class, but matches no branch below, so
  // it gets no map and its options are not reset.
  plan.ResetOptions = source != TKind::Other;
  if (source == TKind::MySQL && target == TKind::SQLServer) {
    plan.SourceEmptyOwnerIsDbo = true;
    plan.Owners = TConversionPlan::TOwners::Compare;
    if (dynamic_cast<const TSQL2025Schema*>(&Target)) {
      // The new source is not built as the target's own class here. The same class serves the
      // versions listed below; other levels keep the target's class.
      plan.NewClassName = "TSQL2008Schema";
      plan.MapType = "fmtMYSS25";
    } else {
      const V t = VersionOf(Target);
      if (t == V::svAZ12 || t == V::sv14 || t == V::sv16 || t == V::sv17 || t == V::sv19 ||
          t == V::sv22 || t == V::sv25)
        plan.NewClassName = "TSQL2008Schema";
      plan.MapType = "fmtMYSS";
    }
  } else if (source == TKind::MySQL && target == TKind::Oracle) {
    plan.MapType = "fmtMYOR";
  } else if (source == TKind::Oracle && target == TKind::SQLServer) {
    plan.MapType = "fmtORSS";
  } else if (source == TKind::Oracle && target == TKind::MySQL) {
    plan.MapType = "fmtORMY";
    plan.NonUniqueNamesAlert = true;
  } else if (source == TKind::SQLServer && target == TKind::Oracle) {
    plan.MapType = "fmtSSOR";
  } else if (source == TKind::SQLServer && target == TKind::MySQL) {
    // Objects without an owner on the MySQL side are treated as dbo, the mirror of the MySQL to
    // SQL Server case, where the source side gets it.
    plan.TargetEmptyOwnerIsDbo = true;
    plan.Owners = TConversionPlan::TOwners::Ignore;
    plan.NonUniqueNamesAlert = true;
    plan.MapType = "fmtSSMY";
  }
  return plan;
}

void ConvertSchema(TSchemaConvertContext& Context) {
  TSchemaCompareProject& project = *Context.Project;
  TSchema* source = project.SourceSchema();
  TSchema* target = project.TargetSchema();
  if (!source || !target)
    throw std::runtime_error("Schema conversion needs both a source and a target schema");
  if (TOptions* options = project.Options()) {
    // Cleared first, so that flags from an earlier run do not survive a change of target.
    options->AzureActive = false;
    options->Azure12Active = false;
    if (dynamic_cast<const TSQLSvrBaseSchema*>(target)) {
      options->AzureActive = VersionOf(*target) == V::svAZ;
      options->Azure12Active = VersionOf(*target) == V::svAZ12;
    }
  }
  const TBaseCompareOptions* compare =
      project.Options() ? project.Options()->GetCompareOptions() : nullptr;
  TConversionPlan plan =
      PlanSchemaConversion(*source, *target, compare && compare->CompareHigherFeatures);
  if (Stopping(Context))
    return;
  // Stands before the Convert test so that it also covers two MySQL schemas of the same version.
  // The alert goes on the present source, and PerformConvert copies the source's alerts to the new
  // schema.
  LowercaseNamesCheck(*source, *target, source->SchemaAlerts());
  if (!plan.Convert)
    return;

  if (plan.SourceEmptyOwnerIsDbo) {
    Context.SourceEmptyOwner = "dbo";
    Context.SrcEmptyOwnerActive = true;
  }
  if (plan.TargetEmptyOwnerIsDbo) {
    Context.TargetEmptyOwner = "dbo";
    Context.TgtEmptyOwnerActive = true;
  }
  // Keep leaves the IgnoreOwners value that the caller put in the context.
  if (plan.Owners != TConversionPlan::TOwners::Keep)
    Context.IgnoreOwners = plan.Owners == TConversionPlan::TOwners::Ignore;
  if (plan.NonUniqueNamesAlert)
    NonUniqueNamesAlert(Context, source->SchemaAlerts());
  // The map and the owner lists must be complete before PerformConvert, which passes the source's
  // map list to ConvertObjectProperties.
  LoadMap(*source, plan.MapType);
  // The test is for this exact name, so a fmtMYSS25 plan is not narrowed, even when LoadMap fell
  // back to the older table.
  if (plan.MapType == "fmtMYSS")
    NarrowToTargetLevel(*source, *target);
  if (plan.MapType == "fmtORMY")
    AddFirstMappedOwner(*source);
  if (plan.MapType == "fmtSSMY")
    AddSourceOwners(*source);

  // Taken now because PerformConvert replaces the project's source; the Oracle step and the
  // options below still need to know what it was.
  const std::string source_class = source->ClassName();
  const std::string target_class = target->ClassName();
  // Oracle has no FULLTEXT index of MySQL's kind (Oracle Text is a product of its own): each
  // one left behind is named.
  std::vector<std::string> lost;
  // Gathered from the old source while its full-text indexes can still be read. The messages are
  // added later, to the schema that replaces it.
  if (KindOf(*source) == TKind::MySQL && KindOf(*target) == TKind::Oracle)
    for (TObject* item : source->Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(item))
        for (TObject* index : table->FullTextIndexes())
          if (auto* fulltext = dynamic_cast<TMySQLFullTextIndex*>(index))
            lost.push_back(fmt::format(
                "FULLTEXT index {} on table {} has no Oracle form and is left out.",
                fulltext->IndexName, table->DisplayName()));
  PerformConvert(Context, plan.NewClassName, /*IsTarget=*/false);
  // PerformConvert returns quietly when asked to stop, and Converted is how this function learns
  // that a new source is in place.
  if (Stopping(Context) || !Context.Converted)
    return;
  for (const std::string& message : lost)
    if (TSchema* now = project.SourceSchema())
      now->SchemaAlerts().AddAlert(TErrorState::esWarning, "", message, -1, "", false);
  if (TSchema* now = project.SourceSchema();
      now && source_class.find("MySQL") != std::string::npos && KindOf(*target) == TKind::Oracle) {
    // The 30-byte limit applies only to a known version below 12.2: 11.2 has it, 12.2 and an empty
    // ServerVersion do not. Clashing index names are resolved in each case.
    const auto& oracle = static_cast<const TOracleSchema&>(*target);
    UniqueOracleIndexNames(*now,
                           !oracle.ServerVersion.empty() && oracle.MainServerVersion() < 12.2,
                           now->SchemaAlerts());
  }
  if (plan.ResetOptions) {
    // The options are fetched again after this call, and the original class names are written to
    // what Options() returns then, not to an object read earlier.
    project.OrvOptions();
    Context.Options = project.Options();
    if (TOptions* options = project.Options()) {
      options->SourceOriginalType = source_class;
      options->TargetOriginalType = target_class;
    }
  }
  TSchema* converted = project.SourceSchema();
  Context.SourceSchema = converted;

  // The regeneration writes with switches of its own (no comments, no batch separators) on a
  // copy, so that no option of the project changes.
  if (project.Options() && SchemaConvertServices().RegenerateDefinitions) {
    TOptions copy;
    copy.Assign(project.Options());
    if (TScriptOptions* script = copy.GetScriptOptions()) {
      script->AddComments = false;
      script->AddGO = false;
    }
    const TBaseCompareOptions* copy_compare = copy.GetCompareOptions();
    SchemaConvertServices().RegenerateDefinitions(*converted, project, copy,
                                                  copy_compare && copy_compare->No_Owner_Change);
  }
  converted->SchemaAlerts().AddAlert(
      TErrorState::esWarning, "Source Schema Conversion",
      "The source schema has been converted to match the target schema complexity level. Detail "
      "displayed for the source may not be a complete representation of the underlying schema",
      -1, "", false);
}

// Moves ownership item by item from the front, so the order is kept and From ends empty. Items
// already in To stay ahead of the new ones.
static void MoveList(TBaseList& From, TBaseList& To) {
  while (!From.Empty()) {
    std::unique_ptr<TObject> item = From.ExtractOwned(From.First());
    To.Add(std::move(item));
  }
}

// Builds a schema of the named class from the project's source or target and puts it in that one's
// place. Until the final Set call the project keeps its old schema, so an exception or a stop on
// the way discards only the new one.
void PerformConvert(TSchemaConvertContext& Context, const std::string& AClassName,
                    bool IsTarget) {
  TSchemaCompareProject& project = *Context.Project;
  const TClass* cls = FindClass(AClassName);
  std::unique_ptr<TObject> object = cls ? cls->Create() : nullptr;
  auto* created = dynamic_cast<TSchema*>(object.get());
  if (!created)
    throw std::runtime_error(fmt::format("Schema conversion: \"{}\" is no schema class",
                                         AClassName));
  // Ownership moves to a pointer of the narrower type; the dynamic_cast above has already proved
  // the static_cast valid.
  std::unique_ptr<TSchema> schema(static_cast<TSchema*>(object.release()));
  auto* new_sql = dynamic_cast<TSQLSvrBaseSchema*>(schema.get());
  if (auto* target_sql = dynamic_cast<TSQLSvrBaseSchema*>(project.TargetSchema()); new_sql &&
                                                                                  target_sql)
    new_sql->SetAllowMemoryBased(target_sql->AllowMemoryBased());
  if (Stopping(Context))
    return;
  TSchema* old = IsTarget ? project.TargetSchema() : project.SourceSchema();
  if (!old)
    throw std::runtime_error("Schema conversion: the project has no schema to convert");
  const bool both_sql = new_sql && dynamic_cast<TSQLSvrBaseSchema*>(old);
  const bool both_base = dynamic_cast<TBaseSchema*>(schema.get()) && dynamic_cast<TBaseSchema*>(old);
  // A target passes its mode on between any two TBaseSchema classes, a source only between two SQL
  // Server ones. Otherwise the new schema keeps its own default, though the old mode is still
  // passed to the conversion below.
  if (IsTarget ? both_base : both_sql)
    schema->InCompatMode = old->InCompatMode;
  // A conversion that stopped part way lacks every object after the one that failed: compared,
  // they would read as missing and be scripted as drops. The compare fails instead.
  if (!ConvertObjectProperties(old, schema.get(), old->InCompatMode, old->GetFuncMapList(),
                               &schema->SchemaAlerts())) {
    // The last alert recorded is taken as the reason. It has to be copied into the exception,
    // because the new schema and its alerts are destroyed when the exception leaves.
    const TAlertList& alerts = schema->SchemaAlerts();
    std::string why = alerts.Count() > 0 ? alerts.Items(alerts.Count() - 1)->Msg
                                         : "the target classes refused the schema";
    throw std::runtime_error(fmt::format("Schema conversion into {} failed: {}", AClassName, why));
  }
  schema->SchemaAlerts().AddList(&old->SchemaAlerts());
  // A SQL Server trigger of several events came across as one MySQL statement per event.
  if (dynamic_cast<TMySQLSchema*>(schema.get()) && KindOf(*old) == TKind::SQLServer)
    for (TObject* item : schema->Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(item))
        SplitTranslatedTriggers(table->Triggers());
  schema->OriginalSchemaLevel = old->SchemaLevel();
  schema->OriginalSchemaClass = &old->ClassType();
  schema->SortTables();

  const TKind old_kind = KindOf(*old);
  TSchema* other = IsTarget ? project.SourceSchema() : project.TargetSchema();
  // MySQL's default engine and character set have no counterpart in a SQL Server or Oracle schema,
  // so the new schema takes them from the MySQL schema on the other side.
  if ((old_kind == TKind::SQLServer || old_kind == TKind::Oracle) && other) {
    auto* new_my = dynamic_cast<TMySQLSchema*>(schema.get());
    auto* other_my = dynamic_cast<TMySQLSchema*>(other);
    if (new_my && other_my) {
      new_my->DefaultEngine = other_my->DefaultEngine;
      new_my->DefaultCharSet = other_my->DefaultCharSet;
    }
  }

  // A converted target takes over the dependency rows already found, without a new analysis or new
  // sorters. This path also leaves Context.Converted unchanged.
  if (IsTarget) {
    MoveList(old->ComplexDependencyList(), schema->ComplexDependencyList());
    MoveList(old->DependencyList(), schema->DependencyList());
    project.SetTargetSchema(std::move(schema), false);
    return;
  }

  if (auto* base = dynamic_cast<TBaseSchema*>(schema.get())) {
    // A new schema without an owner list of its own gets the old schema's. AllowSysSchema is
    // switched on before the old list is requested and stays on.
    std::unique_ptr<TStringList> list = base->GetSchemaList();
    if (!list || list->Text().empty()) {
      if (auto* old_base = dynamic_cast<TBaseSchema*>(old)) {
        old_base->AllowSysSchema = true;
        std::unique_ptr<TStringList> old_list = old_base->GetSchemaList();
        if (old_list)
          base->SchemasList = old_list->CommaText();
      }
    }
    try {
      // A supplied service replaces the built-in analysis entirely; the sorters below are made
      // after either of them.
      if (SchemaConvertServices().AnalyseDependencies) {
        SchemaConvertServices().AnalyseDependencies(*base, project);
      } else {
        const TLoadType kind = dynamic_cast<TMySQLSchema*>(base)    ? TLoadType::ltMySQL
                               : dynamic_cast<TOracleSchema*>(base) ? TLoadType::ltOracle
                                                                    : TLoadType::ltSQLServer;
        TComplexDependAnalysis analysis(kind);
        // A stopped analysis leaves the converted schema without its rows: the sorters are
        // still made, and the alert says why the order may be wrong.
        if (!analysis.Load(*base, project.Options(), project.MapList()))
          base->SchemaAlerts().AddAlert(
              TErrorState::esWarning, "Source Schema Conversion",
              fmt::format("The dependencies of the source schema, converted to {}, could not be "
                          "analysed: {}. Scripts may not order dependent objects correctly.",
                          base->ClassName(), analysis.ErrMsg()),
              -1, "", false);
      }
      // Both sorters read the same dependency rows, given as the first list for creating and as
      // the second for dropping. They hold pointers into this schema, which stay valid because the
      // final move passes on the owning pointer and not the object.
      base->SetCreateDependSorter(std::make_unique<TDependSorter3>(
          &base->ComplexDependencyList(), nullptr, &base->SchemaItemsList(),
          base->GetSchemaType()));
      base->SetDropDependSorter(std::make_unique<TDependSorter3>(
          nullptr, &base->ComplexDependencyList(), &base->SchemaItemsList(),
          base->GetSchemaType()));
    } catch (const std::exception& error) {
      // The comparison goes on; the scripts lose the dependency order, and the alert says so.
      base->SchemaAlerts().AddAlert(
          TErrorState::esWarning, "Source Schema Conversion",
          fmt::format("The dependencies of the source schema, converted to {}, could not be "
                      "analysed: {}. Scripts may not order dependent objects correctly.",
                      base->ClassName(), error.what()),
          -1, "", false);
    }
  }
  // Set only when a source conversion has run to its end, including one whose dependency analysis
  // failed with an alert.
  Context.Converted = true;
  project.SetSourceSchema(std::move(schema), false);
}

} // namespace orv
