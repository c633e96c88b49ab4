/*
 * Builds the two drop-down panels a connection frame uses and lends them to its edits. The
 * constructor makes a server panel around one tree and a database panel around a second tree with
 * a message label and a progress bar. The list objects are created on those trees, and the attach
 * methods tie an edit, its panel and its list together through the edit's drop and close handlers.
 * Two free functions read and write filter files and turn failures into text.
 */
#include "ui/projects/drop_panel_holder.h"

#include "model/filter_list.h"

#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/db_list_info.h"
#include "ui/projects/server_list_info.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <fmt/format.h>

namespace orv::ui {

// A failure arrives either as a false result, with or without LastError text, or as an EFilterFile
// exception. Both become a non-empty message here, because callers take the empty string as
// success. Other exception types pass through.
std::string ReadFilterFile(const std::string& FileName, TFilterList& Into) {
  try {
    if (!Into.ImportList(FileName))
      return Into.LastError().empty() ? fmt::format("\"{}\" could not be read", FileName) : Into.LastError();
  } catch (const EFilterFile& e) {
    return fmt::format("\"{}\": {}", FileName, e.what());
  }
  return {};
}

std::string WriteFilterFile(TFilterList& List, const std::string& FileName) {
  try {
    if (!List.ExportList(FileName))
      return List.LastError().empty() ? fmt::format("\"{}\" could not be written", FileName) : List.LastError();
  } catch (const EFilterFile& e) {
    return e.what();
  }
  return {};
}

static QTreeView* MakeTree(QWidget* Parent, const char* Name) {
  auto* tree = new QTreeView(Parent);
  tree->setObjectName(QString::fromLatin1(Name));
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setDragEnabled(false);
  tree->setAcceptDrops(false);
  tree->setMouseTracking(true);
  tree->setUniformRowHeights(true);
  tree->setAllColumnsShowFocus(true);
  return tree;
}

TfDropPanelHolder::TfDropPanelHolder(QWidget* Owner) : QWidget(Owner) {
  setObjectName(QStringLiteral("fDPCntr"));
  hide();

  ServerDropDownPanel = new TKivoDropPanel(this);
  ServerDropDownPanel->setObjectName(QStringLiteral("ServerDropDownPanel"));
  // Placed by hand: a drop-down's first size; it opens as a window of its own under its box.
  ServerDropDownPanel->resize(380, 260);
  VT = MakeTree(ServerDropDownPanel, "VT");
  VT->header()->setStretchLastSection(false);
  auto* server_layout = new QVBoxLayout(ServerDropDownPanel);
  server_layout->setContentsMargins(1, 1, 1, 1);
  server_layout->addWidget(VT);

  DBDropDownPanel = new TKivoDropPanel(this);
  DBDropDownPanel->setObjectName(QStringLiteral("DBDropDownPanel"));
  // Placed by hand: a drop-down's first size; it opens as a window of its own under its box.
  DBDropDownPanel->resize(380, 260);
  VTd = MakeTree(DBDropDownPanel, "VTd");
  VTd->setRootIsDecorated(false);
  VTd->setHeaderHidden(true);
  lInfo = new QLabel(DBDropDownPanel);
  lInfo->setObjectName(QStringLiteral("lInfo"));
  lInfo->setAlignment(Qt::AlignCenter);
  lInfo->setWordWrap(true);
  lInfo->hide();
  PB = new QProgressBar(DBDropDownPanel);
  PB->setObjectName(QStringLiteral("PB"));
  PB->setTextVisible(false);
  PB->setMaximumHeight(12);
  PB->setEnabled(false);
  PB->hide();
  auto* db_layout = new QVBoxLayout(DBDropDownPanel);
  db_layout->setContentsMargins(1, 1, 1, 1);
  // Tree and label have the same stretch, and the label starts hidden, so whichever of the two is
  // visible fills the panel above the progress bar.
  db_layout->addWidget(VTd, 1);
  db_layout->addWidget(lInfo, 1);
  db_layout->addWidget(PB);
  BuildFilterMgr();
}

TServerListInfo* TfDropPanelHolder::CreateSLI() { return new TServerListInfo(this, VT); }

TDBListInfo* TfDropPanelHolder::CreateDBLI() { return new TDBListInfo(this, VTd); }

// The handlers hold List as a plain pointer, so List must stay alive for as long as Edit can still
// drop or close.
void TfDropPanelHolder::AttachServerEdit(TEditComboPanel* Edit, TServerListInfo* List) {
  ServerDropDownPanel->SetPopupControl(Edit);
  Edit->SetDropDownPanel(ServerDropDownPanel);
  Edit->OnDropped = [List](QObject*) { List->DoDropDown(); };
  Edit->OnClosed = [List](QObject*) { List->DoCloseUp(); };
}

// Wired like the server edit, with the same lifetime rule for List, except that closing goes to
// the list's OnClosed instead of DoCloseUp.
void TfDropPanelHolder::AttachDatabaseEdit(TEditComboPanel* Edit, TDBListInfo* List) {
  DBDropDownPanel->SetPopupControl(Edit);
  Edit->SetDropDownPanel(DBDropDownPanel);
  Edit->OnDropped = [List](QObject*) { List->DoDropDown(); };
  Edit->OnClosed = [List](QObject*) { List->OnClosed(); };
}

} // namespace orv::ui
