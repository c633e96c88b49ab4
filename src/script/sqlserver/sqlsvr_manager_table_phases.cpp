// The SQL Server script manager's table phases: the column changes of altered tables, the drop
// and re-creation of a table's triggers, indexes, keys, checks, permissions, extended
// properties and full-text indexes, defaults and rules, the temporary alteration of columns
// over a user-defined type or an XML schema collection, and the creation of single sub-items.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_2005_table_script.h"
#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/sqlsvr_udt_script.h"
#include "script/sqlserver/sqlsvr_view_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/database_properties.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/role.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/view.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace orv {

using D = TDescription;

namespace {

/// The table or view an index, constraint, key, column or trigger belongs to.
TBaseObject* OwnerOfItem(const TBasicObject* Item) {
  if (const auto* index = dynamic_cast<const TIndex*>(Item))
    return index->InTableView;
  if (const auto* constraint = dynamic_cast<const TConstraint*>(Item))
    return constraint->InTable;
  if (const auto* key = dynamic_cast<const TForeignKey*>(Item))
    return key->FKTable;
  if (const auto* column = dynamic_cast<const TColumn*>(Item))
    return column->InTable;
  return nullptr;
}

// A null item gives a null column, so callers can pass the missing side of a change (no source on
// a drop, no target on an add) without testing it first.
const TColumn* ColumnOf(const TObject* Item) { return dynamic_cast<const TColumn*>(Item); }

} // namespace

// ---- Column changes of one table --------------------------------------------------------------

void TSQLScriptManager::DescribeTableItems(TBaseList& Alter, TBaseObject* SourceTable,
                                           TBaseObject* TargetTable) {
  // An empty list returns before ClearAllScripts, so sections filled earlier stay as they are. A
  // list with entries does reach that call, even when none of its changes turns out to belong to
  // this table.
  if (Alter.Empty())
    return;
  const TBaseTableOptions* tableOptions = FOptions ? FOptions->GetTableOptions() : nullptr;
  const bool byName = tableOptions && tableOptions->SortColumnsBy == TSortColumnsBy::scColumnName;
  const auto* scriptOptions =
      dynamic_cast<const TScriptOptions*>(FOptions ? FOptions->GetScriptOptions() : nullptr);
  // Decides how added columns are written: one DescribeColumnIndAdd call per column when set, or
  // one DescribeColumnAdd call for all of a group's columns when not. Null options count as not
  // set.
  const bool individually = scriptOptions && scriptOptions->ScriptColumnsIndividually;

  // The list holds the column changes of every table the script alters; a call writes one
  // table's. Only the changes of that table's groups leave the list, so a script that alters
  // thousands of tables does not sort and move every table's changes for each of them. The
  // others stay in their order, which gives the same sorted order when their turn comes.
  const auto ofThisTable = [&](const TChangeItem& Item) {
    // A change belongs to the table if either side points to it, because an add or a drop may know
    // only one of the two. The null tests keep a missing table from matching a change that also
    // lacks one.
    return (Item.TgtTable && TargetTable && Item.TgtTable == TargetTable) ||
           (Item.SrcTable && SourceTable && Item.SrcTable == SourceTable);
  };
  // Action is 1 for an add, 2 for an alter and 3 for a drop. A dropped column exists only in the
  // target, so drops are grouped by the target table and the other two by the source table.
  const auto groupTable = [](const TChangeItem& Item) {
    return Item.Action == 3 ? Item.TgtTable : Item.SrcTable;
  };
  // The first pass collects the (action, table) pairs this table takes part in, and the second
  // takes every change with such a pair. A whole group therefore leaves the list together, even a
  // change that ofThisTable alone would not have matched.
  std::set<std::pair<int, const TBaseTable*>> groups;
  for (TObject* object : Alter)
    if (const auto* item = static_cast<const TChangeItem*>(object); ofThisTable(*item))
      groups.emplace(item->Action, groupTable(*item));
  // The pointers are gathered before anything is extracted, because ExtractOwned removes entries
  // from the very list this loop walks. Extraction then moves ownership into items, so the changes
  // are freed when this call ends.
  std::vector<TObject*> taken;
  for (TObject* object : Alter)
    if (const auto* item = static_cast<const TChangeItem*>(object);
        groups.count({item->Action, groupTable(*item)}))
      taken.push_back(object);
  std::vector<std::unique_ptr<TObject>> items;
  items.reserve(taken.size());
  for (TObject* object : taken)
    items.push_back(Alter.ExtractOwned(object));

  // Drops first, then alters, then adds; alters and adds by column position (or name).
  std::stable_sort(items.begin(), items.end(), [&](const auto& A, const auto& B) {
    const auto* a = static_cast<const TChangeItem*>(A.get());
    const auto* b = static_cast<const TChangeItem*>(B.get());
    // A higher action sorts first, which gives 3, 2, 1. Dropping before adding lets a new column
    // take over a name that a dropped one still holds.
    if (a->Action != b->Action)
      return a->Action > b->Action;
    // Drops compare as equal, so the stable sort leaves them in the order in which the list held
    // them.
    if (a->Action == 3)
      return false;
    const TColumn* sa = ColumnOf(a->SrcItem);
    const TColumn* sb = ColumnOf(b->SrcItem);
    if (!sa || !sb)
      return false;
    if (byName)
      return CompareText(sa->ColName, sb->ColName) < 0;
    return sa->ColPos < sb->ColPos;
  });

  ClearAllScripts();
  bool header = false;
  // Each round picks the first change left, pulls its whole group out of items and writes it.
  // Moved entries stay behind as null pointers, which is why the search tests object first. The
  // change found is itself a member of its group, so every round removes at least one and the loop
  // ends.
  for (;;) {
    auto firstAt = std::find_if(items.begin(), items.end(), [&](const auto& object) {
      return object && ofThisTable(*static_cast<const TChangeItem*>(object.get()));
    });
    if (firstAt == items.end())
      return;
    const auto* first = static_cast<const TChangeItem*>(firstAt->get());
    const int action = first->Action;
    TBaseTable* table = groupTable(*first);
    std::vector<std::unique_ptr<TObject>> group;
    // Collects the source columns of an add group so that they can go into a single statement. It
    // stays empty for alters, for drops and when columns are scripted individually.
    TList added;
    for (auto& object : items) {
      auto* item = static_cast<TChangeItem*>(object.get());
      if (!item || item->Action != action || groupTable(*item) != table)
        continue;
      if (action == 1 && !individually && item->SrcItem)
        added.Add(item->SrcItem);
      group.push_back(std::move(object));
    }
    // Computed columns may name the others: their drops go first, their adds and alters last.
    std::vector<std::unique_ptr<TObject>> ordered;
    std::vector<std::unique_ptr<TObject>> computedLast;
    // Inserting at the front reverses the computed drops: if the list holds c1 then c2, they are
    // dropped as c2, c1. Adds and alters of computed columns keep their order and go to
    // computedLast instead.
    std::vector<std::unique_ptr<TObject>> computedFirst;
    for (auto& object : group) {
      auto* item = static_cast<TChangeItem*>(object.get());
      const TColumn* source = ColumnOf(item->SrcItem);
      const TColumn* target = ColumnOf(item->TgtItem);
      const bool computed = (source && source->Computed) || (target && target->Computed);
      if (!computed)
        ordered.push_back(std::move(object));
      else if (action == 3)
        computedFirst.insert(computedFirst.begin(), std::move(object));
      else
        computedLast.push_back(std::move(object));
    }
    // The group is rebuilt from the three lists. For a drop computedLast is empty, and for an add
    // or alter computedFirst is empty, so the same three loops serve every action.
    group.clear();
    for (auto& object : computedFirst)
      group.push_back(std::move(object));
    for (auto& object : ordered)
      group.push_back(std::move(object));
    for (auto& object : computedLast)
      group.push_back(std::move(object));

    std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(table);
    // Remembers where this group's text will begin in the manager's script, so that the header can
    // be put in front of it once it is known that the group wrote something.
    const int position = Script().Count();
    for (auto& object : group) {
      if (!writer)
        break;
      auto* item = static_cast<TChangeItem*>(object.get());
      writer->ClearAllScript();
      if (action == 1) {
        if (individually) {
          writer->DescribeColumnIndAdd(dynamic_cast<TColumn*>(item->SrcItem));
          RecreateExtendedProperties(item->SrcItem, table);
        } else if (!added.Empty()) {
          // The first change of the group writes all the collected columns and then empties the
          // list, so the rest find nothing to do. With three added columns, the first pass writes
          // one statement for all three and the next two passes write nothing.
          writer->DescribeColumnAdd(added);
          for (TObject* column : added)
            RecreateExtendedProperties(dynamic_cast<TBasicObject*>(column), table);
          added.Clear();
        }
      } else if (action == 2) {
        // This call makes its own writers and hands their text to the manager itself. The local
        // writer was cleared just before and stays empty, so the AssignAllScripts below has
        // nothing of its own to add for an alter.
        DescribeTableColumnAlter(item->SrcItem, item->TgtItem, item->SrcTable, item->TgtTable);
      } else if (action == 3) {
        writer->DescribeColumnDrop(dynamic_cast<TColumn*>(item->TgtItem));
      }
      AssignAllScripts(writer.get(), false);
    }
    // The header is printed once per call, ahead of the first group that adds lines to the main
    // script. A group that writes only to other sections leaves it for a later one. GO is inserted
    // first and PRINT second at the same position, so PRINT ends up above GO.
    if (!header && Script().Count() > position) {
      header = true;
      if (table) {
        Script().Insert(position, "GO");
        Script().Insert(position,
                        "PRINT " + TSqlNLiteral(VisibleText("Altering Table " + table->DisplayName())));
      }
    }
    StopForMemoryTable(table);
  }
}

