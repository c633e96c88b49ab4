#pragma once
// Stand-ins for forms and dialogs whose own views come later: the project manager's form, the
// run-tab form of comparisons and views, the edit-tab form of the project editor, and the
// preferences dialog's interface. Each has the model side here; the window draws them.

#include "app/tab_model.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

/// Stand-in of the project manager's form: the tab "Project Manager" (Tag 1) with a list of
/// the entries, each with the last text a run showed for it.
class TProjectManagerStandIn : public TProjectManagerForm {
public:
  explicit TProjectManagerStandIn(TProjectList* List) : FList(List) {}
  static constexpr const char* kCaption = "Project Manager";

  void LoadList() override;
  void ProcessingError(const std::string& Msg, TProjectListItem* Entry) override;
  void Processing(const std::string& Msg, TProjectListItem* Entry) override;
  void StopItemRun(TProjectListItem* Entry) override;
  /// One line per entry: its name and, after " - ", the last text shown for it.
  const std::vector<std::string>& Lines() const { return FLines; }
  /// The last text shown for an entry (an error or a progress text), or empty.
  std::string ShownFor(const TProjectListItem* Entry) const;

private:
  void Show(TProjectListItem* Entry, const std::string& Text);
  TProjectList* FList;
  std::vector<std::string> FLines;
  std::vector<std::pair<const TProjectListItem*, std::string>> FShown;
};

/// Stand-in of the comparison, schema view and data comparison forms: the tab manager starts
/// the run; this form shows its progress texts and its result, keeps the project it is handed,
/// reports the result in the project manager and clears the busy mark, and cancels through
/// CancelCmd. Script and Print go through ScriptProjectTab and PrintProjectTab.
class TRunTabStandIn : public TTabForm {
public:
  TRunTabStandIn(TTabManager& Tabs, TTabItem& Tab) : FTabs(Tabs), FTab(Tab) {}

  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  TBaseProject* GetCurrentProject() const override { return FTab.Project.get(); }
  /// Opens the script tab of this comparison.
  TTabItem* Script();
  /// Opens the report tab of this comparison.
  TTabItem* Print();

  /// The progress texts, then the result line.
  const std::vector<std::string>& Lines() const { return FLines; }
  TStatusResult Result() const { return FResult; }

private:
  TTabManager& FTabs;
  TTabItem& FTab;
  std::vector<std::string> FLines;
  TStatusResult FResult = TStatusResult::srNone;
};

/// Stand-in of the project editor: the tab manager starts the load (edit, duplicate or
/// import); this form keeps the project and shows its name, or the load error.
class TEditTabStandIn : public TTabForm {
public:
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  TBaseProject* GetCurrentProject() const override { return FProject.get(); }
  bool IsEditor() const override { return true; }
  void SetProjectNameError(const std::string& Msg, bool) override { FText = Msg; }
  /// The loaded project's name, or the load error.
  const std::string& Text() const { return FText; }

private:
  std::unique_ptr<TBaseProject> FProject;
  std::string FText;
};

/// What to do about a project folder changed in the preferences.
enum class TPrefChangeState { pcsNone, pcsLoad, pcsOverwrite, pcsNew, pcsSave };

/// The preferences dialog as the main window uses it; the dialog implements it.
class TPreferencesDialog {
public:
  virtual ~TPreferencesDialog() = default;
  /// Shows the dialog over the preferences and waits; true when it ended with OK.
  virtual bool Execute(TManagePreferences& Preferences) = 0;
  virtual TPrefChangeState SaveState() const = 0;
  virtual bool ThemeChangeRequired() const = 0;
  /// The sort-case or the alternate-row setting changed.
  virtual bool SortOrRowChanged() const = 0;
  virtual bool ColorChangeRequired() const = 0;
};

/// The forms of every tab type while the views are stand-ins.
class TStandInFormFactory : public TTabFormFactory {
public:
  explicit TStandInFormFactory(TTabManager& Tabs) : FTabs(Tabs) {}
  std::unique_ptr<TTabForm> MakeForm(TTabType Type, TTabItem& Tab) override;

private:
  TTabManager& FTabs;
};

} // namespace orv
