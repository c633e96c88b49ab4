// Single Oracle catalog steps on small recorded answers: the rules of each row that the HR
// catalog does not reach (exact flag texts, Nulls and their alerts, repeated and short rows,
// cancels).

#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_table.h"

#include "project/ora_options.h"

#include "oracle_hr_fixture.h"

#include <fmt/format.h>

namespace orv {
namespace {

using namespace test;

// A test here records the answer to a catalog statement, fills the schema that FreshSchema returns
// with the objects the rows point at, calls one Load step of the loader, and compares the
// resulting objects and alerts. Answers and objects both have to be in place before the Load call,
// since the step joins rows to what is already loaded. The helpers below build the tables and keys
// that such rows need.
class TOracleCatalogStepsTest : public TOracleHRTest {
protected:
  /// The alerts as "state|message" lines.
  std::string AlertsWithState() const {
    // Unlike the plain message texts most tests compare, these lines carry the alert's state as a
    // number in front, so a warning and an error with similar wording can be told apart. A loader
    // without alerts gives an empty string, and lines follow the order of the alert list.
    std::string text;
    for (int i = 0; i < loader->SchemaAlerts()->Count(); ++i) {
      const TAlertListItem* item = loader->SchemaAlerts()->Items(i);
      text += fmt::format("{}|{}\n", static_cast<int>(item->AlertType), item->Msg);
    }
    return text;
  }
  // Turns the enum into the same number text that AlertsWithState writes, so expected strings can
  // be composed without spelling out numeric values that would break if the enum were reordered.
  static std::string State(TErrorState State) { return std::to_string(static_cast<int>(State)); }

  // The dictionary key is put together from Owner and Name exactly as passed, with no identifier
  // rule applied. A lower-case name must therefore be passed with its quotes: "\"t\"" under HR
  // gives the key HR."t", which is the form rows are matched against. The schema's list owns the
  // table; the returned pointer is for looking at it and lasts no longer than the list's object.
  TOracleTable* AddTable(TOracleSchema& Schema, const std::string& Owner, const std::string& Name) {
    auto table = std::make_unique<TOracleTable>();
    table->SetOwner(Owner);
    table->SetName(Name);
    // Taken before the move in the next statement, because a moved-from unique_ptr is null and
    // could no longer supply the address to return.
    TOracleTable* raw = table.get();
    Schema.Tables().AddDict(Owner + "." + Name, std::move(table));
    return raw;
  }
  /// A primary key of Table with Columns, known to the loader as a loaded key constraint.
  void AddKey(TOracleTable& Table, const std::string& Name, const std::vector<std::string>& Columns) {
    // The key is registered in two places: the table's constraint list, which takes ownership, and
    // the loader's index, which holds a plain pointer. A foreign key row names the constraint it
    // references rather than a table, so InTable is what leads from the key back to the referenced
    // table.
    auto key = std::make_unique<TOracleConstraint>();
    key->ConstraintName = Name;
    key->InTable = &Table;
    for (size_t i = 0; i < Columns.size(); ++i) {
      auto column = std::make_unique<TOracleConstraintCol>();
      column->ColName = Columns[i];
      // Positions count from 1 as in the catalog: {"ID", "SEQ"} gives ID position 1 and SEQ
      // position 2, which the foreign key test reads back through References().
      column->ColPos = static_cast<int32_t>(i + 1);
      key->Columns().Add(std::move(column));
    }
    // The index key has the constraint name first and the owner second, so P_PK of HR is found as
    // "P_PK.HR", the reverse of the "HR.P" order used for tables. The pointer has to be read here,
    // before the next line moves the key into the table.
    loader->Constraints.emplace(Name + "." + Table.GetOwner(), key.get());
    Table.Constraints().Add(std::move(key));
  }
  // The fourteen columns share the name "C", so a value in a row is identified by its position
  // alone; the order KeyRow produces is therefore part of the contract. The statement text is
  // built from connect's filter at the time of the call, so a filter has to be set before the
  // answer is made.
  db::TFixtureEntry ForeignKeyAnswer(const std::vector<std::vector<std::string>>& Rows) const {
    return Answer(OracleForeignKeysQuery(
                      connect->GetObjFilterQuery("cons.constraint_name", "cons.owner", "foreign key")),
                  std::vector<std::string>(14, "C"), Rows);
  }
};

/// A foreign key row of HR.T referencing Ref in RefOwner; flags and columns as given.
std::vector<std::string> KeyRow(const std::string& Name, const std::string& RefOwner, const std::string& Ref,
                                const std::vector<std::string>& Flags, const std::string& Column,
                                const std::string& Position) {
  // Field layout: 0 to 4 are owner, table, key name, referenced owner and referenced key; 5 to 9
  // the first five flags; 10 the column; 11 its position; 12 the delete rule; 13 the status. Flags
  // must hold at least seven texts, since the iterator range and the indexes 5 and 6 are not
  // checked. With the "all" flags below, field 12 becomes "CASCADE" and field 13 "DISABLED".
  std::vector<std::string> row = {"HR", "T", Name, RefOwner, Ref};
  row.insert(row.end(), Flags.begin(), Flags.begin() + 5);
  row.push_back(Column);
  row.push_back(Position);
  row.push_back(Flags[5]);
  row.push_back(Flags[6]);
  return row;
}

// Flags are the catalog's exact texts (a lower-case "cascade" is no cascade); the key's columns
// keep the catalog's spelling in row order while its name goes through the identifier rule; a
// key without column rows (the outer join's Nulls) gets one empty column and the two alerts.
TEST_F(TOracleCatalogStepsTest, ForeignKeyFlagsAreTheExactCatalogTextsAndColumnsKeepTheirSpelling) {
  // The seven texts stand in the order KeyRow expects: deferrable, deferred, generated name, rely,
  // validated, delete rule, status. The four lists differ in one respect each: the words that
  // switch a flag on, their opposites, the right words in lower case, and Nulls with a delete rule
  // alone.
  const std::vector<std::string> all = {"DEFERRABLE", "DEFERRED", "GENERATED NAME", "RELY",
                                        "VALIDATED",  "CASCADE",  "DISABLED"};
  const std::vector<std::string> none = {"NOT DEFERRABLE", "IMMEDIATE", "USER NAME", "<null>",
                                         "NOT VALIDATED",  "NO ACTION", "ENABLED"};
  const std::vector<std::string> lower = {"deferrable", "deferred", "generated name", "rely",
                                          "validated",  "cascade",  "disabled"};
  const std::vector<std::string> set_null = {"<null>", "<null>", "<null>", "<null>",
                                             "<null>", "SET NULL", "<null>"};
  Prepare({});
  // Five rows describe four keys: the two t_all_fk rows agree in owner, table and name and differ
  // in the column, so they have to be gathered into one key with two columns. All of them
  // reference P_PK, which is a constraint name and not a table name.
  recorded->AddEntries({ForeignKeyAnswer({KeyRow("t_all_fk", "HR", "P_PK", all, "mixed_Col", "1"),
                                          KeyRow("t_all_fk", "HR", "P_PK", all, "B", "2"),
                                          KeyRow("T_NONE_FK", "HR", "P_PK", none, "A", "1"),
                                          KeyRow("T_LOWER_FK", "HR", "P_PK", lower, "A", "1"),
                                          KeyRow("T_NULL_FK", "HR", "P_PK", set_null, "<null>", "<null>")})});
  TOracleSchema& schema = FreshSchema();
  TOracleTable* t = AddTable(schema, "HR", "T");
  TOracleTable* p = AddTable(schema, "HR", "P");
  // Both the table P and its loaded key are needed for the rows to resolve. Without the entry
  // "P_PK.HR" in the loader's index the keys would be dropped as unresolved, as the next test
  // shows for O_PK.
  AddKey(*p, "P_PK", {"ID", "SEQ"});
  ASSERT_TRUE(loader->LoadForeignKeys()) << Alerts();
  // Just the Null column and Null position of T_NULL_FK are told. The Null flags in that row, and
  // the Null rely text of T_NONE_FK, raise nothing and simply count as switched off.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Foreign key column name is null\n"
                      "Within:Value Assign - Foreign key column position is null\n");
  ASSERT_EQ(t->ForeignKeys().Count(), 4);