void TSQLScriptManager::DescribeTableColumnAlter(TBasicObject* SourceColObject,
                                                 TBasicObject* TargetColObject,
                                                 TBasicObject* SrcTable, TBasicObject* TgtTable) {
  // Works with two writers: one on the source column for the wanted state and one on the target
  // column for what exists now. ColumnNeedsAlter chooses between a full rewrite and narrow steps,
  // while the bits from ColumnDefaultChangeBits pick the default and rule changes and the narrow
  // steps. Without a source column nothing is written.
  auto* source = dynamic_cast<TColumn*>(SourceColObject);
  if (!source)
    return;
  auto* target = dynamic_cast<TColumn*>(TargetColObject);
  std::unique_ptr<TSQLSvrTableScript> sourceWriter = TableWriter(source->InTable);
  if (!sourceWriter)
    return;
  sourceWriter->AddNotExistCheck = false;
  sourceWriter->IncludeTriggerinTable = true;
  HintsByMode(*sourceWriter);
  sourceWriter->FShowExtended = true;
  sourceWriter->FWithGO = true;
  sourceWriter->AddExistsDrops = false;
  sourceWriter->ScriptWithMapping = true;
  std::unique_ptr<TSQLSvrTableScript> targetWriter;
  // These starting values cover a change with no target column to compare with: the column is
  // written in full, and with bits at 0 none of the later bit branches runs.
  bool full = true;
  int32_t bits = 0;
  if (TgtTable && target) {
    targetWriter = TableWriter(target->InTable ? target->InTable : TgtTable);
    full = ColumnNeedsAlter(*source, *target);
    bits = ColumnDefaultChangeBits(*source, *target);
  }
  (void)SrcTable;
  if (full) {
    sourceWriter->AsAlter = true;
    sourceWriter->DescribeColumnAlter(source, 0, {});
  }
  auto* targetTable = dynamic_cast<TBaseObject*>(target ? target->InTable : nullptr);
  if (!targetTable)
    targetTable = dynamic_cast<TBaseObject*>(TgtTable);
  TBaseObject* sourceTable = source->InTable;
  // Default and rule changes are handed to ProtectDrop and ProtectCreate with the DependSort
  // lists, not written here. Drops name the target column and its table, binds name the source
  // ones. With bits 0x12, for example, 0x10 asks for tdDropDefault here and 0x2 asks for
  // tdBindDefault below.
  if (bits & (0x10 | 0x20))
    ProtectDrop(DependSortDrop(), target, targetTable, D::tdDropDefault);
  if (bits & 0x100)
    ProtectDrop(DependSortDrop(), target, targetTable, D::tdDropRule);
  if (bits & (0x40 | 0x2 | 0x8)) {
    sourceWriter->BasicMode = false;
    sourceWriter->AsAlter = true;
    // One branch runs, in the order 0x40, 0x8, 0x2. Bit 0x40 drops the target's default and then
    // binds the source's, 0x8 binds the rule, and 0x2 alone binds the default with no drop in this
    // block.
    if (bits & 0x40) {
      ProtectDrop(DependSortDrop(), target, targetTable, D::tdDropDefault);
      ProtectCreate(DependSortCreate(), source, sourceTable, D::tdBindDefault);
    } else if (bits & 0x8) {
      ProtectCreate(DependSortCreate(), source, sourceTable, D::tdBindRule);
    } else {
      ProtectCreate(DependSortCreate(), source, sourceTable, D::tdBindDefault);
    }
    bits &= ~(0x2 | 0x8);
  }
  // Follows the same pattern for a second pair of bits: 0x80 drops the old default before binding
  // the new one, while 0x4 only binds. It is tested separately from the block above, so bits 0x8
  // and 0x4 together give both a rule and a default binding.
  if (bits & (0x80 | 0x4)) {
    sourceWriter->BasicMode = false;
    if (bits & 0x80) {
      ProtectDrop(DependSortDrop(), target, targetTable, D::tdDropDefault);
      ProtectCreate(DependSortCreate(), source, sourceTable, D::tdBindDefault);
    } else {
      ProtectCreate(DependSortCreate(), source, sourceTable, D::tdBindDefault);
    }
  }
  if ((bits & 0x1) && targetWriter)
    targetWriter->DescribeColumnAlter(target, 300, source->ColName);
  // The narrow modes apply only when the column was not already rewritten in full. Every row is
  // tested by itself, so several can fire: bits 0x600 call mode 1 on the source writer and mode 2
  // on the target writer. Both calls pass the source column, and OnTarget decides only which
  // writer is used.
  if (!full) {
    struct TNarrow {
      int32_t Bit;
      bool OnTarget;
      int Mode;
    };
    static constexpr TNarrow kNarrow[] = {
        {0x200, false, 1},    {0x400, true, 2},     {0x800, false, 10},   {0x1000, true, 20},
        {0x2000, false, 100}, {0x4000, true, 200},
        // A changed mask would otherwise stay as the target has it.
        {0x2000000, false, 500}, {0x4000000, true, 400},
    };
    for (const TNarrow& narrow : kNarrow)
      if (bits & narrow.Bit) {
        TSQLSvrTableScript* writer = narrow.OnTarget ? targetWriter.get() : sourceWriter.get();
        if (writer)
          writer->DescribeColumnAlter(source, narrow.Mode, {});
      }
    // The three bits share one test, so any mix of them produces a single mode 0 call, the same
    // mode that the full rewrite uses.
    if (bits & (0x80000 | 0x100000 | 0x200000))
      sourceWriter->DescribeColumnAlter(source, 0, {});
  }
  // The target writer's text goes to the manager before the source writer's. Mode 300 and the
  // OnTarget rows therefore come ahead of the source-side text within a section, whatever order
  // they were generated in. A writer that produced nothing is skipped.
  if (targetWriter && !targetWriter->Sections().Empty())
    AssignAllScripts(targetWriter.get(), false);
  if (!sourceWriter->Sections().Empty())
    AssignAllScripts(sourceWriter.get(), false);
}

