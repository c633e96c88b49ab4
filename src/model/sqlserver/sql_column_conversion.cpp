// The conversion hooks of the SQL Server columns: MySQL and Oracle columns translated into
// SQL Server terms, and columns of newer generations downgraded into older ones.

#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_definition.h"
#include "model/oracle/oracle_column.h"

#include "model/model_text.h"
#include "model/constraint.h"
#include "model/sqlserver/sql_convert.h"
#include "model/base_schema.h"
#include "model/table.h"
#include "model/translator_services.h"

#include "core/base_list.h"
#include "core/text_compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace orv {

using ModelText::IsFromDialect;

static bool IsMySQL(const TObject* Source) { return IsFromDialect(Source, TOrigin::tdboMySQL); }

static bool IsOracle(const TObject* Source) {
  return IsFromDialect(Source, TOrigin::tdboOracle);
}

// Tests for the exact class, not for ancestry: a TSQL2008Column and a TSQL2005Column are different
// although one derives from the other. Overrides below use it to leave a copy within one class
// untouched. A null on either side counts as different.
static bool SameClass(const TObject* A, const TObject* B) {
  return A && B && A->ClassName() == B->ClassName();
}

// Whether the lower-cased type is one of the comma-separated names of List.
static bool IsTypeIn(const std::string& Type, const std::string& List) {
  // Just the type is lowered, so List must be written in lower case.
  return IsBaseTypeIn(LowerCaseAscii(Type), List);
}

// The schema that receives the alert is found through the map list. When there is none the message
// is dropped and the conversion goes on.
void TSQLBaseColumn::Warn(TDataMapList* FuncMapList, const std::string& Message) const {
  if (TSchema* owner = DataMapOwnerSchema(FuncMapList))
    owner->SchemaAlerts().AddAlert(TErrorState::esWarning, "", Message, -1, "", false);
}

// Numeric types get two pairs of parentheses and the others one, which is how SQL Server stores
// defaults: 0 on an int becomes ((0)) and 'a' on a varchar becomes ('a'). For a type outside the
// list an empty text stays empty, so a default cleared by the caller does not come back as an
// empty pair.
std::string TSQLBaseColumn::WrapDefault(std::string Result) const {
  if (IsTypeIn(BaseType,
               "bigint,bit,decimal,int,smallint,tinyint,money,numeric,smallmoney,float,real"))
    Result = "(" + Result + ")";
  if (!Result.empty())
    Result = "(" + Result + ")";
  return Result;
}

// Besides returning a name, this may change the column itself. A varchar column of raw size 50
// with collation utf8_general_ci becomes nvarchar of raw size 100, which still holds 50
// characters, and gets Latin1_General_CI_AI.
std::string TSQLBaseColumn::ConvertCollation(const std::string& Value) {
  const bool unicode = ContainsText(Value, "ucs2") || ContainsText(Value, "utf8");
  const std::string data_type = GetDataType();
  // After one widening the type is nchar or nvarchar, so a second call does not double the size
  // again.
  if (unicode && (SameText(data_type, "char") || SameText(data_type, "varchar"))) {
    SetDataType("n" + data_type);
    if (BaseType != GetDataType())
      BaseType = GetDataType();
    // BaseType must already be the national type at this point, because SetRawSize derives the
    // size text from it: raw size 100 prints as "50" for nvarchar but as "100" for varchar.
    SetRawSize(RawSize() * 2);
  }
  // Tested on its own because the suffix test below would see "bin2" and fall through to the
  // case-insensitive result.
  if (ContainsText(Value, "_bin2"))
    return "Latin1_General_CS_AS";
  const size_t last = Value.rfind('_');
  // The part after the last underscore: latin1_general_cs gives "cs". A name without an underscore
  // is taken whole.
  const std::string tail = last == std::string::npos ? Value : Value.substr(last + 1);
  if (tail == "cs")
    return "Latin1_General_CS_AI";
  return "Latin1_General_CI_AI";
}

// Serves columns that a downgrade turned into varchar. A geography column, for example, has no
// collation of its own to copy, so the one of its database is used. A source that is not in a
// table with a schema leaves Current in place.
std::string TSQLBaseColumn::SourceDatabaseCollation(const TObject* ObjClass,
                                                    const std::string& Current) const {
  const auto* source = dynamic_cast<const TColumn*>(ObjClass);
  if (!source || !source->InTable || !source->InTable->ParentSchema)
    return Current;
  return source->InTable->ParentSchema->DatabaseCollation();
}

// ---- MySQL and Oracle sources -----------------------------------------------------------------

