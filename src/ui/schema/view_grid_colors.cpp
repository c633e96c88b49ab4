/*
 * Carries the layout's colours into Qt widgets. For a grid, the colours are filled in through
 * GridColors() and take effect when GridColorsChanged() builds a fresh palette from them; for an
 * editor, ApplyEditorLook reads the layout directly.
 */
#include "ui/schema/view_grid_colors.h"

#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/sql_highlighter.h"
#include "ui/widgets/syn_edit.h"

#include <QtGui/QPalette>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

#include <optional>

namespace orv::ui {

TViewGridColors::TViewGridColors(QAbstractItemView& View) : QObject(&View), FView(View) {}

void TViewGridColors::GridColorsChanged() {
  // From the look's own palette, so that nothing of the last look stays behind.
  QPalette colors = QApplication::palette(&FView);
  // A colour the layout leaves unset keeps the palette's own value for that role.
  auto put = [&](QPalette::ColorRole Role, const std::optional<TColor>& Value) {
    if (Value)
      colors.setColor(Role, ToQColor(*Value));
  };
  put(QPalette::Base, FColors.Color);
  put(QPalette::Text, FColors.FontColor);
  put(QPalette::Highlight, FColors.FocusedSelectionColor);
  put(QPalette::HighlightedText, FColors.SelectionTextColor);
  FView.setPalette(colors);
  FView.viewport()->update();
}

void ApplyEditorLook(const TColorList& Colors, TSynEdit& Editor) {
  Colors.EditorColor("Editor", &Editor);
  Editor.BracketFore = ToQColor(Colors.FGColor("Editor.BracketHighlight"));
  Editor.BracketBack = ToQColor(Colors.BGColor("Editor.BracketHighlight"));
  TSynHighlighterAttributes& hits = *Editor.SearchHighlight().Attribute();
  hits.SetForeground(ToQColor(Colors.FGColor("Editor.Find")));
  hits.SetBackground(ToQColor(Colors.BGColor("Editor.Find")));
  // The bracket colours are plain fields and the hit colours are set through a reference, so a
  // repaint is requested here.
  Editor.viewport()->update();
}

} // namespace orv::ui
