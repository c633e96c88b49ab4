#pragma once
// What the colour list colours besides its own lookups: a grid (the virtual row and tree
// views), an editor, and the tab painter's close button. A view implements the interface and
// draws from the record; the colour list fills it.

#include "ui/theme/color_types.h"

#include <optional>

namespace orv::ui {

/// A grid's colours; a field left empty keeps the grid's own.
struct TGridColors {
  /// The style no longer paints the font colour: the grid paints client and border only.
  bool ClientAndBorderOnly = false;
  std::optional<TColor> FontColor;
  std::optional<TColor> Color;
  std::optional<TColor> SelectionTextColor;
  std::optional<TColor> BorderColor;
  std::optional<TColor> HotColor;
  std::optional<TColor> GridLineColor;
  std::optional<TColor> TreeLineColor;
  std::optional<TColor> FocusedSelectionColor;
  std::optional<TColor> FocusedSelectionBorderColor;
  std::optional<TColor> UnfocusedColor;
  std::optional<TColor> UnfocusedSelectionColor;
  std::optional<TColor> UnfocusedSelectionBorderColor;
};

class TColorGrid {
public:
  virtual ~TColorGrid() = default;
  virtual TGridColors& GridColors() = 0;
  /// The colours were set: repaint.
  virtual void GridColorsChanged() = 0;
};

struct TEditorColors {
  std::optional<TColor> Color;
  std::optional<TColor> FontColor;
  std::optional<TColor> ActiveLineColor;
  std::optional<TColor> GutterColor;
  std::optional<TColor> GutterBorderColor;
  std::optional<TColor> SelectionBackground;
  std::optional<TColor> GutterFontColor;
};

class TColorEditor {
public:
  virtual ~TColorEditor() = default;
  virtual TEditorColors& EditorColors() = 0;
  virtual void EditorColorsChanged() = 0;
};

} // namespace orv::ui
