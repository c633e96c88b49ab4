#pragma once
// THintMgr: the guidance hints of the program and what the user has done with them, one
// collection of THintItem read from and written to the hints file ("Larchhints.json"). The
// clock is injectable, so the due rules can be tested at any moment.

#include "core/collection.h"
#include "core/enum_info.h"
#include "ui/dialogs/std_dlg_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {
class TJsonLocal;
}

namespace orv::ui {

/// Where and when a hint shows.
ORV_ENUM(THintStyle, tsStart, tsSetting, tsFormHint, tsPopHint, tsExecute)
/// How often it shows.
ORV_ENUM(THintShow, thsOnce, thsAlways, thsDay, thsWeek, thsNone)
/// The buttons of a dialog hint.
ORV_ENUM(THintDlg, thdOk, thdYesNo, thdYesNoCancel)

/// Days since 30 December 1899, the fraction the local time of day.
using THintClock = std::function<TDateTime()>;
TDateTime SystemHintClock();

class THintItem : public TCollectionItem {
  ORV_CLASS(THintItem, TCollectionItem)
public:
  THintItem() = default;

  std::string ActionName;
  /// Compared without letter case with a form's name up to its first "_".
  std::string FormName;
  std::string ControlName;
  THintStyle HintStyle = THintStyle::tsExecute;
  /// Negative: not counted.
  int ShownCount = 0;
  /// A limit on showings; below 1 none.
  int ShowTimes = -1;
  bool UserIgnored = false;
  TDateTime LastShow = 0;
  THintShow HintShowStyle = THintShow::thsOnce;
  int OrderID = 0;
  std::string Header;
  std::string Body;
  bool AsPlain = false;
  THintDlg DlgType = THintDlg::thdOk;
  int DlgEventID = 0;
  bool CanUserIgnore = true;
  /// Not stored: shown or queued in this run.
  bool HasShownInSession = false;

  /// Whether the hint is due now.
  bool IsShowRequired() const;
  /// When it is due next.
  TDateTime NextShow() const;
  /// "%d. %s-%s": ID, form name and action name (control name without one).
  std::string DisplayName() const;
  TMsgDlgButtons DlgTypAsButtons() const;
  /// Records a showing now; WithIgnore is kept when the user may ignore the hint.
  void HintWasShown(bool WithIgnore);
  /// Copies every stored property but ID, Index and AsPlain; OrderID becomes the own ID.
  void Assign(const TPersistent* Source) override;

private:
  TDateTime Now() const;
};

class THintMgr : public TCollection {
  ORV_CLASS(THintMgr, TCollection)
public:
  THintMgr();
  ~THintMgr() override;

  const std::string& Filename() const { return FFilename; }
  void SetFilename(std::string Value) { FFilename = std::move(Value); }
  /// A file was loaded.
  bool Active() const { return FActive; }
  bool HasActionItem() const { return FHasActionItem; }
  THintItem* Item(int Index) const { return ItemAs<THintItem>(Index); }
  THintItem* AddHint() { return static_cast<THintItem*>(Add()); }

  void SetClock(THintClock Clock) { FClock = std::move(Clock); }
  TDateTime Now() const { return FClock ? FClock() : SystemHintClock(); }

  /// Reads the file once. A missing file leaves the manager inactive; a damaged one too, empty,
  /// with the file and the reason in the log.
  void LoadHints();
  /// Writes the file through a temporary one; throws "Failed to save hints " and the reason.
  /// An inactive manager (no file was loaded) writes nothing, so a damaged file is kept.
  void SaveHints();
  /// By style, then OrderID; only when active.
  void SortIntoStyleOrder();
  /// The due hints of the form (its name cut before the first "_"), in collection order.
  std::vector<THintItem*> FindHintsToForm(const std::string& AFormName);
  THintItem* FindActionHint(const std::string& AActionName) const;
  void ResetUserData();

protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  std::string FFilename;
  bool FActive = false;
  std::unique_ptr<TJsonLocal> FImport;
  bool FHasActionItem = false;
  THintClock FClock;
};

} // namespace orv::ui