  // The status comes before the delete action here, while in the flag texts the delete rule is
  // sixth and the status seventh. Keep that in mind when adding a case, or the two expectations
  // will be swapped.
  struct TCase {
    const char* Name;
    bool Deferrable, Deferred, SysName, Rely, Validated, Disabled;
    TReferentialAction Delete;
  };
  for (const TCase& c : {TCase{"\"t_all_fk\"", true, true, true, true, true, true, TReferentialAction::raCascade},
                         TCase{"T_NONE_FK", false, false, false, false, false, false, TReferentialAction::raNone},
                         TCase{"T_LOWER_FK", false, false, false, false, false, false, TReferentialAction::raNone},
                         TCase{"T_NULL_FK", false, false, false, false, false, false,
                               TReferentialAction::raSetNull}}) {
    SCOPED_TRACE(c.Name);
    TOracleForeignKey* key = nullptr;
    // Keys are searched by their stored name, not by index, so the check also proves the
    // identifier rule: the catalog's t_all_fk is found as "t_all_fk" with its quotes, while the
    // upper-case names stay bare.
    for (TObject* item : t->ForeignKeys())
      if (auto* fk = dynamic_cast<TOracleForeignKey*>(item); fk->KeyName == c.Name)
        key = fk;
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Deferrable, c.Deferrable);
    EXPECT_EQ(key->Deferred, c.Deferred);
    EXPECT_EQ(key->SysName, c.SysName);
    EXPECT_EQ(key->Rely, c.Rely);
    EXPECT_EQ(key->Validated, c.Validated);
    EXPECT_EQ(key->Disabled, c.Disabled);
    EXPECT_EQ(key->DeleteAction, c.Delete);
    // The rows carry a delete rule and no update rule, so the update action stays at none even for
    // the key that cascades on delete.
    EXPECT_EQ(key->UpdateAction, TReferentialAction::raNone);
    EXPECT_EQ(key->FKTable, t);
    EXPECT_EQ(key->RefTable, p);
    // The row holds the constraint name P_PK; the table name P is derived from the table that the
    // constraint belongs to, and the constraint name is kept separately in FKIndex.
    EXPECT_EQ(key->RefTableName, "P");
    EXPECT_EQ(key->FKIndex, "P_PK");
    // References are the columns of the referenced key, not of the foreign key itself. T_NONE_FK
    // has one column of its own and still gets the two references ID and SEQ.
    ASSERT_EQ(key->References().Count(), 2);
    EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(key->References().Get(1))->ColName, "SEQ");
    EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(key->References().Get(1))->ColPos, 2);
  }
  // Keys are stored in the order of their first rows, so index 0 is t_all_fk and index 3 is
  // T_NULL_FK.
  auto* all_fk = dynamic_cast<TOracleForeignKey*>(t->ForeignKeys().Get(0));
  ASSERT_EQ(all_fk->Columns().Count(), 2);
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(all_fk->Columns().Get(0))->ColName, "mixed_Col");
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(all_fk->Columns().Get(1))->ColPos, 2);
  auto* null_fk = dynamic_cast<TOracleForeignKey*>(t->ForeignKeys().Get(3));
  ASSERT_EQ(null_fk->Columns().Count(), 1);
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(null_fk->Columns().Get(0))->ColName, "");
  EXPECT_EQ(dynamic_cast<TOracleConstraintCol*>(null_fk->Columns().Get(0))->ColPos, 0);
  EXPECT_EQ(loader->ForeignKeys.size(), 4u);
}

// An unresolved reference: a warning naming the schema filter when the include list leaves the
// referenced owner out (compared without regard to case), else the esBad "No reference table"
// alert; either way once for a key of several rows, and the key is dropped.
TEST_F(TOracleCatalogStepsTest, UnresolvedForeignKeysGiveOneAlertOfTheirKindAndAreDropped) {
  // The flags are left Null throughout, which by the test above raises no alerts, so any alert
  // seen here comes from the unresolved reference alone.
  const std::vector<std::string> flags = {"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"};
  struct TCase {
    const char* Include;
    std::string Expected;
  };
  // The three include lists lead to two outcomes. 'HR' leaves OTHER out, so the filter explains
  // the missing table and a warning is enough. 'HR','other' does contain OTHER when case is
  // ignored, so the missing table is an error. An empty list filters nothing, so it is an error
  // too.
  for (const TCase& c :
       {TCase{"'HR'", State(TErrorState::esWarning) +
                          "|Within:T_O_FK - Foreign Key T_O_FK on HR.T has been ignored most likely due to "
                          "Schema filter.\n"},
        TCase{"'HR','other'", State(TErrorState::esBad) +
                                  "|Within:Foreign Key - No reference table for foreign key T_O_FK on HR.T\n"},
        TCase{"", State(TErrorState::esBad) +
                      "|Within:Foreign Key - No reference table for foreign key T_O_FK on HR.T\n"}}) {
    SCOPED_TRACE(c.Include);
    info.SetSchemaToInclude(c.Include);
    Prepare({});
    // Two rows of one key are used on purpose: a loader that reported per row would give two
    // alerts, and the comparison below against one exact line would fail.
    recorded->AddEntries({ForeignKeyAnswer({KeyRow("T_O_FK", "OTHER", "O_PK", flags, "A", "1"),
                                            KeyRow("T_O_FK", "OTHER", "O_PK", flags, "B", "2")})});
    TOracleSchema& schema = FreshSchema();
    TOracleTable* t = AddTable(schema, "HR", "T");
    // An unresolved reference does not fail the step: it still returns True, and the alert is the
    // one trace of the dropped key.
    ASSERT_TRUE(loader->LoadForeignKeys()) << Alerts();
    EXPECT_EQ(AlertsWithState(), c.Expected);
    // The key must be missing from the table's list and from the loader's own index, since later
    // code could reach it through either of them.
    EXPECT_EQ(t->ForeignKeys().Count(), 0);
    EXPECT_TRUE(loader->ForeignKeys.empty());
  }
}


// Nulls in the names of a foreign key row give their alerts: a row without owner or table
// finds no table and passes; a row without its name and reference still resolves nothing and
// is told once as unresolved, after the three names it lacks.
TEST_F(TOracleCatalogStepsTest, ForeignKeyRowsWithNullNamesTellEachMissingName) {
  const std::vector<std::string> flags = {"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"};
  std::vector<std::string> no_table = KeyRow("X_FK", "HR", "T_PK", flags, "A", "1");
  // Fields 0 and 1 are the owner and the name of the table that holds the key, so this row has no
  // table to attach to, although its key name and reference are filled.
  no_table[0] = no_table[1] = "<null>";
  // With no include list an unresolved key is reported as a missing reference table rather than as
  // a victim of the schema filter, which fixes the wording expected at the end.
  info.SetSchemaToInclude("");
  Prepare({});
  recorded->AddEntries({ForeignKeyAnswer({no_table, KeyRow("<null>", "<null>", "<null>", flags, "A", "1")})});
  TOracleSchema& schema = FreshSchema();
  TOracleTable* t = AddTable(schema, "HR", "T");
  ASSERT_TRUE(loader->LoadForeignKeys()) << Alerts();
  // The first two lines come from the row without a table, the next three from the row without a
  // key name and reference. The last line belongs to that second row as well: its key name is
  // empty, which is why two spaces stand between "key" and "on". The first row gets no such line,
  // having no table to be reported on.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Foreign key owner is null\n"
                      "Within:Value Assign - Foreign key owner name is null\n"
                      "Within:Value Assign - Foreign key name is null\n"
                      "Within:Value Assign - Foreign key reference table owner is null\n"
                      "Within:Value Assign - Foreign key reference table name is null\n"
                      "Within:Foreign Key - No reference table for foreign key  on HR.T\n");
  EXPECT_EQ(t->ForeignKeys().Count(), 0);
}