// ---- Triggers --------------------------------------------------------------------------------

namespace {

// Null means that this kind of object carries no trigger list here, and callers return at once on
// it. That differs from an empty list, which callers walk without finding anything. The result
// points into the object and must not outlive it.
const TBaseList* TriggersOf(const TBasicObject* Object) {
  if (const auto* table = dynamic_cast<const TSQLTable*>(Object))
    return &table->Triggers();
  if (const auto* view = dynamic_cast<const TSQL2005View*>(Object))
    return &view->Triggers();
  return nullptr;
}

} // namespace

// Works in two ways. In gsmScripter mode every trigger is passed to NewScript as a piece of work
// of its own and the returned string stays empty. In other modes each trigger is written at once,
// added to the manager's sections and also returned as text.
std::string TSQLScriptManager::DescribeTriggers(TBasicObject* SchemaObject) {
  const TBaseList* triggers = TriggersOf(SchemaObject);
  if (!triggers)
    return {};
  auto* parent = dynamic_cast<TBaseObject*>(SchemaObject);
  const bool isView = dynamic_cast<TBaseView*>(SchemaObject) != nullptr;
  std::string result;
  for (TObject* item : *triggers) {
    auto* trigger = dynamic_cast<TTrigger*>(item);
    if (!trigger)
      continue;
    if (GenScriptMode == TGenScriptMode::gsmScripter) {
      NewScript(trigger, parent, nullptr, nullptr, D::tdNone,
                isView ? D::tdCreateViewTrigger : D::tdCreateTrigger, false);
      continue;
    }
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(trigger, TScriptObjectKind::sokTrigger);
    PrepareItemScriptObject(*writer);
    writer->Describe();
    StopForMemoryTable(SchemaObject);
    AssignAllScripts(writer.get(), true);
    result += writer->ScriptAsText();
  }
  return result;
}

// Unlike DescribeTriggers, this does not look at GenScriptMode: the drops are written right away
// in every mode, and both the manager's sections and the returned string receive them.
std::string TSQLScriptManager::DescribeDropAllTriggers(TBasicObject* SchemaObject) {
  const TBaseList* triggers = TriggersOf(SchemaObject);
  if (!triggers)
    return {};
  std::string result;
  for (TObject* item : *triggers) {
    auto* trigger = dynamic_cast<TTrigger*>(item);
    if (!trigger)
      continue;
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(trigger, TScriptObjectKind::sokTrigger);
    PrepareItemScriptObject(*writer);
    writer->DescribeDrop(trigger);
    AssignAllScripts(writer.get(), true);
    result += writer->ScriptAsText();
  }
  StopForMemoryTable(SchemaObject);
  return result;
}

// ---- Indexes -------------------------------------------------------------------------------------

