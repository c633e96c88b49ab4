#pragma once
// The catalog statements of a MySQL load run bare through the `mariadb` client: the benchmarks
// set a whole run beside what the server and the plain client cost for the same reads.

#include "db/fixture_file.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace orv::bench {

/// Statement's SQL with each `?` outside quotes replaced by its value as a quoted literal, so
/// that the client, which takes no parameters, sends the same read.
inline std::string InlineStatement(const db::TFixtureEntry& Statement) {
  std::string sql;
  size_t next = 0;
  char quote = 0;
  for (const char c : Statement.Sql) {
    if (quote) {
      quote = c == quote ? 0 : quote;
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '?' && next < Statement.Params.size()) {
      const db::TDbValue& value = Statement.Params[next++];
      if (value.IsNull()) {
        sql += "NULL";
        continue;
      }
      sql += '\'';
      for (const char v : value.AsString()) {
        if (v == '\'' || v == '\\')
          sql += '\\';
        sql += v;
      }
      sql += '\'';
      continue;
    }
    sql += c;
  }
  return sql;
}

/// One client's share of a bare run: the database it reads and its statements.
struct TClientRun {
  std::string Database;
  std::vector<db::TFixtureEntry> Statements;
};

struct TClientFigures {
  double WallSeconds = 0;
  long MaxClientKiB = 0; // the largest client's peak resident memory (by /usr/bin/time)
};

/// Runs every Runs' statements through its own `mariadb` client, all clients at once, output
/// thrown away; the wall time from the first start to the last end. Files go to Folder.
inline TClientFigures RunClientsAtOnce(const std::string& Host, int Port, const std::string& User,
                                       const std::string& Password,
                                       const std::vector<TClientRun>& Runs,
                                       const std::string& Folder) {
  std::vector<std::string> files;
  for (size_t i = 0; i < Runs.size(); ++i) {
    files.push_back(fmt::format("{}/bare_{}.sql", Folder, i));
    std::ofstream out(files.back(), std::ios::binary | std::ios::trunc);
    for (const db::TFixtureEntry& statement : Runs[i].Statements)
      out << InlineStatement(statement) << ";\n";
    if (!out)
      throw std::runtime_error("cannot write " + files.back());
  }
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("MYSQL_PWD=", 0) != 0)
      environment.emplace_back(*e);
  environment.push_back("MYSQL_PWD=" + Password);
  std::vector<char*> envp;
  for (std::string& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (size_t i = 0; i < Runs.size(); ++i) {
    // A child started from this process carries the process's own peak into its figure, even
    // after exec; /usr/bin/time, a small process, starts the client and tells the client's own.
    std::vector<std::string> args = {"/usr/bin/time", "-f", "%M", "-o", files[i] + ".rss",
                                     "mariadb", "--no-defaults", "--batch", "--skip-column-names",
                                     "--protocol=tcp", "-h", Host, "-P", std::to_string(Port),
                                     "-u", User, Runs[i].Database};
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, files[i].c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/usr/bin/time", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
      throw std::runtime_error("cannot start the mariadb client");
    children.push_back(pid);
  }
  TClientFigures figures;
  bool clean = true;
  for (const pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      clean = false;
  }
  figures.WallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const std::string& file : files) {
    std::ifstream rss(file + ".rss");
    long kib = 0;
    if (rss >> kib)
      figures.MaxClientKiB = std::max(figures.MaxClientKiB, kib);
    std::remove((file + ".rss").c_str());
    std::remove(file.c_str());
  }
  if (!clean)
    throw std::runtime_error("a mariadb client of the bare run failed");
  return figures;
}

} // namespace orv::bench