// The code objects list: a Null type makes a package (with its alert), a Null status is valid, a
// repeated name is kept twice with the first in the dictionary, and the last change time is
// kept only when it can be read.
TEST_F(TOracleCatalogStepsTest, CodeObjectRowsWithNullsRepeatsAndUnreadableTimes) {
  Prepare({});
  // Fields are type, owner, name, status and last change time. The statement's text depends on the
  // list of quoted type names, so that list has to match what LoadProcedures asks for, or this
  // answer does not fit the statement.
  recorded->AddEntries({Answer(OracleProceduresQuery("'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY'",
                                                     connect->GetObjFilterQuery("objs.object_name", "objs.owner", "")),
                               std::vector<std::string>(5, "C"),
                               {{"<null>", "HR", "NO_TYPE", "<null>", "<null>"},
                                {"PROCEDURE", "HR", "TWICE", "VALID", "2024-03-01 08:00:00"},
                                {"PROCEDURE", "HR", "TWICE", "INVALID", "not a time"},
                                {"FUNCTION", "HR", "lower_fn", "valid", "<null>"}})});
  TOracleSchema& schema = FreshSchema();
  ASSERT_TRUE(loader->LoadProcedures()) << Alerts();
  // The NO_TYPE row has three Nulls and gets one alert: a Null status or time is accepted
  // silently, while a Null type is told because the kind of object then has to be assumed.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Procedure type is null\n");
  ASSERT_EQ(schema.Packages().Count(), 1);
  auto* package = dynamic_cast<TOraclePackage*>(schema.Packages().GetDict("HR.NO_TYPE"));
  ASSERT_NE(package, nullptr);
  // A Null status counts as valid, whereas the text "valid" in lower case does not, as lower_fn
  // shows further down. Null and unknown text are thus two different cases.
  EXPECT_TRUE(package->Valid);
  EXPECT_TRUE(package->UseOraName);
  EXPECT_EQ(package->ID(), package->OraID());
  ASSERT_EQ(schema.Procedures().Count(), 2);
  // Both TWICE rows become objects in the list, but the dictionary keeps its first entry, so the
  // second can be reached by index and not by name.
  auto* first = schema.Procedures().GetDict("HR.TWICE");
  EXPECT_EQ(first, schema.Procedures().Get(0));
  auto* second = dynamic_cast<TOracleStoredProcedure*>(schema.Procedures().Get(1));
  EXPECT_NE(dynamic_cast<TOracleStoredProcedure*>(first)->Modified(), 0);
  EXPECT_FALSE(second->Valid);
  EXPECT_EQ(second->Modified(), 0) << "an unreadable time keeps the object's own";
  // The catalog's lower_fn is stored under its quoted form, so the dictionary key is
  // HR."lower_fn"; looking for HR.lower_fn would find nothing.
  auto* function = dynamic_cast<TOracleUserFunction*>(schema.Functions().GetDict("HR.\"lower_fn\""));
  ASSERT_NE(function, nullptr);
  EXPECT_FALSE(function->Valid) << "the status text is compared exactly";
  EXPECT_TRUE(function->HasExtDef());
}

// Source rows: a first line no longer than its keyword (stays whole when shorter, empties when
// as long); a Null type has no list; a Null owner is told (the alert list keeps one of a kind);
// a cancel at the tenth row ends the step with False keeping the lines read before it, and so
// does an unreadable row, with its alert.
TEST_F(TOracleCatalogStepsTest, SourceRowsShortFirstLinesNullsAndACancel) {
  // Fields are type, owner, name, line text and line number. The lambda is called after Prepare in
  // each part, and the statement text is made from connect at that moment.
  const auto source_answer = [&](const std::vector<std::vector<std::string>>& Rows) {
    return Answer(OracleSourceQuery(connect->GetObjFilterQuery("", "s.owner", "source")),
                  std::vector<std::string>(5, "C"), Rows);
  };
  // Source rows are added to objects that already exist, so a test has to put the function or
  // procedure into its list first. The raw pointer is taken before ownership moves into the list,
  // and it must be fetched anew for each new schema, as is done for p below.
  const auto add = [](TBaseList& List, std::unique_ptr<TBaseDefinition> Object, const std::string& Name) {
    TBaseDefinition* raw = Object.get();
    Object->SetOwner("HR");
    Object->SetName(Name);
    List.AddDict("HR." + Name, std::move(Object));
    return raw;
  };
  Prepare({});
  // The rows test one rule each: a Null type, a first line equal to its keyword followed by a
  // second line, two rows with a Null owner, and a first line shorter than its keyword. The two
  // Null owner rows give a single alert and add no text to P.
  recorded->AddEntries({source_answer({{"<null>", "HR", "P", "PROCEDURE p\n", "1"},
                                       {"FUNCTION", "HR", "F", "FUNCTION", "1"},
                                       {"FUNCTION", "HR", "F", " f RETURN NUMBER", "2"},
                                       {"PROCEDURE", "<null>", "P", "PROCEDURE p\n", "1"},
                                       {"PROCEDURE", "<null>", "P", "BEGIN NULL; END;", "2"},
                                       {"PROCEDURE", "HR", "P", "PROC", "1"}})});
  TOracleSchema& schema = FreshSchema();
  TBaseDefinition* f = add(schema.Functions(), std::make_unique<TOracleUserFunction>(), "F");
  TBaseDefinition* p = add(schema.Procedures(), std::make_unique<TOracleStoredProcedure>(), "P");
  ASSERT_TRUE(loader->LoadSource()) << Alerts();
  EXPECT_EQ(Alerts(), "Within:Value Assign - Source type is null\n"
                      "Within:Value Assign - Source owner is null\n");
  EXPECT_EQ(f->Title, "FUNCTION");
  EXPECT_EQ(f->Definition(), " f RETURN NUMBER") << "a first line as long as the keyword empties";
  // The title is taken from the line as read and not from the object type: the row's type is
  // PROCEDURE and the title still is the four letters "PROC". The line is shorter than the nine
  // letters of the keyword, so nothing is cut off the definition either.
  EXPECT_EQ(p->Title, "PROC");
  EXPECT_EQ(p->Definition(), "PROC") << "a first line shorter than the keyword stays whole";

  // Twelve rows take the reader past the tenth, where progress is reported. The first carries the
  // keyword, and the generated ones hold their own line number, so the expected text shows exactly
  // where reading stopped.
  std::vector<std::vector<std::string>> rows = {{"PROCEDURE", "HR", "P", "PROCEDURE p IS\n", "1"}};
  for (int line = 2; line <= 12; ++line)
    rows.push_back({"PROCEDURE", "HR", "P", fmt::format("-- {}\n", line), std::to_string(line)});
  Prepare({});
  recorded->AddEntries({source_answer(rows)});
  TOracleSchema& again = FreshSchema();
  p = add(again.Procedures(), std::make_unique<TOracleStoredProcedure>(), "P");
  // The handler cancels the first time it is called, and that happens at row ten. The row that
  // triggers the report is not used: the definition ends with "-- 9", and its first line has lost
  // the nine letters of PROCEDURE, leaving " p IS".
  loader->OnProcess = [&](const std::string&, int, int, TRunStatus& Status) { Status = TRunStatus::rsCancel; };
  EXPECT_FALSE(loader->LoadSource());
  EXPECT_EQ(p->Definition(), " p IS\n-- 2\n-- 3\n-- 4\n-- 5\n-- 6\n-- 7\n-- 8\n-- 9\n");

  // A row that cannot be read (an owner no quoting can write) ends the step as "Load Source";
  // the lines read before it stay with their object.
  Prepare({});
  // The owner in the third row contains a double quote, so it cannot be put between quotes as an
  // Oracle identifier. It comes after two good rows to show that the failure does not undo lines
  // already added.
  recorded->AddEntries({source_answer({{"PROCEDURE", "HR", "P", "PROCEDURE p IS\n", "1"},
                                       {"PROCEDURE", "HR", "P", "BEGIN NULL; END;", "2"},
                                       {"PROCEDURE", "H\"R", "Q", "PROCEDURE q IS\n", "1"}})});
  TOracleSchema& failing = FreshSchema();
  p = add(failing.Procedures(), std::make_unique<TOracleStoredProcedure>(), "P");
  EXPECT_FALSE(loader->LoadSource());
  // Searching backwards from position 0 makes this a test for a prefix: the list has to start with
  // the "Load Source" alert, while the detail after the dash is left open.
  EXPECT_EQ(Alerts().rfind("Within:Load Source - ", 0), 0u) << Alerts();
  EXPECT_EQ(p->Definition(), " p IS\nBEGIN NULL; END;") << "what was read stays";
}

