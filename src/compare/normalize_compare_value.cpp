// The text a property value is compared as: the user's ignore options, the name map, and the
// ways servers store one thing differently.

#include "compare/compare_engine.h"
#include "compare/name_fold.h"

#include "compare/mapping_standins.h"
#include "compare/pg_array_normaliser.h"
#include "compare/value_normalise.h"

#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/constraint.h"
#include "model/map_list.h"
#include "model/mysql/mysql_column.h"
#include "model/postgres/pg_schema_model.h"
#include "model/schema.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <array>

namespace orv {

namespace {

bool ListedIn(const std::string& PropName, const std::string& List) {
  return List.find(PropName + ",") != std::string::npos;
}

bool OneOf(const std::string& PropName, std::initializer_list<const char*> Names) {
  for (const char* name : Names)
    if (PropName == name)
      return true;
  return false;
}

const char* const kBracketProperties = "CheckClause,DefaultValue,ComputedValue,FilterDefinition,Reference,";
const char* const kNameProperties =
    "ColName,Name,Owner,DatabaseName,Column,ActionName,User,DefaultName,RuleName,RuleOwner,"
    "DefaultOwner,CollectionName,CollectionOwner,UDTOwner,ConstraintName,IndexName,KeyName,";

void ReplaceAllIgnoreCase(std::string& Text, const std::string& From, const std::string& To) {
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

std::string TCompareEngine::NormalizeCompareValue(const std::string& Value,
                                                  const std::string& PropName,
                                                  const std::string& ListName, const TObject* Obj,
                                                  TCompareSide Side) const {
  if (Value.empty())
    return {};
  const bool is_target = Side == TCompareSide::csTarget;
  const TSchema& side_schema = is_target ? *FTargetSchema : *FSourceSchema;
  // Read once per run; a call outside a run reads them from the schema.
  auto side_list = [&](const std::string& Cached, std::string (TSchema::*Read)() const) {
    return Cached.empty() ? (side_schema.*Read)() : Cached;
  };
  const TLoadType dialect = FTargetSchema->GetSchemaType();
  std::string v = Value;

  if (dialect == TLoadType::ltMySQL &&
      OneOf(PropName, {"Collation", "BaseCollation", "DatabaseCollation", "CharSetName",
                       "BaseCharSet", "DefaultCharSet"}))
    v = NormalizeMySQLCharset(v);
  if (FTableOptions && PropName == "DataType" && FTableOptions->Ignore_Str_Types &&
      (SameText(v, "varchar") || SameText(v, "nvarchar")))
    return {};
  if (PropName == "DataType" && dynamic_cast<const TMySQLColumn*>(Obj) &&
      SameText(v, "geomcollection"))
    return "geometrycollection";
  if (dialect == TLoadType::ltOracle)
    v = StripDoubleQuotes(v);
  if (FMappingActive &&
      ListedIn(PropName, side_list(FOwnerList[is_target ? 1 : 0], &TSchema::OwnerNameList))) {
    v = FMapList->MappedValue(v, IgnoreNameCase);
  } else if (dialect == TLoadType::ltOracle && !is_target &&
             ListedIn(PropName, side_list(FStorageList[0], &TSchema::FileGroupName))) {
    if (const auto* basic = dynamic_cast<const TBasicObject*>(Obj)) {
      const std::string mapped = FResults->MappedTablespace(basic);
      if (!mapped.empty())
        v = mapped;
    }
  }
  if (FMappingActive && !is_target && dynamic_cast<const TPostgreSQLSchemaModel*>(FSourceSchema) &&
      dynamic_cast<const TPostgreSQLSchemaModel*>(FTargetSchema)) {
    if (OneOf(PropName, {"TypeSchema", "CollationSchema", "OwnedTableOwner",
                         "PartitionParentSchema", "ParentIndexSchema", "RelationSchema",
                         "SchemaName"}))
      v = MapQualifiedNameStandIn(v);
    else if (OneOf(PropName, {"Definition", "DefaultValue", "ComputedValue", "ResultType",
                              "UserType", "UsingExpression", "CheckExpression",
                              "DomainDefault"}))
      v = MapDefinitionSchemasStandIn(v);
  }
  if (IgnoreTabs)
    std::replace(v.begin(), v.end(), '\t', ' ');
  if (IgnoreCRLF) {
    std::replace(v.begin(), v.end(), '\n', ' ');
    std::erase(v, '\r');
  }

  std::string drop;
  if ((PropName == "DefaultValue" || PropName == "ComputedValue") &&
      (ListName == "CvtTo2000" || ListName == "CvtTo2005"))
    drop += '.';
  const bool brackets = IgnoreSqBracket && ListedIn(PropName, kBracketProperties);
  std::string r;
  if (!IgnoreSpaces && !IgnoreTabs && !IgnoreCRLF && !brackets) {
    r = v;
  } else {
    if (IgnoreSpaces)
      drop += ' ';
    if (brackets && dialect == TLoadType::ltSQLServer)
      drop += "[]";
    if (brackets && dialect == TLoadType::ltOracle)
      drop += '"';
    if (dialect == TLoadType::ltOracle)
      drop += '\r';
    bool quoted = false;
    for (char c : v) {
      if (ClosingDown())
        return r;
      const bool droppable = drop.find(c) != std::string::npos;
      if ((c == '"' || c == '\'') && !droppable)
        quoted = !quoted;
      if (quoted || !droppable)
        r += c;
    }
  }

  if (dynamic_cast<const TMySQLColumn*>(Obj)) {
    if (PropName == "Extra") {
      ReplaceAllIgnoreCase(r, "current_timestamp()", "current_timestamp");
      if (FTableOptions &&
          (FTableOptions->IgnoreAutoInc || FTableOptions->IgnoreIdentitySettings)) {
        ReplaceAllIgnoreCase(r, "auto_increment", "");
        r = TrimText(r);
      }
    } else if (PropName == "DataType") {
      r = NormalizeMySQLDecimal(r);
    } else if (PropName == "DefaultValue" && !r.empty() && r.front() != '\'') {
      ReplaceAllIgnoreCase(r, "current_timestamp()", "current_timestamp");
    }
  }

  const auto* sql_compare = dynamic_cast<const TSQLSvrCompareOptions*>(FCompareOptions);
  const std::string class_name = Obj ? Obj->ClassName() : std::string();
  if (ListName == "Synonyms" && PropName == "Reference" && sql_compare &&
      sql_compare->IgnoreDatabaseNameInSynonyms) {
    r = Utility::Helper::LastTwoNameParts(r);
  } else if (SameText(class_name, "TPostgreSQLModelConstraint") && PropName == "CheckClause") {
    r = NormalizePostgreSQLDefinition(r);
  } else if (ListName == "CheckConstraints" && dynamic_cast<const TSQL2000Constraint*>(Obj) &&
             PropName == "CheckClause") {
    r = WrapStrippedExpression(r, true);
  } else if (ListName == "CheckConstraints" && dynamic_cast<const TConstraint*>(Obj) &&
             PropName == "CheckClause") {
    r = StripNumberParentheses(r, true);
  } else if (ListName == "CvtTo2000" && dynamic_cast<const TSQL2005Column*>(Obj) && !is_target &&
             ((PropName == "DefaultValue" && (r.empty() || r.front() != '[')) ||
              PropName == "ComputedValue")) {
    r = WrapStrippedExpression(r, true);
  } else if (ListName == "CvtTo2005" && dynamic_cast<const TSQL2000Column*>(Obj) && !is_target &&
             (PropName == "DefaultValue" || PropName == "ComputedValue") &&
             (r.empty() || r.front() != '[')) {
    r = ParenthesizeNumericTerms(r);
  } else if ((dynamic_cast<const TSQL2005Column*>(Obj) ||
              dynamic_cast<const TSQLAzureColumn*>(Obj)) &&
             PropName == "ComputedValue") {
    r = StripNumberParentheses(r, true);
  }

  if (ListedIn(PropName, kNameProperties) ? IgnoreNameCase : IgnoreValueCase)
    r = FoldLower(r);
  return r;
}

} // namespace orv
