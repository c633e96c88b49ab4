// The project manager's skip list: the tables of a data comparison whose compare is switched
// off for now, chosen in the skip dialog. It lives with the data views, whose dialog it opens,
// since the project views come before them.
#include "ui/projects/project_manager_form.h"

#include "core/string_list.h"
#include "ui/data/data_skip.h"
#include "ui/dialogs/dialog_services.h"

#include <QtWidgets/QListWidget>

namespace orv::ui {

int TfProjectManager::ShowSkipList(std::string& ActiveItems) {
  TStringList items;
  items.SetCommaText(ActiveItems);
  TfDataSkip dialog(Widget() ? Widget()->window() : nullptr);
  dialog.hide();
  int done = 0;
  dialog.OnDone = [&done](TfDataSkip*, const std::string&, int ModalResult) { done = ModalResult; };
  dialog.Load(&items);
  const int result = Dlg().PopWithDim(Widget(), &dialog, dialog.Grid());
  if (result == 1 && done == 1)
    ActiveItems = items.CommaText();
  return result;
}

} // namespace orv::ui
