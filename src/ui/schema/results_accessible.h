#pragma once
// What assistive tools read of the schema compare tab's results tree. The tree paints its
// cells itself and its check column holds pictures, so Qt's own reading of a tree would give
// a check box nobody can see or tick. Readers get the shape Qt gives every tree (the header
// cells, then one cell a column for each row the tree shows, as its focus events count
// them), each cell's text and hint, the group rows' texts, and the check cell of a row that
// shows a box as a check box: checkable, its checked state, and a toggle that checks or
// unchecks the row as a click on it does.

class QModelIndex;

namespace orv::ui {

class TResultsTree;

/// Makes the results trees read as above. Called by each tree: the application object's end
/// clears Qt's list of factories, so a later application would read the trees Qt's way.
void InstallResultsTreeAccessible();

/// Tells readers that the check of Index's row changed (a state change of its check cell),
/// or, for an invalid Index, that the checks of any row may have (a change of the tree's data).
void NotifyResultsChecksChanged(TResultsTree& Tree, const QModelIndex& Index);

} // namespace orv::ui
