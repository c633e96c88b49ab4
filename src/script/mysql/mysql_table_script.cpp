/*
 * Writes the MySQL statements that create, change, drop and rebuild a table, taking the table from
 * the script object and collecting text in the script lists of the base class. Column text comes
 * from a TMySQLColumnScript made per column, whose lists are then merged into this writer's own.
 * Describe builds a new table from columns, inline constraints, options, indexes and keys in that
 * order, since each part continues or relies on the one before. DescribeAsReCreate reuses these
 * steps under a temporary name, then copies the rows, drops the old table and renames the new one.
 * TempTableName is the state they share: while it is set, DisplayObjectName yields the temporary
 * name.
 */
#include "script/mysql/mysql_table_script.h"

#include "script/mysql/mysql_column_script.h"
#include "script/mysql/mysql_quote.h"
#include "loader/physical_connect.h"
#include "script/script_manager.h"

#include "core/hash_lookup3.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "model/table.h"
#include "project/mysql_options.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace orv {

// Column writers in this class are made here, so WithColumnChecks reaches each of them. The caller
// owns the writer and still has to hand it this script's settings through SetItems or SetOptions
// before asking it for text.
std::unique_ptr<TMySQLColumnScript> TMySQLTableScript::NewColumnScript(TColumn* Column) {
  auto writer = std::make_unique<TMySQLColumnScript>(FSchema, FTargetSchema, Column, FMapList,
                                                     FScriptMgr);
  writer->WithColumnCheck = WithColumnChecks;
  return writer;
}

// Style 0 leaves its parenthesis open: the column lines follow it, and DescribeTableOptions writes
// the closing one. A style without a case, such as 3, gives an empty string.
std::string TMySQLTableScript::DescribeName(int Style) {
  const std::string name = DisplayObjectName(GetScriptObject());
  switch (Style) {
  case 0: return "CREATE TABLE " + name + " (";
  case 1: return "ALTER TABLE " + name;
  case 2: return "DROP TABLE " + name;
  case 4: return "CREATE TABLE " + name;
  default: return {};
  }
}

// ---- CREATE TABLE --------------------------------------------------------------------------

bool TMySQLTableScript::Describe() {
  // The lists are cleared before the type check, so a call that returns false leaves an empty
  // script behind, not the text of an earlier call.
  ClearAllScript();
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table)
    return false;
  if (ShowHints)
    AddStr("-- Table Structure", TEOC::teNo);
  DoShowPrint(fmt::format("{} table", table->DisplayName()), false);
  AddStr(DescribeName(0), TEOC::teNo);
  DescribeCols(table);
  // Must stay between the columns and the options: these constraints belong inside the
  // parentheses, and the options line begins with the one that closes them.
  DescribeNeededInlineConstraints();
  DescribeTableOptions(table);
  DescribeIndexes();
  AddStrs(Indexes(), TEOC::teNone);
  // Cleared on both sides of DescribeConstraints, so post-script text of the steps before does not
  // mix with what the constraints leave, and neither reaches the steps below.
  PostScript().Clear();
  DescribeConstraints();
  PostScript().Clear();
  // DescribeFKs tests this mode again itself because DescribeAsReCreate calls it without such a
  // check; the trigger step relies on the test here.
  if (GenScriptMode != TGenScriptMode::gsmScripter) {
    DescribeFKs();
    GenEmbeddedTrigger(table);
  }
  DescribeFullTextIndexes(table);
  AddStrs(FullTextIndexes(), TEOC::teNone);
  return true;
}

// Writes one line per column through a writer of its own. The comma goes by position in the list:
// of three columns, those at 0 and 1 get one and the one at 2 does not.
void TMySQLTableScript::DescribeCols(TBaseTable* CItem) {
  if (!CItem)
    return;
  TStringList held;
  const int count = CItem->Columns().Count();
  for (int i = 0; i < count; ++i) {
    auto* column = CItem->Columns().As<TColumn>(i);
    if (!column)
      continue;
    std::unique_ptr<TMySQLColumnScript> writer = NewColumnScript(column);
    writer->SetItems(*this);
    writer->DoingRecreate = DoingReCreate;
    writer->AddExistsDrops = AddExistsDrops;
    writer->TempTableName = TempTableName;
    writer->Describe();
    AddStr(writer->ScriptAsSingleLine() + (i + 1 < count ? "," : ""), TEOC::teNo);
    // During a rebuild the statements a column wants to run afterwards are moved out of its writer
    // before the merge below. They are gathered in held and go to the post list after the loop,
    // which DescribeAsReCreate writes once the table has its final name.
    if (DoingReCreate) {
      AppendList(held, writer->PostScript());
      writer->PostScript().Clear();
    }
    AddAllStrs(*writer, false, true);
  }
  if (DoingReCreate)
    AddStrs(held, TEOC::teNone, TToStringList::ttPost);
}

