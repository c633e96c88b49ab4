/*
 * Turns a rebuild plan for a PostgreSQL table into an ordered list of SQL statements, each tagged
 * with its phase. ASource describes the table as it should become, while ATarget is the existing
 * table that gets locked, read and dropped. EmitTableRebuildSQL checks its input, then creates a
 * replacement under a derived name, copies and counts the rows, swaps the tables and puts back
 * constraints, indexes, grants and other dependants. The order of the statements carries the
 * logic: names become free only after the drop, and later statements address the replacement by
 * its final name. Bad input raises EPostgreSQLTableRebuildEmitter, so a caller gets a complete
 * script or none.
 */
#include "script/postgres/pg_rebuild_emitter.h"

#include "script/postgres/pg_adapter_lookup.h"
#include "script/postgres/pg_ddl_builders.h"

#include "core/line_text.h"
#include "model/postgres/pg_identifier.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_schema_model.h"

#include <cstdio>

namespace orv {

void TPostgreSQLTableRebuildSQL::Add(TTableRebuildPhase APhase, const std::string& ASQL) {
  // The check comes before both pushes, so FPhases and FStatements keep the same length and one
  // index addresses a statement and its phase.
  if (PostgreSQL::DDL::TrimSQLText(ASQL).empty())
    throw EPostgreSQLTableRebuildEmitter("PostgreSQL rebuild statement cannot be empty");
  FPhases.push_back(APhase);
  FStatements.push_back(ASQL);
}

TTableRebuildPhase TPostgreSQLTableRebuildSQL::GetPhase(int32_t AIndex) const {
  // A negative index turns into a huge size_t, so at() throws std::out_of_range for it just as for
  // one past the end.
  return FPhases.at(static_cast<size_t>(AIndex));
}

const std::string& TPostgreSQLTableRebuildSQL::GetStatement(int32_t AIndex) const {
  return FStatements.at(static_cast<size_t>(AIndex));
}

std::string TPostgreSQLTableRebuildSQL::AsSQL() const {
  std::string text;
  for (const std::string& statement : FStatements)
    text += statement + "\r\n";
  return text;
}

namespace PostgreSQL::TableRebuild {

namespace DDL = PostgreSQL::DDL;
using Adapter::Format;
using Adapter::Trim;
using P = TTableRebuildPhase;

namespace {

/// The UTF-16 code units of UTF-8 text; a byte that starts no valid sequence counts as U+FFFD.
std::vector<uint16_t> Utf16Units(const std::string& AText) {
  std::vector<uint16_t> units;
  for (size_t pos = 0; pos < AText.size();) {
    const auto byte = static_cast<unsigned char>(AText[pos]);
    uint32_t code = 0xFFFD;
    size_t length = 1;
    if (byte < 0x80) {
      code = byte;
    } else if ((byte >> 5) == 0x6 || (byte >> 4) == 0xE || (byte >> 3) == 0x1E) {
      length = (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : 4;
      // The mask keeps the payload bits of the lead byte: 0x1F for a length of 2, 0x0F for 3 and
      // 0x07 for 4. Each following byte then adds six bits.
      code = byte & (0xFF >> (length + 1));
      bool valid = pos + length <= AText.size();
      for (size_t next = 1; valid && next < length; ++next) {
        const auto part = static_cast<unsigned char>(AText[pos + next]);
        valid = (part >> 6) == 0x2;
        code = (code << 6) | (part & 0x3F);
      }
      if (!valid) {
        code = 0xFFFD;
        // Only the bad lead byte is consumed, so the bytes after it are examined afresh and a
        // valid character right behind it is not lost.
        length = 1;
      }
    }
    pos += length;
    if (code >= 0x10000) {
      // Code points above the 16-bit range become a surrogate pair. U+1F600 leaves 0xF600 here,
      // which gives 0xD83D and 0xDE00.
      code -= 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(code));
    }
  }
  return units;
}

std::string Q(const std::string& ASchema, const std::string& AName) { return DDL::QualifiedNameSQL(ASchema, AName); }
std::string I(const std::string& AName) { return TPostgreSQLIdentifier::Quote(AName); }
std::string L(const std::string& AText) { return DDL::QuoteLiteral(AText); }

/// "DO <tag> ABody <tag>;" with a dollar tag made of ATag that ABody does not hold: a name in the
/// body holding the tag would end the block there, and what followed would run as statements.
std::string DoBlock(const std::string& ATag, const std::string& ABody) {
  std::string tag = "$" + ATag + "$";
  // The number grows until the tag is absent from the body: $sqllarch$, then $sqllarch1$, then
  // $sqllarch2$.
  for (int n = 1; ABody.find(tag) != std::string::npos; ++n)
    tag = "$" + ATag + std::to_string(n) + "$";
  return "DO " + tag + "\r\n" + ABody + "\r\n" + tag + ";";
}

bool HasIdentity(const TPostgreSQLModelColumn& AColumn) {
  const std::string kind = Trim(AColumn.IdentityKind);
  return !kind.empty() && !SameText(kind, "none");
}

std::vector<const TPostgreSQLModelColumn*> ColumnsOf(const TPostgreSQLModelTable& ATable) {
  std::vector<const TPostgreSQLModelColumn*> columns;
  for (TObject* item : ATable.Columns()) {
    auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item);
    // An unknown class stops the rebuild instead of being skipped, because a skipped column would
    // be missing from the replacement table.
    if (!column)
      throw EPostgreSQLTableRebuildEmitter("PostgreSQL rebuild replacement contains an unexpected column class");
    columns.push_back(column);
  }
  return columns;
}

// Builds a block that looks up the column's identity sequence when the script runs and renames it
// to the name held in ASequence. The server picks a sequence name itself when the replacement is
// created, so it can't be assumed here. The block must run after the replacement has taken the
// table's final name, since it finds the sequence through that name.
std::string IdentityRepairBlock(const TPostgreSQLModelTable& ATable, const TPostgreSQLModelColumn& AColumn,
                                const TPostgreSQLModelSequence& ASequence) {
  // pg_get_serial_sequence parses its first argument as an identifier, so the quoted qualified
  // name goes into the literal. Its second argument is taken literally, so the column name is
  // passed unquoted.
  const std::string table = Q(ATable.GetOwner(), ATable.GetName());
  const std::string lines[] = {
      "DECLARE",
      "  actual_sequence regclass;",
      "  actual_schema name;",
      "  actual_name name;",
      "BEGIN",
      "  actual_sequence := pg_get_serial_sequence(" + L(table) + ", " + L(AColumn.ColName) + ")::regclass;",
      "  IF actual_sequence IS NULL THEN",
      "    RAISE EXCEPTION 'SQL Larch table rebuild identity sequence is missing for %.%', " +
          L(VisibleText(ATable.DisplayName())) + ", " + L(VisibleText(AColumn.ColName)) + ";",
      "  END IF;",
      "  SELECT n.nspname, c.relname INTO actual_schema, actual_name",
      "    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace",
      "    WHERE c.oid = actual_sequence;",
      "  IF actual_schema <> " + L(ATable.GetOwner()) + " THEN",
      "    RAISE EXCEPTION 'SQL Larch table rebuild identity sequence is in an unexpected schema: %', "
      "actual_schema;",
      "  END IF;",
      "  IF actual_name <> " + L(ASequence.GetName()) + " THEN",
      "    EXECUTE format('ALTER SEQUENCE %I.%I RENAME TO %I', actual_schema, actual_name, " +
          L(ASequence.GetName()) + ");",
      "  END IF;",
      "END",
  };
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\r\n") + line;
  return DoBlock("sqllarch_identity", text);
}

/// The sequences of AModel owned ("owned", a serial) by a column of ATable.
std::vector<const TPostgreSQLModelSequence*> OwnedSequences(const TPostgreSQLSchemaModel* AModel,
                                                            const TPostgreSQLModelTable& ATable) {
  std::vector<const TPostgreSQLModelSequence*> sequences;
  if (!AModel)
    return sequences;
  for (TObject* item : AModel->Sequences())
    if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(item);
        sequence && sequence->OwnershipKind == "owned" && sequence->OwnedTableOwner == ATable.GetOwner() &&
        sequence->OwnedTableName == ATable.GetName())
      sequences.push_back(sequence);
  return sequences;
}

// Requires exactly one action for each dependency of the plan, with both its drop and its restore
// SQL non-blank. A null AActions passes only when the plan has no dependencies; otherwise found
// stays 0 and this throws.
void CheckActions(const TTableRebuildPlan& APlan, const TRebuildActions* AActions) {
  for (const std::string& identity : APlan.Dependencies()) {
    int found = 0;
    const TPostgreSQLTableRebuildDependencyAction* action = nullptr;
    if (AActions)
      for (const auto& candidate : *AActions)
        if (candidate->Identity() == identity) {
          ++found;
          action = candidate.get();
        }
    // The found test must come first: it short-circuits before action, which is still null when
    // nothing matched, is dereferenced.
    if (found != 1 || Trim(action->DropSQL()).empty() || Trim(action->RestoreSQL()).empty())
      throw EPostgreSQLTableRebuildEmitter(
          Format("PostgreSQL rebuild dependency lacks reviewed drop/restore SQL: %s", identity));
  }
}

const TPostgreSQLTableRebuildDependencyAction& ActionOf(const TRebuildActions& AActions, const std::string& AIdentity) {
  for (const auto& action : AActions)
    if (action->Identity() == AIdentity)
      return *action;
  throw EPostgreSQLTableRebuildEmitter(
      Format("PostgreSQL rebuild dependency lacks reviewed drop/restore SQL: %s", AIdentity));
}

} // namespace