// Trigger rows: Null names are told and the row still used; a trigger of a view that was not
// loaded is dropped and not indexed; every trigger is a SQL trigger kept with its external
// definition and no id of its own; a cancel at the tenth row ends the step with False, keeping
// the nine triggers read.
TEST_F(TOracleCatalogStepsTest, TriggerRowsWithNullsUnloadedViewsAndACancel) {
  // Fields as used here: 0 trigger name, 1 trigger owner, 3 kind of the base object, 4 and 5 owner
  // and name of that object, 6 description, 7 body, 8 enabled state, 9 status.
  const auto trigger_answer = [&](const std::vector<std::vector<std::string>>& Rows) {
    return Answer(OracleTriggersQuery(connect->GetObjFilterQuery("trgs.trigger_name", "trgs.owner", "trigger")),
                  std::vector<std::string>(10, "C"), Rows);
  };
  Prepare({});
  // One row for each way a trigger can go: DATABASE puts it among the DDL triggers, a view that is
  // not loaded drops it, and a loaded table takes it into its own list. The first row also has its
  // state words in lower case.
  recorded->AddEntries({trigger_answer({{"<null>", "<null>", "<null>", "DATABASE", "<null>", "<null>",
                                         "t\nAFTER LOGON ON DATABASE\n", "BEGIN NULL; END;", "enabled", "valid"},
                                        {"V_TRG", "HR", "<null>", "VIEW", "HR", "GONE_V", "v_trg\n", "BEGIN NULL; END;",
                                         "ENABLED", "VALID"},
                                        {"t_trg", "HR", "<null>", "TABLE", "HR", "t", "t_trg\n", "BEGIN NULL; END;",
                                         "ENABLED", "VALID"}})});
  TOracleSchema& schema = FreshSchema();
  // The table is registered with a quoted name because the row's lower-case t becomes "t" with
  // quotes before the lookup. A table added as plain t would not be found, and the trigger would
  // have no home.
  TOracleTable* lower = AddTable(schema, "HR", "\"t\"");
  ASSERT_TRUE(loader->LoadTriggers()) << Alerts();
  // The DATABASE row also has a Null base owner and base name, which raise nothing. The view
  // trigger that is dropped leaves no alert either.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Trigger name is null\n"
                      "Within:Value Assign - Trigger owner is null\n");
  ASSERT_EQ(schema.DDLTriggers().Count(), 1);
  auto* nameless = dynamic_cast<TOracleTrigger*>(schema.DDLTriggers().Get(0));
  EXPECT_EQ(nameless->GetName(), "");
  EXPECT_FALSE(nameless->Enabled) << "the state texts are compared exactly";
  EXPECT_FALSE(nameless->Valid);
  ASSERT_EQ(lower->Triggers().Count(), 1) << "the table key goes through the identifier rule";
  auto* t_trg = dynamic_cast<TOracleTrigger*>(lower->Triggers().Get(0));
  EXPECT_EQ(t_trg->GetName(), "\"t_trg\"");
  EXPECT_EQ(t_trg->TriggerType, TTriggerType::ttSQL);
  EXPECT_TRUE(t_trg->UseOraName);
  EXPECT_TRUE(t_trg->HasExtDef());
  // Compared with a freshly constructed trigger: the id is still the one the constructor gives, so
  // the loader has not assigned an Oracle id as it does for code objects and sequences.
  EXPECT_EQ(t_trg->ID(), TOracleTrigger().ID());
  EXPECT_EQ(schema.Triggers().Count(), 2) << "the trigger of the view not loaded is not indexed";
  for (TObject* item : schema.Triggers())
    EXPECT_NE(dynamic_cast<TOracleTrigger*>(item)->GetName(), "V_TRG");

  // Twelve SCHEMA triggers, which land among the DDL triggers and need no table. Triggers 1 to 9
  // are kept, the tenth raises the report that cancels, and 11 and 12 are not reached, so both
  // lists below hold nine.
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 12; ++i)
    rows.push_back({fmt::format("TRG{:02}", i), "HR", "<null>", "SCHEMA", "HR", "<null>", "x\n", "BEGIN NULL; END;",
                    "ENABLED", "VALID"});
  Prepare({});
  recorded->AddEntries({trigger_answer(rows)});
  TOracleSchema& again = FreshSchema();
  loader->OnProcess = [&](const std::string&, int, int, TRunStatus& Status) { Status = TRunStatus::rsCancel; };
  EXPECT_FALSE(loader->LoadTriggers());
  EXPECT_EQ(again.DDLTriggers().Count(), 9);
  EXPECT_EQ(again.Triggers().Count(), 9);
}