// Returns the definition instead of adding it to the script, so that DescribeColumnAdd can put its
// own words before it and its own separator after it. The writer's other lists are still merged
// here.
std::string TMySQLTableScript::DescribeColumn(TColumn* ColItem) {
  std::unique_ptr<TMySQLColumnScript> writer = NewColumnScript(ColItem);
  writer->SetItems(*this);
  writer->Describe();
  AddAllStrs(*writer, false, false);
  return writer->ScriptAsSingleLine();
}

// With AsSelect the script starts afresh with SELECT; without it, the column names and the FROM
// line are added to what the script already holds. Options and table options must both be
// assigned, or a std::logic_error is thrown.
void TMySQLTableScript::DescribeColumns(bool AsSelect) {
  if (AsSelect)
    ClearAllScript();
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table)
    return;
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a column");
  if (!FOptions->GetTableOptions())
    throw std::logic_error("You must have assigned table options to describe a column");
  TStringList& main = Script();
  if (AsSelect)
    main.Add("SELECT");
  bool first = true;
  for (TObject* item : table->Columns()) {
    auto* column = dynamic_cast<TColumn*>(item);
    if (!column)
      continue;
    std::unique_ptr<TMySQLColumnScript> writer = NewColumnScript(column);
    writer->SetOptions(FOptions);
    // The comma is put on the previous line only when a further column turns up, so a skipped
    // entry cannot leave a comma before FROM. For a and b the line "a" becomes "a," when b
    // arrives. The first flag keeps SELECT, or text from before the call, from getting one.
    if (!first && !main.Empty())
      main.SetStrings(main.Count() - 1, main[main.Count() - 1] + ",");
    first = false;
    main.Add(writer->DescribeColName(AsSelect));
  }
  main.Add("FROM " + DisplayObjectName(table));
}

// An object that is no MySQL table gives false with the script already cleared; missing options
// throw instead, so a caller has to expect both.
bool TMySQLTableScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  ClearAllScript();
  auto* table = dynamic_cast<TMySQLTable*>(SchemaTargetObject);
  if (!table)
    return false;
  if (!FOptions)
    throw std::logic_error("You must have assigned options to describe a column");
  DoShowPrint(fmt::format("Dropping Table {}", table->DisplayName()), true);
  AddStr(DescribeName(2), TEOC::teSemiCRLF);
  return true;
}

// Fills Indexes() and leaves the script alone; the caller adds that list where it wants it, as
// DescribeAsReCreate does after the rename. False means there was no object or the options leave
// indexes out, while an object of another type gives true with nothing added.
bool TMySQLTableScript::DescribeIndexesWithoutPK() {
  if (!GetScriptObject())
    return false;
  const auto* options =
      FOptions ? dynamic_cast<const TMySQLTableOptions*>(FOptions->GetTableOptions()) : nullptr;
  if (options && (options->IgnoreAllIndexesAndConstraints || options->IgnoreIndexesAndConstraints))
    return false;
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table)
    return true;
  if (!GenerateInlineConstraints && ShowHints && !table->Indexes().Empty())
    Indexes().Add("-- Indexes");
  for (TIndex* index : IndexesInKeyOrder(*table)) {
    // An index that MadeWithTheTable reports gets no statement here, as a second one would create
    // it twice.
    if (MadeWithTheTable(*table, *index))
      continue;
    const std::string text =
        DescribeIndex(index, table->GetName(), GenerateInlineConstraints, false, 2, false);
    if (!text.empty())
      Indexes().Add(text + ";");
  }
  return true;
}

// ---- Foreign keys --------------------------------------------------------------------------

static const char* ActionClause(TReferentialAction Action) {
  switch (Action) {
  case TReferentialAction::raCascade: return "CASCADE";
  case TReferentialAction::raSetNull: return "SET NULL";
  case TReferentialAction::raSetDefault: return "SET DEFAULT";
  // RESTRICT is what the server does when no action is stated. DescribeFK skips this action before
  // it calls here, so an empty word does not end up behind ON DELETE or ON UPDATE.
  case TReferentialAction::raRestrict: return "";
  case TReferentialAction::raNone: return "NO ACTION";
  }
  return "";
}

