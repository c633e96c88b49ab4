// How a MariaDB data script keeps its target whole. MariaDB commits every DDL statement at once,
// so a key, index or foreign key dropped before the rows and made again after them is lost when
// the script stops between (a row the server refuses, Ctrl+C, a deadlock), and a unique key made
// again fails on a duplicate the rows brought. So nothing of the kind is dropped:
// - every row of the script is one transaction, which a failure anywhere undoes whole;
// - foreign keys stay, unchecked by the session while the rows change (children and parents
//   then need no order); before its COMMIT the script counts, for each key the rows touch, the
//   rows with no parent, against the count before it began, and rolls its rows back when there
//   are more;
// - indexes and unique keys stay: a row whose update would hand a unique value to another row
//   moves (deleted before the table's other updates, inserted again after them);
// - what would make a row's statement fail is found before the first change: a value the
//   column cannot hold leaves its row out, named, as the script is written; the rights each
//   statement needs are tried in a block at the script's start, which stops the plain client
//   there.
// Triggers are the exception. MariaDB cannot switch a trigger off, for a session or in a
// transaction (there is no DISABLE TRIGGER, and slave_run_triggers_for_rbr is a replica's), and a
// trigger dropped for the rows is lost when the script stops before it is made again. So a
// trigger the rows would fire is replaced, after the checks and before the transaction, by the
// same trigger (its account, its sql_mode, its character set and collation, its place among its
// table's triggers) whose body runs only while the script's own session variable is unset; after
// the COMMIT it is replaced back by its text as SHOW CREATE TRIGGER showed it. CREATE OR REPLACE
// is one statement: every other session sees the trigger fire as before at every moment, and a
// script stopped anywhere leaves triggers that still do (model/mysql/mysql_trigger_text.h). The
// statements between are marked, so that the program's own run, stopped by a failure or a
// cancel, rolls the rows back and still replaces the triggers back before it ends. MySQL has no
// CREATE OR REPLACE TRIGGER: there each replacement is a drop and a create, one after the other.

#include "datacompare/mysql_data_script_engine.h"

#include "datacompare/data_script_literals.h"
#include "datacompare/dc_text.h"
#include "loader/physical_connect.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint_col.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_trigger_text.h"
#include "model/table.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "script/mysql/mysql_script_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace orv {

using DCText::InList;

