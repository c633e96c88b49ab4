#pragma once
// THeadlessRunForm: the run form of a tab with no display. It loads the tab's project through
// the controller, runs it and hands the end of the run to the command-line run.

#include "app/tab_model.h"

#include <memory>
#include <string>

namespace orv {

class TActionThread;
class TCmdLineRun;
class TControlUnit;

class THeadlessRunForm : public TTabForm {
public:
  THeadlessRunForm(TControlUnit& Control, TCmdLineRun& Run, TTabItem& Tab);
  ~THeadlessRunForm() override;

  /// Loads the project file and, once it is loaded, runs it.
  void Run(const std::string& ProjectFile, TProjectType Type);

  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  void ScriptFlow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                  int64_t CurPos, int64_t TotalCount) override;
  void ScriptThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                        const TBaseProject* AProject, TStatusResult AStatus,
                        bool& DoCancel) override;
  /// True stops the tab's commands at their next check.
  void SetCancelCmd(bool Value) override;
  bool CancelCmd() const override { return FCancel; }
  bool ThreadRunning() const override;
  TBaseProject* GetCurrentProject() const override { return FProject.get(); }

private:
  TControlCallback DoneCallback();
  TFlowControlCallback FlowCallback();

  TControlUnit& FControl;
  TCmdLineRun& FRun;
  TTabItem& FTab;
  std::unique_ptr<TBaseProject> FProject;
  std::shared_ptr<TActionThread> FThread;
  /// The command that loaded the project, while it ends.
  std::shared_ptr<TActionThread> FPrevious;
  bool FCancel = false;
  /// A result arrives at most once per command: the run's end is handed on once.
  bool FEnded = false;
};

} // namespace orv