// The source's plain index over exactly the key's columns, under a name of its own, when the
// target's table already has an index of that name; nil otherwise.
static TIndex* IndexKeptUnderTheKey(const TForeignKey& Key, const TSchema* Target) {
  // A key whose table is unset or of another kind ends here as well, since dynamic_cast gives null
  // for both.
  const auto* table = dynamic_cast<const TMySQLTable*>(Key.FKTable);
  if (!table || !Target)
    return nullptr;
  const TBaseTable* target_table = nullptr;
  for (const TObject* item : Target->Tables())
    if (const auto* candidate = dynamic_cast<const TBaseTable*>(item); candidate && candidate->GetName() == table->GetName())
      target_table = candidate;
  if (!target_table)
    return nullptr;
  for (TIndex* index : IndexesInKeyOrder(*table)) {
    // An index that already bears the key's name needs no rescue, because it would keep that name
    // anyway. Unique and special indexes are passed over, as are those with more or fewer columns
    // than the key.
    if (index->IndexType != TIndexType::itIndex || index->IsUnique || SameText(index->IndexName(), Key.KeyName) ||
        index->Columns().Count() != Key.Columns().Count())
      continue;
    bool same = true;
    // Columns must agree in order, and none may be indexed by a prefix. For a key over (a, b) an
    // index over (a, b) fits, while (b, a) and (a(10), b) do not.
    for (int i = 0; i < Key.Columns().Count() && same; ++i) {
      const auto* key = Key.Columns().As<TBaseColumn>(i);
      const auto* part = index->Columns().As<TBaseColumn>(i);
      const auto* my_part = dynamic_cast<const TMySQLConstraintCol*>(part);
      same = key && part && SameText(key->ColName, part->ColName) && !(my_part && !my_part->Size.empty());
    }
    if (!same)
      continue;
    // The name must exist in the target, because the caller writes DROP INDEX for it and dropping
    // an unknown index fails the statement. The first index that fits the columns decides: if its
    // name is missing there, later ones are not tried.
    for (const TObject* item : target_table->Indexes())
      if (const auto* there = dynamic_cast<const TIndex*>(item); there && SameText(there->IndexName(), index->IndexName()))
        return index;
    return nullptr;
  }
  return nullptr;
}

// Returns false only for a null key. With DescriptOnly set, nothing is added to the script and no
// alert is raised.
bool TMySQLTableScript::DescribeFK(TForeignKey* FItem, bool DescriptOnly) {
  CurrentSetMode = TToStringList::ttStd;
  if (!FItem)
    return false;
  std::string text;
  if (!DescriptOnly) {
    DoShowPrint(fmt::format("{} Foreign Key", FItem->KeyName), false);
    // When the referenced table is not resolved to an object, only its stored name is available,
    // and it is quoted without going through DisplayObjectName.
    const std::string ref_table =
        FItem->RefTable ? DisplayObjectName(FItem->RefTable) : Q(FItem->RefTableName);
    // MariaDB makes an index of its own for a key it adds, named after the constraint, and
    // drops one it made for an earlier key over the same columns: the index the target got so
    // (named after its column when the key was made without an index) would come back under
    // the constraint's name. Made again by name in the same statement, which copies the table
    // for the key's check anyway, it is the table's own and keeps its name.
    std::string kept;
    const auto* options = FOptions ? dynamic_cast<const TMySQLTableOptions*>(FOptions->GetTableOptions()) : nullptr;
    // Options that leave out indexes or their names also switch this off, so a key's statement
    // does not touch an index the user excluded. Otherwise, for key fk_a over column a with index
    // ix_a, the statement drops ix_a, adds it again and then adds fk_a, all in one ALTER TABLE.
    if (!(options && (options->IgnoreAllIndexesAndConstraints || options->IgnoreIndexesAndConstraints ||
                      options->IgnoreIndexAndConstraintNames)))
      if (TIndex* index = IndexKeptUnderTheKey(*FItem, GetTargetSchema()))
        kept = fmt::format("DROP INDEX {}, ADD {}, ", Q(index->IndexName()),
                           TrimmedText(DescribeIndex(index, FItem->FKTable->GetName(), /*ForceInline=*/true, false, 2,
                                                     false)));
    text = fmt::format("ALTER TABLE {} {}ADD CONSTRAINT {} FOREIGN KEY ({}) REFERENCES {} ({})",
                       DisplayObjectName(FItem->FKTable), kept, Q(FItem->KeyName),
                       KeyColumns(FItem->Columns(), true, false), ref_table,
                       KeyColumns(FItem->References(), true, false));
  }
  const auto* table = dynamic_cast<const TMySQLTable*>(FItem->FKTable);
  const bool not_innodb = table && LowerCaseAscii(table->Engine) != "innodb";
  for (const auto& [word, action] :
       {std::pair{"DELETE", FItem->DeleteAction}, std::pair{"UPDATE", FItem->UpdateAction}}) {
    // InnoDB treats NO ACTION like RESTRICT, the default, so neither is written for it. With
    // DELETE as CASCADE and UPDATE as NO ACTION, an InnoDB table gets only " ON DELETE CASCADE",
    // while a table of another engine also gets " ON UPDATE NO ACTION".
    if (action == TReferentialAction::raRestrict ||
        (action == TReferentialAction::raNone && !not_innodb))
      continue;
    text += fmt::format(" ON {} {}", word, ActionClause(action));
  }
  if (DescriptOnly)
    return true;
  AddStr(text, TEOC::teGO);
  // MySQL cannot switch one foreign key off: the key stays enforced, and the user is told.
  if (FItem->Disabled)
    AddAlert(TErrorState::esWarning, "Disabled Foreign Key",
             fmt::format("Foreign key {} is disabled in the source; MySQL cannot disable a "
                         "single foreign key, so it stays enforced",
                         FItem->KeyName),
             -1, FItem->KeyName, false);
  return true;
}

