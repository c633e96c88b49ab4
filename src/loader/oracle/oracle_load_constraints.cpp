// Primary-key, unique and check constraints of tables, key constraints of views and the
// check-option and read-only markers of views, built from consecutive rows of one query.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"

#include <algorithm>

namespace orv {

/// A generated check of one column that only says the column is NOT NULL; the column's own
/// Nullable carries it.
static bool IsNotNullCheck(const std::string& Clause, const std::string& ColumnName) {
  // The match is exact: for column ID only the text "ID" IS NOT NULL, with the double quotes
  // around ID, qualifies. A longer condition that merely contains it stays a real check.
  return Clause == "\"" + ColumnName + "\" IS NOT NULL";
}

// Walks rows in which a constraint takes one row per column. The outer loop has no step of its
// own, so each branch must move the query on before it continues: either with a single Next or
// through an inner loop that consumes the constraint's rows. Tables and views must be loaded
// before, and the key constraints registered here are what LoadForeignKeys and LoadIndexes look up
// later.
bool TOracleLoad::LoadConstraints() {
  TOracleSchema& schema = OraSchema();
  try {
    TGeneralQuery& q = OpenLines(OracleConstraintsQuery(
        FPhysicalConnect->ServerVersion(),
        ObjFilter("cons.constraint_name", "cons.owner", "constraint")));
    TOracleCatalogRow row(*this, q);
    // Evaluated against the current row at each call, so the column loop can use it to notice that
    // the next row belongs to another object.
    const auto parent_key = [&] {
      return row.QualifiedName(0, "Constraint owner is null", 1, "Constraint owner name is null");
    };
    std::string last_check_name;
    std::string last_check_condition;
    uint32_t counter = 0;
    while (!q.Eof()) {
      if (counter % 10 == 0 && CancelProcess("Loading Constraints", counter, 500)) {
        q.Close();
        return false;
      }
      ++counter;
      const std::string type = row.Text(3, "Constraint type is null");
      const std::string key = parent_key();
      // Decides which dictionary is searched. Types O and V occur on views only; a key constraint
      // counts as a view's when column 15 is filled. There is no second try in the other
      // dictionary.
      const bool on_view = type.starts_with("O") || type.starts_with("V") || !row.IsNull(15);
      TBaseObject* parent = dynamic_cast<TBaseObject*>(on_view ? schema.Views().GetDict(key)
                                                               : schema.Tables().GetDict(key));
      auto* table = on_view ? nullptr : dynamic_cast<TOracleTable*>(parent);
      auto* view = on_view ? dynamic_cast<TOracleView*>(parent) : nullptr;
      // The owner is not loaded, so its constraint rows are passed over one at a time.
      if (!table && !view) {
        q.Next();
        continue;
      }
      if (type == "P" || type == "U") {
        auto constraint = std::make_unique<TOracleConstraint>();
        constraint->ConstraintName = row.Quoted(2, "Constraint name is null");
        constraint->ConstraintType = type == "P" ? TConstraintType::ctPrimary : TConstraintType::ctUnique;
        constraint->Disabled = row.Is(5, "DISABLED");
        constraint->SystemGeneratedName = row.Is(6, "GENERATED NAME");
        constraint->Deferrable = row.Is(7, "DEFERRABLE");
        constraint->Deferred = row.Is(8, "DEFERRED");
        constraint->Validated = row.Is(9, "VALIDATED");
        constraint->Rely = row.Is(10, "RELY");
        constraint->Invalid = row.Is(16, "INVALID");
        constraint->IndexName = row.Quoted(14);
        // The owner falls back to that of the constrained object when column 13 is null. It has to
        // be filled because LoadIndexes matches on owner and index name together.
        if (!constraint->IndexName.empty())
          constraint->IndexOwner = row.Quoted(13, {}, parent->GetOwner());
        // Gathers the columns of one key. When it ends, the query stands on the first row of the
        // next constraint, so every attribute of this one has to be read above the loop.
        while (!q.Eof() &&
               row.Quoted(2, "Constraint name is null") == constraint->ConstraintName &&
               parent_key() == parent->DisplayName()) {
          auto column = std::make_unique<TOracleConstraintCol>();
          column->ColName = row.Quoted(11, "Constraint column name is null");
          column->ColPos = row.Int(12, 0, "Constraint column position is null");
          constraint->Columns().Add(std::move(column));
          q.Next();
        }
        const std::string owner = parent->CleanOwner();
        // A key whose owner lies outside the schema filter is set aside in ConstraintDependencies.
        // It joins neither the table nor the Constraints map, so a lookup by name will not find
        // it. No Next is needed, as the column loop has already moved on.
        if (!FSchemaFilterNames.empty() &&
            std::find(FSchemaFilterNames.begin(), FSchemaFilterNames.end(), owner) ==
                FSchemaFilterNames.end()) {
          ConstraintDependencies.push_back(std::move(constraint));
          continue;
        }
        // Name first, then owner, as in "EMP_PK"."HR". The foreign key and index steps build their
        // lookup keys in this same order.
        const std::string dict_key = constraint->ConstraintName + "." + parent->GetOwner();
        TOracleConstraint* added = constraint.get();
        if (table) {
          // Set only for a table's key; LoadForeignKeys tests InTable before it follows a
          // reference.
          constraint->InTable = table;
          table->Constraints().AddDict(dict_key, std::move(constraint));
        } else {
          view->Constraints().Add(std::move(constraint));
        }
        // The map holds a plain pointer, while the table or view owns the object. Check
        // constraints are not entered, so the map contains keys only.
        Constraints.emplace(dict_key, added);
        continue;
      }
      if (type == "C") {
        const std::string name = row.Text(2);
        const std::string condition = row.Text(4);
        // A further row of the check built last, for example one left over after the column loop
        // stopped at a null column name. Building it again would duplicate the constraint.
        if (name == last_check_name && condition == last_check_condition) {
          q.Next();
          continue;
        }
        const bool generated = row.Is(6, "GENERATED NAME");
        // A generated NOT NULL check is the column's nullability; other generated checks are
        // real constraints and are loaded, marked as system-named.
        if (!table || (generated && IsNotNullCheck(condition, row.Text(11)))) {
          q.Next();
          continue;
        }
        auto constraint = std::make_unique<TOracleConstraint>();
        constraint->ConstraintName = row.Quoted(2, "Constraint name is null");
        constraint->ConstraintType = TConstraintType::ctCheck;
        constraint->CheckClause = condition;
        constraint->SystemGeneratedName = generated;
        constraint->Disabled = row.Is(5, "DISABLED");
        constraint->Deferrable = row.Is(7, "DEFERRABLE");
        constraint->Deferred = row.Is(8, "DEFERRED");
        constraint->Validated = row.Is(9, "VALIDATED");
        constraint->Rely = row.Is(10, "RELY");
        // Remembered only for checks that are really built; a skipped NOT NULL check leaves both
        // values as they were.
        last_check_name = name;
        last_check_condition = condition;
        constraint->InTable = table;
        TOracleConstraint* added = constraint.get();
        table->CheckConstraints().AddDict(added->ConstraintName + "." + table->GetOwner(),
                                          std::move(constraint));
        // A check whose row names no column is kept with an empty column list.
        if (row.IsNull(11)) {
          q.Next();
          continue;
        }
        // The null test stands before the read of the column name, so a row without one ends the
        // loop instead of raising an alert.
        while (!q.Eof() && !row.IsNull(11) && row.Text(2) == last_check_name &&
               row.Text(4) == last_check_condition) {
          auto column = std::make_unique<TOracleConstraintCol>();
          column->ColName = row.Quoted(11, "Constraint column name is null");
          added->Columns().Add(std::move(column));
          q.Next();
        }
        continue;
      }
      if (type == "V" && view) {
        view->WithCheck = true;
        if (row.Is(6, "GENERATED NAME"))
          view->WithCheckName = row.Text(2, "Constraint name is null");
      } else if (type == "O" && view) {
        view->IsReadOnly = true;
      }
      // Reached by types V and O, which set a marker on the view, and by types not handled above;
      // each uses up one row.
      q.Next();
    }
    q.Close();
    return !CancelProcess("Loading Constraints", 100, 100);
  } catch (const std::exception& e) {
    return FailStep(e, "Load Constraints");
  }
}

} // namespace orv
