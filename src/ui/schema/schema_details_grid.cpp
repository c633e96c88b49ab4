// The structure page of the details panel: the grid of a table's columns, indexes, keys,
// constraints, triggers or full-text columns, and the properties of its focused row.

#include "ui/schema/schema_details.h"

#include "core/base_list.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/dependency.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_table.h"
#include "model/oracle/oracle_table.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_table.h"
#include "model/table.h"
#include "model/trigger.h"
#include "project/options.h"
#include "script/script_manager.h"
#include "ui/schema/results_view.h"
#include "ui/widgets/syn_edit.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeView>

namespace orv::ui {

namespace {

/// A table's constraints as its Constraints page lists them: the keys and other constraints,
/// then the checks, which some loaders keep in a list of their own.
int DetailsConstraintCount(const TBaseTable& Table) {
  // DetailsConstraintAt uses this sum as its upper bound and SetGrid as its row count, so a
  // further list of constraints has to be added here and there together.
  return Table.Constraints().Count() + Table.CheckConstraints().Count();
}

// Maps a grid row to its object across the two lists laid end to end. With 3 keys and 2 checks,
// row 2 is the last key, rows 3 and 4 are checks 0 and 1, and row 5 gives null, as does a negative
// row.
TObject* DetailsConstraintAt(const TBaseTable& Table, int Row) {
  const int keys = Table.Constraints().Count();
  if (Row < 0 || Row >= DetailsConstraintCount(Table))
    return nullptr;
  return Row < keys ? Table.Constraints().Get(Row) : Table.CheckConstraints().Get(Row - keys);
}

// One column of the structure grid: its heading, its starting width in the header, and whether its
// cells are centred like a check mark.
struct TGridColumn {
  const char* Caption;
  int Width;
  bool Check;
};

// The position of each entry is the column number that GridText switches on, so inserting or
// reordering entries here means renumbering the cases there. The tables are function statics,
// which is why a reference to them can be returned.
const std::vector<TGridColumn>& GridColumns(TGridDisplayMode Mode, bool MySQL, bool SQLServer2005) {
  static const std::vector<TGridColumn> columns = {
      {"Name", 255, false}, {"Data Type", 150, false}, {"Nullable", 65, true}, {"Default", 150, false}, {"Comment", 150, false}};
  static const std::vector<TGridColumn> indexes = {
      {"Index Name", 255, false}, {"Columns", 200, false}, {"Unique", 60, true}, {"Type", 150, false}};
  static const std::vector<TGridColumn> keys = {
      {"Key Name", 255, false}, {"Columns", 150, false}, {"Reference Table", 150, false}, {"Ref Columns", 150, false}};
  static const std::vector<TGridColumn> constraints = {
      {"Name", 255, false}, {"Constraint Type", 150, false}, {"Column/Check", 150, false}, {"Comment", 150, false}};
  static const std::vector<TGridColumn> full_text = {{"Column", 255, false},           {"Active", 60, true},
                                                     {"Language", 150, false},         {"Blob Type Column", 150, false},
                                                     {"Catalog", 150, false},          {"Index", 150, false}};
  static const std::vector<TGridColumn> mysql_full_text = {{"Index Name", 255, false}};
  static const std::vector<TGridColumn> triggers = {{"Trigger Name", 255, false}, {"Active", 60, true},
                                                    {"Trigger Type", 150, false}, {"Owner Type", 150, false},
                                                    {"Owner Name", 150, false}};
  static const std::vector<TGridColumn> none;
  switch (Mode) {
  case TGridDisplayMode::gdmColumn: return columns;
  case TGridDisplayMode::gdmIndex: return indexes;
  case TGridDisplayMode::gdmForeignKey: return keys;
  case TGridDisplayMode::gdmConstraint: return constraints;
  // The MySQL layout is tested first. A table of neither dialect gets the empty list, so its
  // full-text grid has no columns at all.
  case TGridDisplayMode::gdmFullText: return MySQL ? mysql_full_text : SQLServer2005 ? full_text : none;
  case TGridDisplayMode::gdmTriggers: return triggers;
  default: return none;
  }
}

const char* YesNo(bool Value) { return Value ? "Yes" : "No"; }

} // namespace

// ---- TStructureGridModel ----

void TStructureGridModel::Set(std::vector<std::string> Captions, std::vector<int> CheckColumns, int Rows,
                              std::function<std::string(int, int)> Text) {
  // All the fields change between the begin and end of the reset, so that an attached view drops
  // its old indexes and does not ask for a row the new content lacks.
  beginResetModel();
  FCaptions = std::move(Captions);
  FCheckColumns = std::move(CheckColumns);
  // Every fill forgets the image column, so a caller that wants one sets it again after this call,
  // as SetGrid does for the columns page.
  ImageColumn = -1;
  FRows = Rows;
  FText = std::move(Text);
  endResetModel();
}

// Cells are not stored: each request calls FText, which takes the column before the row, the
// reverse of Qt's order. Until Set has supplied that function every cell is empty.
QVariant TStructureGridModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || !FText)
    return {};
  // This branch answers for the image column alone and returns before the display text below, so
  // the raw "1" or "0" is not painted beside the picture. An empty state, from a cell whose object
  // could not be read, gets no picture.
  if (Index.column() == ImageColumn) {
    // The nullable mark: image 6 for a nullable column, 5 for one that is not.
    const std::string state = FText(Index.column(), Index.row());
    if (Role == Qt::DecorationRole && !state.empty())
      return SmallImage(state == "1" ? 6 : 5);
    if (Role == Qt::AccessibleTextRole)
      return QString(state == "1" ? "Nullable" : "Not nullable");
    return {};
  }
  if (Role == Qt::DisplayRole || Role == Qt::AccessibleTextRole)
    return QString::fromStdString(FText(Index.column(), Index.row()));
  // Only the columns listed as checks are centred; the others fall through to the view's default
  // alignment.
  if (Role == Qt::TextAlignmentRole &&
      std::find(FCheckColumns.begin(), FCheckColumns.end(), Index.column()) != FCheckColumns.end())
    return int(Qt::AlignCenter);
  return {};
}

