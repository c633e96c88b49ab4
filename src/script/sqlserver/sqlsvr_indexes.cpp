// Primary keys, indexes, statistics and their drops for tables and views, the collected
// constraint texts of the table writers, and system versioning switched around the primary key
// of a temporal table. This is the SQL Server 2000 form; later writers add the richer index
// kinds and keep the rest.

#include "script/sqlserver/sqlsvr_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_writer_alerts.h"
#include "script/sqlserver/tsql_quote.h"

#include "core/line_text.h"
#include "core/text_compare.h"

#include "model/constraint.h"
#include "model/index.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <stdexcept>

namespace orv {

// The builders below end each piece with a blank so that the next can follow; this removes the
// last one, and line breaks too, before a text is stored.
static std::string TrimRightText(std::string Value) {
  while (!Value.empty() && (Value.back() == ' ' || Value.back() == '\t' || Value.back() == '\r' ||
                            Value.back() == '\n'))
    Value.pop_back();
  return Value;
}

// May be null, so callers test it or go through ORV_TABLE_FLAG.
const TBaseTableOptions* TSQLSvrScript::TableOpts() const {
  return FOptions ? FOptions->GetTableOptions() : nullptr;
}

// Absent table options count as options with every flag off.
#define ORV_TABLE_FLAG(Name) (TableOpts() && TableOpts()->Name)

// Opens the list with the first option and separates the later ones; the closing bracket is left
// to AddIndexOptions. Fill factor 80 and IGNORE_DUP_KEY become "WITH (FILLFACTOR = 80,
// IGNORE_DUP_KEY = ON" at this point, and for 2000 a WITH without any bracket.
void TSQLSvrScript::AddWithOption(const std::string& Option, std::string& WithText) const {
  if (WithText.empty())
    WithText = GenScriptAs == 2000 ? "WITH " : "WITH (";
  else
    WithText += ", ";
  WithText += Option;
}

// A bare switch (PAD_INDEX, IGNORE_DUP_KEY, STATISTICS_NORECOMPUTE) is SQL Server 2000's form,
// valid only in a WITH list without brackets; inside WITH ( ... ) later versions take it only
// with "= ON".
void TSQLSvrScript::AddWithSwitch(const std::string& Switch, std::string& WithText) const {
  AddWithOption(GenScriptAs == 2000 ? Switch : TrimmedText(Switch) + " = ON", WithText);
}

// Values without a case of their own are written as NONE.
std::string TSQLSvrScript::CompressionName(TDataCompression Value) {
  switch (Value) {
  case TDataCompression::dcRow:
    return "ROW";
  case TDataCompression::dcPage:
    return "PAGE";
  case TDataCompression::dcColStore:
    return "COLUMNSTORE";
  case TDataCompression::dcColStoreAchive:
    return "COLUMNSTORE_ARCHIVE";
  default:
    return "NONE";
  }
}

// The three classes each hold their own partition list, hence the three casts. Objects of older
// model classes have none and give null, which means no compression clause.
static const TBaseList* PartitionsOf(const TBasicObject* Obj) {
  if (const auto* table = dynamic_cast<const TSQL2008Table*>(Obj))
    return &table->Partitions();
  if (const auto* index = dynamic_cast<const TSQL2008Index*>(Obj))
    return &index->Partitions();
  if (const auto* constraint = dynamic_cast<const TSQL2008Constraint*>(Obj))
    return &constraint->Partitions();
  return nullptr;
}

// Builds the text for the WITH list, one entry per compressed partition. Partition 1 with ROW, 2
// with none and 3 with PAGE give "DATA_COMPRESSION = ROW ON PARTITIONS (1), DATA_COMPRESSION =
// PAGE ON PARTITIONS (3)". The result can hold several options, but AddWithOption takes it as one
// piece.
std::string TSQLSvrScript::GetCompressionClause(const TBasicObject* Obj) const {
  const auto* sqlTable = dynamic_cast<const TCustomSQLSvrTableOptions*>(TableOpts());
  if (GenScriptAs <= 2007 || (sqlTable && sqlTable->IgnoreDataCompression))
    return {};
  const TBaseList* partitions = PartitionsOf(Obj);
  if (!partitions)
    return {};
  const bool ignoreGroups = ORV_TABLE_FLAG(IgnoreFileGroups);
  int count = partitions->Count();
  // With file groups ignored the partitioning is not scripted, so partition numbers would refer to
  // nothing. One entry is then used at most, and just when its number is 0.
  if (ignoreGroups) {
    const auto* first = count > 0 ? partitions->As<TSQLTablePartition>(0) : nullptr;
    count = first && first->Partition == 0 ? 1 : 0;
  }
  std::string clause;
  for (int i = 0; i < count; ++i) {
    const auto* entry = partitions->As<TSQLTablePartition>(i);
    // Entries without row or page compression are passed over, columnstore kinds included, so an
    // uncompressed object adds nothing.
    if (!entry || (entry->Compression != TDataCompression::dcRow &&
                   entry->Compression != TDataCompression::dcPage))
      continue;
    if (!clause.empty())
      clause += ", ";
    clause += "DATA_COMPRESSION = " + CompressionName(entry->Compression);
    // A single entry covers the whole object and needs no partition list.
    if (!ignoreGroups && partitions->Count() > 1 && entry->Partition >= 0)
      clause += fmt::format(" ON PARTITIONS ({})", entry->Partition);
  }
  return clause;
}

// Appends the WITH list and then the storage clause, the order in which T-SQL expects them. Text
// must already end with a blank, because nothing is put in front of WITH or ON.
void TSQLSvrScript::AddIndexOptions(const TIndex& Index, std::string& Text) const {
  std::string with;
  if (!ORV_TABLE_FLAG(IgnoreFillFactors)) {
    if (Index.PadIndex && !Index.IsPK() && GenScriptAs != 2006)
      AddWithSwitch("PAD_INDEX", with);
    // 0 stands for the server's default fill factor and is not a value the clause accepts.
    if (Index.FillFactor != 0 && GenScriptAs != 2006)
      AddWithOption(fmt::format("FILLFACTOR = {}", Index.FillFactor), with);
  }
  if (Index.NoRecompute && !ORV_TABLE_FLAG(IgnoreSTATISTICS__NORECOMPUTE))
    AddWithSwitch("STATISTICS_NORECOMPUTE ", with);
  if (Index.IgnoreDupKey)
    AddWithSwitch("IGNORE_DUP_KEY ", with);
  const auto* index2005 = dynamic_cast<const TSQL2005Index*>(&Index);
  const TBaseCompareOptions* compare = CompareOpts();
  if (index2005 && !(compare && compare->IgnorePageLock_andRowLock)) {
    // Row and page locks are on by default, so just the OFF case has to be written. SQL Server
    // 2000 has no such options.
    if (!index2005->AllowRowLocks && GenScriptAs != 2000)
      AddWithOption("ALLOW_ROW_LOCKS = OFF", with);
    if (!index2005->AllowPageLocks && GenScriptAs != 2000)
      AddWithOption("ALLOW_PAGE_LOCKS = OFF", with);
  }
  if (!ORV_TABLE_FLAG(IgnoreDataCompression) && GenScriptAs != 2000 && GenScriptAs != 2005 &&
      GenScriptAs != 2006) {
    const std::string compression = GetCompressionClause(&Index);
    if (!compression.empty())
      AddWithOption(compression, with);
  }
  if (!with.empty())
    Text += with + (GenScriptAs == 2000 ? "" : ") ");
  // The clause is for stand-alone statements, hence the test of the inline flag. This reads the
  // member, not the ForceInline argument of DescribeIndex.
  if (index2005 && GenScriptAs != 2006 && !GenerateInlineConstraints &&
      !ORV_TABLE_FLAG(IgnoreFileGroups)) {
    const std::string group = Index.GetIndexGroup();
    if (!group.empty()) {
      // On a partitioned index the group is a partition scheme and needs its column: ON [scheme]
      // ([column]).
      if (!index2005->PartitionCol.empty() && GenScriptAs != 2000)
        Text += fmt::format("ON {} ({}) ", Q(group), Q(index2005->PartitionCol));
      else
        Text += fmt::format("ON {} ", Q(group));
    }
  }
}

// Writes one index, statistic or primary key as text and adds nothing to the script itself. PKMode
// selects what is wanted: 0 takes both sorts, 1 primary keys, 2 the rest. Any other mode matches
// neither branch and gives an empty text, which callers must skip. The text usually ends with a
// blank that they trim.
std::string TSQLSvrScript::DescribeIndex(TIndex* IItem, const std::string& SourceName,
                                         const std::string& SourceOwner, bool ForceInline,
                                         int PKMode, bool) {
  if (!IItem)
    return {};
  const bool inline_ = ForceInline || GenerateInlineConstraints;
  if (IItem->Statistic && ORV_TABLE_FLAG(IgnoreStatistics))
    return {};
  if (!Want_IndexConstraints(true))
    return {};
  const std::string table = GetScriptNameOf(SourceOwner, SourceName);
  std::string text;
  if (IItem->IndexType == TIndexType::itPrimary && (PKMode == 0 || PKMode == 1)) {
    // The key is looked for among the indexes because SQL Server backs a primary key with an index
    // of the same name.
    const std::string guard = DescribeIfExists(table, true, gkIndex, IItem->IndexName());
    // Inline, the text is a line inside CREATE TABLE, where neither a guard nor ALTER TABLE can
    // stand, so the guard is dropped.
    if (inline_)
      text = ISpaces();
    else
      text = (guard.empty() ? "" : guard + "\r\n") + fmt::format("ALTER TABLE {} ADD ", table);
    // Without a name in the script the server makes one up.
    if (Want_IndConsNames())
      text += fmt::format("CONSTRAINT {} ", Q(IItem->IndexName()));
    text += IItem->IsClustered ? "PRIMARY KEY CLUSTERED " : "PRIMARY KEY NONCLUSTERED ";
    text += "(" + IItem->DisplayColumns(nullptr, FWithBrackets, false) + ") ";
    AddIndexOptions(*IItem, text);
  } else if (IItem->IndexType == TIndexType::itIndex && (PKMode == 0 || PKMode == 2) &&
             !Want_PK_Only()) {
    // SQL Server creates no index or statistics without a column: such an entry is said and
    // left out, never written as a statement the server refuses.
    if (IItem->DisplayColumns(nullptr, FWithBrackets, false).empty()) {
      AddWriterAlert(*this, IItem,
                     "Not scripted: index " + IItem->IndexName() + " on " + table +
                         " has no columns",
                     "SQL Server cannot create an index without columns; it was left out of the "
                     "script.");
      return {};
    }
    // Statistics are listed in a catalog view of their own, so they need a different guard kind
    // from indexes.
    const std::string guard = DescribeIfExists(table, true,
                                               IItem->Statistic ? gkStatistics : gkIndex,
                                               IItem->IndexName());
    if (!guard.empty())
      text = guard + "\r\n";
    text += "CREATE ";
    if (IItem->Statistic) {
      text += "STATISTICS ";
    } else {
      if (IItem->IsUnique)
        text += "UNIQUE ";
      text += IItem->IsClustered ? "CLUSTERED " : "NONCLUSTERED ";
      text += "INDEX ";
    }
    if (Want_IndConsNames()) {
      std::string name = IItem->IndexName();
      // The guard above still tests the real name; the temporary one goes into the CREATE
      // statement.
      if (FUseTempName)
        name = NewTempConstraint(table, IItem->IndexName(), 1);
      text += fmt::format("{} ON {} ", Q(name), table);
    } else {
      text += fmt::format("ON {} ", table);
    }
    const std::string columns = IItem->DisplayColumns(nullptr, FWithBrackets, false);
    if (!columns.empty()) {
      text += "(" + columns + ") ";
      const auto* index2005 = dynamic_cast<const TSQL2005Index*>(IItem);
      if (index2005 && !IItem->Statistic) {
        // Included columns came with SQL Server 2005.
        if (!index2005->Included().Empty() && GenScriptAs != 2000)
          text += "INCLUDE (" + index2005->DisplayIncColumns() + ") ";
        AddIndexOptions(*IItem, text);
      } else if (IItem->NoRecompute && !ORV_TABLE_FLAG(IgnoreSTATISTICS__NORECOMPUTE)) {
        // CREATE STATISTICS has its own keyword for this, NORECOMPUTE, and takes it without
        // brackets.
        text += "WITH NORECOMPUTE ";
      }
    }
  } else {
    return {};
  }
  // An index cannot be created disabled, so a second statement turns it off. That is impossible
  // inside CREATE TABLE, hence the inline test.
  if (!inline_ && IItem->Disabled) {
    // The GO is written into the text because the caller receives both statements as one piece and
    // adds its own GO after them.
    if (!text.empty() && FWithGO)
      text += "\r\nGO" + NoExecStr();
    text += "\r\n" + DescribeDisabledIndex(IItem, SourceName, SourceOwner, false, false);
  }
  return text;
}

// The owner is mapped and quoted here, so it must arrive as the bare name; an empty owner leaves
// the table name unqualified.
std::string TSQLSvrScript::DescribeDisabledIndex(TIndex* IItem, const std::string& SourceName,
                                                 const std::string& SourceOwner, bool, bool) {
  if (!IItem || !Want_IndexConstraints(true))
    return {};
  const std::string owner = SourceOwner.empty() ? std::string()
                                                : MapOwner(SourceOwner, true, false, false);
  std::string text = "ALTER INDEX ";
  if (Want_IndConsNames())
    text += fmt::format("{} ON {}{} ", Q(IItem->IndexName()), owner, Q(SourceName));
  else
    text += fmt::format("ON {}{} ", owner, Q(SourceName));
  return text + "DISABLE ";
}

// False for null and for tables of older model classes, which cannot carry the flag.
static bool IsMemoryOptimised(const TBasicObject* Table) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Table);
  return table && table->IsMemoryOpt;
}

