#include "ui/schema/schema_details.h"

#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/preferences.h"
#include "db/dialect_traits.h"
#include "model/base_schema.h"
#include "model/definitions.h"
#include "model/dependency.h"
#include "model/filter_list.h"
#include "model/mysql/mysql_schema.h"
#include "model/oracle/oracle_schema.h"
#include "model/postgres/pg_schema_model.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "model/table.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "script/script_manager.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/schema/data_page.h"
#include "ui/schema/data_page_widgets.h"
#include "ui/schema/script_files.h"
#include "ui/schema/editor_look.h"
#include "ui/schema/hot_row_delegate.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/sql_highlighter.h"
#include "ui/widgets/tab_bar.h"
#include "ui/widgets/new_splitter.h"
#include "ui/widgets/vt_tree_setup.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

#include <stdexcept>

namespace orv::ui {


namespace {

constexpr const char* kTabCaptions[kDetailTabCount] = {"SQL",         "Columns",  "Indexes",  "Foreign Keys",
                                                       "Constraints", "Triggers", "FullText", "Data"};

/// The structure grid's cells; the nullable mark is drawn centred in its cell, or from the
/// cell's left edge when the cell is narrower than the mark.
class TStructureGridDelegate : public QStyledItemDelegate {
public:
  TStructureGridDelegate(TStructureGridModel& Model, QObject* Parent) : QStyledItemDelegate(Parent), FModel(Model) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (Index.column() != FModel.ImageColumn) {
      QStyledItemDelegate::paint(Painter, Option, Index);
      return;
    }
    QStyleOptionViewItem cell(Option);
    initStyleOption(&cell, Index);
    const QIcon mark = cell.icon;
    cell.icon = QIcon();
    cell.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, Painter, cell.widget);
    if (mark.isNull())
      return;
    constexpr int kMark = 16;
    const QRect& r = Option.rect;
    const int left = r.width() < kMark ? r.left() : r.left() + (r.width() - kMark) / 2;
    mark.paint(Painter, QRect(left, r.top() + (r.height() - kMark) / 2, kMark, kMark));
  }

private:
  TStructureGridModel& FModel;
};

/// Routes a child's key presses to the panel before the child sees them.
class TDetailsKeyFilter : public QObject {
public:
  TDetailsKeyFilter(QObject* Parent, std::function<bool(QWidget*, QKeyEvent*)> Handler)
      : QObject(Parent), FHandler(std::move(Handler)) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::ShortcutOverride && Claims &&
        Claims(qobject_cast<QWidget*>(Watched), static_cast<QKeyEvent*>(Event))) {
      Event->accept();
      return true;
    }
    if (Event->type() == QEvent::KeyPress)
      return FHandler(qobject_cast<QWidget*>(Watched), static_cast<QKeyEvent*>(Event));
    if (Event->type() == QEvent::MouseButtonPress && Watched->objectName() == "SQLTextViewport" && OnPress)
      OnPress();
    return false;
  }

public:
  std::function<void()> OnPress;
  /// The keys the handler answers that a window shortcut would otherwise take first (the
  /// merged "&Edit" menu's mnemonic is Alt+E): claimed so that they reach the handler.
  std::function<bool(QWidget*, QKeyEvent*)> Claims;

private:
  std::function<bool(QWidget*, QKeyEvent*)> FHandler;
};

db::TDbProvider ProviderOf(const TBaseSchema* Schema) {
  switch (Schema ? Schema->GetSchemaType() : TLoadType::ltSQLServer) {
  case TLoadType::ltSQLServer: return db::TDbProvider::dpSQLServer;
  case TLoadType::ltOracle: return db::TDbProvider::dpOracle;
  case TLoadType::ltMySQL: return db::TDbProvider::dpMySQL;
  case TLoadType::ltPostgres: return db::TDbProvider::dpPostgres;
  }
  return db::TDbProvider::dpSQLServer;
}

} // namespace

TfSchemaDetails::TfSchemaDetails(QWidget* Parent, TPreferences* SystemSettings)
    : QWidget(Parent), FSystemSettings(SystemSettings) {
  setObjectName("fSchemaDetails");
  FMsgTimer.setInterval(5000);
  FMsgTimer.setSingleShot(true);
  QObject::connect(&FMsgTimer, &QTimer::timeout, this, [this] { ShowSearchNotFound(true); });
  FFocusTimer.setInterval(300);
  FFocusTimer.setSingleShot(true);
  QObject::connect(&FFocusTimer, &QTimer::timeout, this, [this] {
    if (OnDataTabShown && SelectedTabID() == dtData)
      OnDataTabShown();
  });
  BuildWidgets();
  BuildMenus();
  BuildTabs(TabOrderFromText(std::string()));
}