QVariant TStructureGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole || Section < 0 || Section >= int(FCaptions.size()))
    return {};
  return QString::fromStdString(FCaptions[size_t(Section)]);
}

// ---- TPropsModel ----
// Top-level items carry internal id 0; a sub-item of item i carries i + 1.

QModelIndex TPropsModel::index(int Row, int Column, const QModelIndex& Parent) const {
  // The id stores the parent's row plus one, because 0 already means top level. The third sub-item
  // of item 3 has row 2 and id 4. The tree is two levels deep, so a sub-item as parent yields an
  // invalid index.
  if (Parent.isValid())
    return Parent.internalId() == 0 ? createIndex(Row, Column, quintptr(Parent.row() + 1)) : QModelIndex();
  return createIndex(Row, Column, quintptr(0));
}

QModelIndex TPropsModel::parent(const QModelIndex& Child) const {
  if (!Child.isValid() || Child.internalId() == 0)
    return {};
  // Undoes the encoding of index(): id 4 leads back to top-level row 3. The parent is given in
  // column 0, the one column that rowCount allows to have children.
  return createIndex(int(Child.internalId()) - 1, 0, quintptr(0));
}

int TPropsModel::rowCount(const QModelIndex& Parent) const {
  if (!Parent.isValid())
    return FList.CountNames();
  // Sub-items have no children, and an item's children hang from its name cell only, not from its
  // value cell.
  if (Parent.internalId() != 0 || Parent.column() != 0)
    return 0;
  return FList.CountSubs(Parent.row());
}

QVariant TPropsModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || (Role != Qt::DisplayRole && Role != Qt::AccessibleTextRole))
    return {};
  std::string text;
  // For a top-level item the row alone finds the entry. For a sub-item the id less one names the
  // item and the row is the position within it.
  if (Index.internalId() == 0)
    text = Index.column() == 0 ? FList.GetItemName(Index.row()) : FList.GetItemValue(Index.row());
  else
    text = Index.column() == 0 ? FList.GetSubName(int(Index.internalId()) - 1, Index.row())
                               : FList.GetSubValue(int(Index.internalId()) - 1, Index.row());
  return QString::fromStdString(text);
}