void TMySQLTableScript::DescribeFKs() {
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table || GenScriptMode == TGenScriptMode::gsmScripter)
    return;
  const auto* options =
      FOptions ? dynamic_cast<const TMySQLTableOptions*>(FOptions->GetTableOptions()) : nullptr;
  if (options && options->IgnoreForeignKeys)
    return;
  if (ShowHints && !table->ForeignKeys().Empty())
    AddStr("\r\n-- Foreign Keys", TEOC::teNo);
  // An entry that is no foreign key arrives in DescribeFK as null and is passed over there; the
  // result is not needed here.
  for (TObject* item : table->ForeignKeys())
    DescribeFK(dynamic_cast<TForeignKey*>(item), false);
}

// Writes nothing and returns false when foreign keys are ignored. DROP FOREIGN KEY removes only
// the constraint; the index that supports it stays on the table.
bool TMySQLTableScript::DescribeDropFK(TForeignKey* FItem) {
  const auto* options =
      FOptions ? dynamic_cast<const TMySQLTableOptions*>(FOptions->GetTableOptions()) : nullptr;
  if (!FItem || (options && options->IgnoreForeignKeys))
    return false;
  DoShowPrint(fmt::format("Dropping Foreign Key {}", FItem->KeyName), true);
  AddStr(fmt::format("ALTER TABLE {} DROP FOREIGN KEY {}", DisplayObjectName(FItem->FKTable),
                     Q(FItem->KeyName)),
         TEOC::teGO);
  return true;
}

// ---- Full-text indexes ---------------------------------------------------------------------

std::string TMySQLTableScript::DescribeFullTextIndex(TMySQLFullTextIndex* IItem, bool,
                                                     bool DescriptOnly) {
  if (!IItem)
    return {};
  const TBaseCompareOptions* compare = FOptions ? FOptions->GetCompareOptions() : nullptr;
  if (compare && compare->IgnoreFullTextIndexes)
    return {};
  std::string text;
  if (!DescriptOnly) {
    const std::string table_name = IItem->InTable ? DisplayObjectName(IItem->InTable)
                                                  : Q(IItem->OwnerName);
    // Without the name, two indexes that differ in nothing else give the same text.
    const std::string name_part = NamesLeftOut()
                                      ? fmt::format("ON {} ", table_name)
                                      : fmt::format("{} ON {} ", Q(IItem->IndexName), table_name);
    std::string columns;
    for (TObject* item : IItem->FullTextColumns()) {
      const auto* column = dynamic_cast<const TMySQLFullTextColumn*>(item);
      if (!column)
        continue;
      // A prefix length follows its column in parentheses: columns a and b, the second with size
      // 10, give a list of the form "a, b (10)" with the names quoted.
      columns += (columns.empty() ? "" : ", ") + Q(column->ColName) +
                 (column->Size.empty() ? "" : " (" + column->Size + ")");
    }
    text = "CREATE FULLTEXT INDEX " + name_part + "(" + columns + ")";
  }
  AddStr(text, TEOC::teSemi);
  return text;
}

bool TMySQLTableScript::DescribeFullTextIndexes(TMySQLTable* CItem) {
  // With inline constraints, post-script text left by earlier steps is thrown away here, even when
  // there is no table to describe.
  if (GenerateInlineConstraints) {
    PostScript().Clear();
    PostTransScript().Clear();
  }
  if (!CItem)
    return true;
  if (!CItem->FullTextIndexes().Empty())
    AddStr("\r\n-- Full Text Indexes", TEOC::teSemi);
  for (TObject* item : CItem->FullTextIndexes())
    DescribeFullTextIndex(dynamic_cast<TMySQLFullTextIndex*>(item), false, false);
  return true;
}

