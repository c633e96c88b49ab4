#include "ui/widgets/graph_settings.h"

#include "ui/theme/color_procs.h"

namespace orv::ui {

void TGraphSettings::Assign(const TGraphSettings& ASource) {
  if (FColors == ASource.FColors)
    return;
  FColors = ASource.FColors;
  emit Changed();
}

TColor TGraphSettings::AsBrighterColor(TColor AColor) { return RaiseLuminance(AColor, 40); }

void TGraphSettings::Set(TColor& AField, TColor AValue) {
  if (AField == AValue)
    return;
  AField = AValue;
  emit Changed();
}

} // namespace orv::ui
