// Column alterations of an Oracle table, written per table from the manager's alter list.

#include "script/oracle/oracle_engine_columns.h"

#include "script/oracle/oracle_table_script.h"
#include "script/script_manager.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/table.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orv {

using D = TDescription;

namespace {

/// An owning list lent objects it does not own (the writers take their inputs as owning
/// lists); they are handed back, never freed, however the scope ends.
struct TLentList {
  TBaseList List;
  // Each pointer is extracted and released, so the list is empty when its own destructor runs and
  // cannot delete columns that belong to somebody else. This also covers a writer that throws half
  // way.
  ~TLentList() {
    while (!List.Empty())
      (void)List.ExtractOwned(List.Last()).release();
  }
};

// Null when the manager has no options, so callers must test the result before reading a setting.
const TBaseTableOptions* TableOptions(const TScriptManager& Manager) {
  return Manager.Options() ? Manager.Options()->GetTableOptions() : nullptr;
}

// Returns null for a null table and throws when the manager supplies another kind of writer, so a
// non-null table always yields a usable writer.
std::unique_ptr<TOracleTableScript> TableWriter(TScriptManager& Manager, TBaseTable* Table) {
  if (!Table)
    return nullptr;
  std::unique_ptr<TBaseScript> writer = Manager.RequireScriptObject(Table);
  auto* table_writer = dynamic_cast<TOracleTableScript*>(writer.get());
  if (!table_writer)
    throw std::runtime_error(
        fmt::format("The writer of table \"{}\" is not an Oracle table writer",
                    Table->DisplayName()));
  (void)writer.release();
  return std::unique_ptr<TOracleTableScript>(table_writer);
}

bool WroteSomething(const TBaseScript& Writer) { return !Writer.Sections().AllText().empty(); }

// A dropped column is filed under the target table it is removed from; an altered or added one is
// filed under the source table that describes its new state.
TBaseTable* GroupTable(const TChangeItem& Item) {
  return Item.Action == 3 ? Item.TgtTable : Item.SrcTable;
}

} // namespace

bool OracleColumnNeedsAlter(TScriptManager& Manager, const TColumn& Source, const TColumn& Target) {
  // The qualified name calls the base class version directly. An ordinary virtual call could come
  // back here through the Oracle manager's override and recurse without end.
  if (Manager.TScriptManager::ColumnNeedsAlter(Source, Target))
    return true;
  if (Source.GetDataType() != Target.GetDataType() || Source.SizeType != Target.SizeType)
    return true;
  // IgnoreCase affects just the type owner: "HR" and "hr" are then equal. The data type and the
  // length semantics above are compared exactly.
  if (Manager.IgnoreCase)
    return UpperCaseAscii(Source.UDTOwner) != UpperCaseAscii(Target.UDTOwner);
  return Source.UDTOwner != Target.UDTOwner;
}

uint32_t OracleColumnChanges(const TScriptManager& Manager, const TColumn& Source,
                             const TColumn& Target) {
  // The flags describe the step from target to source, since the source is the state to reach. A
  // source default of 0 against an empty target default is therefore "added", and the reverse is
  // "removed".
  uint32_t flags = 0;
  if (Source.DefaultValue != Target.DefaultValue) {
    if (Target.DefaultValue.empty())
      flags |= occDefaultAdded;
    else if (Source.DefaultValue.empty())
      flags |= occDefaultRemoved;
    else
      flags |= occDefaultChanged;
  }
  // Nullable in the source but not in the target means the target column has to become nullable;
  // the next test is the opposite case.
  if (Source.Nullable && !Target.Nullable)
    flags |= occNowNullable;
  if (!Source.Nullable && Target.Nullable)
    flags |= occNowNotNull;
  // Names are compared exactly, so "Id" against "ID" counts as a rename. A column without a name
  // on either side is not taken as renamed.
  if (Source.ColName != Target.ColName && !Source.ColName.empty() && !Target.ColName.empty())
    flags |= occRenamed;
  const TBaseTableOptions* table = TableOptions(Manager);
  // A source column that states no collation asks for no change, whatever the target has.
  if (Source.Collation != Target.Collation && !Source.Collation.empty() &&
      !(table && table->IgnoreCollation))
    flags |= occCollation;
  return flags;
}