// The name depends only on the schema and table name, so repeated runs for one table give the same
// replacement name. The result is 27 characters long, within PostgreSQL's default limit of 63
// bytes, however long the table's own name is.
std::string RebuildReplacementName(const TPostgreSQLModelTable& ATable) {
  uint32_t hash = 2166136261u;
  for (const uint16_t unit : Utf16Units(ATable.GetOwner() + "." + ATable.GetName())) {
    hash ^= unit;
    hash *= 16777619u;
  }
  // Eight hexadecimal digits, zero-padded, plus the terminating null.
  char digits[9];
  std::snprintf(digits, sizeof(digits), "%08x", hash);
  return std::string("__sqllarch_rebuild_") + digits;
}

// Returns null both without a model and when no sequence matches, so a caller that must tell these
// apart has to check AModel itself. Two matches throw, since choosing either could give the column
// the wrong sequence name.
const TPostgreSQLModelSequence* FindIdentitySequence(const TPostgreSQLSchemaModel* AModel,
                                                     const TPostgreSQLModelTable& ATable,
                                                     const TPostgreSQLModelColumn& AColumn) {
  if (!AModel)
    return nullptr;
  const TPostgreSQLModelSequence* found = nullptr;
  for (TObject* item : AModel->Sequences()) {
    auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(item);
    if (!sequence || sequence->OwnershipKind != "identity" || sequence->OwnedTableOwner != ATable.GetOwner() ||
        sequence->OwnedTableName != ATable.GetName() || sequence->OwnedColumnName != AColumn.ColName)
      continue;
    if (found)
      throw EPostgreSQLTableRebuildEmitter(Format("PostgreSQL rebuild found multiple identity sequences for %s.%s",
                                                  ATable.DisplayName(), AColumn.ColName));
    found = sequence;
  }
  return found;
}