QVariant TPropsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
    return {};
  return Section == 0 ? QString("Property") : QString("Value");
}

// ---- The grid ----

std::string TfSchemaDetails::StructureDescribe(TBasicObject* Object, int Description) {
  // Without a script manager there are no options to switch, so the object is described directly.
  TOptions* options = FScriptManager ? FScriptManager->Options() : nullptr;
  if (!options)
    return Describe(Object, Description);
  // The view's manager writes with its internal script options; a column's type, its comment
  // and a trigger's text here are written without them (their lower-case names, say).
  struct TRestore {
    // The destructor puts the flag back even when Describe throws. SetGrid's cell function and
    // GridFocusChanged catch such exceptions and carry on, so a plain assignment after the call
    // would leave the shared options changed.
    TOptions& Options;
    bool Internal;
    ~TRestore() { Options.UseInternalScriptOptions = Internal; }
  } restore{*options, options->UseInternalScriptOptions};
  options->UseInternalScriptOptions = false;
  return Describe(Object, Description);
}

// Asks whether either pane would show within the page, so the answer is the same while the page
// itself is hidden behind another one.
bool TfSchemaDetails::PropsVisible() const { return FProps->isVisibleTo(FColumnsPage) || FTrigger->isVisibleTo(FColumnsPage); }

// Hides or shows the pane below the grid and keeps the grid's height across the change. Showing
// brings back only the container; GridFocusChanged then decides between the property list and the
// trigger text.
void TfSchemaDetails::ShowHideProps(bool Hide) {
  QWidget* lower = FProps->parentWidget();
  if (Hide) {
    // The height is remembered only while the lower pane is shown and the grid is shorter than the
    // page. Once the pane is hidden the grid can fill the page, and saving that height would lose
    // the user's split.
    if (lower->isVisibleTo(FColumnsPage) && FGrid->height() < FColumnsPage->height())
      FLastGridHeight = FGrid->height();
    lower->hide();
    FProps->hide();
    FTrigger->hide();
    return;
  }
  lower->show();
  const int page = std::max(1, FColumnsPage->height());
  // A remembered height is used if it still fits the page; otherwise the grid gets 66 percent, in
  // whole pixels. A page 600 high gives 396, and so does a remembered height of 700, which no
  // longer fits.
  const int grid = FLastGridHeight > 0 && FLastGridHeight < page ? FLastGridHeight : page * 66 / 100;
  // What the handle takes comes off the properties, so the grid gets its height whole.
  FSplitter->setSizes({grid, std::max(0, FSplitter->height() - FSplitter->handleWidth() - grid)});
}

