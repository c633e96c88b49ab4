/*
 * Shows the published properties of an options object as a two-column tree of option names and
 * values, and writes each edit straight back into that object. The rows are owned by a tree of
 * unique pointers in FRows; the Qt model, the focused row and the text editor only point into it,
 * so rows are added or freed only inside a model reset. SetOptions stores the object and NowShow
 * fills the grid when it is empty, while Rebuild reads the object afresh. Edits come from a combo
 * box, a drop-down text editor or a click that steps an enumeration, and they all end in
 * ApplyOptionValue. That method also switches linked options and hands the timeouts to the active
 * project's connection.
 */
#include "ui/projects/project_options_form.h"

#include <QtCore/QCoreApplication>

#include "core/diagnostics.h"
#include "core/object_copy.h"
#include "core/text_compare.h"
#include "core/preferences.h"
#include "model/connection.h"
#include "project/base_options.h"
#include "project/base_project.h"
#include "project/option_display.h"
#include "project/options.h"
#include "ui/projects/list_icons.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/svg_icons.h"
#include "ui/widgets/vt_header_draw.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>

namespace orv::ui {

// Decides whether a row goes through GetStr and SetStr: reading, displaying, editing and applying
// a value all ask here, so a further string kind has to be added in this one place.
bool TOptionDisplay::IsString() const {
  return Kind == TTypeKind::tkString || Kind == TTypeKind::tkLString ||
         Kind == TTypeKind::tkWString || Kind == TTypeKind::tkUString;
}

/// The grid's rows as a tree model: "Option" and "Value".
class TOptionsModel : public QAbstractItemModel {
public:
  // Keeps a reference to the form's row list, not a copy, so the form can refill the list and the
  // model sees it at once.
  TOptionsModel(std::vector<std::unique_ptr<TOptionDisplay>>& Rows, QObject* Parent)
      : QAbstractItemModel(Parent), FRows(Rows) {}
  // Runs the change between the begin and end signals. Model indexes carry raw row pointers, so
  // freeing or adding rows outside this call would leave the view holding indexes to rows that no
  // longer exist.
  void Reset(const std::function<void()>& Change) {
    beginResetModel();
    Change();
    endResetModel();
  }
  // Relies on createIndex having stored the row's address in the index; both columns of one row
  // carry the same pointer. An invalid index gives null, which callers use for "no row".
  TOptionDisplay* RowOf(const QModelIndex& Index) const {
    return Index.isValid() ? static_cast<TOptionDisplay*>(Index.internalPointer()) : nullptr;
  }
  // A row without a parent, and a null row, belong to the top-level list.
  const std::vector<std::unique_ptr<TOptionDisplay>>& SiblingsOf(const TOptionDisplay* Row) const {
    return Row && Row->Parent ? Row->Parent->Children : FRows;
  }
  // Finds the row's position by a linear search among its siblings, as rows do not store their own
  // number. A null row, or one that is not in its parent's list, gives an invalid index.
  QModelIndex IndexOf(const TOptionDisplay* Row, int Column = 0) const {
    if (!Row)
      return {};
    const auto& siblings = SiblingsOf(Row);
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i].get() == Row)
        return createIndex(static_cast<int>(i), Column, const_cast<TOptionDisplay*>(Row));
    return {};
  }
  QModelIndex index(int Row, int Column, const QModelIndex& Parent) const override {
    const auto& rows = Parent.isValid() ? RowOf(Parent)->Children : FRows;
    if (Row < 0 || Row >= static_cast<int>(rows.size()))
      return {};
    return createIndex(Row, Column, rows[size_t(Row)].get());
  }
  // The parent index is made in column 0, where Qt's tree views expect children to hang. A
  // top-level row yields an invalid index, which stands for the root.
  QModelIndex parent(const QModelIndex& Index) const override {
    const TOptionDisplay* row = RowOf(Index);
    return row && row->Parent ? IndexOf(row->Parent) : QModelIndex();
  }
  int rowCount(const QModelIndex& Parent) const override {
    // Only column 0 has children. Without this the "Value" cell of a group would report the same
    // children a second time.
    if (Parent.column() > 0)
      return 0;
    return static_cast<int>(Parent.isValid() ? RowOf(Parent)->Children.size() : FRows.size());
  }
  int columnCount(const QModelIndex&) const override { return 2; }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
      return {};
    return Section == 0 ? QStringLiteral("Option") : QStringLiteral("Value");
  }
  // VT->edit refuses a cell without the editable flag, so this test also decides where ChangeValue
  // can open the combo box.
  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    Qt::ItemFlags result = QAbstractItemModel::flags(Index);
    const TOptionDisplay* row = RowOf(Index);
    // Only "Value" below the top level is edited in place.
    if (row && Index.column() == 1 && row->Parent && !row->OptionsList.empty())
      result |= Qt::ItemIsEditable;
    return result;
  }
  // Answers the display role alone, so an edit role query gets nothing; the combo box takes its
  // content from the row itself.
  QVariant data(const QModelIndex& Index, int Role) const override {
    const TOptionDisplay* row = RowOf(Index);
    if (!row || Role != Qt::DisplayRole)
      return {};
    if (Index.column() == 0)
      return QString::fromStdString(OptionDisplayName(row->Name));
    return QString::fromStdString(TfProjectOptions::ValueText(*row));
  }

