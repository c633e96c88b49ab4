#pragma once
// The On Completion handler and the report writers live in the execution layer, above this one:
// the controller and the tab model reach them only through the two small interfaces below,
// which the program's entry fills (InstallOnCompletionHost). Left unfilled (a test, a program
// without them) the defaults say plainly that they are missing: a run that needs them fails;
// it never reads as success.

#include "app/control_types.h"

#include <memory>
#include <string>

namespace orv {

class TBaseProject;
class TManagePreferences;
class TTabManager;
struct TPrintData;

/// Writes one report of a compared project (the writer for the source's kind).
class TReportService {
public:
  virtual ~TReportService() = default;
  /// True when the report was produced; else Error says why.
  virtual bool Print(TBaseProject& Project, const TPrintData& Request,
                     TManagePreferences* Preferences, std::string& Error) = 0;
};

/// Runs the On Completion steps of a finished run, on the main thread. The handler reports
/// back through the tab manager (exit codes, log files, the end of its threads).
class TOnCompletionService {
public:
  virtual ~TOnCompletionService() = default;
  virtual void Run(const TOnCPassThru& PassThru, TTabManager& Tabs) = 0;
  /// How many runs' steps are under way.
  virtual int ActiveOnC() const { return 0; }
  /// A tab of Tabs is closing: steps of its that wait for a command end, on a later turn of
  /// the queue, without using the tab.
  virtual void TabClosing(TTabManager& /*Tabs*/, int /*TabID*/) {}
  /// Tabs is going: whatever the service keeps of it (the steps' commands, which post to its
  /// queue, and what stands in for its tabs) goes now, while its queue and tabs still exist.
  virtual void TabsGone(TTabManager& /*Tabs*/) {}
};

/// The installed services (the defaults until others are set). Set nullptr to go back to them.
TReportService& ReportService();
void SetReportService(std::shared_ptr<TReportService> Service);
TOnCompletionService& OnCompletionService();
void SetOnCompletionService(std::shared_ptr<TOnCompletionService> Service);

/// The defaults' texts.
inline constexpr const char* kReportsMissing = "The report writers are not available in this build";
inline constexpr const char* kOnCompletionMissing =
    "On Completion steps are not available in this build";

} // namespace orv