std::string TSQLScriptManager::DescribeDropAllIndexes(TBasicObject* SchemaObject) {
  // Brings the indexes of a table or of a view into one list so that the ordering below serves
  // both. A table's list can also hold constraints, which take a different drop statement.
  std::vector<TObject*> list;
  if (auto* table = dynamic_cast<TSQLTable*>(SchemaObject)) {
    for (TObject* item : table->GetIndexList())
      list.push_back(item);
  } else if (auto* view = dynamic_cast<TSQLView*>(SchemaObject)) {
    for (TObject* item : view->Indexes())
      list.push_back(item);
  } else {
    return {};
  }
  // Returns 0 for an index that is not XML, 1 for one that names a primary XML index, and 2 for a
  // primary one. The value doubles as the number of the pass that drops it. With primary P and
  // secondary S listed as P, S, pass 1 drops S and pass 2 drops P. SQL Server removes the
  // secondary indexes along with their primary, so the other order would leave a drop of S with
  // nothing to act on.
  auto xmlKind = [](const TObject* Item) {
    const auto* index = dynamic_cast<const TSQL2005Index*>(Item);
    if (!index || (index->IndexType != TIndexType::itPXML && index->IndexType != TIndexType::itXML))
      return 0;
    return index->XMLPrimaryIndex.empty() ? 2 : 1;
  };
  std::string result;
  auto drop = [&](const std::string& Text) {
    result += Text;
  };
  // Secondary XML indexes before the primary ones they name; then everything else.
  for (int pass = 1; pass <= 2; ++pass)
    for (TObject* item : list)
      if (xmlKind(item) == pass) {
        // DescribeDropIndex and DescribeDropConstraint return the manager's collected sections,
        // not just their own text. Without clearing before each call, every result would repeat
        // the drops before it. The complete text is therefore the returned string.
        ClearAllScripts();
        drop(DescribeDropIndex(dynamic_cast<TBasicObject*>(item)));
      }
  for (TObject* item : list) {
    if (dynamic_cast<TConstraint*>(item)) {
      ClearAllScripts();
      drop(DescribeDropConstraint(dynamic_cast<TBasicObject*>(item)));
    } else if (auto* index = dynamic_cast<TIndex*>(item); index && !index->IsPK() && !xmlKind(item)) {
      // An index that backs a primary key is passed over here, since SQL Server does not let DROP
      // INDEX remove it; it goes with its constraint. XML indexes are left out because the two
      // passes above have already dropped them.
      ClearAllScripts();
      drop(DescribeDropIndex(index));
    }
  }
  StopForMemoryTable(SchemaObject);
  return result;
}

// Writes no text itself: each key of the table is handed to ProtectDrop, with DependSortDrop as
// the list. The result is true in every case, including for an object that is not a table, so it
// does not tell whether there were any keys.
bool TSQLScriptManager::DescribeDropAllFKs(TBasicObject* SchemaObject) {
  if (auto* table = dynamic_cast<TSQLTable*>(SchemaObject))
    for (TObject* key : table->ForeignKeys())
      ProtectDrop(DependSortDrop(), dynamic_cast<TBasicObject*>(key), table, D::tdDropRefFK);
  return true;
}

// Puts its text straight into the manager's main script after clearing it, without
// AssignAllScripts. Indexes come first, then, for a table, the constraints. The returned string
// holds the same statements but not the PRINT header.
std::string TSQLScriptManager::DescribeCreateAllIndexes(TBasicObject* SchemaObject) {
  if (!dynamic_cast<TSQLTable*>(SchemaObject) && !dynamic_cast<TSQLView*>(SchemaObject))
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(SchemaObject, TScriptObjectKind::sokByClass);
  writer->IncludeTriggerinTable = true;
  writer->ShowHints = ScriptHintMode == THintMode::hmAsComment;
  writer->FShowExtended = true;
  writer->ShowPrint = true;
  writer->FWithGO = true;
  writer->AddExistsDrops = false;
  writer->AddNotExistCheck = true;
  writer->ScriptWithMapping = true;
  writer->DescribeIndexesWithoutPK();
  Script().Clear();
  std::string result;
  const TStringList& indexes = writer->Indexes();
  if (!indexes.Empty()) {
    // The count is of entries in the text list, not of indexes: up to two entries print
    // "Recreating index for", and three or more print "Recreating indexes for".
    Script().Add("PRINT " + TSqlNLiteral(VisibleText(fmt::format("Recreating index{} for {}",
                                                                  indexes.Count() > 2 ? "es" : "",
                                                                  SchemaObject->DisplayName()))));
    Script().Add("GO");
    AppendList(Script(), indexes);
    result = indexes.Text();
  }
  if (dynamic_cast<TSQLTable*>(SchemaObject)) {
    // The same writer has just described the indexes, so its constraint list is emptied first.
    // What is appended below is then exactly what DescribeConstraints wrote.
    writer->Constraints().Clear();
    writer->DescribeConstraints();
    if (!writer->Constraints().Empty()) {
      AppendList(Script(), writer->Constraints());
      result += writer->Constraints().Text();
    }
  }
  return result;
}

// ---- Foreign keys and checks -------------------------------------------------------------------

