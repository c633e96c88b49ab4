#include "model/mysql/mysql_column.h"

#include "model/model_text.h"
#include "model/mysql/mysql_table.h"
#include "model/mysql/mysql_text.h"
#include "model/table.h"
#include "model/translator_services.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace orv {

using ModelText::IsFromDialect;
using Utility::Helper::TextBeforeParen;

static bool InCommaList(const std::string& Type, std::string_view List) {
  return std::string(List).find("," + Type + ",") != std::string::npos;
}

// The type name without its size part, as the type lists compare it.
static std::string TypeName(const TColumn& Col) { return TextBeforeParen(Col.GetDataType()); }

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLColumn, TOrigin::tdboMySQL)
void TMySQLColumn::DeclareProperties(TClassBuilder<TMySQLColumn>& B) {
  B.Field("Extra", &TMySQLColumn::Extra);
  B.Field("CharSetName", &TMySQLColumn::CharSetName);
  B.Field("Comment", &TMySQLColumn::Comment);
  B.Field("HasDefault", &TMySQLColumn::HasDefault);
  B.Field("DefaultValue", &TMySQLColumn::DefaultValue).CompareAs(TCompareKind::ckMappedDefault);
  B.Field("Computed", &TMySQLColumn::Computed).NotCompared();
  B.Prop("ComputedValue", &TMySQLColumn::ComputedValue, &TMySQLColumn::SetComputedValue)
      .CompareAs(TCompareKind::ckMappedDefault);
  B.Field("IsStored", &TMySQLColumn::IsStored);
  B.Field("IsPersistent", &TMySQLColumn::IsPersistent);
  B.Field("SRS_ID", &TMySQLColumn::SRS_ID);
  B.Field("IsUnsigned", &TMySQLColumn::IsUnsigned);
  // Newer than the rest: files without it read as before.
  B.Field("ColumnType", &TMySQLColumn::ColumnType).NotCompared();
  B.NotComparedWhen("DefaultValue", &TColumn::InAzureTable);
  // A column converted from another family without a character set of its own is created
  // with its table's, as the target reports it: only a set it names is compared.
  B.NotComparedWhen("Collation", [](const TMySQLColumn& Col) {
    return Col.Collation.empty() && Col.LeavesCharSetToTable();
  });
  B.NotComparedWhen("CharSetName", [](const TMySQLColumn& Col) {
    return Col.CharSetName.empty() && Col.LeavesCharSetToTable();
  });
}

bool TMySQLColumn::LeavesCharSetToTable() const {
  const auto* table = dynamic_cast<const TMySQLTable*>(InTable);
  return table && table->Converted;
}

void TMySQLColumn::SetRawSize(int32_t Value) {
  TColumn::SetRawSize(Value);
  const std::string type = TypeName(*this);
  if (InCommaList(type, ",binary,char,varbinary,varchar,")) {
    FSize = std::to_string(Value);
  } else if (InCommaList(type, ",decimal,float,double,real,")) {
    if (Precision >= 0 && Scale >= 0)
      FSize = fmt::format("{}, {}", Precision, Scale);
    else if (Precision >= 0)
      FSize = std::to_string(Precision);
  } else {
    FSize.clear();
  }
  FBaseSize = FSize;
}

void TMySQLColumn::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TColumn::SetTableView(TableViewObject, OriginalObject);
  if (!OriginalObject)
    return;
  if (!IsFromDialect(OriginalObject, TOrigin::tdboMySQL)) {
    SetDataType(StripIntegerDisplayWidth(GetDataType()));
    if (InCommaList(LowerCaseAscii(BaseType), ",smallint,mediumint,int,integer,bigint,year,")) {
      FSize.clear();
      FBaseSize.clear();
    }
  }
  if (!TableViewObject || DefaultValue.empty())
    return;
  if (IsFromDialect(OriginalObject, TOrigin::tdboOracle))
    DefaultValue = CvtForDefault(DefaultValue, TProcessStyle::psOracle, TProcessStyle::psMySQL);
  else if (IsFromDialect(OriginalObject, TOrigin::tdboSQLSvr))
    DefaultValue = CvtForDefault(DefaultValue, TProcessStyle::psSQLServer, TProcessStyle::psMySQL);
}