TfSchemaDetails::~TfSchemaDetails() {
  FScriptFiles.reset();
  FMsgTimer.stop();
  FFocusTimer.stop();
  if (CloseData)
    CloseData();
  FGrid->setModel(nullptr);
  FProps->setModel(nullptr);
}

void TfSchemaDetails::BuildWidgets() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FActions = new QWidget(this);
  FActions->setObjectName("pActions");
  auto* actions = new QHBoxLayout(FActions);
  actions->setContentsMargins(4, 2, 4, 2);
  FRO = new QLabel("Read Only", FActions);
  FRO->setObjectName("lRO");
  FRO->setStyleSheet("color: red;");
  FRO->hide();
  actions->addWidget(FRO);
  FSearchMsg = new QLabel("Not Found", FActions);
  FSearchMsg->setObjectName("lSearchMsg");
  FSearchMsg->hide();
  actions->addWidget(FSearchMsg);
  actions->addStretch();
  column->addWidget(FActions);
  FActions->hide();

  auto* bar_row = new QWidget(this);
  FBarRow = bar_row;
  auto* bar_layout = new QHBoxLayout(bar_row);
  bar_layout->setContentsMargins(0, 0, 2, 0);
  FTabBar = new TLTabBar(bar_row);
  FTabBar->setObjectName("TabBar");
  FTabBar->CloseButton = false;
  FTabBar->AllowTabMoving = true;
  FTabBar->HotTracking = true;
  bar_layout->addWidget(FTabBar, 1);
  FSmallPanel = new QWidget(bar_row);
  FSmallPanel->setObjectName("pSmallPanel");
  auto* small = new QHBoxLayout(FSmallPanel);
  small->setContentsMargins(0, 3, 0, 0);
  small->setSpacing(5);
  FRegExButton = new QToolButton(FSmallPanel);
  FRegExButton->setObjectName("bRegEx");
  FRegExButton->setText("RegEx");
  FRegExButton->setCheckable(true);
  FRegExButton->setToolTip("Toggle RegEx for filters and searches");
  small->addWidget(FRegExButton);
  FFind = new QLineEdit(FSmallPanel);
  FFind->setObjectName("eFind");
  FFind->setPlaceholderText("Search Text");
  FFind->setAccessibleName("Search Text");
  FFind->setToolTip("Search details or query (Ctrl+F)");
  FFind->setClearButtonEnabled(true);
  FFind->setMinimumWidth(180);
  small->addWidget(FFind);
  auto add_button = [&](const char* Name, const char* Caption, const char* Hint) {
    auto* button = new QToolButton(FSmallPanel);
    button->setObjectName(Name);
    button->setText(Caption);
    button->setToolTip(Hint);
    small->addWidget(button);
    return button;
  };
  QToolButton* next = add_button("bNext", "Next", "Find Next (F3)");
  QToolButton* prev = add_button("bPrev", "Prev", "Find Previous");
  FReplace = add_button("bReplace", "Replace", "Search and Replace text (Ctrl + R)");
  FSQLAction = add_button("bSQLAction", "Edit", "Edit Options (Alt+E)");
  bar_layout->addWidget(FSmallPanel);
  column->addWidget(bar_row);
  QObject::connect(next, &QToolButton::clicked, this, [this] { Find(false); });
  QObject::connect(prev, &QToolButton::clicked, this, [this] { Find(true); });
  QObject::connect(FReplace, &QToolButton::clicked, this, [this] { ShowReplace(); });
  QObject::connect(FFind, &QLineEdit::returnPressed, this, [this] { Find(false); });
  QObject::connect(FFind, &QLineEdit::textChanged, this, [this](const QString& Text) {
    if (Text.isEmpty())
      ShowSearchNotFound(true);
  });
  QObject::connect(FRegExButton, &QToolButton::toggled, this, [this](bool On) { SetRegEx(On); });
  QObject::connect(FSQLAction, &QToolButton::clicked, this, [this] {
    FTextActions->popup(FSQLAction->mapToGlobal(QPoint(-275, FSQLAction->height())));
  });

  FPages = new QStackedWidget(this);
  FPages->setObjectName("PageList");
  column->addWidget(FPages, 1);
  FSQLText = new TSynEdit(FPages);
  FSQLText->setObjectName("SQLText");
  FSQLText->viewport()->setObjectName("SQLTextViewport");
  // The SQL text is the object as its schema describes it, rewritten at every selection: an
  // edit there would be lost at the next object and could pass for the object's own text, so
  // the page only reads (queries are edited on the data page and in query tabs).
  FSQLText->SetReadOnly(true);
  FSQLText->SetGutterDigits(6);
  FSQLText->SetText("Schema Text");
  // A right click in the SQL text opens the text actions where the pointer is.
  FSQLText->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(FSQLText, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    FTextActions->popup(FSQLText->viewport()->mapToGlobal(At));
  });
  FPages->addWidget(FSQLText);
  FDataHost = new QWidget(FPages);
  FDataHost->setObjectName("pData");
  new QVBoxLayout(FDataHost);
  FDataHost->layout()->setContentsMargins(0, 0, 0, 0);
  FPages->addWidget(FDataHost);
  FColumnsPage = new QWidget(FPages);
  FColumnsPage->setObjectName("pColumns");
  auto* columns = new QVBoxLayout(FColumnsPage);
  columns->setContentsMargins(0, 0, 0, 0);
  FSplitter = new TNewSplitter(Qt::Vertical, FColumnsPage);
  FSplitter->setObjectName("Splitter");
  columns->addWidget(FSplitter);
  FGrid = new QTreeView(FSplitter);
  FGrid->setObjectName("Grid");
  FGrid->setRootIsDecorated(false);
  FGrid->setUniformRowHeights(true);
  // One row at a time, as the standard set-up leaves it once the layout is applied.
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGridModel = new TStructureGridModel;
  FGridModel->setParent(this);
  FGrid->setModel(FGridModel);
  FGrid->setItemDelegate(new TStructureGridDelegate(*FGridModel, FGrid));
  QObject::connect(FGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this](const QModelIndex& Current) { GridFocusChanged(Current.row()); });
  auto* lower = new QWidget(FSplitter);
  auto* lower_layout = new QVBoxLayout(lower);
  lower_layout->setContentsMargins(0, 0, 0, 0);
  FProps = new QTreeView(lower);
  FProps->setObjectName("vtProps");
  FPropsModel = new TPropsModel(FPropList);
  FPropsModel->setParent(this);
  FProps->setModel(FPropsModel);
  THotRowDelegate::Install(*FProps);
  FProps->header()->resizeSection(0, 150);
  lower_layout->addWidget(FProps);
  FTrigger = new TSynEdit(lower);
  FTrigger->setObjectName("seTrigger");
  FTrigger->SetReadOnly(true);
  FTrigger->hide();
  lower_layout->addWidget(FTrigger);
  FPages->addWidget(FColumnsPage);

  auto* keys = new TDetailsKeyFilter(this, [this](QWidget* Sender, QKeyEvent* Event) { return KeyDown(Sender, Event); });
  keys->OnPress = [this] { SQLTextPressed(); };
  keys->Claims = [this](QWidget* Sender, QKeyEvent* Event) {
    const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = Event->key();
    if (key == Qt::Key_R && mods == (Qt::ShiftModifier | Qt::AltModifier))
      return true;
    if (Sender == FFind)
      return false;
    if (mods == Qt::AltModifier && (key == Qt::Key_E || key == Qt::Key_Minus))
      return true;
    // The grid's own copy would take Ctrl+C first and copy one cell's text.
    if (Sender == FGrid && key == Qt::Key_C && mods == Qt::ControlModifier)
      return true;
    return Sender == FSQLText && ((key == Qt::Key_W && mods == Qt::AltModifier) ||
                                  (key == Qt::Key_C && mods == (Qt::ShiftModifier | Qt::AltModifier)));
  };
  FSQLText->installEventFilter(keys);
  FSQLText->viewport()->installEventFilter(keys);
  FGrid->installEventFilter(keys);
  FFind->installEventFilter(keys);
  FTrigger->installEventFilter(keys);
  FTabBar->OnTabSelected = [this](TLTabBarItem* Item) {
    if (Item)
      TabSelected(TabID(Item));
  };
  // A tab dragged to another place is kept at once while the user sees the panel.
  FTabBar->OnTabMoved = [this](TLTabBarItem&) {
    if (isVisible())
      SaveLayout();
  };
}

