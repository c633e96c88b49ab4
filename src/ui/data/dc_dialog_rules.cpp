/*
 * Turns the conversion errors of compare results into warning alerts, and reads and edits skip
 * items, which are strings of a number, a colon and a name. ToggleSkipItem relies on SkipItemState
 * and SkipItemName, which both split at the first colon.
 */
#include "ui/data/dc_dialog_rules.h"

#include "core/alert_list.h"
#include "core/base_list.h"
#include "core/string_list.h"
#include "project/dc_result.h"

#include <charconv>

namespace orv::ui {

std::string ConversionAlertText(const std::string& Text) {
  std::string out;
  for (size_t at = 0; at < Text.size(); ++at) {
    // The bounds check keeps a lone backslash at the end as text.
    if (Text[at] == '\\' && at + 1 < Text.size() && (Text[at + 1] == 'n' || Text[at + 1] == 'N')) {
      out += "\r\n";
      ++at;
      continue;
    }
    out += Text[at];
  }
  return out;
}

void LoadConversionAlerts(const TBaseList* Results, TAlertList& Alerts) {
  // Returning before Clear keeps the old alerts on null, whereas an empty list removes them.
  if (!Results)
    return;
  Alerts.Clear();
  for (int i = 0; i < Results->Count(); ++i) {
    const auto* result = Results->As<TDC_Result>(i);
    if (!result)
      continue;
    const TStringList& errors = result->ConvertError();
    for (int line = 0; line < errors.Count(); ++line) {
      TAlertListItem* alert = Alerts.Add();
      alert->AlertType = TErrorState::esWarning;
      alert->Header = "Conversion Error";
      alert->Msg = ConversionAlertText(errors.Strings(line));
      alert->ObjectName = result->SrcName;
    }
  }
}

int SkipItemState(const std::string& Item) {
  const size_t colon = Item.find(':');
  if (colon == std::string::npos || colon == 0)
    return -1;
  int state = 0;
  const auto [end, error] = std::from_chars(Item.data(), Item.data() + colon, state);
  // The whole prefix must be a number: "3:T" gives 3, "3x:T" gives -1.
  return error == std::errc() && end == Item.data() + colon ? state : -1;
}

std::string SkipItemName(const std::string& Item) {
  const size_t colon = Item.find(':');
  return colon == std::string::npos ? Item : Item.substr(colon + 1);
}

bool ToggleSkipItem(std::string& Item) {
  const int state = SkipItemState(Item);
  // Any other state leaves Item untouched; "0:a:b" becomes "3:a:b".
  if (state != 0 && state != 3)
    return false;
  Item = (state == 0 ? "3:" : "0:") + SkipItemName(Item);
  return true;
}

} // namespace orv::ui
