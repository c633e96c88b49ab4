// The project manager's skip list: the tables of a data comparison whose compare is switched
// off for now, chosen in the skip dialog. It lives with the data views, whose dialog it opens,
// since the project views come before them.
#include "ui/projects/project_manager_form.h"

#include "core/string_list.h"
#include "ui/data/data_skip.h"
#include "ui/dialogs/dialog_services.h"

#include <QtWidgets/QListWidget>

#include <algorithm>

namespace orv::ui {

int TfProjectManager::ShowSkipList(std::string& ActiveItems) {
  // The list is split at its commas alone: a table name with a blank ("Order Details") is one
  // item, where comma text would make two of it and shift every later item onto the wrong table.
  TStringList items;
  for (size_t start = 0; !ActiveItems.empty() && start <= ActiveItems.size();) {
    const size_t end = std::min(ActiveItems.find(',', start), ActiveItems.size());
    items.Add(ActiveItems.substr(start, end - start));
    start = end + 1;
  }
  TfDataSkip dialog(Widget() ? Widget()->window() : nullptr);
  dialog.hide();
  int done = 0;
  dialog.OnDone = [&done](TfDataSkip*, const std::string&, int ModalResult) { done = ModalResult; };
  dialog.Load(&items);
  const int result = Dlg().PopWithDim(Widget(), &dialog, dialog.Grid());
  if (result == 1 && done == 1)
  {
    std::string joined;
    for (int i = 0; i < items.Count(); ++i)
      joined += (i > 0 ? "," : "") + items[i];
    ActiveItems = joined;
  }
  return result;
}

} // namespace orv::ui
