#include "script/postgres/pg_display_script_manager.h"

#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_ddl_text.h"
#include "script/postgres/pg_display_texts.h"
#include "script/script_registry.h"

#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace orv {

namespace Display = PostgreSQL::Display;

std::string TPostgreSQLDisplayScriptManager::DescribeTable(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeColumn(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeDataType(TBasicObject* SchemaObject) {
  if (const auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(SchemaObject))
    return column->GetDataType();
  return TScriptManager::DescribeDataType(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeSelect(TBasicObject* SchemaObject) {
  return Display::DescribeSelectText(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeSelectColumn(TBasicObject* SchemaObject,
                                                                  bool Raw) {
  return Display::DescribeSelectColumnText(SchemaObject, Raw);
}

std::string TPostgreSQLDisplayScriptManager::DescribeView(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeCompareInfo(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeIndexCompareInfo(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeFKCompareInfo(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::DescribeTriggers(TBasicObject* SchemaObject) {
  return Display::DescribeTriggersText(SchemaObject);
}

std::string TPostgreSQLDisplayScriptManager::Describe(TBasicObject* SchemaObject) {
  return Display::DescribeObjectCreate(SchemaObject);
}

namespace {

using D = TDescription;

const TPostgreSQLModelTable* TableOf(const TBaseObject* Parent, const TBaseTable* Own) {
  if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(Own))
    return table;
  return dynamic_cast<const TPostgreSQLModelTable*>(Parent);
}

/// The unique or exclusion constraint an index stands behind, by name.
const TPostgreSQLModelConstraint* BackedConstraint(const TPostgreSQLModelTable& Table,
                                                   const TPostgreSQLModelIndex& Index) {
  for (TObject* item : Table.Constraints())
    if (auto* constraint = dynamic_cast<const TPostgreSQLModelConstraint*>(item);
        constraint && constraint->ConstraintName == Index.IndexName())
      return constraint;
  return nullptr;
}

bool IsWordAt(const std::string& Text, size_t At, std::string_view Word) {
  if (Text.compare(At, Word.size(), Word) != 0)
    return false;
  return At + Word.size() == Text.size() || Text[At + Word.size()] == ' ' || Text[At + Word.size()] == '(';
}

/// Where the blank before the first of Words stands outside parentheses and quotes in Text (a
/// definition as the server writes it), from From on; npos when none does.
size_t TopLevelWord(const std::string& Text, std::initializer_list<std::string_view> Words, size_t From = 0) {
  int depth = 0;
  char quote = 0;
  for (size_t at = From; at < Text.size(); ++at) {
    const char c = Text[at];
    if (quote) {
      quote = c == quote ? 0 : quote;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (depth == 0 && c == ' ') {
      for (const std::string_view word : Words)
        if (IsWordAt(Text, at + 1, word))
          return at;
    }
  }
  return std::string::npos;
}

/// Where the parenthesis that closes the one at Open stands, quotes inside skipped; npos when
/// none does.
size_t ClosingParenthesis(const std::string& Text, size_t Open) {
  int depth = 0;
  char quote = 0;
  for (size_t at = Open; at < Text.size(); ++at) {
    const char c = Text[at];
    if (quote)
      quote = c == quote ? 0 : quote;
    else if (c == '\'' || c == '"')
      quote = c;
    else if (c == '(')
      ++depth;
    else if (c == ')' && --depth == 0)
      return at;
  }
  return std::string::npos;
}

/// The storage clause ("WITH (...)") of a definition: the first WITH outside parentheses and
/// quotes with its parenthesised list; empty when there is none.
std::string StorageClause(const std::string& Definition) {
  const size_t with = TopLevelWord(Definition, {"WITH"});
  const size_t open = with == std::string::npos ? with : Definition.find_first_not_of(' ', with + 5);
  if (open == std::string::npos || Definition[open] != '(')
    return {};
  const size_t close = ClosingParenthesis(Definition, open);
  return close == std::string::npos ? std::string() : Definition.substr(with + 1, close - with);
}

/// A unique, primary or exclusion constraint's Definition with the parameters of the index it
/// stands on (its storage parameters, its tablespace): the server's text of a unique or primary
/// key leaves them out, and a constraint added again from it alone would lose them. They go
/// after the key columns and an INCLUDE list, before a predicate or DEFERRABLE.
std::string WithIndexParameters(const std::string& Definition, const TPostgreSQLModelIndex& Index) {
  // An exclusion constraint's text has its storage clause already.
  std::string parameters = StorageClause(Definition).empty() ? StorageClause(Index.Definition) : "";
  if (!Index.TablespaceName.empty())
    parameters += (parameters.empty() ? "" : " ") + std::string("USING INDEX TABLESPACE ") +
                  PostgreSQL::DDL::Text::Q(Index.TablespaceName);
  if (parameters.empty())
    return Definition;
  // After the key columns (NULLS NOT DISTINCT comes before them).
  const size_t open = Definition.find('(');
  const size_t columns_end = open == std::string::npos ? open : ClosingParenthesis(Definition, open);
  if (columns_end == std::string::npos)
    return Definition;
  size_t insert_at = TopLevelWord(Definition, {"WHERE", "DEFERRABLE", "INITIALLY", "NOT"}, columns_end + 1);
  if (insert_at == std::string::npos)
    insert_at = Definition.size();
  return Definition.substr(0, insert_at) + " " + parameters + Definition.substr(insert_at);
}

/// ENABLE, ENABLE REPLICA or ENABLE ALWAYS: the trigger comes back in the mode it had.
std::string EnableWord(const TPostgreSQLModelTrigger& Trigger) {
  if (Trigger.EnabledMode == "replica")
    return "ENABLE REPLICA";
  if (Trigger.EnabledMode == "always")
    return "ENABLE ALWAYS";
  return "ENABLE";
}

std::string HoldStepSQL(const TDependItem& Item, bool IsDrop) {
  namespace DDL = PostgreSQL::DDL;
  const D action = IsDrop ? Item.DropAction : Item.CreateAction;
  TBasicObject* object = IsDrop ? Item.TgtDepend : Item.CreateSourceItem();
  TBaseObject* parent = IsDrop ? Item.TgtTable : Item.CreateSourceTable();
  if (auto* key = dynamic_cast<const TPostgreSQLModelForeignKey*>(object)) {
    const TPostgreSQLModelTable* table = TableOf(parent, key->FKTable);
    if (action == D::tdDropRefFK)
      return DDL::DropForeignKeySQL(table, key->KeyName, TPostgreSQLCascade::pgcNoCascade);
    if (action == D::tdCreateRefFK)
      return DDL::AddForeignKeySQL(table, key, TPostgreSQLValidation::pgvValidate);
  } else if (auto* index = dynamic_cast<const TPostgreSQLModelIndex*>(object)) {
    const TPostgreSQLModelTable* table = TableOf(parent, dynamic_cast<const TBaseTable*>(index->InTableView));
    if (index->Partition || !table)
      return {}; // a partition's index comes and goes with its parent's
    const TPostgreSQLModelConstraint* constraint = index->ConstraintBacked ? BackedConstraint(*table, *index) : nullptr;
    if (index->ConstraintBacked && !constraint)
      return {};
    if (action == D::tdDropIndex)
      return constraint ? DDL::DropConstraintSQL(table, constraint->ConstraintName, TPostgreSQLCascade::pgcNoCascade)
                        : DDL::DropIndexSQL(index, TPostgreSQLCascade::pgcNoCascade);
    if (action == D::tdCreateTableItem) {
      if (!constraint)
        return DDL::CreateIndexSQL(index);
      std::string sql = DDL::AddConstraintSQL(table, constraint, TPostgreSQLValidation::pgvValidate);
      const std::string& definition = constraint->Definition;
      const size_t first = definition.find_first_not_of(" \t\r\n");
      const std::string trimmed =
          first == std::string::npos ? std::string()
                                     : definition.substr(first, definition.find_last_not_of(" \t\r\n") - first + 1);
      if (const size_t at = sql.rfind(trimmed); !trimmed.empty() && at != std::string::npos)
        sql.replace(at, trimmed.size(), WithIndexParameters(trimmed, *index));
      return sql;
    }
  } else if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(object)) {
    // Only a table's triggers can be switched off; a view's stay as they are.
    if (!dynamic_cast<const TPostgreSQLModelTable*>(parent) ||
        (action != D::tdDisableTrigger && action != D::tdEnableTrigger))
      return {};
    return "ALTER TABLE " + PostgreSQL::DDL::QualifiedNameSQL(parent->GetOwner(), parent->GetName()) + " " +
           (action == D::tdDisableTrigger ? std::string("DISABLE") : EnableWord(*trigger)) + " TRIGGER " +
           PostgreSQL::DDL::Text::Q(trigger->GetName()) + ";";
  }
  return {};
}

} // namespace

void TPostgreSQLDisplayScriptManager::Describe(TDependItem& Item, bool IsDrop) {
  const std::string text = HoldStepSQL(Item, IsDrop);
  if (!text.empty())
    Script().Add(text);
}

void TPostgreSQLDisplayScriptManager::DescribeScriptAsCreate(TBasicObject* SchemaObject) {
  ClearAllScripts();
  Script().Add(Display::DescribeObjectCreate(SchemaObject));
}

void TPostgreSQLDisplayScriptManager::DescribeScriptAsDrop(TBasicObject* SchemaObject) {
  ClearAllScripts();
  Script().Add(Display::DescribeObjectDrop(SchemaObject));
}

void TPostgreSQLDisplayScriptManager::DescribeScriptAsDropCreate(TBasicObject* SourceObject,
                                                                 TBasicObject* TargetObject) {
  ClearAllScripts();
  Script().Add(Display::DescribeObjectDrop(TargetObject));
  Script().Add("");
  Script().Add(Display::DescribeObjectCreate(SourceObject));
}

// Registering again replaces the factory with the same one, so a second call changes nothing
// and a registry that a test cleared gets the manager back.
void RegisterPostgreSQLDisplayScriptManager() {
  ScriptRegistry().RegisterManager(
      TLoadType::ltPostgres,
      [](TSchema* Source, TSchema* Target, TPreferences* Settings, bool DetectSource) {
        return std::make_unique<TPostgreSQLDisplayScriptManager>(Source, Target, Settings,
                                                                 DetectSource);
      });
}

} // namespace orv
