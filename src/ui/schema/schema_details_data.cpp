// The details panel's "Data" tab: the data page, bound to the schema view's project, shows the
// rows of the selected table or view; its query editor loads, saves and runs script files.

#include "ui/schema/schema_details.h"

#include "model/base_schema.h"
#include "ui/schema/data_page.h"
#include "ui/schema/script_files.h"
#include "ui/widgets/tab_bar.h"

#include "ui/theme/color_list.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStackedWidget>

namespace orv::ui {

void AttachDataPage(TfSchemaDetails& Details, TProjectListItem* Entry, TBaseProject* Project, TBaseSchema* Schema,
                    TViewLayout* Layout, TInteractService* Service) {
  auto* page = new TDataPage;
  page->setObjectName("DataPage");
  page->Bind(Entry, Project, Service);
  page->SetSchema(Schema);
  page->SetViewLayout(Layout);
  page->SetColorList(ColorList());
  Details.SetDataPage(page);
  TfSchemaDetails* details = &Details;
  Details.DataRowsActive = [page] { return page->AnyActiveDataRows(); };
  Details.StopData = [page] { page->StopAllData(); };
  Details.CloseData = [page] { page->CloseData(); };
  Details.OnDataQuery = [page, details](const std::string&, bool) { page->SetDetails(details->Details()); };
  Details.OnDataTabShown = [page] { page->SetDataLoadFocus(false); };
  Details.AttachScriptFiles(
      page->Editor(), [page](const std::string& File, int32_t MaxRows) { return page->RunScriptFile(File, MaxRows); },
      [page] { page->ScriptFileRunAbandoned(); });
  page->SetScriptFiles(Details.ScriptFiles());
  Details.ScriptFiles()->WatchSaveKey(page->Grid());
}

void TfSchemaDetails::SetQuery(const std::string& Qry, bool AsTextOnly) {
  auto* page = dynamic_cast<TDataPage*>(FDataPage);
  if (!page)
    return;
  FTabBar->hide();
  FPages->setCurrentWidget(FDataHost);
  SetLayout();
  SetSearchPanel(0);
  page->SetQuery(Qry, AsTextOnly);
}

} // namespace orv::ui