// ---- Column changes ------------------------------------------------------------------------

bool TMySQLTableScript::DescribeColumnAdd(const TCustomList* ColItems) {
  // An empty list returns false with no text, while a list that starts with something other than a
  // column throws. Later entries that are no columns are merely skipped.
  if (!ColItems || ColItems->Empty())
    return false;
  if (!dynamic_cast<TColumn*>(ColItems->First()))
    throw std::runtime_error("Scripting Add Column, the first item is not a column");
  AddStr(DescribeName(1), TEOC::teNo);
  // The columns are gathered before a line is written, so that count covers real columns only and
  // the last of them gets the semicolon even if skipped entries follow it in the list.
  std::vector<TColumn*> columns;
  for (int i = 0; i < ColItems->Count(); ++i)
    if (auto* column = ColItems->As<TColumn>(i))
      columns.push_back(column);
  const int count = static_cast<int>(columns.size());
  for (int i = 0; i < count; ++i) {
    TColumn* column = columns[static_cast<std::size_t>(i)];
    // The alert only warns; the column is still added by the statement below.
    if (column->DefaultValue.empty() && !column->Nullable)
      AddAlert(TErrorState::esWarning, "Not Null Col",
               fmt::format("Without a default the addition of {} into {} may fail",
                           column->ColName,
                           column->InTable ? column->InTable->DisplayName() : std::string()),
               -1, column->ColName, false);
    AddStr(fmt::format("{}ADD COLUMN {}{}", ISpaces(), DescribeColumn(column),
                       i + 1 < count ? "," : ";"),
           TEOC::teNo);
  }
  return true;
}

// Mode picks the statement: 0 and 4 restate the column with MODIFY, 4 also clearing a comment; 2
// sets and 3 drops the default; 300 renames from OldName, which the other modes do not read. An
// unknown mode writes nothing and still returns true.
bool TMySQLTableScript::DescribeColumnAlter(TColumn* ColItem, int Mode, const std::string& OldName) {
  if (!ColItem)
    return false;
  std::unique_ptr<TMySQLColumnScript> writer = NewColumnScript(ColItem);
  switch (Mode) {
  case 0:
  case 4: {
    writer->SetOptions(FOptions);
    writer->SetItems(*this);
    AppendLines(Script(), DescribeName(1), LineQuoting);
    // MODIFY replaces the whole definition, and an attribute left out is lost on the server, so
    // the writer has to give the full column and not just the part that changed.
    writer->AsAlter = false;
    // The definition states a comment the column has; one taken away is stated empty, before
    // the column's own check, which ends a definition.
    const std::string check = writer->DescribeColumnCheck();
    // Switched off once the check's text is in hand, so that DescribeAsAlter does not state it
    // too; it is appended last, behind any comment.
    writer->WithColumnCheck = false;
    std::string text = ISpaces() + " MODIFY COLUMN " + TrimmedText(writer->DescribeAsAlter());
    if (Mode == 4) {
      const auto* column = dynamic_cast<const TMySQLColumn*>(ColItem);
      if (!column || column->Comment.empty())
        text += " COMMENT ''";
    }
    text += check;
    AddStr(text, TEOC::teSemi);
    break;
  }
  case 2:
  case 3:
    writer->SetOptions(FOptions);
    writer->SetItems(*this);
    // No ALTER TABLE line is added first in these two modes: the writer builds its text in its own
    // script, which AddAllStrs then takes over.
    writer->AsAlter = true;
    if (Mode == 2)
      writer->DescribeDefault();
    else
      writer->DescribeDropDefault();
    AddAllStrs(*writer, true, false);
    break;
  case 300:
    // CHANGE takes the whole definition under the new name; the old name is an identifier
    // like the new one.
    writer->SetOptions(FOptions);
    writer->SetItems(*this);
    writer->AsAlter = false;
    AppendLines(Script(), DescribeName(1), LineQuoting);
    // DescribeAsAlter begins with the column's new name, so the old name goes right before it:
    // renaming qty to amount gives CHANGE, qty, amount and then the full definition.
    AddStr(ISpaces() + " CHANGE " + Q(OldName) + " " + TrimmedText(writer->DescribeAsAlter()),
           TEOC::teSemi);
    break;
  default:
    break;
  }
  return true;
}

