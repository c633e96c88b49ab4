/*
 * Turns one model object into the SQL text shown for it. The create and drop entry points hand the
 * object to a chain of type tests that picks the matching DDL builder; the create path then
 * appends the object's grants, and a table also brings its indexes, foreign keys, triggers and
 * policies. On those two paths an unsupported class or a builder's exception ends as a comment in
 * place of the SQL. The SELECT, column and trigger texts have no such handler, so their exceptions
 * reach the caller. Nothing is kept between calls.
 */
#include "script/postgres/pg_display_texts.h"

#include "script/postgres/pg_ddl_builders.h"

#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "core/line_text.h"

#include <exception>
#include <functional>
#include <vector>

namespace orv::PostgreSQL::Display {

namespace DDL = PostgreSQL::DDL;

namespace {

// The first line break ends the statement before it and the second leaves the empty line.
constexpr const char* kParagraph = "\r\n\r\n";
// Used for every drop that takes a cascade choice, so a displayed drop does not reach out to
// dependent objects.
constexpr TPostgreSQLCascade kNoCascade = TPostgreSQLCascade::pgcNoCascade;
constexpr TPostgreSQLValidation kValidate = TPostgreSQLValidation::pgvValidate;

/// Appends each item of List that is a T, through Build, behind an empty line.
template <class T>
void AppendEach(std::string& Text, const TBaseList& List, const std::function<std::string(const T*)>& Build) {
  // Items of another class are skipped. The separator goes before each item, so Text should
  // already hold a statement. Callers name T explicitly, because it cannot be deduced from a
  // lambda passed as std::function.
  for (TObject* item : List)
    if (auto* object = dynamic_cast<T*>(item))
      Text += kParagraph + Build(object);
}

/// The create text of the first class that matches, or nullopt-like false for no class.
bool CreateText(const TBasicObject* AObject, std::string& Text) {
  // The first matching cast wins, so a class derived from another one tested here has to come
  // before its base. An index that backs a constraint or belongs to a partition shows its stored
  // Definition instead of a text from CreateIndexSQL.
  if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(AObject))
    Text = DescribeTableCreate(*table);
  else if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(AObject))
    Text = DDL::CreateViewSQL(view);
  else if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(AObject))
    Text = DDL::CreateSequenceSQL(sequence);
  else if (auto* index = dynamic_cast<const TPostgreSQLModelIndex*>(AObject))
    Text = (index->ConstraintBacked || index->Partition) ? index->Definition : DDL::CreateIndexSQL(index);
  else if (auto* key = dynamic_cast<const TPostgreSQLModelForeignKey*>(AObject))
    Text = DDL::ForeignKeyDefinitionSQL(key);
  else if (auto* constraint = dynamic_cast<const TPostgreSQLModelConstraint*>(AObject))
    Text = DDL::ConstraintDefinitionSQL(constraint);
  else if (auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(AObject))
    Text = DDL::ColumnDefinitionSQL(column);
  else if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(AObject))
    Text = DDL::CreateSchemaSQL(schema->GetName());
  else if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(AObject))
    Text = DDL::CreateFunctionSQL(function);
  else if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(AObject))
    Text = DDL::CreateProcedureSQL(procedure);
  else if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(AObject))
    Text = DDL::CreateTriggerSQL(trigger);
  else if (auto* rule = dynamic_cast<const TPostgreSQLModelRule*>(AObject))
    Text = DDL::CreateRuleSQL(rule);
  else if (auto* event = dynamic_cast<const TPostgreSQLModelEventTrigger*>(AObject))
    Text = DDL::CreateEventTriggerSQL(event);
  else if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(AObject))
    Text = DDL::CreateTypeSQL(type);
  else if (auto* extension = dynamic_cast<const TPostgreSQLModelExtension*>(AObject))
    Text = DDL::CreateExtensionSQL(extension);
  else if (auto* policy = dynamic_cast<const TPostgreSQLModelPolicy*>(AObject))
    Text = DDL::CreatePolicySQL(policy);
  else if (auto* role = dynamic_cast<const TPostgreSQLModelRole*>(AObject))
    Text = DDL::CreateRoleSQL(role);
  else if (auto* grant = dynamic_cast<const TPostgreSQLModelGrant*>(AObject))
    Text = DDL::GrantSQL(grant);
  else
    return false;
  // Text is assigned only on the branches that lead here; after false it is as the caller passed
  // it.
  return true;
}

