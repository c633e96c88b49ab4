/*
 * Holds the hints with their showing history and works out when each is due. LoadHints fills the
 * collection from the file and sorts it; FindHintsToForm and FindActionHint then pick hints out of
 * it, and HintWasShown records a showing that SaveHints writes back. Due times go through the
 * manager's clock, which items reach by way of their collection. FActive ties loading and saving
 * together: nothing is sorted or written until a file was read successfully.
 */
#include "ui/dialogs/hints_types.h"

#include "core/json_local.h"
#include "core/text_compare.h"
#include "ui/base/ui_log.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace orv::ui {

TDateTime SystemHintClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Adding the zone offset turns UTC seconds into local ones. 25569 is the day number of 1 January
  // 1970: at 86400 seconds and one hour east, the result is 25569 + 90000 / 86400, about 25570.04,
  // or 01:00 on 2 January.
  const double seconds = double(now) + double(local.tm_gmtoff);
  return 25569.0 + seconds / 86400.0;
}

ORV_IMPLEMENT_CLASS(THintItem)
void THintItem::DeclareProperties(TClassBuilder<THintItem>& B) {
  // HasShownInSession is not declared here, so it starts false in each run.
  B.ReadOnly("ID", &TCollectionItem::ID);
  // Read back in file order, so the stored position needs no setter.
  B.ReadOnly("Index", &TCollectionItem::Index);
  B.Field("ActionName", &THintItem::ActionName);
  B.Field("FormName", &THintItem::FormName);
  B.Field("ControlName", &THintItem::ControlName);
  B.Field("HintStyle", &THintItem::HintStyle);
  B.Field("ShownCount", &THintItem::ShownCount);
  B.Field("ShowTimes", &THintItem::ShowTimes);
  B.Field("UserIgnored", &THintItem::UserIgnored);
  B.Field("LastShow", &THintItem::LastShow);
  B.Field("HintShowStyle", &THintItem::HintShowStyle);
  B.Field("OrderID", &THintItem::OrderID);
  B.Field("Header", &THintItem::Header);
  B.Field("Body", &THintItem::Body);
  B.Field("AsPlain", &THintItem::AsPlain);
  B.Field("DlgType", &THintItem::DlgType);
  B.Field("DlgEventID", &THintItem::DlgEventID);
  B.Field("CanUserIgnore", &THintItem::CanUserIgnore);
}

TDateTime THintItem::Now() const {
  // An item outside a THintMgr falls back to the system clock.
  if (const auto* mgr = dynamic_cast<const THintMgr*>(Collection()))
    return mgr->Now();
  return SystemHintClock();
}

// Only the comparison with Now() matters to IsShowRequired: a value before now means due, and now
// + 7 means not due, since it moves along with the clock.
TDateTime THintItem::NextShow() const {
  const TDateTime now = Now();
  // Zero stands for "not shown yet", which is also what ResetUserData restores.
  const bool shown = LastShow != 0;
  switch (HintShowStyle) {
  case THintShow::thsOnce:
    return shown ? now + 7 : now - 1;
  case THintShow::thsAlways:
    return now - 1;
  case THintShow::thsDay:
    // The interval counts only with a limit on showings: with ShowTimes 3 and LastShow 45000.5 the
    // hint is due again at 45001.5. Without a limit the last showing is not looked at.
    return shown && ShowTimes >= 1 ? LastShow + 1 : now - 2;
  case THintShow::thsWeek:
    return shown && ShowTimes >= 1 ? LastShow + 7 : now - 2;
  case THintShow::thsNone:
    return now + 7;
  }
  return now + 7;
}

bool THintItem::IsShowRequired() const {
  if (HasShownInSession || UserIgnored || HintShowStyle == THintShow::thsNone)
    return false;
  // A limit of N showings: due until it was shown N times.
  if (ShowTimes >= 1 && ShownCount >= ShowTimes)
    return false;
  return NextShow() <= Now();
}

std::string THintItem::DisplayName() const {
  // ID 3, form "fMain", no action and control "eFilter" give "3. fMain-eFilter".
  return fmt::format("{}. {}-{}", ID(), FormName, ActionName.empty() ? ControlName : ActionName);
}

TMsgDlgButtons THintItem::DlgTypAsButtons() const {
  switch (DlgType) {
  case THintDlg::thdYesNo:
    return {mbYes, mbNo};
  case THintDlg::thdYesNoCancel:
    return {mbYes, mbNo, mbCancel};
  case THintDlg::thdOk:
    break;
  }
  return {mbOK};
}

void THintItem::HintWasShown(bool WithIgnore) {
  LastShow = Now();
  // An unticked box clears an earlier mark; a hint that the user may not ignore keeps the value it
  // has.
  if (CanUserIgnore)
    UserIgnored = WithIgnore;
  if (ShownCount >= 0)
    ++ShownCount;
}

