// The clean PostgreSQL script on schemas that Debian packages ship: each schema is loaded twice,
// a seeded mutation generator edits one copy the way real migrations do, and every pair (both
// directions, column order preserved or not) either converges after its script runs with psql in
// one transaction, or is refused with a message that names the object and the reason, as listed
// here. A script that fails to apply or leaves differences fails the test.

#include "pg_live_round_trip.h"

#include "support/corpus.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

// One package schema of the corpus. Key becomes part of database and role names that are written
// unquoted into SQL, and of the test's name, so it must stay lower-case letters, digits or
// underscores and be unique in kSchemas.
struct TCorpusSchema {
  const char* Key;
  const char* Package;
  /// Files in load order; a name ending in "*-create.sql" stands for every such file of its
  /// folder, "standard-create.sql" first.
  std::vector<const char*> Files;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; without
// it the output would show the struct's raw bytes.
void PrintTo(const TCorpusSchema& Schema, std::ostream* Out) { *Out << Schema.Key; }

const std::vector<TCorpusSchema> kSchemas = {
    {"freeradius", "freeradius-config", {"etc/freeradius/3.0/mods-config/sql/main/postgresql/schema.sql"}},
    {"ejabberd", "ejabberd", {"usr/share/ejabberd/sql/pg.sql"}},
    {"kamailio", "kamailio-postgres-modules", {"usr/share/kamailio/postgres/*-create.sql"}},
    {"rt4", "request-tracker4", {"usr/share/request-tracker4/etc/schema.Pg"}},
    {"zabbix", "zabbix-server-pgsql", {"usr/share/zabbix-server-pgsql/schema.sql.gz"}},
};

/// A small generator of our own, so that the same seed gives the same edits on every machine.
class TSeeded {
public:
  // The + 1 gives seed 0 the state 1. A state of 0 would stay 0 forever, because Next only shifts
  // and xors it.
  explicit TSeeded(uint64_t Seed) : FState(Seed * 2654435761u + 1) {}
  uint64_t Next() {
    FState ^= FState << 13;
    FState ^= FState >> 7;
    FState ^= FState << 17;
    return FState;
  }
  // Returns an index in 0..N-1. For N == 0 it returns 0 without dividing and without advancing the
  // state, so a caller must check for an empty list itself before indexing.
  size_t Below(size_t N) { return N == 0 ? 0 : static_cast<size_t>(Next() % N); }

private:
  uint64_t FState;
};

struct TColumnInfo {
  std::string Name, Type;
  int Position = 0;
  // InKey is wider than its name: it is set for a column that is part of an index or of a
  // constraint of its table, check constraints included. Serial means that the default calls
  // nextval.
  bool NotNull = false, HasDefault = false, InKey = false, Serial = false;
};

struct TTableInfo {
  std::string Name;
  std::vector<TColumnInfo> Columns;
  std::string PrimaryKey, PrimaryKeyType; // single-column integer keys only
  // Referenced is set when a foreign key points at the table, also one of its own. HasViewReader
  // is also set for tables with a user trigger, so it really means that column edits must avoid
  // the table.
  bool Referenced = false, HasViewReader = false;
  std::vector<std::string> PlainIndexes, ForeignKeys, Uniques;
};

std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty())
      lines.push_back(line);
  return lines;
}