TSynEdit* TfSchemaDetails::CurrentEditor() const {
  // The data page and a query tab (its tab bar hidden) edit the query editor.
  if (FQueryEditor && (FPages->currentWidget() == FDataHost || FTabBar->isHidden()))
    return FQueryEditor;
  const int id = SelectedTabID();
  if (id == dtSQL)
    return FSQLText;
  return nullptr;
}

void TfSchemaDetails::BuildTabs(const std::vector<int>& BarOrder) {
  int selected = FTabBar->SelectedTab() ? TabID(FTabBar->SelectedTab()) : -1;
  std::array<bool, kDetailTabCount> visible{};
  for (int id = 0; id < kDetailTabCount; ++id)
    visible[size_t(id)] = FTabItems[size_t(id)] ? FTabItems[size_t(id)]->Visible : id == 0;
  FTabBar->OnTabSelected = nullptr;
  while (FTabBar->Count() > 0)
    FTabBar->DeleteTab(FTabBar->Tab(0), false);
  for (int id : BarOrder) {
    TLTabBarItem& item = FTabBar->AddTab(kTabCaptions[id]);
    item.Tag = 1;
    item.Visible = visible[size_t(id)];
    FTabItems[size_t(id)] = &item;
  }
  if (selected >= 0)
    FTabBar->SetSelectedTab(FTabItems[size_t(selected)]);
  FTabBar->OnTabSelected = [this](TLTabBarItem* Item) {
    if (Item)
      TabSelected(TabID(Item));
  };
}

