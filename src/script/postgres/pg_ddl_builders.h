#pragma once
// The PostgreSQL statement builders: one stateless function per statement kind, each turning
// model objects into the text of a statement or refusing them with a message that says why.
// Names are always quoted, schema-bound objects always schema-qualified, keywords upper case,
// every statement ends with ";" and the statements of one result are separated by CR LF.
// Texts the model holds as SQL are passed through after the checks, never re-formatted. No
// builder changes the model or returns partial text.

#include "model/postgres/pg_ddl.h"

#include <stdexcept>
#include <string>

namespace orv {

class TPostgreSQLModelColumn;
class TPostgreSQLModelConstraint;
class TPostgreSQLModelEventTrigger;
class TPostgreSQLModelExtension;
class TPostgreSQLModelForeignKey;
class TPostgreSQLModelFunction;
class TPostgreSQLModelGrant;
class TPostgreSQLModelIndex;
class TPostgreSQLModelPolicy;
class TPostgreSQLModelProcedure;
class TPostgreSQLModelRole;
class TPostgreSQLModelRule;
class TPostgreSQLModelSequence;
class TPostgreSQLModelTable;
class TPostgreSQLModelTrigger;
class TPostgreSQLModelType;
class TPostgreSQLModelView;

/// A builder was given no object where one is required; the message is the parameter's name.
class EArgumentNilException : public std::invalid_argument {
public:
  using std::invalid_argument::invalid_argument;
};

/// Whether a DROP ends in CASCADE.
enum class TPostgreSQLCascade { pgcNoCascade, pgcCascade };
/// Whether an added constraint is left unvalidated (NOT VALID).
enum class TPostgreSQLValidation { pgvValidate, pgvNotValid };
/// Whether a view is created or created-or-replaced.
enum class TPostgreSQLViewReplace { pgvrCreate, pgvrReplace };
/// Whether a new enum value goes at the end or before a given value.
enum class TPostgreSQLEnumPlacement { pgepAppend, pgepBefore };

namespace PostgreSQL::DDL {

// Shared helpers (QuoteLiteral, QualifiedNameSQL, RequireText and TrimSQLText are in the
// model's header, which the loader shares).

/// The trimmed definition with ";" added unless it ends with one; throws Label + " definition
/// cannot be empty" or Label + " definition contains a null character".
std::string TerminatedDefinitionSQL(const std::string& Definition, const std::string& Label);

// Roles, privileges and schemas.

/// CREATE ROLE with every attribute written, then one GRANT per role of MemberOf.
std::string CreateRoleSQL(const TPostgreSQLModelRole* ARole);
std::string DropRoleSQL(const TPostgreSQLModelRole* ARole);
std::string GrantSQL(const TPostgreSQLModelGrant* AGrant);
/// As GrantSQL, without GRANT OPTION and without CASCADE.
std::string RevokeSQL(const TPostgreSQLModelGrant* AGrant);
/// The ON keyword ("TABLE", "SEQUENCE", ...) and the target of a grant.
struct TGrantTarget {
  std::string Keyword;
  std::string Target;
};
TGrantTarget GrantTargetSQL(const TPostgreSQLModelGrant& AGrant);
/// The upper-case privilege, checked against what the grant's object kind allows.
std::string GrantPrivilegeSQL(const TPostgreSQLModelGrant& AGrant);
/// PUBLIC for the public pseudo-role in any case, else the trimmed name quoted.
std::string GranteeSQL(const std::string& AGrantee);
std::string CreateSchemaSQL(const std::string& ASchema);
std::string DropSchemaSQL(const std::string& ASchema, TPostgreSQLCascade ACascade);
std::string RenameSchemaSQL(const std::string& ATargetSchema, const std::string& ASourceSchema);
std::string AlterSchemaOwnerSQL(const std::string& ASchema, const std::string& AOwner);

// Tables, columns, constraints and indexes.

/// One column element of CREATE TABLE or ADD COLUMN, without ";".
std::string ColumnDefinitionSQL(const TPostgreSQLModelColumn* AColumn);
/// CONSTRAINT "name" followed by the trimmed definition, without ";".
std::string ConstraintDefinitionSQL(const TPostgreSQLModelConstraint* AConstraint);
std::string ForeignKeyDefinitionSQL(const TPostgreSQLModelForeignKey* AForeignKey);
/// CREATE TABLE with its column and constraint lines, or the PARTITION OF form.
std::string CreateTableSQL(const TPostgreSQLModelTable* ATable);
std::string DropTableSQL(const TPostgreSQLModelTable* ATable, TPostgreSQLCascade ACascade);
std::string RenameTableSQL(const TPostgreSQLModelTable* ATargetTable, const std::string& ASourceName);
std::string AlterTableOwnerSQL(const TPostgreSQLModelTable* ATable);
std::string AlterTablePersistenceSQL(const TPostgreSQLModelTable* ATable);
std::string AddColumnSQL(const TPostgreSQLModelTable* ATable, const TPostgreSQLModelColumn* AColumn);
std::string AlterColumnDefaultSQL(const TPostgreSQLModelTable* ATable,
                                  const TPostgreSQLModelColumn* AColumn);
std::string DropColumnDefaultSQL(const TPostgreSQLModelTable* ATable, const std::string& AColumnName);
std::string AlterColumnNullabilitySQL(const TPostgreSQLModelTable* ATable,
                                      const TPostgreSQLModelColumn* AColumn);
std::string AlterColumnTypeSQL(const TPostgreSQLModelTable* ATable,
                               const TPostgreSQLModelColumn* AColumn);
std::string RenameColumnSQL(const TPostgreSQLModelTable* ATable, const std::string& AOldName,
                            const std::string& ANewName);
std::string DropColumnSQL(const TPostgreSQLModelTable* ATable, const std::string& AColumnName);
std::string AddConstraintSQL(const TPostgreSQLModelTable* ATable,
                             const TPostgreSQLModelConstraint* AConstraint,
                             TPostgreSQLValidation AValidation);
std::string DropConstraintSQL(const TPostgreSQLModelTable* ATable, const std::string& AName,
                              TPostgreSQLCascade ACascade);
std::string ValidateConstraintSQL(const TPostgreSQLModelTable* ATable, const std::string& AName);
std::string AddForeignKeySQL(const TPostgreSQLModelTable* ATable,
                             const TPostgreSQLModelForeignKey* AForeignKey,
                             TPostgreSQLValidation AValidation);
std::string DropForeignKeySQL(const TPostgreSQLModelTable* ATable, const std::string& AName,
                              TPostgreSQLCascade ACascade);
std::string CreateIndexSQL(const TPostgreSQLModelIndex* AIndex);
/// DROP INDEX in the schema of the index's table or view.
std::string DropIndexSQL(const TPostgreSQLModelIndex* AIndex, TPostgreSQLCascade ACascade);

// Sequences and views.

std::string CreateSequenceSQL(const TPostgreSQLModelSequence* ASequence);
/// ALTER SEQUENCE restating every option, START WITH included.
std::string AlterSequenceSQL(const TPostgreSQLModelSequence* ASequence);
std::string DropSequenceSQL(const TPostgreSQLModelSequence* ASequence, TPostgreSQLCascade ACascade);
std::string RenameSequenceSQL(const TPostgreSQLModelSequence* ATargetSequence,
                              const std::string& ASourceName);
std::string AlterSequenceOwnedBySQL(const TPostgreSQLModelSequence* ASequence);
std::string AlterSequenceOwnerSQL(const TPostgreSQLModelSequence* ASequence);
std::string CreateViewSQL(const TPostgreSQLModelView* AView);
std::string CreateOrReplaceViewSQL(const TPostgreSQLModelView* AView);
std::string ViewDefinitionSQL(const TPostgreSQLModelView* AView, TPostgreSQLViewReplace AReplace);
std::string DropViewSQL(const TPostgreSQLModelView* AView, TPostgreSQLCascade ACascade);
std::string RenameViewSQL(const TPostgreSQLModelView* ATargetView, const std::string& ASourceName);
std::string AlterViewOwnerSQL(const TPostgreSQLModelView* AView);
std::string RefreshMaterializedViewSQL(const TPostgreSQLModelView* AView);
std::string SetViewOptionsSQL(const TPostgreSQLModelView* AView);
std::string ResetViewOptionsSQL(const TPostgreSQLModelView* AView);
/// The option names of a regular view's option list ("a=1,b=2" gives "a,b"), each checked.
std::string ViewOptionNamesSQL(const std::string& AOptions);

// Routines, triggers, rules and event triggers (CreateEventTriggerSQL is in the model's header).

std::string CreateFunctionSQL(const TPostgreSQLModelFunction* AFunction);
std::string DropFunctionSQL(const TPostgreSQLModelFunction* AFunction, TPostgreSQLCascade ACascade);
std::string AlterFunctionOwnerSQL(const TPostgreSQLModelFunction* AFunction);
std::string RenameFunctionSQL(const TPostgreSQLModelFunction* ATargetFunction,
                              const std::string& ASourceName);
std::string CreateProcedureSQL(const TPostgreSQLModelProcedure* AProcedure);
std::string DropProcedureSQL(const TPostgreSQLModelProcedure* AProcedure,
                             TPostgreSQLCascade ACascade);
std::string AlterProcedureOwnerSQL(const TPostgreSQLModelProcedure* AProcedure);
std::string RenameProcedureSQL(const TPostgreSQLModelProcedure* ATargetProcedure,
                               const std::string& ASourceName);
/// The trigger's CREATE text, then the ALTER TABLE that sets a mode other than origin.
std::string CreateTriggerSQL(const TPostgreSQLModelTrigger* ATrigger);
std::string DropTriggerSQL(const TPostgreSQLModelTrigger* ATrigger);
std::string CreateRuleSQL(const TPostgreSQLModelRule* ARule);
std::string DropRuleSQL(const TPostgreSQLModelRule* ARule);
std::string DropEventTriggerSQL(const TPostgreSQLModelEventTrigger* AEventTrigger);
std::string AlterEventTriggerOwnerSQL(const TPostgreSQLModelEventTrigger* AEventTrigger);

// Types, extensions, policies and row security.

std::string CreateTypeSQL(const TPostgreSQLModelType* AType);
std::string DropTypeSQL(const TPostgreSQLModelType* AType, TPostgreSQLCascade ACascade);
std::string AlterTypeOwnerSQL(const TPostgreSQLModelType* AType);
std::string RenameTypeSQL(const TPostgreSQLModelType* ATargetType, const std::string& ASourceName);
std::string AddEnumValueSQL(const TPostgreSQLModelType* AType, const std::string& ANewValue,
                            const std::string& APlacementValue, TPostgreSQLEnumPlacement APlacement);
std::string AlterDomainDefaultSQL(const TPostgreSQLModelType* AType);
std::string AlterDomainNullabilitySQL(const TPostgreSQLModelType* AType);
/// Always NOT VALID: a caller that wants it checked follows with ValidateDomainConstraintSQL.
std::string AddDomainConstraintSQL(const TPostgreSQLModelType* AType, const std::string& AName,
                                   const std::string& ADefinition);
std::string DropDomainConstraintSQL(const TPostgreSQLModelType* AType, const std::string& AName);
std::string ValidateDomainConstraintSQL(const TPostgreSQLModelType* AType, const std::string& AName);
std::string AddCompositeAttributeSQL(const TPostgreSQLModelType* AType, const std::string& AName,
                                     const std::string& AAttributeType);
std::string DropCompositeAttributeSQL(const TPostgreSQLModelType* AType, const std::string& AName);
std::string RenameCompositeAttributeSQL(const TPostgreSQLModelType* AType,
                                        const std::string& AOldName, const std::string& ANewName);
std::string AlterCompositeAttributeTypeSQL(const TPostgreSQLModelType* AType,
                                           const std::string& AName,
                                           const std::string& AAttributeType);
std::string CreateExtensionSQL(const TPostgreSQLModelExtension* AExtension);
std::string DropExtensionSQL(const TPostgreSQLModelExtension* AExtension, TPostgreSQLCascade ACascade);
/// Refuses a command other than ALL, SELECT, INSERT, UPDATE, DELETE and a role list that is
/// not a comma-separated list of role names, PUBLIC or the CURRENT_USER-like keywords.
std::string CreatePolicySQL(const TPostgreSQLModelPolicy* APolicy);
std::string DropPolicySQL(const TPostgreSQLModelPolicy* APolicy);
std::string EnableRowSecuritySQL(const TPostgreSQLModelTable* ATable);
std::string ForceRowSecuritySQL(const TPostgreSQLModelTable* ATable);
/// EnableRowSecuritySQL, CR LF, ForceRowSecuritySQL.
std::string RowSecuritySQL(const TPostgreSQLModelTable* ATable);

} // namespace PostgreSQL::DDL

} // namespace orv
