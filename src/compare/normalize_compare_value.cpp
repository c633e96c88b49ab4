// The text a property value is compared as: the user's ignore options, the name map, and the
// ways servers store one thing differently.

#include "compare/compare_engine.h"
#include "compare/class_cast.h"
#include "compare/postgres/pg_schema_mapping.h"
#include "compare/name_fold.h"

#include "compare/pg_array_normaliser.h"
#include "compare/value_normalise.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/map_list.h"
#include "model/mysql/mysql_column.h"
#include "model/postgres/pg_schema_model.h"
#include "model/schema.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orv {

using namespace std::string_view_literals;

namespace {

// Whether PropName followed by a comma stands anywhere in List, found without building the
// text to look for: the walk asks it for every compared value.
bool ListedIn(std::string_view PropName, std::string_view List) {
  for (size_t at = List.find(PropName); at != std::string_view::npos;
       at = List.find(PropName, at + 1))
    if (at + PropName.size() < List.size() && List[at + PropName.size()] == ',')
      return true;
  return false;
}

bool OneOf(std::string_view PropName, std::initializer_list<std::string_view> Names) {
  for (std::string_view name : Names)
    if (PropName == name)
      return true;
  return false;
}

const char* const kBracketProperties = "CheckClause,DefaultValue,ComputedValue,FilterDefinition,Reference,";
const char* const kNameProperties =
    "ColName,Name,Owner,DatabaseName,Column,ActionName,User,DefaultName,RuleName,RuleOwner,"
    "DefaultOwner,CollectionName,CollectionOwner,UDTOwner,ConstraintName,IndexName,KeyName,";

bool ContainsIgnoreCase(std::string_view Text, std::string_view What) {
  // The same folding as LowerCaseAscii, which the replacement searches with.
  auto lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
  return std::search(Text.begin(), Text.end(), What.begin(), What.end(),
                     [&](char A, char B) { return lower(A) == lower(B); }) != Text.end();
}

void ReplaceAllIgnoreCase(std::string& Text, const std::string& From, const std::string& To) {
  // Most values hold nothing to replace: they are not copied to find that out.
  if (From.empty() || !ContainsIgnoreCase(Text, From))
    return;
  const std::string lower_from = LowerCaseAscii(From);
  std::string lower = LowerCaseAscii(Text);
  for (size_t at = lower.find(lower_from); at != std::string::npos;
       at = lower.find(lower_from, at + To.size())) {
    Text.replace(at, From.size(), To);
    lower.replace(at, From.size(), To);
  }
}

std::string TrimText(const std::string& Text) {
  const size_t first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::optional<std::string> TCompareEngine::MapCompareNames(std::string V,
                                                           const std::string& PropName,
                                                           const TObject* Obj,
                                                           TCompareSide Side) const {
  const bool is_target = Side == TCompareSide::csTarget;
  const TSchema& side_schema = is_target ? *FTargetSchema : *FSourceSchema;
  // Read once per run; a call outside a run reads them from the schema.
  auto side_list = [&](const std::string& Cached, std::string (TSchema::*Read)() const) {
    return Cached.empty() ? (side_schema.*Read)() : Cached;
  };
  const TLoadType dialect = FTargetSchema->GetSchemaType();
  if (dialect == TLoadType::ltMySQL &&
      OneOf(PropName, {"Collation", "BaseCollation", "DatabaseCollation", "CharSetName",
                       "BaseCharSet", "DefaultCharSet"}))
    V = NormalizeMySQLCharset(V);
  if (FTableOptions && PropName == "DataType"sv && FTableOptions->Ignore_Str_Types &&
      (SameText(V, "varchar") || SameText(V, "nvarchar")))
    return std::nullopt;
  if (PropName == "DataType"sv && ClassCast<TMySQLColumn>(Obj) &&
      SameText(V, "geomcollection"))
    return std::nullopt;
  if (dialect == TLoadType::ltOracle)
    V = StripDoubleQuotes(V);
  // Owner properties are compared in source names (the target's mapped back); the PostgreSQL
  // mapping below, which maps the source forward, must not map them again.
  bool owner_mapped = false;
  if (FMappingActive &&
      ListedIn(PropName, side_list(FOwnerList[is_target ? 1 : 0], &TSchema::OwnerNameList))) {
    V = FMapList->MappedValue(V, IgnoreNameCase);
    owner_mapped = true;
  } else if (dialect == TLoadType::ltOracle && !is_target &&
             ListedIn(PropName, side_list(FStorageList[0], &TSchema::FileGroupName))) {
    if (const auto* basic = ClassCast<TBasicObject>(Obj)) {
      const std::string mapped = FResults->MappedTablespace(basic);
      if (!mapped.empty())
        V = mapped;
    }
  }
  if (FMappingActive && !is_target && !owner_mapped &&
      ClassCast<TPostgreSQLSchemaModel>(FSourceSchema) &&
      ClassCast<TPostgreSQLSchemaModel>(FTargetSchema)) {
    if (OneOf(PropName, {"TypeSchema", "CollationSchema", "OwnedTableOwner", "DataType",
                         "PartitionParentSchema", "ParentIndexSchema", "RelationSchema",
                         "SchemaName"}))
      V = MapPostgreSQLSchemas(V, /*QualifiedName=*/true);
    else if (OneOf(PropName, {"Definition", "DefaultValue", "ComputedValue", "ResultType",
                              "UserType", "UsingExpression", "CheckExpression",
                              "DomainDefault"}))
      V = MapPostgreSQLSchemas(V, /*QualifiedName=*/false);
  }
  return V;
}

std::string TCompareEngine::FilterCompareChars(std::string V, const std::string& PropName,
                                               const std::string& ListName) const {
  const TLoadType dialect = FTargetSchema->GetSchemaType();
  if (IgnoreTabs)
    std::replace(V.begin(), V.end(), '\t', ' ');
  if (IgnoreCRLF) {
    std::replace(V.begin(), V.end(), '\n', ' ');
    std::erase(V, '\r');
  }
  const bool brackets = IgnoreSqBracket && ListedIn(PropName, kBracketProperties);
  if (!IgnoreSpaces && !IgnoreTabs && !IgnoreCRLF && !brackets)
    return V;
  std::string drop;
  if ((PropName == "DefaultValue"sv || PropName == "ComputedValue"sv) &&
      (ListName == "CvtTo2000"sv || ListName == "CvtTo2005"sv))
    drop += '.';
  if (IgnoreSpaces)
    drop += ' ';
  if (brackets && dialect == TLoadType::ltSQLServer)
    drop += "[]";
  if (brackets && dialect == TLoadType::ltOracle)
    drop += '"';
  if (dialect == TLoadType::ltOracle)
    drop += '\r';
  std::array<bool, 256> dropped{};
  for (char c : drop)
    dropped[static_cast<unsigned char>(c)] = true;
  // Most values hold nothing to drop, and quotes matter only around what would be dropped.
  if (std::none_of(V.begin(), V.end(),
                   [&](char c) { return dropped[static_cast<unsigned char>(c)]; }))
    return V;
  // Quotes open and close where they are kept; inside them nothing is dropped.
  std::string r;
  r.reserve(V.size());
  bool quoted = false;
  for (char c : V) {
    if (ClosingDown())
      return r;
    const bool droppable = dropped[static_cast<unsigned char>(c)];
    if ((c == '"' || c == '\'') && !droppable)
      quoted = !quoted;
    if (quoted || !droppable)
      r += c;
  }
  return r;
}

void TCompareEngine::ApplyMySQLColumnForms(std::string& R, const std::string& PropName) const {
  if (PropName == "Extra"sv) {
    ReplaceAllIgnoreCase(R, "current_timestamp()", "current_timestamp");
    if (FTableOptions && (FTableOptions->IgnoreAutoInc || FTableOptions->IgnoreIdentitySettings)) {
      ReplaceAllIgnoreCase(R, "auto_increment", "");
      R = TrimText(R);
    }
  } else if (PropName == "DataType"sv) {
    R = NormalizeMySQLDecimal(R);
  } else if (PropName == "DefaultValue"sv && !R.empty() && R.front() != '\'') {
    ReplaceAllIgnoreCase(R, "current_timestamp()", "current_timestamp");
  }
}

void TCompareEngine::ApplyExpressionForms(std::string& R, const std::string& PropName,
                                          const std::string& ListName, const TObject* Obj,
                                          TCompareSide Side) const {
  const bool is_target = Side == TCompareSide::csTarget;
  const auto* sql_compare = ClassCast<TSQLSvrCompareOptions>(FCompareOptions);
  auto not_bound = [&R] { return R.empty() || R.front() != '['; };
  if (ListName == "Synonyms"sv && PropName == "Reference"sv && sql_compare &&
      sql_compare->IgnoreDatabaseNameInSynonyms) {
    R = Utility::Helper::LastTwoNameParts(R);
  } else if (PropName == "CheckClause"sv && Obj &&
             SameText(Obj->ClassName(), "TPostgreSQLModelConstraint")) {
    R = NormalizePostgreSQLDefinition(R);
  } else if (ListName == "CheckConstraints"sv && PropName == "CheckClause"sv &&
             ClassCast<TSQL2000Constraint>(Obj)) {
    R = WrapStrippedExpression(R, true);
  } else if (ListName == "CheckConstraints"sv && PropName == "CheckClause"sv &&
             ClassCast<TConstraint>(Obj)) {
    R = StripNumberParentheses(R, true);
  } else if (ListName == "CvtTo2000"sv && !is_target && ClassCast<TSQL2005Column>(Obj) &&
             ((PropName == "DefaultValue"sv && not_bound()) || PropName == "ComputedValue"sv)) {
    R = WrapStrippedExpression(R, true);
  } else if (ListName == "CvtTo2005"sv && !is_target && ClassCast<TSQL2000Column>(Obj) &&
             (PropName == "DefaultValue"sv || PropName == "ComputedValue"sv) && not_bound()) {
    R = ParenthesizeNumericTerms(R);
  } else if (PropName == "ComputedValue"sv && (ClassCast<TSQL2005Column>(Obj) ||
                                             ClassCast<TSQLAzureColumn>(Obj))) {
    R = StripNumberParentheses(R, true);
  }
}

bool TCompareEngine::SidesNormaliseAlike(const std::string& PropName,
                                         const std::string& Context) const {
  // Every rule above that treats one side otherwise than the other is a case here.
  // The name map maps each side's names its own way.
  if (FMappingActive)
    return false;
  // Values converted from another SQL Server level are rewritten on the source side only.
  if (Context == "CvtTo2000"sv || Context == "CvtTo2005"sv)
    return false;
  // An Oracle source's storage names become the target's tablespaces.
  if (FTargetSchema->GetSchemaType() == TLoadType::ltOracle) {
    const std::string storage =
        FStorageList[0].empty() ? FSourceSchema->FileGroupName() : FStorageList[0];
    if (ListedIn(PropName, storage))
      return false;
  }
  return true;
}

std::string TCompareEngine::NormalizeCompareValue(const std::string& Value,
                                                  const std::string& PropName,
                                                  const std::string& ListName, const TObject* Obj,
                                                  TCompareSide Side) const {
  if (Value.empty())
    return {};
  std::optional<std::string> mapped = MapCompareNames(Value, PropName, Obj, Side);
  if (!mapped) {
    // Types that compare alike by rule: string types under Ignore_Str_Types, and MySQL's two
    // names of the geometry collection.
    if (PropName == "DataType"sv && ClassCast<TMySQLColumn>(Obj) &&
        SameText(Value, "geomcollection"))
      return "geometrycollection";
    return {};
  }
  std::string r = FilterCompareChars(std::move(*mapped), PropName, ListName);
  // The seed and step are compared, not their spacing, which differs between the catalogs
  // and the conversions of another kind's identity whatever IgnoreSpaces says.
  if (PropName == "IdentitySettings"sv)
    r = IdentitySettingsKey(r);
  if (ClassCast<TMySQLColumn>(Obj))
    ApplyMySQLColumnForms(r, PropName);
  ApplyExpressionForms(r, PropName, ListName, Obj, Side);
  if (ListedIn(PropName, kNameProperties) ? IgnoreNameCase : IgnoreValueCase)
    r = FoldLower(r);
  return r;
}

} // namespace orv

namespace orv {

std::string TCompareEngine::MapPostgreSQLSchemas(const std::string& Value, bool QualifiedName) const {
  try {
    return QualifiedName ? PostgreSQL::SchemaMapping::MapQualifiedName(Value, FMapList.get())
                         : PostgreSQL::SchemaMapping::MapDefinitionSchemas(Value, FMapList.get());
  } catch (const std::exception& error) {
    return Value + "\n-- the schema names could not be mapped: " + error.what();
  }
}

} // namespace orv