// Fills the grid for one kind of table part: picks the captions, finds the list behind the rows,
// hands the model a function that reads cells on demand, then sizes the columns and selects the
// first row. The mode is stored first because GridFocusChanged reads it to choose the properties.
void TfSchemaDetails::SetGrid(TGridDisplayMode Mode) {
  FCurrentDisplayMode = Mode;
  // When the details are not a table this is null: both dialect tests fail, the row count stays 0
  // and the grid shows headings only.
  auto* table = dynamic_cast<TBaseTable*>(FDetails);
  const bool mysql = dynamic_cast<TMySQLTable*>(table) != nullptr;
  const bool sql2005 = dynamic_cast<TSQL2005Table*>(table) != nullptr;
  const std::vector<TGridColumn>& columns = GridColumns(Mode, mysql, sql2005);
  std::vector<std::string> captions;
  std::vector<int> checks;
  for (size_t c = 0; c < columns.size(); ++c) {
    captions.push_back(columns[c].Caption);
    if (columns[c].Check)
      checks.push_back(int(c));
  }
  int rows = 0;
  // The cell function below keeps this pointer and the table's, and follows them whenever a cell
  // is drawn or searched. Neither may be destroyed while the grid still shows them, so SetGrid has
  // to run again when the details change.
  const TBaseList* list = nullptr;
  if (table) {
    switch (Mode) {
    case TGridDisplayMode::gdmColumn: list = &table->Columns(); break;
    case TGridDisplayMode::gdmIndex: list = &table->Indexes(); break;
    case TGridDisplayMode::gdmForeignKey: list = &table->ForeignKeys(); break;
    // Constraints come from two lists, so there is no single one to point at; the row count and
    // the cell lookup go through the DetailsConstraint helpers instead.
    case TGridDisplayMode::gdmConstraint: break;
    case TGridDisplayMode::gdmTriggers:
      list = FMasterSchema ? FMasterSchema->TriggersForObject(table) : nullptr;
      break;
    case TGridDisplayMode::gdmFullText:
      // For MySQL each row is an index. For SQL Server each row is a column of the first full-text
      // index, and a table without such an index leaves the list null and the grid empty.
      if (mysql)
        list = &table->FullTextIndexes();
      else if (sql2005 && table->FullTextIndexes().Count() > 0)
        if (auto* index = dynamic_cast<TFullTextIndex*>(table->FullTextIndexes().Get(0)))
          list = &index->FullTextColumns();
      break;
    default: break;
    }
    rows = Mode == TGridDisplayMode::gdmConstraint ? DetailsConstraintCount(*table) : list ? list->Count() : 0;
  }
  FGridModel->Set(std::move(captions), std::move(checks), rows, [this, table, list, Mode](int Column, int Row) {
    if (!table)
      return std::string();
    // The row is checked against the list again at each read, since the list may have shrunk after
    // the rows were counted. A row without an object reads as an empty cell.
    TObject* item = Mode == TGridDisplayMode::gdmConstraint ? DetailsConstraintAt(*table, Row)
                    : list && Row >= 0 && Row < list->Count() ? list->Get(Row)
                                                             : nullptr;
    if (!item)
      return std::string();
    try {
      return GridText(Mode, *table, item, Column);
    } catch (const std::exception&) {
      // A cell whose object cannot be described stays empty, as the grid promises.
      AddCaughtDiagnostic("schema view", "A structure cell could not be shown");
      return std::string();
    }
  });
  // This has to follow Set, which clears the image column. The 2 is the place of "Nullable" in the
  // columns layout.
  if (Mode == TGridDisplayMode::gdmColumn)
    FGridModel->ImageColumn = 2;
  // The widths are applied after the model has its new columns, because the header can only resize
  // sections that exist.
  for (size_t c = 0; c < columns.size(); ++c)
    FGrid->header()->resizeSection(int(c), columns[c].Width);
  if (!columns.empty())
    FGrid->header()->setStretchLastSection(true);
  // An empty grid has no row to describe, so the lower pane goes. Otherwise it is opened before
  // the first row is selected, so that it is in place when that row's properties are filled.
  ShowHideProps(rows == 0);
  if (rows > 0)
    FGrid->setCurrentIndex(FGridModel->index(0, 0));
}