void OracleDescribeTableColumnAlter(TScriptManager& Manager, TColumn* Source, TColumn* Target,
                                    TBaseTable* SourceTable, TBaseTable* TargetTable) {
  if (!Source && !Target)
    return;
  // With one side missing, the column that exists stands for both and its own table is preferred
  // to the one passed in.
  TColumn* column = Source ? Source : Target;
  TBaseTable* a_table = column->InTable ? column->InTable : SourceTable;
  std::unique_ptr<TOracleTableScript> a = TableWriter(Manager, a_table);
  if (!a)
    return;
  a->IncludeTriggerinTable = true;
  a->WithBrackets = true;
  a->WithSemi = true;
  a->ScriptWithMapping = true;
  a->AddExistsDrops = false;
  a->AddNotExistCheck = false;
  a->ShowHints = Manager.ScriptHintMode == THintMode::hmAsComment;
  a->ShowPrint = Manager.ScriptHintMode == THintMode::hmAsPrint;
  // Two writers share the work: a writes statements from the source column, b those that act on
  // the target column (dropping its default, renaming it). b stays null unless both columns and a
  // target table are given, which is why its uses are guarded.
  std::unique_ptr<TOracleTableScript> b;
  bool altered = false;
  uint32_t flags = 0;
  if (TargetTable && Source && Target) {
    // The writer cannot be null here: TargetTable is known to be set, and TableWriter returns null
    // only for a null table.
    b = TableWriter(Manager, Target->InTable ? Target->InTable : TargetTable);
    b->ShowHints = a->ShowHints;
    b->ShowPrint = a->ShowPrint;
    b->ScriptWithMapping = true;
    // Quoted like every other statement of the script.
    b->WithBrackets = true;
    b->WithSemi = true;
    // A changed definition is written as one full alteration under the target's present name. It
    // sets altered, which suppresses the separate nullability and collation statements below.
    if (OracleColumnNeedsAlter(Manager, *Source, *Target)) {
      a->AsAlter = true;
      a->DescribeColumnAlter(Source, 0, Target->ColName);
      altered = true;
    }
    flags = OracleColumnChanges(Manager, *Source, *Target);
  } else {
    // Without a pair there is nothing to compare, so the column is written in full and flags stays
    // 0; the flag-driven steps below then do nothing.
    a->AsAlter = true;
    a->DescribeColumnAlter(column, 0, column->ColName);
    altered = true;
  }
  // Later statements are told the name the column has in the target, which matters when the pair
  // differs by a rename.
  const std::string old_name = Target ? Target->ColName : column->ColName;
  if (!altered && (flags & occNowNotNull)) {
    a->AsAlter = true;
    a->DescribeColumnAlter(Source, 1, old_name);
    altered = true;
  }
  if (!altered && (flags & occNowNullable))
    a->DescribeColumnAlter(Source, 301, old_name);
  // Dropping the default goes into the target writer ahead of the rename, while the column still
  // has its old name there.
  if (b && (flags & occDefaultRemoved))
    b->DescribeColumnAlter(Target, 3, old_name);
  // Not tied to altered: a new or changed default is passed on even when the full alteration has
  // been written.
  if (flags & (occDefaultAdded | occDefaultChanged))
    a->DescribeColumnAlter(Source, 2, old_name);
  if (b && (flags & occRenamed))
    b->DescribeColumnAlter(Source, 300, old_name);
  if (!altered && (flags & occCollation))
    a->DescribeColumnAlter(Source, 0, old_name);
  // The rename runs on the target table before the source-side statements of the new name.
  if (b && WroteSomething(*b))
    Manager.AssignAllScripts(b.get(), false);
  // A writer with empty sections is not handed over, so an unchanged pair adds nothing to the
  // manager.
  if (WroteSomething(*a))
    Manager.AssignAllScripts(a.get(), false);
}