private:
  std::vector<std::unique_ptr<TOptionDisplay>>& FRows;
};

/// The option names' cells: 28-pixel rows and the grid's vertical line at the cell's right edge,
/// between the "Option" and "Value" columns.
class TOptionNameDelegate : public TRowHeightDelegate {
public:
  explicit TOptionNameDelegate(QObject* Parent) : TRowHeightDelegate(28, Parent) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    TRowHeightDelegate::paint(Painter, Option, Index);
    // The painter is shared with the cells drawn after this one, so the changed pen must not leak
    // out.
    Painter->save();
    Painter->setPen(Option.palette.color(QPalette::Button));
    Painter->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
    Painter->restore();
  }
};

/// The in-place choice of an Integer option with a value list: each choice applies at once.
class TOptionComboDelegate : public QStyledItemDelegate {
public:
  TOptionComboDelegate(TfProjectOptions& Page, TOptionsModel& Model)
      : QStyledItemDelegate(&Page), FPage(Page), FModel(Model) {}
  // Builds the combo box and fills it from the row's list. A row without a list gets no editor.
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem&, const QModelIndex& Index) const override {
    TOptionDisplay* row = FModel.RowOf(Index);
    if (!row || row->OptionsList.empty())
      return nullptr;
    auto* combo = new QComboBox(Parent);
    combo->setObjectName(QStringLiteral("cbTransaction"));
    // Strictly comma-split, as the value's text is looked up.
    size_t from = 0;
    // Empty parts are kept, because an item's position is the option's integer value. For "Off,On"
    // the comma is at 3, so "Off" becomes item 0, the search goes on from 4, and the rest, "On",
    // becomes item 1.
    while (true) {
      const size_t comma = row->OptionsList.find(',', from);
      combo->addItem(QString::fromStdString(row->OptionsList.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
      if (comma == std::string::npos)
        break;
      from = comma + 1;
    }
    combo->setCurrentIndex(row->IntResult);
    // The combo is the connection's context, so the captured row pointer is not used after the
    // combo is destroyed. The activated signal fires on a user's choice only, not on the
    // setCurrentIndex call above.
    connect(combo, &QComboBox::activated, combo, [this, row](int Chosen) { FPage.ChooseValue(*row, Chosen); });
    return combo;
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    size.setHeight(std::max(size.height(), 28));
    return size;
  }
  // Both transfers are empty on purpose: createEditor has already set the current item, and a
  // choice reaches the option through ChooseValue, so nothing is left for Qt to copy when the
  // editor closes.
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
  TfProjectOptions& FPage;
  TOptionsModel& FModel;
};

TfProjectOptions::TfProjectOptions(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("fProjectOptions"));
  resize(699, 624);
  PaintBackground(this, QColor(0xDB, 0xEB, 0xFD));

  auto* title = new QLabel(QStringLiteral("Project Options"), this);
  title->setObjectName(QStringLiteral("TitlePanel1"));
  title->setFixedHeight(27);
  title->setContentsMargins(8, 0, 8, 0);
  PaintBackground(title, QColor(0x8A, 0xD7, 0xFF));

  bFind = new QLineEdit(this);
  bFind->setPlaceholderText(QStringLiteral("Filter Options"));
  bFind->setToolTip(QStringLiteral("Filter the options list"));
  bFind->addAction(MasterIcons().Icon("magnifying-glass", 16), QLineEdit::LeadingPosition)
      ->setText(QStringLiteral("Filter Options"));
  // The field's own clear button: it empties the text and shows every row again (Qt's would
  // only empty the text and leave the rows filtered).
  FFindClear = bFind->addAction(MasterIcons().Icon("xmark", 16), QLineEdit::TrailingPosition);
  FFindClear->setText(QStringLiteral("Clear Filter"));
  // The clear button appears once a filter has been applied with Enter, not while the user is
  // still typing.
  FFindClear->setVisible(false);
  QObject::connect(FFindClear, &QAction::triggered, this, [this] {
    bFind->clear();
    FFindClear->setVisible(false);
    FilterOptions("");
  });
  VT = new QTreeView(this);
  VT->setObjectName(QStringLiteral("VT"));
  VT->setSelectionBehavior(QAbstractItemView::SelectRows);
  VT->setSelectionMode(QAbstractItemView::SingleSelection);
  // Qt's own triggers are off, so a cell is edited only when this form calls VT->edit, which works
  // regardless of the triggers.
  VT->setEditTriggers(QAbstractItemView::NoEditTriggers);
  VT->setMouseTracking(true);
  VT->setAllColumnsShowFocus(true);
  // The model comes before the combo delegate, which keeps a reference to it.
  FModel = new TOptionsModel(FRows, this);
  VT->setModel(FModel);
  VT->setItemDelegate(new TOptionNameDelegate(VT));
  // Overrides the name delegate for the "Value" column; the vertical line is therefore drawn in
  // the "Option" column alone.
  VT->setItemDelegateForColumn(1, new TOptionComboDelegate(*this, *FModel));
  // The two column widths are set by hand in eventFilter whenever the viewport is resized.
  VT->header()->setStretchLastSection(false);
  // A 28-pixel header over the 28-pixel rows.
  VT->header()->setFixedHeight(28);
  mHelp = new QPlainTextEdit(this);
  mHelp->setReadOnly(true);
  mHelp->setMaximumHeight(90);
  bLoadOptions = PageButton("Load Options", "Load and Replace current options from external file", this);
  bSaveOptions = PageButton("Save Options", "Export Project Options to external file", this);
  bRevert = PageButton("Revert", "Revert  to Global Default (or original) options", this);
  bMakeDefault = PageButton("Make Global Default",
                        "Make current options the Global Default options (system-wide). \n"
                        "Global default options are stored in an XML file in project folders.\n"
                        "Delete the file to cancel the global defaults",
                        this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(title);
  auto* inner = new QVBoxLayout();
  inner->setContentsMargins(8, 4, 8, 0);
  inner->addWidget(bFind);
  inner->addWidget(VT, 1);
  inner->addWidget(mHelp);
  auto* buttons = new QHBoxLayout();
  for (QPushButton* button : {bLoadOptions, bSaveOptions, bRevert, bMakeDefault})
    buttons->addWidget(button);
  buttons->addStretch(1);
  inner->addLayout(buttons);
  layout->addLayout(inner, 1);

  dpEditText = new TKivoDropPanel(this);
  dpEditText->setObjectName(QStringLiteral("dpEditText"));
  // Placed by hand: a drop-down's first size; it opens as a window of its own under its cell.
  dpEditText->resize(360, 200);
  dpEditText->hide();
  auto* panel_layout = new QVBoxLayout(dpEditText);
  panel_layout->setContentsMargins(1, 1, 1, 1);
  lTxtTitle = new QLabel(QStringLiteral("Define Row Filters for object"), dpEditText);
  PaintBackground(lTxtTitle, QColor(0xC0, 0xD7, 0xE9));
  eTxt = new QPlainTextEdit(dpEditText);
  eTxt->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  panel_layout->addWidget(lTxtTitle);
  panel_layout->addWidget(eTxt, 1);
  // Closing the drop-down is what commits the text. CloseTextEditor finds the row in TextEditNode,
  // not in the grid's current index.
  dpEditText->OnClose = [this](QObject*, bool) { CloseTextEditor(eTxt->toPlainText().toStdString()); };

  // Yields an empty name when the user cancels, which LoadOptionsFrom and SaveOptionsTo turn away
  // through FolderExists.
  AskFileName = [this](bool Save) {
    const QString file = Save ? QFileDialog::getSaveFileName(this, QStringLiteral("Save Options"), {}, QStringLiteral("XML (*.xml)"))
                              : QFileDialog::getOpenFileName(this, QStringLiteral("Load Options"), {}, QStringLiteral("XML (*.xml)"));
    std::string name = file.toStdString();
    // Saving as "team" gives "team.xml", while "team.txt" keeps its extension. A name chosen for
    // loading is left as it is.
    if (Save && !name.empty() && std::filesystem::path(name).extension().empty())
      name += ".xml";
    return name;
  };
  // The grid's colours are the look's: a new look chooses them again.
  FollowLook(*this, [this] { SetAllColors(); });
  ConfirmGlobalDefault = [this] {
    return Dlg().Msg(window(),
                     "Save the current project options as the new Global Default Project "
                     "Options.<br>All new projects will use these options.",
                     TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo},
                     "Create New Global Options") == mrYes;
  };

  connect(VT->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& Now) {
    const TOptionDisplay* row = FModel->RowOf(Now);
    mHelp->setPlainText(row ? QString::fromStdString(row->HelpText) : QString());
  });
  connect(VT, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
    if (Index.column() == 1)
      ChangeValue();
  });
  connect(VT, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& Index) {
    if (Index.column() == 1 && (Index.flags() & Qt::ItemIsEditable))
      VT->edit(Index);
  });
  connect(bLoadOptions, &QPushButton::clicked, this, [this] { LoadOptionsFrom(AskFileName(false)); });
  connect(bSaveOptions, &QPushButton::clicked, this, [this] { SaveOptionsTo(AskFileName(true)); });
  connect(bRevert, &QPushButton::clicked, this, [this] { Revert(); });
  connect(bMakeDefault, &QPushButton::clicked, this, [this] { MakeGlobalDefault(); });
  // Keys arrive at the tree itself but its resize events of interest at the viewport, so the
  // filter is installed on both.
  VT->installEventFilter(this);
  VT->viewport()->installEventFilter(this);
  bFind->installEventFilter(this);
}

