#pragma once
// TMonitorHistory: where the main window was last placed, kept in the settings file.
//
// The views apply a placement to the window and record it (the screen side: the nearest
// monitor, work areas, centring); they read and write only ClientArea, MonitorNumber,
// IsMaximised and IsLoaded here.

#include "core/rtti.h"

#include <cstdint>
#include <string>

namespace orv {

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

/// "left,top,right,bottom" in decimal, no blanks.
std::string RectToText(const TRect& Rect);
/// The rectangle of such a text; 0,0,0,0 when it has fewer than four parts or one of the first
/// four is not an integer. Parts after the fourth are ignored.
TRect TextToRect(const std::string& Text);

class TMonitorHistory : public TPersistent {
  ORV_CLASS(TMonitorHistory, TPersistent)
public:
  /// Not loaded, not maximised, monitor 0, area 0,0,800,700.
  TMonitorHistory();

  const std::string& StoredClientArea() const { return FStoredClientArea; }
  /// Keeps the text and sets ClientArea from it.
  void SetStoredClientArea(const std::string& Value);
  const TRect& ClientArea() const { return FClientArea; }
  /// Keeps the rectangle and sets StoredClientArea to its text.
  void SetClientArea(const TRect& Value);

  int32_t MonitorNumber = 0;
  bool IsMaximised = false;
  /// A placement was applied or recorded in this run.
  bool IsLoaded = false;

private:
  TRect FClientArea;
  std::string FStoredClientArea;
};

} // namespace orv