void OracleDescribeTableItems(TScriptManager& Manager, TBaseList& Alter, TBaseObject* SourceTable,
                              TBaseObject* TargetTable) {
  if (Alter.Empty())
    return;
  // Drops, then alterations, then additions; alterations and additions by column.
  const TBaseTableOptions* table_options = TableOptions(Manager);
  const bool by_name =
      table_options && table_options->SortColumnsBy == TSortColumnsBy::scColumnName;
  std::vector<std::unique_ptr<TObject>> items;
  // The list owns its items, so they are moved into a vector for sorting and moved back
  // afterwards. Null entries are deleted on the way.
  while (!Alter.Empty()) {
    if (!Alter.First()) {
      Alter.Delete(0);
      continue;
    }
    items.push_back(Alter.ExtractOwned(Alter.First()));
  }
  const auto less = [by_name](const std::unique_ptr<TObject>& A,
                              const std::unique_ptr<TObject>& B) {
    const auto* a = dynamic_cast<const TChangeItem*>(A.get());
    const auto* b = dynamic_cast<const TChangeItem*>(B.get());
    if (!a || !b)
      return false;
    // A higher action number comes first: 3 is a drop, 2 an alteration, 1 an addition. Items
    // collected as 1, 3, 2 are therefore written as 3, 2, 1.
    if (a->Action != b->Action)
      return a->Action > b->Action;
    // Drops compare as equal, and since the sort is stable they keep the order in which they were
    // collected.
    if (a->Action == 3)
      return false;
    const auto* ca = dynamic_cast<const TColumn*>(a->SrcItem);
    const auto* cb = dynamic_cast<const TColumn*>(b->SrcItem);
    if (!ca || !cb)
      return false;
    // The table options decide between names and positions. ZIP at position 2 and CITY at position
    // 5 come out as CITY, ZIP by name, but as ZIP, CITY by position.
    if (by_name)
      return CompareText(ca->ColName, cb->ColName) < 0;
    return ca->ColPos < cb->ColPos;
  };
  std::stable_sort(items.begin(), items.end(), less);
  for (std::unique_ptr<TObject>& item : items)
    Alter.Add(std::move(item));
  // The manager's sections are emptied once, before the first group; from here on the groups add
  // to one another.
  Manager.ClearAllScripts();
  auto* source_table = dynamic_cast<TBaseTable*>(SourceTable);
  auto* target_table = dynamic_cast<TBaseTable*>(TargetTable);
  // Each pass takes the first remaining item of this table pair and removes its whole group (same
  // action, same table). That group holds at least the item found, so the loop ends; items of
  // other tables stay in Alter for a later call.
  for (;;) {
    TChangeItem* first = nullptr;
    for (TObject* object : Alter) {
      auto* item = dynamic_cast<TChangeItem*>(object);
      if (item && ((target_table && item->TgtTable == target_table) ||
                   (source_table && item->SrcTable == source_table))) {
        first = item;
        break;
      }
    }
    if (!first)
      return;
    const int32_t action = first->Action;
    TBaseTable* table = GroupTable(*first);
    std::vector<std::unique_ptr<TObject>> group;
    // The index moves on only when the item stays, because an extraction shifts the next item into
    // the same place.
    for (int i = 0; i < Alter.Count();) {
      auto* item = Alter.As<TChangeItem>(i);
      if (item && item->Action == action && GroupTable(*item) == table)
        group.push_back(Alter.ExtractOwned(item));
      else
        ++i;
    }
    TLentList added;
    if (action == 1)
      for (const std::unique_ptr<TObject>& object : group)
        if (auto* column = dynamic_cast<TColumn*>(static_cast<TChangeItem*>(object.get())->SrcItem))
          added.List.Add(std::unique_ptr<TObject>(column));
    std::unique_ptr<TOracleTableScript> writer = TableWriter(Manager, table);
    // Remembers where the group's text begins, since it is not yet known whether the group will
    // write anything.
    const int mark = Manager.Script().Count();
    for (const std::unique_ptr<TObject>& object : group) {
      auto* item = static_cast<TChangeItem*>(object.get());
      // The group shares one writer whose text is handed over after each item; without the
      // clearing, earlier statements would be handed over again.
      if (writer)
        writer->ClearAllScript();
      if (action == 1 && writer) {
        // The first addition writes every added column of the group in one statement.
        writer->DescribeColumnAdd(&added.List);
        // Emptying the list means later additions in the group pass no columns, so none is added
        // twice.
        while (!added.List.Empty())
          (void)added.List.ExtractOwned(added.List.Last()).release();
      } else if (action == 2) {
        // Alterations create their own writers and hand the text over themselves, which is why
        // action 2 is left out of the assignment after this chain.
        OracleDescribeTableColumnAlter(Manager, dynamic_cast<TColumn*>(item->SrcItem),
                                       dynamic_cast<TColumn*>(item->TgtItem), item->SrcTable,
                                       item->TgtTable);
      } else if (action == 3 && writer) {
        writer->DescribeColumnDrop(dynamic_cast<TColumn*>(item->TgtItem));
      }
      if (writer && action != 2)
        Manager.AssignAllScripts(writer.get(), false);
    }
    // The heading is inserted only if the group produced script. With 4 entries before the group
    // and 7 after it, the line goes in at index 4, ahead of the 3 new ones.
    if (Manager.Script().Count() > mark)
      Manager.Script().Insert(mark, table ? fmt::format("\r\nREM Altering Table {}",
                                                        VisibleText(table->DisplayName()))
                                          : std::string("\r\nREM Altering Table Structure"));
  }
}