// Collects everything in one pass, keys and indexes alike (mode 0), into FIndexes.
// DescribeInlineIndexes and DescribeNonInlineIndexes do the same work in two halves, so using both
// ways for one table would script its indexes twice.
bool TSQLSvrScript::DescribeIndexes() {
  if (!FScriptObject || !Want_IndexConstraints(true))
    return false;
  FIndexes.Clear();
  // An empty text means the index was filtered out; returning early avoids a GO with no statement
  // before it.
  auto add = [this](const std::string& Text) {
    if (Text.empty())
      return;
    FIndexes.Add(TrimRightText(Text));
    AddGo(FIndexes);
  };
  if (auto* table = dynamic_cast<TSQLTable*>(FScriptObject)) {
    for (int i = 0; i < table->Indexes().Count(); ++i) {
      auto* index = table->Indexes().As<TIndex>(i);
      if (!index || (Want_PK_Only() && !index->IsPK()))
        continue;
      add(DescribeIndex(index, table->GetName(), table->GetOwner(), GenerateInlineConstraints, 0,
                        false));
    }
    // The hint goes in last, at the top, so that it appears only when something was collected.
    if (!FIndexes.Empty() && ShowHints)
      FIndexes.Insert(0, "-- Primary Key and Indexes");
    return true;
  }
  if (auto* view = dynamic_cast<TSQLView*>(FScriptObject)) {
    // A view has no primary key, so with keys alone wanted there is nothing to do and the call
    // still succeeds.
    if (!Want_PK_Only()) {
      for (int i = 0; i < view->Indexes().Count(); ++i)
        if (auto* index = view->Indexes().As<TIndex>(i))
          add(DescribeIndex(index, view->GetName(), view->GetOwner(), false, 0, false));
      if (!FIndexes.Empty() && ShowHints)
        FIndexes.Insert(0, "-- View Indexes");
    }
    return true;
  }
  return false;
}

