// Unique and check constraints of a table (inline in CREATE TABLE or as ALTER TABLE), foreign
// keys, the drops of both, and the hand-over of the table's full-text index and columns to the
// full-text writers. This is the SQL Server 2000 form; the later table writers override the
// constraint and full-text parts.

#include "script/sqlserver/sqlsvr_table_script.h"

#include "script/script_manager.h"
#include "script/sqlserver/sqlsvr_fulltext_script.h"
#include "script/sqlserver/tsql_quote.h"

#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

namespace orv {

namespace {

// Ends the last line of a list with a comma so that another inline element can follow, turning "Id
// int" into "Id int,". An empty list has nothing to separate and is left alone.
void AppendComma(TStringList& List) {
  if (!List.Empty())
    List.SetStrings(List.Count() - 1, List[List.Count() - 1] + ",");
}

} // namespace

// Reports the item through an alert instead of an exception, so the caller can return its empty
// result or move on to the next item while the rest of the script is still produced.
void TSQLSvrScript::UnknownItemAlert(const std::string& What, const std::string& Name) {
  AddAlert(TErrorState::esBad, "Not Scripted",
           fmt::format("{} {} is of a kind that cannot be scripted for SQL Server and was left out",
                       What, Name),
           -1, Name, false);
}

// A ForceTrusted of -2 asks for WITH NOCHECK whatever the other values are. Otherwise the
// constraint must be untrusted, and IgnoreWithNOCHECK then holds the clause back only for an
// enabled one: with the option set, NotTrusted and not Disabled gives false, while NotTrusted and
// Disabled still gives true. Without table options nothing is ignored.
bool TSQLSvrTableScript::WantsNoCheck(bool NotTrusted, bool Disabled, int32_t ForceTrusted) const {
  const TBaseTableOptions* table = TableOpts();
  const bool ignoreNoCheck = table && table->IgnoreWithNOCHECK;
  return (NotTrusted && (Disabled || !ignoreNoCheck)) || ForceTrusted == -2;
}

// NOT FOR REPLICATION is dropped at the Azure level or when the options ignore replication
// settings. Missing table options do not suppress it.
bool TSQLSvrTableScript::ReplicationWanted(bool NotReplicated) const {
  const TBaseTableOptions* table = TableOpts();
  return NotReplicated && !IsAzureLevel() && !(table && table->IgnoreReplicationSettings);
}

// The cast yields null both for missing options and for options of another kind. In either case
// the answer is false and the keys are scripted.
bool TSQLSvrTableScript::ForeignKeysIgnored() const {
  const auto* table = dynamic_cast<const TCustomSQLSvrTableOptions*>(TableOpts());
  return table && table->IgnoreForeignKeys;
}

// This reads the compare options, not the table options. When they are missing or of another kind,
// full-text indexes are scripted.
bool TSQLSvrTableScript::FullTextIgnored() const {
  const auto* compare = dynamic_cast<const TSQLSvrCompareOptions*>(CompareOpts());
  return compare && compare->IgnoreFullTextIndexes;
}

// ---- Unique and check constraints -----------------------------------------------------------

std::string TSQLSvrTableScript::DescribeConstraint(TConstraint* CItem,
                                                   const std::string& SourceName,
                                                   const std::string& SourceOwner,
                                                   bool ForceInline, bool ClearList) {
  // The list is cleared ahead of the early returns, so an item that is skipped leaves it empty
  // rather than holding the previous constraint. A caller that gathers several constraints passes
  // ClearList as false.
  if (ClearList)
    FConstraints.Clear();
  if (!CItem || !Want_IndexConstraints(true))
    return {};
  if (CItem->ConstraintType != TConstraintType::ctUnique &&
      CItem->ConstraintType != TConstraintType::ctCheck) {
    UnknownItemAlert("Constraint", CItem->ConstraintName);
    return {};
  }
  try {
    // The placement decides where the text goes: inline text joins the column list in Script(),
    // and a separate ALTER TABLE goes to FConstraints. The text is returned in both cases.
    const bool inline_ = ForceInline || GenerateInlineConstraints;
    const std::string table = GetScriptNameOf(SourceOwner, SourceName);
    const std::string owner = MapName(SourceOwner, true);
    const std::string name = Q(CItem->ConstraintName);
    const TBaseTableOptions* options = TableOpts();
    std::string text;
    if (CItem->ConstraintType == TConstraintType::ctCheck) {
      // A ForceTrusted of -1 keeps a disabled check enabled in the script: with Disabled true and
      // ForceTrusted -1, no NOCHECK CONSTRAINT statement follows.
      const bool disable = CItem->Disabled && CItem->ForceTrusted != -1;
      const std::string disableGuard =
          DescribeIfExists(CItem->ConstraintName, false, gkCheckConstraint, owner);
      // This statement stops enforcement for new rows. It is separate from WITH NOCHECK further
      // down, which only skips testing the existing rows while the constraint is added.
      const std::string disableText =
          fmt::format("ALTER TABLE {} NOCHECK CONSTRAINT {}", table, name);
      if (inline_) {
        text = fmt::format("{}CHECK {}", ISpaces(), CItem->CheckClause);
        // The comma must be set before the new line is appended, because AppendComma changes
        // whatever line is last.
        AppendComma(Script());
        AppendLines(Script(), text);
        // An ALTER TABLE cannot stand inside the column list, so disabling an inline check waits
        // in PostScript until the CREATE TABLE is complete.
        if (disable) {
          AppendLines(PostScript(), disableGuard);
          AppendLines(PostScript(), disableText);
          AddGo(PostScript());
        }
        return text;
      }
      // This guard tests the table and not the constraint. It stands directly before the ALTER
      // TABLE in the same batch, since a T-SQL IF governs just the next statement.
      const std::string guard = DescribeIfExists(table, false, gkObject);
      text = (guard.empty() ? "" : guard + "\r\n") + fmt::format("ALTER TABLE {} ", table);
      text += WantsNoCheck(CItem->NotTrusted, CItem->Disabled, CItem->ForceTrusted)
                  ? "WITH NOCHECK ADD "
                  : "ADD ";
      if (Want_IndConsNames())
        text += fmt::format("CONSTRAINT {} ", name);
      // For a check, T-SQL wants NOT FOR REPLICATION between CHECK and the expression. A foreign
      // key takes it at the very end.
      text += ReplicationWanted(CItem->NotReplicated) ? "CHECK NOT FOR REPLICATION " : "CHECK ";
      // CheckClause is added as it stands, so it has to bring its own parentheses. An untrusted,
      // enabled check CK on table T becomes, apart from quoting, "ALTER TABLE T WITH NOCHECK ADD
      // CONSTRAINT CK CHECK (Qty > 0)".
      text += CItem->CheckClause;
      AppendLines(FConstraints, text);
      AddGo(FConstraints);
      if (disable) {
        AppendLines(FConstraints, disableGuard);
        AppendLines(FConstraints, disableText);
        AddGo(FConstraints);
      }
      return text;
    }
    if (inline_) {
      text = ISpaces();
    } else {
      // SQL Server backs a unique constraint with an index of the same name, so the guard looks
      // for that index on the table.
      const std::string guard = DescribeIfExists(table, true, gkIndex, CItem->ConstraintName);
      text = (guard.empty() ? "" : guard + "\r\n") + fmt::format("ALTER TABLE {} ADD ", table);
    }
    // Without the CONSTRAINT clause the server makes up a name of its own.
    if (!FNoNameConstraint && Want_IndConsNames())
      text += fmt::format("CONSTRAINT {} ", name);
    text += CItem->IsClustered ? "UNIQUE CLUSTERED " : "UNIQUE NONCLUSTERED ";
    text += "(" + CItem->DisplayColumns(nullptr, FWithBrackets, false) + ") ";
    // Options are gathered first and added only if there are any, so a constraint with FillFactor
    // 0 and no PadIndex gets no WITH clause and no stray parenthesis. For GenScriptAs 2000 the
    // closing parenthesis is left out, as that syntax puts none around the options.
    if (!(options && options->IgnoreFillFactors) && GenScriptAs != 2006) {
      std::string with;
      if (CItem->FillFactor != 0)
        AddWithOption(fmt::format("FILLFACTOR = {}", CItem->FillFactor), with);
      if (CItem->PadIndex)
        AddWithSwitch("PAD_INDEX ", with);
      if (!with.empty())
        text += with + (GenScriptAs == 2000 ? "" : ") ");
    }
    const std::string group = CItem->GetConstraintGroup();
    // With a partition column the clause reads "ON PS (Dt)", without one "ON FG". An empty group
    // writes nothing and leaves the placement to the server.
    if (GenScriptAs != 2006 && !(options && options->IgnoreFileGroups) && !group.empty()) {
      if (!CItem->PartitionCol.empty())
        text += fmt::format("ON {} ({}) ", Q(group), Q(CItem->PartitionCol));
      else
        text += fmt::format("ON {} ", Q(group));
    }
    // A unique constraint reaches a list only now that its text is complete, so an exception while
    // it is being built leaves no half-written statement behind.
    if (inline_) {
      AppendComma(Script());
      AppendLines(Script(), text);
    } else {
      AppendLines(FConstraints, text);
      AddGo(FConstraints);
    }
    return text;
  } catch (const std::exception& error) {
    // The failure becomes an alert and an empty string, so one bad constraint does not end the
    // script for the whole table.
    AlertNotWritten(fmt::format("The constraint {} of {}", CItem->ConstraintName,
                                GetScriptNameOf(SourceOwner, SourceName)),
                    CItem->ConstraintName, error);
    return {};
  }
}

bool TSQLSvrTableScript::DescribeDropConstraint(TConstraint* CItem) {
  if (!CItem || !Want_IndexConstraints(true))
    return false;
  // The drop is an ALTER TABLE on the owning table, so a constraint without one cannot be dropped
  // by name alone.
  if (!CItem->InTable) {
    UnknownItemAlert("Constraint without a table", CItem->ConstraintName);
    return false;
  }
  DoShowPrint(fmt::format("Dropping Constraint {}", CItem->ConstraintName), true);
  const std::string table = GetScriptName(CItem->InTable);
  // A check is looked up by its own name within the mapped schema, a unique constraint as an index
  // of its table. These are the same kinds of test that DescribeConstraint uses.
  if (CItem->ConstraintType == TConstraintType::ctCheck)
    AddStr(DescribeIfExists(CItem->ConstraintName, false, gkCheckConstraint,
                            MapName(CItem->InTable->GetOwner(), true)),
           TEOC::teNo);
  else
    AddStr(DescribeIfExists(table, false, gkIndex, CItem->ConstraintName), TEOC::teNo);
  // The guard above is added without GO so that it shares a batch with this statement. A GO
  // between them would cut the IF off from what it governs.
  AddStr(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", table, Q(CItem->ConstraintName)),
         TEOC::teGO);
  return true;
}

// ---- Foreign keys ---------------------------------------------------------------------------

static const char* UpdateClause(TReferentialAction Action) {
  // Each clause starts with a space because the text before it ends in a closing parenthesis.
  switch (Action) {
  case TReferentialAction::raCascade:
    return " ON UPDATE CASCADE";
  case TReferentialAction::raSetNull:
    return " ON UPDATE SET NULL";
  case TReferentialAction::raSetDefault:
    return " ON UPDATE SET DEFAULT";
  // Any other action gets no clause, which SQL Server takes as NO ACTION. DeleteClause follows the
  // same rule.
  default:
    return "";
  }
}

static const char* DeleteClause(TReferentialAction Action) {
  switch (Action) {
  case TReferentialAction::raCascade:
    return " ON DELETE CASCADE";
  case TReferentialAction::raSetNull:
    return " ON DELETE SET NULL";
  case TReferentialAction::raSetDefault:
    return " ON DELETE SET DEFAULT";
  default:
    return "";
  }
}

// CurrentSetMode is set even when nothing is written. A null key or DescriptOnly counts as
// success, whereas a key without its table raises an alert and returns false.
bool TSQLSvrTableScript::DescribeFK(TForeignKey* FItem, bool DescriptOnly) {
  CurrentSetMode = TToStringList::ttStd;
  if (DescriptOnly || !FItem)
    return true;
  if (!FItem->FKTable) {
    UnknownItemAlert("Foreign key without a table", FItem->KeyName);
    return false;
  }
  try {
    const std::string table = GetScriptName(FItem->FKTable);
    const std::string owner = MapName(FItem->FKTable->GetOwner(), true);
    // The referenced table may not be linked to the key. Its stored owner and name then stand in,
    // so the key can still be scripted.
    const std::string referenced =
        FItem->RefTable ? GetScriptName(FItem->RefTable)
                        : GetScriptNameOf(FItem->RefTableOwner, FItem->RefTableName);
    DoShowPrint(fmt::format("{} Foreign Key", FItem->KeyName), false);
    const std::string guard = DescribeIfExists(FItem->KeyName, true, gkSchemaObject, owner);
    std::string text = (guard.empty() ? "" : guard + "\r\n") + fmt::format("ALTER TABLE {} ", table);
    // FForceNoCheck is passed on as -2, the value that makes WantsNoCheck answer true even for a
    // trusted key.
    text += WantsNoCheck(FItem->NotTrusted, FItem->Disabled, FForceNoCheck ? -2 : FItem->ForceTrusted)
                ? "WITH NOCHECK ADD "
                : "ADD ";
    if (Want_FKNames())
      text += fmt::format("CONSTRAINT {} ", Q(FItem->KeyName));
    text += "FOREIGN KEY ";
    text += "(" + SQLServerColumnList(*FItem, nullptr, FWithBrackets, true) + ") ";
    text += fmt::format("REFERENCES {} ", referenced);
    // The server pairs the referencing and referenced columns by position, so both lists have to
    // keep the key's column order.
    text += "(" + SQLServerColumnList(*FItem, &FItem->References(), FWithBrackets, true) + ")";
    text += UpdateClause(FItem->UpdateAction);
    text += DeleteClause(FItem->DeleteAction);
    if (ReplicationWanted(FItem->NotReplicated))
      text += " NOT FOR REPLICATION";
    AddStr(text, TEOC::teGO);
    // A disabled key is first created and then switched off in a batch of its own, because ADD has
    // no clause that creates it disabled.
    if (FItem->Disabled) {
      AddStr(DescribeIfExists(FItem->KeyName, false, gkSchemaObject, owner), TEOC::teNo);
      AddStr(fmt::format("ALTER TABLE {} NOCHECK CONSTRAINT {}", table, Q(FItem->KeyName)),
             TEOC::teGO);
    }
  } catch (const std::exception& error) {
    AlertNotWritten(fmt::format("The foreign key {} of {}", FItem->KeyName, FItem->FKTable->DisplayName()),
                    FItem->KeyName, error);
    return false;
  }
  return true;
}

bool TSQLSvrTableScript::DescribeFKs() {
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  // A script object that is not a table, ignored keys and scripter mode all return true with
  // nothing written.
  if (!table || ForeignKeysIgnored() || GenScriptMode == TGenScriptMode::gsmScripter)
    return true;
  if (ShowHints && table->ForeignKeys().Count() > 0)
    AddStr("-- Foreign Keys", TEOC::teNo);
  // A key that fails has raised its own alert and does not stop the loop, so a true result does
  // not mean that every key was written.
  for (int i = 0; i < table->ForeignKeys().Count(); ++i) {
    TObject* item = table->ForeignKeys().Get(i);
    if (auto* key = dynamic_cast<TForeignKey*>(item))
      DescribeFK(key, false);
    else
      UnknownItemAlert("Foreign key", item ? item->ClassName() : std::string("nil"));
  }
  return true;
}

// Here false also means that there was nothing to drop, unlike DescribeFK, which returns true for
// a null key.
bool TSQLSvrTableScript::DescribeDropFK(TForeignKey* FItem) {
  if (!FItem || ForeignKeysIgnored())
    return false;
  if (!FItem->FKTable) {
    UnknownItemAlert("Foreign key without a table", FItem->KeyName);
    return false;
  }
  try {
    DoShowPrint(fmt::format("Dropping Foreign Key {}", FItem->KeyName), true);
    // The guard names the key within its table's (mapped) schema, as the statement does.
    AddStr(DescribeIfExists(FItem->KeyName, false, gkSchemaObject,
                            MapName(FItem->FKTable->GetOwner(), true)),
           TEOC::teNo);
    AddStr(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", GetScriptName(FItem->FKTable),
                       Q(FItem->KeyName)),
           TEOC::teGO);
  } catch (const std::exception& error) {
    AlertNotWritten(fmt::format("The drop of foreign key {} of {}", FItem->KeyName, FItem->FKTable->DisplayName()),
                    FItem->KeyName, error);
    return false;
  }
  return true;
}