int TfSchemaDetails::TabID(const TLTabBarItem* Item) const {
  for (int id = 0; id < kDetailTabCount; ++id)
    if (FTabItems[size_t(id)] == Item)
      return id;
  return -1;
}

int TfSchemaDetails::SelectedTabID() const { return TabID(FTabBar->SelectedTab()); }

bool TfSchemaDetails::TabVisible(int ID) const { return FTabItems[size_t(ID)] && FTabItems[size_t(ID)]->Visible; }

void TfSchemaDetails::SelectTab(int ID) {
  TLTabBarItem* item = FTabItems[size_t(ID)];
  // A hidden tab cannot be selected: the selection stays where it was.
  if (!item || !item->Visible)
    return;
  if (FTabBar->SelectedTab() == item)
    TabSelected(ID);
  else
    FTabBar->SetSelectedTab(item);
}

bool TfSchemaDetails::IsFileSource() const {
  if (!CurPMItem)
    return false;
  switch (CurPMItem->SourceType) {
  case TConnectType::ctSnapshot:
  case TConnectType::ctBackup:
  case TConnectType::ctFolder: return true;
  default: return false;
  }
}

bool TfSchemaDetails::IsOldSQLServer() const {
  auto* sql = dynamic_cast<const TSQLSvrBaseSchema*>(FMasterSchema);
  return sql && (sql->SchemaVersion == TSQLServerVersion::sv7 || sql->SchemaVersion == TSQLServerVersion::sv8);
}

void TfSchemaDetails::UpdateTabs(TDetailKind Kind) {
  const TDetailTabsState state = DetailTabs(Kind, FLastActiveTab, IsFileSource(), IsOldSQLServer());
  for (int id = 0; id < kDetailTabCount; ++id)
    FTabItems[size_t(id)]->Visible = state.Visible[id];
  FTabBar->Relayout();
  if (state.Select >= 0)
    SelectTab(state.Select);
  // More or fewer tabs: the search box may fit beside them now, or no longer.
  SetSearchPanel(-1);
}

std::string TfSchemaDetails::Describe(TBasicObject* Object, int Description) {
  if (!FScriptManager || !Object)
    return {};
  try {
    if (Description < 0)
      return FScriptManager->Describe(Object);
    return FScriptManager->Describe(Object, static_cast<TDescription>(Description));
  } catch (const std::exception& e) {
    // A writer that cannot describe the object: the page shows the reason instead of a text.
    AddCaughtDiagnostic("schema view", "Describing an object failed");
    return std::string("-- ") + e.what();
  }
}

std::string TfSchemaDetails::QuotedName(const TBaseObject& Object) const {
  const db::TDbProvider provider = ProviderOf(FMasterSchema);
  const std::string owner = Object.CleanOwner();
  const std::string name = db::QuoteIdentifierFor(provider, Object.GetName());
  return owner.empty() ? name : db::QuoteIdentifierFor(provider, owner) + "." + name;
}

void TfSchemaDetails::SetDataQuery(const std::string& Query, bool Clear) {
  const bool changed = Query != FDataQuery;
  FDataQuery = Query;
  // The data page keeps each object's rows: it hears of every selection of a data object.
  if (OnDataQuery)
    OnDataQuery(Query, changed || Clear);
}

