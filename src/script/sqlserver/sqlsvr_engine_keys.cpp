// Keys, indexes and their dependants around a SQL Server column or key change: the foreign
// keys, defaults, rules, computed columns, indexes, constraints, full-text columns, XML and
// spatial indexes and change tracking that must be dropped before the change and re-created
// after it. Drop-side items hang on the target table, create-side items on the source table.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_engine_parts.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/routines.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_table.h"
#include "model/udt.h"

#include <fmt/format.h>

#include <exception>

namespace orv {

using D = TDescription;

namespace {

// True for primary and secondary XML indexes alike, so code that must tell them apart has to test
// IsSecondaryXML first.
bool IsXMLIndex(const TIndex& Index) {
  return Index.IndexType == TIndexType::itPXML || Index.IndexType == TIndexType::itXML;
}

bool IsSecondaryXML(const TIndex& Index) {
  const auto* index = dynamic_cast<const TSQL2005Index*>(&Index);
  return IsXMLIndex(Index) && index && !index->XMLSecondaryType.empty();
}

// Accepts a null table, which lets DropAndRecreateKey and ProtectIndexDependents pass on a source
// table that was not found.
TFullTextIndex* FirstFullText(const TBaseTable* Table) {
  return Table && !Table->FullTextIndexes().Empty()
             ? dynamic_cast<TFullTextIndex*>(Table->FullTextIndexes().Get(0))
             : nullptr;
}

// A table that is not a TSQL2008Table counts as not versioned. For a versioned one,
// DropAndRecreateKey queues no index rows on either side.
bool SystemVersioned(const TBaseTable* Table) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Table);
  return table && table->TemporalType == 2;
}

} // namespace

// IgnoreNCase decides whether Id and ID are one column. Column lists and included columns both go
// through here, so they follow the same rule.
bool TSQLSvr_MakeScriptEngine::SameColumnName(const std::string& A, const std::string& B) const {
  return IgnoreNCase ? AnsiLowerCase(A) == AnsiLowerCase(B) : A == B;
}

// Names from the list are reduced to plain form before the comparison, but Name is taken as it is,
// so callers must pass it without quotes.
bool TSQLSvr_MakeScriptEngine::ListNamesColumn(const TBaseList& Columns,
                                               const std::string& Name) const {
  for (TObject* object : Columns)
    if (const auto* column = dynamic_cast<const TBaseColumn*>(object);
        column && SameColumnName(TSqlPlainName(column->ColName), Name))
      return true;
  return false;
}

bool TSQLSvr_MakeScriptEngine::IndexUsesColumn(const TIndex& Index,
                                               const std::string& Name) const {
  // Each index answers for itself, by whole column names: [id] is no part of [order_id].
  if (ListNamesColumn(Index.Columns(), Name))
    return true;
  // Included columns tie an index to the column as firmly as key columns do: SQL Server refuses to
  // drop or alter a column that an index still includes.
  if (const auto* index = dynamic_cast<const TSQL2005Index*>(&Index))
    for (int i = 0; i < index->Included().Count(); ++i)
      if (SameColumnName(TSqlPlainName(index->Included()[i]), Name))
        return true;
  return false;
}

void TSQLSvr_MakeScriptEngine::AlertSkipped(const std::string& Operation,
                                            const TBasicObject* Object,
                                            const std::exception* Error) {
  if (FScripter)
    AlertStepFailed(*FScripter, Object, Operation, Error);
}