// MySQL's CURRENT_TIMESTAMP, now() and their forms with a fractional precision.
static bool IsCurrentTimestamp(const std::string& Value) {
  // Lowering and removing spaces makes "CURRENT_TIMESTAMP ( 6 )" compare as
  // "current_timestamp(6)".
  std::string text = LowerCaseAscii(Value);
  std::erase(text, ' ');
  for (const char* name : {"current_timestamp", "now", "localtimestamp"})
    if (text.rfind(name, 0) == 0) {
      const std::string rest = text.substr(std::string(name).size());
      // After the name there may be nothing, "()" or digits in parentheses. The search from
      // position 1 finds the first character that is not a digit, and that must be the final
      // parenthesis: in "(6)" it is index 2, the last one, while in "(6)+(1)" it is also index 2
      // but not the last, so that text is not taken as a timestamp.
      if (rest.empty() || (rest.front() == '(' && rest.back() == ')' &&
                           rest.find_first_not_of("0123456789", 1) == rest.size() - 1))
        return true;
    }
  return false;
}

// Handles one property per call, and the calls depend on each other. DataType stores OrgDataType,
// BaseType reads it to choose the target type and the map row, and DefaultValue and Collation then
// read the type that was chosen. Translating them in another order would make these branches work
// with stale values.
std::string TSQLBaseColumn::MySQLTransStr(const std::string& Value, const std::string& PropName,
                                          const TObject*, TDataMapList* FuncMapList) {
  if (PropName == "DataType") {
    // The source spelling is kept here because the later steps need details that BaseType lacks,
    // such as "unsigned", "bit(1)" or the value list of an enum. The target type itself is set in
    // the BaseType step.
    OrgDataType = Value;
    return Value;
  }
  if (PropName == "BaseType") {
    // bit(1) is a flag, which SQL Server's bit holds; wider bit fields stay binary.
    if (SameText(Value, "bit") && (SameText(OrgDataType, "bit(1)") || SameText(OrgDataType, "bit"))) {
      // MySQLTransInt passes the current map row on to the size conversion, so a row left from an
      // earlier conversion must not remain.
      FDataMapItem.reset();
      SetDataType("bit");
      return GetDataType();
    }
    // The map widens an unsigned integer, whose upper half the signed type cannot hold.
    const bool is_unsigned = ContainsText(OrgDataType, "unsigned");
    // A source type of "int(10) unsigned" with base type "int" is looked up as "int unsigned".
    FDataMapItem = MapSrc(FuncMapList, is_unsigned ? Value + " unsigned" : Value);
    // Without a map row the MySQL name is kept in lower case, and the sizes are later converted
    // with no row either.
    if (!FDataMapItem) {
      SetDataType(LowerCaseAscii(Value));
      return GetDataType();
    }
    // SetDataType is called as well as returning the value, so the data type and the base type
    // stay the same.
    SetDataType(LowerCaseAscii(FDataMapItem->NewName));
    if (ContainsText(Value, "national"))
      SetDataType("n" + GetDataType());
    else if (SameText(OrgDataType, "timestamp"))
      SetPendingDefault("(sysdatetime())");
    return GetDataType();
  }
  // An empty default is handled too when one is pending, so a MySQL timestamp column without a
  // written default still receives the one set in the BaseType step.
  if (PropName == "DefaultValue" && (!Value.empty() || !PendingDefault().empty())) {
    std::string result = Value;
    // The first matching type decides. A text default 'a' on nvarchar becomes N'a'. For bit, a
    // character other than 0 and x in the binary literal means the flag is set, so 0x00 gives "0"
    // and 0x01 gives "1". MySQL's zero date lies outside the range of SQL Server's date types, so
    // a valid fixed date replaces it.
    if (IsTypeIn(BaseType, "nchar,nvarchar,ntext"))
      result = "N" + Value;
    else if (SameText(BaseType, "bit") && !MySQLBinaryDefault(Value).empty())
      result = MySQLBinaryDefault(Value).find_first_not_of("0x") == std::string::npos ? "0" : "1";
    // A binary default is a binary literal: b'101' and '\0\0' are bytes, not text.
    else if (IsTypeIn(BaseType, "binary,varbinary,image") && !MySQLBinaryDefault(Value).empty())
      result = MySQLBinaryDefault(Value);
    else if (IsTypeIn(BaseType, "date,datetime,datetime2,datetimeoffset,smalldatetime,time") &&
             Value == "'0000-00-00 00:00:00'")
      result = "'1899-12-30'";
    else if (SameText(BaseType, "timestamp"))
      result.clear();
    // CURRENT_TIMESTAMP takes no precision in T-SQL: current_timestamp(6) is refused.
    else if (IsCurrentTimestamp(Value))
      result = "getdate()";
    // The pending default wins over the translated one and is returned as it is, since it already
    // has its parentheses.
    if (!PendingDefault().empty())
      return PendingDefault();
    return WrapDefault(result);
  }
  if (PropName == "ComputedValue" && !Value.empty())
    return MySQLQuotesToBrackets(Value);
  if (PropName == "Collation" && !Value.empty())
    return ConvertCollation(Value);
  // An identity column gets seed 1 and increment 1 whatever the source passes. This relies on
  // Identity having been set on this column before.
  if (PropName == "IdentitySettings" && Identity)
    return "(1,1)";
  return Value;
}

