/*
 * Cuts scripts into statements, lets sqlfluff judge each one and sorts what it refuses with the
 * help of an allow-list. ExpectScriptsParse calls ParseScripts, which cuts the scripts and hands
 * the texts to Parse. Parse answers from a cache folder on disk where it can and spreads the
 * remaining texts over worker processes, one waiting thread per process. A refused text is
 * compared with the allow-list entries; clauses they name are replaced, and the reduced text goes
 * through Parse a second time. The outcomes are counted per label, and a refusal that no entry
 * covers fails the test.
 */
#include "support/sql_parse_check.h"

#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <mutex>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace orv::test {

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& Text) {
  const size_t begin = Text.find_first_not_of(" \t\r\n");
  // Blank text returns here, so the search from the end below is sure to find a character.
  if (begin == std::string::npos)
    return {};
  const size_t end = Text.find_last_not_of(" \t\r\n");
  return Text.substr(begin, end - begin + 1);
}

// Splits at "\n" and drops one "\r" before it, so "a\r\nb\n" gives "a" and "b". A newline at the
// very end adds no empty line, which keeps the callers' line numbers equal to those of the script.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(Text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

/// The text without its comments and quoted parts: what is left says whether a cut piece holds
/// a statement at all.
std::string CodeOnly(const std::string& Text, TParseDialect Dialect) {
  std::string code;
  size_t i = 0;
  while (i < Text.size()) {
    const char c = Text[i];
    if (c == '-' && i + 1 < Text.size() && Text[i + 1] == '-') {
      // The position stops on the newline, not after it, so the newline is still copied and the
      // lines around the comment stay apart.
      i = Text.find('\n', i);
      if (i == std::string::npos)
        break;
      continue;
    }
    if (c == '/' && i + 1 < Text.size() && Text[i + 1] == '*') {
      const size_t end = Text.find("*/", i + 2);
      i = end == std::string::npos ? Text.size() : end + 2;
      code += ' ';
      continue;
    }
    // Only T-SQL quotes names with brackets; in Oracle text "[" is copied as an ordinary
    // character.
    const char close = c == '\'' ? '\'' : c == '"' ? '"'
                     : (c == '[' && Dialect == TParseDialect::pdTSql) ? ']' : '\0';
    if (close) {
      const size_t end = Text.find(close, i + 1);
      i = end == std::string::npos ? Text.size() : end + 1;
      code += " q ";
      continue;
    }
    code += c;
    ++i;
  }
  return code;
}