// Splits a row of psql's unaligned output at the bars. The last field is pushed even when empty,
// so "t|t_a_key|u|" gives four fields and f[3] exists for a unique constraint that has no
// referenced table.
std::vector<std::string> Fields(const std::string& Line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : Line) {
    if (c == '|') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

// Quotes an SQL identifier, which keeps its case and lets reserved words pass. An embedded quote
// is doubled: a"b becomes "a""b".
std::string Q(const std::string& Name) {
  std::string out = "\"";
  for (char c : Name)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

/// The tables of the public schema with what the generator needs to know, in name order.
std::vector<TTableInfo> ReadCatalog(const test::TTestServer& Server, const std::string& Database) {
  // -A and -t leave only bar-separated rows, with no header or row count that Fields would take
  // for data. A failing psql throws with its output, so no edits are generated from a partial
  // catalog.
  auto query = [&](const std::string& SQL) {
    std::string output;
    if (test::RunPsql(Server, Database, "-At -c " + test::ShellQuoted(SQL), output) != 0)
      throw std::runtime_error("catalog query failed: " + output);
    return Lines(output);
  };
  // Ordered by the bytes of the name, whatever the database's collation, so that a seeded index
  // picks the same table everywhere. The queries below use operator[] and can add entries for
  // relations the first query did not return; those keep an empty Columns and are filtered out at
  // the end.
  std::map<std::string, TTableInfo> tables;
  // Ordinary tables only, without system columns (attnum <= 0) and dropped ones. The order by
  // attnum matters: Mutation takes Columns.back() for the last column and walks the list by
  // position.
  for (const std::string& line :
       query("select c.relname, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnum, "
             "a.attnotnull, a.atthasdef, coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid), ''), "
             "exists (select 1 from pg_catalog.pg_index i where i.indrelid = c.oid and a.attnum = any (i.indkey)) "
             "or exists (select 1 from pg_catalog.pg_constraint k where k.conrelid = c.oid and a.attnum = any "
             "(k.conkey)) from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
             "join pg_catalog.pg_attribute a on a.attrelid = c.oid left join pg_catalog.pg_attrdef d on "
             "d.adrelid = c.oid and d.adnum = a.attnum where n.nspname = 'public' and c.relkind = 'r' and "
             "a.attnum > 0 and not a.attisdropped order by c.relname, a.attnum")) {
    const std::vector<std::string> f = Fields(line);
    TTableInfo& table = tables[f[0]];
    table.Name = f[0];
    TColumnInfo column;
    column.Name = f[1];
    column.Type = f[2];
    column.Position = std::stoi(f[3]);
    column.NotNull = f[4] == "t";
    column.HasDefault = f[5] == "t";
    // A serial column is recognised by its default expression, such as
    // nextval('t_id_seq'::regclass). The edits leave its type and default alone because they are
    // tied to the sequence.
    column.Serial = f[6].find("nextval") != std::string::npos;
    column.InKey = f[7] == "t";
    table.Columns.push_back(column);
  }
  // Keys that the foreign key added by Grow can refer to with one column. PrimaryKeyType is kept
  // so that the referencing column gets exactly the same type; tables with other keys keep an
  // empty PrimaryKey and are never chosen as parent.
  for (const std::string& line :
       query("select c.relname, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod) from "
             "pg_catalog.pg_constraint k join pg_catalog.pg_class c on c.oid = k.conrelid join "
             "pg_catalog.pg_namespace n on n.oid = c.relnamespace join pg_catalog.pg_attribute a on a.attrelid "
             "= c.oid and a.attnum = k.conkey[1] where n.nspname = 'public' and k.contype = 'p' and "
             "pg_catalog.array_length(k.conkey, 1) = 1 and a.atttypid in ('int4'::regtype, 'int8'::regtype)")) {
    const std::vector<std::string> f = Fields(line);
    tables[f[0]].PrimaryKey = f[1];
    tables[f[0]].PrimaryKeyType = f[2];
  }
  for (const std::string& line :
       query("select c.relname, k.conname, k.contype, coalesce(r.relname, '') from pg_catalog.pg_constraint k "
             "join pg_catalog.pg_class c on c.oid = k.conrelid join pg_catalog.pg_namespace n on n.oid = "
             "c.relnamespace left join pg_catalog.pg_class r on r.oid = k.confrelid where n.nspname = 'public' "
             "and k.contype in ('f', 'u') order by 1, 2")) {
    const std::vector<std::string> f = Fields(line);
    if (f[2] == "f") {
      tables[f[0]].ForeignKeys.push_back(f[1]);
      // f[3] is the referenced table, not the one that holds the constraint. A table in another
      // schema can only add an entry without columns here.
      tables[f[3]].Referenced = true;
    } else {
      tables[f[0]].Uniques.push_back(f[1]);
    }
  }
  // Indexes behind a primary key or unique constraint are left out, since PostgreSQL refuses to
  // drop these with drop index. A unique index that a foreign key relies on is left out as well,
  // because the foreign key's conindid names it.
  for (const std::string& line :
       query("select t.relname, i.relname from pg_catalog.pg_index x join pg_catalog.pg_class i on i.oid = "
             "x.indexrelid join pg_catalog.pg_class t on t.oid = x.indrelid join pg_catalog.pg_namespace n on "
             "n.oid = t.relnamespace where n.nspname = 'public' and not exists (select 1 from "
             "pg_catalog.pg_constraint k where k.conindid = i.oid) order by 1, 2")) {
    const std::vector<std::string> f = Fields(line);
    tables[f[0]].PlainIndexes.push_back(f[1]);
  }
  // Views depend on tables through their rewrite rule, so the dependency is looked up there. The
  // ev_class test skips the dependency of a view's rule on the view itself.
  for (const std::string& line :
       query("select distinct t.relname from pg_catalog.pg_depend d join pg_catalog.pg_rewrite w on w.oid = "
             "d.objid join pg_catalog.pg_class t on t.oid = d.refobjid where d.classid = "
             "'pg_catalog.pg_rewrite'::regclass and w.ev_class <> t.oid")) {
    tables[line].HasViewReader = true;
  }
  for (const std::string& line :
       query("select distinct c.relname from pg_catalog.pg_trigger g join pg_catalog.pg_class c on c.oid = "
             "g.tgrelid where not g.tgisinternal")) {
    tables[line].HasViewReader = true; // a trigger body may name any column: leave its table alone
  }
  std::vector<TTableInfo> list;
  // Drops the entries that exist only because operator[] created them, such as system catalogs
  // read by system views.
  for (auto& [name, table] : tables)
    if (!table.Columns.empty())
      list.push_back(table);
  return list;
}

/// Objects of our own added to both copies, so that changes to them can be mutated.
std::string SharedExtras() {
  // Loaded into the base database before ReadCatalog runs, so orv_shared_t is in the list as well.
  // Its trigger sets HasViewReader, and it has no plain index, foreign key or unique constraint,
  // so the picks of Reshape pass it over and only the fixed statements there touch these objects.
  return "create view orv_shared_v as select 1 as one;\n"
         "create function orv_shared_f(x integer) returns integer language sql immutable as 'select x + 1';\n"
         "create sequence orv_shared_seq increment by 1;\n"
         "create table orv_shared_t (id integer primary key, note text);\n"
         "create function orv_shared_trg() returns trigger language plpgsql as $$ begin return new; end $$;\n"
         "create trigger orv_shared_touch before update on orv_shared_t for each row execute function "
         "orv_shared_trg();\n";
}

// Grow adds objects and tightens columns, Reshape alters and drops existing ones, and Middle drops
// one column that is not the last. As each pair is also run the other way round, every kind tests
// both an edit and its reversal.
enum class TMutationKind { Grow, Reshape, Middle };

// The names end up in database and file names, so they must stay lower-case and distinct.
const char* KindName(TMutationKind Kind) {
  switch (Kind) {
  case TMutationKind::Grow: return "grow";
  case TMutationKind::Reshape: return "reshape";
  case TMutationKind::Middle: return "middle";
  }
  return "";
}

// Types as format_type prints them. The rfind(..., 0) == 0 is a prefix test, so character
// varying(64) counts as well as the form without a length.
bool IsPlainType(const std::string& Type) {
  return Type == "integer" || Type == "bigint" || Type == "text" || Type.rfind("character varying", 0) == 0 ||
         Type == "smallint";
}

/// The SQL that edits the mutated copy. Each table takes part in at most one change, so that
/// the changes stay the independent edits of a migration.
std::string Mutation(TMutationKind Kind, std::vector<TTableInfo> Tables, uint64_t Seed, const std::string& Role) {
  // A fresh generator per call: the picks of one kind do not depend on which kinds ran before.
  // Within a kind, adding, removing or reordering a pick shifts the choices of those after it.
  TSeeded random(Seed);
  std::vector<bool> used(Tables.size(), false);
  // Chooses one unused table that meets the predicate and marks it used. With no candidate it
  // returns nullptr, the edit is left out and no random number is drawn. The pointer stays valid
  // because Tables is never resized.
  auto pick = [&](auto Predicate) -> TTableInfo* {
    std::vector<size_t> candidates;
    for (size_t idx = 0; idx < Tables.size(); ++idx)
      if (!used[idx] && Predicate(Tables[idx]))
        candidates.push_back(idx);
    if (candidates.empty())
      return nullptr;
    const size_t idx = candidates[random.Below(candidates.size())];
    used[idx] = true;
    return &Tables[idx];
  };
  // Returns the first suitable column, not a random one, so a predicate and the edit that follows
  // it see the same column. The first column is never returned; with NotLast the last one is
  // excluded too: of four columns, indexes 1 and 2 are tried instead of 1 to 3.
  auto free_column = [](const TTableInfo& T, bool NotLast) -> const TColumnInfo* {
    for (size_t idx = 1; idx + (NotLast ? 1 : 0) < T.Columns.size(); ++idx)
      if (!T.Columns[idx].InKey && !T.Columns[idx].Serial && IsPlainType(T.Columns[idx].Type))
        return &T.Columns[idx];
    return nullptr;
  };
  std::string sql;
  switch (Kind) {
  case TMutationKind::Grow: {
    // The default is what allows not null here: package scripts may have inserted rows, and these
    // need a value for the new column.
    if (TTableInfo* t = pick([](const TTableInfo&) { return true; }))
      sql += "alter table " + Q(t->Name) + " add column orv_note text not null default 'n/a';\n";
    // Column, index and check constraint go on the same table, so a script that reverses or
    // repeats the edit has to order three dependent objects.
    if (TTableInfo* t = pick([](const TTableInfo&) { return true; }))
      sql += "alter table " + Q(t->Name) + " add column orv_count integer;\ncreate index " + Q(t->Name + "_orv_count") +
             " on " + Q(t->Name) + " (orv_count);\nalter table " + Q(t->Name) + " add constraint " +
             Q(t->Name + "_orv_count_check") + " check (orv_count >= 0);\n";
    // The new column is nullable, and nulls do not collide under a unique constraint, so this
    // applies to tables with rows too.
    if (TTableInfo* t = pick([](const TTableInfo&) { return true; }))
      sql += "alter table " + Q(t->Name) + " add column orv_code varchar(20);\nalter table " + Q(t->Name) +
             " add constraint " + Q(t->Name + "_orv_code_key") + " unique (orv_code);\n";
    // Only the column that free_column returns is tested. A table whose first free column is
    // already not null is no candidate, even if a later column is nullable.
    if (TTableInfo* t = pick([&](const TTableInfo& T) {
          const TColumnInfo* c = free_column(T, false);
          return c && !c->NotNull && !T.HasViewReader;
        })) {
      const TColumnInfo* c = free_column(*t, false);
      sql += "alter table " + Q(t->Name) + " alter column " + Q(c->Name) + " set not null;\n";
    }
    if (TTableInfo* t = pick([&](const TTableInfo& T) {
          const TColumnInfo* c = free_column(T, false);
          // An empty string is no valid integer default, so the integer types are excluded; of the
          // plain types that leaves text and character varying.
          return c && !c->HasDefault && c->Type != "integer" && c->Type != "bigint" && c->Type != "smallint" &&
                 !T.HasViewReader;
        })) {
      const TColumnInfo* c = free_column(*t, false);
      sql += "alter table " + Q(t->Name) + " alter column " + Q(c->Name) + " set default '';\n";
    }
    // The parent is marked used before the child is picked, so the two always differ and the key
    // never refers to its own table. If no table is left for the child, the parent stays used and
    // no key is added.
    if (TTableInfo* parent = pick([](const TTableInfo& T) { return !T.PrimaryKey.empty(); }))
      if (TTableInfo* child = pick([](const TTableInfo&) { return true; }))
        sql += "alter table " + Q(child->Name) + " add column orv_ref " + parent->PrimaryKeyType + ";\nalter table " +
               Q(child->Name) + " add constraint " + Q(child->Name + "_orv_ref_fk") + " foreign key (orv_ref) references " +
               Q(parent->Name) + " (" + Q(parent->PrimaryKey) + ");\n";
    // The order follows the dependencies: the enum before the table that uses it, the table and
    // function before the trigger, the table before its view.
    sql += "create table orv_audit (id bigserial primary key, at timestamptz not null default now(), note text);\n"
           "create sequence orv_ticket_seq start 100 increment 5;\n"
           "create type orv_level as enum ('low', 'high');\n"
           "create table orv_levels (id integer primary key, level orv_level not null default 'low');\n"
           "create function orv_double(x integer) returns integer language sql immutable as 'select x * 2';\n"
           "create function orv_audit_touch() returns trigger language plpgsql as $$ begin new.note := "
           "coalesce(new.note, ''); return new; end $$;\n"
           "create trigger orv_audit_touch before insert on orv_audit for each row execute function "
           "orv_audit_touch();\n"
           "create view orv_audit_v as select id, note from orv_audit;\n";
    // The role must exist before this SQL runs; the test creates it first. Roles belong to the
    // whole server, so the grant stays valid in the databases cloned from this one.
    if (TTableInfo* t = pick([](const TTableInfo&) { return true; }))
      sql += "grant select on " + Q(t->Name) + " to " + Q(Role) + ";\n";
    break;
  }
  case TMutationKind::Reshape: {
    // The last column goes, so that the other direction adds it at the end again.
    if (TTableInfo* t = pick([](const TTableInfo& T) {
          // More than two columns are required, so the table keeps at least two. A view or trigger
          // on the table rules it out, since a view that reads the column would block the drop.
          return T.Columns.size() > 2 && !T.Columns.back().InKey && !T.Columns.back().Serial && !T.HasViewReader;
        }))
      sql += "alter table " + Q(t->Name) + " drop column " + Q(t->Columns.back().Name) + ";\n";
    // Only widening changes, integer to bigint and character varying to text, which no existing
    // row can fail. The loop below repeats this condition and stops at the first match, so one
    // column changes per run.
    if (TTableInfo* t = pick([&](const TTableInfo& T) {
          for (const TColumnInfo& c : T.Columns)
            if (!c.InKey && !c.Serial && (c.Type.rfind("character varying", 0) == 0 || c.Type == "integer"))
              return !T.HasViewReader;
          return false;
        }))
      for (const TColumnInfo& c : t->Columns)
        if (!c.InKey && !c.Serial && (c.Type.rfind("character varying", 0) == 0 || c.Type == "integer")) {
          sql += "alter table " + Q(t->Name) + " alter column " + Q(c.Name) + " type " +
                 (c.Type == "integer" ? "bigint" : "text") + ";\n";
          break;
        }
    // Key columns are skipped because PostgreSQL does not let a primary key column lose its not
    // null.
    if (TTableInfo* t = pick([](const TTableInfo& T) {
          for (const TColumnInfo& c : T.Columns)
            if (c.NotNull && !c.InKey)
              return !T.HasViewReader;
          return false;
        }))
      for (const TColumnInfo& c : t->Columns)
        if (c.NotNull && !c.InKey) {
          sql += "alter table " + Q(t->Name) + " alter column " + Q(c.Name) + " drop not null;\n";
          break;
        }
    // Serial columns are skipped, as dropping their default would cut them off from their
    // sequence.
    if (TTableInfo* t = pick([](const TTableInfo& T) {
          for (const TColumnInfo& c : T.Columns)
            if (c.HasDefault && !c.Serial)
              return !T.HasViewReader;
          return false;
        }))
      for (const TColumnInfo& c : t->Columns)
        if (c.HasDefault && !c.Serial) {
          sql += "alter table " + Q(t->Name) + " alter column " + Q(c.Name) + " drop default;\n";
          break;
        }
    // The index and constraint edits take the first name in the catalog query's order, so only the
    // table is random. No HasViewReader test is made for this one, as no column changes.
    if (TTableInfo* t = pick([](const TTableInfo& T) { return !T.PlainIndexes.empty(); }))
      sql += "drop index " + Q(t->PlainIndexes.front()) + ";\n";
    if (TTableInfo* t = pick([](const TTableInfo& T) { return !T.ForeignKeys.empty(); }))
      sql += "alter table " + Q(t->Name) + " drop constraint " + Q(t->ForeignKeys.front()) + ";\n";
    // A foreign key elsewhere may rely on the unique constraint, and the drop has no cascade. The
    // test is per table, so a table referenced through its primary key is passed over too.
    if (TTableInfo* t = pick([](const TTableInfo& T) { return !T.Uniques.empty() && !T.Referenced; }))
      sql += "alter table " + Q(t->Name) + " drop constraint " + Q(t->Uniques.front()) + ";\n";
    // Nothing may depend on the dropped table, because the statement has no cascade. The orv_
    // tables are spared since the statements below need orv_shared_t.
    if (TTableInfo* t = pick([](const TTableInfo& T) {
          return !T.Referenced && !T.HasViewReader && T.ForeignKeys.empty() && T.Name.rfind("orv_", 0) != 0;
        }))
      sql += "drop table " + Q(t->Name) + ";\n";
    // Each shared object keeps its name and changes its definition. The view keeps its column
    // list, which create or replace requires, and differs only in its where clause; the trigger is
    // dropped and created again to move from before to after.
    sql += "create or replace view orv_shared_v as select 1 as one where true;\n"
           "create or replace function orv_shared_f(x integer) returns integer language sql immutable as "
           "'select x + 2';\n"
           "alter sequence orv_shared_seq increment by 3;\n"
           "drop trigger orv_shared_touch on orv_shared_t;\n"
           "create trigger orv_shared_touch after update on orv_shared_t for each row execute function "
           "orv_shared_trg();\n";
    break;
  }
  // A single edit, so a refusal of the pair can come only from this column. The column lies
  // between others, so restoring it cannot be done by appending.
  case TMutationKind::Middle:
    if (TTableInfo* t = pick([&](const TTableInfo& T) { return free_column(T, true) && !T.HasViewReader; })) {
      const TColumnInfo* c = free_column(*t, true);
      sql += "alter table " + Q(t->Name) + " drop column " + Q(c->Name) + ";\n";
    }
    break;
  }
  return sql;
}

/// The expected end of a pair that does not converge: a piece of the refusal's message, which
/// names the object and the reason.
struct TExpectedRefusal {
  // Schema, Kind, Forward and PreserveColumnOrder together identify one pair; Message need only
  // occur somewhere in the refusal.
  const char* Schema;
  TMutationKind Kind;
  bool Forward; // source is the untouched copy, target the mutated one
  bool PreserveColumnOrder;
  const char* Message;
};

// Each entry is a refusal the preview gives on purpose: a column the target lacks in the middle
// of a source table is not appended in place, and its rebuild (column order kept) cannot fill a
// new NOT NULL column without a default.
constexpr TMutationKind kMiddle = TMutationKind::Middle;
// A pair not listed here must converge. All entries are forward, so every backward pair has to
// converge, and so does kamailio's forward Middle pair with the column order kept. The table and
// column names follow from the seed, the catalog order and the predicates in Mutation; changing
// any of these can require new messages here.
const std::vector<TExpectedRefusal> kExpectedRefusals = {
    {"freeradius", kMiddle, true, false, "Clean PostgreSQL preview can only add columns at the end of table public.nas"},
    {"freeradius", kMiddle, true, true,
     "PostgreSQL table rebuild cannot populate new required column without a default: public.nas.shortname"},
    {"ejabberd", kMiddle, true, false,
     "Clean PostgreSQL preview can only add columns at the end of table public.vcard_search"},
    {"ejabberd", kMiddle, true, true,
     "PostgreSQL table rebuild cannot populate new required column without a default: public.vcard_search.fn"},
    {"kamailio", kMiddle, true, false,
     "Clean PostgreSQL preview can only add columns at the end of table public.globalblocklist"},
    {"rt4", kMiddle, true, false, "Clean PostgreSQL preview can only add columns at the end of table public.users"},
    {"rt4", kMiddle, true, true,
     "PostgreSQL table rebuild cannot populate new required column without a default: public.users.name"},
    {"zabbix", kMiddle, true, false,
     "Clean PostgreSQL preview can only add columns at the end of table public.proxy_history"},
    {"zabbix", kMiddle, true, true,
     "PostgreSQL table rebuild cannot populate new required column without a default: public.proxy_history.itemid"},
};

class PostgreSQLCorpusRoundTripTest : public ::testing::TestWithParam<TCorpusSchema> {};

// Resolves the schema's entries to files in load order. If one of them cannot be found the result
// is empty, never a partial list, and the caller then skips the test instead of loading half a
// schema.
std::vector<fs::path> SchemaFiles(const TCorpusSchema& Schema) {
  std::vector<fs::path> files;
  for (const char* relative : Schema.Files) {
    const std::string name = relative;
    // 12 is the length of "*-create.sql"; the 11 below is that of "-create.sql", without the star.
    if (name.size() > 12 && name.compare(name.size() - 12, 12, "*-create.sql") == 0) {
      const fs::path folder = fs::path(name).parent_path();
      // This file both heads the load order and locates the real folder on disk that is then
      // listed for the others.
      const std::optional<fs::path> standard =
          test::CorpusFile(Schema.Package, (folder / "standard-create.sql").string());
      if (!standard)
        return {};
      files.push_back(*standard);
      std::vector<fs::path> others;
      for (const auto& entry : fs::directory_iterator(standard->parent_path())) {
        const std::string file = entry.path().filename().string();
        if (file != "standard-create.sql" && file.size() > 11 &&
            file.compare(file.size() - 11, 11, "-create.sql") == 0)
          others.push_back(entry.path());
      }
      // Directory iteration has no defined order; sorting makes the load order the same on every
      // machine.
      std::sort(others.begin(), others.end());
      files.insert(files.end(), others.begin(), others.end());
      continue;
    }
    const std::optional<fs::path> file = test::CorpusFile(Schema.Package, name);
    if (!file)
      return {};
    files.push_back(*file);
  }
  return files;
}

TEST_P(PostgreSQLCorpusRoundTripTest, EveryPairConvergesOrIsRefusedWithItsReason) {
  ORV_REQUIRE_POSTGRES(server);
  const TCorpusSchema& schema = GetParam();
  const std::vector<fs::path> files = SchemaFiles(schema);
  if (files.empty())
    GTEST_SKIP() << "corpus of " << schema.Package << " not found: run through scripts/test (scripts/corpus)";
  RegisterModelClasses();
  RegisterOptionClasses();
  RegisterPostgreSQLLoader();
  const auto started = std::chrono::steady_clock::now();
  // The process id keeps concurrent runs on one server apart, for example orv_cp_rt4_4711. The tag
  // is lower-case throughout, so the role is the same one whether written unquoted in create role
  // or quoted by Q in the grant.
  const std::string tag = std::string("orv_cp_") + schema.Key + "_" + std::to_string(::getpid());
  const fs::path work = fs::temp_directory_path() / tag;
  fs::create_directories(work);
  const std::string role = tag + "_reader";
  std::vector<std::string> databases;
  // Connects to the server's own database, not to the one being created or dropped, as PostgreSQL
  // cannot drop the database of the current connection. Pass one statement per call: create and
  // drop database cannot run inside a transaction block, which several statements in one -c would
  // form.
  auto admin = [&](const std::string& SQL) {
    std::string output;
    if (test::RunPsql(server, server.Database, "-c " + test::ShellQuoted(SQL), output) != 0)
      throw std::runtime_error(SQL + ": " + output);
  };
  // Replaces a database of the same name, if any, ending its sessions. With a template the new one
  // is a full copy; PostgreSQL refuses this while others are connected to the template. The name
  // may be recorded more than once, which is harmless because cleanup drops with if exists.
  auto make_database = [&](const std::string& Name, const std::string& Template) {
    admin("drop database if exists " + Name + " with (force)");
    admin("create database " + Name + (Template.empty() ? "" : " template " + Template));
    databases.push_back(Name);
  };
  // Runs from a destructor, where an escaping exception would end the process, so each step
  // swallows its own failure and the next still runs. The role goes after the databases, because
  // PostgreSQL refuses to drop it while a grant in one of them mentions it.
  auto cleanup = [&] {
    for (auto it = databases.rbegin(); it != databases.rend(); ++it)
      try {
        admin("drop database if exists " + *it + " with (force)");
      } catch (...) {
      }
    try {
      admin("drop role if exists " + role);
    } catch (...) {
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
  };
  // Makes cleanup run on every way out: normal end, the return inside a failed ASSERT, or an
  // exception from admin or ReadCatalog. It must be declared after databases, role and work, which
  // the lambda holds by reference, so that it is destroyed before them.
  struct TCleanup {
    std::function<void()> Run;
    ~TCleanup() { Run(); }
  } at_end{cleanup};

  admin("drop role if exists " + role);
  admin("create role " + role);
  // The base copy: the package's schema and a few objects of our own whose changes we mutate.
  const std::string base = tag + "_base";
  make_database(base, "");
  for (const fs::path& file : files) {
    const fs::path plain = work / (file.filename().string() + ".sql");
    {
      // The inner block closes the stream, so the whole file is on disk before psql reads it.
      // Binary mode writes the script's bytes unchanged.
      std::ofstream out(plain, std::ios::binary);
      out << test::ReadCorpusFile(file);
    }
    ASSERT_NO_THROW(test::ApplyWithPsql(server, base, plain, false)) << file;
  }
  {
    const fs::path extras = work / "extras.sql";
    std::ofstream(extras) << SharedExtras();
    ASSERT_NO_THROW(test::ApplyWithPsql(server, base, extras, false));
  }
  // Read once, after the extras are loaded. It stays right for all three kinds because each
  // mutated database is a new copy of the unedited base.
  const std::vector<TTableInfo> tables = ReadCatalog(server, base);

  // Each schema gives 3 kinds x 2 directions x 2 column order settings = 12 pairs.
  int pairs = 0, converged = 0;
  std::map<std::string, int> refused;
  std::string report;
  const uint64_t seed = 20261217;
  for (TMutationKind kind : {TMutationKind::Grow, TMutationKind::Reshape, TMutationKind::Middle}) {
    const std::string mutated = tag + "_" + KindName(kind);
    make_database(mutated, base);
    const fs::path edit = work / (std::string(KindName(kind)) + ".sql");
    std::ofstream(edit) << Mutation(kind, tables, seed, role);
    ASSERT_NO_THROW(test::ApplyWithPsql(server, mutated, edit)) << KindName(kind);
    for (bool forward : {true, false})
      for (bool preserve : {false, true}) {
        const std::string label = std::string(KindName(kind)) + (forward ? " forward" : " backward") +
                                  (preserve ? ", column order kept" : "");
        SCOPED_TRACE(std::string(schema.Key) + ": " + label);
        // The names are reused, but make_database builds both copies anew for each pair, so
        // changes made by one round trip cannot reach the next.
        const std::string source = tag + "_s", target = tag + "_t";
        make_database(source, forward ? base : mutated);
        make_database(target, forward ? mutated : base);
        ++pairs;
        const test::TRoundTripOutcome outcome =
            test::RunLiveRoundTrip(server, source, target, "public", preserve, work / "script.sql");
        const TExpectedRefusal* expected = nullptr;
        // The std::string makes this a comparison of text; two const char* would be compared by
        // address.
        for (const TExpectedRefusal& e : kExpectedRefusals)
          if (e.Schema == std::string(schema.Key) && e.Kind == kind && e.Forward == forward &&
              e.PreserveColumnOrder == preserve)
            expected = &e;
        if (outcome.Converged) {
          ++converged;
          report += "  " + label + ": converged\n";
          // A listed pair that converges also fails the test, so an entry has to be removed once
          // its refusal no longer happens.
          EXPECT_EQ(expected, nullptr) << "expected refusal " << (expected ? expected->Message : "");
        } else if (!outcome.Refusal.empty()) {
          report += "  " + label + ": refused: " + outcome.Refusal + "\n";
          ++refused[outcome.Refusal];
          // An unlisted refusal fails with its full text, while a listed one must contain the
          // expected piece, so a refusal for another reason does not pass.
          if (!expected)
            ADD_FAILURE() << "refused: " << outcome.Refusal;
          else
            EXPECT_NE(outcome.Refusal.find(expected->Message), std::string::npos) << outcome.Refusal;
        }
        // Dropped at once, not left for cleanup, so that only one pair of copies takes up space
        // beside the base and the mutated databases.
        admin("drop database if exists " + source + " with (force)");
        admin("drop database if exists " + target + " with (force)");
      }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string counts;
  for (const auto& [reason, count] : refused)
    counts += "\n  refused " + std::to_string(count) + "x: " + reason;
  std::printf("corpus %s: %d pairs, %d converged, %zu tables, %.1f s%s\n%s", schema.Key, pairs, converged,
              tables.size(), seconds, counts.c_str(), report.c_str());
}

// The lambda names each test after its Key, which allows filtering by schema, as in a name ending
// in /rt4. GoogleTest accepts only unique names of letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(DebianSchemas, PostgreSQLCorpusRoundTripTest, ::testing::ValuesIn(kSchemas),
                         [](const ::testing::TestParamInfo<TCorpusSchema>& Info) { return std::string(Info.param.Key); });

} // namespace
} // namespace orv
