#include "ui/projects/connect_rules.h"

#include "core/text_compare.h"
#include "model/mysql_connection.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/sql_connection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace orv::ui {

bool IsResultOK(const std::string& Result) { return Result.rfind("OK", 0) == 0; }

std::string ResultShortLine(const std::string& Result) {
  return Result.substr(0, Result.find('|'));
}

std::string ResultDetail(const std::string& Result) {
  const auto bar = Result.find('|');
  if (bar == std::string::npos)
    return {};
  std::string detail = Result.substr(bar + 1);
  std::replace(detail.begin(), detail.end(), '|', '\n');
  return detail;
}

static const char* ConnectSideWord(TConnectSide Side) {
  return Side == TConnectSide::csiTarget ? "Target" : "Source";
}

std::optional<std::string> ConnectResultText(TStatusResult Status, TConnectSide Side,
                                             const std::string& Message, bool ShowOK) {
  const std::string trimmed = TrimmedText(Message);
  // The side once: a message that already begins with it ("Source database connect failed")
  // is not given it again.
  const std::string side = ConnectSideWord(Side);
  const std::string sided = trimmed.rfind(side + " ", 0) == 0 ? Message : side + " " + Message;
  switch (Status) {
  case TStatusResult::srNotSupported:
    if (!trimmed.empty())
      return fmt::format("Server Unsupported|{}", Message);
    return fmt::format("Server Unsupported|{} is not a currently supported version. Try upgrading "
                       "to the latest version of SQL Larch",
                       ConnectSideWord(Side));
  case TStatusResult::srConnectInvalid:
    return fmt::format("Connection Failed|{} Connection details are incomplete or invalid|{}",
                       ConnectSideWord(Side), Message);
  case TStatusResult::srConnectFail:
  case TStatusResult::srConnectError:
    return "Connection Error (More...)|" + sided;
  default:
    break;
  }
  // A command that failed otherwise is never shown as a success.
  if (IsFailureStatus(Status) || Status == TStatusResult::srFlowFail)
    return "Connection Error (More...)|" + sided;
  if (!ShowOK)
    return std::nullopt;
  if (trimmed.empty() || SameText(trimmed, "Connected successfully"))
    return std::string("OK|Connection to the Server was successful");
  return "OK|" + Message;
}

TServerClass ServerClassOf(const TBaseConnection* Connection, TServerClass Expected) {
  if (dynamic_cast<const TSQLConnection*>(Connection))
    return TServerClass::scSQLServer;
  if (dynamic_cast<const TMySQLConnection*>(Connection))
    return TServerClass::scMySQL;
  if (dynamic_cast<const TOracleConnection*>(Connection))
    return TServerClass::scOracle;
  if (dynamic_cast<const TPGConnection*>(Connection))
    return TServerClass::scPostgres;
  return Expected;
}

/// (gap, factor) of the two-panel layout by card width.
static std::pair<int, double> TwoPanelSpacing(int CW) {
  if (CW < 1201)
    return {4, 0.98};
  if (CW < 1701)
    return {15, 0.9};
  if (CW < 2501)
    return {30, 0.8};
  return {40, 0.75};
}

static double OnePanelFactor(int CW) {
  if (CW < 1201)
    return 0.96;
  if (CW < 1701)
    return 0.9;
  if (CW < 2501)
    return 0.8;
  return 0.75;
}

static void LayoutWidths(const TDataSourceLayoutInput& In, TDataSourceLayout& Out) {
  const int cw = In.CardWidth;
  if (!In.HasTarget) {
    Out.Source.Width = static_cast<int>(std::trunc(cw * OnePanelFactor(cw)));
    Out.Source.Left = (cw - Out.Source.Width) / 2;
    return;
  }
  const auto [gap, factor] = TwoPanelSpacing(cw);
  int width = static_cast<int>(std::trunc((cw / 2) * factor)) - gap;
  width = std::max(width, In.MinDisplayWidth);
  Out.Source.Width = width;
  Out.Target.Width = width;
  Out.Source.Left = (cw - 2 * width) / 2 - gap;
  Out.Target.Left = cw + gap - width - Out.Source.Left;
}

TDataSourceLayout LayoutDataSources(const TDataSourceLayoutInput& In) {
  TDataSourceLayout out;
  const int ch = In.CardHeight;
  out.SourceTestVisible = In.SourceTestable;
  const int top = ch < In.InsertItemHeight + In.BarHeight
                      ? 3
                      : static_cast<int>(std::trunc((ch - In.InsertItemHeight - In.BarHeight) * 0.1));
  LayoutWidths(In, out);
  out.Source.Top = top;
  out.Source.Height = std::max(In.InsertItemHeight, In.MinDisplayHeight);
  int bottom = out.Source.Top + out.Source.Height;
  int gap = 9;
  if (bottom + In.BarHeight + 9 > ch)
    gap = std::min(bottom + In.BarHeight - ch + 8, 2);
  if (bottom + gap + In.BarHeight > ch) {
    out.Source.Height = ch - In.BarHeight - top - gap;
    bottom = out.Source.Top + out.Source.Height;
  }
  out.SourceBar = {out.Source.Left, bottom + gap, out.Source.Width, In.BarHeight};
  if (In.HasTarget) {
    out.TargetTestVisible = In.TargetTestable;
    out.Target.Top = out.Source.Top;
    out.Target.Height = out.Source.Height;
    out.TargetBar = {out.Target.Left, bottom + gap, out.Target.Width, In.BarHeight};
    out.TargetBarVisible = true;
  }
  if (!In.IsDataCompare)
    return out;
  const int bar_bottom = out.SourceBar.Top + In.BarHeight;
  if (top == 3 || ch - In.BarHeight - out.SourceBar.Top <= 64)
    return out;
  const int width = In.CardWidth < out.Source.Width ? In.CardWidth - 20 : In.DCSettingsWidth;
  out.DCSettings = {(In.CardWidth - width) / 2, bar_bottom + 10, width, In.DCSettingsHeight};
  out.DCSettingsVisible = !In.IgnoreDC;
  return out;
}

} // namespace orv::ui
