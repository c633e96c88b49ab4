#pragma once
// The window messages between the program's forms, as Qt event types: each keeps the number
// the forms have always used for it, and an event owns what it carries.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace orv::ui {

/// The message numbers. Every one lies within QEvent::User..QEvent::MaxUser (checked below);
/// the forms that come later add theirs here.
enum TWindowMessage : int {
  /// Ours: the main-thread queue has calls to run.
  wmMainQueue = 1001,
  /// Drop-down host: repaint; close.
  wmDropDownRepaint = 1911,
  wmDropDownClose = 1912,
  /// Project editor: position the connection frame.
  wmPositionConnect = 11024,
  /// A tab form: its tab was selected.
  wmPMSelected = 11037,
  /// Project manager: the data scripts of an item have run (lParam the item's ID).
  wmPMItemRefresh = 11039,
  /// Project editor: validate the project name once the focus has moved.
  wmValidateProjectName = 11055,
  /// Data compare tab: its scripts are done.
  wmScriptsDone = 11059,
  /// Script tab: stop request for a project list entry.
  wmStopScripting = 11064,
  /// A page of the project editor: now shown.
  wmNowShow = 11074,
  /// Comparison tab: the script executed by an On Completion step has ended.
  wmOnCScriptDone = 11089,
  /// Schema view: the caret moved.
  wmCaretMoved = 11095,
  /// Data grid, to itself: show the value zoom; reset the status line.
  wmShowValueZoom = 11102,
  /// Script runner form: copy the script to the clipboard.
  wmCopyScript = 11104,
  wmResetStatus = 11106,
  /// Project manager: redraw the project list (WM_PM_REFRESH).
  wmPMRefresh = 11110,
  /// Comparison tab: On Completion status text (lParam 1 at the end).
  wmOnCStatus = 11111,
  /// Data comparison tab: drop the report data kept for printing.
  wmDropReportData = 11112,
  /// Project manager: a tab command finished (WM_PM_ONCOMPLETE).
  wmPMOnComplete = 11113,
  /// Dimmer: its background picture is ready.
  wmDimmerBackground = 12025,
  /// Main window: select the tab of the item in lParam.
  wmSelectTab = 15028,
  /// Project editor: the data-compare wizard ended.
  wmDataWizardDone = 15029,
  /// Connection frame: toggle the driver selection.
  wmDriverToggle = 15030,
  /// Main window: move to the monitor in wParam.
  wmChangeMonitor = 15034,
  /// A form: its hint answer (WM_HINT_ANSWER); show a hint.
  wmHintAnswer = 16024,
  wmShowHint = 16035,
  /// Script runner form, to itself: flush the result list; background save finished.
  wmFlushResults = 0x8000 + 0x75,
  wmBackgroundSaved = 0x8000 + 0x76,
  /// Deferred filter runs of the schema views.
  wmDeferredFilter = 35072,
  wmApplyFilter = 35073,
  /// Browser form: wait for the browser, then load the help pages.
  wmBrowserHelp = 35590,
  /// Browser form, to itself, for each browser event: created (wParam the result code);
  /// navigation started; navigation ended (wParam success, the URL with it); history changed
  /// (wParam can go back); the page asked to close; PDF written (wParam success).
  wmBrowserCreated = 35591,
  wmBrowserNavStarting = 35592,
  wmBrowserNavCompleted = 35593,
  wmBrowserHistory = 35594,
  wmBrowserCloseRequested = 35595,
  wmBrowserPdfDone = 35596,
  /// The theme or the colours changed (WM_THEME_CHANGED); the style of a control changed.
  wmThemeChanged = 45137,
  wmStyleChanged = 45137,
  /// Every visible form: the style was switched.
  wmCustomStyleChanged = 45145,
};

static_assert(int(wmMainQueue) >= int(QEvent::User) && int(wmCustomStyleChanged) <= int(QEvent::MaxUser));

constexpr QEvent::Type EventType(TWindowMessage Message) {
  return static_cast<QEvent::Type>(static_cast<int>(Message));
}

/// A window message: its number and the two plain parameters the forms pass along with it.
class TWindowMessageEvent : public QEvent {
public:
  TWindowMessageEvent(TWindowMessage Message, std::intptr_t AWParam = 0, std::intptr_t ALParam = 0)
      : QEvent(EventType(Message)), WParam(AWParam), LParam(ALParam) {}

  TWindowMessage Message() const { return static_cast<TWindowMessage>(static_cast<int>(type())); }

  std::intptr_t WParam;
  std::intptr_t LParam;
};

/// A window message that carries a record or a text: the event owns it, so a message dropped
/// unread (its receiver gone) frees it as well.
template <typename TPayload>
class TPayloadEvent : public TWindowMessageEvent {
public:
  TPayloadEvent(TWindowMessage Message, TPayload APayload, std::intptr_t AWParam = 0,
                std::intptr_t ALParam = 0)
      : TWindowMessageEvent(Message, AWParam, ALParam), Payload(std::move(APayload)) {}

  TPayload Payload;
};

/// Posts a message (any thread); Qt deletes it after delivery or with its receiver.
inline void PostWindowMessage(QObject* Receiver, TWindowMessage Message, std::intptr_t WParam = 0,
                              std::intptr_t LParam = 0) {
  QCoreApplication::postEvent(Receiver, new TWindowMessageEvent(Message, WParam, LParam));
}

/// A message that carries a record or a text. A number is never a payload: without this rule a
/// call with a literal 0 as WParam would carry it as one, and its LParam would land in WParam.
template <typename TPayload>
  requires(!std::is_arithmetic_v<TPayload> && !std::is_enum_v<TPayload>)
void PostWindowMessage(QObject* Receiver, TWindowMessage Message, TPayload Payload,
                       std::intptr_t WParam = 0, std::intptr_t LParam = 0) {
  QCoreApplication::postEvent(
      Receiver, new TPayloadEvent<TPayload>(Message, std::move(Payload), WParam, LParam));
}

/// Sends a message at once (main thread); the event lives for the call.
inline bool SendWindowMessage(QObject* Receiver, TWindowMessage Message, std::intptr_t WParam = 0,
                              std::intptr_t LParam = 0) {
  TWindowMessageEvent event(Message, WParam, LParam);
  return QCoreApplication::sendEvent(Receiver, &event);
}

} // namespace orv::ui
