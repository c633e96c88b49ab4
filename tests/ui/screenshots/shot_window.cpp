// The shot sets' work in the real window, and the pictures they take of it.

#include "shot_window.h"
#include "app/tab_closer.h"

#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "model/snapshot_connection.h"
#include "project/project_files_manager.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/project_manager_form.h"
#include "ui/shell/master_form.h"
#include "ui/support/screenshot_check.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace orv::ui::shots {

// Drives the real main window from the thread that owns its event loop, so events are pumped by
// hand between an action and the check of its result. A TShotWindow saves projects, enters them in
// the project list, opens their tabs through the project manager and waits on polled conditions
// until a tab is there. Pictures come from the screen, or from the window drawing itself when the
// screen reads blank, and end in SavePicture, which answers 0 or 1. Files entered in the list are
// remembered in FProjects, so the destructor can close the tabs and then remove those entries.
void Settle(int Ms) {
  QElapsedTimer timer;
  timer.start();
  // The body runs before the clock is read, so even Settle(0) gives the window one turn of layout
  // and events.
  do {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  } while (timer.elapsed() < Ms);
}

// Done is asked before the clock, so a condition that already holds returns true without
// processing an event. Done runs again on each turn and may have side effects, such as storing the
// tab it found.
bool PumpUntil(const std::function<bool()>& Done, int Seconds) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Seconds * 1000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

void TypeInto(QLineEdit* Edit, const std::string& Text) {
  if (!Edit) {
    std::fprintf(stderr, "orv_screenshots: no field to type \"%s\" into\n", Text.c_str());
    return;
  }
  // Real focus and key events are sent instead of setText, so the edit reacts as it does to a
  // user: textEdited is emitted while typing, and the closing Tab moves the focus on, which ends
  // the editing.
  Edit->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Edit, Qt::Key_Delete);
  QTest::keyClicks(Edit, QString::fromStdString(Text));
  QTest::keyClick(Edit, Qt::Key_Tab);
}

// Matches by prefix and takes the first hit: with entries "MySQL 5" and "MySQL 8", the caption
// "MySQL" picks the first. The result is read back from the combo after the click, so a click that
// did not take gives false.
bool Choose(QComboBox* Combo, const QString& Caption) {
  if (!Combo)
    return false;
  int index = -1;
  for (int i = 0; i < Combo->count() && index < 0; ++i)
    if (Combo->itemText(i).startsWith(Caption))
      index = i;
  if (index < 0) {
    std::fprintf(stderr, "orv_screenshots: %s has no entry \"%s\"\n", Combo->objectName().toUtf8().constData(),
                 Caption.toUtf8().constData());
    return false;
  }
  // An entry that is already current is not clicked again, so the combo emits no signal in this
  // case.
  if (Combo->currentIndex() == index)
    return true;
  Combo->showPopup();
  QAbstractItemView* list = Combo->view();
  PumpUntil([list] { return list->isVisible(); }, 5);
  // The row's rectangle comes from the list's own model, column and root, and is in viewport
  // coordinates; that is why the click goes to the viewport and not to the list.
  const QRect entry = list->visualRect(list->model()->index(index, Combo->modelColumn(), list->rootIndex()));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
  PumpUntil([list] { return !list->isVisible(); }, 5);
  Settle();
  return Combo->currentIndex() == index;
}

// Returns 1 for a failure and 0 for success, so callers can add the results up. A blank picture is
// counted as failed although its file has already been written and stays on disk for a look.
int SavePicture(const QImage& Picture, const std::string& File) {
  if (!Picture.save(QString::fromStdString(File))) {
    std::fprintf(stderr, "orv_screenshots: %s could not be written\n", File.c_str());
    return 1;
  }
  if (const std::string reason = test::BlankReason(Picture); !reason.empty()) {
    std::fprintf(stderr, "orv_screenshots: %s is blank (%s)\n", File.c_str(), reason.c_str());
    return 1;
  }
  std::printf("%s\n", File.c_str());
  return 0;
}

