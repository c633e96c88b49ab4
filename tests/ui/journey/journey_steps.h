#pragma once
// The steps of the journeys, each on the real window as the user walks it: widgets found by
// name, text typed with key clicks, buttons clicked. Each step ends with AfterStep (the checks
// and the picture, journey_checks.h) under the step's name.

#include <QtCore/QPoint>
#include <QtCore/QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QComboBox;
class QLineEdit;

namespace orv::ui {
class TfDataSource;
class TLTabBar;
class TfMainWindow;
}
namespace orv::test {
struct TTestServer;
}

namespace orv::ui::journey {

/// The start has ended: the tabs are there and the loading caption has gone.
bool WindowStarted(TfMainWindow& Window);
/// First start, the projects typed into the editor and run (when the test servers are there),
/// the preferences, About and Feedback.
void WalkNewUsersPath(TfMainWindow& Window);
/// A new schema compare project typed into the editor (both sides of that connection kind on
/// Server), tested and saved.
void NewSchemaProject(TfMainWindow& Window, const std::string& Step, const std::string& Name, const QString& Kind,
                      const test::TTestServer& Server, const std::string& SourceDb, const std::string& TargetDb);
/// A new schema view project typed into the editor (its one side of that connection kind on
/// Server), tested and saved.
void NewSchemaViewProject(TfMainWindow& Window, const std::string& Step, const std::string& Name, const QString& Kind,
                          const test::TTestServer& Server, const std::string& Database);
/// The schema view of a live database on each test server, opened from the editor: the tree,
/// the object pages, the data page and a data search cleared while it runs
/// (journey_schema_view.cpp).
void WalkSchemaViews(TfMainWindow& Window);
/// In the selected compare tab: Edit > Uncheck All, then Edit > Check All, from the menu bar.
void SelectObjectsFromMenu(TfMainWindow& Window, const std::string& Step);
/// From the script tab a schema compare's Script opened: its menus opened and their items
/// tried, the script saved through the save box; then, where CanExecute, Execute against the
/// project's (scratch) target, back to the compare tab and Refresh, which finds no difference;
/// else Execute is disabled in the button and in the menu and ApplyOutside runs the saved
/// script on the target with the server's own client before the Refresh.
void WalkScriptTabAndExecute(TfMainWindow& Window, const std::string& Step, bool CanExecute,
                             const std::function<void(const std::filesystem::path&)>& ApplyOutside = {});
/// The data compare journeys on each test server there is (journey_data.cpp).
void WalkDataCompareJourneys(TfMainWindow& Window);
/// The project manager's Tools: the bulk loader adds a project found in a folder, then
/// Maintain Project List (refused while project tabs are open; they are closed first) checks
/// the list (journey_project_tools.cpp). Leaves only the project manager's tab open.
void WalkProjectListTools(TfMainWindow& Window);
/// Picks the entry of a combo box that starts with Caption, opening its list and clicking it.
void ChooseComboEntry(QComboBox* Combo, const QString& Caption);
/// Types one side of a project: its connection type, then server, port, user, password and
/// database into the side's connection frame.
void TypeConnectionSide(TfDataSource* Side, const QString& Kind, const test::TTestServer& Server,
                        const std::string& Database);
/// Closes the window as the user would, answering whatever it asks on the way.
void CloseWindow(TfMainWindow& Window);

/// Where a user clicks the tab at Index of Bar: the bar's scroll buttons are clicked first
/// until the tab is in view, as a user scrolls a row of tabs that does not fit.
QPoint ShownTabPoint(TLTabBar& Bar, int Index);

/// Clicks a button as the user does, in its middle; a hidden or disabled button fails the step,
/// as the user could not click it.
void ClickButton(QAbstractButton* Button);

/// The text of the newest toast shown since Before toasts were in the stack; empty for none.
std::string NewestToastSince(int Before);

/// Replaces an edit's text by typing Text into it, then leaves it with Tab.
void TypeInto(QLineEdit* Edit, const std::string& Text);

/// An empty home of the run's own, as a new user's: HOME and the XDG folders under a fresh
/// temporary folder named from Prefix; nullopt (said on standard error) when it cannot be made.
std::optional<std::filesystem::path> MakeEmptyHome(const std::string& Prefix);

} // namespace orv::ui::journey
