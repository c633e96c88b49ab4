// The details panel's search and highlighting, its go-to-definition and back, and the keys of
// its editors and of the query editor.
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

// ---- Search and highlighting ----

void TfSchemaDetails::SetSearchHighlight(const std::string& Text, bool RegEx, bool IgnoreCase) {
  TSearchTextHightlightPlugin& plugin = FSQLText->SearchHighlight();
  plugin.ClearSearchTerms();
  plugin.AddSearchTerm(QString::fromStdString(Text), RegEx ? THighlightOperator::hoRegEx : THighlightOperator::hoContains,
                       IgnoreCase);
  FHighlightActive = true;
  FSQLText->viewport()->update();
  TBufferCoord first;
  if (plugin.TryFindFirstMatch(first)) {
    FSQLText->SetCaretXY(first);
    FSQLText->EnsureCaretVisible();
  }
}

void TfSchemaDetails::SetFilterHighlight() {
  TSearchTextHightlightPlugin& plugin = FSQLText->SearchHighlight();
  plugin.ClearSearchTerms();
  FHighlightActive = false;
  if (SchemaFilter)
    for (int i = 0; i < SchemaFilter->Count(); ++i) {
      auto* item = SchemaFilter->GetItem(i);
      if (!item || item->FilterObject != TFilterObject::fioData)
        continue;
      THighlightOperator oper = static_cast<THighlightOperator>(static_cast<int>(item->FilterOperator));
      if (SchemaFilter->ForceRegEx && static_cast<int>(oper) <= static_cast<int>(THighlightOperator::hoEqual))
        oper = THighlightOperator::hoRegEx;
      plugin.AddSearchTerm(QString::fromStdString(item->Value), oper, item->IgnoreCase);
      FHighlightActive = true;
    }
  FSQLText->viewport()->update();
  TBufferCoord first;
  if (FHighlightActive && FPages->currentWidget() == FSQLText && plugin.TryFindFirstMatch(first)) {
    FSQLText->SetCaretXY(first);
    FSQLText->EnsureCaretVisible();
  }
}

void TfSchemaDetails::SQLTextPressed() {
  if (!FHighlightActive || MenuAction("mKeepHighlight")->isChecked())
    return;
  FSQLText->SearchHighlight().ClearSearchTerms();
  FHighlightActive = false;
  FSQLText->viewport()->update();
}

void TfSchemaDetails::ShowSearchNotFound(bool Reset) {
  FNotFound = !Reset;
  FSearchMsg->setVisible(!Reset);
  // The reset look is the theme's own edit (a fixed white box would stand out in a dark look).
  FFind->setStyleSheet(Reset ? QString() : QString("QLineEdit { border: 1px solid #ff0000; background: #ffd7d7; color: black; }"));
  if (Reset)
    FMsgTimer.stop();
  else
    FMsgTimer.start();
  SetSearchPanel(-1);
}

void TfSchemaDetails::ClearSearch() {
  FFind->clear();
  ShowSearchNotFound(true);
  // The control of the page shown takes the focus: the query editor, the grid or the SQL text.
  if (FPages->currentWidget() == FColumnsPage)
    FGrid->setFocus();
  else if (FQueryEditor && FPages->currentWidget() == FDataHost)
    FQueryEditor->setFocus();
  else
    FSQLText->setFocus();
}

void TfSchemaDetails::Find(bool Previous) {
  const std::string text = FFind->text().toStdString();
  if (text.empty())
    return;
  FReplaceLast = false;
  if (FPages->currentWidget() == FColumnsPage && !(FTrigger->isVisible() && FTrigger->hasFocus())) {
    GridSearch(text, Previous);
    return;
  }
  TSynEdit* target = FPages->currentWidget() == FColumnsPage ? FTrigger : CurrentEditor();
  if (!target)
    return;
  const TTextPosition position = ParseTextPosition(text);
  if (position.Kind == TTextPositionKind::tpLineColumn) {
    target->SetCaretXY({position.Column, position.Line});
    target->EnsureCaretVisible();
    target->setFocus();
    return;
  }
  if (position.Kind == TTextPositionKind::tpCharacter) {
    target->SetCaretPos(position.Character);
    target->EnsureCaretVisible();
    target->setFocus();
    return;
  }
  // A large file still being structured shows only its first page: the search waits for the
  // whole file, so that it finds text anywhere in it, and runs again once it is there.
  if (FScriptFiles && target == FQueryEditor && FScriptFiles->Loading()) {
    if (!FFindAwaitsStructure) {
      FFindAwaitsStructure = true;
      FScriptFiles->WhenStructured([this, Previous](bool) {
        FFindAwaitsStructure = false;
        Find(Previous);
      });
    }
    return;
  }
  TSearchOptions options;
  options.Backwards = Previous;
  options.MatchCase = MenuAction("mCaseSensitive")->isChecked();
  options.WholeWord = MenuAction("mWholeWords")->isChecked();
  target->SetRegExEngine(MenuAction("mUseRegEx")->isChecked());
  int hits = 0;
  try {
    hits = target->SearchReplace(position.SearchText, {}, options);
    if (hits == 0 && MenuAction("mWrapSearch")->isChecked()) {
      const TBufferCoord caret = target->CaretXY();
      if (Previous) {
        const int64_t last = std::max<int64_t>(1, target->LineCount());
        target->SetCaretXY({int(target->LineQText(last - 1).size()) + 1, int(last)});
      } else {
        target->SetCaretXY({1, 1});
      }
      hits = target->SearchReplace(position.SearchText, {}, options);
      if (hits == 0)
        target->SetCaretXY(caret);
      target->setFocus();
      return;
    }
  } catch (const std::exception& e) {
    // A pattern that cannot be compiled: the user sees why instead of a silent miss.
    Dlg().Toast(e.what(), kDetailsToastMs);
    return;
  }
  if (hits == 0)
    ShowSearchNotFound(false);
  target->setFocus();
}

