#pragma once
// The editing rules of a project's On Completion list: which step kinds a project may add,
// the names and detail texts of the steps, the exclusion of "run another project" and "close
// the program", the suggested and the final order of the steps, moving a step with the
// renumbering of older attachment references, and the check of colons in file names.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TCompleteItem;
class TOnCompletion;

/// The project classes that decide which kinds a list may hold.
enum class TOnCompletionClass { occSnapshot, occSchemaView, occDataCompare, occSchemaCompare, occOther };

/// One entry of the kind list: the ActionID it adds and the name it shows.
struct TActionKindEntry {
  int32_t ActionID = -1;
  std::string Name;
};

/// The kinds a project of that class is offered, in offer order, "Close SQL Larch" (99) last;
/// empty for other projects.
std::vector<TActionKindEntry> ActionKindsFor(TOnCompletionClass Class);

/// The name of a kind by GetActionID (0 to 20; 99 read as 20); empty outside the table.
std::string ActionKindName(int32_t ActionIdRow);

/// The "Details" text of a step; empty for a kind outside the table.
std::string ActionDetailsText(const TCompleteItem& Item);

/// Why kind Kind cannot join the list (the toast's text); empty when it can.
std::string CanAddActionRefusal(const TOnCompletion& List, int32_t Kind);

/// The order number of a kind in the suggested order; -1 for kinds outside it.
int32_t NewOrderOf(int32_t ActionID);
/// True when a step stands after a step of a later group (an execute, e-mail, next-project or
/// closing step); an empty list gives false.
bool SuggestReSort(const TOnCompletion& List);
/// Puts the steps into the common order; equal kinds keep their relative order.
void FinalReorder(TOnCompletion& List);

/// One renumbering of a move: the step at OldPos now stands at NewPos.
using TAFix = std::pair<int, int>;
/// Moves the step at From to To (the steps between shift by one) and renumbers the older
/// position references of the e-mail steps' attachments. Returns the pairs applied; nothing
/// happens (empty) when a position is out of range or both are equal.
std::vector<TAFix> MoveStep(TOnCompletion& List, int From, int To);
/// An attachment list after the moves Fixes: entries naming "File Item <old>:" name the new
/// position, quoted, first; the others follow unchanged.
std::string RenumberAttachments(const std::string& AttachmentList, const std::vector<TAFix>& Fixes);

/// The warning of an unusual colon in a file name; empty when the name passes.
std::string ColonWarning(const std::string& FileName);

/// One entry of the attachment drop-down: its text and what it refers to (-2 the log file,
/// else the step's collection identity).
struct TAttachChoice {
  std::string Text;
  int32_t Ref = -2;
};
/// The drop-down of the e-mail panel: the log file when one is written, then every step that
/// writes a named file, numbered by position from 0.
std::vector<TAttachChoice> AttachmentChoices(const TOnCompletion& List, bool LogWritten);
/// The attachment entry added for a choice: its text after the first ":" and its reference.
std::string AttachmentFromChoice(const TOnCompletion& List, const TAttachChoice& Choice);
/// A typed path is added whole (outer blanks dropped); empty stays empty.
std::string AttachmentFromTyped(const std::string& Text);

/// The wait of a script step from its edit: the number, 60 when it is not one.
int32_t ParseExecWait(const std::string& Text);

} // namespace orv
