// The preview script with hostile names, both ways: one schema per name holding every kind the
// preview creates and drops (types, domains, sequences, tables, columns, constraints, indexes,
// views, functions, procedures, triggers), named with it, with bodies and defaults that hold the
// same text. Created where the target lacks them, dropped where the source lacks them; both
// scripts run with psql in one transaction and the databases then compare equal. No name is
// trimmed on the way: a schema named with a leading or a trailing blank is created and dropped.

#include "pg_live_round_trip.h"

#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

std::string ReplaceAll(std::string Text, const std::string& From, const std::string& To) {
  for (size_t pos = Text.find(From); pos != std::string::npos; pos = Text.find(From, pos + To.size()))
    Text.replace(pos, From.size(), To);
  return Text;
}

std::string Ident(const std::string& Name) { return "\"" + ReplaceAll(Name, "\"", "\"\"") + "\""; }
std::string Literal(const std::string& Text) { return "'" + ReplaceAll(Text, "'", "''") + "'"; }

const char* const kFixture = R"sql(
create schema {S};
create type {S}.{N_t} as enum ('a', {L});
create domain {S}.{N_d} as text default {L} check (value <> {L});
create sequence {S}.{N_s} increment by 3;
create table {S}.{N} ({N} integer constraint {N_pk} primary key, {N_c} text default {L}, m {S}.{N_t},
  d {S}.{N_d}, constraint {N_ck} check ({N} > 0));
create index {N_i} on {S}.{N} ({N_c});
create view {S}.{N_v} as select {N}, {N_c} from {S}.{N} where {N_c} <> {L};
create function {S}.{N_f}(x integer) returns text language sql as $$ select {L} || x $$;
create procedure {S}.{N_p}(x integer) language plpgsql as $$ begin perform {L}; end $$;
create function {S}.{N_tf}() returns trigger language plpgsql as $$ begin new.{N_c} := {L}; return new; end $$;
create trigger {N_tr} before insert on {S}.{N} for each row execute function {S}.{N_tf}();
grant select on {S}.{N_v} to {R};
)sql";

const std::vector<std::string> kNames = {"a]b",   "q\"t",  "ap'os", "b`t",    "se;mi",  "back\\sl", "da--sh",
                                         "c/*mt", "ta\tb", "l\nf",  "c\rr",   " lead", "trail ",   "select",
                                         "ünï"};

TEST(PostgreSQLHostilePreviewRoundTripTest, HostileNamesAreCreatedAndDroppedBothWays) {
  ORV_REQUIRE_POSTGRES(server);
  RegisterModelClasses();
  RegisterOptionClasses();
  RegisterPostgreSQLLoader();
  const std::string tag = "orv_hp_" + std::to_string(::getpid());
  const fs::path work = fs::temp_directory_path() / tag;
  fs::create_directories(work);
  const std::string role = tag + " r'\"ole";
  std::string output;
  auto admin = [&](const std::string& SQL) {
    ASSERT_EQ(test::RunPsql(server, server.Database, "-c " + test::ShellQuoted(SQL), output), 0) << output;
  };
  admin("drop role if exists " + Ident(role));
  admin("create role " + Ident(role));
  std::string fixture, include = "'public'";
  for (const std::string& name : kNames) {
    std::string sql = kFixture;
    for (const char* suffix : {"_t", "_d", "_s", "_pk", "_c", "_ck", "_i", "_v", "_f", "_p", "_tf", "_tr"})
      sql = ReplaceAll(sql, std::string("{N") + suffix + "}", Ident(name + suffix));
    sql = ReplaceAll(sql, "{S}", Ident(name));
    sql = ReplaceAll(sql, "{N}", Ident(name));
    sql = ReplaceAll(sql, "{L}", Literal(name));
    sql = ReplaceAll(sql, "{R}", Ident(role));
    fixture += sql;
    include += ",'" + ReplaceAll(name, "'", "''") + "'";
  }
  const fs::path fixture_file = work / "hostile.sql";
  std::ofstream(fixture_file, std::ios::binary) << fixture;
  // A table in both keeps the plan a synchronisation rather than a wipe of the target.
  const fs::path common_file = work / "common.sql";
  std::ofstream(common_file, std::ios::binary) << "create table kept (id integer primary key);\n";

  for (bool create : {true, false}) {
    SCOPED_TRACE(create ? "created in the target" : "dropped from the target");
    const std::string source = tag + "_s", target = tag + "_t";
    for (const std::string& db : {source, target}) {
      admin("drop database if exists " + db + " with (force)");
      admin("create database " + db);
      ASSERT_NO_THROW(test::ApplyWithPsql(server, db, common_file));
    }
    ASSERT_NO_THROW(test::ApplyWithPsql(server, create ? source : target, fixture_file));
    const test::TRoundTripOutcome outcome =
        test::RunLiveRoundTrip(server, source, target, include, false, work / "script.sql");
    EXPECT_TRUE(outcome.Converged) << outcome.Refusal;
    for (const std::string& db : {source, target})
      admin("drop database if exists " + db + " with (force)");
  }
  admin("drop role if exists " + Ident(role));
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

} // namespace
} // namespace orv
