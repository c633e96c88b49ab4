// What a shot set does in the real main window, the way the user does it: projects saved in
// the window's project folder, entered in its project list and run or edited from the project
// manager (its Run and Edit commands), each tab hosted by the window's own page stack; and the
// pictures of the whole window under the set's names. When the set ends, the tabs it opened are
// closed and its projects leave the list again.
#pragma once

#include "app/tab_model.h"
#include "project/base_project.h"
#include "project/project_list.h"

#include "shot_registry.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QString;

namespace orv {
class TManagePreferences;
}

namespace orv::ui {
class TfMainWindow;
class TfProjectManager;
}

namespace orv::ui::shots {

/// The window's fixtures: tests/fixtures/ui of the source tree.
inline std::filesystem::path UiFixtures() { return std::filesystem::path(ORV_SOURCE_DIR) / "tests" / "fixtures" / "ui"; }

/// Lets the window work until Done holds, a minute at the most.
bool PumpUntil(const std::function<bool()>& Done, int Seconds = 60);

/// Replaces an edit's text by typing Text into it, then leaves it with Tab.
void TypeInto(QLineEdit* Edit, const std::string& Text);
/// Picks the entry of Combo that starts with Caption, as the user picks it from the list; false
/// when it has none.
bool Choose(QComboBox* Combo, const QString& Caption);

class TShotWindow {
public:
  TShotWindow(TfMainWindow& Window, std::string Folder, std::string Look);
  ~TShotWindow();
  TShotWindow(const TShotWindow&) = delete;
  TShotWindow& operator=(const TShotWindow&) = delete;

  TfMainWindow& Master() { return FWindow; }
  TfProjectManager* ProjectManager();
  TManagePreferences& Preferences();
  /// The project folder the window's preferences name.
  std::string ProjectFolder();
  bool PumpUntil(const std::function<bool()>& Done, int Seconds = 60) { return shots::PumpUntil(Done, Seconds); }

  /// A project of Type over snapshot files (no Target for a schema view) saved in the project
  /// folder; its full file name, empty when it could not be saved (and why on stderr).
  std::string SaveSnapshotProject(TProjectType Type, const std::string& Name, const std::filesystem::path& Source,
                                  const std::filesystem::path& Target = {},
                                  const std::function<void(TBaseProject&)>& Change = nullptr);
  /// Saves Project in the project folder; its full file name, empty when it failed.
  std::string SaveProject(TBaseProject& Project);
  /// Enters the saved project File in the window's project list, as the project manager lists
  /// it; the entry, nil when File is empty.
  TProjectListItem* AddProject(const std::string& Name, const std::string& File, TProjectType Type);

  /// Runs the saved project File from the project manager (its row focused, Run) and waits
  /// until the tab's form is no longer pending; the form, nil when none came or it never ended.
  template <class TForm>
  TForm* RunTab(const std::string& Name, const std::string& File, TProjectType Type,
                TProjectListItem** Entry = nullptr) {
    TProjectListItem* entry = AddProject(Name, File, Type);
    if (Entry)
      *Entry = entry;
    TTabItem* tab = entry ? RunFromManager(*entry) : nullptr;
    auto* form = tab ? dynamic_cast<TForm*>(tab->Form.get()) : nullptr;
    if (!form || !PumpUntil([&] { return !form->IsPending(); }))
      return nullptr;
    Settle();
    return form;
  }
  /// The project manager's Run on Entry: the tab it opened, nil when none.
  TTabItem* RunFromManager(TProjectListItem& Entry);
  /// The project manager's Edit on Entry: the editor's tab once it has loaded, nil when none.
  TTabItem* EditFromManager(TProjectListItem& Entry);
  /// The project manager's New Project: the new editor's tab, nil when none.
  TTabItem* NewFromManager();
  /// The selected tab.
  TTabItem* ActiveTab();

  /// The window's picture (WindowPicture) saved as "<Name>_<Look>.png"; 1 when it failed.
  int Shoot(const std::string& Name);
  /// A window's own picture (a dialog's) saved as "<Name>_<Look>.png"; 1 when it failed.
  int ShootOwn(const std::string& Name, QWidget& Window);
  /// Opens a modal box with Open; once a visible modal window shows, runs Inside over it (which
  /// must close it; when it does not, the box is rejected). False when no box showed within
  /// Seconds.
  bool WithModal(const std::function<void()>& Open, const std::function<void(QWidget& Box)>& Inside,
                 int Seconds = 20);

  const std::string& Folder() const { return FFolder; }
  const std::string& Look() const { return FLook; }

private:
  TfMainWindow& FWindow;
  std::string FFolder;
  std::string FLook;
  std::vector<std::string> FProjects;
};

} // namespace orv::ui::shots