namespace {

bool IsChangedTag(int Tag) { return Tag == 1 || Tag == 5 || (Tag >= 20 && Tag <= 30); }
bool IsNullTag(int Tag) { return Tag == 3 || Tag == 5; }

/// What a row's statements do to their table, as far as its triggers care.
struct TTableActions {
  bool Deletes = false, Updates = false, Inserts = false;
};

/// The column names of a key, in order.
std::vector<std::string> KeyColumns(const TBaseList& Columns) {
  std::vector<std::string> names;
  for (int k = 0; k < Columns.Count(); ++k)
    if (const auto* column = dynamic_cast<const TBaseColumn*>(Columns.Get(k)))
      names.push_back(column->ColName);
  return names;
}

/// A delimiter for the plain client that Text does not hold.
std::string DelimiterFor(const std::string& Text) {
  std::string delimiter = "$$";
  while (Text.find(delimiter) != std::string::npos)
    delimiter += '$';
  return delimiter;
}

/// The code points of a UTF-8 text; nullopt when it is no valid UTF-8.
std::optional<std::vector<uint32_t>> CodePoints(std::string_view Text) {
  std::vector<uint32_t> points;
  points.reserve(Text.size());
  for (size_t at = 0; at < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<size_t>(length) > Text.size())
      return std::nullopt;
    uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(Text[at + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80)
        return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(point);
    at += static_cast<size_t>(length);
  }
  return points;
}

/// The characters of cp1252 beyond Latin-1 that MariaDB's latin1 holds.
bool InLatin1(uint32_t Point) {
  static const uint32_t kExtra[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                    0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  return Point <= 0xFF || std::find(std::begin(kExtra), std::end(kExtra), Point) != std::end(kExtra);
}

/// The first character of Points a column of CharSet cannot hold; nullopt when it holds them
/// all, or when the character set is not one the script knows.
std::optional<uint32_t> FirstMisfit(const std::string& CharSet, const std::vector<uint32_t>& Points) {
  const std::string set = LowerCaseAscii(CharSet);
  for (uint32_t point : Points) {
    if ((set == "utf8mb3" || set == "utf8" || set == "ucs2") && point > 0xFFFF)
      return point;
    if (set == "ascii" && point > 0x7F)
      return point;
    if (set == "latin1" && !InLatin1(point))
      return point;
  }
  return std::nullopt;
}

/// The bytes a character takes in CharSet; 0 for a character set the script does not know.
int BytesOf(const std::string& CharSet, uint32_t Point) {
  const std::string set = LowerCaseAscii(CharSet);
  if (set == "utf8mb4" || set == "utf8mb3" || set == "utf8")
    return Point < 0x80 ? 1 : Point < 0x800 ? 2 : Point < 0x10000 ? 3 : 4;
  if (set == "latin1" || set == "ascii" || set == "binary")
    return 1;
  if (set == "ucs2")
    return 2;
  if (set == "utf16")
    return Point > 0xFFFF ? 4 : 2;
  if (set == "utf32")
    return 4;
  return 0;
}

/// The number in the brackets of a type ("varchar(20)" gives 20); 0 when there is none.
int64_t TypeLength(const std::string& Type) {
  const size_t open = Type.find('(');
  if (open == std::string::npos)
    return 0;
  try {
    return std::stoll(Type.substr(open + 1));
  } catch (const std::exception&) {
    return 0;
  }
}

/// The most bytes a text or blob type holds; 0 for the others.
int64_t ByteLimit(const std::string& Type) {
  if (Type == "tinytext" || Type == "tinyblob")
    return 255;
  if (Type == "text" || Type == "blob")
    return 65535;
  if (Type == "mediumtext" || Type == "mediumblob")
    return 16777215;
  return 0;
}

struct TIntegerRange {
  const char* Type;
  const char* Min;
  const char* Max;
  const char* UnsignedMax;
};
const TIntegerRange kIntegerRanges[] = {
    {"tinyint", "128", "127", "255"},
    {"smallint", "32768", "32767", "65535"},
    {"mediumint", "8388608", "8388607", "16777215"},
    {"int", "2147483648", "2147483647", "4294967295"},
    {"integer", "2147483648", "2147483647", "4294967295"},
    {"bigint", "9223372036854775808", "9223372036854775807", "18446744073709551615"},
};

/// Whether the digits (no sign, no leading zeros) are larger than Limit's.
bool Exceeds(const std::string& Digits, const std::string& Limit) {
  return Digits.size() != Limit.size() ? Digits.size() > Limit.size() : Digits > Limit;
}

/// A whole number's sign and digits (leading zeros gone; "0" for zero); nullopt for a text that
/// is no plain whole number, which the check leaves to the server.
std::optional<std::pair<bool, std::string>> WholeNumber(const std::string& Text) {
  size_t at = 0;
  bool negative = false;
  if (at < Text.size() && (Text[at] == '-' || Text[at] == '+'))
    negative = Text[at++] == '-';
  std::string digits;
  for (; at < Text.size() && std::isdigit(static_cast<unsigned char>(Text[at])); ++at)
    digits += Text[at];
  if (at < Text.size() && Text[at] == '.') {
    for (++at; at < Text.size() && Text[at] == '0'; ++at) {
    }
  }
  if (at != Text.size() || digits.empty())
    return std::nullopt;
  const size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  return std::make_pair(negative && digits != "0", digits);
}

} // namespace

// ---- What the rows touch ----------------------------------------------------------------

bool TMySQL_Data_MakeScriptEngine::TargetRunsBlocks() const {
  const auto* schema = dynamic_cast<const TMySQLSchema*>(DataProject() ? DataProject()->TargetDataSchema() : nullptr);
  return !schema || schema->SchemaVersion == TMySQLVersion::svMaria || schema->SchemaVersion == TMySQLVersion::svMyNA;
}

void TMySQL_Data_MakeScriptEngine::HoldForeignKeys(const TDC_Result& DR) {
  const TDCTable* mapped = MappedTable(DR);
  auto* table = mapped ? dynamic_cast<TBaseTable*>(LocateTgtObject(*mapped)) : nullptr;
  const TBaseSchema* schema = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  if (!table || !schema)
    return; // views hold no keys
  FKeyChecksOff = true;
  const auto note = [&](TForeignKey* Key) {
    if (std::find(FUncheckedKeys.begin(), FUncheckedKeys.end(), Key) == FUncheckedKeys.end())
      FUncheckedKeys.push_back(Key);
  };
  for (int f = 0; f < table->ForeignKeys().Count(); ++f)
    note(static_cast<TForeignKey*>(table->ForeignKeys().Get(f)));
  // The keys of other tables that reference this one: a parent row deleted or changed leaves
  // their rows without it.
  for (int t = 0; t < schema->Tables().Count(); ++t) {
    auto* other = static_cast<TBaseTable*>(schema->Tables().Get(t));
    for (int f = 0; other != table && f < other->ForeignKeys().Count(); ++f) {
      auto* key = static_cast<TForeignKey*>(other->ForeignKeys().Get(f));
      if (KeyReferences(*key, table->GetName(), table->GetOwner()))
        note(key);
    }
  }
}

void TMySQL_Data_MakeScriptEngine::HoldTriggers(const TDC_Result& DR) {
  const TDCTable* mapped = MappedTable(DR);
  auto* table = mapped ? dynamic_cast<TBaseTable*>(LocateTgtObject(*mapped)) : nullptr;
  if (!table)
    return;
  // An update may move its row (a delete and an insert); an insert of a long value appends its
  // further parts by updates. A trigger of an event none of the table's statements is stays.
  const bool updates = DR.DiffSelTotal > 0;
  const bool fires_insert = DR.InSrcTotal > 0 || updates;
  const bool fires_update = updates || DR.InSrcTotal > 0;
  const bool fires_delete = DR.InTgtTotal > 0 || updates;
  for (TObject* item : table->Triggers()) {
    auto* trigger = dynamic_cast<TMySQLTrigger*>(item);
    if (!trigger || !trigger->Enabled)
      continue;
    // One an earlier script left guarded is made again without its guard whatever the rows fire.
    const bool left_guarded = UnguardedTriggerBody(trigger->Definition()).has_value();
    const std::string event = UpperCaseAscii(trigger->TriggerEvent);
    if (!left_guarded && !((event == "INSERT" && fires_insert) || (event == "UPDATE" && fires_update) ||
                           (event == "DELETE" && fires_delete)))
      continue;
    if (left_guarded)
      AddAlertLine(fmt::format("The trigger {} of table {} carries the guard {}: it fires as before for every other "
                               "session, and the script makes it again without the guard",
                               trigger->GetName(), table->GetName(), kTriggerGuardLeftText),
                   TErrorState::esWarning);
    // A trigger made again runs last of its table's for its event and timing, unless it names
    // the one it runs before.
    THeldTrigger held{trigger, table, {}};
    int32_t next_order = 0;
    for (TObject* other_item : table->Triggers()) {
      const auto* other = dynamic_cast<const TMySQLTrigger*>(other_item);
      if (other && other != trigger && trigger->ActionOrder > 0 && other->ActionOrder > trigger->ActionOrder &&
          other->TriggerBefore == trigger->TriggerBefore && SameText(other->TriggerEvent, trigger->TriggerEvent) &&
          (next_order == 0 || other->ActionOrder < next_order)) {
        next_order = other->ActionOrder;
        held.Precedes = other->GetName();
      }
    }
    FHeldTriggers.push_back(std::move(held));
  }
}

const std::set<std::string>& TMySQL_Data_MakeScriptEngine::MovingColumns(const TDC_Result& DR) {
  if (FMovingFor == &DR)
    return FMoving;
  FMovingFor = &DR;
  FMoving.clear();
  const TDCTable* mapped = MappedTable(DR);
  auto* table = mapped ? dynamic_cast<TBaseTable*>(LocateTgtObject(*mapped)) : nullptr;
  if (!table)
    return FMoving;
  // A row that moves is deleted: with the session's key checks on, a key that references it
  // would refuse that or cascade it to the rows that refer to it; a trigger the script does not
  // hold would take a delete and an insert for the update.
  const TBaseSchema* schema = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  for (int t = 0; schema && !FKeyChecksOff && t < schema->Tables().Count(); ++t) {
    const auto* other = static_cast<const TBaseTable*>(schema->Tables().Get(t));
    for (int f = 0; f < other->ForeignKeys().Count(); ++f)
      if (KeyReferences(*static_cast<const TForeignKey*>(other->ForeignKeys().Get(f)), table->GetName(),
                        table->GetOwner()))
        return FMoving;
  }
  if (!DR.Options.Contains(TDC_ScriptOption::dcsoNoTrigger) && table->Triggers().Count() > 0)
    return FMoving;
  std::set<std::string> written, paired;
  for (int k = 0; k < mapped->MappedCols().Count(); ++k) {
    const TDCColumn& column = *mapped->MappedCols().Items(k);
    if (!column.Lost() && !column.TgtNotScriptable && !column.IgnoreCompare && !column.TgtComputed)
      written.insert(LowerCaseAscii(column.TgtCol));
  }
  for (const TDCColumn* key : mapped->IndexCols())
    paired.insert(LowerCaseAscii(key->TgtCol));
  // A row that moves comes back with what the map writes: a column it does not write (not
  // mapped, say) would lose its value. Such a table's updates stay updates.
  for (const TObject* item : table->Columns())
    if (const auto* column = dynamic_cast<const TColumn*>(item);
        column && !column->Computed && !column->HiddenColumn && !written.count(LowerCaseAscii(column->ColName)))
      return FMoving;
  for (const TObject* item : table->Indexes()) {
    const auto* index = dynamic_cast<const TIndex*>(item);
    if (!index || !(index->IsUnique || index->IndexType == TIndexType::itPrimary))
      continue;
    for (const std::string& name : KeyColumns(index->Columns()))
      if (!paired.count(LowerCaseAscii(name)) && written.count(LowerCaseAscii(name)))
        FMoving.insert(LowerCaseAscii(name));
  }
  return FMoving;
}

bool TMySQL_Data_MakeScriptEngine::UpdatesMayMoveRows(const TDC_Result& DR) { return !MovingColumns(DR).empty(); }

bool TMySQL_Data_MakeScriptEngine::MovesRowForUpdate(const TDC_Result& DR, const TDCCellList& Record) {
  const std::set<std::string>& moving = MovingColumns(DR);
  const TDCTable* table = MappedTable(DR);
  if (moving.empty() || !table)
    return false;
  const TFieldLayout& layout = LayoutOf(*table);
  for (int k = 0; k < table->MappedCols().Count(); ++k) {
    const int field = layout.FieldOf[static_cast<size_t>(k)];
    if (field >= 0 && static_cast<size_t>(field) < Record.size() &&
        moving.count(LowerCaseAscii(table->MappedCols().Items(k)->TgtCol)) &&
        IsChangedTag(Record[static_cast<size_t>(field)].Tag))
      return true;
  }
  return false;
}

// ---- Values the target refuses ----------------------------------------------------------

const TMySQLColumn* TMySQL_Data_MakeScriptEngine::TargetColumn(const TDC_Result& DR, const TDCColumn& Column) {
  if (FColumnsFor != &DR) {
    FColumnsFor = &DR;
    FColumns.clear();
    const TDCTable* mapped = MappedTable(DR);
    if (const auto* table = mapped ? dynamic_cast<const TBaseTable*>(LocateTgtObject(*mapped)) : nullptr)
      for (const TObject* item : table->Columns())
        if (const auto* column = dynamic_cast<const TMySQLColumn*>(item))
          FColumns[LowerCaseAscii(column->ColName)] = column;
  }
  const auto found = FColumns.find(LowerCaseAscii(Column.TgtCol));
  return found == FColumns.end() ? nullptr : found->second;
}

void TMySQL_Data_MakeScriptEngine::CheckWrittenValue(const TDC_Result& DR, const TDCColumn& Column,
                                                     const TDCCell& Cell) {
  const TMySQLColumn* target = TargetColumn(DR, Column);
  if (!target)
    return;
  const std::string type = LowerCaseAscii(DCText::Trimmed(target->BaseType));
  const std::string full_type = LowerCaseAscii(target->ColumnType.empty() ? target->GetDataType() : target->ColumnType);
  if (IsNullTag(Cell.Tag)) {
    // An AUTO_INCREMENT column takes its next number for a NULL, a TIMESTAMP may take the time.
    if (!target->Nullable && !target->Identity && type != "timestamp")
      throw std::runtime_error(fmt::format("the target column {} is NOT NULL and the row's value is NULL",
                                           target->ColName));
    return;
  }
  const std::string& value = Cell.Text;
  const bool text = InList(",char,varchar,tinytext,text,mediumtext,longtext,", type);
  const bool binary = InList(",binary,varbinary,tinyblob,blob,mediumblob,", type);
  if (text) {
    const std::optional<std::vector<uint32_t>> points = CodePoints(value);
    if (!points)
      return; // not a text the script reads as one: the server judges it
    if (const std::optional<uint32_t> misfit = FirstMisfit(target->CharSetName, *points))
      throw std::runtime_error(fmt::format("the value for the target column {} holds the character U+{:04X}, which "
                                           "its character set {} cannot store",
                                           target->ColName, *misfit, target->CharSetName));
    // Blanks beyond a column's length are cut off with a note; anything else is refused.
    size_t kept = points->size();
    while (kept > 0 && (*points)[kept - 1] == ' ')
      --kept;
    const int64_t characters = TypeLength(full_type);
    if ((type == "char" || type == "varchar") && characters > 0 && static_cast<int64_t>(kept) > characters)
      throw std::runtime_error(fmt::format("the value for the target column {} has {} characters, more than its "
                                           "{} holds",
                                           target->ColName, kept, full_type));
    if (const int64_t limit = ByteLimit(type); limit > 0) {
      int64_t bytes = 0;
      for (size_t k = 0; k < kept; ++k) {
        const int width = BytesOf(target->CharSetName, (*points)[k]);
        if (width == 0)
          return;
        bytes += width;
      }
      if (bytes > limit)
        throw std::runtime_error(fmt::format("the value for the target column {} takes {} bytes, more than its {} "
                                             "holds ({})",
                                             target->ColName, bytes, type, limit));
    }
    return;
  }
  if (binary) {
    const bool hex = value.size() >= 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X') &&
                     DCScript::IsHexText(value, 255);
    const int64_t bytes = hex ? static_cast<int64_t>((value.size() - 2) / 2) : static_cast<int64_t>(value.size());
    const int64_t limit = type == "binary" || type == "varbinary" ? TypeLength(full_type) : ByteLimit(type);
    if (limit > 0 && bytes > limit)
      throw std::runtime_error(fmt::format("the value for the target column {} takes {} bytes, more than its {} "
                                           "holds",
                                           target->ColName, bytes, full_type));
    return;
  }
  const std::optional<std::pair<bool, std::string>> number = WholeNumber(value);
  if (!number)
    return;
  for (const TIntegerRange& range : kIntegerRanges) {
    if (type != range.Type)
      continue;
    const bool out = target->IsUnsigned ? number->first || Exceeds(number->second, range.UnsignedMax)
                                        : Exceeds(number->second, number->first ? range.Min : range.Max);
    if (out)
      throw std::runtime_error(fmt::format("the value for the target column {} is out of the range of its type ({}{})",
                                           target->ColName, type, target->IsUnsigned ? " unsigned" : ""));
    return;
  }
  if (InList(",decimal,dec,numeric,fixed,", type) && target->Precision > 0) {
    const int64_t whole = target->Precision - std::max(target->Scale, 0);
    if (number->second != "0" && static_cast<int64_t>(number->second.size()) > whole)
      throw std::runtime_error(fmt::format("the value for the target column {} has more whole digits than its "
                                           "decimal({},{}) holds",
                                           target->ColName, target->Precision, std::max(target->Scale, 0)));
  }
}

// ---- The frame of the rows ----------------------------------------------------------------

std::string TMySQL_Data_MakeScriptEngine::ImmediateBlock(const std::string& Name, const std::string& Body) {
  if (TargetRunsBlocks())
    return CheckBlock(Name, Body);
  const std::string name = QuotedName(Name);
  const std::string delimiter = DelimiterFor(Body);
  return "DROP PROCEDURE IF EXISTS " + name + ";\r\nDELIMITER " + delimiter + "\r\nCREATE PROCEDURE " + name +
         "()\r\nBEGIN\r\n" + Body + "END" + delimiter + "\r\nDELIMITER ;\r\nCALL " + name + "();\r\nDROP PROCEDURE " +
         name + ";";
}

std::string TMySQL_Data_MakeScriptEngine::CheckBlock(const std::string& Name, const std::string& Body) {
  if (TargetRunsBlocks()) {
    const std::string delimiter = DelimiterFor(Body);
    return "DELIMITER " + delimiter + "\r\nBEGIN NOT ATOMIC\r\n" + Body + "END" + delimiter + "\r\nDELIMITER ;";
  }
  // MySQL has no anonymous block: the checks run in a procedure, made before the rows'
  // transaction (a CREATE inside it would commit it) and dropped after it.
  const std::string name = QuotedName(Name);
  const std::string delimiter = DelimiterFor(Body);
  FRoutines.push_back("DROP PROCEDURE IF EXISTS " + name + ";\r\nDELIMITER " + delimiter + "\r\nCREATE PROCEDURE " +
                      name + "()\r\nBEGIN\r\n" + Body + "END" + delimiter + "\r\nDELIMITER ;");
  FRoutineDrops.push_back("DROP PROCEDURE IF EXISTS " + name + ";");
  return "CALL " + name + "();";
}

std::string TMySQL_Data_MakeScriptEngine::StartChecksBody() {
  std::string body;
  const auto stop = [](const std::string& Why) {
    return fmt::format("    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = {};\r\n",
                       QuoteMySQLText(Why + "; " + kRowCheckStopText));
  };
  // Each statement the rows need is tried on no row: the server says whether the account may
  // run it, as it will for the rows, whatever grants, roles or column rights give the right.
  const auto probe = [&](const std::string& Table, const std::string& Doing, const std::string& Statement) {
    body += "  BEGIN\r\n    DECLARE EXIT HANDLER FOR SQLEXCEPTION GET DIAGNOSTICS CONDITION 1 larch_failure = "
            "MESSAGE_TEXT;\r\n    " +
            Statement + ";\r\n  END;\r\n  IF larch_failure IS NOT NULL THEN\r\n";
    body += fmt::format("    SET larch_failure = CONCAT({}, LEFT(larch_failure, 300), {});\r\n"
                        "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_failure;\r\n",
                        QuoteMySQLText(Table + ": the script " + Doing + ", which the server refuses: "),
                        QuoteMySQLText(std::string("; ") + kRowCheckStopText));
    body += "  END IF;\r\n";
  };
  for (TDC_Result* result : ActiveResults()) {
    const TDCTable* mapped = MappedTable(*result);
    if (!mapped)
      continue;
    const std::string name = QuotedName(result->TgtName);
    const std::string columns = BuildInsertColumnList(*result);
    // The first column the rows write, for a change of it to itself.
    std::string first;
    for (int k = 0; k < mapped->MappedCols().Count() && first.empty(); ++k) {
      const TDCColumn& column = *mapped->MappedCols().Items(k);
      if (!column.Lost() && !column.TgtNotScriptable && !column.IgnoreCompare && !column.TgtComputed)
        first = QuotedName(column.TgtCol);
    }
    const bool moves = result->DiffSelTotal > 0 && UpdatesMayMoveRows(*result);
    if (result->InTgtTotal > 0 || moves)
      probe(result->TgtName, "deletes rows of it", "DELETE FROM " + name + " WHERE FALSE");
    if ((result->DiffSelTotal > 0 || result->InSrcTotal > 0) && !first.empty())
      probe(result->TgtName, "changes rows of it", "UPDATE " + name + " SET " + first + " = " + first + " WHERE FALSE");
    if ((result->InSrcTotal > 0 || moves) && !columns.empty())
      probe(result->TgtName, "inserts rows into it",
            "INSERT INTO " + name + " (" + columns + ") SELECT " + columns + " FROM " + name + " WHERE FALSE");
  }
  // A trigger made again needs the TRIGGER right, and an account of its own the right to name
  // another account. The catalog lists the account's own grants, not those of a role it has
  // switched on: with a role on, the server decides.
  std::set<std::string> tables_seen, definers_seen;
  for (const THeldTrigger& held : FHeldTriggers) {
    const std::string table = held.Table->GetName();
    if (tables_seen.insert(table).second)
      body += fmt::format(
          "  IF CURRENT_ROLE() IS NULL AND NOT EXISTS (SELECT 1 FROM information_schema.USER_PRIVILEGES WHERE "
          "GRANTEE = larch_grantee AND PRIVILEGE_TYPE IN ('TRIGGER', 'SUPER') UNION ALL SELECT 1 FROM "
          "information_schema.SCHEMA_PRIVILEGES WHERE GRANTEE = larch_grantee AND TABLE_SCHEMA = DATABASE() AND "
          "PRIVILEGE_TYPE = 'TRIGGER' UNION ALL SELECT 1 FROM information_schema.TABLE_PRIVILEGES WHERE GRANTEE = "
          "larch_grantee AND TABLE_SCHEMA = DATABASE() AND TABLE_NAME = {0} AND PRIVILEGE_TYPE = 'TRIGGER') "
          "THEN\r\n{1}  END IF;\r\n",
          QuoteMySQLText(table),
          stop(table + ": the script sets the triggers its rows would fire aside for its own session (it replaces "
                       "them by themselves, guarded) and makes them again as they were after them, which needs the "
                       "TRIGGER privilege on the table"));
    const std::string& definer = held.Trigger->Definer;
    if (definer.empty() || !definers_seen.insert(definer).second)
      continue;
    body += fmt::format(
        "  IF CURRENT_USER() <> {0} AND CURRENT_ROLE() IS NULL AND NOT EXISTS (SELECT 1 FROM "
        "information_schema.USER_PRIVILEGES WHERE GRANTEE = larch_grantee AND PRIVILEGE_TYPE IN ('SET USER', "
        "'SUPER', 'SET_USER_ID')) THEN\r\n{1}  END IF;\r\n",
        QuoteMySQLText(definer),
        stop("the trigger " + held.Trigger->GetName() + " is made again as DEFINER " + definer +
             ", as the target has it, which needs the SET USER (or SUPER) privilege for another account than that"));
  }
  if (body.empty())
    return {};
  return "  DECLARE larch_failure VARCHAR(512) DEFAULT NULL;\r\n  DECLARE larch_grantee VARCHAR(400) DEFAULT " +
         std::string(kMySQLCurrentGrantee) + ";\r\n" + body;
}

namespace {

/// The count of Key's rows with the whole key set and no row of the table it references; empty
/// when the key cannot be counted (a dangling key, a column the target lacks).
std::string OrphanCount(const TForeignKey& Key, const TBaseSchema& Schema,
                        const std::function<std::string(const std::string&)>& Q) {
  if (!Key.FKTable || Key.Columns().Empty() || Key.Columns().Count() != Key.References().Count())
    return {};
  const std::string parent_name = Key.RefTable ? Key.RefTable->GetName() : Key.RefTableName;
  const TBaseTable* parent = nullptr;
  for (int t = 0; t < Schema.Tables().Count() && !parent; ++t)
    if (const auto* table = static_cast<const TBaseTable*>(Schema.Tables().Get(t)); table->GetName() == parent_name)
      parent = table;
  if (!parent)
    return {}; // the server checks no key to a table it does not hold
  const std::vector<std::string> columns = KeyColumns(Key.Columns()), references = KeyColumns(Key.References());
  if (columns.size() != static_cast<size_t>(Key.Columns().Count()) || references.size() != columns.size())
    return {};
  std::string present, match;
  for (size_t k = 0; k < columns.size(); ++k) {
    present += (k ? " AND " : "") + ("larch_child." + Q(columns[k])) + " IS NOT NULL";
    match += (k ? " AND " : "") + ("larch_parent." + Q(references[k])) + " = larch_child." + Q(columns[k]);
  }
  return fmt::format("SELECT COUNT(*) FROM {} AS larch_child WHERE {} AND NOT EXISTS (SELECT 1 FROM {} AS "
                     "larch_parent WHERE {})",
                     Q(Key.FKTable->GetName()), present, Q(parent->GetName()), match);
}

} // namespace

void TMySQL_Data_MakeScriptEngine::DescribeRowsStart() {
  FRoutines.clear();
  FRoutineDrops.clear();
  FEndCheck.clear();
  // What the rows would break is known before anything changes.
  const std::string start_checks = StartChecksBody();
  const std::string start_call =
      start_checks.empty() ? std::string() : ImmediateBlock("larch_data_checks", start_checks);
  // The rows that break a key the session does not check are counted before the first change
  // and once more before the COMMIT: only rows the script would leave so stop it.
  const TBaseSchema* schema = DataProject() ? DataProject()->TargetDataSchema() : nullptr;
  std::vector<std::string> baselines;
  std::string end_body;
  const auto q = [this](const std::string& Name) { return QuotedName(Name); };
  for (size_t k = 0; schema && k < FUncheckedKeys.size(); ++k) {
    const TForeignKey& key = *FUncheckedKeys[k];
    const std::string count = OrphanCount(key, *schema, q);
    if (count.empty())
      continue;
    const std::string variable = fmt::format("@larch_orphans_{}", k + 1);
    baselines.push_back(fmt::format("SET {} = ({});", variable, count));
    const std::string parent = key.RefTable ? key.RefTable->GetName() : key.RefTableName;
    std::string columns;
    for (const std::string& column : KeyColumns(key.Columns()))
      columns += (columns.empty() ? "" : ",") + column;
    end_body += fmt::format("  SET larch_rows = ({}) - {};\r\n  IF larch_rows > 0 AND @larch_failed IS NULL THEN\r\n    "
                            "SET @larch_failed = CONCAT({}, larch_rows, {});\r\n  END IF;\r\n",
                            count, variable, QuoteMySQLText(key.FKTable->GetName() + "." + columns + ": "),
                            QuoteMySQLText(" row(s) would have no match in " + parent + " for the foreign key " +
                                           key.KeyName));
  }
  if (!end_body.empty()) {
    end_body = "  DECLARE larch_rows BIGINT DEFAULT 0;\r\n" + end_body +
               "  IF @larch_failed IS NOT NULL THEN\r\n    ROLLBACK;\r\n  END IF;\r\n";
    FEndCheck = CheckBlock("larch_data_key_check", end_body);
  }
  for (const std::string& routine : FRoutines)
    Script().Add(routine);
  if (!start_call.empty()) {
    Script().Add("-- The account's rights and the accounts of the triggers made again are checked before any change: "
                 "the script stops here, with the target as it was, when one is missing.");
    Script().Add(start_call);
  }
  if (!FEndCheck.empty())
    Script().Add("SET @larch_failed = NULL;");
  for (const std::string& baseline : baselines)
    Script().Add(baseline);
  if (FKeyChecksOff) {
    // The foreign keys stay; the session alone leaves them unchecked until the COMMIT.
    Script().Add("SET @larch_foreign_key_checks = @@SESSION.foreign_key_checks;");
    Script().Add("SET SESSION foreign_key_checks = 0;");
  }
  if (!FHeldTriggers.empty()) {
    // Triggers made again in the order the server runs them keep their places among their
    // table's triggers.
    std::stable_sort(FHeldTriggers.begin(), FHeldTriggers.end(), [](const THeldTrigger& A, const THeldTrigger& B) {
      return std::make_tuple(A.Table->GetName(), A.Trigger->TriggerEvent, A.Trigger->TriggerBefore,
                             A.Trigger->ActionOrder) < std::make_tuple(B.Table->GetName(), B.Trigger->TriggerEvent,
                                                                       B.Trigger->TriggerBefore, B.Trigger->ActionOrder);
    });
    Script().Add(std::string(TargetRunsBlocks()
                                 ? "-- MariaDB cannot switch a trigger off: each trigger the rows would fire is replaced "
                                   "here by itself guarded"
                                 : "-- MySQL can neither switch a trigger off nor replace one in one statement: each "
                                   "trigger the rows would fire is dropped and made again here at once, guarded") +
                 ", its body run only while " + kTriggerGuardVariable +
                 " is unset, which it is in every session but this one; after the rows' transaction each is made "
                 "again by its text as it was. Should the script stop between, the triggers keep the guard and fire "
                 "for every other session as before; stopped before its COMMIT, the script run again gives them back "
                 "their text; after it, a schema synchronization or a later data deployment of their tables' rows "
                 "does. The program's own run gives it back also when it stops between.");
    Script().Add(std::string(kRestoreDueStatement) + ";");
    Script().Add("SET @larch_sql_mode = @@SESSION.sql_mode;");
    Script().Add(std::string("SET ") + kTriggerGuardVariable + " = 1;");
    for (const THeldTrigger& held : FHeldTriggers)
      AddTriggerCreate(held, /*Guarded=*/true);
    Script().Add("SET SESSION sql_mode = @larch_sql_mode;");
    Script().Add("SET NAMES utf8mb4;");
  }
  if (AddTransactionsOption())
    Script().Add("START TRANSACTION;");
}

namespace {

/// Whether Text reads the same sent in CharSet as in utf8mb4: always in utf8mb4, without a
/// character beyond the BMP in utf8mb3, as plain ASCII in any other a client may use.
bool ReadsTheSameIn(const std::string& CharSet, std::string_view Text) {
  const std::string set = LowerCaseAscii(CharSet);
  if (set == "utf8mb4")
    return true;
  if (set == "utf8mb3" || set == "utf8")
    return std::none_of(Text.begin(), Text.end(),
                        [](char C) { return (static_cast<unsigned char>(C) & 0xF8) == 0xF0; });
  return std::all_of(Text.begin(), Text.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

} // namespace

std::string TMySQL_Data_MakeScriptEngine::TriggerCreateText(const THeldTrigger& Held, bool Guarded) const {
  const TMySQLTrigger& trigger = *Held.Trigger;
  const bool replaces = TargetRunsBlocks();
  const std::string order = Held.Precedes.empty() ? std::string() : " PRECEDES " + QuotedName(Held.Precedes);
  // A trigger a stopped script left guarded is made again without its guard.
  const auto body_of = [&](const std::string& Body) {
    const std::string body = UnguardedTriggerBody(Body).value_or(Body);
    return Guarded ? GuardedTriggerBody(body) : body;
  };
  // The statement as SHOW CREATE TRIGGER showed it: the server keeps it as it is sent, but
  // for an ordering clause. One that names its database is written as the script writes its
  // other statements, for the database it runs in.
  if (const std::optional<TTriggerStatementParts> parts =
          trigger.Statement.empty() ? std::nullopt : SplitTriggerStatement(trigger.Statement);
      parts && parts->Head.size() > 7 && SameText(std::string_view(parts->Head).substr(0, 7), "CREATE ") &&
      !TriggerHeadNamesADatabase(parts->Head)) {
    const std::string head = replaces ? "CREATE OR REPLACE " + TriggerHeadWithoutIfNotExists(parts->Head.substr(7)) : parts->Head;
    const std::string blank = parts->Blank.empty() && !order.empty() ? " " : parts->Blank;
    return head + order + blank + body_of(parts->Body);
  }
  std::string definer;
  if (const size_t at = trigger.Definer.rfind('@'); at != std::string::npos)
    definer = "DEFINER=" + QuotedName(trigger.Definer.substr(0, at)) + "@" + QuotedName(trigger.Definer.substr(at + 1)) +
              " ";
  return fmt::format("CREATE {}{}TRIGGER {} {} {} ON {} FOR EACH ROW{} {}", replaces ? "OR REPLACE " : "", definer,
                     QuotedName(trigger.GetName()), trigger.TriggerBefore ? "BEFORE" : "AFTER",
                     UpperCaseAscii(trigger.TriggerEvent), QuotedName(Held.Table->GetName()), order,
                     body_of(trigger.Definition()));
}

void TMySQL_Data_MakeScriptEngine::AddTriggerCreate(const THeldTrigger& Held, bool Guarded) {
  const TMySQLTrigger& trigger = *Held.Trigger;
  const std::string text = TriggerCreateText(Held, Guarded);
  // A trigger's body is read, and runs, under the sql_mode it was made under (the session's own
  // when that is not known).
  Script().Add("SET SESSION sql_mode = " +
               (trigger.SqlMode.empty() ? std::string("@larch_sql_mode") : QuoteMySQLText(trigger.SqlMode)) + ";");
  // Its statement keeps the character set it was sent in where the script's UTF-8 text reads the
  // same in it, and its literals the collation they were made under; the script's own where
  // either is not known.
  const bool client_set = !trigger.CharacterSetClient.empty() && ReadsTheSameIn(trigger.CharacterSetClient, text);
  if (!client_set || trigger.CollationConnection.empty())
    Script().Add("SET NAMES utf8mb4;");
  if (client_set)
    Script().Add("SET SESSION character_set_client = " + QuoteMySQLText(trigger.CharacterSetClient) + ";");
  if (!trigger.CollationConnection.empty())
    Script().Add("SET SESSION collation_connection = " + QuoteMySQLText(trigger.CollationConnection) + ";");
  if (!TargetRunsBlocks())
    Script().Add("DROP TRIGGER IF EXISTS " + QuotedName(trigger.GetName()) + ";");
  const std::string delimiter = DelimiterFor(text);
  Script().Add("DELIMITER " + delimiter + "\r\n" + text + delimiter + "\r\nDELIMITER ;");
}

void TMySQL_Data_MakeScriptEngine::DescribeRowsEnd() {
  if (!FEndCheck.empty()) {
    Script().Add("-- The rows that break a foreign key the session did not check: more than before the rows, and "
                 "the rows are rolled back.");
    Script().Add(FEndCheck);
  }
  if (AddTransactionsOption())
    Script().Add("COMMIT;");
  if (!FHeldTriggers.empty()) {
    Script().Add(std::string(kRestoreBeginStatement) + ";");
    for (const THeldTrigger& held : FHeldTriggers)
      AddTriggerCreate(held, /*Guarded=*/false);
    Script().Add("SET SESSION sql_mode = @larch_sql_mode;");
    Script().Add("SET NAMES utf8mb4;");
    Script().Add(std::string("SET ") + kTriggerGuardVariable + " = NULL;");
    Script().Add(std::string(kRestoreEndStatement) + ";");
  }
  if (FKeyChecksOff)
    Script().Add("SET SESSION foreign_key_checks = @larch_foreign_key_checks;");
  for (const std::string& drop : FRoutineDrops)
    Script().Add(drop);
  if (!FEndCheck.empty()) {
    const std::string outcome = AddTransactionsOption()
                                    ? "; the script rolled its rows back: the target was left as it was"
                                    : "; the script ran without a transaction: what its rows changed stays on the "
                                      "target";
    Script().Add(ImmediateBlock("larch_data_key_outcome",
                                "  DECLARE larch_message VARCHAR(512) DEFAULT NULL;\r\n  IF @larch_failed IS NOT NULL "
                                "THEN\r\n    SET larch_message = CONCAT(LEFT(@larch_failed, 400), " +
                                    QuoteMySQLText(outcome) +
                                    ");\r\n    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = larch_message;\r\n  END "
                                    "IF;\r\n"));
  }
}

} // namespace orv
