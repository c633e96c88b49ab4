// The PostgreSQL statements about sequences, views and materialized views.

#include "script/postgres/pg_ddl_builders.h"

#include "script/postgres/pg_ddl_text.h"

#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_view.h"

#include <set>

namespace orv::PostgreSQL::DDL {

using namespace Text;

// Sequences.

static constexpr const char* kSequenceNil = "PostgreSQL sequence cannot be nil";

// Returns a reference to the caller's own object, so nothing is copied or owned here. The SQL
// functions below start with this call and may then read the fields without another null test.
static const TPostgreSQLModelSequence& RequireSequence(const TPostgreSQLModelSequence* ASequence,
                                                       const char* Message = kSequenceNil) {
  // RenameSequenceSQL passes its own Message, so that a null there is reported as the target
  // sequence.
  if (!ASequence)
    throw EPostgreSQLDDL(Message);
  return *ASequence;
}

// GetOwner() supplies the schema part of the name. The role that owns the sequence is a separate
// field, RoleOwner, which only AlterSequenceOwnerSQL reads.
static std::string SequenceName(const TPostgreSQLModelSequence& Sequence) {
  return QualifiedNameSQL(Sequence.GetOwner(), Sequence.GetName());
}

/// The option run shared by CREATE and ALTER SEQUENCE, after its checks.
static std::string SequenceOptions(const TPostgreSQLModelSequence& Sequence) {
  // The trimmed, lower-case form is what gets tested and written, so " BigInt " becomes bigint.
  // Aliases such as int8 are refused. The type enters the statement as bare text, so this list
  // decides what can appear after AS.
  const std::string type = LowerCaseAscii(TrimSQLText(Sequence.SysType));
  if (type != "smallint" && type != "integer" && type != "bigint")
    throw EPostgreSQLDDL("Unsupported PostgreSQL sequence type: " + Sequence.SysType);
  // A negative increment passes, as it makes a descending sequence; only zero, which PostgreSQL
  // rejects, is stopped.
  if (Sequence.Increment == 0)
    throw EPostgreSQLDDL("PostgreSQL sequence increment cannot be zero");
  if (Sequence.CacheSize <= 0)
    throw EPostgreSQLDDL("PostgreSQL sequence cache must be positive");
  // Starts with a blank because callers append it straight to the name. An integer sequence with
  // increment 1, range 1 to 100, start 1, cache 1 and no cycling gives " AS integer INCREMENT BY 1
  // MINVALUE 1 MAXVALUE 100 START WITH 1 CACHE 1 NO CYCLE".
  return " AS " + type + " INCREMENT BY " + std::to_string(Sequence.Increment) + " MINVALUE " +
         std::to_string(Sequence.Minimum) + " MAXVALUE " + std::to_string(Sequence.Maximum) +
         " START WITH " + std::to_string(Sequence.StartValue) + " CACHE " +
         std::to_string(Sequence.CacheSize) + (Sequence.IsCycling ? " CYCLE" : " NO CYCLE");
}

std::string CreateSequenceSQL(const TPostgreSQLModelSequence* ASequence) {
  const TPostgreSQLModelSequence& sequence = RequireSequence(ASequence);
  // An identity column creates its sequence itself, so a separate CREATE SEQUENCE would collide
  // with it.
  if (sequence.OwnershipKind == "identity")
    throw EPostgreSQLDDL("PostgreSQL identity-owned sequence is created by its identity column");
  // An "owned" sequence is accepted, but its owning column is not part of this text.
  // AlterSequenceOwnedBySQL writes that link as a statement of its own, which can run only once
  // the table exists.
  if (sequence.OwnershipKind != "none" && sequence.OwnershipKind != "owned")
    throw EPostgreSQLDDL("Unsupported PostgreSQL sequence ownership: " + sequence.OwnershipKind);
  return "CREATE SEQUENCE " + SequenceName(sequence) + SequenceOptions(sequence) + ";";
}

std::string AlterSequenceSQL(const TPostgreSQLModelSequence* ASequence) {
  const TPostgreSQLModelSequence& sequence = RequireSequence(ASequence);
  // The options of an identity sequence belong to the column's definition, so they are changed
  // through the table.
  if (sequence.OwnershipKind == "identity")
    throw EPostgreSQLDDL("PostgreSQL identity-owned sequence is altered with its identity column");
  return "ALTER SEQUENCE " + SequenceName(sequence) + SequenceOptions(sequence) + ";";
}

std::string DropSequenceSQL(const TPostgreSQLModelSequence* ASequence, TPostgreSQLCascade ACascade) {
  const TPostgreSQLModelSequence& sequence = RequireSequence(ASequence);
  // PostgreSQL refuses to drop an identity sequence while its column still needs it.
  if (sequence.OwnershipKind == "identity")
    throw EPostgreSQLDDL("PostgreSQL identity-owned sequence is dropped with its identity column");
  // Without CASCADE the server applies RESTRICT, so the drop fails while a column default still
  // uses the sequence.
  return "DROP SEQUENCE " + SequenceName(sequence) +
         (ACascade == TPostgreSQLCascade::pgcCascade ? " CASCADE" : "") + ";";
}

// The object carries the name the sequence has now and ASourceName the one it gets. A target
// "seq_old" with source name "seq_new" is altered as seq_old and renamed to seq_new.
std::string RenameSequenceSQL(const TPostgreSQLModelSequence* ATargetSequence,
                              const std::string& ASourceName) {
  const TPostgreSQLModelSequence& sequence =
      RequireSequence(ATargetSequence, "PostgreSQL target sequence cannot be nil");
  RequireText(ASourceName, "PostgreSQL source sequence name");
  // The new name goes in without a schema, because RENAME TO takes a bare name and leaves the
  // sequence in its schema.
  return "ALTER SEQUENCE " + SequenceName(sequence) + " RENAME TO " + Q(ASourceName) + ";";
}

std::string AlterSequenceOwnedBySQL(const TPostgreSQLModelSequence* ASequence) {
  const TPostgreSQLModelSequence& sequence = RequireSequence(ASequence);
  const std::string head = "ALTER SEQUENCE " + SequenceName(sequence) + " OWNED BY ";
  // "none" is written out as OWNED BY NONE, which removes an existing link; leaving the clause out
  // would keep it.
  if (sequence.OwnershipKind == "none")
    return head + "NONE;";
  // Every kind other than "none" and "owned" ends here, "identity" included.
  if (sequence.OwnershipKind != "owned")
    throw EPostgreSQLDDL("PostgreSQL identity sequence ownership is table-managed");
  // The three parts form one schema.table.column reference, so all of them are checked before the
  // text is put together.
  RequireText(sequence.OwnedTableOwner, "PostgreSQL sequence owned-table schema");
  RequireText(sequence.OwnedTableName, "PostgreSQL sequence owned-table name");
  RequireText(sequence.OwnedColumnName, "PostgreSQL sequence owned-column name");
  return head + QualifiedNameSQL(sequence.OwnedTableOwner, sequence.OwnedTableName) + "." +
         Q(sequence.OwnedColumnName) + ";";
}

std::string AlterSequenceOwnerSQL(const TPostgreSQLModelSequence* ASequence) {
  const TPostgreSQLModelSequence& sequence = RequireSequence(ASequence);
  RequireText(sequence.RoleOwner, "PostgreSQL sequence owner");
  return "ALTER SEQUENCE " + SequenceName(sequence) + " OWNER TO " + Q(sequence.RoleOwner) + ";";
}

// Views.

static constexpr const char* kViewNil = "PostgreSQL view cannot be nil";

static std::string ViewName(const TPostgreSQLModelView& View) {
  return QualifiedNameSQL(View.GetOwner(), View.GetName());
}

// The trailing blank belongs to the result, since callers append the name directly. The keyword
// has to fit the relation: PostgreSQL rejects DROP VIEW for a materialized view.
static std::string ViewKeyword(const TPostgreSQLModelView& View) {
  return View.Materialized ? "MATERIALIZED VIEW " : "VIEW ";
}

std::string CreateViewSQL(const TPostgreSQLModelView* AView) {
  return ViewDefinitionSQL(AView, TPostgreSQLViewReplace::pgvrCreate);
}

std::string CreateOrReplaceViewSQL(const TPostgreSQLModelView* AView) {
  return ViewDefinitionSQL(AView, TPostgreSQLViewReplace::pgvrReplace);
}

// Does the work for CreateViewSQL and CreateOrReplaceViewSQL. Checks run before any text is
// assembled, and the clauses follow the order PostgreSQL demands: name, WITH options, AS query,
// then the data clause.
std::string ViewDefinitionSQL(const TPostgreSQLModelView* AView, TPostgreSQLViewReplace AReplace) {
  if (!AView)
    throw EPostgreSQLDDL(kViewNil);
  const TPostgreSQLModelView& view = *AView;
  const bool replace = AReplace == TPostgreSQLViewReplace::pgvrReplace;
  std::string head;
  if (view.Materialized) {
    // PostgreSQL has no CREATE OR REPLACE MATERIALIZED VIEW, so this request throws instead of
    // falling back to a plain CREATE.
    if (replace)
      throw EPostgreSQLDDL("PostgreSQL materialized views cannot be replaced in place");
    // Materialized and RelationKind state the same fact twice and must agree; a set flag with the
    // kind "view" throws.
    if (view.RelationKind != "materialized-view")
      throw EPostgreSQLDDL("PostgreSQL materialized-view flag does not match its relation kind");
    head = "CREATE MATERIALIZED VIEW ";
  } else {
    if (view.RelationKind != "view")
      throw EPostgreSQLDDL("PostgreSQL view flag does not match its relation kind");
    head = replace ? "CREATE OR REPLACE VIEW " : "CREATE VIEW ";
  }
  std::string body = TrimSQLText(view.Definition());
  // This check has to stay ahead of body.back(), which is undefined on an empty string.
  RequireText(body, "PostgreSQL view definition");
  // The terminator is taken off because text may still follow the query: "SELECT 1;" on a
  // populated materialized view must end as "SELECT 1 WITH DATA;".
  if (body.back() == ';')
    body.pop_back();
  std::string text = head + ViewName(view);
  // Options are not run through ViewOptionNamesSQL here: that accepts regular-view options only
  // and would refuse a materialized view's storage parameter such as fillfactor.
  if (!view.Options.empty()) {
    RequireText(view.Options, "PostgreSQL view options");
    text += " WITH (" + view.Options + ")";
  }
  text += " AS " + body;
  // Only a materialized view stores rows. One created WITH NO DATA cannot be queried until it is
  // refreshed.
  if (view.Materialized)
    text += view.Populated ? " WITH DATA" : " WITH NO DATA";
  return text + ";";
}

std::string DropViewSQL(const TPostgreSQLModelView* AView, TPostgreSQLCascade ACascade) {
  if (!AView)
    throw EPostgreSQLDDL(kViewNil);
  return "DROP " + ViewKeyword(*AView) + ViewName(*AView) +
         (ACascade == TPostgreSQLCascade::pgcCascade ? " CASCADE" : "") + ";";
}

std::string RenameViewSQL(const TPostgreSQLModelView* ATargetView, const std::string& ASourceName) {
  if (!ATargetView)
    throw EPostgreSQLDDL("PostgreSQL target view cannot be nil");
  RequireText(ASourceName, "PostgreSQL source view name");
  return "ALTER " + ViewKeyword(*ATargetView) + ViewName(*ATargetView) + " RENAME TO " +
         Q(ASourceName) + ";";
}

std::string AlterViewOwnerSQL(const TPostgreSQLModelView* AView) {
  if (!AView)
    throw EPostgreSQLDDL(kViewNil);
  RequireText(AView->RoleOwner, "PostgreSQL view owner");
  return "ALTER " + ViewKeyword(*AView) + ViewName(*AView) + " OWNER TO " + Q(AView->RoleOwner) +
         ";";
}

std::string RefreshMaterializedViewSQL(const TPostgreSQLModelView* AView) {
  if (!AView)
    throw EPostgreSQLDDL("PostgreSQL materialized view cannot be nil");
  if (!AView->Materialized || AView->RelationKind != "materialized-view")
    throw EPostgreSQLDDL("PostgreSQL refresh requires a materialized view");
  // The Populated flag picks the clause, and WITH NO DATA discards the stored rows and leaves the
  // view unreadable until a later refresh with data.
  return "REFRESH MATERIALIZED VIEW " + ViewName(*AView) +
         (AView->Populated ? " WITH DATA;" : " WITH NO DATA;");
}

// Null, a materialized view and a mismatched kind share one message, so callers need no null check
// of their own.
static const TPostgreSQLModelView& RequireRegularView(const TPostgreSQLModelView* AView) {
  if (!AView || AView->Materialized || AView->RelationKind != "view")
    throw EPostgreSQLDDL("PostgreSQL view-option changes require a regular view");
  return *AView;
}

std::string SetViewOptionsSQL(const TPostgreSQLModelView* AView) {
  const TPostgreSQLModelView& view = RequireRegularView(AView);
  // Called only for its exceptions; the returned names are dropped. The statement below uses the
  // options as they were written, apart from the outer blanks.
  ViewOptionNamesSQL(view.Options);
  return "ALTER VIEW " + ViewName(view) + " SET (" + TrimSQLText(view.Options) + ");";
}

std::string ResetViewOptionsSQL(const TPostgreSQLModelView* AView) {
  const TPostgreSQLModelView& view = RequireRegularView(AView);
  // RESET takes names without values, so "security_barrier=true, check_option=local" becomes RESET
  // (security_barrier,check_option).
  return "ALTER VIEW " + ViewName(view) + " RESET (" + ViewOptionNamesSQL(view.Options) + ");";
}

/// Refuses an option the regular views of PostgreSQL do not take, or a value it cannot have.
static void CheckViewOption(const std::string& Item, const std::string& Name,
                            const std::string& Value) {
  // Name and Value arrive trimmed and in lower case, so TRUE passes, while other boolean spellings
  // such as "on" or "1" are refused.
  if (Name == "security_barrier" || Name == "security_invoker") {
    if (Value != "true" && Value != "false")
      throw EPostgreSQLDDL("Unsupported PostgreSQL boolean view option value: " + Item);
    return;
  }
  if (Name == "check_option") {
    if (Value != "local" && Value != "cascaded")
      throw EPostgreSQLDDL("Unsupported PostgreSQL check_option value: " + Item);
    return;
  }
  throw EPostgreSQLDDL("Unsupported PostgreSQL regular-view option: " + Name);
}

// Splits the list at commas, checks each name=value item and returns the lower-case names in their
// original order, joined by commas without blanks. The first bad item throws, so a partial list is
// never returned.
std::string ViewOptionNamesSQL(const std::string& AOptions) {
  const std::string options = TrimSQLText(AOptions);
  if (options.empty())
    throw EPostgreSQLDDL("PostgreSQL view options cannot be empty");
  std::set<std::string> seen;
  std::string names;
  size_t start = 0;
  // The <= lets a trailing comma count as an empty last item. "check_option=local," has 19
  // characters with the comma at 18, so start becomes 19, the loop runs once more and the empty
  // item is refused. Without that comma, start ends one past the size and the loop stops.
  while (start <= options.size()) {
    size_t comma = options.find(',', start);
    if (comma == std::string::npos)
      comma = options.size();
    const std::string item = TrimSQLText(options.substr(start, comma - start));
    start = comma + 1;
    // The first equals sign separates name from value; position 0 means that the name is absent.
    const size_t equals = item.find('=');
    if (equals == std::string::npos || equals == 0)
      throw EPostgreSQLDDL("Unsupported PostgreSQL view option: " + item);
    const std::string name = LowerCaseAscii(TrimSQLText(item.substr(0, equals)));
    const std::string value = LowerCaseAscii(TrimSQLText(item.substr(equals + 1)));
    CheckViewOption(item, name, value);
    // Names are compared in lower case, so "Check_Option=local,check_option=cascaded" counts as a
    // duplicate even though the values differ.
    if (!seen.insert(name).second)
      throw EPostgreSQLDDL("Duplicate PostgreSQL regular-view option: " + name);
    if (!names.empty())
      names += ",";
    names += name;
  }
  if (names.empty())
    throw EPostgreSQLDDL("PostgreSQL view options cannot be empty");
  return names;
}

} // namespace orv::PostgreSQL::DDL