/// What sqlfluff's T-SQL lexer misreads, written so that the statement's structure stays: it
/// ends a bracketed name at its first "]" (T-SQL doubles a "]" inside one) and trips on quotes
/// in bracketed and double-quoted names, and it knows no binary literal (0x0A0B). Such names
/// are read with "_" for each odd character, binary literals as 0.
std::string WithoutDoubledBrackets(const std::string& Text) {
  // Comments and string literals are copied unchanged, which is why they are recognised before
  // brackets and binary literals inside them could be rewritten.
  std::string out;
  out.reserve(Text.size());
  size_t i = 0;
  while (i < Text.size()) {
    const char c = Text[i];
    if (c == '-' && i + 1 < Text.size() && Text[i + 1] == '-') {
      const size_t end = std::min(Text.find('\n', i), Text.size());
      out.append(Text, i, end - i);
      i = end;
      continue;
    }
    if (c == '/' && i + 1 < Text.size() && Text[i + 1] == '*') {
      // An unclosed comment makes find return npos; min turns that into size - 2, and the added 2
      // gives the end of the text. The subtraction cannot wrap, as two characters have just been
      // matched.
      const size_t end = std::min(Text.find("*/", i + 2), Text.size() - 2) + 2;
      out.append(Text, i, end - i);
      i = end;
      continue;
    }
    // A digit must follow the "x", and no letter, digit or "_" may stand before the "0": 0x1F
    // becomes 0, while the tail of a name such as a0x1F is left alone.
    if (c == '0' && i + 2 < Text.size() && (Text[i + 1] == 'x' || Text[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(Text[i + 2])) &&
        (i == 0 || !(std::isalnum(static_cast<unsigned char>(Text[i - 1])) || Text[i - 1] == '_'))) {
      out += '0';
      i += 2;
      while (i < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[i])))
        ++i;
      continue;
    }
    if (c == '"') {
      out += c;
      ++i;
      while (i < Text.size()) {
        // The doubled quote has to be tested before the single one, which ends the name. Two
        // characters become two underscores, so names keep their length.
        if (Text[i] == '"' && i + 1 < Text.size() && Text[i + 1] == '"') {
          out += "__";
          i += 2;
          continue;
        }
        const char n = Text[i++];
        if (n == '"') {
          out += n;
          break;
        }
        out += std::isalnum(static_cast<unsigned char>(n)) || n == ' ' ? n : '_';
      }
      continue;
    }
    if (c == '\'') {
      size_t end = i + 1;
      // Steps over a doubled quote as a pair and stops at a single one. For 'it''s' the pair in
      // the middle is skipped and the last quote ends the literal.
      while (end < Text.size() && !(Text[end] == c && (end + 1 >= Text.size() || Text[end + 1] != c)))
        end += Text[end] == c ? 2 : 1;
      // Moves past the closing quote; for an unclosed literal it is limited to the end of the
      // text.
      end = std::min(end + 1, Text.size());
      out.append(Text, i, end - i);
      i = end;
      continue;
    }
    if (c == '[') {
      out += c;
      ++i;
      while (i < Text.size()) {
        // Same order as for double quotes: [a]]b] is written as [a__b], and only the last "]"
        // closes the name.
        if (Text[i] == ']' && i + 1 < Text.size() && Text[i + 1] == ']') {
          out += "__";
          i += 2;
          continue;
        }
        const char n = Text[i++];
        if (n == ']') {
          out += n;
          break;
        }
        out += std::isalnum(static_cast<unsigned char>(n)) || n == ' ' ? n : '_';
      }
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

/// The statement without the comment lines and blank lines before it.
std::string WithoutLeadingComments(const std::string& Text) {
  size_t at = 0;
  while (at < Text.size()) {
    const size_t start = Text.find_first_not_of(" \t\r\n", at);
    // Only "--" lines are skipped; a block comment counts as the start of the statement. With
    // nothing but blanks left, the substr from the end yields an empty string.
    if (start == std::string::npos || Text.compare(start, 2, "--") != 0)
      return Text.substr(start == std::string::npos ? Text.size() : start);
    at = Text.find('\n', start);
    if (at == std::string::npos)
      return {};
  }
  return {};
}

// A lone ";" does not count, so an empty statement is never sent to the parser.
bool HoldsStatement(const std::string& Text, TParseDialect Dialect) {
  const std::string code = Trim(CodeOnly(Text, Dialect));
  return !code.empty() && code != ";";
}

// The whole line has to match: "GO 5 -- again" is a separator, "GOTO done" is not. The count is
// accepted but not used, so a repeated batch is parsed once.
bool IsGoLine(const std::string& Line) {
  static const std::regex go(R"(^\s*go(\s+\d+)?\s*(--.*)?$)", std::regex::icase);
  return std::regex_match(Line, go);
}

// The command word must be followed by a blank or the line's end, and a line starting with "@"
// counts too. The SET line of an UPDATE looks just like a command, so this may be asked only while
// no statement is open.
bool IsSqlPlusCommand(const std::string& Line) {
  static const std::regex command(
      R"(^\s*(rem|remark|prompt|set|spool|whenever|conn|connect|define|undefine|exit|quit|)"
      R"(show|pause|start|exec|execute|col|column|ttitle|btitle|variable|var|print)(\s.*)?$)"
      R"(|^\s*@.*$)",
      std::regex::icase);
  return std::regex_match(Line, command);
}

// Expects text that has been through CodeOnly, because a comment in front of CREATE would defeat
// the anchored pattern. CREATE TYPE matches, CREATE TABLE does not.
bool StartsPlSqlUnit(const std::string& Head) {
  static const std::regex unit(
      R"(^\s*(create\s+(or\s+replace\s+)?((non)?editionable\s+)?)"
      R"((procedure|function|package|trigger|type|library|java)\b|declare\b|begin\b))",
      std::regex::icase);
  return std::regex_search(Head, unit);
}

// ---- The allow-list -----------------------------------------------------------------------

struct TAllowEntry {
  // Compared with DialectName, so "tsql" or "oracle"; an entry with another word is read but never
  // applied.
  std::string Dialect;
  bool WholeStatement = false; // "statement:" and "fault:" entries; "clause:" ones are cut out
  bool KnownFault = false;     // "fault:": a fault of ours, listed until it is mended
  bool Grammar = false;        // "grammar:": the whole statement, before any cut, in full
  std::string Pattern;
  std::string Into = " "; // what a clause is replaced by ("into:", "$1" keeps a group)
  std::regex Regex;
  // Form and Reason are for the reader of the list: an entry without them is rejected, but
  // matching does not look at them.
  std::string Form;
  std::string Reason;
};

// Reads blocks of "key: value" lines separated by blank lines. A line starting with "#" is skipped
// without ending its block, and a malformed entry throws with the file and line number.
std::vector<TAllowEntry> ReadAllowList() {
  const fs::path path = FixturePath("sqlparse/allow_list.txt");
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("no allow-list " + path.string());
  std::vector<TAllowEntry> entries;
  TAllowEntry entry;
  bool open = false;
  // Checks and stores the entry being collected. Without an open entry it does nothing, so several
  // blank lines in a row are harmless.
  const auto close = [&](int Line) {
    if (!open)
      return;
    if (entry.Dialect.empty() || entry.Pattern.empty() || entry.Form.empty() ||
        entry.Reason.empty())
      throw std::runtime_error(path.string() + ":" + std::to_string(Line) +
                               ": an entry needs dialect, statement or clause, form and reason");
    entry.Regex = std::regex(entry.Pattern, std::regex::icase | std::regex::ECMAScript);
    entries.push_back(entry);
    // Restores the defaults, or an "into" value or a flag would carry over to the next entry.
    entry = {};
    open = false;
  };
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (Trim(line).empty()) {
      close(number);
      continue;
    }
    if (line[0] == '#')
      continue;
    // Splits at the first colon only, so a pattern may contain colons itself.
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
      throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": no key");
    const std::string key = Trim(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    open = true;
    if (key == "dialect")
      entry.Dialect = value;
    else if (key == "statement" || key == "clause" || key == "fault" || key == "grammar") {
      // These four keys fill the same fields, so the last one in a block decides. Only "clause"
      // leaves WholeStatement false, and "grammar" entries therefore have to be told apart by
      // their own flag as well.
      entry.WholeStatement = key != "clause";
      entry.KnownFault = key == "fault";
      entry.Grammar = key == "grammar";
      entry.Pattern = value;
    } else if (key == "into")
      entry.Into = value;
    else if (key == "form")
      entry.Form += (entry.Form.empty() ? "" : " ") + value;
    else if (key == "reason")
      entry.Reason += (entry.Reason.empty() ? "" : " ") + value;
    else
      throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": unknown key " +
                               key);
  }
  // The last block may end with the file instead of a blank line.
  close(number);
  return entries;
}