std::string OracleDescribeAlterUDT(TScriptManager& Manager, TDependItem& Row, bool AsCreate) {
  // Creating looks at the source side of the row and taking down at the target side. A dependent
  // that is not an Oracle column gives an empty result.
  auto* column = dynamic_cast<TOracleColumn*>(AsCreate ? Row.SrcDepend : Row.TgtDepend);
  if (!column)
    return {};
  if (AsCreate) {
    // Once the type exists again the column is altered back through the alter list.
    Manager.NewScript(column, column->InTable, nullptr, nullptr, D::tdNone, D::tdAlterColumn,
                      false);
    // The second row updates the stored table creation for the same table. No text exists yet on
    // this path, hence the empty result.
    Manager.NewScript(column->InTable, column->InTable, nullptr, Row.TgtTable, D::tdNone,
                      D::tdUpdateTableCreates, false);
    return {};
  }
  std::unique_ptr<TOracleTableScript> writer = TableWriter(Manager, column->InTable);
  if (!writer)
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  writer->DescribeAlterDataType(column, false);
  // The text reaches the caller twice: added to the manager's sections here and returned as the
  // joined pre-script, script and post-script.
  Manager.AssignAllScripts(writer.get(), false);
  return writer->PreScriptAsText() + writer->ScriptAsText() + writer->PostScriptAsText();
}

std::string OracleDescribeAlterXML(TScriptManager& Manager, TBasicObject* Column,
                                   TBasicObject* XMLObject, bool AsCreate) {
  auto* column = dynamic_cast<TOracleColumn*>(Column);
  // Anything but an Oracle column, or a column with no table, returns an empty string and leaves
  // the manager's sections alone.
  if (!column)
    return {};
  std::unique_ptr<TOracleTableScript> writer = TableWriter(Manager, column->InTable);
  if (!writer)
    return {};
  writer->ShowPrint = true;
  writer->ScriptWithMapping = true;
  // The same writer call serves both halves of the change; AsCreate tells it which side of the
  // collection's change is being written.
  writer->DescribeAlterXMLCollection(column, dynamic_cast<TOraXMLSchemaCollection*>(XMLObject),
                                     AsCreate);
  Manager.AssignAllScripts(writer.get(), false);
  return writer->PreScriptAsText() + writer->ScriptAsText() + writer->PostScriptAsText();
}

} // namespace orv
