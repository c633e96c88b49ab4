#pragma once
// The run of a tab's command as the tabs that run one drive it: the wait's dimmer, the
// progress shown in it, on the project list entry and in the project manager, and the end
// that hands a finished run to the tab.

#include "loader/control_types.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QObject;
class QWidget;

namespace orv {
class TCompareLayout;
class TProjectListItem;
class TTabManager;
} // namespace orv

namespace orv::ui {

class TfDimmer;

/// Shows Msg of a run's flow (start, progress, done or fail; other statuses show nothing) in
/// Dimmer, on Entry (nil: none) with its position, and in the project manager.
void ShowRunFlow(TTabManager& Tabs, TProjectListItem* Entry, TfDimmer& Dimmer, const std::string& Msg,
                 TStatusResult Status, int64_t CurPos, int64_t TotalCount);

/// What a tab's progress callback reads of the tab, as it is when the progress arrives.
struct TTabRunState {
  TTabManager& Tabs;
  /// Nil: none.
  TProjectListItem* Entry = nullptr;
  /// The wait's dimmer; nil: the tab does not wait (any more).
  TfDimmer* Dimmer = nullptr;
  bool Closing = false;
  /// The tab's cancel request, which the command hears through the progress.
  bool Cancelling = false;
};

/// A tab's answer to its run's progress: DoCancel takes the tab's cancel request first,
/// always; Msg is shown (ShowRunFlow) only while the tab neither closes nor cancels, has its
/// dimmer, and Msg says something.
void AnswerRunFlow(const TTabRunState& Tab, const std::string& Msg, TStatusResult Status, bool& DoCancel,
                   int64_t CurPos, int64_t TotalCount);

/// The dimmer over Root that a tab's wait shows Text in: Dimmer itself when the tab has one
/// already, else a new one.
TfDimmer* DimForRun(TfDimmer* Dimmer, QWidget* Root, const std::string& Text);

/// Ends the wait of a finished run: the tab's dimmer (nil: none) goes and the field is nil.
void EndRunWait(TfDimmer*& Dimmer);
void EndRunWait(QPointer<TfDimmer>& Dimmer);

/// The toast that alone tells how a snapshot save ended: the command's text (else a plain
/// failure) when IsFailed holds for Status, otherwise which side was saved.
void ToastSnapshotEnd(const TCommandData& Data, TConnectSide Side, TStatusResult Status,
                      bool (*IsFailed)(TStatusResult), int DurationMs);

/// Marks Entry's run as over, now: no longer running, its progress text gone.
void MarkRunOver(TProjectListItem& Entry);
/// Marks Entry as loaded by a run that ended normally.
void MarkRunLoaded(TProjectListItem& Entry);

/// The layout a loaded run is shown with: the entry's own from the layout file, else Own (made
/// on first use), which the tab keeps.
TCompareLayout* LoadedRunLayout(TTabManager& Tabs, const TProjectListItem& Entry,
                                std::unique_ptr<TCompareLayout>& Own);

/// The hand-off once a finished run is loaded into its tab: the project manager shows Text
/// with the tab selected, and the tab (Root; nil: gone) hears that it is the selected one.
void SelectLoadedRun(TTabManager& Tabs, TProjectListItem* Entry, QObject* Root, const std::string& Text,
                     TStatusResult Status);

/// Runs Show, a tab's handling of its finished command on the window's thread, which no
/// exception may leave: one is recorded under Category as Where, told to the user, and
/// toasted as ToastLead followed by its message; the tab stays as far as Show came.
void GuardRunEnd(std::string_view Category, std::string_view Where, const std::string& ToastLead, int DurationMs,
                 const std::function<void()>& Show);

} // namespace orv::ui
