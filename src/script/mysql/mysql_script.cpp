/*
 * Writes MySQL DDL for schema objects: indexes, constraints, triggers, drops, alters and CREATE
 * DATABASE. Statements pass through AddStr, which settles their ending, while key text is built by
 * the Describe functions and appended straight to the script's line lists. A table's keys come out
 * in two passes steered by GenerateInlineConstraints: those that belong inside CREATE TABLE go to
 * the main script, the rest collect in FIndexes as statements of their own. Both passes ask
 * MadeWithTheTable, so they must keep agreeing on it. Column and trigger text is delegated to
 * child writers that take over this writer's options and items. RegisterMySQLWriters makes the
 * writers available by name.
 */
#include "script/mysql/mysql_script.h"

#include "script/dialect_writer_options.h"

#include "script/mysql/mysql_column_script.h"
#include "script/mysql/mysql_definition_scripts.h"
#include "script/mysql/mysql_quote.h"
#include "script/mysql/mysql_table_script.h"
#include "script/script_registry.h"

#include "core/line_text.h"
#include "core/text_compare.h"
#include "model/stored_lists.h"
#include "model/constraint.h"
#include "model/column.h"
#include "model/constraint_col.h"
#include "model/definitions.h"
#include "model/index.h"
#include "model/map_list.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"
#include "model/routines.h"
#include "model/schema.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/mysql_options.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "sqltext/def_convert.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace orv {

// LineQuoting is a base class member, so it can only be assigned in the body, after the base
// constructor has run. It is handed to AppendLines whenever text is added to the main script.
TMySQLScript::TMySQLScript(TSchema* ASchema, TSchema* ATargetSchema, TBasicObject* AScriptObject,
                           TMapList* AMapList, TScriptManager* ScriptMgr)
    : TBaseScript(ASchema, ATargetSchema, AScriptObject, AMapList, ScriptMgr) {
  LineQuoting = TLineQuoting::lqMySQL;
}

TMySQLScript::~TMySQLScript() = default;

// Besides the base class's lists, the two index lists of this class must be emptied too, or the
// keys of one object would turn up in the script of the next.
void TMySQLScript::ClearAllScript() {
  TBaseScript::ClearAllScript();
  FIndexes.Clear();
  FFullTextIndexes.Clear();
}

// A null Value still reaches the base class and only the dialect part is skipped. FOptions can
// therefore be null, which is why the methods below test it before asking for script or table
// options.
void TMySQLScript::SetOptions(TOptions* Value) {
  TBaseScript::SetOptions(Value);
  if (Value)
    ApplyDialectWriterOptions<TMySQLScriptOptions, TMySQLViewOptions>(*this, *Value);
}

// An Origin of another dialect hands over only what the base class copies; the MySQL items need an
// Origin that is itself a TMySQLScript.
void TMySQLScript::SetItems(const TBaseScript& Origin) {
  TBaseScript::SetItems(Origin);
  if (const auto* mysql = dynamic_cast<const TMySQLScript*>(&Origin))
    CopyDialectWriterItems(*this, *mysql);
}

// Maps statement endings to MySQL, which has no GO batch separator: teGO becomes a semicolon, and
// so does teNone while WithSemi is on. Other endings pass unchanged, so teNo is the way to write a
// line that must not be terminated, such as a comment or part of a longer statement. The caller's
// last argument is ignored and the base gets false.
int TMySQLScript::AddStr(const std::string& Value, TEOC EOC, TToStringList ForceSetTo, bool) {
  if (EOC == TEOC::teGO)
    EOC = TEOC::teSemi;
  else if (EOC == TEOC::teNone && WithSemi)
    EOC = TEOC::teSemi;
  return TBaseScript::AddStr(Value, EOC, ForceSetTo, false);
}

// The caller's third argument is dropped: NoGo is forced to true, so a row never asks the base
// class for a GO.
void TMySQLScript::AddRow(const std::string& Value, bool ClearEnding, bool, bool AddSemi) {
  TBaseScript::AddRow(Value, ClearEnding, /*NoGo=*/true, AddSemi);
}

// Reports success and leaves the list untouched.
bool TMySQLScript::GetDependentItems(TStringList&, bool) { return true; }