namespace {

/// Lets what was just opened (a menu, a pop-up) show before the windows are counted.
void ShowPending() {
  // Layout requests are delivered first, so that what processEvents then paints already has its
  // final size.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
}

// Area is in global coordinates and is cut to the screen before reading. The fallback draws Window
// alone, so other windows that lie over it are missing from such a picture.
QImage ScreenArea(QWidget& Window, QRect Area) {
  ShowPending();
  QScreen* screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return Window.grab().toImage();
  Area &= screen->geometry();
  QImage picture = screen->grabWindow(0, Area.x(), Area.y(), Area.width(), Area.height()).toImage();
  // The offscreen platform has no screen to read: the window draws itself.
  if (test::IsBlankPicture(picture))
    picture = Window.grab().toImage();
  return picture;
}

} // namespace

// Tool tips and windows of one pixel or less in either direction are left out, so a passing hint
// or a helper window is not taken for one that was opened.
std::vector<QWidget*> VisibleWindows() {
  std::vector<QWidget*> windows;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowType() != Qt::ToolTip && top->width() > 1 && top->height() > 1)
      windows.push_back(top);
  return windows;
}

// Before is compared by address alone and its pointers are not followed, so windows closed since
// the list was taken do no harm. The active modal widget is preferred, because a box may bring
// other new top-level windows with it.
QWidget* NewWindow(const std::vector<QWidget*>& Before) {
  auto fresh = [&](QWidget* Widget) {
    return Widget && Widget->isVisible() && std::find(Before.begin(), Before.end(), Widget) == Before.end();
  };
  if (QWidget* modal = QApplication::activeModalWidget(); fresh(modal))
    return modal;
  for (QWidget* top : VisibleWindows())
    if (fresh(top))
      return top;
  return nullptr;
}

// The area grows to the union of all visible top-level frames, so a menu or toast that reaches
// past the edge of the main window is still in the picture whole.
QImage WindowPicture(QWidget& Window) {
  ShowPending();
  QRect area = Window.frameGeometry();
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &Window && top->isVisible() && top->windowType() != Qt::ToolTip && top->width() > 1 &&
        top->height() > 1)
      area |= top->frameGeometry();
  return ScreenArea(Window, area);
}

QImage OwnWindowPicture(QWidget& Window) {
  ShowPending();
  return ScreenArea(Window, Window.frameGeometry());
}

TShotWindow::TShotWindow(TfMainWindow& Window, std::string Folder, std::string Look)
    : FWindow(Window), FFolder(std::move(Folder)), FLook(std::move(Look)) {}

// The order matters: tabs point to their project list entries through PMItem, so the tabs are
// closed before the entries go. The project manager is refreshed last, when the list has its final
// content.
TShotWindow::~TShotWindow() {
  // Whatever closing the tabs asks (save an edited project?) is answered no.
  QTimer answers;
  // Closing may block in a question's own event loop. The timer still fires there and rejects the
  // active dialog every 200 ms, so several questions in a row are answered too.
  QObject::connect(&answers, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      box->reject();
  });
  answers.start(200);
  if (TTabManager* tabs = FWindow.Tabs()) {
    if (!tabs->Closer().CloseActiveTabs())
      std::fprintf(stderr, "orv_screenshots: a tab of the set could not be closed\n");
    tabs->SelectFirstTab();
  }
  if (TProjectList* list = FWindow.ProjectFiles() ? FWindow.ProjectFiles()->ProjectList() : nullptr) {
    // Counts down, so removing entry i does not shift the indexes still to be visited. The break
    // is needed because after the removal index i may name another entry.
    for (int i = list->Count() - 1; i >= 0; --i)
      for (const std::string& file : FProjects)
        if (list->GetItem(i) && list->GetItem(i)->ProjectFilename == file) {
          list->RemoveEntry(i);
          break;
        }
  }
  if (TfProjectManager* manager = ProjectManager())
    manager->RefreshProjectList();
  Settle();
}

TfProjectManager* TShotWindow::ProjectManager() {
  return FWindow.Tabs() ? dynamic_cast<TfProjectManager*>(FWindow.Tabs()->ProjectMgr()) : nullptr;
}

TManagePreferences& TShotWindow::Preferences() { return *FWindow.ProjectFiles()->ManagePreferences(); }