// ---- DropAndRecreateKey ---------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::DropAndRecreateKey(TColumn* TgtCol, TColumn* SrcCol,
                                                  TBaseObject* SrcTable, TBaseObject* TgtTable,
                                                  TKeyRecreateRequest Request) {
  // Queues everything that stands in the way of changing TgtCol, and what must come back
  // afterwards. The steps only add rows; the Request flags decide which steps run and whether each
  // has a create side. DropOnly may be switched on along the way, so later steps must read the
  // flag and not assume the caller's value.
  if (!TgtCol || !FScripter)
    return;
  // The table recorded on the column wins; TgtTable is only the fallback when InTable is null.
  auto* table = dynamic_cast<TBaseTable*>(TgtCol->InTable ? TgtCol->InTable : TgtTable);
  if (!table)
    return;
  TScriptManager& m = *FScripter;
  TDependSorter2* drop = m.DependSortDrop();
  TDependSorter2* create = m.DependSortCreate();
  const std::string& name = TgtCol->ColName;
  auto* source = dynamic_cast<TBaseTable*>(SrcTable);
  // 1. The source side; without a source column the column is only dropped.
  if (!Request.DropOnly) {
    // The lookup runs only when something may be re-created. With DropOnly set by the caller,
    // source stays whatever SrcTable gave, possibly null, and later steps have to test it.
    if (!source)
      source = dynamic_cast<TBaseTable*>(LocateSrcTable(table));
    if (!SrcCol && source)
      SrcCol = FindCol(TgtCol, source);
    // Nothing can be restored for a column the source does not have, so the request turns into a
    // pure drop for the steps below.
    if (!SrcCol)
      Request.DropOnly = true;
  }
  // 2. The table's own foreign keys over the column.
  for (TObject* object : table->ForeignKeys()) {
    auto* fk = dynamic_cast<TForeignKey*>(object);
    if (!fk || !(Request.AllItems || ListNamesColumn(fk->Columns(), name)))
      continue;
    // The drop does not depend on the source, but the create does: a key without a counterpart
    // there is dropped for good.
    ProtectDrop(drop, fk, table, D::tdDropRefFK);
    if (!Request.DropOnly && source)
      if (TForeignKey* key = FindTableFK(fk, source))
        ProtectCreate(create, key, source, D::tdCreateRefFK);
  }
  // Looked up again because SrcCol may still be null here, for example when the caller asked for
  // DropOnly but passed a source table.
  TColumn* match = source ? FindCol(TgtCol, source) : nullptr;
  // 3. The default.
  if (!TgtCol->DefaultValue.empty()) {
    // A leading bracket selects a separate path: [df_zero] goes here, ((0)) to the other branch.
    // On this path KeepDefaultAndRule is not consulted, and the create needs a source default that
    // starts with a bracket too.
    if (TgtCol->DefaultValue.front() == '[') {
      ProtectDrop(drop, TgtCol, table, D::tdDropDefault);
      if (!Request.DropOnly && match && !match->DefaultValue.empty() &&
          match->DefaultValue.front() == '[')
        ProtectCreate(create, match, source, D::tdBindDefault);
    } else {
      // Keeping the default applies only while the column itself stays; with DropOnly it is
      // dropped even if KeepDefaultAndRule is set, since a column can't be dropped while a default
      // hangs on it.
      if (!(Request.KeepDefaultAndRule && !Request.DropOnly))
        ProtectDrop(drop, TgtCol, table, D::tdDropDefault);
      if (!(Request.AllItems || Request.DropOnly || Request.KeepDefaultAndRule) && match)
        ProtectCreate(create, match, source, D::tdBindDefault);
    }
  }
  // 4. Computed columns over it.
  if (Request.WithComputedColumns)
    RecreateComputedColumns(name, table, true, Request.AllItems);
  // 5. The rule.
  if (!TgtCol->RuleName.empty()) {
    // Follows the same keep rule as the default above: KeepDefaultAndRule spares the rule unless
    // the column is only being dropped.
    if (!(Request.KeepDefaultAndRule && !Request.DropOnly))
      ProtectDrop(drop, TgtCol, table, D::tdDropRule);
    if (!(Request.DropOnly || Request.KeepDefaultAndRule) && match)
      ProtectCreate(create, match, source, D::tdCreateRule);
  }
  // 6. The target's indexes over it.
  const bool versioned = SystemVersioned(table);
  if (Request.AllItems || Request.DropOnly || Request.WithIndexes) {
    const auto* memory = dynamic_cast<const TSQL2008Table*>(table);
    const bool memory_opt = memory && memory->IsMemoryOpt;
    // SQL Server removes secondary XML indexes together with their primary. In the order secondary
    // A, primary, secondary B, A gets its own drop row, the primary gets one, and B gets none
    // because it would already be gone.
    bool primary_xml_seen = false;
    bool azure_alerted = false;
    for (int i = 0; i < table->Indexes().Count(); ++i) {
      auto* index = table->Indexes().As<TIndex>(i);
      if (!index || !(Request.AllItems || IndexUsesColumn(*index, name)))
        continue;
      // On a memory-optimized table the first index in the list is passed over, and on a versioned
      // table all of them are.
      if ((memory_opt && i == 0) || versioned)
        continue;
      D phase = D::tdNone;
      if (index->IsPK()) {
        // Foreign keys in other tables that point at this key are handled even when KeepPK leaves
        // the key itself in place.
        if (FTargetSchema)
          ProtectReferencingFKs(&FTargetSchema->Tables(), table, index->IndexName(), 1, false);
        if (!Request.KeepPK) {
          if (dynamic_cast<const TSQLAzureTable*>(table)) {
            // The alert is raised once per call. The phase stays tdNone, so neither the key nor
            // its dependants get rows.
            if (!azure_alerted)
              m.AddAlert(TErrorState::esBad, "Cannot Drop PK",
                         fmt::format("Cannot drop Primary Key on Azure Table {}",
                                     table->DisplayName()),
                         -1, "", false);
            azure_alerted = true;
          } else {
            phase = D::tdDropPK;
          }
        }
      } else if (IsSecondaryXML(*index)) {
        if (!primary_xml_seen)
          phase = D::tdDropSecXMLIndex;
      } else if (IsXMLIndex(*index)) {
        phase = D::tdDropXMLIndex;
        primary_xml_seen = true;
      } else {
        phase = D::tdDropIndex;
      }
      // Skipping here also skips the dependants, so a kept primary key does not pull down its XML,
      // spatial or full-text indexes.
      if (phase == D::tdNone)
        continue;
      ProtectDrop(drop, index, table, phase);
      // Acts only for an index of type itPrimary; for other indexes the call returns at once.
      ProtectIndexDependents(index, table, Request.KeepPK, Request.DropOnly);
    }
  }
  // 7. The source's indexes over it.
  if ((!Request.DropOnly || Request.WithIndexes) && !Request.AllItems && source && !versioned) {
    // Source indexes are matched by the target column's name and not by the target's indexes, so
    // one that is new in the source gets a create row as well.
    for (TObject* object : source->Indexes()) {
      auto* index = dynamic_cast<TIndex*>(object);
      if (!index || !IndexUsesColumn(*index, name))
        continue;
      // The order of the tests matters: the key comes first, and secondary XML before the general
      // XML test, which would also accept it. A secondary index is created only if it can be found
      // in its own source table.
      D phase = D::tdCreateTableItem;
      if (index->IsPK())
        phase = D::tdCreateTablePK;
      else if (IsSecondaryXML(*index))
        phase = XMLIndexPosition(index, nullptr) >= 0 ? D::tdCreateSecXMLIndex : D::tdNone;
      else if (IsXMLIndex(*index))
        phase = D::tdCreatePXMLIndex;
      if (phase != D::tdNone)
        ProtectCreate(create, index, source, phase);
    }
  }
  // 8. Its full-text columns.
  const auto fulltext_columns = [&](TBaseTable* Owner, bool Drop) {
    // Column names are compared exactly here, whatever IgnoreNCase says. The two flags set below
    // tell PruneFullTextColumnItems that there may be column rows to remove; without them it
    // returns at once.
    TFullTextIndex* fti = FirstFullText(Owner);
    if (!fti)
      return;
    for (TObject* object : fti->FullTextColumns()) {
      auto* column = dynamic_cast<TFullTextColumn*>(object);
      if (!column || column->ColName != name)
        continue;
      if (Drop) {
        m.NewDropScript(column, Owner, D::tdDropFullTextIndexCol);
        FHasFTIColDrop = true;
      } else {
        m.NewCreateScript(column, Owner, D::tdCreateFullTextIndexCol);
        FHasFTIColCreate = true;
      }
    }
  };
  fulltext_columns(table, true);
  // A null source yields no full-text index and so no create rows.
  fulltext_columns(source, false);
  // 9. Keys and checks over the column, then the table's schema-bound dependants once a run.
  if (!Request.NoDependents)
    RecreateKeyDependents(TgtCol, table, source, Request.DropOnly, true);
  // The order of this condition counts: with NoTableLevel set the table is not entered in the set,
  // so a later call without the flag still does the table-level work.
  if (!Request.NoTableLevel && FCheckedTableLevelTargets.insert(table).second) {
    RecreateDependentSchemaBoundViews(table);
    CheckForSchemaBoundPermDrops();
  }
}

