#pragma once
// TMonitorSettings: applies the stored placement of the main window to the window and records
// the window's current one, over a small screen interface that the window fills from its
// screens.

#include "core/monitor_history.h"

#include <functional>
#include <string>

namespace orv {

/// The monitors as placement needs them; indexes count from 0.
class TScreenInfo {
public:
  virtual ~TScreenInfo() = default;
  virtual int MonitorCount() const = 0;
  virtual TRect WorkArea(int Index) const = 0;
  virtual int PrimaryMonitor() const = 0;
  /// The monitor nearest to Area.
  virtual int MonitorNearest(const TRect& Area) const = 0;
  /// Windows cannot place themselves (Wayland): only the size and the maximised state apply.
  virtual bool SizeOnly() const { return false; }
};

/// A top-level window as placement needs it.
class TPlacedWindow {
public:
  virtual ~TPlacedWindow() = default;
  /// The bounds the window has when not maximised.
  virtual TRect Bounds() const = 0;
  virtual bool IsMaximised() const = 0;
  virtual void SetBounds(const TRect& Bounds) = 0;
  /// Changes the size only; the position stays where the system puts it.
  virtual void Resize(int32_t Width, int32_t Height) = 0;
  virtual void SetMaximised(bool Value) = 0;
};

class TMonitorSettings {
public:
  /// Neither is owned; both must outlive this object. SettingsFile names the file the history
  /// came from, for the log.
  TMonitorSettings(TMonitorHistory& AMonitorHistory, const TScreenInfo& AScreen,
                   std::string SettingsFile = std::string());

  TMonitorHistory& MonitorHistory() const { return FHistory; }

  /// Records the window's placement: its nearest monitor (counted from 0, the stored form),
  /// its bounds and whether it is maximised.
  void SaveLastPosition(const TPlacedWindow& AMaster);
  /// Applies the stored placement. An area with a size that meets a present work area is
  /// used as it stands; one that meets none (its monitor was removed) is centred on the
  /// primary monitor; one without a size (damaged text) gives the default position.
  void SetLastPosition(TPlacedWindow& AMaster);
  /// The primary monitor's work area shrunk by 100 pixels on every side, not maximised.
  void SetDefaultPosition(TPlacedWindow& AMaster);
  /// The work area of monitor NewMonitor (counted from 1) shrunk as the default; the default
  /// position for a monitor that does not exist.
  void SetMonitorPosition(int32_t NewMonitor, TPlacedWindow& AMaster);

  /// The recorder for TProjectFilesManager::RecordPlacement: each call records Window into
  /// the history it is given.
  static std::function<void(TMonitorHistory&)> PlacementRecorder(const TScreenInfo& Screen,
                                                                 const TPlacedWindow& Window);

private:
  void Place(TPlacedWindow& AMaster, const TRect& Area);

  TMonitorHistory& FHistory;
  const TScreenInfo& FScreen;
  std::string FSettingsFile;
};

/// Whether two rectangles share any pixel.
bool RectsMeet(const TRect& A, const TRect& B);

} // namespace orv