// The caller's string list is not passed on; the base class gets nullptr in its place, and
// everything else goes through as given.
std::string TMySQLScript::ConvertDefinition(TLoadType From, const std::string& Value,
                                            const std::string& ObjectName, bool NoOwner,
                                            const TStringList*, int StripElements,
                                            bool& HasCreate, bool CheckForWithEncrypt) {
  return TBaseScript::ConvertDefinition(From, Value, ObjectName, NoOwner, nullptr, StripElements,
                                        HasCreate, CheckForWithEncrypt);
}

// Quotes only while WithBrackets is on. Code that needs quotes whatever that setting says calls
// MySQLQuoteIdent directly, as the USE and CREATE DATABASE statements do.
std::string TMySQLScript::Q(const std::string& Name) const {
  return WithBrackets ? MySQLQuoteIdent(Name) : Name;
}

// Gives the name as it should stand in a statement, already quoted by Q, so callers must not quote
// it again. A null object gives an empty string.
std::string TMySQLScript::DisplayObjectName(const TBasicObject* AObject) const {
  if (!AObject)
    return {};
  // A set TempTableName replaces the name of whatever object is passed in, not just that of a
  // table.
  std::string name = TempTableName;
  if (name.empty()) {
    if (const auto* object = dynamic_cast<const TBaseObject*>(AObject))
      name = object->GetName();
    else
      name = AObject->DisplayName();
  }
  // Lower-casing comes before quoting and touches ASCII letters only: with ForceLowercase and
  // brackets on, Orders is written as `orders`.
  if (const auto* script =
          FOptions ? dynamic_cast<const TMySQLScriptOptions*>(FOptions->GetScriptOptions())
                   : nullptr;
      script && script->ForceLowercase)
    name = LowerCaseAscii(name);
  return Q(name);
}

// Gives the object's type as a word for messages and statements, or an empty string when the
// object is null or not a TBaseObject.
std::string TMySQLScript::TypeWord(const TBasicObject* Object) const {
  const auto* object = dynamic_cast<const TBaseObject*>(Object);
  if (!object)
    return {};
  if (FSchema)
    return FSchema->CvtObjectType(object->ObjectType(), false, false);
  // Without a schema to translate the type, the word is the enumerator's name less its first two
  // characters.
  return EnumName(object->ObjectType()).substr(2);
}

// The option to ignore index and constraint names has no effect here in gsmScripter mode. Missing
// options count as names being kept.
bool TMySQLScript::NamesLeftOut() const {
  const TBaseTableOptions* table = FOptions ? FOptions->GetTableOptions() : nullptr;
  return table && table->IgnoreIndexAndConstraintNames &&
         GenScriptMode != TGenScriptMode::gsmScripter;
}

// ---- Script framing ------------------------------------------------------------------------

std::string TMySQLScript::DescribeScriptStartSettings() {
  std::string text = "SET SESSION SQL_MODE = '';";
  // USE is added only when the option asks for it and a target schema is there to name the
  // database.
  const auto* script =
      FOptions ? dynamic_cast<const TMySQLScriptOptions*>(FOptions->GetScriptOptions()) : nullptr;
  // The database name is an identifier like any other: a name with a back-quote stays whole.
  if (script && script->AddUseInSchema && FTargetSchema)
    text += "\r\nUSE " + MySQLQuoteIdent(FTargetSchema->DatabaseName) + ";";
  return text;
}

// Writes a progress message as a SELECT of a literal, so that running the script shows it. Text
// for a drop is used as given, because callers already begin it with "Dropping"; other text gets
// "Altering" or "Creating" in front, depending on AsAlter. With ShowPrint off nothing is written,
// not even the blank line.
void TMySQLScript::DoShowPrint(const std::string& PrintText, bool ItsADrop) {
  if (!ShowPrint)
    return;
  AddStr("\r\n", TEOC::teNo);
  // The text is a literal of its own: a name with a quote must not end it early.
  std::string text = ItsADrop ? PrintText
                     : AsAlter ? "Altering " + PrintText
                               : "Creating " + PrintText;
  AddStr("SELECT " + MySQLLiteral(VisibleText(text)), TEOC::teSemi);
}