// ---- Computed columns -----------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::RecreateComputedColumns(const std::string& ColumnName,
                                                       TBaseTable* Table, bool WithKeys,
                                                       bool AllItems) {
  // Drops the computed columns whose expression names ColumnName and brings them back from the
  // source, since SQL Server won't change a column that a computed column reads.
  // DropAndRecreateKey calls this, and with WithKeys it is called back for each column dropped
  // here.
  if (!Table || !FScripter)
    return;
  // The quotes are part of the search text, so a search for [id] does not hit [order_id]. Both
  // sides are lowercased.
  const std::string needle = TSqlQuoteIdent(AnsiLowerCase(ColumnName));
  // Most tables have no computed column over the name: the source table is looked for only
  // when one does.
  bool any = false;
  for (TObject* object : Table->Columns())
    if (const auto* column = dynamic_cast<const TColumn*>(object); column && column->Computed &&
        AnsiLowerCase(column->ComputedValue()).find(needle) != std::string::npos) {
      any = true;
      break;
    }
  if (!any)
    return;
  auto* source = dynamic_cast<TBaseTable*>(LocateSrcTable(Table));
  // Without a separate source table there is nothing to re-create from, so the computed columns
  // are not dropped either.
  if (!source || source == Table)
    return;
  TScriptManager& m = *FScripter;
  const auto* schema = dynamic_cast<const TBaseSchema*>(FTargetSchema);
  // Tests for another column, a user-defined type or a function in the expression by plain
  // substring, without quotes: a column id is found in [paid]. It is looser than the quoted
  // needle, which is tested first. The column itself is excluded so that it can't vouch for
  // itself.
  const auto mentions_known_name = [&](const std::string& Lower, const TColumn& Self) {
    const auto names_in = [&](const TBaseList& List) {
      for (TObject* object : List)
        if (const auto* named = dynamic_cast<const TBaseObject*>(object);
            named && !named->GetName().empty() &&
            Lower.find(AnsiLowerCase(named->GetName())) != std::string::npos)
          return true;
      return false;
    };
    for (TObject* object : Table->Columns())
      if (const auto* other = dynamic_cast<const TColumn*>(object);
          other && other != &Self && !other->ColName.empty() &&
          Lower.find(AnsiLowerCase(other->ColName)) != std::string::npos)
        return true;
    return schema && (names_in(schema->UDTs()) || names_in(schema->Functions()));
  };
  for (TObject* object : Table->Columns()) {
    auto* column = dynamic_cast<TColumn*>(object);
    if (!column || !column->Computed)
      continue;
    const std::string expression = AnsiLowerCase(column->ComputedValue());
    if (expression.find(needle) == std::string::npos || !mentions_known_name(expression, *column))
      continue;
    // Each drop is paired with a table-level row on the target, and each re-create below with one
    // on the source side.
    ProtectDrop(m.DependSortDrop(), column, Table, D::tdDropColumn);
    m.NewScript(nullptr, nullptr, Table, Table, D::tdUpdateTableDrops, D::tdNone, false);
    // With AllItems the column is only dropped here. The same happens when the source has no
    // matching column.
    TColumn* again = AllItems ? nullptr : FindCol(column, source);
    if (again) {
      ProtectCreate(m.DependSortCreate(), again, source, D::tdCreateColumn);
      m.NewScript(source, source, nullptr, Table, D::tdNone, D::tdUpdateTableCreates, false);
    }
    // Indexes and keys over the computed column must go before it does. SrcCol and SrcTable are
    // null, so the callee finds them itself. A column that comes back asks for its indexes
    // explicitly; one that does not is covered by DropOnly.
    if (WithKeys)
      DropAndRecreateKey(column, nullptr, nullptr, Table,
                         {.DropOnly = !again, .WithIndexes = again != nullptr});
  }
}

