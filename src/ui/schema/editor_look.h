#pragma once
// ApplyEditorLook: an SQL editor of the schema view in the layout's "Editor" colours.

namespace orv::ui {

class TColorList;
class TSynEdit;

/// "Editor" for the text, gutter and selection, "Editor.BracketHighlight" for the brackets and
/// "Editor.Find" for the search hits. Throws EColorList when the layout lacks one of them.
void ApplyEditorLook(const TColorList& Colors, TSynEdit& Editor);

} // namespace orv::ui