/// The grants of the classes that hold them; nil for every other class.
const TBaseList* PermissionsOf(const TBasicObject* AObject) {
  // The result points into the object itself, so it is valid only while AObject lives. An object
  // without grants yields an empty list, not nil.
  if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(AObject))
    return &schema->Permissions();
  if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(AObject))
    return &table->Permissions();
  if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(AObject))
    return &view->Permissions();
  if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(AObject))
    return &sequence->Permissions();
  if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(AObject))
    return &function->Permissions();
  if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(AObject))
    return &procedure->Permissions();
  if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(AObject))
    return &type->Permissions();
  return nullptr;
}

// The counterpart of CreateText for drops, with the same first-match rule. Foreign keys,
// constraints and columns have no branch and return false, since PostgreSQL removes them through
// ALTER TABLE on their table. A grant is undone by REVOKE.
bool DropText(const TBasicObject* AObject, std::string& Text) {
  if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(AObject))
    Text = DDL::DropTableSQL(table, kNoCascade);
  else if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(AObject))
    Text = DDL::DropViewSQL(view, kNoCascade);
  else if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(AObject))
    Text = DDL::DropSequenceSQL(sequence, kNoCascade);
  else if (auto* index = dynamic_cast<const TPostgreSQLModelIndex*>(AObject))
    Text = DDL::DropIndexSQL(index, kNoCascade);
  else if (auto* schema = dynamic_cast<const TPostgreSQLModelSchema*>(AObject))
    Text = DDL::DropSchemaSQL(schema->GetName(), kNoCascade);
  else if (auto* function = dynamic_cast<const TPostgreSQLModelFunction*>(AObject))
    Text = DDL::DropFunctionSQL(function, kNoCascade);
  else if (auto* procedure = dynamic_cast<const TPostgreSQLModelProcedure*>(AObject))
    Text = DDL::DropProcedureSQL(procedure, kNoCascade);
  else if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(AObject))
    Text = DDL::DropTriggerSQL(trigger);
  else if (auto* rule = dynamic_cast<const TPostgreSQLModelRule*>(AObject))
    Text = DDL::DropRuleSQL(rule);
  else if (auto* event = dynamic_cast<const TPostgreSQLModelEventTrigger*>(AObject))
    Text = DDL::DropEventTriggerSQL(event);
  else if (auto* type = dynamic_cast<const TPostgreSQLModelType*>(AObject))
    Text = DDL::DropTypeSQL(type, kNoCascade);
  else if (auto* extension = dynamic_cast<const TPostgreSQLModelExtension*>(AObject))
    Text = DDL::DropExtensionSQL(extension, kNoCascade);
  else if (auto* policy = dynamic_cast<const TPostgreSQLModelPolicy*>(AObject))
    Text = DDL::DropPolicySQL(policy);
  else if (auto* role = dynamic_cast<const TPostgreSQLModelRole*>(AObject))
    Text = DDL::DropRoleSQL(role);
  else if (auto* grant = dynamic_cast<const TPostgreSQLModelGrant*>(AObject))
    Text = DDL::RevokeSQL(grant);
  else
    return false;
  return true;
}

} // namespace

// Accepts nil: a missing object and one with an empty display name both appear as "object", as in
// "PostgreSQL definition for object is unavailable: " followed by the reason.
std::string UnavailableComment(const TBasicObject* AObject, const std::string& AReason) {
  std::string name = AObject ? AObject->DisplayName() : std::string();
  if (name.empty())
    name = "object";
  return CommentLine("PostgreSQL definition for " + name + " is unavailable: " + AReason);
}

