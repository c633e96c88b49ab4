#pragma once
// The connection frames' rules that need no window: the result text of a command status, the
// server class of a connection, and the geometry of the data-source panels on the connection
// card.

#include "loader/control_types.h"
#include "model/connection.h"
#include "project/project_groups.h"

#include <optional>
#include <string>

namespace orv::ui {

/// Whether a result text reports a success (it starts with "OK").
bool IsResultOK(const std::string& Result);
/// The short line of a result text: what stands before the first "|" (all of it without one).
std::string ResultShortLine(const std::string& Result);
/// The detail of a result text: what follows the first "|", further "|" as line breaks;
/// empty without one.
std::string ResultDetail(const std::string& Result);

/// The result text a command status gives a frame; nothing for a status that reports no
/// fault when ShowOK is off. Message is the text that came with the status. Any failed
/// command (a failed command or save as well as a failed connection) gives a fault text.
std::optional<std::string> ConnectResultText(TStatusResult Status, TConnectSide Side,
                                             const std::string& Message, bool ShowOK);

/// The server class of a connection's kind; Expected for none or a kind without one.
TServerClass ServerClassOf(const TBaseConnection* Connection, TServerClass Expected);

/// The geometry the connection card gives its panels.
struct TPanelGeometry {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

/// What the layout needs to know of the card and its panels.
struct TDataSourceLayoutInput {
  int CardWidth = 0;          // CW
  int CardHeight = 0;         // CH
  int InsertItemHeight = 380; // the source panel's preferred height
  int BarHeight = 46;         // the button bar under a panel
  int MinDisplayWidth = 400;  // the source frame's minimum width
  int MinDisplayHeight = 275; // the source frame's minimum height
  bool HasTarget = false;
  bool SourceTestable = true; // the source kind is not a snapshot
  bool TargetTestable = true;
  bool IsDataCompare = false;
  int DCSettingsWidth = 500;
  int DCSettingsHeight = 46;
  bool IgnoreDC = false;
};

/// The panels, their button bars and the data-compare line as the connection card lays them.
struct TDataSourceLayout {
  TPanelGeometry Source;
  TPanelGeometry Target;
  TPanelGeometry SourceBar;
  TPanelGeometry TargetBar;
  TPanelGeometry DCSettings;
  bool SourceTestVisible = true;
  bool TargetTestVisible = false;
  bool TargetBarVisible = false;
  bool DCSettingsVisible = false;
};

/// The layout of the card's panels for a card of CW × CH.
TDataSourceLayout LayoutDataSources(const TDataSourceLayoutInput& In);

} // namespace orv::ui