// Members are destroyed before child widgets, so the model and the tree outlive FRows. Emptying
// the rows through a model reset first makes the view let go of its indexes while everything still
// exists.
TfProjectOptions::~TfProjectOptions() { FModel->Reset([this] { FRows.clear(); }); }

// Keeps the current rows when the new options have the same type as the last ones; otherwise it
// empties the grid, and NowShow fills it later. A null value also empties it and stores -1 as the
// type.
void TfProjectOptions::SetOptions(TOptions* Value) {
  if (!FOptions || !Value || static_cast<int>(Value->OptionsType()) != FLastOptionType)
    Reset();
  FOptions = Value;
  FLastOptionType = Value ? static_cast<int>(Value->OptionsType()) : -1;
}

void TfProjectOptions::Load() {
  TextEditNode = nullptr;
  FLastOptionType = 0;
  if (!DropPanel) {
    DropPanel = new TDropDownPanel(this);
    DropPanel->FocusOnClose = false;
  }
  Reset();
}

// Empties the grid and drops what points into it. It does not refill: callers either do so
// themselves or leave it to NowShow, which sees the empty list.
void TfProjectOptions::Reset() {
  // The open combo box holds a pointer to its row, so it is closed before the rows are freed.
  VT->closePersistentEditor(VT->currentIndex().siblingAtColumn(1));
  FModel->Reset([this] { FRows.clear(); });
  // With no node set, a drop-down that closes after this has no freed row to write to.
  TextEditNode = nullptr;
  mHelp->clear();
  FOptwasReset = true;
}

