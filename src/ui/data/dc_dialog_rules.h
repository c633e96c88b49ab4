#pragma once
// The rules of the data compare tab's two small dialogs without a window: the conversion
// errors of the compared tables as alerts, and the items of the skip list ("<state>:<table>").

#include <string>

namespace orv {
class TAlertList;
class TBaseList;
} // namespace orv

namespace orv::ui {

/// A conversion error's text with every "\n" (backslash and n, either case) as CR LF.
std::string ConversionAlertText(const std::string& Text);
/// Empties Alerts, then adds one "Conversion Error" alert per conversion error of every result,
/// in list order; nothing for a nil list.
void LoadConversionAlerts(const TBaseList* Results, TAlertList& Alerts);

/// A skip item's state: the text before its first ":" as a number, -1 when that is none.
int SkipItemState(const std::string& Item);
/// The table name of a skip item: after its first ":", the whole item without one.
std::string SkipItemName(const std::string& Item);
/// State 0 (compared) becomes 3 (skipped for now) and 3 becomes 0; other states stay. True
/// when the item changed.
bool ToggleSkipItem(std::string& Item);

} // namespace orv::ui
