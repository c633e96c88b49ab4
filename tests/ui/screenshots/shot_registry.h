// Screenshot sets registered by the files of orv_screenshots, one file per area of the window,
// so that each area adds its pictures without touching the others. Every set works in the one
// real main window that orvmain's own start opened, and photographs it whole.
#pragma once

#include <QtGui/QImage>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace orv::ui {
class TfMainWindow;
}

namespace orv::ui::shots {

/// Photographs one area's forms in Window, in the look the run started with, into Folder, each
/// file named "<name>_<Look>.png". Returns the number of pictures that could not be written or
/// are blank. A set leaves the window as it found it: the project manager's tab alone.
using TShootSet = std::function<int(TfMainWindow& Window, const std::string& Folder, const std::string& Look)>;

struct TShotSet {
  std::string Name;
  TShootSet Shoot;
};

inline std::vector<TShotSet>& ShotSets() {
  static std::vector<TShotSet> sets;
  return sets;
}

/// Registers a set at static initialisation: `const bool registered = RegisterShotSet(...)`.
inline bool RegisterShotSet(std::string Name, TShootSet Shoot) {
  ShotSets().push_back({std::move(Name), std::move(Shoot)});
  return true;
}

/// Writes Picture to File and checks it is not blank; 1 when it fails (and says why).
int SavePicture(const QImage& Picture, const std::string& File);

/// Lets posted events, the layouts' passes and paints run so that the window stands before it
/// is photographed.
void Settle(int Ms = 300);

/// The screen's picture of Window with every visible window over it (menus, drop-downs,
/// dialogs, toasts), as the user sees it. On a platform without a screen to read, the window
/// draws itself.
QImage WindowPicture(QWidget& Window);

/// The screen's picture of one window alone (a dialog's own window).
QImage OwnWindowPicture(QWidget& Window);

/// The visible windows of the application now (no tool tips).
std::vector<QWidget*> VisibleWindows();
/// A visible window that is not among Before (the modal one first), else nil.
QWidget* NewWindow(const std::vector<QWidget*>& Before);

} // namespace orv::ui::shots
