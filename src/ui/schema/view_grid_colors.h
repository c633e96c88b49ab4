#pragma once
// TViewGridColors: an item view as the colour layout's grids see it. The grid colours of a
// group ("Grid") become the view's base, text and selection colours. ApplyEditorLook: an SQL
// editor of the schema view in the layout's "Editor" colours.

#include "ui/theme/color_targets.h"

#include <QtCore/QObject>

class QAbstractItemView;

namespace orv::ui {

class TColorList;
class TSynEdit;

/// "Editor" for the text, gutter and selection, "Editor.BracketHighlight" for the brackets and
/// "Editor.Find" for the search hits. Throws EColorList when the layout lacks one of them.
void ApplyEditorLook(const TColorList& Colors, TSynEdit& Editor);

class TViewGridColors : public QObject, public TColorGrid {
public:
  /// Owned by the view.
  explicit TViewGridColors(QAbstractItemView& View);
  TGridColors& GridColors() override { return FColors; }
  void GridColorsChanged() override;

private:
  QAbstractItemView& FView;
  TGridColors FColors;
};

} // namespace orv::ui