// ---- Constraints over a column --------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::RecreateKeyDependents(TBasicObject* Column,
                                                     TBaseObject* TargetTable,
                                                     TBaseObject* SourceTable, bool DropOnly,
                                                     bool ByColumn) {
  // Covers key constraints and check constraints of the target table. Column may be null, or
  // something other than a TColumn: then nothing can be matched by column, and only the DropOnly
  // path has any effect.
  auto* table = dynamic_cast<TBaseTable*>(TargetTable);
  if (!table || !FScripter)
    return;
  try {
    TDependSorter2* drop = FScripter->DependSortDrop();
    TDependSorter2* create = FScripter->DependSortCreate();
    auto* source = dynamic_cast<TBaseTable*>(SourceTable);
    const auto* column = dynamic_cast<const TColumn*>(Column);
    const std::string name = column ? column->ColName : std::string();
    const auto* filestream = dynamic_cast<const TSQL2008Table*>(table);
    const std::string guid_column =
        filestream && filestream->HasFileStream() ? filestream->FindUniqIdentInCols() : "";
    // Looks up the counterpart by constraint name alone, not by columns. A null list gives null,
    // which stands for a missing source table, and then only the drop is queued.
    const auto source_named = [&](const TBaseList* List, const std::string& Wanted) -> TConstraint* {
      if (!List)
        return nullptr;
      for (TObject* object : *List)
        if (auto* c = dynamic_cast<TConstraint*>(object); c && SameText(c->ConstraintName, Wanted))
          return c;
      return nullptr;
    };
    for (TObject* object : table->Constraints()) {
      auto* constraint = dynamic_cast<TConstraint*>(object);
      if (!constraint)
        continue;
      // SQL Server requires a unique constraint on the ROWGUIDCOL column of a table with
      // FILESTREAM data, so the constraint on that column is left in place.
      if (constraint->ConstraintType == TConstraintType::ctUnique && !guid_column.empty() &&
          guid_column.find(constraint->DisplayColumns(&constraint->Columns(), true, false)) !=
              std::string::npos)
        continue;
      const bool uses = column && ListNamesColumn(constraint->Columns(), name);
      if (DropOnly) {
        // With ByColumn and a column, only constraints using that column go. If either is missing,
        // DropOnly takes the remaining constraints of the list as well.
        if (uses || !ByColumn || !column) {
          ProtectDrop(drop, constraint, table, D::tdDropConstraint);
          DropConstraintExtProps(constraint, table);
        }
      } else if (ByColumn && uses) {
        ProtectDrop(drop, constraint, table, D::tdDropConstraint);
        // The create needs a constraint of the same name in the source; without one the target's
        // constraint is dropped and stays away.
        if (TConstraint* again =
                source_named(source ? &source->Constraints() : nullptr, constraint->ConstraintName))
          ProtectCreate(create, again, source, D::tdCreateTableItem);
      }
    }
    // Checks are matched through the column, so without one none of them is touched.
    if (!column)
      return;
    std::string needle = TSqlQuoteIdent(name);
    if (IgnoreNCase)
      needle = AnsiLowerCase(needle);
    for (TObject* object : table->CheckConstraints()) {
      auto* check = dynamic_cast<TConstraint*>(object);
      if (!check)
        continue;
      // A check is matched by the text of its clause, not by a column list. Both sides are
      // lowercased, so here case never separates two names. Without ByColumn the text is not
      // tested and the check is taken as it comes.
      if (ByColumn && AnsiLowerCase(check->CheckClause).find(AnsiLowerCase(needle)) ==
                          std::string::npos)
        continue;
      ProtectDrop(drop, check, table, D::tdDropConstraint);
      if (!DropOnly)
        if (TConstraint* again =
                source_named(source ? &source->CheckConstraints() : nullptr, check->ConstraintName))
          ProtectCreate(create, again, source, D::tdCreateTableItem);
      DropConstraintExtProps(check, table);
    }
  } catch (const std::exception& error) {
    // A failure leaves the remaining constraints unhandled and is reported as an alert, so the
    // walk over other objects can go on.
    AlertSkipped("Protecting the keys and checks", table, &error);
  }
}

