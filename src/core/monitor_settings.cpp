/*
 * Moves a window's placement both ways between a TMonitorHistory and the TPlacedWindow interface.
 * SetDefaultPosition and SetMonitorPosition first write an area into the history and then hand
 * over to SetLastPosition, which checks the stored area against the present work areas and applies
 * it through Place. SaveLastPosition goes the other way and changes only the history.
 */
#include "core/monitor_settings.h"

#include "core/diagnostics.h"

#include <algorithm>

namespace orv {

static constexpr int32_t kDefaultInset = 100;

// Strict comparisons, so areas that only share an edge do not meet: one starting at Left 1920
// misses a monitor whose Right is 1920.
bool RectsMeet(const TRect& A, const TRect& B) {
  return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// A work area of 0,0,1920,1040 gives 100,100,1820,940; a side of 200 pixels or less leaves no
// size, which callers test with HasSize.
static TRect Shrunk(const TRect& Area) {
  return {Area.Left + kDefaultInset, Area.Top + kDefaultInset, Area.Right - kDefaultInset,
          Area.Bottom - kDefaultInset};
}

static bool HasSize(const TRect& Area) { return Area.Width() > 0 && Area.Height() > 0; }

TMonitorSettings::TMonitorSettings(TMonitorHistory& AMonitorHistory, const TScreenInfo& AScreen,
                                   std::string SettingsFile)
    : FHistory(AMonitorHistory), FScreen(AScreen), FSettingsFile(std::move(SettingsFile)) {}

void TMonitorSettings::SaveLastPosition(const TPlacedWindow& AMaster) {
  const TRect bounds = AMaster.Bounds();
  FHistory.MonitorNumber = FScreen.MonitorNearest(bounds);
  FHistory.SetClientArea(bounds);
  FHistory.IsMaximised = AMaster.IsMaximised();
  FHistory.IsLoaded = true;
}

void TMonitorSettings::Place(TPlacedWindow& AMaster, const TRect& Area) {
  if (FScreen.SizeOnly())
    AMaster.Resize(Area.Width(), Area.Height());
  else
    AMaster.SetBounds(Area);
  AMaster.SetMaximised(FHistory.IsMaximised);
}

void TMonitorSettings::SetLastPosition(TPlacedWindow& AMaster) {
  const TRect area = FHistory.ClientArea();
  if (!HasSize(area)) {
    // A text that gave no rectangle: the window still opens where it can be seen.
    AddDiagnostic("Window placement",
                  "The stored window position \"" + FHistory.StoredClientArea() + "\" in " +
                      (FSettingsFile.empty() ? std::string("the settings file") : FSettingsFile) +
                      " could not be used; the window opens in its default position");
    // SetDefaultPosition calls back into this method; the recursion ends there because the area it
    // stores has a size.
    SetDefaultPosition(AMaster);
    return;
  }
  if (FScreen.SizeOnly()) {
    Place(AMaster, area);
    return;
  }
  const int count = FScreen.MonitorCount();
  for (int i = 0; i < count; ++i)
    if (RectsMeet(area, FScreen.WorkArea(i))) {
      Place(AMaster, area);
      return;
    }
  // The monitor it was on has gone: the same size, centred on the primary monitor and no
  // larger than its work area.
  const TRect work = count > 0 ? FScreen.WorkArea(std::clamp(FScreen.PrimaryMonitor(), 0, count - 1))
                               : TRect{0, 0, area.Width(), area.Height()};
  // With work area 0,0,1920,1040, a stored 2500,100,3500,800 keeps its 1000 by 700 and lands at
  // 460,170,1460,870. The history keeps the old area, since only the window is changed here.
  const int32_t width = std::min(area.Width(), work.Width());
  const int32_t height = std::min(area.Height(), work.Height());
  const int32_t left = work.Left + (work.Width() - width) / 2;
  const int32_t top = work.Top + (work.Height() - height) / 2;
  Place(AMaster, {left, top, left + width, top + height});
}

void TMonitorSettings::SetDefaultPosition(TPlacedWindow& AMaster) {
  const int count = FScreen.MonitorCount();
  // With no monitors, 1000 by 900 shrinks to 100,100,900,800, which is 800 by 700. The clamp keeps
  // an index such as -1 within the monitors present.
  const TRect work = count > 0 ? FScreen.WorkArea(std::clamp(FScreen.PrimaryMonitor(), 0, count - 1))
                               : TRect{0, 0, 800 + 2 * kDefaultInset, 700 + 2 * kDefaultInset};
  FHistory.MonitorNumber = count > 0 ? std::clamp(FScreen.PrimaryMonitor(), 0, count - 1) : 0;
  // A work area too small to shrink is used whole; one without a size gives the history's
  // own default, so that the default always has a size.
  TRect area = Shrunk(work);
  if (!HasSize(area))
    area = HasSize(work) ? work : TRect{0, 0, 800, 700};
  FHistory.SetClientArea(area);
  FHistory.IsMaximised = false;
  FHistory.IsLoaded = true;
  SetLastPosition(AMaster);
}

void TMonitorSettings::SetMonitorPosition(int32_t NewMonitor, TPlacedWindow& AMaster) {
  if (NewMonitor <= 0 || NewMonitor > FScreen.MonitorCount()) {
    SetDefaultPosition(AMaster);
    return;
  }
  // Stored counted from 0, as SaveLastPosition records it.
  FHistory.MonitorNumber = NewMonitor - 1;
  const TRect area = Shrunk(FScreen.WorkArea(NewMonitor - 1));
  if (!HasSize(area)) {
    // Falling back from here also replaces the MonitorNumber just stored with the primary
    // monitor's.
    SetDefaultPosition(AMaster);
    return;
  }
  FHistory.SetClientArea(area);
  FHistory.IsMaximised = false;
  FHistory.IsLoaded = true;
  SetLastPosition(AMaster);
}

std::function<void(TMonitorHistory&)> TMonitorSettings::PlacementRecorder(const TScreenInfo& Screen,
                                                                        const TPlacedWindow& Window) {
  // Screen and Window are captured by reference and must outlive the returned function.
  return [&Screen, &Window](TMonitorHistory& History) {
    TMonitorSettings(History, Screen).SaveLastPosition(Window);
  };
}

} // namespace orv