// An Oracle default or virtual-column expression in T-SQL terms: "X" becomes [X] (an inner "]"
// doubled), the niladic date, user and GUID functions take their T-SQL names, NVL becomes
// ISNULL and LENGTH LEN. Anything else Oracle calls, and the || operator, has no safe T-SQL
// form here: nothing is returned and Refusal names what stopped it.
static std::optional<std::string> OracleExpressionToTSql(const std::string& Text, bool Offset,
                                                         std::string& Refusal) {
  // Calls that are copied unchanged, compared in lower case. A call to a name neither listed here
  // nor mapped below stops the translation, as trunc(sysdate) does.
  static const char* const kShared[] = {
      "abs",   "ceiling", "coalesce", "floor", "lower", "ltrim", "nullif", "power",
      "replace", "round", "rtrim",   "sign",  "sqrt",  "upper", "cast",   "isnull"};
  std::string out;
  size_t i = 0;
  const size_t n = Text.size();
  // Each pass consumes one literal, quoted name or word and moves i past it; other characters are
  // copied singly. Literals and quoted names are taken before words, so 'sysdate' inside quotes is
  // not translated. As an example, NVL("Qty", SYSDATE) becomes isnull([Qty], getdate()).
  while (i < n) {
    const char c = Text[i];
    if (c == '\'') { // a literal, '' inside it kept
      size_t j = i + 1;
      // A quote ends the literal when the next character is not also a quote; a doubled one is
      // stepped over as a pair. In 'it''s' the scan therefore runs on to the last quote.
      while (j < n && !(Text[j] == '\'' && (j + 1 >= n || Text[j + 1] != '\'')))
        j += Text[j] == '\'' ? 2 : 1;
      // For a literal that is not closed j ends at n, and std::min keeps the copied length inside
      // the text.
      out += Text.substr(i, std::min(j + 1, n) - i);
      i = j + 1;
      continue;
    }
    if (c == '"') {
      const size_t close = Text.find('"', i + 1);
      if (close == std::string::npos) {
        Refusal = "an unclosed quoted name";
        return std::nullopt;
      }
      std::string name = Text.substr(i + 1, close - i - 1);
      std::string quoted = "[";
      for (char ch : name)
        quoted += ch == ']' ? std::string("]]") : std::string(1, ch);
      out += quoted + "]";
      i = close + 1;
      continue;
    }
    // A plain + would give another result: in T-SQL it yields NULL when one side is NULL, while
    // Oracle treats that side as empty text.
    if (c == '|' && i + 1 < n && Text[i + 1] == '|') {
      Refusal = "the || operator";
      return std::nullopt;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      // Dots belong to the word, so hr.seq.nextval is read as one piece and its suffix can be
      // tested below.
      while (j < n && (std::isalnum(static_cast<unsigned char>(Text[j])) || Text[j] == '_' ||
                       Text[j] == '$' || Text[j] == '#' || Text[j] == '.'))
        ++j;
      const std::string word = Text.substr(i, j - i);
      const std::string lower = LowerCaseAscii(word);
      size_t k = j;
      while (k < n && std::isspace(static_cast<unsigned char>(Text[k])))
        ++k;
      // Spaces before the parenthesis are skipped, so LENGTH (x) still counts as a call.
      const bool call = k < n && Text[k] == '(';
      std::string mapped;
      // Mapped texts come in two forms. Those that end in ")" are complete calls, because the
      // Oracle name stands without parentheses. The bare names newid, isnull and len leave the
      // source's own parentheses to follow, so sys_guid() becomes newid(). SYSTIMESTAMP keeps its
      // time zone offset just when Offset says the target can hold one.
      if (lower == "sysdate")
        mapped = "getdate()";
      else if (lower == "systimestamp" || lower == "current_timestamp" ||
               lower == "localtimestamp")
        mapped = lower == "systimestamp" && Offset ? "sysdatetimeoffset()" : "sysdatetime()";
      else if (lower == "current_date")
        mapped = "cast(getdate() as date)";
      else if (lower == "user" && !call)
        mapped = "user_name()";
      else if (lower == "sys_guid" && call)
        mapped = "newid";
      else if (lower == "nvl" && call)
        mapped = "isnull";
      else if (lower == "length" && call)
        mapped = "len";
      if (!mapped.empty()) {
        out += mapped;
        // A niladic function given a precision, SYSTIMESTAMP(3), loses it: T-SQL takes none.
        if (mapped.back() == ')' && call) {
          // Scanning resumes after the closing parenthesis; otherwise SYSTIMESTAMP(3) would come
          // out as sysdatetime()(3). If the parenthesis is not closed, the rest of the text is
          // consumed.
          const size_t close = Text.find(')', k);
          j = close == std::string::npos ? n : close + 1;
        }
        i = j;
        continue;
      }
      // Oracle 12c's DEFAULT seq.NEXTVAL is T-SQL's NEXT VALUE FOR seq.
      if (lower.size() > 8 && lower.ends_with(".nextval")) {
        // The suffix ".nextval" has 8 characters, and the test for more than 8 guarantees that a
        // sequence name is left in front of it. The name keeps its original case.
        out += "NEXT VALUE FOR " + word.substr(0, word.size() - 8);
        i = j;
        continue;
      }
      // T-SQL has no expression that returns the value the session last drew from a sequence.
      if (lower.ends_with(".currval")) {
        Refusal = "a sequence's CURRVAL";
        return std::nullopt;
      }
      if (call && std::find(std::begin(kShared), std::end(kShared), lower) == std::end(kShared)) {
        Refusal = "the Oracle function " + word;
        return std::nullopt;
      }
      out += word; // a keyword or an unquoted name, which T-SQL reads alike
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Finishes a column whose properties have been copied, because both rewrites need the complete
// column: the computed expression replaces the default, and the CHECK constraint is built from the
// column and table names. An Oracle virtual column is dealt with first and returns early; the rest
// applies to MySQL enum and set columns.
void TSQLBaseColumn::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TColumn::SetTableView(TableViewObject, OriginalObject);
  auto* table = dynamic_cast<TBaseTable*>(TableViewObject);
  if (const auto* oracle = dynamic_cast<const TOracleColumn*>(OriginalObject);
      oracle && oracle->VirtualColumn && !oracle->DefaultValue.empty()) {
    // An Oracle virtual column is SQL Server's computed column, its expression in T-SQL terms;
    // one that cannot be read so is left out, never written as a default.
    std::string refusal;
    // Reads the expression from the source column. Offset is false, so SYSTIMESTAMP becomes
    // sysdatetime() whatever the column's type.
    const std::optional<std::string> expression =
        OracleExpressionToTSql(ModelText::Trimmed(oracle->DefaultValue), false, refusal);
    // OracleTransStr let the raw expression through as DefaultValue, so it has to be cleared here
    // or the column would be both computed and defaulted. An expression qty*2 gives the computed
    // value (qty*2).
    if (expression) {
      Computed = true;
      SetComputedValue("(" + *expression + ")");
      DefaultValue.clear();
      return;
    }
    // Set before the schema is looked for, so the column is marked to be left out even when there
    // is no schema to take the alert.
    AbortCopy = true;
    if (table && table->ParentSchema)
      table->ParentSchema->SchemaAlerts().AddAlert(
          TErrorState::esWarning, "",
          fmt::format("Virtual column {} of table {} computes {}, which uses {} and has no SQL "
                      "Server form here; the column is left out.",
                      ColName, table->DisplayName(), ModelText::Trimmed(oracle->DefaultValue),
                      refusal),
          -1, "", false);
    return;
  }
  if (!table || !IsMySQL(OriginalObject) || !dynamic_cast<const TColumn*>(OriginalObject))
    return;
  // OrgDataType still holds the MySQL spelling, since MySQLTransStr stored it unchanged. A type
  // that yields no values needs no constraint.
  const std::vector<std::string> values = MySQLEnumValues(OrgDataType);
  if (values.empty())
    return;
  // Both enum and set carry a value list, so the leading word tells them apart.
  const bool is_set = LowerCaseAscii(OrgDataType).rfind("set", 0) == 0;
  if (is_set) {
    // A set holds any combination of its values, which no simple CHECK describes.
    if (TSchema* owner = table->ParentSchema)
      owner->SchemaAlerts().AddAlert(
          TErrorState::esWarning, "",
          fmt::format("Column {}.{}: the MySQL set values are not enforced on SQL Server, "
                      "where the column is {}.",
                      table->DisplayName(), ColName, GetDataType()),
          -1, "", false);
    return;
  }
  // The target list names the class to create, so the new constraint has the class that this table
  // stores. If that is not a TConstraint, the object is released and nothing is added.
  std::unique_ptr<TObject> made = TBaseList::GetNewObject(table->CheckConstraints().StoreClass());
  auto* check = dynamic_cast<TConstraint*>(made.get());
  if (!check)
    return;
  std::string list;
  // Builds the IN list as national literals with inner quotes doubled: the values a and it's give
  // N'a', N'it''s'.
  for (const std::string& value : values) {
    std::string quoted = "N'";
    for (char c : value)
      quoted += c == '\'' ? std::string("''") : std::string(1, c);
    list += (list.empty() ? "" : ", ") + quoted + "'";
  }
  // The fields are filled in through the plain pointer before ownership moves to the list at the
  // end.
  check->InTable = table;
  // Table Shirts with column Size gives the name CK_Shirts_Size.
  check->ConstraintName = "CK_" + table->GetName() + "_" + ColName;
  check->ConstraintType = TConstraintType::ctCheck;
  check->CheckClause = "(" + BracketName(ColName) + " IN (" + list + "))";
  table->CheckConstraints().Add(std::move(made));
}

// As with MySQL, DataType must be translated before BaseType, and BaseType before DefaultValue,
// because each step reads what the earlier one left on the column.
std::string TSQLBaseColumn::OracleTransStr(const std::string& Value, const std::string& PropName,
                                           const TObject* ObjClass, TDataMapList* FuncMapList) {
  if (PropName == "Name" || PropName == "Owner" || PropName == "ColName")
    return WithoutDoubleQuotes(Value);
  if (PropName == "DataType") {
    OrgDataType = Value;
    return Value;
  }
  if (PropName == "BaseType") {
    std::string type = OrgDataType;
    const auto* source = dynamic_cast<const TColumn*>(ObjClass);
    // These Oracle names carry a precision in the middle, as in timestamp(6) with time zone, so
    // they cannot be looked up as written. Each family is reduced to one fixed key of the map.
    if (ContainsText(type, "with")) {
      type = "specialwith";
    } else if (ContainsText(type, "interval")) {
      type = "specialinterval";
    } else if (source && (source->UDT || !source->UDTOwner.empty())) {
      Warn(FuncMapList,
           fmt::format("UDT {}.{} converted to varchar(8000)", source->UDTOwner, type));
      type = "varchar2";
      // The raw size arrives in a later call and describes the user-defined type, not a varchar.
      // TransInt puts this value in its place.
      FPendingRawSize = 8000;
    }
    FDataMapItem = MapSrc(FuncMapList, type);
    if (FDataMapItem) {
      SetDataType(LowerCaseAscii(FDataMapItem->NewName));
      return GetDataType();
    }
    std::string data_type = LowerCaseAscii(type);
    if (data_type == "datetime2" && (Is<TSQL2005Column>() || Is<TSQL2000Column>()))
      data_type = "datetime";
    SetDataType(data_type);
    return data_type;
  }
  if (PropName == "DefaultValue" && !Value.empty()) {
    const auto* source = dynamic_cast<const TColumn*>(ObjClass);
    // A virtual column's expression is made a computed column once the column is complete.
    if (const auto* oracle = dynamic_cast<const TOracleColumn*>(ObjClass);
        oracle && oracle->VirtualColumn)
      return Value;
    std::string refusal;
    const std::optional<std::string> translated = OracleExpressionToTSql(
        ModelText::Trimmed(Value), SameText(BaseType, "datetimeoffset"), refusal);
    // An expression is translated as a whole or not at all. On refusal the empty result leaves the
    // column without a default, so no half-translated text reaches the script.
    if (!translated) {
      Warn(FuncMapList,
           fmt::format("The default {} of column {} uses {}, which has no SQL Server form here; "
                       "the column is created without a default.",
                       ModelText::Trimmed(Value), WithoutDoubleQuotes(ColName), refusal));
      return {};
    }
    std::string result = *translated;
    if (IsTypeIn(BaseType, "nchar,nvarchar,ntext"))
      result = "N" + result;
    else if (SameText(BaseType, "timestamp"))
      result.clear();
    if (source && source->InTable)
      result = ModelText::Trimmed(
          CvtForDefault(result, TProcessStyle::psOracle, TProcessStyle::psSQLServer));
    else if (InTable && FuncMapList)
      result = CvtForDefault(result, TProcessStyle::psOracle, TProcessStyle::psSQLServer);
    return WrapDefault(result);
  }
  if (PropName == "Collation" && !Value.empty())
    return ConvertCollation(Value);
  if (PropName == "IdentitySettings" && Identity)
    return "(1,1)";
  return Value;
}

// Applies the general conversion and then hands its result to the translator of the source's
// dialect. A source of another SQL Server generation gets the general result back; the overrides
// in the derived classes do the downgrading on top of it.
std::string TSQLBaseColumn::TransStr(const std::string& Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass))
    return result;
  if (IsMySQL(ObjClass))
    return MySQLTransStr(result, PropName, ObjClass, FuncMapList);
  if (IsOracle(ObjClass))
    return OracleTransStr(result, PropName, ObjClass, FuncMapList);
  return result;
}