int64_t TMySQLColumn::TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                               TDataMapList*) {
  if (PropName == "Computed" && ClassType().Name() == "TMySQLColumn")
    return 0;
  if (ObjClass && ObjClass->Is<TMySQLColumn>()) {
    if (PropName == "SRS_ID")
      return -1;
    if (PropName == "Computed" && Value != 0)
      return 0;
    return Value;
  }
  if (PropName == "Nullable") {
    // A SQL Server timestamp (row version) column is never null.
    return Value != 0 && OrgDataType == "timestamp" ? 0 : Value;
  }
  if (PropName == "Precision" || PropName == "Scale" || PropName == "RawSize")
    return SizeConversion(static_cast<int32_t>(Value), PropName, ObjClass,
                          DataMapItem.get());
  return Value;
}

std::string TMySQLColumn::TransBaseType(const std::string& Value, TDataMapList* FuncMapList) {
  if (UDTType != -1 && Value.empty()) {
    SetDataType("varchar(4000)");
    return GetDataType();
  }
  const std::string source = Value.empty() ? GetDataType() : Value;
  std::optional<TDataItemMap> mapped = MapSrc(FuncMapList, source);
  DataMapItem = mapped ? std::make_unique<TDataItemMap>(std::move(*mapped)) : nullptr;
  if (!DataMapItem) {
    if (GetDataType().empty())
      SetDataType("varchar");
    return GetDataType();
  }
  SetDataType(LowerCaseAscii(DataMapItem->NewName));
  if (SameText(GetDataType(), "timestamp")) {
    HasDefault = true;
    DefaultValue = "CURRENT_TIMESTAMP";
    Extra = "ON UPDATE CURRENT_TIMESTAMP";
  }
  return GetDataType();
}

// A default text as a MySQL literal: quoted texts stay, character columns get numbers as they
// stand and words as escaped string literals, and other types lose what they cannot take.
static bool IsQuotedText(const std::string& R) {
  return !R.empty() && (R[0] == '"' || R[0] == '\'');
}

// A plain number such as 0, -1 or 2.50.
static bool IsNumber(std::string_view R) {
  if (!R.empty() && (R[0] == '-' || R[0] == '+'))
    R.remove_prefix(1);
  const size_t point = R.find('.');
  const std::string_view whole = R.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : R.substr(point + 1);
  const auto digits = [](std::string_view D) {
    return std::all_of(D.begin(), D.end(), [](char C) { return C >= '0' && C <= '9'; });
  };
  return !(whole.empty() && fraction.empty()) && digits(whole) && digits(fraction);
}

// The types that take a plain number as their default. A date or time column does not: DEFAULT 0
// on a DATETIME is refused under NO_ZERO_DATE and means another date where it is taken.
static bool TakesNumberDefault(const std::string& Type) {
  return InCommaList(Type, ",tinyint,smallint,mediumint,int,integer,bigint,decimal,dec,numeric,"
                           "fixed,float,double,real,bit,bool,boolean,year,");
}

// The scale of a decimal data type such as decimal(19, 4); -1 when it names none.
static int DecimalScale(const std::string& DataType) {
  const size_t comma = DataType.find(',');
  const size_t close = DataType.find(')', comma == std::string::npos ? 0 : comma);
  if (comma == std::string::npos || close == std::string::npos)
    return -1;
  const std::string digits = ModelText::Trimmed(DataType.substr(comma + 1, close - comma - 1));
  if (digits.empty() || digits.size() > 2 || !IsNumber(digits) || digits.find('.') != std::string::npos)
    return -1;
  return std::stoi(digits);
}

// A number as a decimal column of that scale holds it and the server reports it: 0 as 0.0000
// on decimal(19, 4). Left as it stands when it has more digits after the point than the scale.
static std::string AtDecimalScale(const std::string& Number, int Scale) {
  const size_t point = Number.find('.');
  const size_t fraction = point == std::string::npos ? 0 : Number.size() - point - 1;
  if (Scale <= 0 || fraction > static_cast<size_t>(Scale))
    return Number;
  std::string result = Number;
  if (point == std::string::npos)
    result += '.';
  result.append(static_cast<size_t>(Scale) - fraction, '0');
  return result;
}

