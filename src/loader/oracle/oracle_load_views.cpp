// Views with their query text, object-view settings, validity and comments, and the names of
// their columns.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_schema.h"

namespace orv {

// Loads the views into the schema's dictionary, then in a second step hangs the column names on
// them. LoadViews keys each view by its DisplayName, and LoadViewColumns finds it again by the
// owner and name of the column row, so the views have to be loaded first. Both steps walk one
// query, poll for a stop on every tenth row, and return false when stopped; an exception that ends
// a step goes to FailStep. A view type excluded from loading counts as success, not as failure.
bool TOracleLoad::LoadViews() {
  if (FPhysicalConnect->IsStopLoad("View"))
    return true;
  TOracleSchema& schema = OraSchema();
  try {
    TGeneralQuery& q = OpenLines(OracleViewsQuery(
        FPhysicalConnect->ServerVersion(), ObjFilter("vws.view_name", "vws.owner", "view")));
    TOracleCatalogRow row(*this, q);
    uint32_t counter = 1;
    int total = 1000;
    for (; !q.Eof(); q.Next()) {
      // The counter equals the number of the row at hand, skipped rows included, so the polls fall
      // on rows 10, 20 and so on. At row 1000 total becomes 2000, which keeps the progress from
      // running past its end.
      if (counter % 10 == 0 && CancelProcess("Loading Views", counter, total)) {
        q.Close();
        return false;
      }
      if (static_cast<int>(counter) == total)
        total += 1000;
      ++counter;
      // Advanced-queuing views, and views standing for a loaded queue.
      if (UpperCaseAscii(row.Text(0).substr(0, 3)) == "AQ$")
        continue;
      if (IsQueueObject(row.Quoted(1), row.Quoted(0)))
        continue;
      auto view = std::make_unique<TOracleView>();
      view->UseOraName = true;
      view->SetName(row.Quoted(0, "View name is null"));
      view->SetOwner(row.Quoted(1, "View owner is null"));
      view->SetID(view->OraID());
      if (!row.IsNull(2)) {
        // Caught here because the outer handler would end the whole step for one bad time.
        try {
          view->SetModified(q.FieldAsDateTime(2, view->Modified()));
        } catch (const std::exception&) {
          // An unreadable time keeps the view's own.
          AddCaughtDiagnostic("load", "An Oracle view's time could not be read");
        }
      }
      view->SetDefinition(row.Text(3, "View definition is null"));
      view->OIDText = row.Text(4);
      view->TypeOwner = row.Quoted(5);
      view->TypeName = row.Quoted(6);
      view->Superview = row.Text(7);
      view->IsReadOnly = row.Is(8, "Y");
      // A null state counts as valid.
      view->Valid = row.IsNull(10) || row.Text(10) == "VALID";
      view->SetHasExtDef(true);
      if (!row.IsNull(11)) {
        auto comment = std::make_unique<TOracleExtendedProperty>();
        comment->Parent = view->GetName();
        comment->ParentOwner = view->GetOwner();
        comment->ParentType = "View";
        comment->OwnerType = "View";
        comment->TypeDesc = "View";
        comment->PropValue = TVariant(row.Text(11));
        view->Properties().Add(std::move(comment));
      }
      // Built in a statement of its own: the order in which call arguments are evaluated is not
      // fixed, so view could already be moved from when its name is asked for.
      const std::string key = view->DisplayName();
      schema.Views().AddDict(key, std::move(view));
    }
    q.Close();
    // Asks once more, so that a stop made after the last poll still turns the result to false.
    return !CancelProcess("Loading Views", 100, 100);
  } catch (const std::exception& e) {
    return FailStep(e, "Load Views");
  }
}

// Appends columns in row order, so their order in the view is that of the query. Columns of a view
// that LoadViews left out, such as an AQ$ one, find no TOracleView under their key and are passed
// over.
bool TOracleLoad::LoadViewColumns() {
  TOracleSchema& schema = OraSchema();
  try {
    TGeneralQuery& q = OpenLines(
        OracleViewColumnsQuery(FPhysicalConnect->GetColFilterQuery("vcols.column_name", "vcols.owner")));
    TOracleCatalogRow row(*this, q);
    uint32_t counter = 1;
    for (; !q.Eof(); q.Next()) {
      if (counter % 10 == 0 && CancelProcess("Loading View Columns", counter, 500)) {
        q.Close();
        return false;
      }
      ++counter;
      if (row.Text(4, {}, "NO") != "NO")
        continue;
      const std::string key = row.QualifiedName(0, "View col owner  is null", 1, "View view name is null");
      auto* view = dynamic_cast<TOracleView*>(schema.Views().GetDict(key));
      if (!view)
        continue;
      auto column = std::make_unique<TOracleColumn>();
      column->ColName = row.Text(2, "View col name is null");
      view->Columns().Add(std::move(column));
    }
    q.Close();
    return !CancelProcess("Loading View Columns", 100, 100);
  } catch (const std::exception& e) {
    return FailStep(e, "View Columns");
  }
}

} // namespace orv