// Users: progress every tenth user against 500 and the final report, a cancel keeping the nine
// users read (False); the reduced read makes no final report; Nulls in user, role and quota rows
// are told and the rows still used.
TEST_F(TOracleCatalogStepsTest, UserProgressCancelsAndNullAlerts) {
  const auto users_answer = [&](const std::vector<std::vector<std::string>>& Rows) {
    return Answer(OracleUsersQuery(connect->GetObjFilterQuery("", "users.username", "users")),
                  std::vector<std::string>(12, "C"), Rows);
  };
  const auto quotas_answer = [&](const std::vector<std::vector<std::string>>& Rows) {
    return Answer(OracleQuotasQuery(connect->GetObjFilterQuery("", "quota.username", "users")),
                  std::vector<std::string>(3, "C"), Rows);
  };
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 12; ++i)
    rows.push_back({std::to_string(i), fmt::format("U{:02}", i), "<null>", "<null>", "OPEN", "USERS", "TEMP",
                    "DEFAULT", "<null>", "<null>", "<null>", "<null>"});
  // The same twelve users are read twice, the first time with a handler that merely records and
  // the second time with one that cancels, so the difference in results comes from the cancel
  // alone.
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "run through");
    Prepare({});
    recorded->AddEntries({users_answer(rows), quotas_answer({})});
    TOracleSchema& schema = FreshSchema();
    std::vector<std::string> reports;
    loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus& Status) {
      reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
      if (cancel)
        Status = TRunStatus::rsCancel;
    };
    EXPECT_EQ(loader->LoadUsers(), !cancel) << Alerts();
    EXPECT_EQ(schema.Users().Count(), cancel ? 9 : 12);
    // Twelve users reach one multiple of ten, hence a single progress line at 10 of 500. The
    // closing 100/100 is sent after a full read; a cancelled read must not claim to have finished.
    const std::vector<std::string> expected =
        cancel ? std::vector<std::string>{"Loading Users 10/500"}
               : std::vector<std::string>{"Loading Users 10/500", "Loading Users 100/100"};
    EXPECT_EQ(reports, expected);
  }

  std::vector<std::vector<std::string>> reduced;
  for (int i = 1; i <= 12; ++i)
    reduced.push_back({std::to_string(i), fmt::format("U{:02}", i), "x", "<null>", "OPEN", "USERS", "TEMP", "<null>"});
  // The reduced statement has eight columns instead of twelve and no quota answer is recorded with
  // it. Its text includes the wording used for an unread password, taken from the load options, so
  // it must be built from the same options the loader uses.
  Prepare({Answer(OracleReducedUsersQuery(OraUnreadPasswordText(options.LoadOptions()), false),
                  std::vector<std::string>(8, "C"), reduced)});
  TOracleSchema& schema = FreshSchema(false);
  std::vector<std::string> reports;
  loader->OnProcess = [&](const std::string& Msg, int Pos, int Total, TRunStatus&) {
    reports.push_back(fmt::format("{} {}/{}", Msg, Pos, Total));
  };
  EXPECT_TRUE(loader->LoadUsers());
  EXPECT_EQ(schema.Users().Count(), 12);
  EXPECT_EQ(reports, std::vector<std::string>{"Loading Users 10/500"}) << "no final report";

  // A user row in which the single filled field is the ninth, the granted role R, together with a
  // quota row and a role row made of Nulls. The aim is to show that the rows still produce a user,
  // a quota, an assigned role and a role.
  Prepare({users_answer({{"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "R",
                          "<null>", "<null>", "<null>"}}),
           quotas_answer({{"<null>", "<null>", "<null>"}}),
           Answer(OracleRolesQuery(), std::vector<std::string>(7, "C"),
                  {{"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}})});
  TOracleSchema& nulls = FreshSchema();
  ASSERT_TRUE(loader->LoadUsers());
  ASSERT_EQ(nulls.Users().Count(), 1);
  auto* user = dynamic_cast<TOracleUser*>(nulls.Users().Get(0));
  EXPECT_EQ(user->ID(), 0);
  // Null does not fall back to an open account: a status text that matches none of the plain ones
  // ends as expired and locked, and a Null takes the same path.
  EXPECT_EQ(user->Status, TUserStatus::usExpiredLocked) << "a Null status is none of the plain ones";
  // Quotas are joined to users by name. Both names are Null here and are treated as equal, so the
  // quota attaches to the nameless user instead of being lost.
  ASSERT_EQ(user->Quotas().Count(), 1) << "a Null quota user name meets the Null user name";
  EXPECT_EQ(dynamic_cast<TOracleQuota*>(user->Quotas().Get(0))->MaxSize, 0);
  ASSERT_EQ(user->AssignedRoles().Count(), 1);
  EXPECT_FALSE(dynamic_cast<TOracleAssignedRole*>(user->AssignedRoles().Get(0))->AdminOption);
  connect->SetObjFilter("{Roles}");
  // Statements sent by LoadUsers are removed first, so that the check for an empty list speaks
  // about LoadRoles alone.
  recorded->ClearStatements();
  EXPECT_TRUE(loader->LoadRoles());
  EXPECT_TRUE(Sent().empty()) << "{Roles} reads no role";
  // The filter has to be lifted again, or the second LoadRoles would read nothing, like the first,
  // and the role checks below would have no role to look at.
  connect->SetObjFilter("");
  ASSERT_TRUE(loader->LoadRoles());
  ASSERT_EQ(nulls.Roles().Count(), 1);
  EXPECT_EQ(dynamic_cast<TOracleRole*>(nulls.Roles().Get(0))->AssignedRoles().Count(), 0)
      << "a Null granted role adds none";
  // The order shows the order of reading: quotas come before users, and roles last because
  // LoadRoles is a separate call. The Null account status, tablespaces and profile of the user
  // give no alert.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Quota username is null\n"
                      "Within:Value Assign - Quota tablespace is null\n"
                      "Within:Value Assign - Quota maxsize is null\n"
                      "Within:Value Assign - User ID is null\n"
                      "Within:Value Assign - Username is null\n"
                      "Within:Value Assign - Role admin option is null\n"
                      "Within:Value Assign - Role default is null\n"
                      "Within:Value Assign - Role ID is null\n"
                      "Within:Value Assign - Role name is null\n");
}

// Grants: a cancel among the object grants stays a cancel (False) when the system privileges
// statement then fails, with the one alert; Nulls in grant rows are told and the rows still
// used; the display options, where a project has them, decide whether grants are read.
TEST_F(TOracleCatalogStepsTest, GrantsCancelledThenFailingNullRowsAndTheDisplayOptions) {
  const auto object_answer = [&](const std::vector<std::vector<std::string>>& Rows) {
    return Answer(OracleObjectGrantsQuery(connect->GetObjFilterQuery("", "privs.owner", "permission"), ""),
                  std::vector<std::string>(8, "C"), Rows);
  };
  Prepare({});
  // The failing entry is filled in by hand, so the statement's lines have to be joined into the
  // single text that is compared with what the loader sends.
  const std::string system_sql =
      JoinOracleLines(OracleSystemGrantsQuery(connect->GetObjFilterQuery("", "privs.grantee", "permission"), "", true));
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 12; ++i)
    rows.push_back({fmt::format("U{}", i), "HR", "T", "HR", "SELECT", "NO", "NO", "<null>"});
  // An entry with an error instead of rows makes the statement fail when it is sent, as a missing
  // system privilege view would.
  db::TFixtureEntry failing{.Sql = system_sql};
  failing.Error = db::TDbErrorInfo{.Message = "ORA-00942: table or view does not exist"};
  recorded->AddEntries({object_answer(rows), failing});
  FreshSchema();
  // The cancel comes during the object grants, at the tenth of the twelve rows. The system
  // privileges statement is still sent afterwards, which the ORA-00942 alert below proves, and its
  // failure must not turn the cancelled result into another one.
  loader->OnProcess = [&](const std::string&, int, int, TRunStatus& Status) { Status = TRunStatus::rsCancel; };
  EXPECT_FALSE(loader->LoadPermissions()) << "cancelled before the failure";
  EXPECT_EQ(loader->SchemaAlerts()->Count(), 1);
  EXPECT_EQ(Alerts().rfind("Within:Permissions not available. Please ensure your access has sufficient "
                           "privileges. - ORA-00942: table or view does not exist",
                           0),
            0u)
      << Alerts();

  Prepare({});
  // One row of eight Nulls for the object grants and one of three for the system privileges. The
  // second row adds no line of its own to the expected alerts, because an alert of the same kind
  // is listed once.
  recorded->AddEntries(
      {object_answer({{"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}}),
       Answer(OracleSystemGrantsQuery(connect->GetObjFilterQuery("", "privs.grantee", "permission"), "", true),
              std::vector<std::string>(3, "C"), {{"<null>", "<null>", "<null>"}})});
  FreshSchema();
  EXPECT_TRUE(loader->LoadPermissions());
  EXPECT_EQ(Alerts(), "Within:Value Assign - Grantee is null\n"
                      "Within:Value Assign - Owner is null\n"
                      "Within:Value Assign - Owner name is null\n"
                      "Within:Value Assign - Privilege is null\n"
                      "Within:Value Assign - Grantable is null\n");

  // A view project: its display options hold the switch, whatever the compare options say.
  for (const bool display_ignores : {true, false}) {
    SCOPED_TRACE(display_ignores ? "display options ignore grants" : "display options read grants");
    options.SetOptionsType(TOptionsType::otOraView);
    ASSERT_NE(options.DisplayOptions(), nullptr);
    options.DisplayOptions()->IgnorePermissions = display_ignores;
    // Where compare options exist they are set to the opposite value, so a loader that consulted
    // the wrong set of options would fail in both rounds. The pointer is tested first because a
    // view project may have none.
    if (options.CompareOptions())
      options.CompareOptions()->IgnorePermissions = !display_ignores;
    Prepare({});
    recorded->AddEntries(
        {object_answer({}),
         Answer(OracleSystemGrantsQuery(connect->GetObjFilterQuery("", "privs.grantee", "permission"), "", true),
                std::vector<std::string>(3, "C"), {})});
    FreshSchema();
    EXPECT_TRUE(loader->LoadPermissions());
    // Whether grants are read is judged by the statements sent and not by the result, which is
    // True in both rounds.
    EXPECT_EQ(Sent().empty(), display_ignores);
  }
}

// Sequences: every Null is told and the row still used, a repeated name is kept twice with the
// first in the dictionary. Synonyms: each has its Oracle id, rows with a Null name or owner are
// passed over silently, and a cancel at the tenth row keeps the nine read (False).
TEST_F(TOracleCatalogStepsTest, SequenceNullsAndRepeatsAndASynonymCancel) {
  Prepare({});
  // Fields are name, owner, increment, two limits, cycle, cache, order and last number. The limits
  // are filled even in the nameless row, so its seven Nulls match the seven alerts expected below.
  recorded->AddEntries(
      {Answer(OracleSequencesQuery(connect->GetObjFilterQuery("s.sequence_name", "s.sequence_owner", "sequence")),
              std::vector<std::string>(9, "C"),
              {{"<null>", "<null>", "<null>", "1", "9", "<null>", "<null>", "<null>", "<null>"},
               {"TWICE", "HR", "1", "1", "9", "Y", "20", "Y", "1"},
               {"TWICE", "HR", "2", "1", "9", "y", "20", "y", "1"}})});
  TOracleSchema& schema = FreshSchema();
  ASSERT_TRUE(loader->LoadSequences());
  EXPECT_EQ(Alerts(), "Within:Value Assign - Sequence name is null\n"
                      "Within:Value Assign - Sequence owner is null\n"
                      "Within:Value Assign - Increment is null\n"
                      "Within:Value Assign - Cycle is null\n"
                      "Within:Value Assign - Cache is null\n"
                      "Within:Value Assign - Order is null\n"
                      "Within:Value Assign - Last number is null\n");
  ASSERT_EQ(schema.Sequences().Count(), 3);
  auto* nameless = dynamic_cast<TOracleSequence*>(schema.Sequences().Get(0));
  EXPECT_EQ(nameless->IncValue, "");
  EXPECT_FALSE(nameless->Cycle);
  // List and dictionary differ for a repeated name: index 1 is the entry found by name, index 2
  // holds the second row with increment 2 and can be reached by index only.
  EXPECT_EQ(schema.Sequences().GetDict("HR.TWICE"), schema.Sequences().Get(1));
  auto* second = dynamic_cast<TOracleSequence*>(schema.Sequences().Get(2));
  EXPECT_EQ(second->IncValue, "2");
  EXPECT_FALSE(second->Cycle) << "flags are the exact catalog texts";
  EXPECT_FALSE(second->Order);
  EXPECT_EQ(second->ID(), second->OraID());

  // These two rows come first so that they take part in the count of rows read without producing a
  // synonym, which moves the point of the cancel.
  std::vector<std::vector<std::string>> rows = {{"<null>", "HR", "HR", "T", "<null>"},
                                                {"NO_OWNER", "<null>", "HR", "T", "<null>"}};
  for (int i = 1; i <= 12; ++i)
    rows.push_back({fmt::format("S{:02}", i), "HR", "HR", "T", "<null>"});
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "run through");
    Prepare({});
    recorded->AddEntries({Answer(OracleSynonymsQuery(connect->GetObjFilterQuery("s.synonym_name", "s.owner", "synonym")),
                                 std::vector<std::string>(5, "C"), rows)});
    TOracleSchema& fresh = FreshSchema();
    loader->OnProcess = [&](const std::string&, int, int, TRunStatus& Status) {
      if (cancel)
        Status = TRunStatus::rsCancel;
    };
    // The tenth row is S08: two rows are passed over and S01 to S07 are kept before it. That makes
    // seven synonyms when cancelled, against twelve for a full read.
    EXPECT_EQ(loader->LoadSynonyms(), !cancel);
    EXPECT_EQ(Alerts(), "");
    // The counter counts every row, the two passed over among them.
    EXPECT_EQ(fresh.Synonyms().Count(), cancel ? 7 : 12);
    auto* first = dynamic_cast<TOracleSynonym*>(fresh.Synonyms().Get(0));
    EXPECT_TRUE(first->UseOraName);
    EXPECT_EQ(first->ID(), first->OraID());
  }
}

// Index partitions nest the subpartition rows that follow their partition and read every field
// of the index layout; table partitions know only the six compression kinds (other texts, and
// the kinds in other letter cases, are none); key columns of an index and of a table go to the
// lists their level names, a Null level counting as the first, with their Nulls told.
TEST_F(TOracleCatalogStepsTest, IndexPartitionFieldsCompressionKindsAndKeyColumnLevels) {
  using enum TOracleVersion;
  Prepare({});
  TOracleSchema& schema = FreshSchema();
  TOracleTable* t = AddTable(schema, "HR", "T");
  // Index partition rows name their index and not its table, so the index is entered in the
  // loader's own index as "HR.IX" besides being owned by the table. The plain pointer is taken
  // before the move.
  auto index = std::make_unique<TOracleIndex>();
  index->IndexOwner = "HR";
  index->SetIndexName("IX");
  TOracleIndex* ix = index.get();
  loader->Indexes.emplace("HR.IX", ix);
  t->Indexes().Add(std::move(index));

  // Builds a row of 29 Nulls with the six identifying fields set. The sub-position goes to field 4
  // and the subpartition name to field 5, the reverse of the parameter order.
  const auto index_row = [](const char* Partition, const char* Position, const char* Sub, const char* SubPosition) {
    std::vector<std::string> row(29, "<null>");
    row[0] = "HR", row[1] = "IX", row[2] = Partition, row[3] = Position, row[4] = SubPosition, row[5] = Sub;
    return row;
  };
  // Each remaining field of P1 gets a value that can be recognised afterwards: 6 tablespace, 7
  // composite, 12 and 13 maximum size and percent increase, 14 and 15 free lists, 16 logging, 17
  // to 19 the caches, 20 compression, 21 segment, 22 and 23 high value and its length, 24 to 26
  // free space and transactions, 28 interval. A column read one place off shows up in the
  // expectations below.
  std::vector<std::string> p1 = index_row("P1", "1", "<null>", "<null>");
  p1[6] = "idx_ts", p1[7] = "YES", p1[12] = "UNLIMITED", p1[13] = "Default", p1[14] = "2", p1[15] = "3";
  p1[16] = "YES", p1[17] = "KEEP", p1[18] = "NONE", p1[19] = "DEFAULT", p1[20] = "ENABLED", p1[21] = "YES";
  p1[22] = "10", p1[23] = "2", p1[24] = "5", p1[25] = "3", p1[26] = "7", p1[27] = "<null>", p1[28] = "YES";
  std::vector<std::string> p2 = index_row("P2", "2", "<null>", "<null>");
  p2[20] = "DISABLED", p2[27] = "ctxsys params";
  const std::string table_filter = connect->GetObjFilterQuery("", "p.table_owner", "partition");
  std::vector<std::vector<std::string>> table_rows;
  // The compression text serves as the partition name as well, so a failed check is traced by the
  // text that caused it. Positions are taken from the size before the row is added and run from 1
  // to 6.
  for (const char* kind : {"OLTP", "QUERY LOW", "QUERY HIGH", "ARCHIVE LOW", "FOR ALL OPERATIONS", "basic"}) {
    std::vector<std::string> row(30, "<null>");
    row[0] = "HR", row[1] = "T", row[2] = kind, row[3] = std::to_string(table_rows.size() + 1), row[21] = kind;
    table_rows.push_back(row);
  }
  // LoadPartitions reads LOB, index and table partitions, subpartition templates and key columns,
  // so each statement gets an answer. Those of no interest here have a single dummy column and no
  // rows.
  recorded->AddEntries(
      {Answer(OracleLobPartitionsQuery(svo11_2i, table_filter), {"A"}, {}),
       Answer(OracleIndexPartitionsQuery(svo11_2i, connect->GetObjFilterQuery("", "p.index_owner", "partition")),
              std::vector<std::string>(29, "C"),
              {p1, index_row("P1", "1", "S1", "1"), index_row("P1", "1", "S2", "2"), p2}),
       Answer(OracleTablePartitionsQuery(svo11_2i, table_filter), std::vector<std::string>(30, "C"), table_rows),
       Answer(OracleSubpartitionTemplatesQuery(connect->GetObjFilterQuery("", "p.user_name", "partition")), {"A"}, {}),
       Answer(OraclePartitionKeysQuery(connect->GetObjFilterQuery("", "p.owner", "partition")),
              std::vector<std::string>(6, "C"),
              {{"HR", "IX", "INDEX", "A", "1", "1"},
               {"HR", "IX", "INDEX", "B", "1", "2"},
               {"HR", "T", "TABLE", "C", "1", "<null>"},
               {"HR", "T", "<null>", "<null>", "<null>", "2"}})});
  ASSERT_TRUE(loader->LoadPartitions()) << Alerts();
  // The first line belongs to column C, whose level is Null; the other three belong to the last
  // row. The index rows, full of Null fields, raise nothing.
  EXPECT_EQ(Alerts(), "Within:Value Assign - Partition column level is null\n"
                      "Within:Value Assign - Partition type is null\n"
                      "Within:Value Assign - Partition column is null\n"
                      "Within:Value Assign - Partition column position is null\n");

  // Four rows give two partitions: S1 and S2 carry the partition name P1 and go below it, while P2
  // starts a new one.
  ASSERT_EQ(ix->Partitions().Count(), 2);
  auto* first = dynamic_cast<TOraclePartition*>(ix->Partitions().Get(0));
  EXPECT_EQ(first->PartitionItemType, TPartitionItemType::piIndex);
  // The name of a partition object is that of the index it belongs to; its own name is in
  // Partition. For table partitions and LOB partitions the name is the table's in the same way.
  EXPECT_EQ(first->GetName(), "IX");
  EXPECT_EQ(first->Partition, "P1");
  EXPECT_EQ(first->Position, 1);
  EXPECT_EQ(first->Tablespace, "\"idx_ts\"");
  EXPECT_TRUE(first->Composite);
  EXPECT_EQ(first->MaxSize, "UNLIMITED");
  EXPECT_EQ(first->PCTIncrease, "") << "the storage rule in any letter case";
  EXPECT_EQ(first->Freelists, "2");
  EXPECT_EQ(first->FreelistGroups, "3");
  EXPECT_TRUE(first->Logging);
  EXPECT_EQ(first->BufferPool, "KEEP");
  EXPECT_EQ(first->FlashCache, "NONE");
  EXPECT_EQ(first->CellFlashCache, "DEFAULT") << "not a storage value";
  EXPECT_EQ(first->Compression, TLobCompression::lcEnabled);
  EXPECT_TRUE(first->SegmentCreated);
  EXPECT_EQ(first->HighValue, "10");
  EXPECT_EQ(first->HighValueLength, 2);
  EXPECT_EQ(first->PCTFree, 5);
  EXPECT_EQ(first->IniTrans, 3);
  EXPECT_EQ(first->MaxTrans, 7);
  EXPECT_TRUE(first->Interval);
  ASSERT_EQ(first->SubPartitions().Count(), 2);
  auto* s2 = dynamic_cast<TOraclePartition*>(first->SubPartitions().Get(1));
  EXPECT_EQ(s2->Subpartition, "S2");
  EXPECT_EQ(s2->Position, 2) << "a subpartition takes its own position";
  EXPECT_FALSE(s2->Composite);
  EXPECT_EQ(s2->PCTFree, 0) << "a Null number is 0";
  auto* second = dynamic_cast<TOraclePartition*>(ix->Partitions().Get(1));
  EXPECT_EQ(second->Compression, TLobCompression::lcDisabled);
  EXPECT_EQ(second->Parameters, "ctxsys params");
  EXPECT_FALSE(second->Interval);

  ASSERT_EQ(t->Partitions().Count(), 6);
  // The first four texts are known kinds. "FOR ALL OPERATIONS" is not one of the six, and "basic"
  // differs in letter case, so both end as off instead of raising an error.
  const TCompressFor expected[] = {TCompressFor::cfOLTP,       TCompressFor::cfQueryLow, TCompressFor::cfQueryHigh,
                                   TCompressFor::cfArchiveLow, TCompressFor::cfOff,      TCompressFor::cfOff};
  for (int i = 0; i < 6; ++i) {
    auto* entry = dynamic_cast<TOraclePartition*>(t->Partitions().Get(i));
    SCOPED_TRACE(entry->Partition);
    EXPECT_EQ(entry->CompressFor, expected[i]);
    EXPECT_EQ(entry->PartitionItemType, TPartitionItemType::piTable);
    EXPECT_EQ(entry->PCTUsed, 0) << "a Null number is 0";
  }

  // Writes a column list as name@position with a space after each entry, so one comparison covers
  // count, order, names and positions. A column with a Null name and position appears as "@0 ".
  const auto names = [](const TBaseList& Columns) {
    std::string text;
    for (TObject* item : Columns) {
      auto* column = dynamic_cast<TBaseColumn*>(item);
      text += column->ColName + "@" + std::to_string(column->ColPos) + " ";
    }
    return text;
  };
  // The last field of the key rows chooses the list: level 1 is the partition key and level 2 the
  // subpartition key. A and B both have position 1 because positions are counted within a level.
  EXPECT_EQ(names(ix->PartitionCols()), "A@1 ");
  EXPECT_EQ(names(ix->SubpartitionCols()), "B@1 ");
  EXPECT_EQ(names(t->PartitionCols()), "C@1 ") << "a Null level is the first";
  EXPECT_EQ(names(t->SubpartitionCols()), "@0 ") << "a Null type is a table's";
}

// LOB partition rows: each catalog word maps exactly (other texts and other letter cases leave
// the constructor's value or the "none" value), MAX_SIZE is a plain text where the extents go
// through the storage rule, and a partition row's LOB index and LOB subpartition names are not
// read: they belong to subpartitions only.
TEST_F(TOracleCatalogStepsTest, LobPartitionWordsMapExactlyAndPartitionRowsReadNoSubpartitionNames) {
  using enum TOracleVersion;
  Prepare({});
  TOracleSchema& schema = FreshSchema();
  TOracleTable* t = AddTable(schema, "HR", "T");
  // LOB partitions are stored below the column's LOB, so the column must exist and have one before
  // the load. Its name is quoted here while the rows say Doc without quotes; the match goes
  // through the identifier rule.
  auto doc = std::make_unique<TOracleColumn>();
  doc->ColName = "\"Doc\"";
  doc->SetLob(std::make_unique<TOracle11Lob>());
  TOracleColumn* column = doc.get();
  t->Columns().Add(std::move(doc));

  // Five catalog texts come first, followed by the five values expected from them in the same
  // order, so a case reads as input and result.
  struct TCase {
    const char* Cache;
    const char* Retention;
    const char* Encrypt;
    const char* Compression;
    const char* Dedup;
    TLobCacheMode CacheMode;
    TRetention RetentionValue;
    TLobEncrypt EncryptValue;
    TLobCompression CompressionValue;
    TLobDeduplication DedupValue;
  };
  using C = TLobCacheMode;
  using R = TRetention;
  using E = TLobEncrypt;
  using Z = TLobCompression;
  using D = TLobDeduplication;
  // Pairs that differ in letter case show the exact match: "CACHEREADS" gives cache reads and
  // "cachereads" does not, "LOB" deduplicates and "lob" does not. "ENABLED" is a compression word
  // for index partitions but gives none in a LOB row, which has its own set of words.
  const std::vector<TCase> cases = {
      {"YES", "YES", "YES", "LOW", "NO", C::lcmYes, R::reYes, E::leYes, Z::lcLow, D::ldNo},
      {"no", "MIN", "NO", "HIGH", "lob", C::lcmNo, R::reMin, E::leNo, Z::lcHigh, D::ldNone},
      {"cachereads", "DEFAULT", "yes", "NO", "<null>", C::lcmNo, R::reDefault, E::leNone, Z::lcNo, D::ldNone},
      {"<null>", "INVALID", "<null>", "ENABLED", "LOB", C::lcmNo, R::reInvalid, E::leNone, Z::lcNone, D::ldLob},
      {"CACHEREADS", "auto", "<null>", "medium", "<null>", C::lcmCacheReads, R::reNone, E::leNone, Z::lcNone,
       D::ldNone}};
  std::vector<std::vector<std::string>> rows;
  for (const TCase& c : cases) {
    std::vector<std::string> row(37, "<null>");
    // The number is taken before the row is added, so it runs from 1 to 5 and equals the position.
    // It is part of the generated names, which makes a mix-up between rows visible.
    const std::string n = std::to_string(rows.size() + 1);
    row[0] = "HR", row[1] = "T", row[2] = "Doc", row[3] = "lob seg", row[4] = "P" + n, row[5] = "L" + n;
    row[6] = "IL" + n, row[7] = "ILSUB" + n, row[8] = n, row[11] = "LSUB" + n, row[14] = "8192", row[15] = "10";
    row[16] = c.Cache, row[17] = "YES", row[18] = "default", row[22] = "DEFAULT", row[23] = c.Retention;
    row[24] = "300", row[32] = c.Encrypt, row[33] = c.Compression, row[34] = c.Dedup;
    rows.push_back(row);
  }
  const std::string table_filter = connect->GetObjFilterQuery("", "p.table_owner", "partition");
  recorded->AddEntries(
      {Answer(OracleLobPartitionsQuery(svo11_2i, table_filter), std::vector<std::string>(37, "C"), rows),
       Answer(OracleIndexPartitionsQuery(svo11_2i, connect->GetObjFilterQuery("", "p.index_owner", "partition")),
              {"A"}, {}),
       Answer(OracleTablePartitionsQuery(svo11_2i, table_filter), {"A"}, {}),
       Answer(OracleSubpartitionTemplatesQuery(connect->GetObjFilterQuery("", "p.user_name", "partition")), {"A"}, {}),
       Answer(OraclePartitionKeysQuery(connect->GetObjFilterQuery("", "p.owner", "partition")), {"A"}, {})});
  ASSERT_TRUE(loader->LoadPartitions()) << Alerts();
  ASSERT_EQ(column->Lob()->Partitions().Count(), static_cast<int>(cases.size()));
  for (size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    auto* entry = dynamic_cast<TOraclePartition*>(column->Lob()->Partitions().Get(static_cast<int>(i)));
    SCOPED_TRACE(entry->LobPartition);
    EXPECT_EQ(entry->Cache, c.CacheMode);
    EXPECT_EQ(entry->Retention, c.RetentionValue);
    EXPECT_EQ(entry->Encrypt, c.EncryptValue);
    EXPECT_EQ(entry->Compression, c.CompressionValue);
    EXPECT_EQ(entry->Deduplication, c.DedupValue);
    EXPECT_EQ(entry->Position, static_cast<int>(i + 1));
    EXPECT_EQ(entry->GetName(), "T");
    EXPECT_EQ(entry->Column, "Doc") << "the column as the catalog spells it";
    EXPECT_EQ(entry->LobName, "\"lob seg\"");
    // Fields 7 and 11 are filled with ILSUB and LSUB names in these rows. That is what gives the
    // two empty expectations below their meaning: the names were there and were passed over
    // because the row describes a partition.
    EXPECT_EQ(entry->LobIndexPartition, "IL" + std::to_string(i + 1));
    EXPECT_EQ(entry->LobIndexSubPartition, "") << "read for subpartitions only";
    EXPECT_EQ(entry->LobSubpartition, "") << "read for subpartitions only";
    EXPECT_EQ(entry->Chunk, 8192);
    EXPECT_EQ(entry->PCTVersion, 10);
    EXPECT_TRUE(entry->InRow);
    // The row says "default" for the initial extent and "DEFAULT" for the maximum size. The
    // storage rule empties the first in any letter case, while the second is copied as it stands.
    EXPECT_EQ(entry->InitialExtent, "");
    EXPECT_EQ(entry->MaxSize, "DEFAULT") << "a plain text, not a storage value";
    EXPECT_EQ(entry->MinRetention, "300");
    EXPECT_FALSE(entry->SecureFile);
  }

  // A name Oracle's identifier rule cannot hold, read inside a LOB row, is told under the LOB
  // row's kind and ends the step before the later passes.
  rows.resize(1);
  // Field 12 now holds a name with a double quote inside, which cannot be written as an Oracle
  // identifier. One row is enough, because the step ends at it.
  rows[0][12] = "TS\"X";
  Prepare({});
  TOracleSchema& again = FreshSchema();
  t = AddTable(again, "HR", "T");
  // The earlier column was moved into the first table, so the variable is given a new object for
  // the new schema, and the column pointer has to follow it.
  doc = std::make_unique<TOracleColumn>();
  doc->ColName = "\"Doc\"";
  doc->SetLob(std::make_unique<TOracle11Lob>());
  column = doc.get();
  t->Columns().Add(std::move(doc));
  recorded->AddEntries(
      {Answer(OracleLobPartitionsQuery(svo11_2i, table_filter), std::vector<std::string>(37, "C"), rows)});
  EXPECT_FALSE(loader->LoadPartitions());
  // Two alerts are expected: the first names the kind of row being read, the second the whole
  // step. The odd capital in "PArtition" is the text the loader writes, so it has to stay as it is
  // here.
  EXPECT_EQ(Alerts().rfind("Within:LOB PArtition - ", 0), 0u) << Alerts();
  EXPECT_NE(Alerts().find("\nWithin:Load Partitions - "), std::string::npos) << Alerts();
  // The partition being built when the name failed is not left half filled in the list.
  EXPECT_EQ(column->Lob()->Partitions().Count(), 0);
  EXPECT_EQ(Sent().size(), 1u) << "the later passes do not run";
}

// Dependencies: rows of SYS, PUBLIC and XDB objects are left out in any letter case, also when
// such objects were loaded; a lower-case (quoted) name is found and the record keeps the names
// as the catalog spells them; a row of Nulls finds nothing and raises no alert.
TEST_F(TOracleCatalogStepsTest, DependencyOwnersLeftOutInAnyCaseAndQuotedNamesFound) {
  Prepare({});
  // The dependency statement takes two filters, one for the owner of the referring object and one
  // for the owner of the object referred to. Row fields are owner, name and type of the first, the
  // same three of the second, then the kind of dependency.
  recorded->AddEntries({Answer(OracleDependenciesQuery(connect->GetObjFilterQuery("", "dep.owner", ""),
                                                       connect->GetObjFilterQuery("", "dep.REFERENCED_OWNER", "")),
                               std::vector<std::string>(7, "C"),
                               {{"xdb", "T", "TABLE", "HR", "T", "TABLE", "HARD"},
                                {"HR", "T", "TABLE", "Sys", "T", "TABLE", "HARD"},
                                {"HR", "T", "TABLE", "public", "T", "TABLE", "HARD"},
                                {"HR", "v", "VIEW", "HR", "T", "TABLE", "HARD"},
                                {"HR", "T", "Table", "HR", "v", "VIEW", "HARD"},
                                {"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}})});
  TOracleSchema& schema = FreshSchema();
  TOracleTable* t = AddTable(schema, "HR", "T");
  // Tables are loaded for the excluded owners so that their rows could be resolved. Without them
  // the rows would be dropped for want of an object, and the test would not show that the owner is
  // the reason.
  for (const char* owner : {"\"xdb\"", "\"Sys\"", "\"public\""})
    AddTable(schema, owner, "T");
  auto view = std::make_unique<TOracleView>();
  view->SetOwner("HR");
  view->SetName("\"v\"");
  TOracleView* v = view.get();
  schema.Views().AddDict("HR.\"v\"", std::move(view));
  ASSERT_TRUE(loader->LoadDependencies()) << Alerts();
  EXPECT_EQ(Alerts(), "");
  // Of six rows one remains: three fall to their owners, the one with the type "Table" finds no
  // list, and the row of Nulls finds no object.
  ASSERT_EQ(schema.DependencyList().Count(), 1) << "a type in another letter case names no list";
  auto* dependency = dynamic_cast<TDependency*>(schema.DependencyList().Get(0));
  // The record keeps HR.v without quotes although the view is stored as HR."v"; the quoted form
  // serves for the lookup only.
  EXPECT_EQ(dependency->ReferencingName, "HR.v");
  EXPECT_EQ(dependency->ReferencedName, "HR.T");
  EXPECT_EQ(dependency->ReferencingObject, v);
  EXPECT_EQ(dependency->ReferencedObject, t);
  // The record's ids are the objects' Oracle ids, and DependencyID repeats that of the referenced
  // object, here the table. The last two checks show that the objects' own ids agree with them, so
  // a record can be followed back by id.
  EXPECT_EQ(dependency->ReferencingID, v->OraID());
  EXPECT_EQ(dependency->ReferencedID, t->OraID());
  EXPECT_EQ(dependency->DependencyID, t->OraID());
  EXPECT_EQ(v->ID(), v->OraID());
  EXPECT_EQ(t->ID(), t->OraID());
}

} // namespace
} // namespace orv