// The list is read on the first call and shared from then on. If reading throws, the static stays
// uninitialised and the next call tries again.
const std::vector<TAllowEntry>& AllowList() {
  static const std::vector<TAllowEntry> entries = ReadAllowList();
  return entries;
}

// This name is the worker's argument, the cache subfolder, part of the cache key and the word used
// in the allow-list, so changing it affects all four.
const char* DialectName(TParseDialect Dialect) {
  return Dialect == TParseDialect::pdTSql ? "tsql" : "oracle";
}

// ---- sqlfluff, cached ---------------------------------------------------------------------

std::string Hash(TParseDialect Dialect, const std::string& Text) {
  // The result is the file name of a cache entry, so any change to the mixing makes the existing
  // entries unreachable. The multiplication wraps at 64 bits, which is well defined for an
  // unsigned type.
  uint64_t h = 1469598103934665603ULL;
  const auto mix = [&](const std::string& s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ULL;
    }
  };
  mix(DialectName(Dialect));
  // A zero byte separates the dialect from the text, so the end of one cannot be taken for the
  // start of the other.
  mix(std::string(1, '\0'));
  mix(Text);
  // Sixteen hexadecimal digits and the terminating zero.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

fs::path CacheDir(TParseDialect Dialect) {
  const char* dir = std::getenv("ORV_SQLPARSE_CACHE");
  // An environment variable that is set but empty counts as unset, and the folder fixed at build
  // time is used.
  fs::path base = dir && *dir ? fs::path(dir) : fs::path(ORV_SQLPARSE_CACHE_DIR);
  return base / DialectName(Dialect);
}

