// Stand-in: the custom tabs' load, save and clear of the schema view come with the custom tabs
// (their view side replaces this file); until then they do nothing.

#include "ui/schema/schema_view.h"

namespace orv::ui {

void TfSchemaView::DoLoadCustomTabs() {}

void TfSchemaView::DoSaveCustomTabs() {}

void TfSchemaView::DoClearAllTabs() {}

} // namespace orv::ui