int64_t TSQLBaseColumn::MySQLTransInt(int64_t Value, const std::string& PropName,
                                      const TObject* ObjClass, TDataMapList* FuncMapList) {
  int64_t result = SizeConversion(static_cast<int32_t>(Value), PropName, ObjClass, DataMapItem());
  if (PropName != "RawSize")
    return result;
  // Receives both the converted size and the one passed in, together with whether a map row was
  // available for the conversion.
  return MySQLRawSize(result, Value, FuncMapList && FDataMapItem);
}

int64_t TSQLBaseColumn::TransInt(int64_t Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList) {
  int64_t result = TColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass))
    return result;
  if (IsMySQL(ObjClass))
    return MySQLTransInt(result, PropName, ObjClass, FuncMapList);
  if (!IsOracle(ObjClass))
    return result;
  // Replaced before the size conversion, so that step works with the varchar's 8000 and not with
  // the size of the Oracle type.
  if (PropName == "RawSize" && FPendingRawSize)
    result = *FPendingRawSize;
  result = SizeConversion(static_cast<int32_t>(result), PropName, ObjClass, DataMapItem());
  // datetime2 holds at most 7 fractional digits while an Oracle timestamp can have 9, so a scale
  // of 9 becomes 7.
  if (PropName == "Scale" && SameText(GetDataType(), "datetime2") && result > 7)
    result = 7;
  return result;
}