void TfProjectOptions::NowShow() {
  if (!FOptions)
    return;
  TBaseConnection* source = ActiveProject ? ActiveProject->SourceConnection() : nullptr;
  // The connection's timeouts are taken over before the rows are built, because a row copies its
  // value at that moment. SyncTimeoutsToConnection carries them the other way after an edit.
  if (TBaseLoadOptions* load = FOptions->LoadOptions(); load && source) {
    load->ConnectionTimeout = source->ConnectionTimeOut();
    load->CommandTimeout = source->CommandTimeout();
  }
  if (FRows.empty())
    FModel->Reset([this] { AddOptionProperties(*FOptions, nullptr); });
  // A model reset loses the tree's expanded state, so the rows are opened once after it; on later
  // showings the groups the user collapsed stay collapsed.
  if (FOptwasReset)
    ExpandAll();
  FOptwasReset = false;
}

// Shows the properties of any object, without making it the form's options. FOptions still decides
// which groups appear, so with none set the class properties of Root are left out.
void TfProjectOptions::BuildFrom(TObject& Root) {
  Reset();
  FModel->Reset([this, &Root] { AddOptionProperties(Root, nullptr); });
  ExpandAll();
  FOptwasReset = false;
}

// Adds one row per stored published property and recurses into allowed groups. It must run inside
// FModel->Reset, since it appends to lists the view is reading.
void TfProjectOptions::AddOptionProperties(TObject& Object, TOptionDisplay* Parent) {
  // Null for an object that is not a set of base options; its rows then have no help, value list
  // or links.
  auto* options = dynamic_cast<TBaseOptions*>(&Object);
  auto& rows = Parent ? Parent->Children : FRows;
  // Base classes first, each class in declaration order: the order of the property list.
  for (const TPropInfo* prop : Object.ClassType().PublishedProperties()) {
    if (!prop || !prop->IsStored(Object) || prop->Name() == "OptionsType")
      continue;
    TObject* child = nullptr;
    if (prop->Kind() == TTypeKind::tkClass) {
      child = prop->GetObject(Object);
      // Only the option groups the set's type offers are shown.
      if (!child || !FOptions || !FOptions->ThisOptionAllowed(prop->Name()))
        continue;
    }
    auto row = std::make_unique<TOptionDisplay>();
    row->Name = prop->Name();
    row->Kind = prop->Kind();
    row->Prop = prop;
    row->SourceItem = &Object;
    row->Parent = Parent;
    if (options) {
      row->HelpText = options->GetHelpData(prop->Name());
      row->OptionsList = options->GetOptionsList(prop->Name());
      row->LinkedList = options->GetHelpLinkedData(prop->Name());
    }
    // The row lives on the heap, so this pointer, and the Parent pointers its children take from
    // it, stay valid when the vector grows.
    TOptionDisplay* added = row.get();
    rows.push_back(std::move(row));
    switch (added->Kind) {
    case TTypeKind::tkInteger:
      added->IntResult = static_cast<int32_t>(prop->GetOrd(Object));
      break;
    case TTypeKind::tkEnumeration:
      added->StrResult = ValueToDisplay(prop->Type().Enum()->NameOf(prop->GetOrd(Object)));
      break;
    case TTypeKind::tkClass:
      AddOptionProperties(*child, added);
      break;
    // Other kinds get a row with an empty value, and ValueText shows them blank.
    default:
      if (added->IsString())
        added->StrResult = prop->GetStr(Object);
      break;
    }
  }
}