struct TVerdict {
  bool Ok = false;
  std::string Reason;
};

// An entry is two lines: "ok" or "bad", then the reason. Any other first line, as in an empty
// file, is a miss, so the text is parsed again and the entry replaced.
std::optional<TVerdict> Cached(const fs::path& File) {
  std::ifstream in(File);
  if (!in)
    return std::nullopt;
  std::string status;
  std::getline(in, status);
  TVerdict verdict;
  verdict.Ok = status == "ok";
  std::getline(in, verdict.Reason);
  if (status != "ok" && status != "bad")
    return std::nullopt;
  return verdict;
}

/// Runs the sqlfluff worker over Files in one process; the verdict per file path.
std::map<std::string, TVerdict> RunWorker(TParseDialect Dialect,
                                          const std::vector<std::string>& Files) {
  std::string command = std::string("/usr/bin/python3 '") + ORV_SQLFLUFF_WORKER + "' " +
                        DialectName(Dialect);
  for (const std::string& file : Files)
    command += " '" + file + "'";
  // Error output joins the same stream, so that a worker that fails to start can be quoted in the
  // exception below.
  command += " 2>&1";
  std::map<std::string, TVerdict> verdicts;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    throw std::runtime_error("cannot start the sqlfluff worker");
  std::string output;
  char buffer[4096];
  // The output is read to its end before pclose, since a worker with a full pipe would otherwise
  // be stuck or cut off.
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  pclose(pipe);
  // A verdict line is the path, a tab and "ok", or the path, a tab, "bad", a tab and the reason.
  // Other lines, such as warnings, are passed over.
  for (const std::string& line : Lines(output)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos)
      continue;
    const std::string file = line.substr(0, tab);
    const std::string rest = line.substr(tab + 1);
    TVerdict verdict;
    verdict.Ok = rest == "ok";
    if (!verdict.Ok && rest.rfind("bad\t", 0) == 0)
      verdict.Reason = rest.substr(4);
    else if (!verdict.Ok)
      continue;
    verdicts[file] = verdict;
  }
  // The worker's exit status is not looked at; a file without a verdict is what shows that it
  // failed.
  for (const std::string& file : Files)
    if (!verdicts.count(file))
      throw std::runtime_error("the sqlfluff worker gave no verdict for " + file +
                               " (is sqlfluff installed?): " + output.substr(0, 400));
  return verdicts;
}