static std::string DefaultLiteral(const std::string& R, const std::string& Type,
                                  const std::string& DataType) {
  if (IsNumber(R) && InCommaList(Type, ",decimal,dec,numeric,fixed,"))
    return AtDecimalScale(R, DecimalScale(DataType));
  if (IsQuotedText(R) || (IsNumber(R) && TakesNumberDefault(Type)))
    return R;
  if (!InCommaList(Type, ",char,varchar,tinytext,text,mediumtext,longtext,enum,set,"))
    return {};
  if (!R.empty() && (R[0] == '-' || (R[0] >= '0' && R[0] <= '9')))
    return R;
  return "'" + Utility::Helper::EscapeQuotes(R) + "'";
}

// SQL Server wraps a default in parentheses, often twice, and marks Unicode literals with N.
// Only those go: parentheses inside a literal or a call are part of the value.
static std::string UnwrappedSQLServerDefault(const std::string& Value) {
  std::string result =
      ModelText::Trimmed(MappingParser2::StripOuterBrackets(ModelText::Trimmed(Value)));
  // A bare word with a stray quote, such as (it's), is no literal: its parentheses still go.
  const bool stray_quote = std::count(result.begin(), result.end(), '\'') % 2 != 0;
  while (stray_quote && result.size() >= 2 && result.front() == '(' && result.back() == ')')
    result = ModelText::Trimmed(result.substr(1, result.size() - 2));
  if (result.size() >= 2 && (result[0] == 'N' || result[0] == 'n') && result[1] == '\'')
    result.erase(0, 1);
  return result;
}

std::string TMySQLColumn::TransDefault(const std::string& Value) {
  if (Value.empty())
    return DefaultValue;
  std::string result = UnwrappedSQLServerDefault(Value);
  if (!IsQuotedText(result) && ContainsText(result, "getdate()")) {
    result.clear();
  } else if (GetDataType() == "timestamp") {
    result = "CURRENT_TIMESTAMP";
    Extra = "ON UPDATE CURRENT_TIMESTAMP";
  } else {
    result = DefaultLiteral(result, TypeName(*this), GetDataType());
  }
  if (!result.empty())
    HasDefault = true;
  return result;
}

std::string TMySQLColumn::TransComputed(const std::string& Value, const TObject* ObjClass,
                                        TDataMapList* FuncMapList) {
  if (Value.empty() || !Computed)
    return {};
  const auto* source = dynamic_cast<const TColumn*>(ObjClass);
  if (source && source->HoldComputedSize >= -1) {
    SizeConversion(source->HoldComputedSize, "RawSize", ObjClass,
                   DataMapItem.get());
    SetDataType(Size().empty() ? BaseType : fmt::format("{}({})", BaseType, Size()));
  }
  std::string result = Value;
  if (FuncMapList && IsFromDialect(ObjClass, TOrigin::tdboSQLSvr)) {
    result = ModelText::Trimmed(ProcessFromSSTOMySQLDef(true, Value));
    if (source && source->InTable) {
      result = StripQualifier(result, source->InTable->GetOwner());
      result = StripQualifier(result, source->InTable->GetName());
    }
    // MySQL has no schemas inside a database: a function of another schema is named bare.
    for (const std::string& schema : DataMapSchemaNames(FuncMapList))
      result = StripQualifier(result, schema);
  }
  // Bracketed names left over mean the expression did not translate.
  if (result.empty() || result.find_first_of("[]") != std::string::npos) {
    Computed = false;
    return {};
  }
  // The server lists a generated column's kind among its attributes: a converted one carries
  // it as the script creates it, or every run would find the column changed.
  if (Extra.empty() && ObjClass && !ObjClass->Is<TMySQLColumn>())
    Extra = IsStored ? "STORED GENERATED" : "VIRTUAL GENERATED";
  return result;
}

std::string TMySQLColumn::TransCollation(const std::string& Value) {
  if (SameText(OrgDataType, "nvarchar") || SameText(OrgDataType, "nchar")) {
    CharSetName = "utf8";
    return "utf8_general_ci";
  }
  if (auto found = DefaultCollationFor(Value)) {
    CharSetName = found->second;
    return found->first;
  }
  return Value;
}

