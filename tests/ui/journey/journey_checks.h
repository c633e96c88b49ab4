#pragma once
// The checks a journey test makes after every step it walks on the real window, and the
// picture it takes of the whole window then. Each check reports every fault it finds as a
// GoogleTest failure naming the step and the widget (its object name and class, the path of
// its parents), so one run lists them all.
//
// API (namespace orv::ui::journey):
//   CheckWindow(Window, Step)       every check below, over the main window and each visible
//                                   dialog of the application.
//   CheckOneTabPage(Window, Step)   exactly one tab page of the page stack is visible, it is the
//                                   selected tab's, and it fills the tab area.
//   CheckNoClippedControls(Top, Step)
//                                   no visible control under Top is 0 px high or wide, or lies
//                                   (partly) outside its window; the content of scroll areas,
//                                   which scrolls by nature, is left out.
//   CheckButtonCaptionsFit(Top, Step)
//                                   no visible button's one-line caption is wider than the
//                                   button (not part of CheckWindow yet: the schema compare
//                                   tab's tool band squeezes its buttons at 1180 px).
//   CheckInputsNamed(Top, Step)     every visible input (line edit, combo box, spin box, text
//                                   edit) and button under Top has an accessible name.
//   CheckTabBarsExposeTabs(Top, Step)
//                                   each visible self-painted tab bar's accessible interface
//                                   has one child per tab.
//   CheckRowListsExposeRows(Top, Step)
//                                   each visible virtual row list has a name and one accessible
//                                   child per row; each row in view has a text and a named cell.
//   CheckResultsExposeChecks(Top, Step)
//                                   each visible results tree of a schema comparison reads, through
//                                   its accessible interface, as a header row and one row of cells
//                                   per shown row, and each row's check cell tells the row's check:
//                                   a check box, checked as the row is, where the row shows one.
//   TakePicture(Window, Step)       writes the screen's picture of the window (with any dialog
//                                   open over it) to <PictureFolder()>/<Step>.png and fails
//                                   the test when it is blank.
//   PictureFolder()                 ORV_JOURNEY_PICTURES, else build/screenshots/journeys.
//   PumpUntil(Done, Seconds)        runs the event loop until Done() holds; false on timeout.
//   FindNamed<T>(Top, Name)         the visible widget of type T and object name Name, else nil.
//   AccessibilityChecked()          false while ORV_JOURNEY_SKIP_A11Y is set to 1: the two
//                                   accessibility checks then only log what they find.
//   AfterStep(Window, Step)         CheckWindow and TakePicture together: call it after each
//                                   step of a journey.

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

namespace orv::ui {
class TfMainWindow;
}

namespace orv::ui::journey {

void CheckWindow(TfMainWindow& Window, const std::string& Step);
void CheckOneTabPage(TfMainWindow& Window, const std::string& Step);
void CheckNoClippedControls(QWidget* Top, const std::string& Step);
void CheckButtonCaptionsFit(QWidget* Top, const std::string& Step);
void CheckInputsNamed(QWidget* Top, const std::string& Step);
void CheckTabBarsExposeTabs(QWidget* Top, const std::string& Step);
void CheckRowListsExposeRows(QWidget* Top, const std::string& Step);
void CheckResultsExposeChecks(QWidget* Top, const std::string& Step);
void TakePicture(TfMainWindow& Window, const std::string& Step);
void AfterStep(TfMainWindow& Window, const std::string& Step);

std::string PictureFolder();
bool PumpUntil(const std::function<bool()>& Done, int Seconds = 30);
bool AccessibilityChecked();
/// Where a widget sits: its class and object name and those of its parents.
std::string WidgetPath(const QWidget* Widget);

template <class T>
T* FindNamed(QWidget* Top, const QString& Name) {
  if (!Top)
    return nullptr;
  for (T* widget : Top->findChildren<T*>(Name))
    if (widget->isVisible())
      return widget;
  return nullptr;
}

} // namespace orv::ui::journey