bool TMySQLTableScript::DescribeColumnDrop(TColumn* ColItem) {
  if (!ColItem)
    return false;
  AddStr(fmt::format("ALTER TABLE {} DROP COLUMN {}", DisplayObjectName(ColItem->InTable),
                     Q(ColItem->ColName)),
         TEOC::teSemi);
  // The statement is written regardless; the graver esBad state marks that the column's data goes
  // with it.
  AddAlert(TErrorState::esBad, "Drop Column",
           fmt::format("The Column {} on Table {} will be dropped and data loss may occur",
                       ColItem->ColName,
                       ColItem->InTable ? ColItem->InTable->DisplayName() : std::string()),
           -1, "", false);
  return true;
}

// True also covers the cases where nothing is written: no column, or defaults ignored by the
// options.
bool TMySQLTableScript::DescribeDefault(TColumn* ColItem) {
  const TBaseTableOptions* options = FOptions ? FOptions->GetTableOptions() : nullptr;
  if (!ColItem || (options && options->IgnoreDefaults))
    return true;
  std::unique_ptr<TMySQLColumnScript> writer = NewColumnScript(ColItem);
  writer->SetItems(*this);
  DoShowPrint(fmt::format("Default {}", ColItem->GetDefaultName()), false);
  writer->DescribeDefault();
  AddAllStrs(*writer, true, false);
  return true;
}

// ---- Rebuild -------------------------------------------------------------------------------

std::string TMySQLTableScript::RebuildTableName(const std::string& Name) {
  // Gives a table the same temporary name on each run. MySQL allows 64 characters in a table name;
  // counting bytes here keeps within that, as a character takes at least one byte. The prefix has
  // 14, so names of up to 50 bytes are kept whole.
  static const std::string kPrefix = "Tmp_larch_xxx_";
  constexpr std::size_t kLimit = 64;
  if (kPrefix.size() + Name.size() <= kLimit)
    return kPrefix + Name;
  // The cut name alone could meet another table's cut name; the hash of the whole name keeps
  // the temporary names of two long names apart.
  const std::string hash = fmt::format("_{:08x}", Hash::Lookup3(Name));
  // The hash part is an underscore and eight hex digits, 9 bytes, which leaves 64 - 14 - 9 = 41
  // bytes of the name.
  std::size_t keep = kLimit - kPrefix.size() - hash.size();
  // Name[keep] is the first byte cut off. If it is a continuation byte (binary 10xxxxxx), the
  // character began earlier and the cut moves back: with a three-byte character at 40 to 42, keep
  // goes from 41 to 40 and the character is left out whole. The index is valid because the name is
  // longer than 50 bytes here.
  while (keep > 0 && (static_cast<unsigned char>(Name[keep]) & 0xC0) == 0x80)
    --keep; // never cut inside a UTF-8 character
  return kPrefix + Name.substr(0, keep) + hash;
}

static bool HasInsertColumns(const TBaseList* List) { return List && !List->Empty(); }

// The order of steps carries the safety of the rows: the new table is filled before the old one is
// dropped, and the rename follows the drop because the name is taken until then. Indexes, checks
// and keys come after the rename and are written against the final name. Returns false if the
// object is no MySQL table or the rebuild is refused.
bool TMySQLTableScript::DescribeAsReCreate(TBaseTable* TargetTable) {
  ClearAllScript();
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table)
    return false;
  if (!HasInsertColumns(InsertColumns)) {
    // Dropping the old table without copying a single column loses all its rows.
    AddStr(fmt::format("-- ERROR: {} cannot be rebuilt: no column of it keeps its data",
                       MySQLCommentText(table->DisplayName())),
           TEOC::teNo);
    AddAlert(TErrorState::esBad, "Recreate Table",
             fmt::format("The table {} would be rebuilt without any of its data; the rebuild is "
                         "refused",
                         table->DisplayName()),
             -1, table->DisplayName(), false);
    return false;
  }
  // Has to be set before the first DescribeName, or CREATE TABLE would name the table that still
  // exists. DescribeReplaceTable clears it again. DoingReCreate below tells DescribeCols to hold
  // back the columns' later statements.
  TempTableName = RebuildTableName(table->GetName());
  DoingReCreate = true;
  DoShowPrint("Generate " + TempTableName + " to Recreate " + table->DisplayName(), true);
  AddStr(DescribeName(0), TEOC::teNo);
  DescribeCols(table);
  DescribeNeededInlineConstraints();
  DescribeTableOptions(table);
  DescribeDataCopy(table, TargetTable);
  DescribeReplaceTable(table, TargetTable);
  // Brings in the statements DescribeCols held back, now that the table bears its own name. The
  // list is cleared right after so that a later step cannot write them again.
  AddStrs(PostScript(), TEOC::teNone, TToStringList::ttNah);
  PostScript().Clear();
  DescribeIndexesWithoutPK();
  AddStrs(Indexes(), TEOC::teNone);
  Indexes().Clear();
  // The new table has no checks of its own yet; the old one took its checks with it.
  // Its columns' own checks came with the columns.
  for (TObject* item : table->CheckConstraints())
    if (auto* check = dynamic_cast<TConstraint*>(item);
        check && MySQLColumnCheck(table, check->ConstraintName) != check)
      AddStr(DescribeConstraint(check, table->GetName(), false, false), TEOC::teSemi);
  // InnoDB wants foreign key names unique within a database, so these keys could not be added
  // while the old table still held the same names.
  DescribeFKs();
  DescribeFullTextIndexes(table);
  // DROP TABLE removes a table's triggers with it, so a rebuild needs this step as well.
  GenEmbeddedTrigger(table);
  return true;
}