// Extended properties are found by the constraint's name in OwnerName, because they sit in the
// table's own property list and not on the constraint.
void TSQLSvr_MakeScriptEngine::DropConstraintExtProps(TBasicObject* Constraint,
                                                      TBaseTable* Table) {
  const auto* constraint = dynamic_cast<const TConstraint*>(Constraint);
  if (!constraint || !Table || !FScripter)
    return;
  for (TObject* object : Table->Properties())
    if (auto* property = dynamic_cast<TExtendedProperty*>(object);
        property && SameText(property->OwnerName, constraint->ConstraintName))
      FScripter->NewDropScript(property, Table, D::tdDropProperty);
}

// ---- Dependants of a primary key ------------------------------------------------------------

int TSQLSvr_MakeScriptEngine::XMLIndexPosition(const TIndex* Index, const TBaseTable* Table) {
  // Returns the position in the table's full index list, not among XML indexes only, so the result
  // can be used directly on Indexes(). For a primary key, a plain index and an XML index with the
  // wanted name, that is 2. Not found, or no table, gives -1.
  if (!Index)
    return -1;
  // A null Table means the source counterpart of the index's own table.
  if (!Table)
    Table = dynamic_cast<const TBaseTable*>(LocateSrcTable(Index->InTableView));
  if (!Table)
    return -1;
  for (int i = 0; i < Table->Indexes().Count(); ++i)
    if (const auto* other = Table->Indexes().As<TIndex>(i);
        other && IsXMLIndex(*other) && SameText(other->IndexName(), Index->IndexName()))
      return i;
  return -1;
}