/// The verdict of sqlfluff on each text, from the cache or from parallel worker processes.
std::vector<TVerdict> Parse(TParseDialect Dialect, const std::vector<std::string>& Texts) {
  const fs::path cache = CacheDir(Dialect);
  fs::create_directories(cache);
  std::vector<TVerdict> verdicts(Texts.size());
  // Equal texts share a hash and so one entry here: they are parsed once, and the verdict is
  // copied to each of their indexes.
  std::map<std::string, std::vector<size_t>> pending; // hash -> text indexes
  for (size_t i = 0; i < Texts.size(); ++i) {
    const std::string hash = Hash(Dialect, Texts[i]);
    if (std::optional<TVerdict> hit = Cached(cache / hash))
      verdicts[i] = *hit;
    else
      pending[hash].push_back(i);
  }
  // With everything cached, or no texts at all, no folder is made and no process started.
  if (pending.empty())
    return verdicts;
  // Tests of several processes (and threads of one) parse at once: each call has a work folder
  // and temporary cache names of its own.
  static std::atomic<unsigned> calls{0};
  const std::string own = std::to_string(getpid()) + "-" + std::to_string(calls++);
  const fs::path work = fs::temp_directory_path() /
                        ("orv-sqlparse-" + own + "-" + DialectName(Dialect));
  fs::create_directories(work);
  std::vector<std::string> files;
  for (const auto& [hash, indexes] : pending) {
    const fs::path file = work / (hash + ".sql");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a worker opens it. Its stem is the hash, which is read back from the path further down.
    std::ofstream(file, std::ios::binary) << Texts[indexes.front()];
    files.push_back(file.string());
  }
  // One worker for every 25 files, within 1 to 6: 10 files give 0, raised to 1; 60 give 2; 400
  // give 16, lowered to 6.
  const size_t chunks = std::clamp<size_t>(files.size() / 25, 1, 6);
  std::vector<std::vector<std::string>> parts(chunks);
  for (size_t i = 0; i < files.size(); ++i)
    parts[i % chunks].push_back(files[i]);
  // Both vectors have their full size before the threads start, and each thread writes only to its
  // own slot, so no lock is needed.
  std::vector<std::map<std::string, TVerdict>> results(chunks);
  std::vector<std::string> failures(chunks);
  std::vector<std::thread> threads;
  for (size_t c = 0; c < chunks; ++c)
    threads.emplace_back([&, c] {
      // An exception that left the thread's function would end the whole test program, so its text
      // is kept and thrown again after the join.
      try {
        results[c] = RunWorker(Dialect, parts[c]);
      } catch (const std::exception& e) {
        failures[c] = e.what();
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  fs::remove_all(work);
  // One failed worker fails the call before any result of the others is cached. The work folder is
  // already gone by then.
  for (const std::string& failure : failures)
    if (!failure.empty())
      throw std::runtime_error(failure);
  for (const auto& result : results)
    for (const auto& [file, verdict] : result) {
      const std::string hash = fs::path(file).stem().string();
      // Written through a name of this call's own and renamed over the entry: another test
      // that reached the same verdict at the same time writes the same entry, so a rename
      // that fails leaves the verdict standing (the entry is another's, or is made again by
      // the next run).
      const fs::path temporary = cache / (hash + "." + own + ".tmp");
      {
        // The inner block closes the stream, so the entry is written out before the rename makes
        // it visible under its final name.
        std::ofstream out(temporary);
        out << (verdict.Ok ? "ok" : "bad") << "\n" << verdict.Reason << "\n";
      }
      std::error_code renamed;
      fs::rename(temporary, cache / hash, renamed);
      if (renamed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
      }
      for (size_t index : pending[hash])
        verdicts[index] = verdict;
    }
  return verdicts;
}

// Makes a one-line excerpt for messages: runs of blanks and line breaks become one space, and more
// than 160 bytes are cut and marked with "...".
std::string Head(const std::string& Text) {
  std::string flat;
  for (char c : Trim(Text)) {
    if (c == '\r' || c == '\n' || c == '\t')
      c = ' ';
    if (c == ' ' && !flat.empty() && flat.back() == ' ')
      continue;
    flat += c;
  }
  return flat.size() > 160 ? flat.substr(0, 160) + "..." : flat;
}

void RecordTally(TParseDialect Dialect, const std::map<std::string, TParseTally>& ByLabel) {
  const char* file = std::getenv("ORV_SQLPARSE_TALLY");
  if (!file || !*file)
    return;
  // The mutex orders the threads of this process; append mode keeps the lines that earlier calls
  // and other processes have written.
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  std::ofstream out(file, std::ios::app);
  // There is no current test outside a running one, and the column is then left empty.
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()
                               ? ::testing::UnitTest::GetInstance()->current_test_info()->name()
                               : "";
  for (const auto& [label, tally] : ByLabel)
    out << DialectName(Dialect) << '\t' << label << '\t' << test << '\t' << tally.Statements
        << '\t' << tally.Accepted << '\t' << tally.AllowListed << '\t' << tally.KnownFaults << '\t'
        << tally.Refused.size()
        << '\n';
}

} // namespace

void TParseTally::Add(const TParseTally& Other) {
  Statements += Other.Statements;
  Accepted += Other.Accepted;
  AllowListed += Other.AllowListed;
  KnownFaults += Other.KnownFaults;
  Refused.insert(Refused.end(), Other.Refused.begin(), Other.Refused.end());
}

std::vector<TCutStatement> CutAtGoLines(const std::string& Script) {
  std::vector<TCutStatement> batches;
  std::string batch;
  int start = 0;
  int number = 0;
  // Ends the batch at hand, keeping it only if it holds a statement. A start of 0 means that no
  // text has been seen yet.
  const auto flush = [&] {
    if (HoldsStatement(batch, TParseDialect::pdTSql))
      batches.push_back({start, batch});
    batch.clear();
    start = 0;
  };
  for (const std::string& line : Lines(Script)) {
    ++number;
    if (IsGoLine(line)) {
      flush();
      continue;
    }
    // A line starting with ":" is dropped only while the batch is blank; further down it belongs
    // to the statement, for instance inside a long string.
    if (Trim(line).rfind(':', 0) == 0 && batch.find_first_not_of(" \t\r\n") == std::string::npos)
      continue; // a sqlcmd command
    // Lines count from 1, and the first one that is not blank is recorded, even if it is a
    // comment: for an empty line, GO, an empty line and SELECT 1, the start is 4.
    if (!start && !Trim(line).empty())
      start = number;
    batch += line + "\n";
  }
  // The text after the last GO is a batch too.
  flush();
  return batches;
}

std::vector<TCutStatement> CutAsSqlPlus(const std::string& Script) {
  std::vector<TCutStatement> statements;
  std::string buffer;
  int start = 0;
  int number = 0;
  // Once a SET SQLBLANKLINES ON line has been seen, this holds for the rest of the script.
  bool blankLines = false;
  const auto flush = [&] {
    if (HoldsStatement(buffer, TParseDialect::pdOracle))
      statements.push_back({start, buffer});
    buffer.clear();
    start = 0;
  };
  for (const std::string& line : Lines(Script)) {
    ++number;
    const std::string trimmed = Trim(line);
    // Comments, blank lines and client commands are skipped only between statements; inside one
    // they are part of its text.
    if (buffer.empty()) {
      if (trimmed.empty() || trimmed.rfind("--", 0) == 0)
        continue;
      if (IsSqlPlusCommand(line)) {
        static const std::regex blanks(R"(^\s*set\s+sqlbl(anklines)?\s+on\b.*)",
                                       std::regex::icase);
        if (std::regex_match(line, blanks))
          blankLines = true;
        continue;
      }
      start = number;
    }
    // Tested before anything is added, so the "/" never reaches the parser. After a statement
    // already closed by ";" the buffer is empty and the flush adds nothing.
    if (trimmed == "/") {
      flush();
      continue;
    }
    // Looks at all the text so far and not just this line, so a CREATE OR REPLACE with PROCEDURE
    // on the next line is still recognised.
    const bool plsql = StartsPlSqlUnit(CodeOnly(buffer + line, TParseDialect::pdOracle));
    if (trimmed.empty() && !plsql && !blankLines) {
      flush();
      continue;
    }
    buffer += line + "\n";
    // The semicolons in a PL/SQL unit end its inner statements, so no cut is made at them.
    if (plsql)
      continue;
    const std::string code = Trim(CodeOnly(buffer, TParseDialect::pdOracle));
    // Both tests are needed: the code must end in ";", which rules out one inside a string or
    // comment, and so must the line as written.
    if (!code.empty() && code.back() == ';' && !trimmed.empty() && trimmed.back() == ';') {
      // The ";" belongs to the client and not to the statement, so it is removed: "SELECT 1 FROM
      // dual;" is parsed without it.
      const size_t semicolon = buffer.find_last_of(';');
      buffer.erase(semicolon);
      flush();
    }
  }
  flush();
  return statements;
}

TParseTally ParseScripts(TParseDialect Dialect, const std::vector<TParseScript>& Scripts) {
  struct TUnit {
    // Points into Scripts, which outlives the units.
    const TParseScript* Script;
    TCutStatement Statement;
    std::string Label;
  };
  std::vector<TUnit> units;
  for (const TParseScript& script : Scripts) {
    const std::vector<TCutStatement> cut = Dialect == TParseDialect::pdTSql
                                               ? CutAtGoLines(script.Text)
                                               : CutAsSqlPlus(script.Text);
    for (const TCutStatement& statement : cut)
      units.push_back({&script, statement, script.Label});
  }
  std::vector<std::string> texts;
  // texts[i] belongs to units[i]. Messages quote the unit's own text, so the rewritten names do
  // not show up in them.
  for (const TUnit& unit : units)
    texts.push_back(Dialect == TParseDialect::pdTSql ? WithoutDoubledBrackets(unit.Statement.Text)
                                                     : unit.Statement.Text);
  const std::vector<TVerdict> first = Parse(Dialect, texts);

  // A refused statement is read again without the documented constructs the parser lacks.
  std::vector<TAllowEntry> entries;
  // The entries keep the order of the file, and the first one that matches a whole statement
  // decides.
  for (const TAllowEntry& entry : AllowList())
    if (entry.Dialect == DialectName(Dialect))
      entries.push_back(entry);
  enum class TOutcome { toAccepted, toWhole, toReduced, toFault, toRefused };
  std::vector<TOutcome> outcomes(units.size(), TOutcome::toAccepted);
  std::vector<std::string> reduced;
  std::vector<size_t> reducedOf;
  for (size_t i = 0; i < units.size(); ++i) {
    if (first[i].Ok)
      continue;
    outcomes[i] = TOutcome::toRefused;
    const std::string& text = texts[i];
    // Without this, a clause pattern could match inside the comment above a statement.
    std::string cut = WithoutLeadingComments(text);
    // A grammar entry reads the statement as written: cutting its clauses first would hide
    // one standing where the vendor's form has no place for it.
    const std::string written = Trim(CodeOnly(cut, Dialect));
    const TAllowEntry* whole = nullptr;
    // The pattern must cover the entire statement, in which quoted parts now read as "q": DROP X
    // [a] is seen as DROP X, two blanks and q.
    for (const TAllowEntry& entry : entries)
      if (entry.Grammar && std::regex_match(written, entry.Regex)) {
        whole = &entry;
        break;
      }
    // Each replacement works on the result of the one before, so the order of clause entries
    // matters. Quoted parts are still in this text.
    for (const TAllowEntry& entry : entries)
      if (!entry.WholeStatement)
        cut = std::regex_replace(cut, entry.Regex, entry.Into);
    const std::string code = Trim(CodeOnly(cut, Dialect));
    // Here the pattern must match at the statement's start but need not reach its end.
    for (const TAllowEntry& entry : entries)
      if (!whole && entry.WholeStatement && !entry.Grammar &&
          std::regex_search(code, entry.Regex, std::regex_constants::match_continuous)) {
        whole = &entry;
        break;
      }
    if (whole) {
      outcomes[i] = whole->KnownFault ? TOutcome::toFault : TOutcome::toWhole;
      continue;
    }
    // A reduction that leaves no statement proves nothing.
    if (cut != text && HoldsStatement(cut, Dialect)) {
      reduced.push_back(cut);
      // Links position r in the second parse to its unit; both vectors must grow together.
      reducedOf.push_back(i);
    }
  }
  const std::vector<TVerdict> second = Parse(Dialect, reduced);
  // A reduced text that is refused again leaves its unit refused.
  for (size_t r = 0; r < reduced.size(); ++r)
    if (second[r].Ok)
      outcomes[reducedOf[r]] = TOutcome::toReduced;

  std::map<std::string, TParseTally> byLabel;
  TParseTally total;
  for (size_t i = 0; i < units.size(); ++i) {
    TParseTally& tally = byLabel[units[i].Label];
    // Each unit has exactly one outcome, so the accepted, allow-listed, known fault and refused
    // counts of a label add up to its statements.
    ++tally.Statements;
    switch (outcomes[i]) {
    case TOutcome::toAccepted: ++tally.Accepted; break;
    case TOutcome::toWhole:
    case TOutcome::toReduced: ++tally.AllowListed; break;
    case TOutcome::toFault:
      ++tally.KnownFaults;
      std::cout << "[ known fault ] " << units[i].Script->Name << ":"
                << units[i].Statement.Line << ": " << Head(units[i].Statement.Text) << "\n";
      break;
    case TOutcome::toRefused:
      // The reason comes from the first parse, so it describes the full statement and not the
      // reduced one.
      tally.Refused.push_back(units[i].Script->Name + ":" +
                              std::to_string(units[i].Statement.Line) + ": " + first[i].Reason +
                              "\n    " + Head(units[i].Statement.Text));
      break;
    }
  }
  for (const auto& [label, tally] : byLabel)
    total.Add(tally);
  RecordTally(Dialect, byLabel);
  return total;
}

// Known faults are printed but do not fail the test. A missing allow-list or worker throws out of
// here instead of counting as a refusal.
void ExpectScriptsParse(TParseDialect Dialect, const std::vector<TParseScript>& Scripts) {
  const TParseTally tally = ParseScripts(Dialect, Scripts);
  std::string refused;
  for (const std::string& line : tally.Refused)
    refused += line + "\n";
  EXPECT_TRUE(tally.Refused.empty())
      << tally.Refused.size() << " of " << tally.Statements << " " << DialectName(Dialect)
      << " statements refused by sqlfluff and not in the allow-list:\n"
      << refused;
}

} // namespace orv::test
