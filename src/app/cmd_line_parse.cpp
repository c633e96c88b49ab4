#include "app/cmd_line_parse.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orv {

// Longest names first, so that "/SPF" is never taken for "/SP".
static constexpr std::array<std::string_view, 16> kSwitchNames = {
    "SPF", "TPF", "SS", "SU", "SP", "SD", "TS", "TU", "TP", "TD", "R", "Q", "L", "M", "@", "?"};

// Switches that only say how a run is shown or logged keep their word forms ("/Quiet" is "/Q",
// "/Log" is "/L"). One that changes what a run does is taken only as it is written: a word read
// by its first letter ("/Report", "/Run") once ran the script on the target.
static bool TakesWordForm(std::string_view Name) { return Name != "R"; }

static std::string Trimmed(const std::string& S) {
  size_t first = 0;
  size_t last = S.size();
  while (first < last && static_cast<unsigned char>(S[first]) <= ' ')
    ++first;
  while (last > first && static_cast<unsigned char>(S[last - 1]) <= ' ')
    --last;
  return S.substr(first, last - first);
}

static bool StartsWith(const std::string& S, std::string_view Prefix) {
  return S.compare(0, Prefix.size(), Prefix) == 0;
}

/// The part of A before its first ":" or "=".
static std::string SwitchHead(const std::string& A) { return A.substr(0, A.find_first_of(":=")); }

bool IsCmdLineSwitch(const std::string& A) {
  if (A.size() < 2 || A[0] != '/')
    return false;
  const std::string head = SwitchHead(A);
  if (head.find('/', 1) != std::string::npos)
    return false;
  for (std::string_view name : kSwitchNames) {
    if (head.compare(1, name.size(), name) != 0)
      continue;
    if (head.size() == 1 + name.size())
      return true;
    if (!TakesWordForm(name))
      continue;
    const bool tail_is_word = std::all_of(head.begin() + 1 + name.size(), head.end(),
                                          [](char C) { return std::isalnum(static_cast<unsigned char>(C)); });
    if (tail_is_word)
      return true;
  }
  return false;
}

/// True when A, starting with "/" and no switch, reads as a mistyped switch rather than as a
/// path: its head holds no further "/" and no project file extension, and nothing of that name
/// exists. "/home/me/p.xlp", "/p.xlp" and an existing "/data" stay projects.
static bool LooksLikeSwitch(const std::string& A) {
  if (A.size() < 2 || A[0] != '/')
    return false;
  const std::string head = SwitchHead(A);
  if (head.find('/', 1) != std::string::npos || head.find('.') != std::string::npos)
    return false;
  std::error_code ec;
  return !std::filesystem::exists(std::filesystem::path(A), ec);
}

/// The trimmed text after Switch when it follows as ":" or "=" value; otherwise empty.
static std::string GetSwitchValue(std::string_view Switch, const std::string& A) {
  if (!StartsWith(A, Switch) || A.size() <= Switch.size())
    return {};
  const char separator = A[Switch.size()];
  if (separator != ':' && separator != '=')
    return {};
  return Trimmed(A.substr(Switch.size() + 1));
}

static std::optional<int> ReadWholeNumber(const std::string& Text) {
  int value = 0;
  const char* end = Text.data() + Text.size();
  auto [ptr, ec] = std::from_chars(Text.data(), end, value);
  if (ec != std::errc() || ptr != end)
    return std::nullopt;
  return value;
}

/// Whether A gives Switch a value through ":" or "=", empty or not.
static bool HasValueSeparator(std::string_view Switch, const std::string& A) {
  return A.size() > Switch.size() && (A[Switch.size()] == ':' || A[Switch.size()] == '=');
}

static void Refuse(TCmdLineParse& Parse, const std::string& Text) {
  if (Parse.Error.empty())
    Parse.Error = Text + " (see orvmain --help)";
}

/// The level of "/Q:n" or "/L:n", clamped to 0..3; 1 without a value. A value that is no whole
/// number ("/Q:x", "/Q:") is refused: the run would log at a level the user did not ask for.
static int GetSwitchLevel(const std::string& A, std::string_view Switch, int Default, TCmdLineParse& Parse) {
  if (!HasValueSeparator(Switch, A))
    return Default;
  const std::string value = GetSwitchValue(Switch, A);
  const std::optional<int> level = ReadWholeNumber(value);
  if (!level) {
    Refuse(Parse, "The switch " + A + " gives no log level: " + std::string(Switch) + ":0 to " +
                      std::string(Switch) + ":3");
    return Default;
  }
  return std::clamp(*level, 0, 3);
}

