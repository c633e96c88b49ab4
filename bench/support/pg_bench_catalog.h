#pragma once
// What the PostgreSQL benchmarks share: the test server from the ORV_PG_* variables and the
// generated catalog they load, one text, so both measure the same shape.

#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace orv::bench {

struct TBenchServer {
  std::string Host;
  int Port = 0;
  std::string User, Password, Database;
};

inline std::string EnvText(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? std::string(value) : std::string();
}

/// The server named by the ORV_PG_* variables; nothing when they are not set.
inline std::optional<TBenchServer> ServerFromEnvironment() {
  TBenchServer server{EnvText("ORV_PG_HOST"), std::atoi(EnvText("ORV_PG_PORT").c_str()),
                      EnvText("ORV_PG_USER"), EnvText("ORV_PG_PASSWORD"),
                      EnvText("ORV_PG_DATABASE")};
  if (server.Host.empty() || server.Port <= 0 || server.User.empty() || server.Database.empty())
    return std::nullopt;
  return server;
}

// Five schemas of tables, each table with seven columns, a primary key, a unique key, an index
// and a foreign key to the table before it; every fifth table has a view over it; Role may read
// and write every table and view. One DO block that commits every 200 tables, so that the locks
// of one transaction stay few.
/// With an empty Role no grants are written.
inline std::string GenerateCatalogSQL(int Tables, const std::string& Role) {
  return fmt::format(R"sql(
do $$
declare
  i integer;
begin
  for i in 0..4 loop
    execute format('create schema bench_%s', i);
  end loop;
  commit;
  for i in 1..{0} loop
    execute format(
      'create table bench_%s.t%s (id integer primary key, parent_id integer%s, '
      'code varchar(20) not null unique, name text not null, amount numeric(12, 2) default 0, '
      'flag boolean not null default false, created timestamptz default now())',
      i % 5, i,
      case when i > 1 then format(' references bench_%s.t%s (id)', (i - 1) % 5, i - 1)
           else '' end);
    execute format('create index t%s_name_ix on bench_%s.t%s (name, created)', i, i % 5, i);
    if i % 5 = 0 then
      execute format(
        'create view bench_%s.v%s as select t.id, t.name, p.code as parent_code '
        'from bench_%s.t%s t left join bench_%s.t%s p on p.id = t.parent_id',
        i % 5, i, i % 5, i, (i - 1) % 5, i - 1);
    end if;
    if i % 200 = 0 then
      commit;
    end if;
  end loop;
{1}end
$$)sql",
                     Tables,
                     Role.empty()
                         ? std::string()
                         : fmt::format(R"sql(  for i in 0..4 loop
    execute format('grant usage on schema bench_%s to {0}', i);
    execute format(
      'grant select, insert, update, delete on all tables in schema bench_%s to {0}', i);
  end loop;
)sql",
                                       Role));
}

} // namespace orv::bench