// ---- Downgrades between generations -----------------------------------------------------------

std::string TSQLBaseColumn::DowngradeDataType(const std::string& Value, int Level) const {
  // Another level leaves the type as it is.
  if (Level != 1 && Level != 2)
    return Value;
  const std::string v = LowerCaseAscii(Value);
  auto has = [&v](const char* Word) { return v.find(Word) != std::string::npos; };
  // Matching parts of the text accepts a precision, as in datetime2(3) or time(7). The plain names
  // date and time are compared whole, so that datetime, smalldatetime and timestamp pass through
  // unchanged.
  if (has("datetimeoffset") || has("datetime2") || has("time(") || v == "time" || has("date(") ||
      v == "date")
    return "datetime";
  // These types arrived with SQL Server 2008 and have no older counterpart, so a varchar takes
  // their place. DowngradeSize gives it a raw size of 50.
  if (has("geography") || has("geometry") || has("hierarchyid"))
    return "varchar";
  // SQL Server 2005 already has xml, so it is replaced at level 1 alone.
  if (Level == 1 && has("xml"))
    return "ntext";
  return Value;
}

int32_t TSQLBaseColumn::DowngradeSize(int32_t Value, const std::string& PropName) const {
  // OrgDataType is the source's type and GetDataType() the one now in place. When they are equal
  // nothing was downgraded and the source's numbers still fit. Both types must therefore be set
  // before the sizes are translated.
  if (OrgDataType == GetDataType())
    return Value;
  const std::string org = LowerCaseAscii(OrgDataType);
  // A substring test, so that datetime2(7) counts as well as date. Such a column, now datetime,
  // gets precision 23 and scale 3 in place of its own values.
  const bool temporal = org.find("date") != std::string::npos ||
                        org.find("time") != std::string::npos;
  if (PropName == "Precision" && temporal)
    return 23; // the precision of datetime
  if (PropName == "Scale" && temporal)
    return 3;
  if (PropName == "RawSize" && IsBaseTypeIn(org, "geography,geometry,hierarchyid"))
    return 50;
  if (PropName == "RawSize" && (org == "date" || org == "time"))
    return 8; // the storage size of datetime
  return Value;
}