static bool IsGraphTable(const TBasicObject* Table) {
  const auto* table = dynamic_cast<const TSQL2008Table*>(Table);
  return table && (table->IsGraphNode || table->IsGraphEdge);
}

// Adds the key lines to the body of a CREATE TABLE, so the column lines must already be in the
// script. It leaves GenerateInlineConstraints on after it returns, and later calls see that until
// DescribeNonInlineIndexes or another step sets it again.
bool TSQLSvrScript::DescribeInlineIndexes() {
  if (!FScriptObject || !Want_IndexConstraints(true))
    return false;
  GenerateInlineConstraints = true;
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table)
    return true;
  // Modes 3 and 4 mark memory-optimised tables. The DescribeIndex above writes nothing for them,
  // so a writer that scripts such tables has to handle these modes in its own override.
  const int mode = IsMemoryOptimised(table) ? 4 : 1;
  const bool graph = IsGraphTable(table);
  TStringList& body = Script();
  for (int i = 0; i < table->Indexes().Count(); ++i) {
    auto* index = table->Indexes().As<TIndex>(i);
    if (!index)
      continue;
    // A graph table without columns of its own gets no index lines. For a graph table with columns
    // the "primary key only" option is not applied at this point, although DescribeIndex still
    // filters by mode.
    if (!((index->IsPK() || !Want_PK_Only() || graph) && (!graph || table->Columns().Count() > 0)))
      continue;
    const std::string text =
        DescribeIndex(index, table->GetName(), table->GetOwner(), true, mode, false);
    if (text.empty())
      continue;
    // The comma is put on the previous line once another entry is certain to follow. In this way
    // the last line of the table body ends without one, whatever was filtered out before.
    if (!body.Empty())
      body.SetStrings(body.Count() - 1, body[body.Count() - 1] + ",");
    AppendLines(body, TrimRightText(text));
  }
  return true;
}