// Gives the text of one cell. Column counts from 0 in the order GridColumns lists the captions. An
// object of an unexpected class gives an empty text in each mode but full text, which ends in a
// message.
std::string TfSchemaDetails::GridText(TGridDisplayMode Mode, TBaseTable& Table, TObject* Item, int Column) {
  switch (Mode) {
  case TGridDisplayMode::gdmColumn: {
    auto* column = dynamic_cast<TColumn*>(Item);
    if (!column)
      return {};
    switch (Column) {
    case 0: return column->ColName;
    case 1: return StructureDescribe(column, int(TDescription::tdDataType));
    // The model turns these two values into the nullable pictures, so they must stay "1" and "0"
    // rather than YesNo's words.
    case 2: return column->Nullable ? "1" : "0";
    case 3: return column->DefaultValue;
    case 4: return StructureDescribe(column, int(TDescription::tdComment));
    default: return {};
    }
  }
  case TGridDisplayMode::gdmIndex: {
    auto* index = dynamic_cast<TIndex*>(Item);
    // Every index shows its name, columns and uniqueness; the kind caption is the dialect's
    // own, empty where the dialect has none (PostgreSQL).
    if (!index)
      return {};
    switch (Column) {
    case 0: return index->IndexName();
    case 1: return index->DisplayColumns(nullptr, true, false);
    case 2: return YesNo(index->IsUnique);
    case 3: return IndexKindCaption(Table, *index);
    default: return {};
    }
  }
  case TGridDisplayMode::gdmForeignKey: {
    auto* key = dynamic_cast<TForeignKey*>(Item);
    if (!key)
      return {};
    switch (Column) {
    case 0: return key->KeyName;
    case 1: return key->DisplayColumns(nullptr, true, false);
    // The referenced table's own name; a key read from a snapshot knows the table, not the name.
    case 2: return key->RefTable ? key->RefTable->GetName() : key->RefTableName;
    // The same call as for the key's own columns, but given the References list, so it names the
    // columns on the referenced side.
    case 3: return key->DisplayColumns(&key->References(), true, false);
    default: return {};
    }
  }
  case TGridDisplayMode::gdmConstraint: {
    auto* constraint = dynamic_cast<TConstraint*>(Item);
    if (!constraint)
      return {};
    switch (Column) {
    case 0: return constraint->ConstraintName;
    case 1: return ConstraintTypeText(*constraint);
    case 2: return constraint->DisplayColumns(nullptr, true, false);
    case 3: return constraint->CheckClause;
    default: return {};
    }
  }
  case TGridDisplayMode::gdmTriggers: {
    auto* trigger = dynamic_cast<TTrigger*>(Item);
    if (!trigger)
      return {};
    switch (Column) {
    case 0: return trigger->GetName();
    case 1: return YesNo(trigger->Enabled);
    // The wording of trigger and owner types comes from the schema; without one these cells stay
    // empty while the name and the active state still show.
    case 2: return FMasterSchema ? FMasterSchema->CvtTriggerType(trigger->TriggerType) : std::string();
    // The kind of object the trigger belongs to, as the caption says: the trigger's own
    // object type would read "Trigger" on every row.
    case 3: return FMasterSchema ? FMasterSchema->CvtTriggerOwner(trigger->TriggerOwner) : std::string();
    // An owner "dbo" with the name "Orders" reads "dbo.Orders"; with no owner it is just "Orders",
    // without a leading dot.
    case 4: return trigger->OwnerOwner.empty() ? trigger->OwnerName : trigger->OwnerOwner + "." + trigger->OwnerName;
    default: return {};
    }
  }
  case TGridDisplayMode::gdmFullText: {
    if (auto* column = dynamic_cast<TSQLFullTextColumn*>(Item)) {
      // The rows are columns of this first index, the same one SetGrid took its list from. Active
      // state, catalog and unique index belong to the index, so they repeat on each row.
      auto* index = dynamic_cast<TSQLFullTextIndex*>(Table.FullTextIndexes().Get(0));
      switch (Column) {
      case 0: return column->ColName;
      case 1: return YesNo(index && index->Active);
      case 2: return std::to_string(column->Language);
      case 3: return column->TypeCol;
      case 4: return index ? index->Catalog : std::string();
      case 5: return index ? index->UniqueIndex : std::string();
      default: return {};
      }
    }
    // A MySQL full-text index is no TIndex of its own kind: it carries its name itself.
    if (auto* index = dynamic_cast<TMySQLFullTextIndex*>(Item))
      return Column == 0 ? index->IndexName : std::string();
    if (auto* index = dynamic_cast<TIndex*>(Item))
      return Column == 0 ? index->IndexName() : std::string();
    // Reached only by an object that is none of the three kinds above, and then shown in whichever
    // column is asked for.
    return "No Full Text Available";
  }
  default: return {};
  }
}

