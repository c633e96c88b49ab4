#pragma once
// The updater's run: read the command line, dispatch the request to its mode's flow, log and
// show the result, and the last-resort handling of errors that escape a flow.

#include "inst/inst_types.h"
#include "updater/servicing_context.h"

#include <exception>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv::updater {

/// The updater's exit codes.
enum class TOrvupdateExitCode {
  oecSuccess = 0,
  oecCommandLineRefused = 2,
  oecNoFlow = 10,
  oecFailed = 20,
  oecUninstallPlanRefused = 21,
  oecInstallProgramRunning = 22,
  oecInPlaceNotAllowed = 23
};

std::string YesNoText(bool Flag);
std::string DescribeRequest(const inst::TOrvupdateRequest& Request);
/// "Unhandled Orvupdate exception: " + the error's type name + ": " + its message.
std::string DescribeUnhandledException(const std::exception& Error);
/// Where the message boxes of the designed-for platform go: information to Out, errors to Err.
struct TMessageSink {
  std::ostream& Out;
  std::ostream& Err;
  void Information(const std::string& Text) const;
  void Error(const std::string& Text) const;
};
int DispatchRequest(const inst::TOrvupdateRequest& Request, const std::string& OwnProgram,
                    const TServicingContext& Context, const TMessageSink& Messages);
/// The whole program: Arguments without the program itself. A copy of the updater removes
/// itself at the end.
int RunUpdater(const std::vector<std::string>& Arguments, const std::string& OwnProgram,
               const TServicingContext& Context, const TMessageSink& Messages);

} // namespace orv::updater