bool TSQLSvrTableScript::DescribeDropFKs() {
  auto* table = dynamic_cast<TSQLTable*>(FScriptObject);
  if (!table || ForeignKeysIgnored() || table->ForeignKeys().Count() == 0)
    return false;
  if (ShowHints)
    AddStr("-- Dropping Foreign Keys", TEOC::teNo);
  DoShowPrint(fmt::format("Dropping Foreign Keys for {}", GetPrintName(table)), true);
  // Entries that are not foreign keys are passed over without an alert, and the results of the
  // single drops are not collected.
  for (int i = 0; i < table->ForeignKeys().Count(); ++i)
    if (auto* key = table->ForeignKeys().As<TForeignKey>(i))
      DescribeDropFK(key);
  return true;
}

// ---- Full-text ------------------------------------------------------------------------------

bool HasFullTextIndex(const TBasicObject* Object) {
  // A view holds at most one full-text index, through a pointer, while a table keeps a list. A
  // null object fails both casts and gives false.
  if (const auto* view = dynamic_cast<const TSQLView*>(Object))
    return view->FullTextIndex() != nullptr;
  const auto* table = dynamic_cast<const TBaseTable*>(Object);
  return table && table->FullTextIndexes().Count() > 0;
}

bool TSQLSvrTableScript::DescribeFullTextIndex() {
  // Without a full-text index there is nothing to hand on.
  if (FullTextIgnored() || !HasFullTextIndex(FScriptObject))
    return false;
  std::unique_ptr<TSQLSvrFullTextScript> writer;
  // The 2005 writer is chosen only when all three conditions hold: scripter mode, GenScriptAs
  // above 2000 and a TSQL2000Table. Every other case uses the base writer.
  if (GenScriptMode == TGenScriptMode::gsmScripter && GenScriptAs > 2000 &&
      dynamic_cast<TSQL2000Table*>(FScriptObject))
    writer = std::make_unique<TSQLSvr2005FullTextScript>(FSchema, FTargetSchema, FScriptObject,
                                                         FMapList, FScriptMgr);
  else
    writer = std::make_unique<TSQLSvrFullTextScript>(FSchema, FTargetSchema, FScriptObject,
                                                     FMapList, FScriptMgr);
  writer->FAltUniqueIndex = FAltUniqueIndex;
  // The writer takes over this object's settings before it runs. Its text has to be merged back
  // before the return, because the writer is destroyed there.
  writer->SetItems(*this);
  writer->CurrentSetMode = CurrentSetMode;
  writer->Describe();
  AddAllStrs(*writer, true, true);
  return true;
}