// The second half: indexes that stand as statements after CREATE TABLE. The list is cleared before
// the checks, so a false result leaves no entries from an earlier object. Views get an empty list
// here; their indexes come from DescribeIndexes.
bool TSQLSvrScript::DescribeNonInlineIndexes() {
  FIndexes.Clear();
  if (!FScriptObject || !Want_IndexConstraints(true))
    return false;
  GenerateInlineConstraints = false;
  if (auto* table = dynamic_cast<TSQLTable*>(FScriptObject)) {
    // Mode 2 leaves out the primary key, which the inline half has already written.
    const int mode = IsMemoryOptimised(table) ? 3 : 2;
    for (int i = 0; i < table->Indexes().Count(); ++i) {
      auto* index = table->Indexes().As<TIndex>(i);
      if (!index || (!index->IsPK() && Want_PK_Only()))
        continue;
      const std::string text =
          DescribeIndex(index, table->GetName(), table->GetOwner(), false, mode, false);
      if (text.empty())
        continue;
      FIndexes.Add(TrimRightText(text));
      AddGo(FIndexes);
    }
  }
  return true;
}

// Writes the drop that fits the kind of entry: a constraint for a primary key, a statistic, or an
// index. Unlike the builders above, it adds straight to the script.
bool TSQLSvrScript::DescribeDropIndex(TIndex* CItem) {
  if (!CItem || !Want_IndexConstraints(true))
    return false;
  TBaseObject* parent = CItem->InTableView;
  if (!parent) {
    // An index without its table or view is an internal fault; an exception here would end
    // the whole script, so the drop is left out and named in an alert, and the script goes on.
    UnknownItemAlert("Index without a table or view", CItem->IndexName());
    return false;
  }
  // Set before the two names are built, since they are reused in all the branches below.
  FOverrideNoOwner = true;
  const std::string parentName = GetScriptName(parent);
  const std::string print = GetPrintName(parent);
  if (CItem->IndexType == TIndexType::itPrimary) {
    DoShowPrint(fmt::format("Dropping Constraint {} from {}", CItem->IndexName(), print), true);
    AddStr(DescribeIfExists(parentName, false, gkIndex, CItem->IndexName()), TEOC::teNo);
    // SQL Server refuses DROP INDEX for the index behind a primary key; it goes away with its
    // constraint.
    AddStr(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", parentName, Q(CItem->IndexName())),
           TEOC::teGO);
  } else if (!Want_PK_Only()) {
    if (CItem->Statistic) {
      // With statistics ignored nothing is dropped: DROP INDEX does not take a statistic.
      if (!ORV_TABLE_FLAG(IgnoreStatistics)) {
        DoShowPrint(fmt::format("Dropping Statistic {} from {}", CItem->IndexName(), print), true);
        AddStr(DescribeIfExists(parentName, false, gkStatistics, CItem->IndexName()), TEOC::teNo);
        // DROP STATISTICS takes the statistic as the last part of the table's name, as in
        // [dbo].[T].[S], and not with ON.
        AddStr(fmt::format("DROP STATISTICS {}.{}", parentName, Q(CItem->IndexName())),
               TEOC::teGO);
      }
    } else {
      DoShowPrint(fmt::format("Dropping Index {} from {}", CItem->IndexName(), print), true);
      AddStr(DescribeIfExists(parentName, false, gkIndex, CItem->IndexName()), TEOC::teNo);
      if (IsMemoryOptimised(parent)) {
        // Indexes of a memory-optimised table are part of the table's definition and can be
        // removed through ALTER TABLE but not through DROP INDEX.
        AddStr(fmt::format("ALTER TABLE {} DROP INDEX {}", parentName, Q(CItem->IndexName())),
               TEOC::teGO);
        if (FScriptMgr)
          FScriptMgr->StopTransaction = true;
        SetIsMemType(IsMemType() + 1);
      } else {
        AddStr(fmt::format("DROP INDEX {} ON {}", Q(CItem->IndexName()), parentName), TEOC::teGO);
      }
    }
  }
  FOverrideNoOwner = false;
  return true;
}

