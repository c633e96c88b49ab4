/*
 * Turns the updater's arguments into a servicing request or a reason for refusing them.
 * ParseArguments resets the request, passes each argument through ReadArgument, which splits it
 * and stores its value, and then has ValidateRequest check the combination. The first refusal ends
 * the reading and leaves its text in ValidationError. InfoRequest is separate: it scans the raw
 * arguments for help or version and touches no request.
 */
#include "updater/command_line.h"

#include "inst/inst_process.h"
#include "inst/inst_text.h"
#include "inst/package_manifest.h"

#include <fmt/format.h>

namespace orv::updater {

using inst::TOrvupdateCaller;
using inst::TOrvupdateMode;
using inst::TOrvupdateRequest;

// Only the first "=" divides, so "/Package=/a=b" gives "package" and "/a=b". Without "=" the whole
// rest is the name and Value stays empty. One leading character is dropped, so "--help" yields the
// name "-help".
bool SplitSwitch(const std::string& Argument, std::string& Name, std::string& Value) {
  Name.clear();
  Value.clear();
  if (Argument.empty() || (Argument[0] != '/' && Argument[0] != '-'))
    return false;
  const std::string rest = Argument.substr(1);
  const size_t equals = rest.find('=');
  Name = inst::LowerAscii(rest.substr(0, equals));
  if (equals != std::string::npos)
    Value = rest.substr(equals + 1);
  return !Name.empty();
}

// oumInteractive stands for no mode chosen yet. Repeating a mode is accepted; "/install /update"
// is refused and leaves the mode at install.
bool SetServicingMode(TOrvupdateRequest& Request, TOrvupdateMode Mode) {
  if (Request.Mode != TOrvupdateMode::oumInteractive && Request.Mode != Mode) {
    Request.ValidationError = "Only one servicing mode can be specified.";
    return false;
  }
  Request.Mode = Mode;
  return true;
}

// Letter case does not matter. Caller is left unchanged when no text matches.
bool ParseCaller(const std::string& Value, TOrvupdateCaller& Caller) {
  static const std::pair<const char*, TOrvupdateCaller> callers[] = {
      {"setup", TOrvupdateCaller::oucSetup},
      {"larch", TOrvupdateCaller::oucLarch},
      {"uninstall", TOrvupdateCaller::oucWindowsUninstall},
      {"cleanup", TOrvupdateCaller::oucCleanupCopy}};
  for (const auto& [text, caller] : callers)
    if (inst::SameTextAscii(Value, text)) {
      Caller = caller;
      return true;
    }
  return false;
}

// Zero is refused because ValidateRequest reads a ParentPid of 0 as none given. The lower bound
// also keeps the cast to unsigned from wrapping a negative number. Pid changes only on success.
bool ParseParentPid(const std::string& Value, uint32_t& Pid) {
  const std::optional<int64_t> number = inst::StrictInteger32(Value);
  if (!number || *number < 1)
    return false;
  Pid = static_cast<uint32_t>(*number);
  return true;
}

// Empty is passed through so that the empty-path checks in ValidateRequest still notice a missing
// value.
std::string ExpandPathValue(const std::string& Value) { return Value.empty() ? Value : inst::AbsolutePath(Value); }

// Runs after all arguments are read, so their order on the command line does not matter to these
// rules. Only the first broken rule is reported. An update may omit the install path, and an
// uninstall needs neither path.
bool ValidateRequest(TOrvupdateRequest& Request, bool HadArguments) {
  auto fail = [&](const char* Message) {
    Request.ValidationError = Message;
    return false;
  };
  const TOrvupdateMode mode = Request.Mode;
  // Catches a line with options alone, such as "/quiet".
  if (HadArguments && mode == TOrvupdateMode::oumInteractive)
    return fail("A servicing mode is required when command-line arguments are provided.");
  if ((mode == TOrvupdateMode::oumInstall || mode == TOrvupdateMode::oumUpdate) && Request.PackagePath.empty())
    return fail("A package path is required for install and update modes.");
  if (mode == TOrvupdateMode::oumInstall && Request.InstallPath.empty())
    return fail("An install path is required for install mode.");
  if (mode == TOrvupdateMode::oumCleanup && Request.InstallPath.empty())
    return fail("An install path is required for cleanup mode.");
  if (mode == TOrvupdateMode::oumCleanup && Request.ParentPid == 0)
    return fail("A parent process id is required for cleanup mode.");
  return true;
}

/// Reads one argument into the request; false when it is refused.
static bool ReadArgument(const std::string& Argument, TOrvupdateRequest& Request) {
  std::string name;
  std::string value;
  if (!SplitSwitch(Argument, name, value)) {
    Request.ValidationError = fmt::format("Unsupported argument \"{}\".", Argument);
    return false;
  }
  static const std::pair<const char*, TOrvupdateMode> modes[] = {{"install", TOrvupdateMode::oumInstall},
                                                                 {"update", TOrvupdateMode::oumUpdate},
                                                                 {"uninstall", TOrvupdateMode::oumUninstall},
                                                                 {"cleanup", TOrvupdateMode::oumCleanup}};
  // SplitSwitch has already lower-cased the name, so a plain comparison is enough.
  for (const auto& [text, mode] : modes)
    if (name == text)
      return SetServicingMode(Request, mode);
  if (name == "caller") {
    if (ParseCaller(value, Request.Caller))
      return true;
    Request.ValidationError = fmt::format("Unknown caller \"{}\".", value);
    return false;
  }
  if (name == "parentpid") {
    if (ParseParentPid(value, Request.ParentPid))
      return true;
    Request.ValidationError = fmt::format("Invalid parent process id \"{}\".", value);
    return false;
  }
  // A repeated switch overwrites the earlier value, so the last one counts. "/package" with no
  // value stores an empty path, which validation then refuses for install and update.
  if (name == "package")
    Request.PackagePath = ExpandPathValue(value);
  else if (name == "installpath")
    Request.InstallPath = ExpandPathValue(value);
  else if (name == "log")
    Request.LogPath = ExpandPathValue(value);
  else if (name == "session")
    Request.SessionId = value;
  else if (name == "quiet")
    Request.Quiet = true;
  else if (name == "restart")
    Request.Restart = true;
  else {
    Request.ValidationError = fmt::format("Unsupported switch \"{}\".", name);
    return false;
  }
  return true;
}

// Because reading stops at the first refusal, later switches have no effect. RunUpdater looks at
// Quiet even after a refusal: "/quiet /bogus" leaves out the usage text, while "/bogus /quiet"
// shows it.
bool ParseArguments(const std::vector<std::string>& Arguments, TOrvupdateRequest& Request) {
  inst::InitUpdateRequest(Request);
  for (const std::string& argument : Arguments)
    if (!ReadArgument(argument, Request))
      return false;
  return ValidateRequest(Request, !Arguments.empty());
}

std::string UsageText() {
  return "Supported modes:\r\n"
         "  /install /package=<path> /installpath=<path> [/caller=setup] [/log=<path>] [/quiet]\r\n"
         "  /update /package=<path> [/caller=larch] [/restart] [/installpath=<path>] [/log=<path>] [/quiet]\r\n"
         "  /uninstall [/caller=uninstall] [/log=<path>] [/quiet]\r\n"
         "  /cleanup /installpath=<path> /parentpid=<pid> [/caller=cleanup] [/log=<path>] [/quiet]";
}

// Help returns at once, while version is only remembered, so "--version --help" gives help.
// RunUpdater asks this before parsing, so "/install --help" shows the usage and installs nothing.
// The whole argument must match: "/help=x" does not count.
TUpdaterInfoRequest InfoRequest(const std::vector<std::string>& Arguments) {
  TUpdaterInfoRequest request = TUpdaterInfoRequest::uirNone;
  for (const std::string& argument : Arguments) {
    const std::string text = inst::LowerAscii(argument);
    if (text == "--help" || text == "-help" || text == "/help" || text == "-h" || text == "/h" || text == "-?" ||
        text == "/?")
      return TUpdaterInfoRequest::uirHelp;
    if (text == "--version" || text == "-version" || text == "/version")
      request = TUpdaterInfoRequest::uirVersion;
  }
  return request;
}

} // namespace orv::updater