// With a value list the number is looked up as a position in the list; without one it is shown in
// digits. Groups have no text.
std::string TfProjectOptions::ValueText(const TOptionDisplay& Row) {
  if (Row.Kind == TTypeKind::tkInteger)
    return Row.OptionsList.empty() ? std::to_string(Row.IntResult)
                                   : TBaseOptions::GetOptionsValue(Row.IntResult, Row.OptionsList);
  if (Row.Kind == TTypeKind::tkEnumeration || Row.IsString())
    return Row.StrResult;
  return {};
}

TOptionDisplay* TfProjectOptions::FocusedRow() const { return FModel->RowOf(VT->currentIndex()); }

void TfProjectOptions::FocusRow(const TOptionDisplay* Row) { VT->setCurrentIndex(FModel->IndexOf(Row)); }

// Starts the edit that suits the focused row: combo box for an integer with a list, text editor
// for other integers and strings, next value for an enumeration. Groups do nothing. The list test
// must come first, or listed integers would open as plain text.
void TfProjectOptions::ChangeValue() {
  TOptionDisplay* row = FocusedRow();
  if (!row)
    return;
  if (row->Kind == TTypeKind::tkInteger && !row->OptionsList.empty()) {
    VT->edit(FModel->IndexOf(row, 1));
    return;
  }
  if (row->Kind == TTypeKind::tkInteger) {
    ShowTextEditor("Edit " + row->Name, std::to_string(row->IntResult));
    return;
  }
  if (row->IsString()) {
    ShowTextEditor("Edit " + row->Name, row->StrResult);
    return;
  }
  if (row->Kind != TTypeKind::tkEnumeration)
    return;
  row->StrResult = NextDisplayValue(row->StrResult);
  RepaintValues();
  ApplyOptionValue(*row, /*WithLinking=*/true);
}

// The chosen position is itself the new value, matching the order in which createEditor added the
// items.
void TfProjectOptions::ChooseValue(TOptionDisplay& Row, int Index) {
  if (Row.OptionsList.empty())
    return;
  Row.IntResult = Index;
  ApplyOptionValue(Row, /*WithLinking=*/true);
  RepaintValues();
}

// Writes the row's cached value into the object it was read from. The row must already hold the
// new value, and the caller repaints.
void TfProjectOptions::ApplyOptionValue(TOptionDisplay& Row, bool WithLinking) {
  if (!Row.Prop || !Row.SourceItem)
    return;
  TObject& object = *Row.SourceItem;
  if (Row.Kind == TTypeKind::tkInteger) {
    Row.Prop->SetOrd(object, Row.IntResult);
  } else if (Row.Kind == TTypeKind::tkEnumeration) {
    const int32_t ordinal = DisplayToValue(Row.StrResult);
    // -1 means the text is not one DisplayToValue maps, so it is looked up by name in the
    // enumeration; if that finds nothing either, the property is left alone.
    if (ordinal == -1) {
      if (std::optional<int> value = Row.Prop->Type().Enum()->ValueOf(Row.StrResult))
        Row.Prop->SetOrd(object, *value);
    } else {
      Row.Prop->SetOrd(object, ordinal);
    }
    // Only an ordinal above 0 counts as switched on.
    if (WithLinking && !Row.LinkedList.empty())
      ApplyLinkedOptions(Row.LinkedList, ordinal > 0);
  } else if (Row.IsString()) {
    Row.Prop->SetStr(object, Row.StrResult);
  }
  // Runs after any edit, not just a timeout's, and simply writes the same numbers again when they
  // did not change.
  SyncTimeoutsToConnection();
}

