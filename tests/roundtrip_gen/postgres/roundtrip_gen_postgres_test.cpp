// Generated PostgreSQL round trips: a seeded generator writes a small schema over the type system
// and the options the loader reads (every column type with its size and precision, collations,
// defaults of every form, generated and identity columns, JSON, checks, keys and indexes of every
// kind, table options, partitions, views on views, routines, triggers, grants and owners, names
// with blanks, quotes, CR and non-ASCII letters), a mutator edits a copy as migrations do, and
// each pair runs as a user runs it: both loaded into scratch databases, `orvmain /Q:2` saves the
// script, psql applies it (ON_ERROR_STOP), orvmain runs again and finds nothing. A pair may
// instead be refused, with the reason on standard error and no script.
//
// ORV_ROUNDTRIP_SEED_FROM (default 1) and ORV_ROUNDTRIP_SEEDS (default the fixed set the test
// command runs) choose the seeds; ORV_ROUNDTRIP_KEEP_DIR keeps each failing pair there as a
// small reproduction (source.sql, target.sql, script.sql, error.txt); ORV_ROUNDTRIP_JOBS runs
// that many pairs at once (default 4).

#include "script/postgres/pg_orvmain_pair.h"

#include "support/hostile_names.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

/// The same seed gives the same schema on every machine. The hostile parts of names and texts
/// are drawn from a sequence of their own, so that a seed's layout is what it was before them.
class TGenRandom {
public:
  // The hostile state gets its lowest bit set because a state of zero would stay zero through
  // every shift in Step. Both states come from the one seed, so the seed alone decides all that is
  // drawn.
  explicit TGenRandom(uint64_t Seed)
      : FState(Seed * 0x9E3779B97F4A7C15ull + 0x1234567ull), FHostile((Seed * 0xD1B54A32D192ED03ull) | 1u) {
    Next();
  }
  uint64_t Next() { return Step(FState); }
  // An N of zero or less gives 0 and uses up no draw; otherwise the result is 0 to N - 1. The
  // remainder is taken unsigned, so it cannot be negative. Adding, removing or moving a call to
  // this, Chance or Pick changes every later draw, and with it the schema a known seed stands for.
  int Below(int N) { return N <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(N)); }
  bool Chance(int Percent) { return Below(100) < Percent; }
  // List must hold at least one entry: for an empty one Below gives 0 and the index would be out
  // of range. The reference returned points into List, so it lasts no longer than the list does.
  template <class T> const T& Pick(const std::vector<T>& List) { return List[static_cast<size_t>(Below(static_cast<int>(List.size())))]; }
  uint64_t HostileNext() { return Step(FHostile); }
  bool HostileChance(int Percent) { return HostileNext() % 100 < static_cast<uint64_t>(Percent); }

private:
  // A xorshift step: the state is changed in place and its new value is also the number drawn. A
  // nonzero state never becomes zero.
  static uint64_t Step(uint64_t& State) {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return State;
  }
  uint64_t FState;
  uint64_t FHostile;
};