/// Removes one pair of enclosing Quote characters; a doubled one inside becomes one.
static std::string Unquoted(const std::string& S, char Quote) {
  if (S.size() < 2 || S.front() != Quote || S.back() != Quote)
    return S;
  std::string out;
  const std::string inner = S.substr(1, S.size() - 2);
  for (size_t at = 0; at < inner.size(); ++at) {
    out += inner[at];
    if (inner[at] == Quote && at + 1 < inner.size() && inner[at + 1] == Quote)
      ++at;
  }
  return out;
}

static std::string ProjectText(const std::string& S) { return Unquoted(Unquoted(S, '"'), '\''); }

static bool HasProjectExtension(const std::string& Name) {
  return std::filesystem::path(Name).extension().string() == ".xlp";
}

static void AddProject(const std::string& A, TCmdLineData& Data) {
  const std::string name = ProjectText(A);
  if (HasProjectExtension(name))
    Data.FileList.push_back(name);
  else
    Data.ProjectList.push_back(name);
}

/// Adds the names of a bracketed group; false when A has no "]" (A is then one project name).
/// A is left holding what follows the "]".
static bool ParseProjectGroup(std::string& A, TCmdLineData& Data, TCmdLineParse& Parse) {
  const std::string argument = A;
  A.erase(0, 1);
  const size_t close = A.find(']');
  if (close == std::string::npos)
    return false;
  const std::string list = Trimmed(A.substr(0, close));
  bool any = false;
  size_t from = 0;
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string::npos)
      comma = list.size();
    const std::string name = ProjectText(Trimmed(list.substr(from, comma - from)));
    if (!name.empty()) {
      Data.ProjectList.push_back(name);
      Data.ProjectListIsGroup = true;
      any = true;
    }
    from = comma + 1;
  }
  if (!any)
    Parse.Problems.push_back("The project group " + argument + " names no project");
  A = A.substr(close + 1);
  return A.empty();
}

static void ParseConnectionOverrides(const std::string& A, TCmdLineData& Data, TCmdLineParse& Parse) {
  struct TOverride {
    std::string_view Name;
    std::string* Field;
    const char* Side;
    const char* What;
  };
  const std::array<TOverride, 8> fields = {{
      {"/SS", &Data.SrcServer, "source", "server"}, {"/SU", &Data.SrcUser, "source", "user"},
      {"/SP", &Data.SrcPass, "source", "password"}, {"/SD", &Data.SrcDB, "source", "database"},
      {"/TS", &Data.TgtServer, "target", "server"}, {"/TU", &Data.TgtUser, "target", "user"},
      {"/TP", &Data.TgtPass, "target", "password"}, {"/TD", &Data.TgtDB, "target", "database"},
  }};
  for (const TOverride& field : fields) {
    if (!StartsWith(A, field.Name))
      continue;
    *field.Field = GetSwitchValue(field.Name, A);
    // Without its value the run would go to the project's own server or database, which may be
    // another one than the user meant.
    if (field.Field->empty())
      Refuse(Parse, fmt::format("The switch {} gives no {} {} ({}:{})", A, field.Side, field.What, field.Name,
                                field.What));
  }
}

static void ParseSwitch(const std::string& A, TCmdLineData& Data, TCmdLineParse& Parse) {
  // A password file is its own switch: "/SPF:f" must not also read as "/SP" without a value.
  for (const auto& [name, file] : {std::pair<std::string_view, std::string*>{"/SPF", &Parse.SrcPasswordFile},
                                    {"/TPF", &Parse.TgtPasswordFile}}) {
    if (!StartsWith(A, name))
      continue;
    *file = GetSwitchValue(name, A);
    if (file->empty() && Parse.Error.empty())
      Parse.Error = "The switch " + A + " names no password file (" + std::string(name) + ":file)";
    return;
  }
  if (SwitchHead(A) == "/R") {
    if (A != "/R")
      Refuse(Parse, "The switch " + A + " takes no value (/R)");
    else
      Data.IsAutoRun = true;
  }
  if (StartsWith(A, "/Q")) {
    Data.IsSilentRunning = true;
    Data.IsAutoLog = true;
    Data.CmdLogLevel = std::max(Data.CmdLogLevel, GetSwitchLevel(A, "/Q", 1, Parse));
  }
  if (StartsWith(A, "/L")) {
    Data.IsAutoLog = true;
    Data.CmdLogLevel = std::max(Data.CmdLogLevel, GetSwitchLevel(A, "/L", 1, Parse));
  }
  ParseConnectionOverrides(A, Data, Parse);
  if (StartsWith(A, "/M")) {
    Data.IsChangeMonitor = true;
    Data.NewMonitor = 0;
    if (HasValueSeparator("/M", A)) {
      const std::optional<int> monitor = ReadWholeNumber(GetSwitchValue("/M", A));
      if (!monitor)
        Refuse(Parse, "The switch " + A + " gives no monitor number (/M:n)");
      Data.NewMonitor = std::max(0, monitor.value_or(0));
    }
    return;
  }
  if (StartsWith(A, "/?"))
    Data.DoHelp = true;
}