void THintItem::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const THintItem*>(Source);
  if (!other) {
    TCollectionItem::Assign(Source);
    return;
  }
  ActionName = other->ActionName;
  FormName = other->FormName;
  ControlName = other->ControlName;
  HintStyle = other->HintStyle;
  ShownCount = other->ShownCount;
  ShowTimes = other->ShowTimes;
  UserIgnored = other->UserIgnored;
  LastShow = other->LastShow;
  HintShowStyle = other->HintShowStyle;
  Header = other->Header;
  Body = other->Body;
  DlgType = other->DlgType;
  DlgEventID = other->DlgEventID;
  CanUserIgnore = other->CanUserIgnore;
  // The copy sorts by its own ID and does not share the source's place. HasShownInSession is not
  // copied either.
  OrderID = ID();
}

ORV_IMPLEMENT_CLASS(THintMgr)
void THintMgr::DeclareProperties(TClassBuilder<THintMgr>&) {}

THintMgr::THintMgr() : TCollection(THintItem::StaticClass()), FImport(std::make_unique<TJsonLocal>()) {}

THintMgr::~THintMgr() = default;

void THintMgr::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // Gives SortIntoStyleOrder a second key without any caller having to set one.
  if (Action == TCollectionNotification::cnAdded)
    static_cast<THintItem*>(Item)->OrderID = Item->ID();
}

void THintMgr::LoadHints() {
  // Once a file is loaded, further calls do nothing, so the showing history in memory is not
  // overwritten.
  if (FActive || FFilename.empty())
    return;
  std::error_code ec;
  if (!std::filesystem::exists(FFilename, ec))
    return;
  std::string reason;
  try {
    if (FImport->LoadJsonFileToObject(FFilename, this, /*AllowPublic=*/false)) {
      // Must be set before sorting, because SortIntoStyleOrder returns at once on an inactive
      // manager.
      FActive = true;
      SortIntoStyleOrder();
      return;
    }
    reason = FImport->ErrorMsg();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  // A read that failed halfway may have added items; they are removed so that no hint of a damaged
  // file shows.
  Clear();
  LogUiMessage(fmt::format("The hints file \"{}\" could not be read ({}); hints are off for this run",
                           FFilename, reason));
}

void THintMgr::SaveHints() {
  if (!FActive)
    return;
  if (!FImport->SaveObjectToFile(FFilename, this, /*AllowPublic=*/false))
    throw std::runtime_error("Failed to save hints " + FImport->ErrorMsg());
}

void THintMgr::SortIntoStyleOrder() {
  if (!FActive)
    return;
  // The order is worked out on a separate list, as SetIndex moves items within the collection. A
  // tsStart hint with OrderID 5 comes before a tsPopHint one with OrderID 1, since style is
  // compared first.
  std::vector<THintItem*> order;
  for (int i = 0; i < Count(); ++i)
    order.push_back(Item(i));
  std::stable_sort(order.begin(), order.end(), [](const THintItem* A, const THintItem* B) {
    if (A->HintStyle != B->HintStyle)
      return A->HintStyle < B->HintStyle;
    return A->OrderID < B->OrderID;
  });
  for (int i = 0; i < int(order.size()); ++i)
    order[size_t(i)]->SetIndex(i);
}

std::vector<THintItem*> THintMgr::FindHintsToForm(const std::string& AFormName) {
  // "fMain_2" is looked up as "fMain"; a name without "_" is taken whole.
  const std::string base = AFormName.substr(0, AFormName.find('_'));
  std::vector<THintItem*> result;
  // HasActionItem() speaks of the form asked for last and counts due hints only, so it must be
  // read before the next call.
  FHasActionItem = false;
  for (int i = 0; i < Count(); ++i) {
    THintItem* item = Item(i);
    if (!SameText(item->FormName, base) || !item->IsShowRequired())
      continue;
    result.push_back(item);
    if (!item->ActionName.empty())
      FHasActionItem = true;
  }
  return result;
}

THintItem* THintMgr::FindActionHint(const std::string& AActionName) const {
  // An unnamed action would otherwise match the first hint that has no action name.
  if (AActionName.empty())
    return nullptr;
  for (int i = 0; i < Count(); ++i)
    if (SameText(Item(i)->ActionName, AActionName))
      return Item(i);
  return nullptr;
}

void THintMgr::ResetUserData() {
  // HasShownInSession stays set, so a hint already shown in this run does not return before the
  // next one. Nothing is saved here.
  for (int i = 0; i < Count(); ++i) {
    Item(i)->ShownCount = 0;
    Item(i)->LastShow = 0;
    Item(i)->UserIgnored = false;
  }
}

} // namespace orv::ui