// Rebuilds the lower pane for the focused row. The list is emptied first and the model is reset
// after the filling, so the old row's properties do not linger, even on the early return for no
// table or no row.
void TfSchemaDetails::GridFocusChanged(int Row) {
  FPropList.Clear();
  auto* table = dynamic_cast<TBaseTable*>(FDetails);
  if (!table || Row < 0) {
    FPropsModel->Reset();
    return;
  }
  // Goes back to the property list, since a trigger row focused earlier may have left the trigger
  // text showing in its place.
  FTrigger->hide();
  FProps->show();
  try {
    switch (FCurrentDisplayMode) {
    case TGridDisplayMode::gdmColumn:
      if (auto* column = dynamic_cast<TColumn*>(table->Columns().Get(Row)))
        FillColumnProps(FPropList, *table, *column);
      break;
    case TGridDisplayMode::gdmIndex:
      if (auto* index = dynamic_cast<TIndex*>(table->Indexes().Get(Row)))
        FillIndexProps(FPropList, *index);
      break;
    case TGridDisplayMode::gdmForeignKey:
      if (auto* key = dynamic_cast<TForeignKey*>(table->ForeignKeys().Get(Row))) {
        FPropList.AddItem("Not Trusted", BoolText(key->NotTrusted));
        FPropList.AddItem("Not Replicated", BoolText(key->NotReplicated));
        FPropList.AddItem("Disabled", BoolText(key->Disabled));
        FPropList.AddItem("Force Trusted", std::to_string(key->ForceTrusted));
      }
      break;
    case TGridDisplayMode::gdmConstraint:
      if (auto* constraint = dynamic_cast<TConstraint*>(DetailsConstraintAt(*table, Row)))
        FillConstraintProps(FPropList, *constraint);
      break;
    // Full-text rows have no properties, so the whole lower pane is closed again, including the
    // list just shown above.
    case TGridDisplayMode::gdmFullText: ShowHideProps(true); break;
    case TGridDisplayMode::gdmTriggers: {
      FProps->hide();
      FTrigger->show();
      // The triggers are looked up afresh and the row checked against them. With no schema, or a
      // row past the end, the text is cleared rather than left showing another trigger.
      const TBaseList* triggers = FMasterSchema ? FMasterSchema->TriggersForObject(table) : nullptr;
      FTrigger->SetText(triggers && Row < triggers->Count()
                            ? StructureDescribe(dynamic_cast<TBaseObject*>(triggers->Get(Row)), -1)
                            : std::string());
      break;
    }
    default: break;
    }
  } catch (const std::exception&) {
    // The properties fill as far as they can; a row whose object cannot be read shows the rest.
    AddCaughtDiagnostic("schema view", "The properties of a structure row could not all be shown");
  }
  FPropsModel->Reset();
}

// Moves the focus to the next or previous row that has the text in any of its cells. It stops at
// the first or last row without wrapping, and leaves the focus alone when nothing matches.
void TfSchemaDetails::GridSearch(const std::string& Text, bool Previous) {
  // The menu items are used without a null check, so BuildMenus must have run before the first
  // search.
  const bool match_case = MenuAction("mCaseSensitive")->isChecked();
  std::string value = match_case ? Text : AnsiLowerCase(Text);
  if (MenuAction("mWholeWords")->isChecked())
    value += " ";
  const int rows = FGridModel->rowCount();
  const int columns = FGridModel->columnCount();
  // The focused row itself is skipped, so repeating a search moves on. With 5 rows and no focus, a
  // forward search starts from -1 and tries row 0 first, while a backward one starts from 5 and
  // tries row 4.
  const int focused = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : (Previous ? rows : -1);
  for (int row = Previous ? focused - 1 : focused + 1; row >= 0 && row < rows; row += Previous ? -1 : 1)
    for (int column = 0; column < columns; ++column) {
      // The image column's text is a hidden "1" or "0"; searching it would make a search for "1"
      // stop at every nullable column.
      if (column == FGridModel->ImageColumn)
        continue;
      const std::string cell = FGridModel->Text(column, row);
      if ((match_case ? cell : AnsiLowerCase(cell)).find(value) != std::string::npos) {
        FGrid->setCurrentIndex(FGridModel->index(row, 0));
        FGrid->setFocus();
        return;
      }
    }
}

} // namespace orv::ui