static void ParseArgument(std::string A, TCmdLineData& Data, TCmdLineParse& Parse) {
  if (A == "--version") {
    Parse.ShowVersion = true;
    return;
  }
  if (A == "--help" || A == "-?")
    A = "/?";
  if (A.size() > 1 && A[0] == '-') {
    std::string as_switch = "/" + A.substr(1);
    if (!IsCmdLineSwitch(as_switch)) {
      Refuse(Parse, "Unknown switch " + A);
      return;
    }
    A = std::move(as_switch);
  }
  if (IsCmdLineSwitch(A)) {
    ParseSwitch(A, Data, Parse);
    return;
  }
  // A typo would otherwise become a project that cannot be found while the rest still ran.
  if (LooksLikeSwitch(A)) {
    Refuse(Parse, "Unknown switch " + A);
    return;
  }
  if (A.empty())
    return;
  if (A[0] == '[') {
    if (ParseProjectGroup(A, Data, Parse))
      return;
    // What follows a group's "]" and starts with "/" is dropped, as a switch glued to the group.
    if (!A.empty() && A[0] == '/')
      return;
  }
  AddProject(A, Data);
}

TCmdLineParse ParseCmdLine(const std::vector<std::string>& Args, TCmdLineData& Data) {
  const bool first_time = Data.IsFirstTime;
  Data.Reset();
  Data.IsFirstTime = first_time;
  Data.HasCmdLine = !Args.empty();
  TCmdLineParse parse;
  for (const std::string& arg : Args)
    ParseArgument(Trimmed(arg), Data, parse);
  Data.UpdateIsTmpProject();
  return parse;
}

void ResolveCmdLinePasswords(const TCmdLineParse& Parse, TCmdLineData& Data,
                             const platform::TEnvironment& Env) {
  if (Data.SrcPass.empty() && !Parse.SrcPasswordFile.empty())
    Data.SrcPass = ReadPasswordFile(Parse.SrcPasswordFile);
  if (Data.TgtPass.empty() && !Parse.TgtPasswordFile.empty())
    Data.TgtPass = ReadPasswordFile(Parse.TgtPasswordFile);
  Data.TakePasswordsFromEnvironment(Env);
}

std::string CmdLineHelpText() {
  return R"(

SQL Larch Options

Run unattended work through the normal SQL Larch GUI host.
Outputs are primarily files, logs, reports, and exit codes rather than rich stdout text.

All switches are case sensitive.
orvmain {{[}{"}projectname{"}|{"}{path/}filename.xlp{"}{]}} {/L{:0..3},/M{:n},/Q{:0..3},/R,/@,/?}

"project name" = Run the project name found in the project manager list, optional quotes
["pA","pB",..] = Run asynchronously each project or project file entry
"filename.xlp"     = Run project using filename and doesn't need to be in project list

/L[:0..3]      = Write fallback logfile (0 brief, 1 normal, 2 verbose, 3 reserved for future very verbose)
/M{:n}         = Change monitor to optional specific monitor number or primary (default) monitor
/Q[:0..3]      = Quiet/Silent running and imply /L with the same level (/Q = /Q:1)
/R             = Automatically run a sync after compare of the project
/@             = Disable leak reporting during shutdown (internal testing)
/?             = Show this help text

/SS,/SU,/SP,/SD = Override source server, user, password, database
/TS,/TU,/TP,/TD = Override target server, user, password, database

Project names must exist in the project list and enclosed in quotes if they have a space
Filenames should include .xlp and path if not in the default folder.
[Comma separated names must exist in the project list when using []].
Using [] is asynchronous and results should not depend on another project.

On Linux:
Every switch may also start with "-" in place of "/" (-Q:2, -SS=server).
--help, -?      = Show this help text
--version       = Show the product name and version
/SPF:file, /TPF:file = Read the source or target password from a file of mode 0600
ORV_SRC_PASSWORD, ORV_TGT_PASSWORD = Environment variables with the source and target passwords
/R is taken only as it stands: /Report, /Run or /R:1 is refused, as is any other unknown switch.
An argument starting with "/" that is no switch is a project file or a project name.
It is one when it holds a further "/", ends in .xlp or names an existing file (/home/me/p.xlp);
any other is refused as an unknown switch (/r, /X). A project name that starts with "/" is
given in quotes inside the argument: '"/name"'.

Exit codes (the process status; the run log's last line gives the full code):
0   no differences; or a deployment (/R) whose script ran whole without errors
1   a project file was not found
2   a project could not be processed, or the command line was refused
3   a script run on a target had errors, however many (their count is in the log)
5   differences were found
9   nothing was compared (a schema view without steps, a data comparison whose
    sides have no table in common)
128+n  the run was cancelled by signal n (130 Ctrl+C, 143 SIGTERM, 129 SIGHUP)
)";
}

} // namespace orv
