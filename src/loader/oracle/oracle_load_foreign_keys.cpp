// Foreign keys of the loaded tables, each resolved through the key constraint it references to
// the referenced table; unresolved ones are reported and left out.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/text_compare.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"
#include "model/oracle_connection.h"

#include <fmt/format.h>

namespace orv {

// Needs LoadConstraints to have run, because the referenced table is found only through the
// Constraints map. A key takes one row per column: its attributes come from the first row, its own
// columns from the whole run, and the referenced columns from the constraint that was found.
bool TOracleLoad::LoadForeignKeys() {
  TOracleSchema& schema = OraSchema();
  try {
    TGeneralQuery& q = OpenLines(
        OracleForeignKeysQuery(ObjFilter("cons.constraint_name", "cons.owner", "foreign key")));
    TOracleCatalogRow row(*this, q);
    // Tells whether the current row still belongs to the given key. Both the skipping loop and the
    // column loop use it, so they agree on where a key ends.
    const auto same_key = [&](const TOracleForeignKey& Key) {
      return row.Quoted(2, "Foreign key name is null") == Key.KeyName &&
             row.Quoted(3, "Foreign key reference table owner is null") == Key.RefConstraintOwner &&
             row.Quoted(4, "Foreign key reference table name is null") == Key.RefConstraintName;
    };
    while (!q.Eof()) {
      const std::string key = row.QualifiedName(0, "Foreign key owner is null", 1, "Foreign key owner name is null");
      auto* table = dynamic_cast<TOracleTable*>(schema.Tables().GetDict(key));
      if (!table) {
        q.Next();
        continue;
      }
      auto fk = std::make_unique<TOracleForeignKey>();
      fk->KeyName = row.Quoted(2, "Foreign key name is null");
      fk->FKTable = table;
      fk->RefConstraintOwner = row.Quoted(3, "Foreign key reference table owner is null");
      fk->RefConstraintName = row.Quoted(4, "Foreign key reference table name is null");
      fk->FKIndex = fk->RefConstraintName;
      TOracleConstraint* referenced = nullptr;
      // The key is built as name, then owner, just as LoadConstraints registered it.
      if (auto found = Constraints.find(fk->RefConstraintName + "." + fk->RefConstraintOwner);
          found != Constraints.end())
        referenced = dynamic_cast<TOracleConstraint*>(found->second);
      if (referenced && referenced->InTable) {
        if (auto* ref_table = dynamic_cast<TOracleTable*>(referenced->InTable)) {
          fk->RefTable = ref_table;
          fk->RefTableName = ref_table->GetName();
          fk->RefTableOwner = ref_table->GetOwner();
        } else {
          AddAlert(fmt::format("Foreign Key Reference {} to View not supported.", fk->KeyName),
                   TErrorState::esWarning, fk->KeyName);
        }
      }
      // From here on a set RefTable also means that referenced is not null, which the copying of
      // its columns below relies on.
      if (!fk->RefTable) {
        const std::string include = FPhysicalConnect->LocalConnectInfo()->GetSchemaToInclude();
        // The name is wrapped in apostrophes before the search, so that 'HR' is not found inside
        // 'HR_APP'. An owner absent from a non-empty include list gives only a warning; otherwise
        // the missing table is reported as an error.
        const std::string owner = "'" + RawOracleName(fk->RefConstraintOwner) + "'";
        if (!include.empty() && !ContainsText(include, owner))
          AddAlert(fmt::format("Foreign Key {} on {}.{} has been ignored most likely due to Schema "
                               "filter.",
                               fk->KeyName, table->GetOwner(), table->GetName()),
                   TErrorState::esWarning, fk->KeyName);
        else
          AddAlert(fmt::format("No reference table for foreign key {} on {}.{}", fk->KeyName,
                               table->GetOwner(), table->GetName()),
                   TErrorState::esBad, "Foreign Key");
        // Passes over the remaining rows of the rejected key. Without this a key of three columns
        // would be taken for three keys and reported three times.
        while (!q.Eof() && same_key(*fk))
          q.Next();
        continue;
      }
      fk->Deferrable = row.Is(5, "DEFERRABLE");
      fk->Deferred = row.Is(6, "DEFERRED");
      fk->SysName = row.Is(7, "GENERATED NAME");
      fk->Rely = row.Is(8, "RELY");
      fk->Validated = row.Is(9, "VALIDATED");
      // Any other text, such as NO ACTION, becomes raNone.
      fk->DeleteAction = row.Is(12, "CASCADE")    ? TReferentialAction::raCascade
                         : row.Is(12, "SET NULL") ? TReferentialAction::raSetNull
                                                  : TReferentialAction::raNone;
      fk->Disabled = row.Is(13, "DISABLED");
      // Starts on the row that supplied the attributes, so the first column is included.
      // Afterwards the query stands on the next key, which is why the attributes are read before
      // it.
      while (!q.Eof() && same_key(*fk)) {
        auto column = std::make_unique<TOracleConstraintCol>();
        column->ColName = row.Text(10, "Foreign key column name is null");
        column->ColPos = row.Int(11, 0, "Foreign key column position is null");
        fk->Columns().Add(std::move(column));
        q.Next();
      }
      // The columns are copied into new objects, so the foreign key owns its list and does not
      // depend on the constraint, which LoadIndexes may still remove. They follow the order of the
      // referenced key.
      for (TObject* item : referenced->Columns()) {
        auto* source = dynamic_cast<TConstraintCol*>(item);
        auto column = std::make_unique<TOracleConstraintCol>();
        column->ColName = source->ColName;
        column->ColPos = source->ColPos;
        fk->References().Add(std::move(column));
      }
      // The pointer is recorded before the move, because fk is empty once the table has taken
      // ownership.
      ForeignKeys.push_back(fk.get());
      table->ForeignKeys().Add(std::move(fk));
    }
    return true;
  } catch (const std::exception& e) {
    return FailStep(e, "Load FKs");
  }
}

} // namespace orv
