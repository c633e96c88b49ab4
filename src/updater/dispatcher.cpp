#include "updater/dispatcher.h"

#include "inst/inst_logging.h"
#include "inst/package_manifest.h"
#include "updater/cleanup.h"
#include "updater/command_line.h"
#include "updater/package_apply.h"
#include "updater/uninstall.h"
#include "updater/update_copy.h"

#include "core/product_version.h"
#include "core/visible_text.h"
#include "platform/exception_name.h"

#include <ostream>

namespace orv::updater {

using inst::TOrvupdateMode;

std::string YesNoText(bool Flag) { return Flag ? "yes" : "no"; }

std::string DescribeRequest(const inst::TOrvupdateRequest& Request) {
  return "Orvupdate parsed the servicing request, but the handler is not implemented yet.\r\n\r\nMode: " +
         inst::UpdateModeToText(Request.Mode) + "\r\nCaller: " + inst::UpdateCallerToText(Request.Caller) +
         "\r\nPackage: " + Request.PackagePath + "\r\nInstall Path: " + Request.InstallPath +
         "\r\nLog: " + Request.LogPath + "\r\nSession: " + Request.SessionId + "\r\nRestart: " +
         YesNoText(Request.Restart);
}

std::string DescribeUnhandledException(const std::exception& Error) {
  return "Unhandled Orvupdate exception: " + platform::ExceptionClassName(Error) + ": " + Error.what();
}

/// A terminal shows one line break where the log keeps CR LF. Reports name files and folders
/// that come from outside: nothing else in them reaches the terminal as a control character.
static std::string TerminalText(const std::string& Text) {
  std::string text;
  for (size_t index = 0; index < Text.size(); ++index)
    if (!(Text[index] == '\r' && index + 1 < Text.size() && Text[index + 1] == '\n'))
      text += Text[index];
  return VisibleText(text, TLineBreaks::lbKeep);
}

void TMessageSink::Information(const std::string& Text) const { Out << TerminalText(Text) << std::endl; }
void TMessageSink::Error(const std::string& Text) const { Err << TerminalText(Text) << std::endl; }

int DispatchRequest(const inst::TOrvupdateRequest& Request, const std::string& OwnProgram,
                    const TServicingContext& Context, const TMessageSink& Messages) {
  int code = 10;
  std::string report;
  switch (Request.Mode) {
  case TOrvupdateMode::oumInstall:
  case TOrvupdateMode::oumUpdate:
    code = ApplyPackage(Request, OwnProgram, Context, report);
    break;
  case TOrvupdateMode::oumUninstall:
    code = ExecuteUninstall(Request, OwnProgram, Context, report);
    break;
  case TOrvupdateMode::oumCleanup:
    RunCleanupMode(Request, OwnProgram, Context, code, report);
    break;
  case TOrvupdateMode::oumInteractive:
    report = DescribeRequest(Request);
    break;
  }
  const std::string shown =
      Request.Mode == TOrvupdateMode::oumUninstall && code == 0 ? "SQL Orv has been uninstalled." : report;
  std::string log_path;
  inst::AppendLogLine(Request, OwnProgram, report, Context.Env, Context.AsRoot, log_path);
  // A failure or refusal always reaches standard error, /quiet or not: a caller that reads
  // only the exit code and its own standard error (a script, orvsetup) learns why without the
  // log. Quiet keeps a success silent.
  if (code != 0)
    Messages.Error(shown);
  else if (!Request.Quiet)
    Messages.Information(shown);
  return code;
}

int RunUpdater(const std::vector<std::string>& Arguments, const std::string& OwnProgram,
               const TServicingContext& Context, const TMessageSink& Messages) {
  const TUpdaterInfoRequest info = InfoRequest(Arguments);
  if (Arguments.empty() || info == TUpdaterInfoRequest::uirHelp) {
    // No window here: the name and the usage, and nothing logged.
    Messages.Information("SQL Larch Update\r\n\r\n" + UsageText());
    return 0;
  }
  if (info == TUpdaterInfoRequest::uirVersion) {
    Messages.Information(std::string("SQL Larch Update ") + kVersionFileVersion);
    return 0;
  }
  inst::TOrvupdateRequest request;
  if (!ParseArguments(Arguments, request)) {
    // Quiet drops the usage, never the reason.
    Messages.Error(request.Quiet ? request.ValidationError : request.ValidationError + "\r\n\r\n" + UsageText());
    return 2;
  }
  int code = 20;
  std::string failure;
  try {
    code = DispatchRequest(request, OwnProgram, Context, Messages);
  } catch (const std::exception& error) {
    // The updater's last guard: any failure of the request is logged and shown below and
    // ends the program with its failure code, never an unhandled exit.
    failure = DescribeUnhandledException(error);
  } catch (...) {
    // Foreign code (the platform's, a library's) may throw anything; the same guard.
    failure = "Unhandled Orvupdate fault outside the standard exception hierarchy.";
  }
  if (!failure.empty()) {
    std::string log_path;
    inst::AppendLogLine(request, OwnProgram, failure, Context.Env, Context.AsRoot, log_path);
    Messages.Error(failure);
    code = 20;
  }
  RemoveHelperCopy(OwnProgram);
  return code;
}

} // namespace orv::updater