void TfProjectOptions::SyncTimeoutsToConnection() {
  TBaseConnection* source = ActiveProject ? ActiveProject->SourceConnection() : nullptr;
  TBaseLoadOptions* load = FOptions ? FOptions->LoadOptions() : nullptr;
  if (!source || !load)
    return;
  source->SetConnectionTimeOut(load->ConnectionTimeout);
  source->SetCommandTimeout(load->CommandTimeout);
}

// Applies an option's comma-separated links to the Yes/No rows. With "A, B!", switching on sets A
// to "Yes" and leaves B alone; switching off sets B to "No" and leaves A alone. Spaces around
// entries and letter case do not matter.
void TfProjectOptions::ApplyLinkedOptions(const std::string& LinkedList, bool SwitchedOn) {
  // Whole entries are compared: "Storage" is not linked by "IgnoreStorage,".
  std::vector<std::string> entries;
  size_t from = 0;
  while (from < LinkedList.size()) {
    const size_t comma = LinkedList.find(',', from);
    entries.push_back(TrimmedText(LinkedList.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
    if (comma == std::string::npos)
      break;
    from = comma + 1;
  }
  auto holds = [&entries](const std::string& Entry) {
    for (const std::string& e : entries)
      if (SameText(e, Entry))
        return true;
    return false;
  };
  bool changed = false;
  std::function<void(std::vector<std::unique_ptr<TOptionDisplay>>&)> walk =
      [&](std::vector<std::unique_ptr<TOptionDisplay>>& Rows) {
        for (auto& row : Rows) {
          walk(row->Children);
          // Rows with other values are skipped, so a link cannot put "Yes" or "No" into an
          // enumeration that shows different texts.
          if (row->Kind != TTypeKind::tkEnumeration || (row->StrResult != "Yes" && row->StrResult != "No"))
            continue;
          std::string wanted = row->StrResult;
          // The plain name is tried first: if a list held both "A" and "A!", the second entry
          // would have no effect.
          if (holds(row->Name)) {
            if (SwitchedOn)
              wanted = "Yes";
          } else if (holds(row->Name + "!")) {
            if (!SwitchedOn)
              wanted = "No";
          }
          if (wanted == row->StrResult)
            continue;
          row->StrResult = wanted;
          // Linking is off here, so a linked row does not trigger its own links and two options
          // that name each other cannot recurse without end.
          ApplyOptionValue(*row, /*WithLinking=*/false);
          changed = true;
        }
      };
  walk(FRows);
  if (changed)
    RepaintValues();
}

void TfProjectOptions::RepaintValues() { VT->viewport()->update(); }

void TfProjectOptions::ShowTextEditor(const std::string& Title, const std::string& Text) {
  TOptionDisplay* row = FocusedRow();
  if (!row)
    return;
  // Remembered separately because the focus in the grid may have moved by the time the editor
  // closes.
  TextEditNode = row;
  if (!DropPanel) {
    DropPanel = new TDropDownPanel(this);
    DropPanel->FocusOnClose = false;
  }
  lTxtTitle->setText(QString::fromStdString(Title));
  eTxt->setPlainText(QString::fromStdString(Text));
  // Under the row's "Value" cell, inside the screen's work area as every pop-up under a grid cell
  // (the drop-down is a pixel larger than its panel each way).
  const QRect cell = VT->visualRect(FModel->IndexOf(row, 1));
  const QPoint at =
      KeepPopupOnScreen(VT, VT->viewport()->mapToGlobal(cell.bottomLeft()), dpEditText->size() + QSize(1, 1));
  DropPanel->ShowPop(at.x(), at.y(), dpEditText, /*FocusPopup=*/true);
  eTxt->setFocus();
}

// Takes the edited text into the remembered row and applies it. The node is cleared first, so a
// second close without a new ShowTextEditor changes nothing.
void TfProjectOptions::CloseTextEditor(const std::string& Text) {
  TOptionDisplay* row = TextEditNode;
  TextEditNode = nullptr;
  if (!row)
    return;
  if (row->Kind == TTypeKind::tkInteger) {
    // A text that is no number leaves the value as it was.
    try {
      size_t used = 0;
      const int value = std::stoi(TrimmedText(Text), &used);
      // std::stoi stops at the first character that is no digit, so the whole text must have been
      // used: " 42 " is trimmed and accepted, while "12abc" uses 2 of 5 characters and is ignored.
      if (used == TrimmedText(Text).size())
        row->IntResult = value;
    } catch (const std::logic_error&) {
      // Not a number, or out of range (std::stoi's two errors), as the editor closes (Qt):
      // the value stays as it was, and the refused text is recorded.
      AddCaughtDiagnostic("projects", "An option's text is not a whole number");
    }
  } else if (row->IsString()) {
    row->StrResult = Text;
  }
  ApplyOptionValue(*row, /*WithLinking=*/true);
  RepaintValues();
}

// Compares without regard to case against the name as displayed, not the property name. Hiding
// happens in the view only, so the rows and their values are untouched, and an empty text shows
// them all.
void TfProjectOptions::FilterOptions(const std::string& Text) {
  const QString wanted = QString::fromStdString(Text).toLower();
  std::function<void(const std::vector<std::unique_ptr<TOptionDisplay>>&, const QModelIndex&)> walk =
      [&](const std::vector<std::unique_ptr<TOptionDisplay>>& Rows, const QModelIndex& Parent) {
        for (size_t i = 0; i < Rows.size(); ++i) {
          const QString shown = QString::fromStdString(OptionDisplayName(Rows[i]->Name)).toLower();
          VT->setRowHidden(static_cast<int>(i), Parent, !wanted.isEmpty() && !shown.contains(wanted));
          walk(Rows[i]->Children, FModel->IndexOf(Rows[i].get()));
        }
      };
  walk(FRows, QModelIndex());
  VT->viewport()->update();
}

// Looks at the row's own hidden mark, not at whether its group is collapsed. A null or unknown row
// counts as not shown.
bool TfProjectOptions::IsRowShown(const TOptionDisplay* Row) const {
  const QModelIndex index = FModel->IndexOf(Row);
  return index.isValid() && !VT->isRowHidden(index.row(), index.parent());
}

// Searches depth first for the exact property name, case included, and returns the first match or
// null. The pointer is good only until the next reset.
TOptionDisplay* TfProjectOptions::FindRow(const std::string& Name) const {
  std::function<TOptionDisplay*(const std::vector<std::unique_ptr<TOptionDisplay>>&)> walk =
      [&](const std::vector<std::unique_ptr<TOptionDisplay>>& Rows) -> TOptionDisplay* {
    for (const auto& row : Rows) {
      if (row->Name == Name)
        return row.get();
      if (TOptionDisplay* found = walk(row->Children))
        return found;
    }
    return nullptr;
  };
  return walk(FRows);
}

std::vector<std::string> TfProjectOptions::GroupNames() const {
  std::vector<std::string> names;
  for (const auto& row : FRows)
    names.push_back(row->Name);
  return names;
}

void TfProjectOptions::ExpandAll() { VT->expandAll(); }

// Unlike NowShow, this discards existing rows and reads the options again, which is needed after
// the object was changed behind the grid. Clearing the flag even without expanding means the next
// NowShow leaves the tree collapsed.
void TfProjectOptions::Rebuild(bool Expand) {
  Reset();
  if (FOptions)
    FModel->Reset([this] { AddOptionProperties(*FOptions, nullptr); });
  if (Expand)
    ExpandAll();
  FOptwasReset = false;
}

void TfProjectOptions::Leaving() { VT->closePersistentEditor(VT->currentIndex().siblingAtColumn(1)); }

void TfProjectOptions::GoSetFocus() {
  // Qt would not give the focus to a hidden or disabled tree at once, so the request is dropped.
  if (VT->isVisible() && VT->isEnabled())
    VT->setFocus();
}

void TfProjectOptions::SetAllColors() {
  if (TColorList* colors = ColorList()) {
    // The row under the pointer shows the group's hot colour. The style sheet goes first: setting
    // one gives the grid back the palette it had before, which would undo the group's colours.
    try {
      VT->setStyleSheet(QStringLiteral("QTreeView::item:hover { background: %1; }")
                            .arg(ToQColor(colors->BGColor("Grid", "Hot")).name()));
    } catch (const EColorList&) {
      AddCaughtDiagnostic("colours", "The option grid's group has no hot colour");
    }
    colors->GridColor("Grid", VT);
    colors->EditorColor("Editor", eTxt);
  }
}

// Empty when the settings or their folders are not available.
std::string TfProjectOptions::ProjectFolder() const {
  return SystemSettings && SystemSettings->LarchFolders() ? SystemSettings->LarchFolders()->ProjectFolder
                                                             : std::string();
}

// Checks the folder, not the file, so a new name to save under passes. A bare "a.xml" has no
// folder part and is accepted as relative to the current directory; an empty name is refused. The
// error code keeps a failed lookup from throwing.
static bool FolderExists(const std::string& FileName) {
  if (FileName.empty())
    return false;
  const std::filesystem::path folder = std::filesystem::path(FileName).parent_path();
  std::error_code error;
  return folder.empty() || std::filesystem::is_directory(folder, error);
}

void TfProjectOptions::LoadOptionsFrom(const std::string& FileName) {
  if (!FOptions || !FolderExists(FileName))
    return;
  FFileName = FileName;
  // The file is read into a separate object, so one that fails to load leaves the current options
  // as they were.
  TOptions loaded;
  loaded.ExternalFolder = FOptions->ExternalFolder;
  if (!loaded.ActualLoadOptions(FileName)) {
    // Nothing changes; the user hears why, and of which file.
    std::string why = loaded.LastError();
    // The file's name is added only when the error text does not mention it already, so the user
    // does not read it twice.
    if (why.find(FileName) == std::string::npos)
      why = "Could not load the options file \"" + FileName + "\"" + (why.empty() ? std::string() : ": " + why);
    Dlg().Toast(why, 6000);
    return;
  }
  // The rows go before the copy, so no open editor can write an old value over a loaded one;
  // Rebuild then reads the new values.
  Reset();
  CopyObjectProperties(&loaded, FOptions);
  Rebuild(/*Expand=*/true);
  Dlg().Toast("Your new options have been loaded", 6000);
}

void TfProjectOptions::SaveOptionsTo(const std::string& FileName) {
  if (!FOptions || !FolderExists(FileName))
    return;
  FFileName = FileName;
  if (FOptions->SaveOptions(FileName))
    Dlg().Toast("Success - Options saved to " + FileName, 6000);
  else
    Dlg().Toast("Failed to save options", 6000);
}

void TfProjectOptions::Revert() {
  if (!FOptions)
    return;
  // The folder is set before LoadDefaults so that the call works with the current project folder.
  // Rebuild is needed because rows hold copies of the values.
  FOptions->ExternalFolder = ProjectFolder();
  FOptions->LoadDefaults();
  Rebuild(/*Expand=*/true);
}

void TfProjectOptions::MakeGlobalDefault() {
  if (!FOptions)
    return;
  FOptions->ExternalFolder = ProjectFolder();
  // Without a confirmation callback nothing is saved, the same as when the user answers No.
  if (!ConfirmGlobalDefault || !ConfirmGlobalDefault())
    return;
  try {
    if (FOptions->SaveExternalDefaults())
      Dlg().Toast("Global options have been saved", 6000);
    else
      Dlg().Toast("Could not save the global options<br>" + FOptions->LastError(), 6000);
  } catch (const std::exception& e) {
    // The defaults cannot be written (a command action, from Qt): the user is told why.
    Dlg().Toast(std::string("Could not save the global options<br>") + e.what(), 6000);
  }
}

// Serves three watched widgets: column widths for the viewport, editing and search keys for the
// tree, and Enter and Escape for the filter field. Returning true ends a key's journey; a resize
// is passed on, since the view needs it too.
bool TfProjectOptions::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == VT->viewport() && Event->type() == QEvent::Resize) {
    // "Value" gets 35 percent and "Option" the rest, at least 40 pixels. A 690-pixel viewport
    // gives 241 after truncation and 449.
    const int value = static_cast<int>(VT->viewport()->width() * 0.35);
    VT->header()->resizeSection(1, value);
    VT->header()->resizeSection(0, std::max(VT->viewport()->width() - value, 40));
  }
  if (Event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(Watched, Event);
  // The cast is valid only because events other than key presses have already returned.
  auto* key = static_cast<QKeyEvent*>(Event);
  if (Watched == VT && key->key() == Qt::Key_Space) {
    ChangeValue();
    return true;
  }
  if (Watched == VT && key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
    bFind->setFocus();
    return true;
  }
  if (Watched == bFind && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    // Enter on an empty field is swallowed without touching the filter; Escape or the clear button
    // removes it.
    if (!bFind->text().isEmpty()) {
      FFindClear->setVisible(true);
      FilterOptions(bFind->text().toStdString());
      VT->setFocus();
    }
    return true;
  }
  if (Watched == bFind && key->key() == Qt::Key_Escape) {
    bFind->clear();
    FFindClear->setVisible(false);
    FilterOptions("");
    VT->setFocus();
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

// Keys pressed with Alt alone go to the parent widget, so its shortcuts work while this page has
// the focus. Alt together with Shift or Ctrl is handled here as usual.
void TfProjectOptions::keyPressEvent(QKeyEvent* Event) {
  if (Event->modifiers() == Qt::AltModifier && parentWidget()) {
    QCoreApplication::sendEvent(parentWidget(), Event);
    return;
  }
  QWidget::keyPressEvent(Event);
}

} // namespace orv::ui
