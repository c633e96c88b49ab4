/*
 * Copies the layout's editor, bracket and search-hit colours into one SQL editor.
 */
#include "ui/schema/editor_look.h"

#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/sql_highlighter.h"
#include "ui/widgets/syn_edit.h"

namespace orv::ui {

void ApplyEditorLook(const TColorList& Colors, TSynEdit& Editor) {
  Colors.EditorColor("Editor", &Editor);
  Editor.BracketFore = ToQColor(Colors.FGColor("Editor.BracketHighlight"));
  Editor.BracketBack = ToQColor(Colors.BGColor("Editor.BracketHighlight"));
  TSynHighlighterAttributes& hits = *Editor.SearchHighlight().Attribute();
  hits.SetForeground(ToQColor(Colors.FGColor("Editor.Find")));
  hits.SetBackground(ToQColor(Colors.BGColor("Editor.Find")));
  // The bracket and hit colours are written straight into fields and attributes, so a repaint is
  // requested once all are in place.
  Editor.viewport()->update();
}

} // namespace orv::ui