// Nothing happens for a null table or one without a key, and both count as success. Whether the
// drop is written at all is decided in DescribeDropIndex.
bool TSQLSvrScript::DescribeDropPK(TBaseTable* Item) {
  if (!Item)
    return true;
  for (int i = 0; i < Item->Indexes().Count(); ++i) {
    auto* index = Item->Indexes().As<TIndex>(i);
    if (index && index->IsPK())
      DescribeDropIndex(index);
  }
  return true;
}

// Meant to be called in pairs around a change of the primary key: first with false to switch
// versioning off, then with true to restore it. Other index types and tables that are not
// versioned write nothing.
bool TSQLSvrScript::DescribeIndexVersioning(TIndex* CItem, bool SwitchOn) {
  if (!CItem || CItem->IndexType != TIndexType::itPrimary)
    return false;
  if (!CItem->InTableView) {
    // As for a drop: the fault is named in an alert rather than ending the whole script.
    UnknownItemAlert("Index without a table", CItem->IndexName());
    return false;
  }
  auto* table = dynamic_cast<TSQL2008Table*>(CItem->InTableView);
  if (!table || table->TemporalType != 2)
    return false;
  const std::string name = GetScriptName(table);
  if (SwitchOn) {
    DoShowPrint(fmt::format("Changing Versioning on {} to ON", GetPrintName(table)), true);
    std::string options;
    // Switching versioning on without naming the history table would make the server create a new
    // one, and the existing history would no longer be attached.
    if (!table->HistoryTableName.empty())
      options = "HISTORY_TABLE = " + GetScriptNameOf(table->HistoryTableOwner, table->HistoryTableName);
    // Retention may stand alone or follow the history table, hence the comma that depends on what
    // is already there.
    if (const std::string retention = HistoryRetentionOption(*table, GenScriptAs, /*Infinite=*/false); !retention.empty())
      options += (options.empty() ? "" : ", ") + retention;
    // With no options the brackets are left off too, because an empty pair after ON is a syntax
    // error.
    AddStr(options.empty() ? fmt::format("ALTER TABLE {} SET (SYSTEM_VERSIONING = ON)", name)
                           : fmt::format("ALTER TABLE {} SET (SYSTEM_VERSIONING = ON ({}))", name, options),
           TEOC::teGO);
  } else {
    DoShowPrint(fmt::format("Changing Versioning on {} to OFF", GetPrintName(table)), true);
    AddStr(fmt::format("ALTER TABLE {} SET (SYSTEM_VERSIONING = OFF)", name), TEOC::teGO);
  }
  return false;
}