std::string TShotWindow::ProjectFolder() {
  const TLarchFolders* folders = Preferences().Preferences()->LarchFolders();
  return folders ? folders->ProjectFolder : std::string();
}

// SaveProject reports failure through an empty name, which AddProject turns into a null entry, so
// a failed save travels through RunTab without a check at each step.
std::string TShotWindow::SaveProject(TBaseProject& Project) {
  Project.SetFilePath(ProjectFolder());
  if (!Project.SaveProject(false)) {
    std::fprintf(stderr, "orv_screenshots: the project \"%s\" could not be saved: %s\n",
                 Project.ProjectName().c_str(), Project.ProcessError().c_str());
    return {};
  }
  return Project.FullFileName();
}

// The connection type is set before the connection is fetched, since the static_cast relies on it
// being a TSnapshotConnection. Target is used just for a schema compare project and when it is not
// empty. Change runs after CreateOptions, so it can alter the options, and before the save, so its
// changes reach the file.
std::string TShotWindow::SaveSnapshotProject(TProjectType Type, const std::string& Name,
                                             const std::filesystem::path& Source,
                                             const std::filesystem::path& Target,
                                             const std::function<void(TBaseProject&)>& Change) {
  std::unique_ptr<TBaseProject> project;
  TBaseProject::CreateProject(Type, project, Preferences().Preferences());
  project->SetProjectName(Name);
  project->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = Source.string();
  if (auto* compare = dynamic_cast<TSchemaCompareProject*>(project.get()); compare && !Target.empty()) {
    compare->SetTargetType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(compare->TargetConnection())->Filename = Target.string();
  }
  project->CreateOptions();
  if (Change)
    Change(*project);
  return SaveProject(*project);
}

TProjectListItem* TShotWindow::AddProject(const std::string& Name, const std::string& File, TProjectType Type) {
  TProjectList* list = FWindow.ProjectFiles() ? FWindow.ProjectFiles()->ProjectList() : nullptr;
  if (File.empty() || !list)
    return nullptr;
  TProjectListItem* entry = list->Add();
  entry->ProjectName = Name;
  entry->ProjectFilename = File;
  entry->ProjectType = Type;
  entry->IsNew = false;
  // The entry shows the project as the editor's save enters it: its connections and types.
  std::unique_ptr<TBaseProject> project;
  if (LoadProjectFile(File, Type, project, Preferences()) == TItemStatus::psNone && project)
    entry->AssignProjectData(project.get());
  // Name and file are set again, so the entry keeps the caller's values whatever AssignProjectData
  // wrote. The destructor finds the entry by this file name, which must therefore equal the one
  // put in FProjects.
  entry->ProjectName = Name;
  entry->ProjectFilename = File;
  FProjects.push_back(File);
  if (TfProjectManager* manager = ProjectManager())
    manager->RefreshProjectList();
  Settle(100);
  return entry;
}

TTabItem* TShotWindow::ActiveTab() { return FWindow.Tabs() ? FWindow.Tabs()->ActiveTabItem() : nullptr; }

namespace {

// An entry can have an editor tab and a result tab at once; Editor tells which is wanted. A closed
// tab, or one whose form is not there yet, does not count, so callers can poll this until the form
// exists.
TTabItem* OpenTabOf(TTabManager& Tabs, const TProjectListItem& Entry, bool Editor) {
  for (TTabItem* tab : Tabs.Tabs())
    if (tab->PMItem == &Entry && !tab->Closed && tab->Form && (tab->TabType == TTabType::ttProjectEdit) == Editor)
      return tab;
  return nullptr;
}

} // namespace

// Running may open the tab later than RunProject returns, so the tab is polled for up to 20
// seconds. RunTab goes on to wait for the form to finish.
TTabItem* TShotWindow::RunFromManager(TProjectListItem& Entry) {
  TfProjectManager* manager = ProjectManager();
  if (!manager)
    return nullptr;
  manager->FocusNode(&Entry, true);
  if (!manager->RunProject(&Entry, false, false)) {
    std::fprintf(stderr, "orv_screenshots: the project manager did not run \"%s\"\n", Entry.ProjectName.c_str());
    return nullptr;
  }
  TTabItem* tab = nullptr;
  if (!PumpUntil([&] { return (tab = OpenTabOf(*FWindow.Tabs(), Entry, false)) != nullptr; }, 20))
    std::fprintf(stderr, "orv_screenshots: running \"%s\" opened no tab\n", Entry.ProjectName.c_str());
  return tab;
}