// ---- Alter and drop of definition objects ---------------------------------------------------

bool TMySQLScript::DescribeAlter(TBasicObject* SchemaTargetObject, int) {
  // A null object and one that is not a definition both throw instead of returning false, so
  // callers must pick the object's type before calling.
  if (!SchemaTargetObject)
    throw std::runtime_error("cannot have a nil object for describe alter");
  auto* definition = dynamic_cast<TGeneralDefinition*>(SchemaTargetObject);
  if (!definition)
    throw std::runtime_error("Basic Describe Alter must use a definition type object");
  TMySQL_DefConvert convert;
  // The conversion runs before anything is written, so an exception from it leaves the script
  // without a message for a statement that never follows.
  const std::string text = convert.ChangeToAlter(definition->Definition(), TSchemaBind::sbKeep);
  DoShowPrint(fmt::format("ALTER {} {}", TypeWord(definition), definition->DisplayName()), false);
  // The converted text goes in with teNo, so no terminator is added to it here.
  AddStr(text, TEOC::teNo);
  return true;
}

bool TMySQLScript::DescribeDrop(TBasicObject* SchemaTargetObject) {
  auto* object = dynamic_cast<TBaseObject*>(SchemaTargetObject);
  if (!object)
    return false;
  const std::string word = TypeWord(object);
  DoShowPrint(fmt::format("Dropping {} {}", word, object->DisplayName()), true);
  std::string upper = word;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127. The message above keeps the word in its own case.
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  AddStr(fmt::format("DROP {} {}", upper, DisplayObjectName(object)), TEOC::teSemiCRLF);
  return true;
}

// Discards whatever the script held and leaves the result in the script itself; the returned
// string is empty on every path.
std::string TMySQLScript::DescribeRefreshModule() {
  ClearAllScript();
  auto* object = dynamic_cast<TBaseObject*>(GetScriptObject());
  if (!object)
    return {};
  if (ShowHints)
    AddStr("-- Refresh Module", TEOC::teNo);
  DoShowPrint(fmt::format("{} Refresh Module", DisplayObjectName(object)), false);
  // A bare ALTER VIEW or ALTER FUNCTION is a syntax error in MySQL; the object needs no
  // refresh there, so the step leaves a note instead of a failing statement.
  AddStr(fmt::format("-- {} needs no refresh", MySQLCommentText(DisplayObjectName(object))),
         TEOC::teNo);
  return {};
}

// ---- Index clauses -------------------------------------------------------------------------