// ---- Constraint collections -----------------------------------------------------------------

std::string TSQLSvrScript::DescribeConstraint(TConstraint*, const std::string&,
                                              const std::string&, bool, bool) {
  // This writer scripts no constraints. The collecting methods below ignore the returned text and
  // look at FConstraints, so an override has to add its statements there to have them written.
  return {};
}

// Call it after the constraints are collected, as it inserts above them. With both settings on,
// the list then starts with PRINT, GO and the hint. The GO gives the message a batch of its own,
// so it shows even if the statements after it fail to compile.
void TSQLSvrScript::AddConstraintHeader(const char* Hint, const std::string& PrintText) {
  // Inserted at the top in reverse: the print line, its GO, then the hint.
  if (ShowHints)
    FConstraints.Insert(0, Hint);
  if (ShowPrint) {
    FConstraints.Insert(0, "GO");
    FConstraints.Insert(0, "PRINT " + TSqlNLiteral(VisibleText(PrintText)));
  }
}

// Casts to the general table class, so the callers accept more kinds of table than
// DescribeCheckConstraints, which needs a TSQLTable.
static const TBaseTable* AsTable(const TBasicObject* Object) {
  return dynamic_cast<const TBaseTable*>(Object);
}

// Objects that are not tables are no error here: the list stays empty and the result is true.
bool TSQLSvrScript::DescribeConstraints() {
  FConstraints.Clear();
  if (!FScriptObject)
    return false;
  if (const TBaseTable* table = AsTable(FScriptObject)) {
    for (int i = 0; i < table->Constraints().Count(); ++i)
      if (auto* constraint = table->Constraints().As<TConstraint>(i))
        DescribeConstraint(constraint, table->GetName(), table->GetOwner(), false, false);
    // Inline constraints end up inside CREATE TABLE, where a PRINT or GO would break the
    // statement, so they get no header.
    if (!FConstraints.Empty() && !GenerateInlineConstraints)
      AddConstraintHeader("-- Constraints",
                          fmt::format("Creating Constraints for {}", table->DisplayName()));
  }
  return true;
}

