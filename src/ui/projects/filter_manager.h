#pragma once
// TFilterManager: the filter manager of a view without a display. It writes the host's filter
// list in place: the system rows of object types, owners and compare results at the head of
// the list, and the user's text rows after them, each row edited through the state of its row
// panel (TFilterRowState). The drop panel container shows these states in its widgets.

#include "core/base_object.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

class TBaseProject;
class TFilterItem;
class TFilterList;

/// One object type the manager offers: an action of the type list.
struct TFilterTypeEntry {
  std::string Caption;
  TObjectType Type = TObjectType::otTable;
  /// The object picture number.
  int Icon = 0;
  /// A disabled entry cannot be toggled one by one (Triggers).
  bool Enabled = true;
  /// Set: the type is filtered out.
  bool Checked = false;
};

/// The action rows of the type list, in form order; the type list offers those the project's
/// schema holds.
const std::vector<TFilterTypeEntry>& FilterTypeActions();

/// One owner of the owner tree.
struct TFilterOwnerEntry {
  /// Upper case.
  std::string Name;
  bool Shown = true;
};

/// What the row panel of one filter row shows; row n edits item n of the list.
struct TFilterRowState {
  int ApplyTo = 0;
  /// Look-in index (TFilterObject ordinal); -1 when nothing is chosen.
  int LookIn = 1;
  /// 0 "And", 1 "Or".
  int RowAction = 0;
  /// TFilterOperator ordinal; -1 when nothing is chosen.
  int Operator = 0;
  std::string Value;
  std::string ValueHint = "Value";
  /// Index in "Not in Target", "Different", "Not in Source", "Equal".
  int Result = 0;
  bool ResultVisible = false;
  bool ValueVisible = true;
  bool ValueReadOnly = false;
  bool CombosEnabled = true;
  bool RowActionVisible = false;
  bool RowActionEnabled = true;
  /// Shown while the row holds edits that are not applied.
  bool ApplyVisible = false;
  bool DeleteVisible = true;
  /// Shown on system rows.
  bool LockVisible = false;
  /// "This filter has not been applied" shows.
  bool NotActive = false;
  int Height = 55;
  int Top = 2;
  /// The running number the row and its controls carry.
  int Tag = 0;
};

/// The system rows the manager writes: their ID in SetCompareFilter.
constexpr int kTypeFilterID = -1;
constexpr int kResultFilterID = -2;
constexpr int kOwnerFilterID = -3;

/// The hint of lMsg, one line each.
inline constexpr const char* kChangeAndToOr = "You may wish to change the AND to OR below";
inline constexpr const char* kChangeOrToAnd = "You may wish to change the OR to AND below";

class TFilterManager {
public:
  /// Must be set before InitFilterMgr.
  TBaseProject* Project = nullptr;
  /// The host's list; not owned.
  TFilterList* CompareFilter = nullptr;
  /// The host's display action (0 Exclude, 1 Include, 2 Selection) for new system rows.
  int FilterActionIndex = 0;
  /// Type captions in the plural.
  bool AddAnS = false;
  bool FilterChanged = false;
  bool ForceRegEx() const { return FForceRegEx; }
  /// Also sets the list's ForceRegEx.
  void SetForceRegEx(bool Value);

  /// Raised after a type entry was toggled through its action.
  std::function<void()> OnActExecute;
  /// The unapplied-rows timer: started by NotSetFilters, stopped by a delete and its tick.
  bool TimerRunning = false;