// S is the new table, addressed by its temporary name, and TargetTable is the old one the rows
// come from. DescribeAsReCreate refuses an empty column list beforehand; the test is repeated
// because the loop below dereferences InsertColumns.
void TMySQLTableScript::DescribeDataCopy(TMySQLTable* S, TBaseTable* TargetTable) {
  if (!HasInsertColumns(InsertColumns)) {
    Script().Add("-- Internal Error: Cannot script data copy");
    return;
  }
  // The script's own mode would turn a value the new column cannot hold (a NULL into NOT
  // NULL, a text too long, a number out of range) into another in silence: the copy runs
  // strict, so such a row stops the script before the old table goes, as its alerts say. A
  // zero in an AUTO_INCREMENT column is copied as the zero it is.
  AppendLines(Script(), "\r\nSET SESSION SQL_MODE = 'STRICT_ALL_TABLES,NO_AUTO_VALUE_ON_ZERO';",
              LineQuoting);
  // On MariaDB a copy that fails all the same takes its copy table with it: the target is left
  // as the script's start found it, but for what the steps before the copy changed.
  const auto* target = dynamic_cast<const TMySQLSchema*>(GetTargetSchema());
  // BEGIN NOT ATOMIC outside a stored routine is MariaDB syntax, so a server of another known
  // version gets the plain INSERT without handlers. A target schema that is absent or not a
  // TMySQLSchema counts as guarded.
  const bool guarded = !target || target->SchemaVersion == TMySQLVersion::svMaria ||
                       target->SchemaVersion == TMySQLVersion::svMyNA;
  // A strict refusal of a value is raised under a warning's SQLSTATE (01000, "Data
  // truncated"), which no SQLEXCEPTION handler sees: a warning handler notes it, and a copy
  // that then holds fewer rows than the old table failed. A note of a copy that went whole
  // (a decimal rounded) changes nothing. Either failure is told as one that ends the script,
  // also where the program runs it and would go on after an error.
  const std::string copy_table = DisplayObjectName(S);
  std::string old_table;
  {
    // DisplayObjectName would give the temporary name for the old table too, so the name is
    // emptied for this one call. For a table orders, copy_table names Tmp_larch_xxx_orders and
    // old_table names orders.
    const std::string saved = TempTableName;
    TempTableName.clear();
    old_table = DisplayObjectName(TargetTable);
    TempTableName = saved;
  }
  // On the right of SET, larch_text still holds the server's message, which lands between the
  // parenthesis that ends the literal and the ')' behind it. LEFT bounds the result, so a long
  // message is cut at its end and the table name in front survives.
  const std::string failed =
      fmt::format("    DROP TABLE IF EXISTS {};\r\n"
                  "    SET larch_text = LEFT(CONCAT({}, larch_text, ')'), 512);\r\n"
                  "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_text;\r\n",
                  copy_table,
                  MySQLLiteral(S->DisplayName() + ": the copy into the rebuilt table failed; " +
                               kCopyStopText +
                               ", its copy table was dropped and the old table keeps its rows ("));
  if (guarded) {
    // The changed delimiter lets a client send the block as one statement despite the semicolons
    // inside; the second guarded part below closes the block and restores it, so the two must stay
    // paired. Variables stand before the handlers because the server demands that order of
    // declarations.
    AddStr("DELIMITER $$\r\nBEGIN NOT ATOMIC\r\n  DECLARE larch_warned INT DEFAULT 0;\r\n"
           "  DECLARE larch_conditions INT DEFAULT 0;\r\n"
           "  DECLARE larch_text VARCHAR(2000) DEFAULT '';\r\n"
           "  DECLARE EXIT HANDLER FOR SQLEXCEPTION\r\n  BEGIN\r\n"
           "    GET DIAGNOSTICS larch_conditions = NUMBER;\r\n"
           "    GET DIAGNOSTICS CONDITION larch_conditions larch_text = MESSAGE_TEXT;\r\n" +
               failed +
               "  END;\r\n"
               "  DECLARE CONTINUE HANDLER FOR SQLWARNING\r\n  BEGIN\r\n"
               "    GET DIAGNOSTICS larch_conditions = NUMBER;\r\n"
               "    GET DIAGNOSTICS CONDITION larch_conditions larch_text = MESSAGE_TEXT;\r\n"
               "    SET larch_warned = 1;\r\n  END;",
           TEOC::teNo);
  }
  AppendLines(Script(), "INSERT INTO " + DisplayObjectName(S) + " ", LineQuoting);
  std::string columns;
  std::string values;
  for (TObject* item : *InsertColumns) {
    const auto* column = dynamic_cast<const TInsertColumn*>(item);
    if (!column)
      continue;
    // Both lists grow together, so each new column meets its value. A column with no counterpart
    // in the old table gets NULL: a kept and b new give (a, b) and SELECT a, NULL. TargetName goes
    // in as it stands, without quoting here.
    columns += (columns.empty() ? "" : ", ") + Q(column->SourceName);
    values += (values.empty() ? "" : ", ") +
              (column->IsTargetDefined ? column->TargetName : std::string("NULL"));
  }
  AddStr(ISpaces() + "(" + columns + ")", TEOC::teNo);
  AddStr(ISpaces() + "SELECT " + values, TEOC::teNo);
  const std::string saved = TempTableName;
  TempTableName.clear();
  AddStr(ISpaces() + "FROM " + old_table, TEOC::teSemi);
  TempTableName = saved;
  // The short copy raises the warning's text, which the block's own exception handler takes:
  // it drops the copy table and says so once.
  if (guarded)
    AddStr(fmt::format("  IF larch_warned = 1 AND (SELECT COUNT(*) FROM {}) <> (SELECT COUNT(*) "
                       "FROM {}) THEN\r\n    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_text;\r\n"
                       "  END IF;\r\nEND$$\r\nDELIMITER ;",
                       copy_table, old_table),
           TEOC::teNo);
  TempTableName.clear();
  // Ends the strict mode set before the copy; the statements after it run with an empty mode.
  AddStr("SET SESSION SQL_MODE = ''", TEOC::teSemiCRLF);
  // The temporary name is put back because DescribeReplaceTable needs it for the rename.
  TempTableName = saved;
}

