/*
 * Carries an Oracle synonym's property values into SQL Server form as the synonym is copied.
 * TransStr first takes the base class's value, then changes it only for an Oracle source: the
 * owner PUBLIC becomes dbo, and a reference is rewritten by BracketedOracleName. A reference
 * through a database link sets AbortCopy instead, and warnings go to the alert list of the schema
 * that owns the data map.
 */
#include "model/sqlserver/sql_synonym.h"

#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_definition.h"

#include "model/data_map.h"
#include "model/schema.h"

#include "core/alert_list.h"
#include "core/text_compare.h"
#include "db/dialect_traits.h"

#include <fmt/format.h>

#include <cctype>
#include <optional>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TSQLSynonym, TOrigin::tdboSQLSvr)
void TSQLSynonym::DeclareProperties(TClassBuilder<TSQLSynonym>& B) {
  B.Field("Properties", &TSQLSynonym::FProperties);
  B.Field("Permissions", &TSQLSynonym::FPermissions);
}

// SQL Server has had synonyms only since 2005, so the 2005 permission class serves each of them.
TSQLSynonym::TSQLSynonym() { FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass()); }

// An Oracle name (owner.object, each part plain or in double quotes) in brackets; nothing when
// it is no such name.
static std::optional<std::string> BracketedOracleName(const std::string& Text) {
  const db::TDialectTraits& tsql = db::DialectTraits(db::TDbProvider::dpSQLServer);
  std::string out;
  std::string part;
  bool quoted = false;
  // Closes the current part and refuses an empty one, so "A..B", a leading dot and a trailing dot
  // all make the whole text no name.
  const auto flush = [&]() -> bool {
    if (part.empty())
      return false;
    out += (out.empty() ? "" : ".") + db::QuoteIdentifierFor(tsql, part);
    part.clear();
    return true;
  };
  // For example, scott."My Emp" gives [SCOTT].[My Emp]: the plain part is folded, while the quoted
  // one keeps its case and its space.
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      // Inside quotes a dot or a space belongs to the name, so this test stands before those for
      // separators.
      part += c;
    } else if (c == '.') {
      if (!flush())
        return std::nullopt;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      continue;
    } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#') {
      // Oracle folds an unquoted name to upper case.
      part += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else {
      return std::nullopt;
    }
  }
  // The last part has no dot after it and is flushed here; a quote still open refuses the text.
  if (quoted || !flush())
    return std::nullopt;
  return out;
}

std::string TSQLSynonym::TransStr(const std::string& Value, const std::string& PropName,
                                  const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSynonym::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!ObjClass || ObjClass->ClassDialect() != TOrigin::tdboOracle)
    return result;
  const auto warn = [&](const std::string& Message) {
    // Without an owning schema there is nowhere to report, and the message is dropped.
    if (TSchema* schema = DataMapOwnerSchema(FuncMapList))
      schema->SchemaAlerts().AddAlert(TErrorState::esWarning, "", Message, -1, "", false);
  };
  const auto* source = dynamic_cast<const TBaseObject*>(ObjClass);
  const std::string display = source ? WithoutDoubleQuotes(source->GetOwner()) + "." +
                                           WithoutDoubleQuotes(source->GetName())
                                     : std::string();
  if (PropName == "Owner" && SameText(result, "PUBLIC")) {
    warn(fmt::format("The Oracle public synonym {} is created in the schema dbo, which every "
                     "user of SQL Server resolves names in.",
                     display));
    return "dbo";
  }
  if (PropName == "Reference" && !result.empty()) {
    if (result.find('@') != std::string::npos) {
      // The flag marks the synonym as not to be copied; the value returned below is left as it
      // was.
      AbortCopy = true;
      warn(fmt::format("The synonym {} refers to {} through a database link, which SQL Server "
                       "has no form of (a linked server is named otherwise); it is left out.",
                       display, result));
      return result;
    }
    // A text that is no plain Oracle name falls through and is returned unchanged.
    if (std::optional<std::string> bracketed = BracketedOracleName(result))
      return *bracketed;
  }
  return result;
}

} // namespace orv