std::string TMySQLColumn::TransStr(const std::string& Value, const std::string& PropName,
                                   const TObject* ObjClass, TDataMapList* FuncMapList) {
  if (ObjClass && ObjClass->Is<TMySQLColumn>()) {
    if (PropName == "DataType" && SameText(Value, "geomcollection"))
      return "geometrycollection";
    return Value;
  }
  if (!ObjClass || !ContainsText(ObjClass->ClassName(), "column"))
    return Value;
  if (PropName == "ColName" || PropName == "Name" || PropName == "Owner") {
    std::string result = Value;
    std::erase(result, '"');
    return result;
  }
  if (PropName == "DataType") {
    OrgDataType = Value;
    // Types with clauses are looked up in the map under these names.
    if (ContainsText(Value, "with"))
      return "specialwith";
    if (ContainsText(Value, "interval"))
      return "specialinterval";
    return Value;
  }
  if (PropName == "BaseType")
    return TransBaseType(Value, FuncMapList);
  if (PropName == "DefaultValue")
    return TransDefault(Value);
  if (PropName == "ComputedValue")
    return TransComputed(Value, ObjClass, FuncMapList);
  if (PropName == "Collation" && !Value.empty())
    return TransCollation(Value);
  if (PropName == "IdentitySettings" && !Value.empty()) {
    Extra = "auto_increment";
    return {};
  }
  return Value;
}

// ---- MariaDB ------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLMariaColumn, TOrigin::tdboMySQL)
void TMySQLMariaColumn::DeclareProperties(TClassBuilder<TMySQLMariaColumn>& B) {
  B.Field("Hidden", &TMySQLMariaColumn::Hidden);
}

// Text with "()" after every current_timestamp that has no parentheses yet.
static std::string AddTimestampParens(std::string Text) {
  static constexpr std::string_view kWord = "current_timestamp";
  std::string lower = LowerCaseAscii(Text);
  for (size_t at = lower.find(kWord); at != std::string::npos; at = lower.find(kWord, at + 1)) {
    const size_t end = at + kWord.size();
    if (end < Text.size() && Text[end] == '(')
      continue;
    Text.insert(end, "()");
    lower.insert(end, "()");
  }
  return Text;
}

int64_t TMySQLMariaColumn::TransInt(int64_t Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  const int64_t result = TMySQLColumn::TransInt(Value, PropName, ObjClass, FuncMapList);
  return PropName == "Computed" ? Value : result;
}

std::string TMySQLMariaColumn::TransStr(const std::string& Value, const std::string& PropName,
                                        const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TMySQLColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  const bool from_maria =
      ObjClass && ObjClass->Is<TMySQLMariaColumn>() && !ObjClass->Is<TMySQL8Column>();
  if (from_maria || !ObjClass)
    return result;
  // A json column becomes longtext with a binary utf8mb4 collation; the source's own values,
  // converted after DataType, must not undo that.
  if (PropName == "Collation" && Value.empty() && SameText(OrgDataType, "json"))
    return "utf8mb4_bin";
  if (PropName == "CharSetName" && Value.empty() && SameText(OrgDataType, "json"))
    return "utf8mb4";
  if (Value.empty())
    return result;
  if (PropName == "DataType") {
    if (SameText(Value, "geomcollection"))
      return "geometrycollection";
    if (SameText(Value, "json")) {
      OrgDataType = Value;
      Collation = "utf8mb4_bin";
      CharSetName = "utf8mb4";
      return "longtext";
    }
    return result;
  }
  if ((PropName == "DefaultValue" || PropName == "Extra") && ContainsText(result, "current_timestamp"))
    return AddTimestampParens(result);
  return result;
}

// ---- MySQL 8 ------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TMySQL8Column, TOrigin::tdboMySQL)
void TMySQL8Column::DeclareProperties(TClassBuilder<TMySQL8Column>&) {}

std::string TMySQL8Column::TransStr(const std::string& Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TMySQLMariaColumn::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!ObjClass || !ObjClass->Is<TMySQLMariaColumn>() || Value.empty())
    return result;
  if (PropName == "DataType" && SameText(result, "geomcollection"))
    return "geometrycollection";
  const bool default_call = PropName == "DefaultValue" && ContainsText(result, "current_timestamp()");
  const bool extra_call = PropName == "Extra" && ContainsText(result, "current_timestamp");
  if (!default_call && !extra_call)
    return result;
  const size_t at = LowerCaseAscii(result).find("current_timestamp()");
  if (at != std::string::npos)
    result.replace(at, 19, "CURRENT_TIMESTAMP");
  return result;
}

} // namespace orv