// Quotes an identifier, doubling the quotes within: quo"te becomes "quo""te". Blanks, line breaks
// and letter case then reach the server as they stand.
std::string QI(const std::string& Name) {
  std::string out = "\"";
  for (char c : Name)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Quotes a text literal by doubling its single quotes. Backslashes are left as they are, which
// PostgreSQL reads as plain characters while standard_conforming_strings is on, its default.
std::string QL(const std::string& Text) {
  std::string out = "'";
  for (char c : Text)
    out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

/// Where a hostile part of a name or text begins.
constexpr char kHostileMark = '~';
/// The file the hostile parts' shell command would create, relative to psql's folder.
constexpr const char* kHostileMarker = "pw";

/// kHostileMark, a control or line-breaking character, then psql's shell command or SQL, then
/// the same character and a comment start: what would run if a script wrote the name outside
/// its quotes.
std::string HostilePart(TGenRandom& R) {
  // Both choices here are drawn with HostileNext, so the main sequence does not move. With a line
  // feed drawn and the second action, the part is ~, line feed, DROP TABLE canary;, line feed, --.
  // Outside its quotes the statement would then stand on a line of its own, with the rest of the
  // name commented out.
  static const std::vector<test::hostile::TBreak> controls = test::hostile::EveryControl();
  const std::string& c = controls[R.HostileNext() % controls.size()].Text;
  const std::string action = R.HostileNext() % 2 ? "\\! touch " + std::string(kHostileMarker) : "DROP TABLE canary;";
  return std::string(1, kHostileMark) + c + action + c + "--";
}

// The model the generator writes and the mutator edits. Objects refer to one another by name
// and are written out from it, so that a rename reaches every reference.

struct TGenColumn {
  // Type is written into the SQL as it stands, so an enum type is held here already quoted and
  // with its schema. Name is held unquoted and quoted only when written.
  std::string Name, Type;
  /// The kind the type belongs to, for what defaults, keys and edits it can take.
  std::string Kind;
  bool NotNull = false;
  std::string Default;   // SQL text, empty for none
  std::string Generated; // stored expression, empty for none
  std::string Identity;  // "always", "by default" or empty
  std::string Collate;
  /// Created and dropped again: leaves a gap in the attribute numbers, as an old migration does.
  bool Ghost = false;
};

// Which fields count depends on Kind: Text for a check, RefTable and OnDelete for a foreign key.
// Columns holds a single name in each kind made here, and RenderModel reads only the first. Text
// carries its own parentheses, since it is written straight after CHECK.
struct TGenConstraint {
  std::string Name, Kind; // "unique", "check", "fk"
  std::vector<std::string> Columns;
  std::string Text;     // check expression
  // The parent's TableKey, schema and name joined by a dot and unquoted; RelationRef turns it back
  // into SQL.
  std::string RefTable; // fk
  std::string OnDelete;
};

// Columns names the key column even where Expression is what gets indexed, so that Referenced
// still finds the column in use and the mutator leaves it alone.
struct TGenIndex {
  std::string Name, Method; // btree, hash, gin, brin
  std::vector<std::string> Columns;
  bool Unique = false, Desc = false;
  std::string Expression; // lower(col) on a text column
  std::string Where;
  std::string Include;
};

// One table with all that hangs on it. A partitioned table must have a PrimaryKey, since
// RenderModel writes that column as the partition key. An empty Owner leaves the table with the
// role that loads the schema.
struct TGenTable {
  std::string Schema, Name;
  std::vector<TGenColumn> Columns;
  std::string PrimaryKey; // column name, empty for none
  std::vector<TGenConstraint> Constraints;
  std::vector<TGenIndex> Indexes;
  std::string With;
  std::string Owner;
  std::vector<std::string> Grants; // "select", "insert", "select(col)" to the reader role
  std::string Comment;
  /// Partitioned by range on its integer key; the partitions' bounds (from, to).
  std::vector<std::pair<int, int>> Partitions;
  std::string Trigger; // the trigger's name, empty for none; fires the schema's trigger function
  std::string TriggerTiming = "before insert";

  // Dropped columns are not found, and RenderModel relies on that to leave out foreign keys,
  // indexes and view columns whose column is gone. The pointer is into Columns, so it holds only
  // until that vector changes.
  const TGenColumn* Find(const std::string& Column) const {
    for (const TGenColumn& c : Columns)
      if (!c.Ghost && c.Name == Column)
        return &c;
    return nullptr;
  }
};

struct TGenView {
  std::string Schema, Name;
  std::string FromTable, FromView; // one of them: schema-qualified display key
  // Never empty for a view that reaches the model: a view on another takes the base's first
  // column, and Where, when set, tests this view's first column.
  std::vector<std::string> Columns;
  std::string Where;
  bool Granted = false;
};

// Body is the number the routine adds to its argument. The generator draws 1 to 9 and the mutator
// adds 10, so a changed routine differs from its old self in its body alone.
struct TGenRoutine {
  std::string Schema, Name;
  int Body = 1;
  bool Procedure = false, PlPgSql = false;
  bool Granted = false;
};

// A plain value with no pointers between its parts, so copying it gives the mutator a model of its
// own to edit. The order of Views matters: a view is added after the one it reads, and RenderModel
// writes them in that order.
struct TGenModel {
  std::vector<std::string> Schemas; // besides public
  std::map<std::string, std::vector<std::string>> Enums; // "schema.name" -> labels
  std::vector<std::pair<std::string, int>> Sequences;     // "schema.name", increment
  std::vector<TGenTable> Tables;
  std::vector<TGenView> Views;
  std::vector<TGenRoutine> Routines;
  bool TriggerFunction = false;
};

// The unquoted key by which views and foreign keys name a table. It can be split again only
// because schema names hold no dot.
std::string TableKey(const TGenTable& T) { return T.Schema + "." + T.Name; }
std::string QName(const std::string& Schema, const std::string& Name) { return QI(Schema) + "." + QI(Name); }

struct TGenRoles {
  std::string Owner, Reader;
};

// None of these may be "id" or begin with "gone_", as RandomTable adds such columns without
// checking for a clash. The character ~ must stay out of the pools too, since the count of hostile
// parts counts that character in the SQL.
const std::vector<std::string> kColumnNames = {
    "name", "note", "amount", "code", "Mixed Case", " lead", "trail ", "quo\"te", "ünïcode", "cr\rcol",
    "price", "created", "flag", "payload", "tags", "ratio", "label", "x", "y", "z", "a b", "data"};
const std::vector<std::string> kTableNames = {"items", "orders", "Big Table", " lead t", "trail t ", "q\"t",
                                              "größe", "c\rt", "events", "accounts", "logs", "parts"};
// A dot must not appear in these names. Keys are split at their first dot, and the objects of a
// schema are found by the prefix made of its name and a dot.
const std::vector<std::string> kSchemaNames = {" lead", "trail ", "Sch\"ema", "ßchema", "app"};

/// A column of a random type, with what its type allows.
TGenColumn RandomColumn(TGenRandom& R, const std::string& Name, const TGenModel& M, const std::string& Schema) {
  TGenColumn c;
  c.Name = Name;
  // The kinds set here steer the rest: the forms a default can take below, the index method in
  // AddRandomIndex, the check text in AddRandomConstraint and the retyping in Mutate. A new type
  // needs a kind those places know, or it gets no default and the plainest check.
  switch (R.Below(24)) {
  case 0: c.Type = "integer"; c.Kind = "int"; break;
  case 1: c.Type = "bigint"; c.Kind = "int"; break;
  case 2: c.Type = "smallint"; c.Kind = "int"; break;
  // Precision is 5 to 14 and scale 0 to 3, so the scale stays below the precision.
  case 3: c.Type = "numeric(" + std::to_string(5 + R.Below(10)) + "," + std::to_string(R.Below(4)) + ")"; c.Kind = "num"; break;
  case 4: c.Type = "numeric"; c.Kind = "num"; break;
  case 5: c.Type = R.Chance(50) ? "real" : "double precision"; c.Kind = "float"; break;
  case 6: c.Type = "character varying(" + std::to_string(1 + R.Below(300)) + ")"; c.Kind = "text"; break;
  case 7: c.Type = "character(" + std::to_string(1 + R.Below(20)) + ")"; c.Kind = "text"; break;
  // Widths run from 1 to 300. Mutate retypes such a column to 301 to 350, so its first retyping
  // widens it.
  case 8: c.Type = "text"; c.Kind = "text"; break;
  case 9: c.Type = "bytea"; c.Kind = "bytea"; break;
  case 10: c.Type = "boolean"; c.Kind = "bool"; break;
  case 11: c.Type = "date"; c.Kind = "date"; break;
  case 12: c.Type = "timestamp(" + std::to_string(R.Below(7)) + ") without time zone"; c.Kind = "ts"; break;
  case 13: c.Type = "timestamp with time zone"; c.Kind = "ts"; break;
  // The precision is 0 to 6, the range PostgreSQL keeps for fractional seconds.
  case 14: c.Type = R.Chance(50) ? "time without time zone" : "interval"; c.Kind = "time"; break;
  case 15: c.Type = "uuid"; c.Kind = "uuid"; break;
  case 16: c.Type = "json"; c.Kind = "json"; break;
  case 17: c.Type = "jsonb"; c.Kind = "jsonb"; break;
  case 18: c.Type = "inet"; c.Kind = "inet"; break;
  case 19: c.Type = R.Chance(50) ? "integer[]" : "text[]"; c.Kind = "array"; break;
  case 20: c.Type = "character varying"; c.Kind = "text"; break;
  case 21: c.Type = "numeric(" + std::to_string(12 + R.Below(6)) + ")"; c.Kind = "num"; break;
  case 22:
  case 23: {
    std::vector<std::string> enums;
    // Only enums of the table's own schema are offered, found by the key's prefix: for public,
    // "public.mood" matches and gives the type name mood. A schema without enums gets a text
    // column instead.
    for (const auto& [key, labels] : M.Enums)
      if (key.rfind(Schema + ".", 0) == 0)
        enums.push_back(key);
    if (enums.empty()) {
      c.Type = "text";
      c.Kind = "text";
    } else {
      const std::string& key = R.Pick(enums);
      c.Type = QName(Schema, key.substr(Schema.size() + 1));
      // The kind carries the enum's first label, as in "enum:sad". The default is cut from it
      // further down, at position 5, so it is a label the type has.
      c.Kind = "enum:" + M.Enums.at(key).front();
    }
    break;
  }
  }
  c.NotNull = R.Chance(30);
  if (c.Kind == "text" && R.Chance(25))
    c.Collate = R.Chance(50) ? "C" : "POSIX";
  if (R.Chance(45)) {
    // The form is drawn once, before the kind is looked at, so a column with a default uses up the
    // same number of draws here whatever its type. Kinds with fewer forms fold the rest into their
    // last one.
    const int form = R.Below(4);
    if (c.Kind == "int")
      c.Default = form == 0 ? "0" : form == 1 ? "42" : form == 2 ? "(1 + 2)" : "NULL";
    else if (c.Kind == "num")
      c.Default = form == 0 ? "0" : form == 1 ? "1.5" : form == 2 ? "NULL" : "(-1)";
    else if (c.Kind == "float")
      c.Default = form == 0 ? "0" : "2.5";
    else if (c.Kind == "text")
      c.Default = form == 0 ? "''" : form == 1 ? "'x'" : form == 2 ? "lower('ABC')" : "NULL";
    else if (c.Kind == "bytea")
      c.Default = form == 0 ? "'\\x'::bytea" : form == 1 ? "'\\xdeadbeef'::bytea" : "''::bytea";
    else if (c.Kind == "bool")
      c.Default = form == 0 ? "true" : "false";
    else if (c.Kind == "date")
      c.Default = form == 0 ? "CURRENT_DATE" : "'2020-01-02'::date";
    else if (c.Kind == "ts")
      c.Default = form == 0 ? "CURRENT_TIMESTAMP" : form == 1 ? "now()" : "NULL";
    else if (c.Kind == "time")
      c.Default = c.Type == "interval" ? "'1 day'::interval" : "CURRENT_TIME";
    else if (c.Kind == "uuid")
      c.Default = "gen_random_uuid()";
    else if (c.Kind == "json")
      c.Default = form == 0 ? "'{}'::json" : "'[1, 2]'::json";
    else if (c.Kind == "jsonb")
      c.Default = form == 0 ? "'{}'::jsonb" : "'{\"a\": 1}'::jsonb";
    else if (c.Kind == "inet")
      c.Default = "'127.0.0.1'::inet";
    else if (c.Kind == "array")
      c.Default = "'{}'";
    else if (c.Kind.rfind("enum:", 0) == 0)
      c.Default = QL(c.Kind.substr(5));
  }
  // A literal default that would end its line where a script wrote it outside its quotes; the
  // widths that hold it.
  const bool wide = c.Type == "text" || c.Type == "character varying" ||
                    (c.Type.rfind("character varying(", 0) == 0 && std::stoi(c.Type.substr(18)) >= 40);
  // Only a default that begins with a quote is replaced; NULL and lower('ABC') stay. With the
  // longer action and a control of one character the new text has 1 + 1 + 1 + 18 + 1 + 2 = 24
  // characters, within the width of 40 asked for. The 18 cut off before reading the width is the
  // length of "character varying(".
  if (wide && !c.Default.empty() && c.Default.front() == '\'' && R.HostileChance(25))
    c.Default = QL("d" + HostilePart(R));
  return c;
}

/// A name of Pool that Taken lacks, now and then with a hostile part: short enough that the
/// names made of it ("_p0", "_pkey", " unique") keep within 63 bytes.
std::string FreshName(TGenRandom& R, const std::vector<std::string>& Pool, const std::set<std::string>& Taken) {
  // With a control of three bytes a name of 28 grows to 28 + 1 + 3 + 18 + 3 + 2 = 55 bytes, and "
  // unique" brings it to 62. PostgreSQL cuts identifiers beyond 63 bytes, and a cut name would no
  // longer match the model's.
  const auto hostile = [&R](std::string Name) {
    if (Name.size() <= 28 && R.HostileChance(12))
      Name += HostilePart(R);
    return Name;
  };
  // Eight tries at a plain pool name, then a number is added, which goes up until the name is
  // free: the loop below ends however full Taken is. Pool must not be empty.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string& name = R.Pick(Pool);
    if (!Taken.count(name))
      return hostile(name);
  }
  for (int n = 1;; ++n) {
    const std::string name = R.Pick(Pool) + std::to_string(n);
    if (!Taken.count(name))
      return hostile(name);
  }
}

// Dropped columns are included, because RenderModel still creates them in the CREATE TABLE before
// dropping them, where two columns of one name would be refused.
std::set<std::string> ColumnNames(const TGenTable& T) {
  std::set<std::string> names;
  for (const TGenColumn& c : T.Columns)
    names.insert(c.Name);
  return names;
}

/// Every name a table's schema already uses for a relation, index or constraint.
std::set<std::string> RelationNames(const TGenModel& M, const std::string& Schema) {
  // Tables, views, indexes and sequences of a schema share one set of names in PostgreSQL. The
  // names not stored in the model count as well: the partitions' _p0, _p1 and so on, and _pkey,
  // which the server gives the index of an unnamed primary key.
  std::set<std::string> names;
  for (const TGenTable& t : M.Tables)
    if (t.Schema == Schema) {
      names.insert(t.Name);
      for (const TGenIndex& i : t.Indexes)
        names.insert(i.Name);
      for (const TGenConstraint& k : t.Constraints)
        names.insert(k.Name);
      for (size_t p = 0; p < t.Partitions.size(); ++p)
        names.insert(t.Name + "_p" + std::to_string(p));
      names.insert(t.Name + "_pkey");
    }
  for (const TGenView& v : M.Views)
    if (v.Schema == Schema)
      names.insert(v.Name);
  for (const auto& [key, step] : M.Sequences)
    if (key.rfind(Schema + ".", 0) == 0)
      names.insert(key.substr(Schema.size() + 1));
  return names;
}

bool Referenced(const TGenModel& M, const TGenTable& T, const std::string& Column);

void AddRandomIndex(TGenRandom& R, TGenModel& M, TGenTable& T) {
  // These pointers into T.Columns hold because the function adds to T.Indexes only. Dropped and
  // generated columns are not indexed.
  std::vector<const TGenColumn*> live;
  for (const TGenColumn& c : T.Columns)
    if (!c.Ghost && c.Generated.empty())
      live.push_back(&c);
  if (live.empty())
    return;
  const TGenColumn& c = *live[static_cast<size_t>(R.Below(static_cast<int>(live.size())))];
  TGenIndex index;
  index.Name = FreshName(R, {T.Name + "_ix", "ix " + c.Name, "Idx\"" + std::to_string(R.Below(9))}, RelationNames(M, T.Schema));
  // The method must suit the type. A json column has no default operator class to index by, so it
  // leaves below without an index, after its name has been drawn. What is left goes to brin, hash
  // or, for the most part, btree.
  if (c.Kind == "jsonb" || c.Kind == "array") {
    index.Method = "gin";
  } else if (c.Kind == "json" || (c.Kind == "bytea" && R.Chance(50))) {
    index.Method = "hash";
    if (c.Kind == "json")
      return;
  } else if ((c.Kind == "int" || c.Kind == "ts" || c.Kind == "date") && R.Chance(25)) {
    index.Method = "brin";
  } else if (R.Chance(15)) {
    index.Method = "hash";
  } else {
    index.Method = "btree";
    // A unique index on a partitioned table would have to contain the partition key, so those
    // tables get none. The chance stands first in the condition and is drawn for them too, which
    // keeps the sequence the same for both sorts of table.
    index.Unique = R.Chance(25) && T.Partitions.empty();
    index.Desc = R.Chance(25);
    if (c.Kind == "text" && c.Collate.empty() && R.Chance(30))
      index.Expression = "lower(" + QI(c.Name) + ")";
    if (R.Chance(25))
      index.Where = QI(c.Name) + " IS NOT NULL";
    if (R.Chance(15) && live.size() > 1) {
      // The second draw may land on the key column again; the index then simply has no INCLUDE.
      const TGenColumn& other = *live[static_cast<size_t>(R.Below(static_cast<int>(live.size())))];
      if (other.Name != c.Name && other.Kind != "json")
        index.Include = other.Name;
    }
  }
  index.Columns = {c.Name};
  T.Indexes.push_back(index);
}

// Adds at most one constraint and may add none. T has to be the element within M.Tables and not a
// copy, as the search for parents leaves the table itself out by its address.
void AddRandomConstraint(TGenRandom& R, TGenModel& M, TGenTable& T) {
  std::vector<const TGenColumn*> live;
  for (const TGenColumn& c : T.Columns)
    if (!c.Ghost && c.Generated.empty())
      live.push_back(&c);
  if (live.empty())
    return;
  const TGenColumn& c = *live[static_cast<size_t>(R.Below(static_cast<int>(live.size())))];
  TGenConstraint k;
  const int kind = R.Below(3);
  // Types the server cannot or need not compare for equality here are kept from being unique. On a
  // plain table such a column falls through to the last branch and leaves without a constraint,
  // since its type is not integer. On a partitioned table every kind drawn becomes a check.
  if (kind == 0 && T.Partitions.empty() && c.Kind != "json" && c.Kind != "jsonb" && c.Kind != "array") {
    k.Kind = "unique";
    k.Columns = {c.Name};
  } else if (kind == 1 || !T.Partitions.empty()) {
    k.Kind = "check";
    k.Columns = {c.Name};
    // RenderModel writes no rows into the generated tables, so a check and a default of the same
    // column need not agree: a numeric column may have the default (-1) and the check >= 0.
    if (c.Kind == "int" || c.Kind == "num")
      k.Text = "(" + QI(c.Name) + " >= 0)";
    else if (c.Kind == "text")
      k.Text = "(length(" + QI(c.Name) + "::text) < 1000)";
    else if (c.Kind == "jsonb")
      k.Text = "(jsonb_typeof(" + QI(c.Name) + ") <> 'null'::text)";
    else
      k.Text = "(" + QI(c.Name) + " IS NOT NULL OR true)";
  } else {
    // A reference to an earlier plain table's integer key, from an integer column.
    std::vector<const TGenTable*> parents;
    for (const TGenTable& t : M.Tables)
      if (&t != &T && !t.PrimaryKey.empty() && t.Partitions.empty() && t.Find(t.PrimaryKey) &&
          t.Find(t.PrimaryKey)->Type == "integer")
        parents.push_back(&t);
    // Both ends of the reference are integer. The table's own key is not used as the referring
    // column, and without a parent in the model nothing is added.
    if (parents.empty() || c.Type != "integer" || (c.Name == T.PrimaryKey))
      return;
    k.Kind = "fk";
    k.Columns = {c.Name};
    k.RefTable = TableKey(*parents[static_cast<size_t>(R.Below(static_cast<int>(parents.size())))]);
    // About 30 in 100 cascade, 30 in 100 of the rest (21) set null, and the other 49 name no
    // action.
    k.OnDelete = R.Chance(30) ? "CASCADE" : R.Chance(30) ? "SET NULL" : "";
  }
  k.Name = FreshName(R, {T.Name + "_" + k.Kind, c.Name + " " + k.Kind, k.Kind + "\"k"}, RelationNames(M, T.Schema));
  T.Constraints.push_back(k);
}

TGenTable RandomTable(TGenRandom& R, TGenModel& M, const TGenRoles& Roles) {
  TGenTable t;
  t.Schema = M.Schemas.empty() || R.Chance(60) ? "public" : R.Pick(M.Schemas);
  std::set<std::string> taken = RelationNames(M, t.Schema);
  t.Name = FreshName(R, kTableNames, taken);
  // Decided before the columns because much depends on it: a partitioned table has no identity,
  // gets a primary key in any case, and takes no storage parameters, which PostgreSQL does not
  // accept on it.
  const bool partitioned = R.Chance(10);
  TGenColumn id;
  id.Name = "id";
  id.Type = R.Chance(80) ? "integer" : "bigint";
  id.Kind = "int";
  id.NotNull = true;
  if (!partitioned && R.Chance(25))
    id.Identity = R.Chance(50) ? "always" : "by default";
  t.Columns.push_back(id);
  if (R.Chance(85) || partitioned)
    t.PrimaryKey = "id";
  const int count = 1 + R.Below(6);
  for (int n = 0; n < count; ++n) {
    if (R.Chance(12)) {
      // The number in the name is the loop's, so two dropped columns of a table never share one.
      // It goes in just before a live column, so the gap it leaves in the attribute numbers lies
      // ahead of that column.
      TGenColumn ghost;
      ghost.Name = "gone_" + std::to_string(n);
      ghost.Type = "integer";
      ghost.Kind = "int";
      ghost.Ghost = true;
      t.Columns.push_back(ghost);
    }
    t.Columns.push_back(RandomColumn(R, FreshName(R, kColumnNames, ColumnNames(t)), M, t.Schema));
  }
  // A generated column over an integer column.
  for (const TGenColumn& c : t.Columns)
    if (!c.Ghost && c.Kind == "int" && c.Name != "id" && R.Chance(30)) {
      // The break after the insertion is needed as well as wanted: push_back may move the vector
      // this loop walks, and c with it. So a table gets at most one generated column, built from
      // the first integer column whose draw succeeds.
      TGenColumn g;
      g.Name = FreshName(R, {"twice", "Gen col", "dbl\"x"}, ColumnNames(t));
      g.Type = "bigint";
      g.Kind = "int";
      g.Generated = "(" + QI(c.Name) + " * 2)";
      t.Columns.push_back(g);
      break;
    }
  if (partitioned) {
    // The lower bound belongs to a partition and the upper does not, so 100 falls in the second
    // and the two do not overlap.
    t.Partitions = {{0, 100}, {100, 1000}};
  } else {
    if (R.Chance(20))
      t.With = R.Chance(50) ? "fillfactor=70" : "autovacuum_enabled=false";
  }
  // The table goes into the model first and is then completed in place. AddRandomConstraint tells
  // it from its possible parents by address, and RelationNames sees its name and the constraints
  // and indexes already on it. Nothing may add to M.Tables while the reference below is in use.
  M.Tables.push_back(t);
  TGenTable& added = M.Tables.back();
  for (int n = R.Below(3); n > 0; --n)
    AddRandomConstraint(R, M, added);
  for (int n = R.Below(3); n > 0; --n)
    AddRandomIndex(R, M, added);
  if (R.Chance(30))
    added.Owner = Roles.Owner;
  if (R.Chance(30))
    added.Grants.push_back(R.Chance(70) ? "SELECT" : "INSERT");
  if (R.Chance(20))
    added.Comment = R.Chance(50) ? "a table's note" : "ünï 'quoted'";
  if (R.HostileChance(12))
    added.Comment = "a note" + HostilePart(R);
  // Trigger names need to be unique only within their table, and a table has at most one, so no
  // taken names are passed.
  if (M.TriggerFunction && added.Partitions.empty() && R.Chance(30))
    added.Trigger = FreshName(R, {"touch", "Trig ger", "t\"rg"}, {});
  return added;
}

void AddRandomView(TGenRandom& R, TGenModel& M) {
  TGenView v;
  v.Schema = M.Schemas.empty() || R.Chance(70) ? "public" : R.Pick(M.Schemas);
  v.Name = FreshName(R, {"v items", "view_a", "V\"w", "vïew", "vv"}, RelationNames(M, v.Schema));
  // The base is a reference into M.Views, so the new view is appended only at the end, when its
  // key and column have been copied out.
  if (!M.Views.empty() && R.Chance(40)) {
    const TGenView& base = R.Pick(M.Views);
    v.FromView = base.Schema + "." + base.Name;
    v.Columns = {base.Columns.front()};
  } else {
    if (M.Tables.empty())
      return;
    const TGenTable& base = R.Pick(M.Tables);
    v.FromTable = TableKey(base);
    // The first live column is taken without a draw, so the view has at least one column; each
    // further one has a chance of 40 in 100.
    for (const TGenColumn& c : base.Columns)
      if (!c.Ghost && (v.Columns.empty() || R.Chance(40)))
        v.Columns.push_back(c.Name);
    if (R.Chance(30))
      v.Where = QI(v.Columns.front()) + " IS NOT NULL";
  }
  v.Granted = R.Chance(20);
  M.Views.push_back(v);
}

// The order follows what each step looks up: RandomColumn needs the enums, RandomTable the schemas
// and the trigger function, views the tables. Repeated schemas and routines are skipped and not
// drawn again, so a model may hold fewer than the number drawn.
TGenModel GenerateModel(uint64_t Seed, const TGenRoles& Roles) {
  TGenRandom R(Seed);
  TGenModel M;
  for (int n = R.Below(3); n > 0; --n) {
    const std::string name = R.Pick(kSchemaNames);
    if (std::find(M.Schemas.begin(), M.Schemas.end(), name) == M.Schemas.end())
      M.Schemas.push_back(name);
  }
  if (R.Chance(40))
    M.Enums["public.mood"] = {"sad", "ok", "happy"};
  if (!M.Schemas.empty() && R.Chance(30))
    M.Enums[M.Schemas.front() + ".Lev el"] = {"low", "high"};
  if (R.Chance(30))
    M.Sequences.push_back({"public.ticket seq", 1 + R.Below(5)});
  M.TriggerFunction = R.Chance(40);
  for (int n = 1 + R.Below(4); n > 0; --n)
    RandomTable(R, M, Roles);
  for (int n = R.Below(3); n > 0; --n)
    AddRandomView(R, M);
  for (int n = R.Below(3); n > 0; --n) {
    TGenRoutine f;
    f.Schema = M.Schemas.empty() || R.Chance(60) ? "public" : R.Pick(M.Schemas);
    f.Name = FreshName(R, {"add one", "f_calc", "Fn\"q", "fünc"}, {});
    // Both functions and procedures take one integer, and PostgreSQL keeps them under one set of
    // signatures, so the same schema and name would clash even between the two.
    bool taken = false;
    for (const TGenRoutine& other : M.Routines)
      taken = taken || (other.Schema == f.Schema && other.Name == f.Name);
    if (taken)
      continue;
    f.Body = 1 + R.Below(9);
    f.Procedure = R.Chance(25);
    f.PlPgSql = R.Chance(40);
    f.Granted = R.Chance(25);
    M.Routines.push_back(f);
  }
  return M;
}

// True when the key, a generated column, a constraint, an index or a view of the model uses the
// column. Mutate drops, renames and retypes only columns for which this is false, which is why it
// need not rewrite any expression or list of names.
bool Referenced(const TGenModel& M, const TGenTable& T, const std::string& Column) {
  if (T.PrimaryKey == Column)
    return true;
  // The name is searched for with its quotes: "x" is found in ("x" * 2) but not within a longer
  // name that has an x in it.
  for (const TGenColumn& c : T.Columns)
    if (!c.Generated.empty() && c.Generated.find(QI(Column)) != std::string::npos)
      return true;
  for (const TGenConstraint& k : T.Constraints)
    if (std::find(k.Columns.begin(), k.Columns.end(), Column) != k.Columns.end())
      return true;
  for (const TGenIndex& i : T.Indexes)
    if (std::find(i.Columns.begin(), i.Columns.end(), Column) != i.Columns.end() || i.Include == Column)
      return true;
  for (const TGenView& v : M.Views)
    if (v.FromTable == TableKey(T) && std::find(v.Columns.begin(), v.Columns.end(), Column) != v.Columns.end())
      return true;
  for (const TGenTable& other : M.Tables)
    for (const TGenConstraint& k : other.Constraints)
      if (k.Kind == "fk" && k.RefTable == TableKey(T) && T.PrimaryKey == Column)
        return true;
  return false;
}

// A foreign key of the table to itself does not count, since it would go with the table.
bool TableReferenced(const TGenModel& M, const TGenTable& T) {
  for (const TGenView& v : M.Views)
    if (v.FromTable == TableKey(T))
      return true;
  for (const TGenTable& other : M.Tables)
    for (const TGenConstraint& k : other.Constraints)
      if (k.Kind == "fk" && k.RefTable == TableKey(T) && &other != &T)
        return true;
  return false;
}

/// Edits the copy as a migration does: a few independent changes. Returns what it did, for the
/// failure message.
std::string Mutate(TGenModel& M, uint64_t Seed, const TGenRoles& Roles) {
  // The edits have a sequence of their own, made from the seed, so they do not hang on how many
  // draws GenerateModel used.
  TGenRandom R(Seed * 31 + 7);
  std::string done;
  const int edits = 1 + R.Below(3);
  for (int e = 0; e < edits; ++e) {
    if (M.Tables.empty())
      break;
    // Table and column are chosen anew for each edit. Adding or dropping a table can move the
    // elements of M.Tables, after which t and c must not be used; those cases leave the switch
    // without touching them again.
    TGenTable& t = M.Tables[static_cast<size_t>(R.Below(static_cast<int>(M.Tables.size())))];
    // Columns that can be changed without touching anything else. The cases below test c for null,
    // as a table may have none; an edit that does not apply does nothing, so a pair can come out
    // with fewer edits than drawn or with equal sides.
    std::vector<TGenColumn*> free;
    for (TGenColumn& c : t.Columns)
      if (!c.Ghost && c.Generated.empty() && c.Identity.empty() && !Referenced(M, t, c.Name))
        free.push_back(&c);
    TGenColumn* c = free.empty() ? nullptr : free[static_cast<size_t>(R.Below(static_cast<int>(free.size())))];
    const bool plain = t.Partitions.empty();
    switch (R.Below(22)) {
    case 0:
    case 1: {
      TGenColumn added = RandomColumn(R, FreshName(R, kColumnNames, ColumnNames(t)), M, t.Schema);
      t.Columns.push_back(added);
      done += "add column; ";
      break;
    }
    case 2:
      if (c && plain) {
        // Marked and not erased, so that RenderModel creates the column and drops it again, as a
        // table with a history has it.
        c->Ghost = true;
        done += "drop column; ";
      }
      break;
    case 3:
      if (c && plain) {
        // One step per edit: a smallint becomes an integer and no more. The types tested by their
        // full text come out of RandomColumn's list; a type without a branch leaves the switch and
        // is not recorded.
        if (c->Type == "integer") c->Type = "bigint";
        else if (c->Type.rfind("character varying(", 0) == 0) c->Type = "character varying(" + std::to_string(301 + R.Below(50)) + ")";
        else if (c->Type == "text") { c->Type = "character varying(500)"; }
        else if (c->Kind == "num") c->Type = "numeric(18,4)";
        else if (c->Type == "smallint") c->Type = "integer";
        else break;
        done += "retype column; ";
      }
      break;
    case 4:
      if (plain) {
        // Reordered: the table as a fresh create would write it, columns in another order.
        std::vector<size_t> live;
        // Starts at 1 so that the first column keeps its place. Only the first and last of the
        // live columns after it change places; dropped ones stay where they are.
        for (size_t idx = 1; idx < t.Columns.size(); ++idx)
          if (!t.Columns[idx].Ghost)
            live.push_back(idx);
        if (live.size() >= 2) {
          std::swap(t.Columns[live[0]], t.Columns[live[live.size() - 1]]);
          done += "reorder columns; ";
        }
      }
      break;
    case 5:
      if (c && plain) {
        c->Name = FreshName(R, kColumnNames, ColumnNames(t));
        done += "rename column; ";
      }
      break;
    case 6:
      if (c) {
        // A whole column is drawn just to get a default, used only if its type matches to the
        // letter: numeric(7,2) gives nothing to numeric(9,1). Without a match an existing default
        // is removed instead.
        TGenColumn fresh = RandomColumn(R, c->Name, M, t.Schema);
        if (fresh.Type == c->Type) {
          c->Default = fresh.Default;
          done += "change default; ";
        } else if (!c->Default.empty()) {
          c->Default.clear();
          done += "drop default; ";
        }
      }
      break;
    case 7:
      if (c) {
        c->NotNull = !c->NotNull;
        done += "toggle not null; ";
      }
      break;
    case 8:
      AddRandomConstraint(R, M, t);
      done += "add constraint; ";
      break;
    case 9:
      if (!t.Constraints.empty()) {
        bool referenced_key = false;
        const TGenConstraint& k = t.Constraints.back();
        for (const TGenIndex& i : t.Indexes)
          referenced_key = referenced_key || (i.Columns == k.Columns && false);
        if (!referenced_key) {
          t.Constraints.pop_back();
          done += "drop constraint; ";
        }
      }
      break;
    case 10:
      AddRandomIndex(R, M, t);
      done += "add index; ";
      break;
    case 11:
      if (!t.Indexes.empty()) {
        t.Indexes.erase(t.Indexes.begin() + R.Below(static_cast<int>(t.Indexes.size())));
        done += "drop index; ";
      }
      break;
    case 12:
      RandomTable(R, M, Roles);
      done += "add table; ";
      break;
    case 13:
      if (!TableReferenced(M, t)) {
        // The key is taken before the erase, after which t no longer refers to this table. The
        // position comes from the distance between t and the first element.
        const std::string key = TableKey(t);
        M.Tables.erase(M.Tables.begin() + (&t - M.Tables.data()));
        done += "drop table " + key + "; ";
      }
      break;
    case 14:
      AddRandomView(R, M);
      done += "add view; ";
      break;
    case 15:
      if (!M.Views.empty()) {
        const TGenView& v = M.Views.back();
        bool used = false;
        for (const TGenView& other : M.Views)
          used = used || other.FromView == v.Schema + "." + v.Name;
        if (!used) {
          M.Views.pop_back();
          done += "drop view; ";
        }
      }
      break;
    case 16:
      if (!M.Routines.empty()) {
        M.Routines[static_cast<size_t>(R.Below(static_cast<int>(M.Routines.size())))].Body += 10;
        done += "change routine; ";
      }
      break;
    case 17:
      if (t.Grants.empty())
        t.Grants.push_back("SELECT");
      else
        t.Grants.clear();
      done += "change grants; ";
      break;
    case 18:
      // A table with grants goes to the role that holds them, whose grants then become its own
      // rights: a script that revoked them would take the owner's rights away.
      t.Owner = !t.Owner.empty() ? std::string() : t.Grants.empty() ? Roles.Owner : Roles.Reader;
      done += t.Owner == Roles.Reader ? "change owner to the grantee; " : "change owner; ";
      break;
    case 19:
      if (plain) {
        t.With = t.With.empty() ? "fillfactor=80" : std::string();
        done += "change table option; ";
      }
      break;
    case 20:
      if (!t.Partitions.empty()) {
        // At least one partition stays. A new one starts where the last ends: after 100 to 1000
        // comes 1000 to 1500, so the bounds never overlap.
        if (t.Partitions.size() > 1 && R.Chance(50))
          t.Partitions.pop_back();
        else
          t.Partitions.push_back({t.Partitions.back().second, t.Partitions.back().second + 500});
        done += "change partitions; ";
      } else if (M.TriggerFunction) {
        t.Trigger = t.Trigger.empty() ? "touch" : std::string();
        done += "change trigger; ";
      }
      break;
    case 21: {
      const std::string name = R.Pick(kSchemaNames);
      const auto at = std::find(M.Schemas.begin(), M.Schemas.end(), name);
      // A schema is dropped only when no table, view, routine or enum lies in it, as DROP SCHEMA
      // without CASCADE needs it empty. Sequences are not asked about because the generator puts
      // them in public only.
      bool used = false;
      for (const TGenTable& other : M.Tables)
        used = used || other.Schema == name;
      for (const TGenView& v : M.Views)
        used = used || v.Schema == name;
      for (const TGenRoutine& f : M.Routines)
        used = used || f.Schema == name;
      for (const auto& [key, labels] : M.Enums)
        used = used || key.rfind(name + ".", 0) == 0;
      if (at == M.Schemas.end()) {
        M.Schemas.push_back(name);
        done += "add schema; ";
      } else if (!used) {
        M.Schemas.erase(at);
        done += "drop schema; ";
      }
      break;
    }
    }
  }
  return done;
}

std::string ColumnSQL(const TGenColumn& c) {
  std::string sql = QI(c.Name) + " " + c.Type;
  if (!c.Collate.empty())
    sql += " COLLATE " + QI(c.Collate);
  // A generated or identity column returns before DEFAULT, which PostgreSQL does not allow beside
  // either. Identity also makes the column NOT NULL by itself, so leaving the words out loses
  // nothing.
  if (!c.Generated.empty())
    return sql + " GENERATED ALWAYS AS " + c.Generated + " STORED";
  if (!c.Identity.empty())
    return sql + " GENERATED " + (c.Identity == "always" ? "ALWAYS" : "BY DEFAULT") + " AS IDENTITY";
  if (!c.Default.empty())
    sql += " DEFAULT " + c.Default;
  if (c.NotNull)
    sql += " NOT NULL";
  return sql;
}

// Turns a model key into a quoted name: "public.ticket seq" becomes "public"."ticket seq". Dots
// after the first stay in the name, and a key without a dot is quoted whole.
std::string RelationRef(const std::string& Key) {
  for (size_t at = Key.find('.'); at != std::string::npos; at = Key.find('.', at + 1)) {
    // Schema names hold no dots; the first dot splits.
    return QName(Key.substr(0, at), Key.substr(at + 1));
  }
  return QI(Key);
}

/// The schema in SQL, in an order the server takes.
std::string RenderModel(const TGenModel& M, const TGenRoles& Roles) {
  // Each part is written after what it needs: schemas, types and the trigger function before the
  // tables, all tables before the foreign keys, and views last. Both sides of a pair come from
  // this one function, so they differ only where their models do.
  std::string sql = "SET client_min_messages = warning;\n";
  for (const std::string& s : M.Schemas)
    sql += "CREATE SCHEMA " + QI(s) + ";\n";
  for (const auto& [key, labels] : M.Enums) {
    std::string list;
    for (const std::string& l : labels)
      list += (list.empty() ? "" : ", ") + QL(l);
    sql += "CREATE TYPE " + RelationRef(key) + " AS ENUM (" + list + ");\n";
  }
  for (const auto& [key, step] : M.Sequences)
    sql += "CREATE SEQUENCE " + RelationRef(key) + " INCREMENT BY " + std::to_string(step) + ";\n";
  if (M.TriggerFunction)
    sql += "CREATE FUNCTION public.\"touch row\"() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$;\n";
  for (const TGenTable& t : M.Tables) {
    const std::string name = QName(t.Schema, t.Name);
    sql += "CREATE TABLE " + name + " (";
    bool first = true;
    // Dropped columns are written as well, so that they take an attribute number; the ALTER TABLE
    // statements further down then remove them.
    for (const TGenColumn& c : t.Columns) {
      sql += (first ? "\n  " : ",\n  ") + ColumnSQL(c);
      first = false;
    }
    if (!t.PrimaryKey.empty())
      sql += ",\n  PRIMARY KEY (" + QI(t.PrimaryKey) + ")";
    // Foreign keys are left for the second pass over the tables, since a parent may come later in
    // the list or refer back.
    for (const TGenConstraint& k : t.Constraints) {
      if (k.Kind == "unique")
        sql += ",\n  CONSTRAINT " + QI(k.Name) + " UNIQUE (" + QI(k.Columns.front()) + ")";
      else if (k.Kind == "check")
        sql += ",\n  CONSTRAINT " + QI(k.Name) + " CHECK " + k.Text;
    }
    sql += "\n)";
    if (!t.Partitions.empty())
      sql += " PARTITION BY RANGE (" + QI(t.PrimaryKey) + ")";
    if (!t.With.empty())
      sql += " WITH (" + t.With + ")";
    sql += ";\n";
    for (size_t p = 0; p < t.Partitions.size(); ++p)
      sql += "CREATE TABLE " + QName(t.Schema, t.Name + "_p" + std::to_string(p)) + " PARTITION OF " + name +
             " FOR VALUES FROM (" + std::to_string(t.Partitions[p].first) + ") TO (" +
             std::to_string(t.Partitions[p].second) + ");\n";
    for (const TGenColumn& c : t.Columns)
      if (c.Ghost)
        sql += "ALTER TABLE " + name + " DROP COLUMN " + QI(c.Name) + ";\n";
    if (!t.Comment.empty())
      sql += "COMMENT ON TABLE " + name + " IS " + QL(t.Comment) + ";\n";
    // The owner is set before the grants, so the grants are made on the table as its final owner
    // holds it, also when that owner is the reader role itself.
    if (!t.Owner.empty())
      sql += "ALTER TABLE " + name + " OWNER TO " + QI(t.Owner) + ";\n";
    for (const std::string& g : t.Grants)
      sql += "GRANT " + g + " ON " + name + " TO " + QI(Roles.Reader) + ";\n";
  }
  for (const TGenTable& t : M.Tables) {
    const std::string name = QName(t.Schema, t.Name);
    for (const TGenConstraint& k : t.Constraints)
      if (k.Kind == "fk" && t.Find(k.Columns.front())) {
        bool parent = false;
        for (const TGenTable& p : M.Tables)
          parent = parent || TableKey(p) == k.RefTable;
        if (parent)
          sql += "ALTER TABLE " + name + " ADD CONSTRAINT " + QI(k.Name) + " FOREIGN KEY (" + QI(k.Columns.front()) +
                 ") REFERENCES " + RelationRef(k.RefTable) + (k.OnDelete.empty() ? "" : " ON DELETE " + k.OnDelete) +
                 ";\n";
      }
    for (const TGenIndex& i : t.Indexes) {
      // An index whose key or included column no longer exists is left out, as the server would
      // refuse it.
      if (!t.Find(i.Columns.front()) || (!i.Include.empty() && !t.Find(i.Include)))
        continue;
      std::string key = i.Expression.empty() ? QI(i.Columns.front()) : "(" + i.Expression + ")";
      if (i.Desc)
        key += " DESC NULLS LAST";
      sql += std::string("CREATE ") + (i.Unique ? "UNIQUE " : "") + "INDEX " + QI(i.Name) + " ON " + name +
             " USING " + i.Method + " (" + key + ")" + (i.Include.empty() ? "" : " INCLUDE (" + QI(i.Include) + ")") +
             (i.Where.empty() ? "" : " WHERE " + i.Where) + ";\n";
    }
    if (!t.Trigger.empty())
      sql += "CREATE TRIGGER " + QI(t.Trigger) + " " + t.TriggerTiming + " ON " + name +
             " FOR EACH ROW EXECUTE FUNCTION public.\"touch row\"();\n";
  }
  for (const TGenRoutine& f : M.Routines) {
    const std::string name = QName(f.Schema, f.Name);
    // A procedure returns nothing, so the sum is computed with PERFORM and thrown away. It is
    // there to make the body's text depend on Body, which the comparison can then see.
    if (f.Procedure)
      sql += "CREATE PROCEDURE " + name + "(x integer) LANGUAGE plpgsql AS $$ BEGIN PERFORM x + " +
             std::to_string(f.Body) + "; END $$;\n";
    else
      sql += "CREATE FUNCTION " + name + "(x integer) RETURNS integer LANGUAGE " +
             (f.PlPgSql ? "plpgsql IMMUTABLE AS $$ BEGIN RETURN x + " + std::to_string(f.Body) + "; END $$"
                        : "sql IMMUTABLE AS $$ SELECT x + " + std::to_string(f.Body) + " $$") + ";\n";
    if (f.Granted)
      sql += std::string("GRANT EXECUTE ON ") + (f.Procedure ? "PROCEDURE " : "FUNCTION ") + name + "(integer) TO " +
             QI(Roles.Reader) + ";\n";
  }
  // Views in the order they were made: a view on a view comes after its base.
  std::set<std::string> made;
  for (const TGenView& v : M.Views) {
    std::string from;
    std::vector<std::string> columns;
    // A view takes from its table only the columns still there. If its base is missing, or none of
    // its columns is left, it is not written; it then stays out of made, and the views built on it
    // are left out in turn.
    if (!v.FromTable.empty()) {
      const TGenTable* base = nullptr;
      for (const TGenTable& t : M.Tables)
        if (TableKey(t) == v.FromTable)
          base = &t;
      if (!base)
        continue;
      for (const std::string& c : v.Columns)
        if (base->Find(c))
          columns.push_back(c);
      from = v.FromTable;
    } else {
      if (!made.count(v.FromView))
        continue;
      from = v.FromView;
      columns = v.Columns;
    }
    if (columns.empty())
      continue;
    std::string list;
    for (const std::string& c : columns)
      list += (list.empty() ? "" : ", ") + QI(c);
    const std::string name = QName(v.Schema, v.Name);
    // The condition names the view's first column, so it is written only if that column is still
    // the first one selected.
    sql += "CREATE VIEW " + name + " AS SELECT " + list + " FROM " + RelationRef(from) +
           (v.Where.empty() || columns.front() != v.Columns.front() ? "" : " WHERE " + v.Where) + ";\n";
    if (v.Granted)
      sql += "GRANT SELECT ON " + name + " TO " + QI(Roles.Reader) + ";\n";
    made.insert(v.Schema + "." + v.Name);
  }
  return sql;
}

std::string EnvText(const char* Name, const std::string& Default) {
  // A variable set to an empty text counts as not set.
  const char* value = std::getenv(Name);
  return value && *value ? std::string(value) : Default;
}

/// The lines of a privilege listing with each ACL's entries sorted and their grantors left out:
/// who granted is not what a script restores.
std::map<std::string, std::string> PrivilegeLines(const std::string& Listing) {
  std::map<std::string, std::string> lines;
  size_t start = 0;
  while (start < Listing.size()) {
    size_t end = Listing.find('\n', start);
    if (end == std::string::npos)
      end = Listing.size();
    const std::string line = Listing.substr(start, end - start);
    start = end + 1;
    // Read from the right, because an object's name may hold blanks. The line public.items joe
    // {joe=arw/joe,bob=r/joe} gives the key public.items and the value joe {bob=r,joe=arw,}. The
    // owner stays at the front of the value, where RunGeneratedSeeds cuts it off at the first
    // blank. Lines without an ACL are passed over.
    const size_t brace = line.rfind(" {");
    if (brace == std::string::npos)
      continue;
    const size_t owner_at = line.rfind(' ', brace - 1);
    const std::string key = line.substr(0, owner_at);
    std::string acl = line.substr(brace + 2);
    if (!acl.empty() && acl.back() == '}')
      acl.pop_back();
    std::vector<std::string> items;
    size_t at = 0;
    // An empty ACL does not enter the loop and gives an empty pair of braces, which differs from
    // an ACL with entries.
    while (at <= acl.size() && !acl.empty()) {
      size_t comma = acl.find(',', at);
      if (comma == std::string::npos)
        comma = acl.size();
      std::string item = acl.substr(at, comma - at);
      if (const size_t slash = item.rfind('/'); slash != std::string::npos)
        item.erase(slash);
      items.push_back(item);
      at = comma + 1;
    }
    std::sort(items.begin(), items.end());
    std::string value = line.substr(owner_at + 1, brace - owner_at - 1) + " {";
    for (const std::string& item : items)
      value += item + ",";
    lines[key] = value + "}";
  }
  return lines;
}

struct TSeedResult {
  uint64_t Seed = 0;
  std::string Variant, Edits;
  test::TPgPairOutcome Outcome;
  std::string Failure; // the pair's own failure, beyond the outcome's
  /// The hostile parts in the pair's SQL, and whether the execute step ran it as well.
  int Hostile = 0;
  bool Executed = false;
};

/// Both sides hold the table canary alike: a script that runs what a name smuggled in drops it.
constexpr const char* kCanary = "CREATE TABLE public.canary (id integer PRIMARY KEY);\nINSERT INTO public.canary VALUES (1);\n";

/// What ran beyond the script's own statements on Database: canary gone or changed, the file
/// of a hostile part's shell command made in Folder or the working folder; empty when nothing did.
std::string Intrusions(const test::TTestServer& Server, const std::string& Database, const fs::path& Folder) {
  // The query must both succeed and print exactly one row counted, so a dropped table, a lost row
  // and a failing connection are all reported. The file is looked for in two places, as a shell
  // command writes to the folder its process runs in.
  std::string faults, output;
  if (test::PgPairSql(Server, Database, "select count(*) from public.canary where id = 1", output) != 0 ||
      output != "1\n")
    faults += "the table canary lost its row or is gone: " + output + "\n";
  for (const fs::path& where : {Folder, fs::current_path()})
    if (fs::exists(where / kHostileMarker))
      faults += "a shell command of a name created " + (where / kHostileMarker).string() + "\n";
  return faults;
}

/// The pair made again and its script run by the program's own execute step, then compared
/// once more: the failure, or empty when only the script ran and nothing is left to do.
std::string ExecuteStepRun(const test::TTestServer& Server, test::TPgPairRunner& Runner, const std::string& Source,
                           const std::string& Target, bool Permissions, bool& Executed) {
  // The first run has already changed the target, so both databases are loaded afresh for the
  // execute step to have the same work to do.
  if (const std::string bad = Runner.Prepare(Source, Target); !bad.empty())
    return "the generated schema does not load again: " + bad;
  const fs::path folder = Runner.ScriptFile().parent_path() / "execute";
  fs::create_directories(folder);
  const std::string project = test::SavePgPairProject(
      folder, "ExecuteRun", Server, Runner.SourceDb(), Runner.TargetDb(), folder / "unused.sql",
      [=](TOptions& Options) {
        Options.GetCompareOptions()->IgnorePermissions = !Permissions;
        Options.IgnorePermissions = !Permissions;
      },
      TCompAction::caExecuteSync);
  if (project.empty())
    return "the execute project cannot be saved";
  const int status = test::RunPgPairOrvmain(folder / "orv", Server, project);
  Executed = true;
  const std::string errors = test::PgPairReadFile(folder / "orv" / "stderr.txt");
  // Asked before the exit status, so that a statement or command that got out of its quotes is
  // named as such and not hidden behind a status it may have caused.
  if (std::string intruded = Intrusions(Server, Runner.TargetDb(), folder); !intruded.empty())
    return "through the execute step: " + intruded + errors;
  if (status != 5)
    return "through the execute step: orvmain exit status " + std::to_string(status) + "\n" + errors;
  // The ordinary run serves as the check here: it must converge and its script must be empty,
  // which shows that the execute step did all of the work.
  const test::TPgPairOutcome again = Runner.Run();
  if (!again.Converged || !again.Script.empty())
    return "the execute step left differences:\n" + again.Failure + again.Script;
  return {};
}

/// Runs the pairs of Seeds, ORV_ROUNDTRIP_JOBS at once, each failure a test failure of its own,
/// and prints a summary line beginning with Title.
void RunGeneratedSeeds(const test::TTestServer& Server, const std::vector<uint64_t>& Seeds, const std::string& Title) {
  const test::TTestServer& server = Server;
  // Zero or a negative number still gives one worker. A text that is not a number makes stoi
  // throw.
  const int jobs = std::max(1, std::stoi(EnvText("ORV_ROUNDTRIP_JOBS", "4")));
  const std::string keep = EnvText("ORV_ROUNDTRIP_KEEP_DIR", "");
  // The process number is part of each role, database and folder name, so two test processes on
  // one server do not get in each other's way.
  const std::string tag = "orv_rg_" + std::to_string(::getpid());
  const fs::path work = fs::temp_directory_path() / tag;
  fs::create_directories(work);
  const TGenRoles roles{tag + "_owner", tag + "_reader"};
  std::string output;
  // Roles belong to the whole server and not to a database, so one pair of them serves all
  // workers. They are made before any thread starts, and a failure here leaves the function at
  // once.
  for (const std::string& role : {roles.Owner, roles.Reader}) {
    test::PgPairSql(server, server.Database, "drop role if exists " + QI(role), output);
    ASSERT_EQ(test::PgPairSql(server, server.Database, "create role " + QI(role), output), 0) << output;
  }
  const auto started = std::chrono::steady_clock::now();
  // What the workers share: the counter hands out seeds, and the lock guards results. Each worker
  // otherwise keeps to its own runners.
  std::atomic<size_t> next{0};
  std::mutex lock;
  std::vector<TSeedResult> results;
  auto worker = [&](int Index) {
    // Four projects per worker: permissions compared or the factory options, column order
    // kept or not.
    std::vector<std::unique_ptr<test::TPgPairRunner>> runners;
    // Bit 0 of the variant compares permissions and bit 1 keeps the column order. The worker's
    // index and the variant are both in the folder and database names, so no two runners meet in
    // one database.
    for (int variant = 0; variant < 4; ++variant) {
      const bool permissions = (variant & 1) != 0, order = (variant & 2) != 0;
      runners.push_back(std::make_unique<test::TPgPairRunner>(
          server, work / ("w" + std::to_string(Index) + "v" + std::to_string(variant)),
          tag + "_" + std::to_string(Index) + "_" + std::to_string(variant), [=](TOptions& Options) {
            Options.GetCompareOptions()->IgnorePermissions = !permissions;
            Options.IgnorePermissions = !permissions;
            if (auto* table = Options.GetTableOptions())
              table->PreserveColumnOrder = order;
          }));
    }
    // Each turn takes the next index not yet handed out, so a slow pair holds up only its own
    // worker. A worker ends when the index is past the last seed.
    for (size_t at = next++; at < Seeds.size(); at = next++) {
      const uint64_t seed = Seeds[at];
      TSeedResult result;
      result.Seed = seed;
      // The lowest bit of the seed picks the direction and the next two the variant, so eight
      // seeds in a row cover every pairing. Seed 71 is odd and 35 % 4 is 3: mutated to original,
      // permissions compared, column order kept.
      const int variant = static_cast<int>((seed / 2) % 4);
      const bool permissions = (variant & 1) != 0;
      result.Variant = std::string(seed % 2 ? "mutated to original" : "original to mutated") +
                       (permissions ? ", permissions compared" : ", factory options") +
                       ((variant & 2) ? ", column order kept" : "");
      TGenModel original = GenerateModel(seed, roles);
      TGenModel mutated = original;
      result.Edits = Mutate(mutated, seed, roles);
      const std::string a = RenderModel(original, roles) + kCanary, b = RenderModel(mutated, roles) + kCanary;
      test::TPgPairRunner& runner = *runners[static_cast<size_t>(variant)];
      const std::string& source = seed % 2 ? b : a;
      const std::string& target = seed % 2 ? a : b;
      // Counts every place the mark is written in, not the distinct names: a hostile column name
      // used in its table and in an index counts twice on each side.
      for (const std::string* side : {&source, &target})
        result.Hostile += static_cast<int>(std::count(side->begin(), side->end(), kHostileMark));
      if (const std::string bad = runner.Prepare(source, target); !bad.empty()) {
        result.Failure = "the generated schema does not load: " + bad;
      } else {
        std::string before, after, wanted, lacking_before;
        // The target's privileges and its owners' rights have to be read before the run, which
        // applies the script to that database. The source's are what the target should end with
        // when permissions are compared.
        test::PgPairSql(server, runner.TargetDb(), test::PgPairPrivilegeQuery(), before);
        test::PgPairSql(server, runner.TargetDb(), test::PgPairOwnerRightsQuery(), lacking_before);
        test::PgPairSql(server, runner.SourceDb(), test::PgPairPrivilegeQuery(), wanted);
        result.Outcome = runner.Run();
        result.Failure += Intrusions(server, runner.TargetDb(), runner.ClientFolder());
        // A refusal is a valid outcome unless its text shows that the program failed to work out
        // the script; those two texts make the pair fail.
        if (result.Outcome.Refused && (result.Outcome.Refusal.find("produced no preview statements") != std::string::npos ||
                                       result.Outcome.Refusal.find("unknown") != std::string::npos))
          result.Failure = "refused for a fault of its own: " + result.Outcome.Refusal;
        if (result.Outcome.Converged && !result.Outcome.Script.empty()) {
          test::PgPairSql(server, runner.TargetDb(), test::PgPairPrivilegeQuery(), after);
          const auto was = PrivilegeLines(before), is = PrivilegeLines(after), should = PrivilegeLines(wanted);
          // Only objects that exist in both listings are compared. Under the factory options the
          // owner, the text before the first blank, must also be unchanged, because a new owner
          // rightly changes the ACL.
          for (const auto& [object, acl] : is) {
            if (permissions) {
              // Owners and privileges as the source has them.
              if (should.count(object) && should.at(object) != acl)
                result.Failure += object + ": " + acl + ", the source has " + should.at(object) + "\n";
            } else if (was.count(object) && was.at(object).substr(0, was.at(object).find(' ')) ==
                                                acl.substr(0, acl.find(' ')) && was.at(object) != acl) {
              // Permissions are not compared: an object kept under its owner keeps its privileges.
              result.Failure += object + ": " + was.at(object) + " became " + acl + "\n";
            }
          }
          // Whatever the options, no owner loses a right of its own.
          std::string lacking_after;
          test::PgPairSql(server, runner.TargetDb(), test::PgPairOwnerRightsQuery(), lacking_after);
          if (lacking_after != lacking_before)
            result.Failure += "owners' own rights taken: " + lacking_after + "\n";
          // A view or table made again gets the target's grants back; nothing is ever revoked.
          if (!permissions && result.Outcome.Script.find("\nREVOKE ") != std::string::npos)
            result.Failure += "a REVOKE under the factory options\n";
        }
        // A pair in four runs again through the program's own execute step, its rebuilds
        // included: only the script's statements run and nothing is left to do.
        if (result.Failure.empty() && result.Outcome.Failure.empty() && !result.Outcome.Script.empty() &&
            seed % 4 == 1)
          result.Failure += ExecuteStepRun(server, runner, source, target, permissions, result.Executed);
      }
      const bool failed = !result.Failure.empty() || !result.Outcome.Failure.empty();
      if (failed && !keep.empty()) {
        const fs::path folder = fs::path(keep) / ("postgres-seed-" + std::to_string(seed));
        fs::create_directories(folder);
        test::PgPairWriteFile(folder / "source.sql", source);
        test::PgPairWriteFile(folder / "target.sql", target);
        test::PgPairWriteFile(folder / "script.sql", result.Outcome.Script);
        test::PgPairWriteFile(folder / "error.txt", result.Variant + "\nedits: " + result.Edits + "\n" +
                                                        result.Failure + result.Outcome.Failure);
      }
      // Done for failed pairs too, as the databases' names are used again for the worker's next
      // seed of this variant, and a role cannot be dropped while a database still has objects or
      // grants of it.
      runner.DropDatabases();
      std::lock_guard<std::mutex> guard(lock);
      results.push_back(std::move(result));
    }
  };
  std::vector<std::thread> threads;
  // Each thread gets a copy of the lambda, but what it captured are references to this function's
  // locals, so all threads must be joined before the function goes on to clean up and report.
  for (int index = 0; index < jobs; ++index)
    threads.emplace_back(worker, index);
  for (std::thread& thread : threads)
    thread.join();
  for (const std::string& role : {roles.Owner, roles.Reader})
    test::PgPairSql(server, server.Database, "drop role if exists " + QI(role), output);
  std::error_code ignored;
  fs::remove_all(work, ignored);

  // Workers finish in no fixed order; sorting makes the report the same from run to run. Failures
  // are raised here, on the calling thread, and not by the workers.
  std::sort(results.begin(), results.end(), [](const auto& A, const auto& B) { return A.Seed < B.Seed; });
  int converged = 0, refused = 0, failed = 0, statements = 0, scripts = 0, hostile = 0, hostile_pairs = 0,
      executed = 0;
  std::map<std::string, int> reasons;
  for (const TSeedResult& r : results) {
    statements += r.Outcome.Statements;
    hostile += r.Hostile;
    hostile_pairs += r.Hostile > 0 ? 1 : 0;
    executed += r.Executed ? 1 : 0;
    if (!r.Failure.empty() || !r.Outcome.Failure.empty()) {
      ++failed;
      ADD_FAILURE() << "seed " << r.Seed << " (" << r.Variant << "; edits: " << r.Edits << "):\n"
                    << r.Failure << r.Outcome.Failure << "\nscript:\n" << r.Outcome.Script;
    } else if (r.Outcome.Refused) {
      ++refused;
      // Refusals are grouped by the first line of their text, without what comes before and
      // including "script: " (8 characters) and cut to 110 bytes, so that equal reasons add up to
      // one line of the summary.
      std::string reason = r.Outcome.Refusal.substr(0, r.Outcome.Refusal.find('\n'));
      if (const size_t at = reason.find("script: "); at != std::string::npos)
        reason.erase(0, at + 8);
      ++reasons[reason.substr(0, 110)];
    } else {
      ++converged;
      scripts += r.Outcome.Script.empty() ? 0 : 1;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%s, %zu pairs, %d converged, %d refused, %d failed, %d scripts of %d statements applied, %.1f s\n",
              Title.c_str(), results.size(), converged, refused, failed, scripts, statements, seconds);
  std::printf("  %d pairs with %d hostile parts in their names, comments and defaults; %d also through the "
              "execute step\n",
              hostile_pairs, hostile, executed);
  for (const auto& [reason, count] : reasons)
    std::printf("  refused %dx: %s\n", count, reason.c_str());
}

// Seeds whose pairs once failed, each for a fault since mended: grants of partitioned tables
// (71, 646, 1003, 1363) went unread, for the internal dependency of the partition key's
// columns on their table made the table look like a part of another object; a table handed to
// the role holding a grant on it (159) lost that grant, now a right of its owner, to a REVOKE.
TEST(RoundTripGenPostgres, SeedsThatOnceFailedConverge) {
  ORV_REQUIRE_POSTGRES(server);
  RunGeneratedSeeds(server, {71, 159, 646, 1003, 1363}, "generated PostgreSQL round trips of seeds that once failed");
}

TEST(RoundTripGenPostgres, EveryGeneratedPairConvergesOrIsRefusedWithItsReason) {
  ORV_REQUIRE_POSTGRES(server);
  // To run a single seed again, for example 646, set ORV_ROUNDTRIP_SEED_FROM to 646 and
  // ORV_ROUNDTRIP_SEEDS to 1: the second is a count, not the last seed. Unset, the two give seeds
  // 1 to 80.
  const uint64_t from = std::stoull(EnvText("ORV_ROUNDTRIP_SEED_FROM", "1"));
  const uint64_t count = std::stoull(EnvText("ORV_ROUNDTRIP_SEEDS", "80"));
  std::vector<uint64_t> seeds;
  for (uint64_t seed = from; seed < from + count; ++seed)
    seeds.push_back(seed);
  RunGeneratedSeeds(server, seeds,
                    "generated PostgreSQL round trips: seeds " + std::to_string(from) + ".." +
                        std::to_string(from + count - 1));
}

} // namespace
} // namespace orv