// The base class has already dealt with MySQL and Oracle columns. What is left to do here is to
// downgrade columns of TSQLColumn and its descendants to SQL Server 2000 types.
std::string TSQL2000Column::TransStr(const std::string& Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQLBaseColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass) || !dynamic_cast<const TSQLColumn*>(ObjClass) ||
      IsMySQL(ObjClass) || IsOracle(ObjClass))
    return result;
  if (PropName == "DataType") {
    // Kept because the Collation step and DowngradeSize recognise a downgraded column by comparing
    // this with the final type.
    OrgDataType = Value;
    return DowngradeDataType(result, 1);
  }
  if (PropName == "BaseType")
    return DowngradeDataType(result, 1);
  if (PropName == "Collation" && OrgDataType != GetDataType() && GetDataType() == "varchar")
    return SourceDatabaseCollation(ObjClass, result);
  return result;
}

// Unlike TransStr this does not ask for a TSQLColumn source, so sizes from MySQL and Oracle
// columns also pass through DowngradeSize.
int64_t TSQL2000Column::TransInt(int64_t Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList) {
  int64_t result = TSQLBaseColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (!ObjClass || SameClass(this, ObjClass))
    return result;
  return DowngradeSize(static_cast<int32_t>(result), PropName);
}

// ---- TSQLColumn and later ---------------------------------------------------------------------