// Queues what SQL Server ties to a primary key, which must go before the key can.
// DropAndRecreateKey passes KeepPK and DropOnly as the two flags. Either one suppresses the
// creates for XML and spatial indexes, while their drops are queued regardless.
void TSQLSvr_MakeScriptEngine::ProtectIndexDependents(TIndex* Index, TBaseObject* Table,
                                                      bool KeepA, bool KeepB) {
  if (!Index || Index->IndexType != TIndexType::itPrimary || !FScripter)
    return;
  auto* owner = dynamic_cast<TSQLTable*>(Index->InTableView);
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!owner || !table)
    return;
  TScriptManager& m = *FScripter;
  auto* source = dynamic_cast<TBaseTable*>(LocateSrcTable(owner));
  const bool keep = KeepA || KeepB;
  // 1. A full-text index keyed on the primary key goes with it.
  auto* owner_fti = dynamic_cast<TSQLFullTextIndex*>(FirstFullText(owner));
  // Only a full-text index whose UniqueIndex is exactly this key is affected; one keyed on another
  // unique index can stay.
  if (owner_fti && owner_fti->UniqueIndex == Index->IndexName()) {
    auto* table_fti = dynamic_cast<TSQLFullTextIndex*>(FirstFullText(table));
    TFullTextIndex* source_fti = FirstFullText(source);
    // If the given table has no keyed full-text index, only a create from the owner's is queued.
    // Otherwise the table's index is dropped, and it comes back only if a separate source table
    // has one.
    if (!table_fti || table_fti->UniqueIndex.empty()) {
      m.NewCreateScript(owner_fti, owner, D::tdCreateFullTextIndex);
    } else if (source && source != owner && source_fti) {
      m.NewDropScript(table_fti, table, D::tdDropFullTextIndex);
      m.NewCreateScript(source_fti, source, D::tdCreateFullTextIndex);
    } else {
      m.NewDropScript(table_fti, table, D::tdDropFullTextIndex);
    }
  }
  // 3. Change tracking needs the primary key.
  if (const auto* tracked = dynamic_cast<const TSQL2008Table*>(table);
      tracked && (tracked->ChangesTrack || tracked->ChangesTrackColumn))
    m.NewScript(table, table, table, table, D::tdDropTblChange, D::tdNone, false);
  // 4. XML and spatial indexes hang on the primary key.
  TDependSorter2* drop = m.DependSortDrop();
  TDependSorter2* create = m.DependSortCreate();
  const auto source_index = [&](const TIndex& Of) -> TIndex* {
    // The search falls back to a lookup of its own when source is null, so a position alone is not
    // enough: source is tested again before it is used.
    const int position = XMLIndexPosition(&Of, source);
    return position >= 0 && source ? source->Indexes().As<TIndex>(position) : nullptr;
  };
  bool primary_seen = false;
  for (TObject* object : owner->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(object);
    if (!index)
      continue;
    if (IsSecondaryXML(*index)) {
      // A secondary index listed after its primary needs no drop of its own, as it goes with the
      // primary. Its create row is still requested below, because re-creating the primary does not
      // bring it back.
      if (!primary_seen)
        ProtectDrop(drop, index, table, D::tdDropSecXMLIndex);
      if (!keep)
        if (TIndex* again = source_index(*index))
          ProtectCreate(create, again, source, D::tdCreateSecXMLIndex);
    } else if (IsXMLIndex(*index)) {
      ProtectDrop(drop, index, table, D::tdDropXMLIndex);
      if (!keep)
        if (TIndex* again = source_index(*index))
          ProtectCreate(create, again, source, D::tdCreatePXMLIndex);
      // Set only after the primary was handled, so secondary indexes listed earlier still get
      // their own drop.
      primary_seen = true;
    } else if (index->IndexType == TIndexType::itSpatial) {
      ProtectDrop(drop, index, table, D::tdDropSpatialIndex);
      // XMLIndexPosition ignores spatial indexes, so the counterpart is searched here by type and
      // name.
      if (!keep && source)
        for (TObject* s : source->Indexes())
          if (auto* again = dynamic_cast<TIndex*>(s);
              again && again->IndexType == TIndexType::itSpatial &&
              SameText(again->IndexName(), index->IndexName())) {
            // The first match ends the search, so one target index leads to at most one create
            // row.
            ProtectCreate(create, again, source, D::tdCreateTableItem);
            break;
          }
    }
  }
}