  // ---- The lists the panels show ----
  const std::vector<TFilterTypeEntry>& Types() const { return FTypes; }
  std::vector<TFilterTypeEntry>& Types() { return FTypes; }
  const std::vector<TFilterOwnerEntry>& Owners() const { return FOwners; }
  std::vector<TFilterOwnerEntry>& Owners() { return FOwners; }
  std::vector<TFilterRowState>& Rows() { return FRows; }
  const std::vector<TFilterRowState>& Rows() const { return FRows; }
  /// "Apply to All Objects", then "Apply to <caption>" per type.
  const std::vector<std::string>& ApplyToItems() const { return FApplyTo; }
  /// The look-in entries: five, or six with "Look in Compare Result".
  const std::vector<std::string>& LookInItems() const { return FLookIn; }
  /// lMsg: shown with its text after a change of display action.
  bool MsgVisible = false;
  std::string MsgText;
  int RemoteID() const { return FRemoteID; }

  // ---- Operations of the hosts ----
  /// Builds the type entries and the apply-to list, and restores the type marks from the list.
  /// Throws without a project.
  void InitFilterMgr(bool HasCompareResult);
  /// Builds the owner list (from the data-compare table map with AsDataSelect, else from the
  /// schemas) and restores the owner marks. Throws without a list, the owners filled.
  void InitOwners(bool AsDataSelect);
  /// The single writer of filter items: ID -1, -2, -3 with IsSystemFilter the type, result
  /// and owner rows; ID >= 0 without it user row ID. True when an item was written.
  bool SetCompareFilter(const std::string& FilterText, int ID, bool IsSystemFilter);
  /// Builds a new row (ID -1 or beyond the last row) or refreshes row ID.
  void SetTextFilterRow(int ID, const std::string& PrepText, int PrepMode, int PrepOper);
  /// Removes row ID and its item.
  void DeleteCompareFilter(int ID);
  /// Drops unapplied rows and refreshes every row from its item.
  void RefreshCalcList();
  void RefreshPanelDisplay(bool ForceResize, bool ForInsert);
  /// The host's display action changed.
  void ChangeFilterAction(int Index);
  /// A click on lMsg: the user rows' And and Or turned as it said; true when any changed.
  bool ApplyMsgChange();
  /// 0 toggles the Selected entries, 1 filters all out, 2 shows all.
  void ChangeFilterSelect(int Action, const std::vector<int>& Selected = {});
  void ChangeOwnerSelect(int Action, const std::vector<int>& Selected = {});
  /// Removes every filter.
  void ClearAll();
  /// Marks the rows with unapplied edits; true when one was marked (the timer starts).
  bool NotSetFilters();
  /// The timer's tick: the marks go.
  void NotSetTimer();
  /// Writes the quick filter row. Always true.
  bool SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int OperType);
  std::string GetRemoteFilter() const;
  int GetRemoteID() const;
  void ClearRemoteFilter();

  /// The row change of a control of row Row; ChangedLookIn when the look-in box changed.
  void RowChanged(int Row, bool ChangedLookIn);
  /// The "&Add Text Filter" button: a new row looking in object names with "Contains".
  void AddTextFilter() { SetTextFilterRow(-1, "", 1, 0); }
  /// The type caption of the project's schema; Unknown without one.
  std::string ObjectTypeCaption(TObjectType Type, bool Singular) const;
  /// Sets the result flags of item Index from a comma list of status texts.
  void ParseResultFilter(const std::string& Text, int Index);

private:
  bool SetSystemFilter(const std::string& FilterText, int ID);
  bool SetUserFilter(int ID);
  int LeadingSystemRows() const;
  void FixFirstUserRow();
  void RemoveRow(int ID);

  std::vector<TFilterTypeEntry> FTypes;
  std::vector<TFilterOwnerEntry> FOwners;
  std::vector<TFilterRowState> FRows;
  std::vector<std::string> FApplyTo{"Apply to All Objects"};
  std::vector<std::string> FLookIn;
  int FRemoteID = -1;
  bool FForceRegEx = false;
};

/// The look-in entries, the operator entries, the result entries and the row actions.
const std::vector<std::string>& FilterLookInNames();
const std::vector<std::string>& FilterOperatorNames();
const std::vector<std::string>& FilterResultNames();

} // namespace orv