void TfSchemaDetails::SetObject(TBaseObject* Object) {
  if (DoingRefresh)
    return;
  FTabBar->show();
  FBarRow->show();
  SetLayout();
  FReplaceLast = false;
  FHighlightActive = false;
  FDefinition = nullptr;
  if (auto* definition = dynamic_cast<TGeneralDefinition*>(Object)) {
    FDefinition = definition;
    FDetails = definition;
    FSQLText->SetText(Describe(definition, -1));
    if (dynamic_cast<TBaseView*>(definition) && !IsFileSource()) {
      UpdateTabs(TDetailKind::dkView);
      // The view's name goes into the query quoted by the dialect: a name with a blank or a
      // semicolon stays one name.
      SetDataQuery("SELECT * FROM " + QuotedName(*definition), true);
    } else {
      UpdateTabs(TDetailKind::dkOther);
    }
    TabSelected(SelectedTabID());
    return;
  }
  FDetails = Object;
  if (!Object)
    return;
  if (auto* table = dynamic_cast<TBaseTable*>(Object)) {
    UpdateTabs(dynamic_cast<TSQLFileTable*>(table) ? TDetailKind::dkView : TDetailKind::dkTable);
    SetTable(table);
    return;
  }
  UpdateTabs(TDetailKind::dkOther);
  SetOtherNonTable();
  FPages->setCurrentWidget(FSQLText);
}

void TfSchemaDetails::SetTable(TBaseTable* Table) {
  if (DoingRefresh)
    return;
  FSQLText->SetText(Describe(Table, int(TDescription::tdTable)));
  std::string query = dynamic_cast<TSQLFileTable*>(Table) ? std::string() : Describe(Table, int(TDescription::tdSelect));
  if (TrimmedText(query).empty())
    query = "SELECT * FROM " + QuotedName(*Table);
  // Re-selecting the same table keeps its results on the data page.
  SetDataQuery(query, query != FDataQuery);
  TabSelected(SelectedTabID());
}

void TfSchemaDetails::SetOtherNonTable() {
  FSQLText->SetText(Describe(FDetails, -1));
  TabSelected(SelectedTabID());
}

void TfSchemaDetails::TabSelected(int ID) {
  FTabBar->StopDrag();
  if (ID < 0)
    return;
  switch (ID) {
  case dtSQL:
    FPages->setCurrentWidget(FSQLText);
    if (!FHighlightActive)
      SetFilterHighlight();
    if (FSQLText->isVisible())
      FSQLText->setFocus();
    break;
  case dtData:
    if (FDetails && (FDetails->ObjectType() == TObjectType::otTable || FDetails->ObjectType() == TObjectType::otView ||
                     FDetails->ObjectType() == TObjectType::otFileTable)) {
      FPages->setCurrentWidget(FDataHost);
      SetSearchPanel(0);
      FFocusTimer.start();
    }
    break;
  default: {
    static constexpr TGridDisplayMode kModes[] = {TGridDisplayMode::gdmColumn,     TGridDisplayMode::gdmIndex,
                                                  TGridDisplayMode::gdmForeignKey, TGridDisplayMode::gdmConstraint,
                                                  TGridDisplayMode::gdmTriggers,   TGridDisplayMode::gdmFullText};
    SetGrid(kModes[ID - 1]);
    SetSearchPanel(1);
    FPages->setCurrentWidget(FColumnsPage);
    if (FGrid->isVisible())
      FGrid->setFocus();
    break;
  }
  }
  FLastActiveTab = ID;
}

void TfSchemaDetails::SetDataPage(QWidget* Page) {
  if (FDataPage)
    delete FDataPage;
  FDataPage = Page;
  if (Page) {
    Page->setParent(FDataHost);
    FDataHost->layout()->addWidget(Page);
  }
}

void TfSchemaDetails::SetScriptMgr(TBaseSchema* Schema) {
  if (!HostScriptManager)
    throw std::logic_error("Internal Error: SetScriptMgr requires SchemaView owner");
  BindScriptManager(Schema, HostScriptManager());
}