// The statements are ordered so that each finds what it needs already created. Exceptions are not
// caught here; through DescribeObjectCreate one failing index or trigger replaces the whole table
// text with a comment.
std::string DescribeTableCreate(const TPostgreSQLModelTable& ATable) {
  std::string text = DDL::CreateTableSQL(&ATable);
  // Only a partition gets its constraints as separate statements behind the CREATE TABLE text.
  if (ATable.IsPartition)
    for (const TBaseList* list : {&ATable.Constraints(), &ATable.CheckConstraints()})
      AppendEach<TPostgreSQLModelConstraint>(text, *list, [&](const TPostgreSQLModelConstraint* C) {
        return DDL::AddConstraintSQL(&ATable, C, kValidate);
      });
  // An index that backs a constraint is created along with that constraint, and a partition's
  // index along with its parent's, so a CREATE INDEX for either would build it a second time or
  // clash on the name.
  for (TObject* item : ATable.Indexes())
    if (auto* index = dynamic_cast<TPostgreSQLModelIndex*>(item);
        index && !index->ConstraintBacked && !index->Partition)
      text += kParagraph + DDL::CreateIndexSQL(index);
  // Foreign keys follow the indexes because one that points back at this same table needs the
  // unique index on the referenced columns to exist first.
  AppendEach<TPostgreSQLModelForeignKey>(text, ATable.ForeignKeys(), [&](const TPostgreSQLModelForeignKey* K) {
    return DDL::AddForeignKeySQL(&ATable, K, kValidate);
  });
  AppendEach<TPostgreSQLModelTrigger>(text, ATable.Triggers(), DDL::CreateTriggerSQL);
  AppendEach<TPostgreSQLModelPolicy>(text, ATable.Policies(), DDL::CreatePolicySQL);
  // Either flag alone is enough to write the statement. PostgreSQL accepts policies on a table
  // without row security but does not apply them until it is enabled.
  if (ATable.RowSecurity || ATable.ForceRowSecurity)
    text += kParagraph + DDL::RowSecuritySQL(&ATable);
  return text;
}

std::string DescribeObjectCreate(const TBasicObject* AObject) {
  if (!AObject)
    return {};
  // The text is local to the try block, so a failure in a later grant also discards the create
  // text already built and only the comment is returned.
  try {
    std::string text;
    if (!CreateText(AObject, text))
      return UnavailableComment(AObject, "this object type is not yet supported");
    if (dynamic_cast<const TPostgreSQLModelGrant*>(AObject))
      return text;
    // Grants come last because GRANT needs the object to exist. A nil list means that the class
    // holds none, and nothing is added.
    if (const TBaseList* permissions = PermissionsOf(AObject))
      AppendEach<TPostgreSQLModelGrant>(text, *permissions, DDL::GrantSQL);
    return text;
  } catch (const std::exception& e) {
    // The builder's message becomes the reason: an identity-owned sequence shows that it "is
    // created by its identity column".
    return UnavailableComment(AObject, e.what());
  }
}

std::string DescribeObjectDrop(const TBasicObject* AObject) {
  if (!AObject)
    return {};
  try {
    std::string text;
    // A column, for example, ends here with the comment. No REVOKE is written for the other
    // classes, as PostgreSQL removes an object's privileges together with the object.
    if (!DropText(AObject, text))
      return UnavailableComment(AObject, "a standalone drop is not available for this object type");
    return text;
  } catch (const std::exception& e) {
    return UnavailableComment(AObject, e.what());
  }
}

std::string DescribeSelectText(const TBasicObject* AObject) {
  // dynamic_cast of a null pointer gives null, so nil and an object of an unrelated class both
  // return the empty text.
  auto* object = dynamic_cast<const TBaseObject*>(AObject);
  if (!object)
    return {};
  return "SELECT * FROM " + TPostgreSQLQualifiedName::Create(object->GetOwner(), object->GetName()).ToSQL() + ";";
}

std::string DescribeSelectColumnText(const TBasicObject* AObject, bool ARaw) {
  auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(AObject);
  if (!column)
    return {};
  // Raw returns the name exactly as the model holds it, for uses other than SQL. Otherwise a
  // column named Order Id comes back as "Order Id" in double quotes.
  return ARaw ? column->ColName : TPostgreSQLIdentifier::FromCatalogName(column->ColName).ToSQL();
}

// An empty result can mean a table without triggers or an object that is no table. If one trigger
// cannot be built, the exception leaves the function and the texts before it are lost.
std::string DescribeTriggersText(const TBasicObject* AObject) {
  auto* table = dynamic_cast<const TPostgreSQLModelTable*>(AObject);
  if (!table)
    return {};
  std::string text;
  for (TObject* item : table->Triggers())
    if (auto* trigger = dynamic_cast<TPostgreSQLModelTrigger*>(item)) {
      // AppendEach is not used here because it would put an empty line before the first trigger.
      // Three triggers get two separators.
      if (!text.empty())
        text += kParagraph;
      text += DDL::CreateTriggerSQL(trigger);
    }
  return text;
}

} // namespace orv::PostgreSQL::Display