std::unique_ptr<TPostgreSQLTableRebuildSQL> EmitTableRebuildSQL(
    const TPostgreSQLModelTable* ASource, const TPostgreSQLModelTable* ATarget, const TTableRebuildPlan* APlan,
    const TRebuildActions* AActions, const TPostgreSQLSchemaModel* ASourceModel,
    const TPostgreSQLSchemaModel* ATargetModel, bool AGrantsFromSource) {
  if (!ASource || !ATarget || !APlan)
    throw EPostgreSQLTableRebuildEmitter("PostgreSQL rebuild emission requires source, target, and plan");
  if (ASource->GetName() != ATarget->GetName())
    throw EPostgreSQLTableRebuildEmitter("PostgreSQL rebuild emission cannot rename a table");
  if (APlan->SourceIdentity() != ASource->DisplayName() || APlan->TargetIdentity() != ATarget->DisplayName())
    throw EPostgreSQLTableRebuildEmitter("PostgreSQL rebuild plan does not match the selected source and target");
  // Runs before any statement is built. The later ActionOf calls dereference AActions without a
  // null check and rely on this.
  CheckActions(*APlan, AActions);

  auto sql = std::make_unique<TPostgreSQLTableRebuildSQL>();
  const std::string replacement = RebuildReplacementName(*ASource);
  const std::string old_table = Q(ATarget->GetOwner(), ATarget->GetName());
  const std::string new_table = Q(ATarget->GetOwner(), replacement);

  // The lock comes first so that no other session can change rows between the copy, the count and
  // the drop. PostgreSQL holds it until the transaction ends and accepts LOCK TABLE only inside a
  // transaction block; this function adds no BEGIN or COMMIT of its own, so the caller has to
  // supply the transaction.
  sql->Add(P::trpAcquireLock, "LOCK TABLE " + old_table + " IN ACCESS EXCLUSIVE MODE;");

  const std::vector<const TPostgreSQLModelColumn*> columns = ColumnsOf(*ASource);
  if (columns.empty())
    throw EPostgreSQLTableRebuildEmitter("PostgreSQL rebuild replacement table has no columns");
  // Only the column definitions go in here. Keys and indexes follow after the swap, because index
  // names are unique within a schema and the old table still holds its own.
  std::string create = "CREATE TABLE " + Q(ASource->GetOwner(), replacement) + " (\r\n";
  for (size_t idx = 0; idx < columns.size(); ++idx)
    create += "  " + DDL::ColumnDefinitionSQL(columns[idx]) + (idx + 1 < columns.size() ? "," : "") + "\r\n";
  sql->Add(P::trpCreateReplacement, create + ");");

  // With no transfers both column lists below would be empty, and the rows would be lost with the
  // old table.
  if (APlan->GetTransferCount() == 0)
    throw EPostgreSQLTableRebuildEmitter("PostgreSQL rebuild cannot preserve rows without a column transfer");
  std::string targets, sources;
  bool override_identity = false;
  for (int32_t idx = 0; idx < APlan->GetTransferCount(); ++idx) {
    const TTableRebuildColumnTransfer& transfer = APlan->GetTransfer(idx);
    // In a transfer, the source is a column of the old table and the target a column of the
    // replacement, the opposite of ASource and ATarget. A transfer from qty to amount puts amount
    // in the INSERT list and qty in the SELECT list, at the same position.
    targets += (idx ? ", " : "") + I(transfer.TargetName());
    sources += (idx ? ", " : "") + I(transfer.SourceName());
    // One identity column is enough to need the clause for the whole INSERT: PostgreSQL rejects
    // explicit values for a GENERATED ALWAYS column without it.
    override_identity = override_identity || transfer.Kind() == TTableRebuildTransferKind::trtkCopyIdentity;
  }
  sql->Add(P::trpCopyData, "INSERT INTO " + new_table + " (" + targets + ")" +
                               (override_identity ? " OVERRIDING SYSTEM VALUE" : "") + "\r\nSELECT " + sources +
                               " FROM " + old_table + ";");
  // Compares row counts only, not values. It has to stand before the swap, while both tables
  // exist; the exception aborts the transaction before the old table is dropped.
  sql->Add(P::trpValidateData,
           DoBlock("sqllarch", "BEGIN\r\n  IF (SELECT count(*) FROM " + old_table + ") <> (SELECT count(*) FROM " +
                                   new_table +
                                   ") THEN\r\n    RAISE EXCEPTION 'SQL Larch table rebuild row-count validation "
                                   "failed';\r\n  END IF;\r\nEND"));

  const std::vector<std::string>& dependencies = APlan->Dependencies();
  // Dependencies are dropped in reverse and restored in plan order at the end. For a plan listing
  // A then B, the script drops B, drops A, and later restores A, then B.
  for (auto identity = dependencies.rbegin(); identity != dependencies.rend(); ++identity)
    sql->Add(P::trpSwapRelations, ActionOf(*AActions, *identity).DropSQL());
  // A serial's sequence would go with the old table while the replacement's default uses it.
  for (const TPostgreSQLModelSequence* sequence : OwnedSequences(ATargetModel, *ATarget))
    sql->Add(P::trpSwapRelations,
             "ALTER SEQUENCE " + Q(sequence->GetOwner(), sequence->GetName()) + " OWNED BY NONE;");
  // There is no CASCADE, so an object that still depends on the old table makes the statement fail
  // rather than disappear unnoticed.
  sql->Add(P::trpSwapRelations, "DROP TABLE " + old_table + ";");
  sql->Add(P::trpSwapRelations, "ALTER TABLE " + Q(ASource->GetOwner(), replacement) + " RENAME TO " +
                                    I(ASource->GetName()) + ";");
  for (const TPostgreSQLModelColumn* column : columns) {
    if (!HasIdentity(*column))
      continue;
    const TPostgreSQLModelSequence* sequence = FindIdentitySequence(ASourceModel, *ASource, *column);
    // With a source model, a missing sequence is an error. Without one there is no name to
    // restore, and the sequence keeps the name the server gave it.
    if (ASourceModel && !sequence)
      throw EPostgreSQLTableRebuildEmitter(Format("PostgreSQL rebuild cannot find the source identity sequence for %s.%s",
                                                  ASource->DisplayName(), column->ColName));
    if (sequence)
      sql->Add(P::trpSwapRelations, IdentityRepairBlock(*ATarget, *column, *sequence));
  }

  // Constraints are added once the rows are in place and before the foreign keys, because a
  // foreign key from the table to itself needs its primary or unique key to exist.
  for (const TBaseList* list : {&ASource->Constraints(), &ASource->CheckConstraints()})
    for (TObject* item : *list)
      if (auto* constraint = dynamic_cast<const TPostgreSQLModelConstraint*>(item))
        sql->Add(P::trpRestoreDependants,
                 DDL::AddConstraintSQL(ASource, constraint, TPostgreSQLValidation::pgvValidate));
  // An index that backs a constraint is left out, as adding the constraint has already created it.
  for (TObject* item : ASource->Indexes())
    if (auto* index = dynamic_cast<const TPostgreSQLModelIndex*>(item); index && !index->ConstraintBacked)
      sql->Add(P::trpRestoreDependants, DDL::CreateIndexSQL(index));
  for (TObject* item : ASource->ForeignKeys())
    if (auto* key = dynamic_cast<const TPostgreSQLModelForeignKey*>(item))
      sql->Add(P::trpRestoreDependants, DDL::AddForeignKeySQL(ASource, key, TPostgreSQLValidation::pgvValidate));
  // Triggers are created after the copy, so the INSERT into the replacement does not fire them.
  for (TObject* item : ASource->Triggers())
    if (auto* trigger = dynamic_cast<const TPostgreSQLModelTrigger*>(item))
      sql->Add(P::trpRestoreDependants, DDL::CreateTriggerSQL(trigger));
  for (TObject* item : ASource->Policies())
    if (auto* policy = dynamic_cast<const TPostgreSQLModelPolicy*>(item))
      sql->Add(P::trpRestoreDependants, DDL::CreatePolicySQL(policy));
  // Rules are kept in the model rather than in the table, so they are matched by schema and
  // relation name. Without a source model none are emitted.
  if (ASourceModel)
    for (TObject* item : ASourceModel->Rules())
      if (auto* rule = dynamic_cast<const TPostgreSQLModelRule*>(item);
          rule && rule->RelationSchema == ASource->GetOwner() && rule->RelationName == ASource->GetName())
        sql->Add(P::trpRestoreDependants, DDL::CreateRuleSQL(rule));
  if (ASource->RowSecurity || ASource->ForceRowSecurity)
    sql->Add(P::trpRestoreDependants, DDL::RowSecuritySQL(ASource));
  for (TObject* item : (AGrantsFromSource ? ASource : ATarget)->Permissions())
    if (auto* grant = dynamic_cast<const TPostgreSQLModelGrant*>(item))
      sql->Add(P::trpRestoreDependants, DDL::GrantSQL(grant));
  // A source that does not name the owner keeps the old table's: the serial sequences linked to
  // it share that owner, and the server links a sequence only to a table of its own owner.
  const std::string& owner = !Trim(ASource->RoleOwner).empty() ? ASource->RoleOwner : ATarget->RoleOwner;
  // If neither side names an owner, no statement is added and the table stays with the role that
  // created the replacement.
  if (!Trim(owner).empty())
    sql->Add(P::trpRestoreDependants,
             "ALTER TABLE " + Q(ASource->GetOwner(), ASource->GetName()) + " OWNER TO " + I(owner) + ";");
  // A sequence can be linked only to a table of its own owner, so after the owner is set.
  for (const TPostgreSQLModelSequence* sequence : OwnedSequences(ASourceModel, *ASource))
    sql->Add(P::trpRestoreDependants, DDL::AlterSequenceOwnedBySQL(sequence));
  // The copy wrote identity values explicitly, which does not advance the sequence. With a highest
  // value of 41, setval gets 41 and true, so an ascending sequence with step 1 gives 42 next. For
  // an empty table it gets 1 and false, so the next value is 1 itself. By now old_table names the
  // renamed replacement.
  for (const TPostgreSQLModelColumn* column : columns)
    if (HasIdentity(*column))
      sql->Add(P::trpRestoreDependants,
               "SELECT setval(pg_get_serial_sequence(" + L(old_table) + ", " + L(column->ColName) +
                   "), COALESCE((SELECT MAX(" + I(column->ColName) + ") FROM " + old_table + "), 1), EXISTS "
                   "(SELECT 1 FROM " + old_table + "));");
  // Restored last, when the table has its final name, keys, grants and owner for the dependants to
  // refer to.
  for (const std::string& identity : dependencies)
    sql->Add(P::trpRestoreDependants, ActionOf(*AActions, identity).RestoreSQL());
  return sql;
}

} // namespace PostgreSQL::TableRebuild

} // namespace orv