std::string TSQLColumn::TransStr(const std::string& Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQLBaseColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass))
    return result;
  const bool type_prop = PropName == "DataType" || PropName == "BaseType";
  // json and vector have to be replaced for older targets. TSQLAzure12Column keeps json but not
  // vector. The source type is remembered in the DataType step, and TransInt later uses it to give
  // the replacement its maximum size.
  if (type_prop && dynamic_cast<const TSQL2025Column*>(ObjClass)) {
    if (PropName == "DataType")
      OrgDataType = Value;
    if (SameText(Value, "json") && !Is<TSQLAzure12Column>())
      return "nvarchar";
    if (SameText(Value, "vector"))
      return "varbinary";
  }
  const bool from_2008 = dynamic_cast<const TSQL2008Column*>(ObjClass) != nullptr;
  // Covers targets older than TSQL2008Column; the Azure columns keep the newer types.
  if (from_2008 && !Is<TSQL2008Column>() && !Is<TSQLAzureColumn>()) {
    if (PropName == "DataType") {
      OrgDataType = Value;
      return DowngradeDataType(Value, 2);
    }
    const bool org_is_new = IsTypeIn(
        OrgDataType, "date,time,datetime2,datetimeoffset,geography,geometry,hierarchyid");
    // The DataType step has already chosen the replacement, so the base type follows it: a source
    // of type date ends with datetime in both.
    if (PropName == "BaseType" && org_is_new)
      return GetDataType();
    if (PropName == "Collation" && OrgDataType != GetDataType() && GetDataType() == "varchar")
      return SourceDatabaseCollation(ObjClass, result);
    return result;
  }
  // A column of an Oracle user-defined type has become a varchar, so the owner of that type must
  // not stay on it.
  if (IsOracle(ObjClass) && PropName == "UDTOwner")
    return {};
  return result;
}

int64_t TSQLColumn::TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                             TDataMapList* FuncMapList) {
  int64_t result = TSQLBaseColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (!dynamic_cast<const TSQL2025Column*>(ObjClass))
    return result;
  // The test looks at OrgDataType because the column's own type may already read nvarchar or
  // varbinary by now.
  if (SameText(PropName, "RawSize") &&
      ((!Is<TSQLAzure12Column>() && SameText(OrgDataType, "json")) ||
       SameText(OrgDataType, "vector"))) {
    // nvarchar(max) and varbinary(max) hold what json and vector held
    SetRawSize(-1);
    // SetRawSize derives FSize from the base type it finds at that moment, so the maximum size is
    // written again afterwards to hold whatever that gave.
    FSize = "-1";
    return -1;
  }
  if (SameText(PropName, "VectorDims") || SameText(PropName, "VectorBaseType"))
    return 0;
  return result;
}

std::string TSQL2005Column::TransStr(const std::string& Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQLColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  // TSQL2008Column and its descendants inherit this method, and the last test keeps their newer
  // types from being downgraded. Sources older than TSQL2008Column have nothing to downgrade.
  if (SameClass(this, ObjClass) || !dynamic_cast<const TSQL2008Column*>(ObjClass) ||
      Is<TSQL2008Column>())
    return result;
  if (PropName == "DataType") {
    OrgDataType = Value;
    return DowngradeDataType(result, 2);
  }
  // Needed when OrgDataType carries a precision. For datetime2(7) the exact list in TSQLColumn
  // does not match, so the base type datetime2 arrives here unchanged and becomes datetime.
  if (PropName == "BaseType")
    return DowngradeDataType(result, 2);
  return result;
}