std::string TSQLScriptManager::DescribeDropFK(TBasicObject* SchemaObject) {
  auto* key = dynamic_cast<TForeignKey*>(SchemaObject);
  if (!key)
    return {};
  // The writer is made for FKTable, the table that holds the key, because SQL Server drops a
  // foreign key with ALTER TABLE on that table and not on the one it refers to.
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(key->FKTable);
  if (!writer)
    return {};
  writer->CurrentSetMode = TToStringList::ttStd;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropFK(key);
  StopForMemoryTable(key->FKTable);
  AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

// The key goes to the manager before its extended properties are recreated, since a property can
// be attached only to a key that exists. The returned text is taken before that step and so covers
// the key alone.
std::string TSQLScriptManager::DescribeCreateRefFK(TBasicObject* SchemaObject) {
  auto* key = dynamic_cast<TForeignKey*>(SchemaObject);
  if (!key)
    return {};
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(key->FKTable);
  if (!writer)
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeFK(key, false);
  std::string result = writer->ScriptAsText();
  StopForMemoryTable(key->FKTable);
  AssignAllScripts(writer.get(), true);
  RecreateExtendedProperties(key, key->FKTable);
  return result;
}

// Hands each key to ProtectCreate with the DependSortCreate list, the counterpart of
// DescribeDropAllFKs. A foreign key needs its referenced table and key in place, so it is not
// simply written next to its own table. The returned string is empty in every case.
std::string TSQLScriptManager::Describe_CreateAllFks(TBasicObject* SchemaObject) {
  if (auto* table = dynamic_cast<TBaseTable*>(SchemaObject))
    for (TObject* key : table->ForeignKeys())
      ProtectCreate(DependSortCreate(), dynamic_cast<TBasicObject*>(key), table, D::tdCreateRefFK);
  return {};
}

std::string TSQLScriptManager::DescribeCreateChecks(TBasicObject* SchemaObject) {
  auto* table = dynamic_cast<TBaseTable*>(SchemaObject);
  if (!table)
    return {};
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(table);
  if (!writer)
    return {};
  writer->ShowHints = false;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeCheckConstraints();
  // The check constraints are in the writer's Constraints list, so they are copied into its ttNah
  // section before AssignAllScripts passes the sections on. The caller gets an empty string and
  // finds the text in the manager.
  AppendList(writer->Section(TToStringList::ttNah), writer->Constraints());
  StopForMemoryTable(table);
  AssignAllScripts(writer.get(), false);
  return {};
}

// ---- Permissions and extended properties ---------------------------------------------------------

std::string TSQLScriptManager::DescribeCreatePerms(TBasicObject* SchemaObject) {
  // With GenScriptAs at 2006 no permissions are written. DescribePermScript and
  // DescribePropsScript make the same test, so a change to this rule has to reach all three.
  if (GenScriptAs == 2006 || !SchemaObject)
    return {};
  TScriptObjectKind kind;
  if (dynamic_cast<TSQLView*>(SchemaObject))
    kind = TScriptObjectKind::sokView;
  else if (dynamic_cast<TBaseTable*>(SchemaObject))
    kind = TScriptObjectKind::sokTable;
  else if (dynamic_cast<TComplexDefinition*>(SchemaObject) || dynamic_cast<TCatalog*>(SchemaObject) ||
           dynamic_cast<TRole*>(SchemaObject) || dynamic_cast<TSQLSynonym*>(SchemaObject) ||
           dynamic_cast<TSQLUser*>(SchemaObject))
    kind = TScriptObjectKind::sokGeneral;
  else
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(SchemaObject, kind);
  writer->ShowPrint = false;
  writer->ScriptWithMapping = true;
  writer->DescribePermissions();
  // ShownAllPerms lives in the manager, so the header appears once across many objects, ahead of
  // the first one that has permissions. An object without any leaves the flag unset. GO is
  // inserted before PRINT at position 0, which puts PRINT on top.
  if (!writer->Script().Empty() && !ShownAllPerms) {
    writer->Script().Insert(0, "GO");
    writer->Script().Insert(0, "PRINT N'Creating Permissions... '");
    ShownAllPerms = true;
  }
  AssignAllScripts(writer.get(), false);
  return {};
}

namespace {

/// A bare SQL Server writer for a permission or property of Object, set up from the manager.
std::unique_ptr<TSQLSvrScript> ItemWriter(TSQLScriptManager& Manager, TBasicObject* Object,
                                          TScriptMode Mode) {
  auto writer = std::make_unique<TSQLSvrScript>(Manager.Schema(), Manager.TargetSchema(), Object,
                                                Manager.MapList(), &Manager);
  writer->SetDependentList(Manager.DependentList());
  writer->SetAlerts(Manager.Alerts());
  if (Manager.Options())
    writer->SetOptions(Manager.Options());
  writer->BasicMode = Manager.BasicMode;
  writer->GenScriptMode = Manager.GenScriptMode;
  writer->GenScriptAs = Manager.GenScriptAs;
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // Only sAlter sets this flag. A drop is not passed on through the writer's settings; the callers
  // handle it by calling the writer's drop methods instead.
  writer->AsAlter = Mode == TScriptMode::sAlter;
  return writer;
}

} // namespace

void TSQLScriptManager::DescribePermScript(TBasicObject* SchemaObject, TBasicObject* Permission,
                                           TScriptMode Mode) {
  if (!SchemaObject || GenScriptAs == 2006)
    return;
  std::unique_ptr<TSQLSvrScript> writer = ItemWriter(*this, SchemaObject, Mode);
  // A null permission stands for all the permissions of the object, but only when they are being
  // created or altered. In drop mode a null permission writes nothing, so a missing argument does
  // not turn into a removal of everything.
  if (Permission) {
    if (Mode == TScriptMode::sDrop)
      writer->DescribeDropPermission(Permission);
    else
      writer->DescribePermission(Permission);
  } else if (Mode != TScriptMode::sDrop) {
    writer->DescribePermissions();
  }
  AppendList(PreScript(), writer->PreScript());
  AppendList(Script(), writer->Script());
  AppendList(PostScript(), writer->PostScript());
}

void TSQLScriptManager::DescribePropsScript(TBasicObject* SchemaObject, TBasicObject* ExtProperty,
                                            TScriptMode Mode) {
  if (!SchemaObject || GenScriptAs == 2006)
    return;
  std::unique_ptr<TSQLSvrScript> writer = ItemWriter(*this, SchemaObject, Mode);
  // Dropping and writing take different writer methods, and the drop also directs its text to the
  // ttStd section first. The drop needs a TExtendedProperty, while the other method accepts the
  // base object as it is.
  if (Mode == TScriptMode::sDrop) {
    writer->CurrentSetMode = TToStringList::ttStd;
    writer->DescribeDropExtendedProperty(dynamic_cast<TExtendedProperty*>(ExtProperty));
  } else {
    writer->DescribeExtendedProperty(ExtProperty);
  }
  AssignAllScripts(writer.get(), true);
}

std::string TSQLScriptManager::Describe_CreateAllExtProps(TBasicObject* SchemaObject) {
  if (!SchemaObject)
    return {};
  // The header goes in only when the writer produced something, so an object without properties
  // leaves no stray PRINT. It is repeated for each call that writes, unlike the permissions
  // header, which ShownAllPerms limits to one.
  auto insertHeader = [](TSQLSvrScript& Writer) {
    if (!Writer.Script().Empty()) {
      Writer.Script().Insert(0, "GO");
      Writer.Script().Insert(0, "PRINT N'Creating Extended Properties... '");
    }
  };
  // Keys, constraints, indexes and columns do not hold their own properties here: the owning table
  // keeps them under a name. They are therefore looked up in the table, while the objects handled
  // further down are asked for their own list.
  const bool subItem = dynamic_cast<TForeignKey*>(SchemaObject) ||
                       dynamic_cast<TConstraint*>(SchemaObject) ||
                       dynamic_cast<TIndex*>(SchemaObject) || dynamic_cast<TColumn*>(SchemaObject);
  if (subItem) {
    auto* table = dynamic_cast<TBaseTable*>(OwnerOfItem(SchemaObject));
    if (!table)
      return {}; // an index of a view keeps its properties with the view
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(table, TScriptObjectKind::sokGeneral);
    // The lookup key is the bare ColName for a column and DisplayName for the others. It has to
    // match the name under which the table files its properties, otherwise the list found is empty
    // and nothing is written.
    const std::string key = dynamic_cast<TColumn*>(SchemaObject)
                                ? dynamic_cast<TColumn*>(SchemaObject)->ColName
                                : SchemaObject->DisplayName();
    for (TExtendedProperty* property : table->GetExtendedPropertyList(key))
      writer->DescribeExtendedProperty(property);
    insertHeader(*writer);
    AssignAllScripts(writer.get(), false);
    return {};
  }
  const TBaseList* properties = nullptr;
  TScriptObjectKind kind = TScriptObjectKind::sokByClass;
  if (auto* table = dynamic_cast<TBaseTable*>(SchemaObject)) {
    properties = &table->Properties();
    kind = TScriptObjectKind::sokTable;
  } else if (auto* definition = dynamic_cast<TGeneralDefinition*>(SchemaObject)) {
    properties = &definition->Properties();
  } else if (auto* sqlObject = dynamic_cast<TSQLBaseObject*>(SchemaObject)) {
    properties = &sqlObject->Properties();
  } else if (auto* sequence = dynamic_cast<TSequence*>(SchemaObject)) {
    properties = &sequence->Properties();
  } else if (auto* database = dynamic_cast<TDatabaseProperties*>(SchemaObject)) {
    properties = &database->Properties();
  }
  if (!properties)
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(SchemaObject, kind);
  writer->DescribeExtendedProperties(*properties);
  insertHeader(*writer);
  AssignAllScripts(writer.get(), false);
  return {};
}

int TSQLScriptManager::DescribeFullTextCreate(TBasicObject* SchemaObject) {
  if (auto* table = dynamic_cast<TSQLTable*>(SchemaObject); table && table->HasFullTextIndex()) {
    std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(table);
    if (writer) {
      writer->ShowPrint = true;
      writer->ScriptWithMapping = true;
      // SQL Server refuses CREATE FULLTEXT INDEX inside a user transaction, so the text is
      // directed to ttTranPost and not to the ordinary section. DescribeDropFullTextIndex uses
      // ttTranPre for the matching drop. The method returns 1 whether or not there was an index to
      // write.
      writer->CurrentSetMode = TToStringList::ttTranPost;
      writer->DescribeFullTextIndex();
      AssignAllScripts(writer.get(), true);
    }
  } else if (auto* view = dynamic_cast<TSQL2008View*>(SchemaObject); view && view->FullTextIndex()) {
    std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(view, TScriptObjectKind::sokView);
    if (auto* views = dynamic_cast<TSQLSvr2005ViewScript*>(writer.get())) {
      views->ShowPrint = true;
      views->ScriptWithMapping = true;
      views->CurrentSetMode = TToStringList::ttTranPost;
      views->DescribeFullTextIndex();
      AssignAllScripts(views, true);
    }
  }
  return 1;
}

// ---- Types, defaults and rules ------------------------------------------------------------------

namespace {

// Takes over the writer and gives it back under its more specific type. Ownership is released only
// after the cast has succeeded. If the writer is null or of another class, the result is null and
// the parameter frees whatever it still holds.
std::unique_ptr<TSQLSvrUDTScript> AsUDTWriter(std::unique_ptr<TSQLSvrScript> Writer) {
  if (auto* udt = dynamic_cast<TSQLSvrUDTScript*>(Writer.get())) {
    Writer.release();
    return std::unique_ptr<TSQLSvrUDTScript>(udt);
  }
  return nullptr;
}

} // namespace

// Deals only with the default and rule bound to a type. If both names and both owners agree, it
// returns without text; one difference is enough to have AddDefaultsAndRules write the source's
// bindings. Other differences between the two types are not looked at here.
void TSQLScriptManager::DescribeUDTAsAlter(TBasicObject* SourceSchemaObject,
                                           TBasicObject* TargetSchemaObject) {
  auto* source = dynamic_cast<TUDT*>(SourceSchemaObject);
  auto* target = dynamic_cast<TUDT*>(TargetSchemaObject);
  if (!source || !target)
    return;
  if (source->GetDefaultName() == target->GetDefaultName() &&
      source->GetDefaultOwner() == target->GetDefaultOwner() &&
      source->RuleName == target->RuleName && source->RuleOwner == target->RuleOwner)
    return;
  std::unique_ptr<TSQLSvrUDTScript> writer =
      AsUDTWriter(CreateScriptObject(source, TScriptObjectKind::sokUDT));
  if (!writer)
    return;
  writer->SetOptions(FOptions);
  writer->AddDefaultsAndRules(*source);
  AssignAllScripts(writer.get(), true);
}

// Accepts a column, a type or a default object. The first two are unbound and their text is
// returned. A default object is first unbound from the target types that use it and then dropped,
// with its text left in the manager's sections and an empty string returned.
std::string TSQLScriptManager::DescribeDropDefault(TBasicObject* SchemaObject) {
  ClearAllScripts();
  if (auto* column = dynamic_cast<TColumn*>(SchemaObject)) {
    std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(column->InTable);
    if (!writer)
      return {};
    writer->ShowPrint = true;
    writer->ScriptWithMapping = true;
    writer->CurrentSetMode = TToStringList::ttStd;
    writer->DescribeDropDefault(column, false);
    AssignAllScripts(writer.get(), false);
    StopForMemoryTable(column->InTable);
    return writer->ScriptAsText();
  }
  auto unbindType = [&](TUDT& Type) {
    std::unique_ptr<TSQLSvrUDTScript> writer =
        AsUDTWriter(CreateScriptObject(&Type, TScriptObjectKind::sokUDT));
    if (!writer)
      return std::string();
    writer->ShowPrint = true;
    writer->ScriptWithMapping = true;
    writer->CurrentSetMode = TToStringList::ttStd;
    writer->RemoveDefaultsAndRules(Type, false);
    AssignAllScripts(writer.get(), false);
    return writer->ScriptAsText();
  };
  if (auto* type = dynamic_cast<TUDT*>(SchemaObject))
    return unbindType(*type);
  auto* bound = dynamic_cast<TSQLDefault*>(SchemaObject);
  if (!bound)
    return {};
  // SQL Server will not drop a default while it is still bound, so each type is unbound before the
  // drop below. A tdReBind script is requested for each one as well, so that the binding can be
  // restored afterwards.
  for (TUDT* type : TargetTypesBoundTo(bound->GetOwner(), bound->GetName())) {
    unbindType(*type);
    NewCreateScript(type, nullptr, D::tdReBind);
  }
  // The unbinding text already sits in the manager's sections, and OverrideClear is set so that
  // DescribeScriptAsDrop does not wipe it. The old value is put back on both the normal and the
  // exception path; a flag left on would affect later calls.
  const bool saved = OverrideClear;
  OverrideClear = true;
  try {
    DescribeScriptAsDrop(bound);
  } catch (...) {
    OverrideClear = saved;
    throw;
  }
  OverrideClear = saved;
  return {};
}

// Finds the target types bound to a default through a map built on first use, so dropping many
// defaults does not scan all types each time. The returned reference points into that map and
// holds until the map is rebuilt.
const std::vector<TUDT*>& TSQLScriptManager::TargetTypesBoundTo(const std::string& Owner,
                                                                const std::string& Name) {
  const TBaseCompareOptions* compare = FOptions ? FOptions->GetCompareOptions() : nullptr;
  const bool ignoreCase = !compare || compare->IgnoreObjectNameCase;
  // Both the map entries and the lookup go through this lambda, so they agree on case. When case
  // is ignored, owner "dbo" and name "Zero" give "dbo.zero". Missing compare options count as
  // ignoring case.
  auto key = [ignoreCase](const std::string& AOwner, const std::string& AName) {
    const std::string text = AOwner + "." + AName;
    return ignoreCase ? AnsiLowerCase(text) : text;
  };
  // The map is rebuilt only when the case setting differs from the one it was built with. It does
  // not notice later changes to the target's types, so these must be complete before the first
  // call. A null target schema leaves it empty.
  if (!FTypesByDefaultBuilt || FTypesByDefaultIgnoreCase != ignoreCase) {
    FTypesByDefault.clear();
    if (auto* target = dynamic_cast<TBaseSchema*>(FTargetSchema))
      for (TObject* item : target->UDTs())
        if (auto* type = dynamic_cast<TUDT*>(item); type && !type->GetDefaultName().empty())
          FTypesByDefault[key(type->GetDefaultOwner(), type->GetDefaultName())].push_back(type);
    FTypesByDefaultBuilt = true;
    FTypesByDefaultIgnoreCase = ignoreCase;
  }
  // A static empty vector lets the method return a reference when nothing is found, without adding
  // an entry to the map.
  static const std::vector<TUDT*> kNone;
  const auto found = FTypesByDefault.find(key(Owner, Name));
  return found == FTypesByDefault.end() ? kNone : found->second;
}

std::string TSQLScriptManager::DescribeDropRule(TBasicObject* SchemaObject) {
  if (auto* column = dynamic_cast<TColumn*>(SchemaObject)) {
    std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(column->InTable);
    if (!writer)
      return {};
    writer->ShowPrint = true;
    writer->ScriptWithMapping = true;
    writer->CurrentSetMode = TToStringList::ttStd;
    writer->GenScriptAs = GenScriptAs;
    writer->DescribeDropRule(column);
    AssignAllScripts(writer.get(), true);
    return writer->ScriptAsText();
  }
  if (auto* type = dynamic_cast<TUDT*>(SchemaObject)) {
    std::unique_ptr<TSQLSvrUDTScript> writer =
        AsUDTWriter(CreateScriptObject(type, TScriptObjectKind::sokUDT));
    if (!writer)
      return {};
    writer->SetOptions(FOptions);
    writer->BasicMode = false;
    writer->GenScriptAs = GenScriptAs;
    writer->ShowPrint = true;
    writer->ScriptWithMapping = true;
    writer->CurrentSetMode = TToStringList::ttStd;
    // The type's binding is removed with the same RemoveDefaultsAndRules call that
    // DescribeDropDefault uses. Here the text reaches the caller through the manager's sections
    // alone, as the method then returns an empty string; the column branch returns its text.
    writer->RemoveDefaultsAndRules(*type, false);
    AssignAllScripts(writer.get(), true);
  }
  return {};
}

// ---- Drops of single items -------------------------------------------------------------------------

std::string TSQLScriptManager::DescribeDropConstraint(TBasicObject* SchemaObject) {
  auto* constraint = dynamic_cast<TConstraint*>(SchemaObject);
  if (!constraint)
    return {};
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(constraint->InTable);
  if (!writer)
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  StopForMemoryTable(constraint->InTable);
  writer->DescribeDropConstraint(constraint);
  AssignAllScripts(writer.get(), false);
  // Returns what the manager's sections now hold, including anything that was there before the
  // call. A caller that wants just this drop has to clear them first, as DescribeDropAllIndexes
  // does.
  return PreTransScript().Text() + PreScript().Text() + Script().Text();
}

std::string TSQLScriptManager::DescribeDropIndex(TBasicObject* SchemaObject) {
  auto* index = dynamic_cast<TIndex*>(SchemaObject);
  if (!index)
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(index->InTableView, TScriptObjectKind::sokTable);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeDropIndex(index);
  StopForMemoryTable(index->InTableView);
  AssignAllScripts(writer.get(), false);
  // As in DescribeDropConstraint, this is the manager's collected text and not the writer's own,
  // though without the PreTransScript part.
  return PreScript().Text() + Script().Text();
}

std::string TSQLScriptManager::DescribeDropFullTextIndex(TBasicObject* SchemaObject) {
  std::unique_ptr<TSQLSvrScript> writer;
  if (auto* table = dynamic_cast<TSQLTable*>(SchemaObject); table && table->HasFullTextIndex())
    writer = CreateScriptObject(table, TScriptObjectKind::sokTable);
  else if (auto* view = dynamic_cast<TSQL2008View*>(SchemaObject); view && view->FullTextIndex())
    writer = CreateScriptObject(view, TScriptObjectKind::sokView);
  else
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // DROP FULLTEXT INDEX cannot run inside a user transaction either, hence ttTranPre. Objects
  // without a full-text index have already returned by this point, leaving the manager untouched.
  writer->CurrentSetMode = TToStringList::ttTranPre;
  writer->DescribeDropFullTextIndex();
  AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

std::string TSQLScriptManager::DescribeDropTrigger(TBasicObject* SchemaObject) {
  auto* trigger = dynamic_cast<TTrigger*>(SchemaObject);
  if (!trigger)
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(trigger, TScriptObjectKind::sokTrigger);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->CurrentSetMode = TToStringList::ttStd;
  writer->DescribeDropTrigger(trigger);
  AssignAllScripts(writer.get(), true);
  return writer->ScriptAsText();
}

std::string TSQLScriptManager::DescribeDropAllProps(TBasicObject* SchemaObject) {
  if (auto* column = dynamic_cast<TColumn*>(SchemaObject)) {
    // A column's properties are kept in its table's list, so an empty list there means there is
    // nothing to drop and no writer is needed. For the other objects the list comes from the
    // object itself.
    if (!column->InTable || column->InTable->Properties().Empty())
      return {};
    std::unique_ptr<TSQLSvrScript> writer =
        CreateScriptObject(column->InTable, TScriptObjectKind::sokTable);
    writer->DescribeDropExtendedPropertyColumn(column);
    AssignAllScripts(writer.get(), false);
    return {};
  }
  const TBaseList* properties = nullptr;
  if (auto* table = dynamic_cast<TBaseTable*>(SchemaObject))
    properties = &table->Properties();
  else if (auto* definition = dynamic_cast<TGeneralDefinition*>(SchemaObject))
    properties = &definition->Properties();
  else if (auto* database = dynamic_cast<TDatabaseProperties*>(SchemaObject))
    properties = &database->Properties();
  else if (auto* sqlObject = dynamic_cast<TSQLBaseObject*>(SchemaObject))
    properties = &sqlObject->Properties();
  if (!properties)
    return {};
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(SchemaObject, TScriptObjectKind::sokByClass);
  writer->DescribeDropExtProperties(*properties);
  AssignAllScripts(writer.get(), false);
  return {};
}

// ---- Columns over a type or an XML schema collection ---------------------------------------------

std::string TSQLScriptManager::DescribeAlterUDTColumn(TDependItem& Item, bool Up) {
  // The direction picks the side: going down works on the target's column, which still uses the
  // existing type, and going up works on the source's column, which has the wanted definition.
  auto* column = dynamic_cast<TColumn*>(Up ? Item.SrcDepend : Item.TgtDepend);
  if (!column)
    return {};
  if (Up) {
    // Going up writes no text here. It requests a tdAlterColumn script for the column and a
    // tdUpdateTableCreates script for its table, and returns an empty string.
    NewCreateScript(column, column->InTable, D::tdAlterColumn);
    NewScript(nullptr, Item.SrcTable, nullptr, Item.TgtTable, D::tdNone, D::tdUpdateTableCreates,
              false);
    return {};
  }
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(column->InTable);
  if (!writer)
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // Going down changes the column's data type at once, because SQL Server refuses to drop a type
  // while a column still uses it. The returned text comes from this writer alone, not from the
  // manager's sections.
  writer->DescribeAlterDataType(column, false);
  AssignAllScripts(writer.get(), false);
  return writer->PreScriptAsText() + writer->ScriptAsText() + writer->PostScriptAsText();
}

std::string TSQLScriptManager::DescribeXMLCollectionColumn(TBasicObject* Column,
                                                           TBasicObject* Related, bool AsCreate) {
  auto* column = dynamic_cast<TSQLBaseColumn*>(Column);
  if (!column)
    return {};
  std::unique_ptr<TSQLSvrTableScript> writer = TableWriter(column->InTable);
  if (!writer)
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // Related is passed on only if it really is an XML schema collection; any other object becomes
  // null. AsCreate goes through unchanged, so one method serves both directions of the change.
  writer->DescribeAlterXMLCollection(
      column, dynamic_cast<TXMLSchemaCollection*>(Related) ? Related : nullptr, AsCreate);
  AssignAllScripts(writer.get(), false);
  return writer->PreScriptAsText() + writer->ScriptAsText() + writer->PostScriptAsText();
}

// ---- Single sub-items -------------------------------------------------------------------------------

std::string TSQLScriptManager::DescribeCreateSubItem(TBasicObject* SchemaObject) {
  // At most one of these casts is expected to succeed, and the branches below try column,
  // constraint, key and index in that order. An object of another class returns before any writer
  // is made or any alert raised.
  auto* column = dynamic_cast<TColumn*>(SchemaObject);
  auto* constraint = dynamic_cast<TConstraint*>(SchemaObject);
  auto* key = dynamic_cast<TForeignKey*>(SchemaObject);
  auto* index = dynamic_cast<TIndex*>(SchemaObject);
  if (!column && !constraint && !key && !index)
    return {};
  TBaseObject* owner = OwnerOfItem(SchemaObject);
  if (!owner) {
    // Without its table the item cannot be placed: the user is told, the script says so in a
    // comment only.
    ItemAlert("Item Without Owner", SchemaObject,
              "its table or view is unknown and it was not scripted");
    Script().Add(OmittedComment(SchemaObject->DisplayName() + " was not scripted: its table is unknown"));
    return {};
  }
  std::unique_ptr<TSQLSvrScript> writer = CreateScriptObject(owner, TScriptObjectKind::sokTable);
  writer->SetOptions(FOptions);
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // Columns and foreign keys need methods of the table writer. If the writer made for the owner is
  // of another class, this is null and those two branches are skipped.
  auto* tables = dynamic_cast<TSQLSvrTableScript*>(writer.get());
  std::string result;
  bool written = false; // the writer put the text into its own sections
  if (column && tables) {
    tables->DoShowPrint(fmt::format("Column {} on {}", column->ColName, owner->DisplayName()),
                        false);
    result = tables->DescribeColumn(column);
  } else if (constraint) {
    writer->DescribeConstraint(constraint, owner->GetName(), owner->GetOwner(), false, false);
    // The constraint's text travels in the writer's ttNah section and result stays empty, so the
    // append at the end is skipped and the caller receives an empty string.
    AppendList(writer->Section(TToStringList::ttNah), writer->Constraints());
  } else if (key && tables) {
    tables->DescribeFK(key, false);
    // DescribeFK has already put its text into the writer's sections, and result is a copy for the
    // caller. The written flag keeps that copy from being appended below, which would script the
    // key twice.
    result = tables->ScriptAsText();
    written = true;
  } else if (index) {
    writer->DoShowPrint(fmt::format("Creating Index {} on {}", index->IndexName(),
                                    owner->DisplayName()),
                        true);
    result = writer->DescribeIndex(index, owner->GetName(), owner->GetOwner(), false, 0, false);
  }
  // The writer's sections go over before the returned text is appended, so the PRINT line made by
  // DoShowPrint comes ahead of the column or index statement. A GO is added only if FoundGo does
  // not find one already.
  AssignAllScripts(writer.get(), true);
  if (!result.empty() && !written) {
    AppendLines(Script(), result);
    if (!writer->FoundGo(&Script()))
      Script().Add("GO");
  }
  return result;
}

} // namespace orv
