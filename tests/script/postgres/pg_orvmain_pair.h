#pragma once
// One PostgreSQL pair as a user runs it: two scratch databases made from SQL files with the plain
// psql, a schema-compare project whose On Completion step saves the script, `orvmain /Q:2` on
// it, the saved script applied with psql (ON_ERROR_STOP), and orvmain once more, which must find
// no differences. Used by the named round-trip cases and by the generated round trips.

#include "model/on_completion.h"
#include "model/link_settings.h"
#include "model/pg_connection.h"
#include "project/base_options.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "model/model_classes.h"
#include "project/option_classes.h"

#include "support/run_orvmain.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace orv::test {

inline std::string PgPairReadFile(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void PgPairWriteFile(const std::filesystem::path& File, const std::string& Text) {
  std::ofstream out(File, std::ios::binary | std::ios::trunc);
  out << Text;
}

/// Runs a shell line; its exit status (-1 when it did not exit), with standard output and error
/// together in Output.
inline int PgPairShell(const std::string& Command, std::string& Output) {
  TShellRun run = RunShell(Command);
  Output = std::move(run.Output);
  return run.Status;
}

/// The psql line for Database of Server: no start-up file, quiet, stop at the first error.
inline std::string PgPairPsqlLine(const TTestServer& Server, const std::string& Database) {
  return "PGPASSWORD=" + ShellQuoted(Server.Password) + " psql -X -q -v ON_ERROR_STOP=1 -h " +
         ShellQuoted(Server.Host) + " -p " + std::to_string(Server.Port) + " -U " + ShellQuoted(Server.User) +
         " -d " + ShellQuoted(Database);
}

/// psql -c SQL on Database; its exit status and what it wrote.
inline int PgPairSql(const TTestServer& Server, const std::string& Database, const std::string& SQL,
                     std::string& Output) {
  return PgPairShell(PgPairPsqlLine(Server, Database) + " -At -c " + ShellQuoted(SQL), Output);
}

/// psql -f File on Database, as a user applies a saved script; run in WorkingFolder when given.
inline int PgPairFile(const TTestServer& Server, const std::string& Database, const std::filesystem::path& File,
                      std::string& Output, const std::filesystem::path& WorkingFolder = {}) {
  const std::string cd =
      WorkingFolder.empty() ? std::string() : "cd " + ShellQuoted(std::filesystem::absolute(WorkingFolder).string()) + " && ";
  return PgPairShell(cd + PgPairPsqlLine(Server, Database) + " -f " +
                         ShellQuoted(std::filesystem::absolute(File).string()),
                     Output);
}

/// What the owners and privileges of a database's relations ("r "), routines ("f ") and schemas
/// ("n ") are, one line each, the owner's default privileges written out: what a script must
/// leave as the source has it.
inline std::string PgPairPrivilegeQuery() {
  return "select 'r ' || n.nspname || '.' || c.relname || ' ' || c.relowner::regrole::text || ' ' || "
         "coalesce(c.relacl, pg_catalog.acldefault((case when c.relkind = 'S' then 's' else 'r' end)::\"char\", "
         "c.relowner))::text from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = "
         "c.relnamespace where c.relkind in ('r', 'p', 'v', 'm', 'S') and n.nspname not like 'pg\\_%' and "
         "n.nspname <> 'information_schema' union all "
         "select 'f ' || n.nspname || '.' || p.oid::regprocedure::text || ' ' || p.proowner::regrole::text || ' ' || "
         "coalesce(p.proacl, pg_catalog.acldefault('f', p.proowner))::text from pg_catalog.pg_proc p join "
         "pg_catalog.pg_namespace n on n.oid = p.pronamespace where n.nspname not like 'pg\\_%' and n.nspname "
         "<> 'information_schema' union all "
         "select 'n ' || n.nspname || ' ' || n.nspowner::regrole::text || ' ' || coalesce(n.nspacl, "
         "pg_catalog.acldefault('n', n.nspowner))::text from pg_catalog.pg_namespace n where n.nspname not like "
         "'pg\\_%' and n.nspname <> 'information_schema' and n.nspname <> 'public' order by 1";
}

/// The objects (relations, routines, schemas, types) whose owner lacks one of the rights an owner
/// has by default, with the right, one line each: a script never takes an owner's own rights.
inline std::string PgPairOwnerRightsQuery() {
  const auto lacking = [](const std::string& Acl, const std::string& Kind, const std::string& Owner) {
    return "(select pg_catalog.string_agg(d.privilege_type, ',' order by d.privilege_type) from "
           "pg_catalog.aclexplode(pg_catalog.acldefault(" + Kind + ", " + Owner + ")) d where d.grantee = " + Owner +
           " and not exists (select 1 from pg_catalog.aclexplode(coalesce(" + Acl + ", pg_catalog.acldefault(" + Kind +
           ", " + Owner + "))) a where a.grantee = d.grantee and a.privilege_type = d.privilege_type))";
  };
  const std::string user = " n.nspname not like 'pg\\_%' and n.nspname <> 'information_schema' ";
  return "select * from (select 'r ' || n.nspname || '.' || c.relname || ' ' || " +
         lacking("c.relacl", "(case when c.relkind = 'S' then 's' else 'r' end)::\"char\"", "c.relowner") +
         " as lacking from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace where "
         "c.relkind in ('r', 'p', 'v', 'm', 'S') and" + user +
         "union all select 'f ' || p.oid::regprocedure::text || ' ' || " + lacking("p.proacl", "'f'", "p.proowner") +
         " from pg_catalog.pg_proc p join pg_catalog.pg_namespace n on n.oid = p.pronamespace where" + user +
         "union all select 'n ' || n.nspname || ' ' || " + lacking("n.nspacl", "'n'", "n.nspowner") +
         " from pg_catalog.pg_namespace n where" + user +
         "union all select 'T ' || t.oid::regtype::text || ' ' || " + lacking("t.typacl", "'T'", "t.typowner") +
         " from pg_catalog.pg_type t join pg_catalog.pg_namespace n on n.oid = t.typnamespace where t.typtype in "
         "('d', 'e', 'r', 'm') and" + user + ") o where lacking is not null order by 1";
}

/// The lines of a privilege listing by object: owner and ACL, the ACL's entries sorted and their
/// grantors left out (who granted is not what a script restores).
inline std::map<std::string, std::string> PgPairPrivileges(const std::string& Listing) {
  std::map<std::string, std::string> lines;
  size_t start = 0;
  while (start < Listing.size()) {
    size_t end = Listing.find('\n', start);
    if (end == std::string::npos)
      end = Listing.size();
    const std::string line = Listing.substr(start, end - start);
    start = end + 1;
    const size_t brace = line.rfind(" {");
    if (brace == std::string::npos || brace == 0)
      continue;
    const size_t owner_at = line.rfind(' ', brace - 1);
    if (owner_at == std::string::npos)
      continue;
    std::string acl = line.substr(brace + 2);
    if (!acl.empty() && acl.back() == '}')
      acl.pop_back();
    std::vector<std::string> items;
    for (size_t at = 0; !acl.empty() && at <= acl.size();) {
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
    lines[line.substr(0, owner_at)] = value + "}";
  }
  return lines;
}

/// Where the owners and privileges of two databases differ, one line each; empty when they agree.
inline std::string PgPairPrivilegeDifferences(const TTestServer& Server, const std::string& SourceDb,
                                              const std::string& TargetDb) {
  std::string source, target;
  if (PgPairSql(Server, SourceDb, PgPairPrivilegeQuery(), source) != 0)
    return "privilege query failed: " + source;
  if (PgPairSql(Server, TargetDb, PgPairPrivilegeQuery(), target) != 0)
    return "privilege query failed: " + target;
  const auto wanted = PgPairPrivileges(source), got = PgPairPrivileges(target);
  std::string differences;
  for (const auto& [object, value] : wanted)
    if (got.count(object) && got.at(object) != value)
      differences += object + ": " + got.at(object) + ", the source has " + value + "\n";
  return differences;
}

/// A schema-compare project of two live PostgreSQL databases whose On Completion step saves
/// the synchronisation script to ScriptFile (or, with caExecuteSync, runs it on the target);
/// Options edits its options. Returns its file.
inline std::string SavePgPairProject(const std::filesystem::path& Folder, const std::string& Name,
                                     const TTestServer& Server, const std::string& SourceDb,
                                     const std::string& TargetDb, const std::filesystem::path& ScriptFile,
                                     const std::function<void(TOptions&)>& Options,
                                     TCompAction Action = TCompAction::caSyncSave) {
  RegisterModelClasses();
  RegisterOptionClasses();
  RegisterProjectClasses();
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, nullptr);
  project->SetProjectName(Name);
  project->SetFilePath((Folder / "").string());
  project->SetSourceType("TPGConnection");
  project->SetTargetType("TPGConnection");
  const std::pair<TBaseConnection*, std::string> sides[] = {{project->SourceConnection(), SourceDb},
                                                            {project->TargetConnection(), TargetDb}};
  for (const auto& [side, database] : sides) {
    side->SetServerName(Server.Host);
    dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
    side->SetUserName(Server.User);
    side->SetDatabase(database);
    side->SetSavePassword(false);
  }
  project->CreateOptions();
  if (Options)
    Options(*project->Options());
  project->OnCompletion()->Active = true;
  TCompleteItem& step = *project->OnCompletion()->Add();
  step.SetAnAction(Action);
  step.ItemName = ScriptFile.string();
  if (!project->SaveProject(false))
    return {};
  return project->FullFileName();
}

/// Runs orvmain unattended on Project with a home of its own under Home; its exit status, with
/// standard output and error in Home/"stdout.txt" and "stderr.txt".
inline int RunPgPairOrvmain(const std::filesystem::path& Home, const TTestServer& Server,
                            const std::string& Project) {
  TUnattended how;
  how.Home = HomeUnder(Home);
  how.Variables = " SQLLARCH_USE_CLEAN_PG_LOADER=1 ORV_SRC_PASSWORD=" + ShellQuoted(Server.Password) +
                  " ORV_TGT_PASSWORD=" + ShellQuoted(Server.Password);
  how.Console = Home;
  return RunOrvmain({"/Q:2", Project}, how).Status;
}

/// How one pair ended.
struct TPgPairOutcome {
  /// Converged: the script ran and the second run found no differences (or there were none).
  bool Converged = false;
  /// Refused: orvmain wrote no script and said why on standard error.
  bool Refused = false;
  std::string Refusal;
  /// Everything else: what went wrong, with orvmain's and psql's words.
  std::string Failure;
  std::string Script;
  int Statements = 0;
};

/// The two databases made afresh from the SQL texts, the project run, its script applied, the
/// project run again. The databases are left for the caller to look at (and drop).
class TPgPairRunner {
public:
  TPgPairRunner(TTestServer Server, std::filesystem::path Folder, std::string Tag,
                std::function<void(TOptions&)> Options)
      : FServer(std::move(Server)), FFolder(std::move(Folder)), FTag(std::move(Tag)), FOptions(std::move(Options)) {
    std::filesystem::create_directories(FFolder);
  }

  const std::string& SourceDb() const { return FSourceDb; }
  const std::string& TargetDb() const { return FTargetDb; }
  const TTestServer& Server() const { return FServer; }
  std::filesystem::path ScriptFile() const { return FFolder / "script.sql"; }
  /// Where psql runs when it applies the script: a file a shell command of the script made
  /// would land there.
  std::filesystem::path ClientFolder() const { return FFolder / "client"; }

  /// Makes both databases again from the texts; empty when they load, else psql's words.
  std::string Prepare(const std::string& SourceSQL, const std::string& TargetSQL) {
    for (const auto& [db, sql] : {std::pair{FSourceDb, SourceSQL}, std::pair{FTargetDb, TargetSQL}}) {
      std::string output;
      PgPairSql(FServer, FServer.Database, "drop database if exists " + db + " with (force)", output);
      if (PgPairSql(FServer, FServer.Database, "create database " + db + " template template0", output) != 0)
        return "create database " + db + ": " + output;
      const std::filesystem::path file = FFolder / (db == FSourceDb ? "source.sql" : "target.sql");
      PgPairWriteFile(file, sql);
      if (PgPairFile(FServer, db, file, output) != 0)
        return (db == FSourceDb ? "source: " : "target: ") + output;
    }
    return {};
  }

  void DropDatabases() {
    std::string output;
    for (const std::string& db : {FSourceDb, FTargetDb})
      PgPairSql(FServer, FServer.Database, "drop database if exists " + db + " with (force)", output);
  }

  /// The round trip on the prepared databases.
  TPgPairOutcome Run() {
    namespace fs = std::filesystem;
    TPgPairOutcome outcome;
    if (FProject.empty()) {
      FProject = SavePgPairProject(FFolder, FTag, FServer, FSourceDb, FTargetDb, ScriptFile(), FOptions);
      if (FProject.empty()) {
        outcome.Failure = "the project cannot be saved";
        return outcome;
      }
    }
    std::error_code ignored;
    fs::remove(ScriptFile(), ignored);
    const fs::path home = FFolder / "orv";
    const int first = RunPgPairOrvmain(home, FServer, FProject);
    const std::string errors = PgPairReadFile(home / "stderr.txt");
    const bool written = fs::exists(ScriptFile());
    if (first == 0 && !written) {
      outcome.Converged = true;
      return outcome;
    }
    if (!written) {
      // A refusal names what it cannot script and why; nothing is saved.
      if (first != 0 && first != 5 && !errors.empty() && errors.find("PostgreSQL") != std::string::npos) {
        outcome.Refused = true;
        outcome.Refusal = errors;
      } else {
        outcome.Failure = "orvmain exit status " + std::to_string(first) + ", no script:\n" + errors +
                          PgPairReadFile(home / "stdout.txt");
      }
      return outcome;
    }
    if (first != 5) {
      outcome.Failure = "orvmain exit status " + std::to_string(first) + " with a script:\n" + errors;
      return outcome;
    }
    outcome.Script = PgPairReadFile(ScriptFile());
    for (size_t at = outcome.Script.find(";\r\n"); at != std::string::npos; at = outcome.Script.find(";\r\n", at + 1))
      ++outcome.Statements;
    std::string output;
    std::filesystem::create_directories(ClientFolder());
    if (PgPairFile(FServer, FTargetDb, ScriptFile(), output, ClientFolder()) != 0) {
      outcome.Failure = "psql refused the script:\n" + output;
      return outcome;
    }
    const int second = RunPgPairOrvmain(home, FServer, FProject);
    if (second != 0 || fs::exists(ScriptFile())) {
      outcome.Failure = "the second run found differences (exit status " + std::to_string(second) + "):\n" +
                        PgPairReadFile(home / "stderr.txt") + PgPairReadFile(home / "stdout.txt");
      for (const auto& entry : fs::recursive_directory_iterator(home))
        if (entry.path().filename().string().rfind("SQLLarchLog_", 0) == 0)
          outcome.Failure += PgPairReadFile(entry.path());
      return outcome;
    }
    outcome.Converged = true;
    return outcome;
  }

private:
  TTestServer FServer;
  std::filesystem::path FFolder;
  std::string FTag;
  std::function<void(TOptions&)> FOptions;
  std::string FProject;
  std::string FSourceDb = FTag + "_s";
  std::string FTargetDb = FTag + "_t";
};

} // namespace orv::test