int64_t TSQL2005Column::TransInt(int64_t Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList) {
  int64_t result = TSQLColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass) || !dynamic_cast<const TSQLColumn*>(ObjClass))
    return result;
  // For a type that was not replaced, DowngradeSize returns the number unchanged, so ordinary
  // columns are unaffected.
  return DowngradeSize(static_cast<int32_t>(result), PropName);
}

// Searches the whole text for the names, so one inside a string literal counts too.
static bool UsesJsonFunction(const std::string& Value) {
  return ContainsText(Value, "json_value") || ContainsText(Value, "json_query") ||
         ContainsText(Value, "json_modify");
}

static bool IsJsonGeneration(const TObject* Object) {
  // TSQLAzure12Column does not descend from TSQL2016Column and therefore needs its own test.
  return Object && (Object->Is<TSQL2016Column>() || Object->Is<TSQLAzure12Column>());
}

std::string TSQL2008Column::TransStr(const std::string& Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQL2005Column::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass) || !ObjClass)
    return result;
  // The class is compared by name, and a map list is required too; a MySQL column copied without
  // one goes on to the checks below.
  const bool from_mysql_column = ObjClass->ClassName() == "TMySQLColumn" && FuncMapList;
  if (from_mysql_column) {
    // MySQL's datetime starts at the year 1000 but SQL Server's datetime at 1753, so datetime2 is
    // needed to hold the early dates. The data type is set together with the returned base type so
    // that the two agree.
    if (PropName == "BaseType" && LowerCaseAscii(result) == "datetime") {
      SetDataType("datetime2");
      return "datetime2";
    }
    return result;
  }
  const bool json_property = PropName == "DefaultValue" || PropName == "ComputedValue";
  // This raises a warning and nothing more: the expression is still copied as written. It applies
  // when the source generation knows the JSON functions and the target does not.
  if (json_property && IsJsonGeneration(ObjClass) && !IsJsonGeneration(this) &&
      UsesJsonFunction(Value)) {
    const auto* source = dynamic_cast<const TColumn*>(ObjClass);
    const std::string col = source ? source->ColName : std::string();
    if (source && source->InTable)
      Warn(FuncMapList, fmt::format("Column {} in {} contains a target unsupported json_ function",
                                    col, source->InTable->DisplayName()));
    else
      Warn(FuncMapList, fmt::format("Column {} contains a target unsupported json_ function", col));
  }
  return result;
}

std::string TSQLAzureColumn::TransStr(const std::string& Value, const std::string& PropName,
                                      const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQLColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass) || !dynamic_cast<const TSQLColumn*>(ObjClass))
    return result;
  if (PropName != "DefaultValue" || result.empty())
    return result;
  // The lower-case copy serves to find the position, which is valid in the original because
  // lowering ASCII letters keeps the length. The rest of the text keeps its case, and the first
  // occurrence is replaced: (newsequentialid()) becomes (newid()).
  const size_t at = LowerCaseAscii(result).find("newsequentialid()");
  if (at != std::string::npos)
    result.replace(at, std::string("newsequentialid()").size(), "newid()");
  return result;
}

std::string TSQLAzure12Column::TransStr(const std::string& Value, const std::string& PropName,
                                        const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQL2008Column::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (SameClass(this, ObjClass) || !dynamic_cast<const TSQLColumn*>(ObjClass))
    return result;
  // Azure SQL Database has no bound default objects.
  if (PropName == "DefaultValue" && !result.empty() && result[0] == '[') {
    // A default that begins with "[" is taken as the name of a bound default object and not as an
    // expression. The name and owner go with it, so the column does not refer to an object the
    // target cannot have.
    SetDefaultName("");
    SetDefaultOwner("");
    return {};
  }
  return result;
}

int64_t TSQLAzure12Column::TransInt(int64_t Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  int64_t result = TSQL2008Column::TransInt(Value, PropName, ObjClass, FuncMapList);
  // These are bool fields, so 0 means false. The test does not look at the source, so the flags
  // are dropped for a source of the same class too.
  if (PropName == "IsSparse" || PropName == "IsFilestream" || PropName == "IsColumnSet")
    return 0;
  return result;
}

} // namespace orv