void TfSchemaDetails::BindScriptManager(TBaseSchema* Schema, TScriptManager* Manager) {
  FMasterSchema = Schema;
  FScriptManager = Manager;
  // Both editors start from the same options: smart tabs, and tabs typed as spaces unless the
  // editor settings keep tab characters.
  const TEditorSettings* editing = FSystemSettings ? FSystemSettings->EditorSettings() : nullptr;
  for (TSynEdit* edit : {FSQLText, FQueryEditor}) {
    if (!edit)
      continue;
    edit->SmartTabs = true;
    edit->SmartTabDelete = false;
    edit->TabsToSpaces = !(editing && editing->SQLDisplayTabs);
    if (editing)
      edit->SetTabWidth(editing->TabStops);
  }
  if (!Schema)
    return;
  TSQLDialect dialect = TSQLDialect::sqlMSSQL2K;
  if (dynamic_cast<TSQLSvrBaseSchema*>(Schema))
    dialect = TSQLDialect::sqlMSSQL2K;
  else if (dynamic_cast<TOracleSchema*>(Schema))
    dialect = TSQLDialect::sqlOracle;
  else if (dynamic_cast<TMySQLSchema*>(Schema))
    dialect = TSQLDialect::sqlMySQL;
  else if (dynamic_cast<TPostgreSQLSchemaModel*>(Schema))
    dialect = TSQLDialect::sqlPostgres;
  else
    throw std::logic_error("Internal Error: Unknown schema class");
  FSQLText->Dialect = dialect;
  FTrigger->Dialect = dialect;
}

// ---- Layout ----

void TfSchemaDetails::SetLayout() {
  if (!ViewLayout)
    return;
  const std::string& search = ViewLayout->SearchOptions;
  auto letter = [](const std::string& Text, size_t At) { return At < Text.size() && Text[At] == 'T'; };
  MenuAction("mCaseSensitive")->setChecked(letter(search, 0));
  MenuAction("mWholeWords")->setChecked(letter(search, 1));
  MenuAction("mWrapSearch")->setChecked(letter(search, 2));
  MenuAction("mUseRegEx")->setChecked(letter(search, 3));
  {
    const QSignalBlocker block(FRegExButton);
    FRegExButton->setChecked(letter(search, 3));
  }
  MenuAction("mKeepHighlight")->setChecked(search.size() >= 5 ? letter(search, 4) : true);
  const std::string& replace = ViewLayout->ReplaceOptions;
  RepOptions = 0;
  const TLFindOption kReplaceLetters[] = {frMatchCase, frWholeWord, frUp, frRegEx, frPrompt};
  for (size_t at = 0; at < std::size(kReplaceLetters); ++at)
    if (letter(replace, at))
      RepOptions |= FindOption(kReplaceLetters[at]);
  // The grid keeps the height it was left at, while that leaves the properties some room.
  // The structure page has the pages' height once shown; before that the pages' own tells it.
  if (const int page = std::max(FColumnsPage->height(), FPages->height()); ViewLayout->SplitHeight > 0 && page > 0) {
    const int grid = ViewLayout->SplitHeight < page - 10 ? ViewLayout->SplitHeight : page * 66 / 100;
    FLastGridHeight = grid;
    if (PropsVisible())
      FSplitter->setSizes({grid, std::max(0, FSplitter->height() - FSplitter->handleWidth() - grid)});
  }
  if (ViewLayout->SQLFontSize > 0) {
    FSQLText->SetFontSize(ViewLayout->SQLFontSize);
    if (FQueryEditor)
      FQueryEditor->SetFontSize(ViewLayout->SQLFontSize);
  }
  MenuAction("mSpecialChars")->setChecked(ViewLayout->SpecialChars);
  ShowSpecialChars(ViewLayout->SpecialChars);
  if (!FLayoutApplied) {
    FLayoutApplied = true;
    BuildTabs(TabOrderFromText(ViewLayout->DetailTabOrder));
  }
  ApplyGridSetups();
}

void TfSchemaDetails::ApplyGridSetups() {
  if (auto* page = dynamic_cast<TDataPage*>(FDataPage))
    if (auto* grid = qobject_cast<QTableView*>(&page->Grid()))
      ApplyDataGridSetup(*grid);
  // The structure grid is a row list that selects one row at a time. It keeps the panel's
  // font: its columns have fixed pixel widths (SetGrid) that a larger font would cut off.
  const QFont kept = FGrid->font();
  TVTTreeSetup* setup = TVTTreeSetup::Apply(FGrid, /*AsGrid=*/false, /*WithSort=*/false, /*WithHot=*/false,
                                            /*AsRow=*/true);
  setup->Options.SelectionOptions =
      TVTHeaderDraw::ChangeSelectTreeOptions(setup->Options.SelectionOptions, toMultiSelect, /*AsExclude=*/true);
  setup->ApplyOptions();
  FGrid->setFont(kept);
}

