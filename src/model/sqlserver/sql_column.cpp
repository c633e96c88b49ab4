/*
 * Defines what SQL Server columns expose and how they print: the properties each class declares,
 * when those count in a comparison, the size text of a type, and whether a column's data can be
 * scripted. A class declares just the properties its own level adds, though it may change how a
 * property declared by its base is compared. SetRawSize is where a size becomes text, and it reads
 * the base type, precision, scale and user type already on the column, so those must be set first.
 * The data scripting overrides ask their base class and then add one more condition, so a column
 * refused by an older class stays refused in a newer one.
 */
#include "model/sqlserver/sql_column.h"

#include <fmt/format.h>

namespace orv {

// The commas around both sides make the search match whole names: "char" is not found in
// "nchar,nvarchar", because ",char," does not occur in ",nchar,nvarchar,". List must therefore
// have no spaces after its commas.
bool IsBaseTypeIn(const std::string& BaseType, const std::string& List) {
  return ("," + List + ",").find("," + BaseType + ",") != std::string::npos;
}

// The order of the tests matters. The -1 cases come before the national types, because -1 / 2 is 0
// in integer division and a maximum nvarchar would otherwise print as "0". An ordinary nvarchar of
// raw size 100 prints as "50", a varchar of raw size 100 as "100".
std::string SQLServerSizeText(const std::string& BaseType, int32_t Value, int32_t Precision,
                              int32_t Scale, TSizeRules Rules) {
  // Without maximum sizes the largest explicit length stands in: a raw size of -1 gives "8000" for
  // varchar and "4000" for nvarchar.
  if (Rules == TSizeRules::srLegacy2000 && Value == -1) {
    if (IsBaseTypeIn(BaseType, "varbinary,varchar"))
      return "8000";
    if (IsBaseTypeIn(BaseType, "nvarchar,nvarbinary"))
      return "4000";
  }
  if (Rules != TSizeRules::srLegacy2000 && Value == -1 &&
      IsBaseTypeIn(BaseType, "nvarchar,varbinary,varchar"))
    return "-1";
  if (IsBaseTypeIn(BaseType, "nchar,nvarchar"))
    return std::to_string(Value / 2); // bytes to characters
  // Under srBase a time column falls through to the empty text at the end.
  if (Rules != TSizeRules::srBase && BaseType == "time")
    return std::to_string(Scale > 0 ? Scale : Value);
  if (IsBaseTypeIn(BaseType, "binary,char,varbinary,varchar"))
    return std::to_string(Value);
  // Value plays no part here: precision 10 and scale 2 give "10, 2".
  if (IsBaseTypeIn(BaseType, "decimal,numeric"))
    return fmt::format("{}, {}", Precision, Scale);
  return {};
}

// ---- TSQLBaseColumn ---------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLBaseColumn, TOrigin::tdboSQLSvr)
void TSQLBaseColumn::DeclareProperties(TClassBuilder<TSQLBaseColumn>& B) {
  // Object ids differ from one database to the next, so comparing them would report equal columns
  // as different. The names and owners below are compared instead.
  B.Field("DefaultID", &TSQLBaseColumn::DefaultID).NotCompared();
  B.Prop("DefaultName", &TSQLBaseColumn::GetDefaultName, &TSQLBaseColumn::SetDefaultName);
  B.Prop("DefaultOwner", &TSQLBaseColumn::GetDefaultOwner, &TSQLBaseColumn::SetDefaultOwner);
  B.Field("DefaultValue", &TSQLBaseColumn::DefaultValue).CompareAs(TCompareKind::ckMappedDefault);
  B.Field("RuleID", &TSQLBaseColumn::RuleID).NotCompared();
  B.Field("RuleName", &TSQLBaseColumn::RuleName);
  B.Field("RuleOwner", &TSQLBaseColumn::RuleOwner);
  B.Field("NotForReplication", &TSQLBaseColumn::NotForReplication);
  B.Field("Computed", &TSQLBaseColumn::Computed).NotCompared();
  B.Prop("ComputedValue", &TSQLBaseColumn::ComputedValue, &TSQLBaseColumn::SetComputedValue)
      .CompareAs(TCompareKind::ckMappedDefault);
  B.Field("GUIDCol", &TSQLBaseColumn::GUIDCol);
  // Azure tables compare fewer of a column's properties.
  for (const char* name : {"NotForReplication", "GUIDCol", "DefaultName", "DefaultOwner",
                           "DefaultValue", "RuleName", "RuleOwner"})
    B.NotComparedWhen(name, &TColumn::InAzureTable);
}

// One body serves the generations through the virtual SizeRules(): a varchar of raw size -1 gets
// "8000" in a TSQL2000Column and "-1" in a TSQLColumn. The text is worked out once, so a later
// change of BaseType, Precision or Scale does not reach it until the raw size is set again.
void TSQLBaseColumn::SetRawSize(int32_t Value) {
  TColumn::SetRawSize(Value);
  FSize = SQLServerSizeText(BaseType, Value, Precision, Scale, SizeRules());
  // Copied before FSize may be cleared, so the size of the underlying type is still known for a
  // column of a user-defined type.
  FBaseSize = FSize;
  // A column of a user-defined type is scripted with the type's name alone.
  if (UDTType != -1)
    FSize.clear();
}

// ---- TSQL2000Column ---------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2000Column, TOrigin::tdboSQLSvr)
void TSQL2000Column::DeclareProperties(TClassBuilder<TSQL2000Column>&) {}

// ---- TSQLColumn -------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLColumn, TOrigin::tdboSQLSvr)
void TSQLColumn::DeclareProperties(TClassBuilder<TSQLColumn>& B) {
  // Persisted is a field of this class but is not declared here; TSQL2005Column and
  // TSQLAzureColumn declare it for themselves.
  B.Field("UDTOwner", &TSQLColumn::UDTOwner);
  B.Field("DefaultNameIsSys", &TSQLColumn::DefaultNameIsSys).NotCompared();
  B.Field("AnsiPadded", &TSQLColumn::AnsiPadded).NotCompared();
  B.Field("CollectionID", &TSQLColumn::CollectionID).NotCompared();
  B.Field("CollectionName", &TSQLColumn::CollectionName);
  B.Field("CollectionOwner", &TSQLColumn::CollectionOwner);
  B.Field("IsXMLDocument", &TSQLColumn::IsXMLDocument);
  B.NotComparedWhen("IsXMLDocument", &TColumn::InAzureTable);
}

// Going through SetRawSize, and not just zeroing the number, also works out FSize and FBaseSize
// again.
void TSQLColumn::FixUpSnapshot() {
  if (Computed)
    SetRawSize(0);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLParamColumn, TOrigin::tdboSQLSvr)
void TSQLParamColumn::DeclareProperties(TClassBuilder<TSQLParamColumn>& B) {
  B.Field("ReturnParam", &TSQLParamColumn::ReturnParam);
  B.Field("IsReadOnly", &TSQLParamColumn::IsReadOnly);
}

// ---- TSQL2005Column ---------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Column, TOrigin::tdboSQLSvr)
void TSQL2005Column::DeclareProperties(TClassBuilder<TSQL2005Column>& B) {
  B.Field("Persisted", &TSQL2005Column::Persisted);
  // The types that carry precision and scale, as this family spells them.
  for (const char* name : {"Precision", "Scale"})
    B.NotComparedWhen(name, [](const TSQL2005Column& Column) {
      // True means the property is skipped: two int columns that differ just in Precision count as
      // equal, two decimal columns do not.
      return !IsBaseTypeIn(Column.BaseType, "decimal,numeric,datetime2,datetimeoffset,time");
    });
}

// The server generates timestamp values and refuses them in an INSERT. Both the data type and the
// base type are tested, so the column is caught whichever of them holds the name.
bool TSQL2005Column::ColIsDataScriptable() const {
  return TSQLColumn::ColIsDataScriptable() && GetDataType() != "timestamp" &&
         BaseType != "timestamp";
}

// ---- TSQL2008Column and later -----------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008Column, TOrigin::tdboSQLSvr)
void TSQL2008Column::DeclareProperties(TClassBuilder<TSQL2008Column>& B) {
  B.Field("IsSparse", &TSQL2008Column::IsSparse);
  B.Field("IsFilestream", &TSQL2008Column::IsFilestream);
  B.Field("IsColumnSet", &TSQL2008Column::IsColumnSet);
}

// A column set is an XML view over the table's sparse columns, so scripting it too would write
// their values twice.
bool TSQL2008Column::ColIsDataScriptable() const {
  return TSQL2005Column::ColIsDataScriptable() && !IsColumnSet;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2016Column, TOrigin::tdboSQLSvr)
void TSQL2016Column::DeclareProperties(TClassBuilder<TSQL2016Column>& B) {
  // The fields declared here are members of TSQL2008Column. A TSQL2008Column has the storage, but
  // they become properties from this class on.
  B.Field("GenAlwaysType", &TSQL2016Column::GenAlwaysType);
  B.Field("IsHidden", &TSQL2016Column::IsHidden);
  B.Field("EncType", &TSQL2016Column::EncType);
  B.Field("EncName", &TSQL2016Column::EncName);
  B.Field("ColEncKey", &TSQL2016Column::ColEncKey);
  B.Field("ColKeyDB", &TSQL2016Column::ColKeyDB);
  B.Field("IsMasked", &TSQL2016Column::IsMasked);
  B.Field("MaskFunction", &TSQL2016Column::MaskFunction);
}

// A non-zero GenAlwaysType marks a column the server fills itself, for which T-SQL refuses
// explicit values.
bool TSQL2016Column::ColIsDataScriptable() const {
  return TSQL2008Column::ColIsDataScriptable() && GenAlwaysType == 0;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2017Column, TOrigin::tdboSQLSvr)
void TSQL2017Column::DeclareProperties(TClassBuilder<TSQL2017Column>& B) {
  B.Field("GraphType", &TSQL2017Column::GraphType);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2022Column, TOrigin::tdboSQLSvr)
void TSQL2022Column::DeclareProperties(TClassBuilder<TSQL2022Column>& B) {
  B.Field("LedgerViewColType", &TSQL2022Column::LedgerViewColType);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2025Column, TOrigin::tdboSQLSvr)
void TSQL2025Column::DeclareProperties(TClassBuilder<TSQL2025Column>& B) {
  B.Field("VectorDims", &TSQL2025Column::VectorDims);
  B.Field("VectorBaseType", &TSQL2025Column::VectorBaseType);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzureColumn, TOrigin::tdboSQLSvr)
void TSQLAzureColumn::DeclareProperties(TClassBuilder<TSQLAzureColumn>& B) {
  B.Field("Persisted", &TSQLAzureColumn::Persisted);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzure12Column, TOrigin::tdboSQLSvr)
void TSQLAzure12Column::DeclareProperties(TClassBuilder<TSQLAzure12Column>& B) {
  // This class descends from TSQL2008Column and not from the 2016 and later classes, so it repeats
  // what those declare, apart from LedgerViewColType. A property added to one of them does not
  // appear here by itself.
  B.Field("GenAlwaysType", &TSQLAzure12Column::GenAlwaysType);
  B.Field("IsHidden", &TSQLAzure12Column::IsHidden);
  B.Field("EncType", &TSQLAzure12Column::EncType);
  B.Field("EncName", &TSQLAzure12Column::EncName);
  B.Field("ColEncKey", &TSQLAzure12Column::ColEncKey);
  B.Field("ColKeyDB", &TSQLAzure12Column::ColKeyDB);
  B.Field("IsMasked", &TSQLAzure12Column::IsMasked);
  B.Field("MaskFunction", &TSQLAzure12Column::MaskFunction);
  B.Field("GraphType", &TSQLAzure12Column::GraphType);
  B.Field("VectorDims", &TSQLAzure12Column::VectorDims);
  B.Field("VectorBaseType", &TSQLAzure12Column::VectorBaseType);
  // Turns off a property that TSQLBaseColumn declares. There the comparison is dropped for columns
  // in Azure tables; here it is dropped whatever table the column is in.
  B.NotCompared("RuleName");
}

} // namespace orv