bool TSQLSvrTableScript::DescribeFullTextChange(int Mode) {
  // The object need not have a full-text index here. DescribeAlter receives it together with Mode
  // and works out the text.
  if (FullTextIgnored() || !FScriptObject)
    return false;
  std::unique_ptr<TSQLSvrFullTextScript> writer;
  if (GenScriptMode == TGenScriptMode::gsmScripter && GenScriptAs > 2000 &&
      dynamic_cast<TSQL2000Table*>(FScriptObject))
    writer = std::make_unique<TSQLSvr2005FullTextScript>(FSchema, FTargetSchema, FScriptObject,
                                                         FMapList, FScriptMgr);
  else
    writer = std::make_unique<TSQLSvrFullTextScript>(FSchema, FTargetSchema, FScriptObject,
                                                     FMapList, FScriptMgr);
  writer->SetItems(*this);
  writer->CurrentSetMode = CurrentSetMode;
  writer->DescribeAlter(FScriptObject, Mode);
  AddAllStrs(*writer, true, true);
  return true;
}

bool TSQLSvrTableScript::DescribeAddFullTextCol(TBasicObject* FTC) {
  auto* column = dynamic_cast<TSQLFullTextColumn*>(FTC);
  if (GenScriptAs == 2006 || FullTextIgnored() || !column || !column->FullTextIndex)
    return false;
  // This writer is built on the column's index rather than on the table, so the table is handed to
  // DescribeFTColAdd as a separate argument.
  auto writer = std::make_unique<TSQLSvrFullTextScript>(FSchema, FTargetSchema,
                                                        column->FullTextIndex, FMapList, FScriptMgr);
  writer->SetItems(*this);
  writer->CurrentSetMode = CurrentSetMode;
  writer->DescribeFTColAdd(column, FScriptObject);
  AddAllStrs(*writer, true, true);
  return true;
}

bool TSQLSvrTableScript::DescribeDropFullTextCol(TBasicObject* FTC) {
  auto* column = dynamic_cast<TSQLFullTextColumn*>(FTC);
  // The same conditions as for adding a column apply, so a column without its index is refused
  // before the pointer is used.
  if (GenScriptAs == 2006 || FullTextIgnored() || !column || !column->FullTextIndex)
    return false;
  auto writer = std::make_unique<TSQLSvrFullTextScript>(FSchema, FTargetSchema,
                                                        column->FullTextIndex, FMapList, FScriptMgr);
  writer->SetItems(*this);
  writer->CurrentSetMode = CurrentSetMode;
  writer->DescribeFTColDrop(column, FScriptObject);
  AddAllStrs(*writer, true, true);
  return true;
}

} // namespace orv