// ---- User-defined types of a table's columns ------------------------------------------------

void TSQLSvr_MakeScriptEngine::AddNeededColumnUDTs(TBaseObject* Table) {
  // Unbinds the user-defined types of the table's columns on the target and binds them again from
  // the source, finding them through one name map per schema.
  auto* table = dynamic_cast<TBaseTable*>(Table);
  if (!table || !FScripter)
    return;
  try {
    // The maps are members and outlive the call, so a run over many tables builds each only once.
    // They are rebuilt when the schema pointer changes; a type added to the same schema object
    // afterwards is not seen.
    const auto index_of = [](TSchema* Schema, std::unordered_map<std::string, TUDT*>& Index,
                             const TSchema*& Built) {
      if (Built == Schema)
        return;
      Index.clear();
      // Recorded before the cast, so a schema that is no TBaseSchema leaves an empty map and is
      // not tried again.
      Built = Schema;
      if (auto* schema = dynamic_cast<TBaseSchema*>(Schema))
        for (TObject* object : schema->UDTs())
          if (auto* udt = dynamic_cast<TUDT*>(object))
            Index.emplace(AnsiLowerCase(udt->GetOwner() + "." + udt->GetName()), udt);
    };
    index_of(FTargetSchema, FTargetUDTs, FTargetUDTsOf);
    index_of(FSourceSchema, FSourceUDTs, FSourceUDTsOf);
    for (TObject* object : table->Columns()) {
      const auto* column = dynamic_cast<const TColumn*>(object);
      if (!column || column->UDTType == -1)
        continue;
      // This key must be formed just as in the map: owner dbo and type Phone give dbo.phone on
      // both sides. A change to one place without the other would make the lookups miss.
      const std::string full = AnsiLowerCase(column->UDTOwner + "." + column->GetDataType());
      auto target = FTargetUDTs.find(full);
      // A type the target does not know has nothing to unbind, and then no rebind is queued for it
      // either.
      if (target == FTargetUDTs.end())
        continue;
      FScripter->NewScript(nullptr, nullptr, target->second, target->second, D::tdUnBindUDT,
                           D::tdNone, false);
      // The rebind depends on the source having the type; if it lacks it, only the unbind row
      // remains.
      if (auto source = FSourceUDTs.find(full); source != FSourceUDTs.end())
        FScripter->NewScript(source->second, source->second, nullptr, nullptr, D::tdNone,
                             D::tdReBind, false);
    }
  } catch (const std::exception& error) {
    AlertSkipped("Rebinding the column types", table, &error);
  }
}

} // namespace orv