// Finding the tab is not enough for an editor: the wait also asks for a loaded project and an idle
// thread, so that pictures do not show a half-filled form.
TTabItem* TShotWindow::EditFromManager(TProjectListItem& Entry) {
  TfProjectManager* manager = ProjectManager();
  if (!manager)
    return nullptr;
  manager->FocusNode(&Entry, true);
  if (!manager->EditProject(&Entry))
    return nullptr;
  TTabItem* tab = nullptr;
  PumpUntil([&] {
    tab = OpenTabOf(*FWindow.Tabs(), Entry, true);
    return tab && tab->Form->GetCurrentProject() && !tab->Form->ThreadRunning();
  }, 20);
  Settle();
  return tab;
}

TTabItem* TShotWindow::NewFromManager() {
  FWindow.Tabs()->SelectFirstTab();
  Settle(100);
  auto* button = FWindow.findChild<QToolButton*>("bNewProject");
  if (!button)
    return nullptr;
  // The count is taken before the click. Without it, an editor tab that was already active would
  // satisfy the wait at once.
  const int before = FWindow.Tabs()->TabCount();
  button->click();
  PumpUntil([&] {
    TTabItem* tab = ActiveTab();
    return FWindow.Tabs()->TabCount() > before && tab && tab->TabType == TTabType::ttProjectEdit && tab->Form &&
           tab->Form->GetCurrentProject();
  }, 20);
  Settle();
  TTabItem* tab = ActiveTab();
  return tab && tab->TabType == TTabType::ttProjectEdit ? tab : nullptr;
}

// With the look "dark", the name "update_menu" becomes "update_menu_dark.png" in the folder, so
// the looks of one shot do not overwrite each other.
int TShotWindow::Shoot(const std::string& Name) {
  Settle();
  return SavePicture(WindowPicture(FWindow), FFolder + "/" + Name + "_" + FLook + ".png");
}

int TShotWindow::ShootOwn(const std::string& Name, QWidget& Window) {
  Settle();
  return SavePicture(OwnWindowPicture(Window), FFolder + "/" + Name + "_" + FLook + ".png");
}

// Open usually blocks in the box's own event loop, so the work is done by a timer that fires
// inside that loop. The handler uses this method's locals by reference, which holds because the
// timer is itself a local and dies with them.
bool TShotWindow::WithModal(const std::function<void()>& Open, const std::function<void(QWidget& Box)>& Inside,
                            int Seconds) {
  // Polled, not a single shot: the opening may run the event loop before the box shows.
  bool handled = false;
  bool shown = false;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  poll.setInterval(100);
  const std::vector<QWidget*> before = VisibleWindows();
  QObject::connect(&poll, &QTimer::timeout, &FWindow, [&] {
    // A box larger than its region is a window of its own; a smaller one sits in the dimmed
    // region of the main window.
    QWidget* box = NewWindow(before);
    if (!box && FWindow.IsDimActive())
      box = &FWindow;
    if (box) {
      // Stopped before Settle and Inside, which run the event loop: a further tick would otherwise
      // start Inside a second time over the same box.
      poll.stop();
      Settle();
      // Inside may close and delete the box. The guarded pointer then reads null, and the box is
      // not touched again.
      QPointer<QWidget> guard(box);
      Inside(*box);
      if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog && dialog->isVisible())
        dialog->reject();
      else if (FWindow.IsDimActive())
        Dlg().CancelPop();
      shown = handled = true;
    } else if (waited.elapsed() > Seconds * 1000) {
      poll.stop();
      handled = true;
    }
  });
  poll.start();
  Open();
  // For an Open that returns before the box shows. The ten extra seconds let the poll's own limit,
  // which sets handled, run out first.
  PumpUntil([&] { return handled; }, Seconds + 10);
  poll.stop();
  Settle(100);
  return shown;
}

} // namespace orv::ui::shots