void TfSchemaDetails::GotoDefinition() {
  std::string name;
  if (FSQLText->hasFocus())
    name = FSQLText->CaretSQLName();
  else if (FQueryEditor && FQueryEditor->hasFocus())
    name = FQueryEditor->CaretSQLName();
  if (AddBack)
    AddBack(name);
  if (!name.empty() && FindItem)
    FindItem(name);
}

void TfSchemaDetails::GotoBack() {
  const std::string name = GetBack ? GetBack() : std::string();
  if (!name.empty() && FindItem)
    FindItem(name);
}

bool TfSchemaDetails::KeyDown(QWidget* Sender, QKeyEvent* Event) {
  const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = Event->key();
  if (Sender == FFind) {
    if (key == Qt::Key_Escape) {
      ClearSearch();
      return true;
    }
    if (key == Qt::Key_R && mods == (Qt::ShiftModifier | Qt::AltModifier)) {
      SetRegEx(!MenuAction("mUseRegEx")->isChecked());
      return true;
    }
    return false;
  }
  if (key == Qt::Key_R && mods == (Qt::ShiftModifier | Qt::AltModifier)) {
    SetRegEx(!MenuAction("mUseRegEx")->isChecked());
    return true;
  }
  if (HostKeyDown && HostKeyDown(Event))
    return true;
  // Ctrl+C in the structure grid copies what Edit > Copy copies: the row in the grid's format.
  if (Sender == FGrid && key == Qt::Key_C && mods == Qt::ControlModifier) {
    CopyGridRow();
    return true;
  }
  if (Sender == FSQLText && ToggleSearchOptionKey(Event))
    return true;
  if (key == Qt::Key_S && mods == Qt::ControlModifier && FScriptFiles) {
    FScriptFiles->Save();
    return true;
  }
  if (key == Qt::Key_F3 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
    ShowSearchNotFound(true);
    Find(mods == Qt::ShiftModifier);
    return true;
  }
  if (key == Qt::Key_F && mods == Qt::ControlModifier) {
    if (Sender == FSQLText || Sender == FTrigger) {
      auto* editor = static_cast<TSynEdit*>(Sender);
      const std::string word = editor->SelAvail() ? editor->SelectedText() : editor->WordAtCaret();
      FFind->setText(QString::fromStdString(word));
    }
    FFind->setFocus();
    return true;
  }
  if (key == Qt::Key_E && mods == Qt::AltModifier) {
    FSQLAction->click();
    return true;
  }
  if (key == Qt::Key_F12 && mods == Qt::NoModifier) {
    GotoDefinition();
    return true;
  }
  if (key == Qt::Key_Minus && mods == Qt::AltModifier) {
    GotoBack();
    return true;
  }
  return false;
}

bool TfSchemaDetails::QueryEditorKeyDown(QKeyEvent* Event) {
  const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int key = Event->key();
  if (ToggleSearchOptionKey(Event))
    return true;
  // Ctrl+H and Ctrl+R open the replace dialog from the query editor only.
  if (mods == Qt::ControlModifier && (key == Qt::Key_H || key == Qt::Key_R)) {
    ShowReplace();
    return true;
  }
  // F3 goes on with what the user searched last: the replace dialog's operation once it was
  // used (until a find from the box), else the box's text. The editor's own F3 binding would
  // repeat the replace, but this handler sees the key first and would always find.
  if (key == Qt::Key_F3 && mods == Qt::NoModifier && FReplaceLast && FSearchReplace) {
    FSearchReplace->DoReplaceRepeat();
    return true;
  }
  if (key == Qt::Key_F3 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
    ShowSearchNotFound(true);
    Find(mods == Qt::ShiftModifier);
    return true;
  }
  if (key == Qt::Key_F && mods == Qt::ControlModifier && FQueryEditor) {
    const std::string word = FQueryEditor->SelAvail() ? FQueryEditor->SelectedText() : FQueryEditor->WordAtCaret();
    FFind->setText(QString::fromStdString(word));
    FFind->setFocus();
    return true;
  }
  if (key == Qt::Key_E && mods == Qt::AltModifier) {
    FSQLAction->click();
    return true;
  }
  return false;
}

bool TfSchemaDetails::ToggleSearchOptionKey(QKeyEvent* Event) {
  // The editors' own keys for two search options: they tick or untick the entry and, unlike a
  // click in the menu, leave the layout unsaved.
  const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const char* option = nullptr;
  if (Event->key() == Qt::Key_C && mods == (Qt::ShiftModifier | Qt::AltModifier))
    option = "mCaseSensitive";
  else if (Event->key() == Qt::Key_W && mods == Qt::AltModifier)
    option = "mWholeWords";
  if (!option)
    return false;
  QAction* item = MenuAction(option);
  item->setChecked(!item->isChecked());
  return true;
}

void TfSchemaDetails::ShowReplace() {
  if (FReplaceActive || !FQueryEditor)
    return;
  FReplaceActive = true;
  RepOptions |= FindOption(frPrompt);
  if (!FSearchReplace)
    FSearchReplace = TfReplaceDlg::MakeReplaceDlg(FQueryEditor, RepOptions);
  FReplaceLast = true;
  FSearchReplace->DoShowDlg();
  FReplaceActive = false;
}

} // namespace orv::ui