std::string TMySQLScript::KeyColumns(const TBaseList& Columns, bool UseBrackets,
                                     bool IgnoreSort) const {
  // Builds the comma-separated list inside a key's parentheses. A named column with Size 10 and
  // descending order gives `name`(10) DESC. Column names are quoted only when both UseBrackets and
  // WithBrackets are on.
  std::string out;
  for (TObject* item : Columns) {
    const auto* col = dynamic_cast<const TConstraintCol*>(item);
    const auto* base = dynamic_cast<const TBaseColumn*>(item);
    if (!base)
      continue;
    std::string part;
    const auto* my = dynamic_cast<const TMySQLConstraintCol*>(item);
    if (!base->ColName.empty()) {
      part = UseBrackets && WithBrackets ? MySQLQuoteIdent(base->ColName) : base->ColName;
      if (my && !my->Size.empty())
        part += "(" + my->Size + ")";
    } else if (col && !col->Expression.empty()) {
      // An expression is used only when the part has no column name, and it is copied as it
      // stands, without quotes or a prefix length.
      part = col->Expression;
    } else {
      // A part with neither name nor expression is skipped before the separator is written, so it
      // leaves no stray comma.
      continue;
    }
    if (col && col->SortDir == TSortDirection::sdDesc && !IgnoreSort)
      part += " DESC";
    out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

// The server takes a table with an AUTO_INCREMENT column only when a key holds the column: a
// plain index that holds it is written inside CREATE TABLE, where the column is defined.
bool KeysAutoIncrement(const TBaseTable& Table, const TIndex& Index) {
  // Primary and unique keys give false here even when they hold the column; MustBeMadeWithTheTable
  // accepts those by their kind.
  if (Index.IndexType != TIndexType::itIndex || Index.IsUnique)
    return false;
  for (const TObject* item : Index.Columns()) {
    const auto* part = dynamic_cast<const TBaseColumn*>(item);
    if (!part)
      continue;
    for (const TObject* c : Table.Columns())
      if (const auto* column = dynamic_cast<const TColumn*>(c);
          column && column->Identity && SameText(column->ColName, part->ColName))
        return true;
  }
  return false;
}

static const TMySQLTable* TableOfIndex(const TIndex& Index) {
  return dynamic_cast<const TMySQLTable*>(Index.InTableView);
}

// Builds the text of one key without a terminator and writes nothing to the script. Inline gives a
// clause for CREATE TABLE, such as KEY `ix` (`a`); otherwise it is a full statement, such as
// CREATE INDEX `ix` ON `t` (`a`). PKMode filters by kind: primary keys need 0 or 1, ordinary
// indexes 0 to 2, spatial ones ignore it. DescriptOnly leaves just the COMMENT clause, or an empty
// string if there is no comment.
std::string TMySQLScript::DescribeIndex(TIndex* IItem, const std::string& SourceName,
                                        bool ForceInline, bool DescriptOnly, int PKMode, bool) {
  if (!IItem)
    return {};
  // ForceInline can only switch the inline form on: passing false still gives inline text while
  // GenerateInlineConstraints is set.
  if (!ForceInline)
    ForceInline = GenerateInlineConstraints;
  const bool no_names = NamesLeftOut();
  // The USING clause is written for tables of the MEMORY engine only, with the style taken from
  // the index.
  const TMySQLTable* table = TableOfIndex(*IItem);
  const auto* my_index = dynamic_cast<const TMySQLIndex*>(IItem);
  const std::string using_part = table && table->Engine == "MEMORY" && my_index
                                     ? " USING " + my_index->IndexStyle
                                     : std::string();
  const std::string name_part =
      no_names ? fmt::format("ON {} ", Q(SourceName))
               : fmt::format("{} ON {} ", Q(IItem->IndexName()), Q(SourceName));
  const std::string bracketed = "(" + KeyColumns(IItem->Columns(), true, false) + ")";
  std::string text;
  if (!DescriptOnly) {
    if (IItem->IndexType == TIndexType::itPrimary && (PKMode == 0 || PKMode == 1)) {
      const TBaseTableOptions* options = FOptions ? FOptions->GetTableOptions() : nullptr;
      std::string key = "PRIMARY KEY ";
      // MySQL names every primary key PRIMARY, so an index already called that, or with no name,
      // gets the bare PRIMARY KEY form without CONSTRAINT.
      if (!(options && options->IgnoreIndexAndConstraintNames) && !IItem->IndexName().empty() &&
          !SameText(IItem->IndexName(), "primary"))
        key = fmt::format("CONSTRAINT {} PRIMARY KEY ", Q(IItem->IndexName()));
      text = ForceInline ? ISpaces() + key + bracketed
                         : fmt::format("ALTER TABLE {} ADD ", Q(SourceName)) + key + bracketed;
    } else if (IItem->IndexType == TIndexType::itIndex && PKMode >= 0 && PKMode <= 2) {
      if (ForceInline) {
        if (IItem->IsUnique)
          text = no_names ? ISpaces() + "UNIQUE "
                          : fmt::format("{}CONSTRAINT {} UNIQUE ", ISpaces(), Q(IItem->IndexName()));
        else
          text = no_names ? ISpaces() + "KEY " : fmt::format("{}KEY {} ", ISpaces(), Q(IItem->IndexName()));
        text += bracketed + using_part;
      } else {
        text = std::string("CREATE ") + (IItem->IsUnique ? "UNIQUE " : "") + "INDEX " +
               name_part + bracketed + using_part;
      }
    } else if (IItem->IndexType == TIndexType::itSpatial) {
      // A spatial key's column is a name like any other key's: quoted.
      text = ForceInline
                 ? fmt::format("{}SPATIAL KEY {} ", ISpaces(), Q(IItem->IndexName())) + bracketed
                 : "CREATE SPATIAL INDEX " + name_part + bracketed;
    }
  }
  // The comment is a string literal at the end of the key, after any USING clause, and is escaped
  // by MySQLLiteral because it can hold quotes.
  if (my_index && !my_index->Comment.empty())
    text += " COMMENT " + MySQLLiteral(my_index->Comment);
  return text;
}

// The server puts the primary key, then the unique keys, before the others whatever the order
// of creation; within each kind it keeps that order.
std::vector<TIndex*> IndexesInKeyOrder(const TMySQLTable& Table) {
  std::vector<TIndex*> indexes;
  for (TObject* item : Table.Indexes())
    if (auto* index = dynamic_cast<TIndex*>(item))
      indexes.push_back(index);
  // A key without a positive KeyPosition gets the largest value and sorts last. Together with the
  // stable sort, positions 2, 0, 1, 0 come out as 1, 2 and then the two zeros in their list order.
  const auto position = [](const TIndex* Index) {
    const auto* my = dynamic_cast<const TMySQLIndex*>(Index);
    return my && my->KeyPosition > 0 ? my->KeyPosition : std::numeric_limits<int32_t>::max();
  };
  std::stable_sort(indexes.begin(), indexes.end(),
                   [&](const TIndex* A, const TIndex* B) { return position(A) < position(B); });
  return indexes;
}

// Tells which keys must stand in CREATE TABLE by their own nature, whatever their neighbours are.
// MadeWithTheTable builds on this and adds the keys pulled in by position.
static bool MustBeMadeWithTheTable(const TMySQLTable& Table, const TIndex& Index) {
  return Index.IndexType == TIndexType::itPrimary || Index.IndexType == TIndexType::itSpatial || Index.IsUnique ||
         KeysAutoIncrement(Table, Index);
}

// Decides between CREATE TABLE and a later statement for a key. Take plain a, spatial b and plain
// c in that order: b goes with the table by its kind, a goes too because b follows it, and c is
// created afterwards because nothing after it forces it in.
bool MadeWithTheTable(const TMySQLTable& Table, const TIndex& Index) {
  if (MustBeMadeWithTheTable(Table, Index))
    return true;
  // A plain key made after one that the table had to be made with would stand after it: the
  // plain keys before the last of those go with the table too.
  bool before = true;
  bool last_found = false;
  // The flag before stays true until the walk reaches Index itself, so only keys after it count.
  // Primary and unique keys are left out because the server places them ahead of plain keys
  // anyway; what remains are spatial keys and plain ones holding an AUTO_INCREMENT column.
  for (const TIndex* index : IndexesInKeyOrder(Table)) {
    if (index == &Index)
      before = false;
    if (!before && index != &Index && index->IndexType != TIndexType::itPrimary && !index->IsUnique &&
        MustBeMadeWithTheTable(Table, *index))
      last_found = true;
  }
  return last_found;
}

// Runs one of the two passes over the table's keys, chosen by GenerateInlineConstraints. A missing
// script object gives false; an object that is not a MySQL table gives true with no keys written.
bool TMySQLScript::DescribeIndexes() {
  if (GenerateInlineConstraints)
    PostScript().Clear();
  if (!GetScriptObject())
    return false;
  auto* table = dynamic_cast<TMySQLTable*>(GetScriptObject());
  if (!table)
    return true;
  // The inline pass takes the keys this accepts and the other pass takes the ones it refuses,
  // which keeps a key from being written twice or lost between them.
  const auto wanted_inline = [table](const TIndex& index) { return MadeWithTheTable(*table, index); };
  if (GenerateInlineConstraints) {
    for (TIndex* index : IndexesInKeyOrder(*table)) {
      if (!wanted_inline(*index))
        continue;
      const std::string text =
          DescribeIndex(index, table->GetName(), GenerateInlineConstraints, false, 1, false);
      if (text.empty())
        continue;
      TStringList& main = Script();
      // The comma goes onto the previous line only once the next key is known to have text, so the
      // list never ends in one. A last line `id` int becomes `id` int, and the key follows on its
      // own line.
      if (!main.Empty())
        main.SetStrings(main.Count() - 1, main[main.Count() - 1] + ",");
      AppendLines(main, text, LineQuoting);
    }
    return true;
  }
  std::string previous;
  for (TIndex* index : IndexesInKeyOrder(*table)) {
    // Keys already written inside CREATE TABLE are passed over here; creating them again would
    // fail on a duplicate name or a second primary key.
    if (wanted_inline(*index))
      continue;
    if (previous.empty())
      AppendLines(FIndexes, "\r\n-- Indexes");
    previous = DescribeIndex(index, table->GetName(), false, false, 0, false);
    if (!previous.empty())
      FIndexes.Add(WithSemi ? previous + ";" : previous);
  }
  return true;
}

// Runs the inline pass of DescribeIndexes, then moves anything waiting in FIndexes to the script
// and empties the list so it is not written again. GenerateInlineConstraints is false afterwards
// whatever it was before, so a following DescribeIndexes call produces the separate statements.
void TMySQLScript::DescribeNeededInlineConstraints() {
  GenerateInlineConstraints = true;
  DescribeIndexes();
  AddStrs(FIndexes, TEOC::teNone);
  FIndexes.Clear();
  GenerateInlineConstraints = false;
}

// Returns the statement that adds one constraint to an existing table, without a terminator.
// Checks use ALTER TABLE; other kinds are written as CREATE INDEX, with UNIQUE for a unique
// constraint.
std::string TMySQLScript::DescribeConstraint(TConstraint* IItem, const std::string& SourceName,
                                             bool, bool DescriptOnly) {
  if (!IItem || DescriptOnly)
    return {};
  const auto* table = dynamic_cast<const TMySQLTable*>(IItem->InTable);
  // A check constraint has no index form: it is added to its table; a column's own check
  // comes with the column's definition.
  if (IItem->ConstraintType == TConstraintType::ctCheck &&
      MySQLColumnCheck(IItem->InTable, IItem->ConstraintName) == IItem) {
    // A column's own check carries the name of its column, so the constraint name is used to find
    // the column. The whole column is then written again with MODIFY COLUMN, which brings the
    // check along. If no column matches, the check is added by name below.
    for (TObject* item : static_cast<TBaseTable*>(IItem->InTable)->Columns())
      if (auto* column = dynamic_cast<TColumn*>(item);
          column && SameText(column->ColName, IItem->ConstraintName)) {
        TMySQLColumnScript writer(FSchema, FTargetSchema, column, FMapList, FScriptMgr);
        writer.SetOptions(FOptions);
        // SetItems follows SetOptions so that what it copies from this script stands over the
        // option values, and AsAlter is set after both so that neither can change it.
        writer.SetItems(*this);
        writer.AsAlter = false;
        return fmt::format("ALTER TABLE {} MODIFY COLUMN {}", Q(SourceName),
                           TrimmedText(writer.DescribeAsAlter()));
      }
  }
  if (IItem->ConstraintType == TConstraintType::ctCheck)
    return fmt::format("ALTER TABLE {} ADD CONSTRAINT {} CHECK ({})", Q(SourceName),
                       Q(IItem->ConstraintName), IItem->CheckClause);
  const std::string name_part =
      NamesLeftOut() ? fmt::format("ON {} ", Q(SourceName))
                     : fmt::format("{} ON {} ", Q(IItem->ConstraintName), Q(SourceName));
  // Column order is not written here, unlike in DescribeIndex: KeyColumns is told to ignore the
  // sort, so a descending column appears without DESC.
  std::string text = std::string("CREATE ") +
                     (IItem->ConstraintType == TConstraintType::ctUnique ? "UNIQUE " : "") +
                     "INDEX " + name_part + "(" + KeyColumns(IItem->Columns(), true, true) + ")";
  // For a MEMORY table the word after USING is read from DefaultFileGroup, so that field has to
  // hold an index style there.
  if (table && table->Engine == "MEMORY")
    text += " USING " + IItem->DefaultFileGroup;
  return text;
}

bool TMySQLScript::DescribeDropIndex(TIndex* CItem) {
  // The mode is set before the null check and not put back, so it stays at ttPre after the call,
  // even when the call returns false.
  CurrentSetMode = TToStringList::ttPre;
  if (!CItem)
    return false;
  const TBaseObject* table = CItem->InTableView;
  const std::string display = table ? table->DisplayName() : std::string();
  if (CItem->IndexType != TIndexType::itPrimary) {
    DoShowPrint(fmt::format("Dropping Index {} from {}", CItem->IndexName(), display), true);
    AddStr(fmt::format("ALTER TABLE {} DROP INDEX {}", DisplayObjectName(table),
                       Q(CItem->IndexName())),
           TEOC::teSemiCRLF);
  } else {
    DoShowPrint(fmt::format("Dropping Primary Key {} from {}", CItem->IndexName(), display), true);
    // A table has a single primary key and MySQL drops it without a name, so the index name
    // appears only in the message.
    AddStr(fmt::format("ALTER TABLE {} DROP PRIMARY KEY", DisplayObjectName(table)),
           TEOC::teSemiCRLF);
  }
  return true;
}

// A MariaDB check written with its column lives in the column's definition: the server
// refuses to drop it by name and drops it with the column. When the source's table has no such
// column, the column goes in this script and takes the check with it.
static bool GoesWithItsColumn(const TConstraint& Check, const TSchema* Source) {
  // Only a column-level check that knows its table can go with its column. Without a source schema
  // there is nothing to compare against, and the check is dropped by name.
  const auto* check = dynamic_cast<const TMySQLConstraint*>(&Check);
  if (!check || !check->ColumnLevel || !check->InTable || !Source)
    return false;
  for (const TObject* item : Source->Tables()) {
    const auto* table = dynamic_cast<const TBaseTable*>(item);
    if (!table || table->GetName() != check->InTable->GetName())
      continue;
    for (const TObject* c : table->Columns())
      if (const auto* column = dynamic_cast<const TBaseColumn*>(c); column && SameText(column->ColName, check->ConstraintName))
        return false;
    // The first source table with the same name settles the answer: it lacks the column, so the
    // column is going away. With a check qty, a source table that still has column qty gives false
    // above, and the check gets its own DROP CONSTRAINT.
    return true;
  }
  // No source table has that name, so the check is not treated as leaving with a column.
  return false;
}

// Returns false, with nothing written, for a null constraint or when index constraints are not
// wanted. A check that leaves with its column counts as handled: a comment takes the place of the
// statement, which the server would refuse.
bool TMySQLScript::DescribeDropConstraint(TConstraint* CItem) {
  if (!CItem || !Want_IndexConstraints(true))
    return false;
  if (GoesWithItsColumn(*CItem, GetSchema())) {
    AddStr(fmt::format("-- Check {} goes with its column", MySQLCommentText(CItem->ConstraintName)), TEOC::teNo);
    return true;
  }
  DoShowPrint(fmt::format("Dropping Constraint {}", CItem->ConstraintName), true);
  AddStr(fmt::format("ALTER TABLE {} DROP CONSTRAINT {}", DisplayObjectName(CItem->InTable),
                     Q(CItem->ConstraintName)),
         TEOC::teGO);
  // The teGO ending used above reaches the script as a semicolon, by way of AddStr.
  return true;
}

// Full text indexes have their own type but are dropped by the same ALTER TABLE ... DROP INDEX
// form as ordinary ones. As in DescribeDropIndex, CurrentSetMode is left at ttPre.
bool TMySQLScript::DescribeDropFullTextIndex(TMySQLFullTextIndex* CItem) {
  CurrentSetMode = TToStringList::ttPre;
  if (!CItem)
    return false;
  DoShowPrint(fmt::format("Dropping Full Text Index {} from {}", CItem->IndexName,
                          CItem->InTable ? CItem->InTable->DisplayName() : std::string()),
              true);
  AddStr(fmt::format("ALTER TABLE {} DROP INDEX {}", DisplayObjectName(CItem->InTable),
                     Q(CItem->IndexName)),
         TEOC::teSemiCRLF);
  return true;
}

// ---- Triggers ------------------------------------------------------------------------------

void TMySQLScript::DescribeTrigger(TTrigger* AObject) {
  // The null check matters to GenEmbeddedTrigger, which passes the result of a dynamic_cast
  // straight in.
  if (!AObject)
    return;
  TMySQLTriggerScript writer(FSchema, FTargetSchema, AObject, FMapList, FScriptMgr);
  writer.SetOptions(FOptions);
  writer.BasicMode = BasicMode;
  writer.GenScriptAs = GenScriptAs;
  writer.SetDependentList(DependentList());
  writer.IncludeAddionalObjects = IncludeAddionalObjects;
  writer.SetItems(*this);
  // Hints are turned off after SetItems, so a value copied from this script cannot turn them on
  // again.
  writer.ShowHints = false;
  writer.Describe();
  // The child writer fills its own lists; nothing reaches this script until they are merged here.
  AddAllStrs(writer, true, false);
}

void TMySQLScript::GenEmbeddedTrigger(TBasicObject* AObject) {
  if (!IncludeTriggerinTable)
    return;
  auto* table = dynamic_cast<TBaseTable*>(AObject);
  if (!table)
    return;
  // One heading serves all the triggers, since DescribeTrigger silences the hints of its child
  // writers. A table without triggers gets none.
  if (!table->Triggers().Empty() && ShowHints)
    AppendLines(Script(), "\r\n-- Triggers", LineQuoting);
  for (TObject* item : table->Triggers())
    DescribeTrigger(dynamic_cast<TTrigger*>(item));
}

void TMySQLScript::DescribeDropTrigger(TTrigger* AObject) { DescribeDrop(AObject); }

// ---- CREATE DATABASE -----------------------------------------------------------------------

std::string TMySQLScript::Describe_CreateDB(const std::string& Details) {
  Script().Clear();
  const std::vector<std::string> items = ReadCreateInfo(Details);
  if (items.size() != 4)
    return "-- Failed: The Scripter could not find the Database Name";
  // The back-quotes are written whatever the bracket setting says: a database name is never
  // safe bare.
  AddStr("CREATE DATABASE " + MySQLQuoteIdent(TrimmedText(items[0])), TEOC::teNo);
  // NONE marks a setting that was not chosen and leaves its clause out, so the server's default
  // applies.
  if (items[2] != "NONE")
    AddStr(fmt::format("   DEFAULT CHARACTER SET = {}", items[2]), TEOC::teNo);
  if (items[3] != "NONE")
    AddStr(fmt::format("   DEFAULT COLLATE = {}", items[3]), TEOC::teNo);
  // The lines above carry no terminator because they form one statement; this empty entry supplies
  // the closing semicolon.
  AddStr("", TEOC::teSemiCRLF);
  return Script().Text();
}

// ---- Registration --------------------------------------------------------------------------

template <class W> static TWriterFactory Factory() {
  return [](TSchema* s, TSchema* t, TBasicObject* o, TMapList* m,
            TScriptManager* mgr) -> std::unique_ptr<TBaseScript> {
    return std::make_unique<W>(s, t, o, m, mgr);
  };
}

// Must run before a MySQL writer is requested from the registry. The strings are the lookup names
// under ltMySQL, so renaming a class here does not rename its key, and changing a key breaks
// whoever asks for it.
void RegisterMySQLWriters() {
  TScriptRegistry& registry = ScriptRegistry();
  registry.RegisterWriter(TLoadType::ltMySQL, "TMySQLScript", Factory<TMySQLScript>());
  registry.RegisterWriter(TLoadType::ltMySQL, "TMySQLTableScript", Factory<TMySQLTableScript>());
  registry.RegisterWriter(TLoadType::ltMySQL, "TMySQLViewScript", Factory<TMySQLViewScript>());
  registry.RegisterWriter(TLoadType::ltMySQL, "TMySQLSPScript", Factory<TMySQLSPScript>());
  registry.RegisterWriter(TLoadType::ltMySQL, "TMySQLFuncScript", Factory<TMySQLFuncScript>());
  registry.RegisterWriter(TLoadType::ltMySQL, "TMySQLTriggerScript",
                          Factory<TMySQLTriggerScript>());
}

} // namespace orv