// For a table orders this gives DROP TABLE orders and then ALTER TABLE Tmp_larch_xxx_orders RENAME
// TO orders. The temporary name is therefore empty for the first statement and back for the
// second.
void TMySQLTableScript::DescribeReplaceTable(TMySQLTable* S, TBaseTable* TargetTable) {
  const std::string saved = TempTableName;
  TempTableName.clear();
  AddStr("\r\nDROP TABLE " + DisplayObjectName(TargetTable), TEOC::teSemi);
  TempTableName = saved;
  AddStr(fmt::format("ALTER TABLE {} RENAME TO {}", DisplayObjectName(S), Q(S->GetName())),
         TEOC::teSemiCRLF);
  // Cleared for good this time, so what DescribeAsReCreate writes next names the final table.
  TempTableName.clear();
}

// ---- Dependencies --------------------------------------------------------------------------

bool TMySQLTableScript::GetDependentItems(TStringList& ADependList, bool IgnoreFK) {
  // The base class collects first and the columns add to the same list. IgnoreFK is passed to the
  // base only; GetDependentCols hands each column's writer a fixed false.
  TMySQLScript::GetDependentItems(ADependList, IgnoreFK);
  if (auto* table = dynamic_cast<TBaseTable*>(GetScriptObject()))
    for (TObject* item : table->Columns())
      GetDependentCols(dynamic_cast<TColumn*>(item), ADependList);
  return true;
}

// Accepts null, which the loop above passes for an entry that is no column, and then adds nothing.
bool TMySQLTableScript::GetDependentCols(TColumn* ColItem, TStringList& ADependList) {
  if (!ColItem)
    return true;
  std::unique_ptr<TMySQLColumnScript> writer = NewColumnScript(ColItem);
  writer->SetItems(*this);
  writer->GetDependentItems(ADependList, false);
  return true;
}

} // namespace orv