void TfSchemaDetails::SaveLayout() {
  if (!ViewLayout)
    return;
  std::vector<int> order;
  for (int at = 0; at < FTabBar->Count(); ++at)
    order.push_back(TabID(&FTabBar->Tab(at)));
  ViewLayout->DetailTabOrder = TabOrderToText(order);
  auto flag = [this](const char* Name) { return MenuAction(Name)->isChecked() ? "T" : "F"; };
  ViewLayout->SearchOptions = std::string(flag("mCaseSensitive")) + flag("mWholeWords") + flag("mWrapSearch") +
                              flag("mUseRegEx") + flag("mKeepHighlight");
  auto option = [this](TLFindOption Option) { return HasFindOption(RepOptions, Option) ? "T" : "F"; };
  ViewLayout->ReplaceOptions = std::string(option(frMatchCase)) + option(frWholeWord) + option(frUp) +
                               option(frRegEx) + "T";
  // A grid not shown has no height of its own yet: it keeps the one it will be given.
  ViewLayout->SplitHeight = FGrid->isVisible() || FLastGridHeight <= 0 ? FGrid->height() : FLastGridHeight;
  ViewLayout->SpecialChars = MenuAction("mSpecialChars")->isChecked();
}

void TfSchemaDetails::SetAllColors() {
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  FSearchMsg->setStyleSheet(dark ? "color: #ff8080;" : "color: #c00000;");
  if (TColorList* colors = ColorList()) {
    try {
      for (TSynEdit* editor : {FSQLText, FTrigger})
        ApplyEditorLook(*colors, *editor);
      colors->GridColor("Grid", FProps);
      if (auto* hot = dynamic_cast<THotRowDelegate*>(FProps->itemDelegate()))
        hot->Hot = ToQColor(colors->PaintFGColor("Grid.Hot"));
      FRO->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colors->PaintFGColor("Editor.Find")).name()));
    } catch (const EColorList& e) {
      // A colour layout without the editor's entries leaves the texts in their own colours.
      AddCaughtDiagnostic("schema view", std::string("The details' colours could not be set: ") + e.what());
    }
    // The data page's query editor, grid and message box follow the same look.
    if (auto* page = dynamic_cast<TDataPage*>(FDataPage))
      page->SetColorList(colors);
  }
  if (FScriptFiles)
    FScriptFiles->UpdateLoadingLabel();
}

// Placed by hand: the splitter's share for the structure grid (two thirds of the panel) is
// recomputed for a new height; the layouts place every control.
void TfSchemaDetails::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  // A new height gives the structure grid two thirds of the panel again; the layout's own
  // height comes back with the next object shown.
  if (Event->oldSize().height() != height() && PropsVisible()) {
    const int page = FColumnsPage->height();
    const int grid = std::min(height() * 66 / 100, std::max(0, page - FSplitter->handleWidth()));
    if (grid > 0)
      FSplitter->setSizes({grid, std::max(0, FSplitter->height() - FSplitter->handleWidth() - grid)});
  }
  SetSearchPanel(-1);
}

void TfSchemaDetails::SetSearchPanel(int Mode) {
  if (Mode == 0 || Mode == 1) {
    FDataPanelMode = Mode == 0;
    FReplace->setVisible(FDataPanelMode);
    for (const char* name : {"mUndo", "mRedo", "mCut", "mPaste", "mToggleComment"})
      MenuAction(name)->setEnabled(FDataPanelMode);
    MenuAction("mImportFile")->setEnabled(FDataPanelMode && FScriptFiles);
  }
  // Narrow panels carry the search box on a row of its own, so that it never covers or cuts
  // off a tab: it sits beside the tabs only when the panel is wide and both fit. The row also
  // shows while it says "Read Only" or how a large file loads.
  const bool tabs_shown = !FTabBar->isHidden();
  const bool beside_tabs =
      tabs_shown && width() >= 860 && FTabBar->sizeHint().width() + FSmallPanel->sizeHint().width() + 8 <= width();
  QWidget* row = beside_tabs ? FBarRow : FActions;
  if (FSmallPanel->parentWidget() != row) {
    FSmallPanel->setParent(row);
    static_cast<QBoxLayout*>(row->layout())->addWidget(FSmallPanel);
    FSmallPanel->show();
  }
  // Without tabs beside it the tab bar's row would be an empty strip.
  FBarRow->setVisible(tabs_shown);
  const bool file_state = FRO->isVisibleTo(FActions) ||
                          (FScriptFiles && FScriptFiles->LoadingLabel() &&
                           FScriptFiles->LoadingLabel()->isVisibleTo(FActions));
  FActions->setVisible(!beside_tabs || FSearchMsg->isVisible() || file_state);
}