bool TSQLSvrScript::DescribeCheckConstraints() {
  FConstraints.Clear();
  if (!FScriptObject)
    return false;
  const auto* table = dynamic_cast<const TSQLTable*>(FScriptObject);
  if (!table) {
    // Only tables carry check constraints; another object here is an internal fault, named in
    // an alert so that the rest of the script is still written.
    UnknownItemAlert("Check constraints of", FScriptObject->DisplayName());
    return false;
  }
  // With check constraints unwanted the list stays empty, no header is written, and the call still
  // succeeds.
  if (Want_CheckConstraints()) {
    LastRowsAdded = 0;
    for (int i = 0; i < table->CheckConstraints().Count(); ++i)
      if (auto* constraint = table->CheckConstraints().As<TConstraint>(i))
        DescribeConstraint(constraint, table->GetName(), table->GetOwner(), false, false);
  }
  if (!FConstraints.Empty())
    AddConstraintHeader("-- Check Constraints",
                        fmt::format("Creating Check Constraints for {}", table->DisplayName()));
  return true;
}

// Collects the constraints that go inside CREATE TABLE. The flag is set before the loop, so each
// DescribeConstraint call can see it along with its inline argument, and it stays on after the
// return.
bool TSQLSvrScript::DescribeNeededInlineConstraints() {
  FConstraints.Clear();
  if (!FScriptObject)
    return false;
  GenerateInlineConstraints = true;
  if (const TBaseTable* table = AsTable(FScriptObject))
    for (int i = 0; i < table->Constraints().Count(); ++i)
      if (auto* constraint = table->Constraints().As<TConstraint>(i))
        DescribeConstraint(constraint, table->GetName(), table->GetOwner(), true, false);
  return true;
}

// Does nothing in this form and reports success, so callers need not ask whether the writer knows
// memory-optimised indexes.
bool TSQLSvrScript::DescribeMemIndex(TIndex*, bool) { return true; }

} // namespace orv