void TfSchemaDetails::UpdateEditingItems() {
  // The structure pages edit nothing, and neither does a read-only editor: the SQL text, or a
  // file the query editor could not keep a saved copy of. Their editing entries show disabled
  // rather than doing nothing.
  TSynEdit* editor = CurrentEditor();
  const bool writable = editor && !editor->ReadOnly();
  for (const char* name : {"mUndo", "mRedo", "mCut", "mPaste", "mToggleComment"})
    MenuAction(name)->setEnabled(FDataPanelMode && writable);
  for (const char* name : {"mFormattedPaste", "mMoveLineUp", "mMoveLineDown", "mDuplicateLine", "mToggleCase"})
    MenuAction(name)->setEnabled(writable);
  MenuAction("mImportFile")->setEnabled(FDataPanelMode && FScriptFiles);
}

void TfSchemaDetails::SetRegEx(bool On) {
  MenuAction("mUseRegEx")->setChecked(On);
  const QSignalBlocker block(FRegExButton);
  FRegExButton->setChecked(On);
  SaveLayout();
}

void TfSchemaDetails::QueryEditorMenuRequested(const QPoint& At) {
  if (FQueryEditor)
    FTextActions->popup(FQueryEditor->viewport()->mapToGlobal(At));
}

void TfSchemaDetails::AttachScriptFiles(TSynEdit& QueryEditor, std::function<bool(const std::string&, int32_t)> RunFile,
                                        std::function<void()> RunAbandoned, const TScriptFileUi* Ui) {
  FScriptFiles.reset();
  FQueryEditor = &QueryEditor;
  // A right click in the query editor opens the text actions where the pointer is, as in the
  // SQL text.
  QueryEditor.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&QueryEditor, &QWidget::customContextMenuRequested, this, &TfSchemaDetails::QueryEditorMenuRequested,
                   Qt::UniqueConnection);
  TScriptFileHost host;
  host.DataSQL = &QueryEditor;
  host.CurrentEditor = [this] { return CurrentEditor(); };
  host.ReadOnlyLabel = FRO;
  host.IndicatorParent = FActions;
  host.ScriptFolder = [this] {
    return FSystemSettings && FSystemSettings->LarchFolders() ? FSystemSettings->LarchFolders()->ScriptFolder
                                                               : std::string();
  };
  host.SourceDatabase = [this] {
    const TSchema* schema = FProject ? FProject->SourceSchema() : nullptr;
    return schema ? schema->DatabaseName : std::string();
  };
  host.Style = [this] {
    return FMasterSchema ? LoadTypeToProcessStyle(FMasterSchema->GetSchemaType()) : TProcessStyle::psSQLServer;
  };
  host.RunFile = std::move(RunFile);
  host.RunAbandoned = std::move(RunAbandoned);
  FScriptFiles = std::make_unique<TScriptFiles>(nullptr, std::move(host), Ui ? *Ui : DefaultScriptFileUi(this));
  MenuAction("mImportFile")->setEnabled(FDataPanelMode);
  MenuAction("mSaveFile")->setEnabled(true);
  // The query editor's keys go to the panel's own handler (Ctrl+O and Ctrl+S are the script
  // files' own).
  auto* keys = new TDetailsKeyFilter(&QueryEditor, [this](QWidget*, QKeyEvent* Event) { return QueryEditorKeyDown(Event); });
  keys->setObjectName("QueryEditorKeys");
  keys->Claims = [](QWidget*, QKeyEvent* Event) {
    const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = Event->key();
    return (mods == Qt::AltModifier && (key == Qt::Key_E || key == Qt::Key_W)) ||
           (key == Qt::Key_C && mods == (Qt::ShiftModifier | Qt::AltModifier));
  };
  QueryEditor.installEventFilter(keys);
}

bool TfSchemaDetails::CloseQuery() {
  if (FScriptFiles && !FScriptFiles->ConfirmCloseWithChanges())
    return false;
  SaveLayout();
  StopAllData();
  return true;
}

bool TfSchemaDetails::event(QEvent* Event) {
  // The project-item refresh request (11039) for this panel's item: selections stop here, the
  // panel is about to be replaced.
  if (static_cast<int>(Event->type()) == wmPMItemRefresh) {
    auto* message = static_cast<TWindowMessageEvent*>(Event);
    if (message->LParam != 0 && CurPMItem && message->LParam == CurPMItem->ID)
      DoingRefresh = true;
    return true;
  }
  return QWidget::event(Event);
}

} // namespace orv::ui
