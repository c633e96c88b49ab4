/*
 * Builds the details panel's search and text menus and carries out the choices that change the
 * editors' look. Each item goes through AddMenuAction, which files it under its name; handlers and
 * other methods then find it with MenuAction and read its tick, so the menus must be built first.
 * Text commands look up their editor at the moment they are chosen, while the editor options work
 * on the query editor and are refreshed from it whenever the menu opens. Font size and special
 * characters are also written to the view layout when there is one.
 */
#include "ui/schema/schema_details.h"

#include "project/layouts.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/projects/pm_icons.h"
#include "ui/theme/svg_icons.h"
#include "ui/schema/script_files.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeView>

#include <cassert>
#include <stdexcept>
#include <string>
#include <utility>

namespace orv::ui {

// The details panel's menus: the search options and the text actions with their Editor
// Options, font size and bookmarks, and the font size and special characters they set.

// Menu handlers that act on one editor: the result, given what to do, makes a handler that does
// it on the editor Editor names when the item is chosen, and nothing when it names none.
template <typename TEditorOf>
static auto ActingOnDetailsEditor(TEditorOf Editor) {
  // Everything is captured by copy, because the finished handlers outlive the build method whose
  // local variable made them.
  return [Editor](auto Do) {
    return [Editor, Do] {
      if (TSynEdit* edit = Editor())
        Do(*edit);
    };
  };
}

// Creates an item, files it by name and connects its handler. With an empty handler the item is
// still listed and can be ticked, but choosing it runs nothing until something else connects to
// it.
QAction* TfSchemaDetails::AddMenuAction(QMenu* Menu, const char* Name, const char* Caption, const QKeySequence& Key,
                                        std::function<void()> Handler, bool Checkable) {
  QAction* action = Menu->addAction(QString::fromUtf8(Caption));
  action->setObjectName(Name);
  action->setCheckable(Checkable);
  if (!Key.isEmpty())
    action->setShortcut(Key);
  // The key works only while the focus is in a widget that holds the action or in one of its
  // children, so the same key can serve other parts of the window.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  if (Handler)
    QObject::connect(action, &QAction::triggered, this, [Handler = std::move(Handler)] { Handler(); });
  // A second item with the same name would replace the first in this map, so names have to be
  // unique across all the menus.
  FMenuActions[Name] = action;
  return action;
}

// Gives null for an unknown name. Several callers use the result unchecked, so renaming an item
// means changing each lookup of it as well.
QAction* TfSchemaDetails::MenuAction(const std::string& Name) const {
  auto it = FMenuActions.find(Name);
  return it == FMenuActions.end() ? nullptr : it->second;
}

// Needs the search box to exist already, since the options button is placed inside it.
void TfSchemaDetails::BuildMenus() {
  FSearchMenu = new QMenu(this);
  FSearchMenu->setObjectName("popSearch");
  AddMenuAction(FSearchMenu, "mCaseSensitive", "Case Sensitive", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_C),
                [this] { SaveLayout(); }, true);
  AddMenuAction(FSearchMenu, "mWholeWords", "Whole Words", QKeySequence(Qt::ALT | Qt::Key_W), [this] { SaveLayout(); },
                true);
  // Qt switches the tick before it sends triggered, so the handler reads the new state, not the
  // one before the click.
  AddMenuAction(FSearchMenu, "mUseRegEx", "Use Regular Expression", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_R),
                [this] { SetRegEx(MenuAction("mUseRegEx")->isChecked()); }, true);
  AddMenuAction(FSearchMenu, "mWrapSearch", "Wrap Search", {}, [this] { SaveLayout(); }, true);
  // The magnifying glass drops the options down below the box: its entries and their keys are
  // reachable only there and through the editors' own keys.
  RegisterProjectIcons();
  FSearchOptions = FFind->addAction(MasterIcons().Icon("magnifying-glass"), QLineEdit::LeadingPosition);
  FSearchOptions->setObjectName("bSearchOptions");
  FSearchOptions->setToolTip(
      "Click RegEx button to search using regular expressions.\n@{num} to goto an ordinal position in text e.g. "
      "@500\n@{num}:{num} goto a row,col in text starting 1,1 e.g. @3:2");
  // The point (0, height) is the box's lower left corner, turned into screen coordinates as popup
  // expects.
  QObject::connect(FSearchOptions, &QAction::triggered, this,
                   [this] { FSearchMenu->popup(FFind->mapToGlobal(QPoint(0, FFind->height()))); });
  BuildTextActions();
}

void TfSchemaDetails::BuildTextActions() {
  FTextActions = new QMenu(this);
  FTextActions->setObjectName("popTextActions");
  // Connected before the similar handler in BuildEditorOptions, so this one runs first each time
  // the menu opens.
  QObject::connect(FTextActions, &QMenu::aboutToShow, this, [this] { UpdateEditingItems(); });
  const auto editor = ActingOnDetailsEditor([this] { return CurrentEditor(); });
  AddMenuAction(FTextActions, "mUndo", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), editor([](TSynEdit& E) { E.Undo(); }));
  AddMenuAction(FTextActions, "mRedo", "Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z),
                editor([](TSynEdit& E) { E.Redo(); }));
  FTextActions->addSeparator();
  AddMenuAction(FTextActions, "mCut", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X),
                editor([](TSynEdit& E) { E.CutToClipboard(); }));
  // On the structure page the key copies the grid's row instead of text. The closing () runs the
  // editor handler at once, since the item has already been chosen by then.
  AddMenuAction(FTextActions, "mCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this, editor] {
    if (FPages->currentWidget() == FColumnsPage)
      CopyGridRow();
    else
      editor([](TSynEdit& E) { E.CopyToClipboard(); })();
  });
  AddMenuAction(FTextActions, "mPaste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
                editor([](TSynEdit& E) { E.PasteFromClipboard(); }));
  AddMenuAction(FTextActions, "mFormattedPaste", "Formatted Paste", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V),
                editor([](TSynEdit& E) { E.ExecuteCommand(TEditorCommand::ecCleanUpPaste); }));
  // On the structure pages the grid's own select-all, which keeps its one selected row.
  AddMenuAction(FTextActions, "mSelectAll", "Select All", QKeySequence(Qt::CTRL | Qt::Key_A), [this, editor] {
    if (FPages->currentWidget() == FColumnsPage)
      FGrid->selectAll();
    else
      editor([](TSynEdit& E) { E.SelectAll(); })();
  });
  FTextActions->addSeparator();
  AddMenuAction(FTextActions, "mMoveLineUp", "Move Line Up", QKeySequence(Qt::ALT | Qt::Key_Up),
                editor([](TSynEdit& E) { E.ExecuteCommand(TEditorCommand::ecMoveLineUp); }));
  AddMenuAction(FTextActions, "mMoveLineDown", "Move Line Down", QKeySequence(Qt::ALT | Qt::Key_Down),
                editor([](TSynEdit& E) { E.ExecuteCommand(TEditorCommand::ecMoveLineDown); }));
  AddMenuAction(FTextActions, "mDuplicateLine", "Duplicate Line", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D),
                editor([](TSynEdit& E) { E.ExecuteCommand(TEditorCommand::ecCopyLineDown); }));
  // Text that is wholly upper case becomes lower case, and anything else becomes upper case: "Abc"
  // turns into "ABC", then "abc". The mixed form does not come back.
  AddMenuAction(FTextActions, "mToggleCase", "Toggle Case", {}, editor([](TSynEdit& E) {
                  const QString text = E.SelText();
                  E.SetSelText(text == text.toUpper() ? text.toLower() : text.toUpper());
                }));
  FTextActions->addSeparator();
  BuildEditorOptions(*FTextActions->addMenu("Editor Options"));
  BuildBookmarkMenus(*FTextActions->addMenu("Bookmarks"));
  // The keypad modifier ties the shortcut to the slash on the numeric keypad.
  AddMenuAction(FTextActions, "mToggleComment", "Toggle Comment",
                QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash)),
                editor([](TSynEdit& E) { E.ExecuteCommand(TEditorCommand::ecToggleComment); }));
  // Unticked until a layout is restored: the layout ticks it unless it says otherwise.
  AddMenuAction(FTextActions, "mKeepHighlight", "Keep Filter Highlighting", {}, nullptr, true);
  FTextActions->addSeparator();
  // This item and the next get no handler here; UseHostActions gives them the host's action and
  // key.
  AddMenuAction(FTextActions, "mFocusTree", "Focus Tree", {}, nullptr);
  AddMenuAction(FTextActions, "mSwitchResults", "Switch Window Pane", {}, nullptr);
  AddMenuAction(FTextActions, "mGotoDefinition", "Goto Definition", QKeySequence(Qt::Key_F12),
                [this] { GotoDefinition(); });
  FTextActions->addSeparator();
  // Enabled once the query editor's script files are attached.
  AddMenuAction(FTextActions, "mImportFile", "Import File", QKeySequence(Qt::CTRL | Qt::Key_O), [this] {
    if (FScriptFiles)
      FScriptFiles->ImportFile();
  })->setEnabled(false);
  // The script files are looked up when the item is chosen, so attaching them after the menu is
  // built is enough.
  AddMenuAction(FTextActions, "mSaveFile", "Save", QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
    if (FScriptFiles)
      FScriptFiles->Save();
  })->setEnabled(false);
  // Counts the menu's direct entries only: 18 commands, 5 separators and 2 submenus make 25.
  // Adding or removing an entry means changing this number; builds with NDEBUG do not check it.
  assert(FTextActions->actions().size() == 25 && "SchemaDetails SetSearchPanel - The menu has changed please check");
}

// How long the message about a failed copy stays up, in milliseconds.
constexpr int kGridCopyToastMs = 6000;

void TfSchemaDetails::CopyGridRow() {
  // The selected row goes to the clipboard in the grid's own item-data format, the only one it
  // offers: every cell of the row with its roles.
  try {
    const QModelIndex current = FGrid->currentIndex();
    if (!current.isValid())
      return;
    QModelIndexList cells;
    for (int column = 0; column < FGridModel->columnCount(); ++column)
      cells << FGridModel->index(current.row(), column);
    // The call returns a new object that belongs to the caller, or null when there is nothing to
    // offer. The null case is thrown so that it reaches the user through the same message as other
    // failures.
    QMimeData* data = FGridModel->mimeData(cells);
    if (!data)
      throw std::runtime_error("The grid has nothing to copy");
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
  } catch (const std::exception& e) {
    Dlg().Toast(e.what(), kGridCopyToastMs);
  }
}

void TfSchemaDetails::BuildEditorOptions(QMenu& Options) {
  // These act on the query editor alone, whichever editor has the focus.
  const auto query_editor = ActingOnDetailsEditor([this] { return FQueryEditor; });
  // The tick means the opposite of the editor's field: ticked keeps tab characters, so
  // TabsToSpaces becomes false. The refresh below inverts it in the same way.
  AddMenuAction(&Options, "mUseTab", "Use Tab Character", {}, query_editor([this](TSynEdit& E) {
                  E.TabsToSpaces = !MenuAction("mUseTab")->isChecked();
                }), true);
  // One tick drives two fields, again inverted. The refresh below reads only SmartTabs, so the two
  // have to be changed together.
  AddMenuAction(&Options, "mNoSmartTabs", "No Smart Tabs", {}, query_editor([this](TSynEdit& E) {
                  E.SmartTabs = E.SmartTabDelete = !MenuAction("mNoSmartTabs")->isChecked();
                }), true);
  AddMenuAction(&Options, "mBeyondEOL", "Cursor Beyond EOL", {}, query_editor([this](TSynEdit& E) {
                  E.SetScrollPastEol(MenuAction("mBeyondEOL")->isChecked());
                }), true);
  AddMenuAction(&Options, "mBeyondEOF", "Cursor Beyond EOF", {}, query_editor([this](TSynEdit& E) {
                  E.SetScrollPastEof(MenuAction("mBeyondEOF")->isChecked());
                }), true);
  AddMenuAction(&Options, "mWordWrap", "Word Wrap", {}, query_editor([this](TSynEdit& E) {
                  E.SetWordWrap(MenuAction("mWordWrap")->isChecked());
                }), true);
  // Unlike its neighbours this option covers both editors and the layout, so it has a method of
  // its own.
  AddMenuAction(&Options, "mSpecialChars", "Show Special Chars", {}, [this] { ToggleSpecialChars(); }, true);
  QMenu* size = Options.addMenu("Font Size");
  AddMenuAction(size, "mIncreaseSize", "Increase Text Size", {}, [this] { ChangeTextSize(TTextSizeStep::tsIncrease); });
  AddMenuAction(size, "mDecreaseSize", "Decrease Text Size", {}, [this] { ChangeTextSize(TTextSizeStep::tsDecrease); });
  AddMenuAction(size, "mResetSize", "Reset Text Size", {}, [this] { ChangeTextSize(TTextSizeStep::tsReset); });
  // The options show the query editor as it is whenever the menu opens.
  QObject::connect(FTextActions, &QMenu::aboutToShow, this, [this] {
    if (!FQueryEditor)
      return;
    // Setting a tick from code does not send triggered, so this refresh does not run the handlers
    // above and write the values back.
    MenuAction("mUseTab")->setChecked(!FQueryEditor->TabsToSpaces);
    MenuAction("mNoSmartTabs")->setChecked(!FQueryEditor->SmartTabs);
    MenuAction("mBeyondEOL")->setChecked(FQueryEditor->ScrollPastEol());
    MenuAction("mBeyondEOF")->setChecked(FQueryEditor->ScrollPastEof());
    MenuAction("mWordWrap")->setChecked(FQueryEditor->WordWrap());
  });
}

void TfSchemaDetails::BuildBookmarkMenus(QMenu& Bookmarks) {
  const auto editor = ActingOnDetailsEditor([this] { return CurrentEditor(); });
  QMenu* toggle = Bookmarks.addMenu("Toggle Bookmark");
  QMenu* go = Bookmarks.addMenu("Goto Bookmark");
  // The order follows the number row of the keyboard, with 0 last.
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
    // Qt numbers the digit keys in sequence, so 3 gives Key_3.
    const Qt::Key key = Qt::Key(Qt::Key_0 + n);
    const std::string digit = std::to_string(n);
    // The joined names are temporaries that last only until the call ends, which is enough because
    // AddMenuAction copies them. The handler captures the digit by value for the same reason.
    AddMenuAction(toggle, ("mToggleBookmark" + digit).c_str(), ("Bookmark " + digit).c_str(),
                  QKeySequence(Qt::SHIFT | Qt::CTRL | key), editor([n](TSynEdit& E) { E.ToggleBookmark(n); }));
    AddMenuAction(go, ("mGotoBookmark" + digit).c_str(), ("Goto Bookmark " + digit).c_str(), QKeySequence(Qt::CTRL | key),
                  editor([n](TSynEdit& E) { E.GotoBookmark(n); }));
  }
}

// Makes the two items stand in for actions of the host window. A pair with either side missing is
// skipped and keeps whatever it had.
void TfSchemaDetails::UseHostActions(QAction* FocusTree, QAction* SwitchPane) {
  for (const auto& entry : {std::pair{"mFocusTree", FocusTree}, std::pair{"mSwitchResults", SwitchPane}}) {
    QAction* item = MenuAction(entry.first);
    QAction* host = entry.second;
    if (!item || !host)
      continue;
    // The key is copied once, so a later change of the host's shortcut shows here only after
    // another call.
    item->setShortcut(host->shortcut());
    // Drops any earlier connection, so calling this again does not trigger the host twice for one
    // choice.
    QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    // The host is the connection's context, so the connection ends with it and the handler cannot
    // reach a destroyed action.
    QObject::connect(item, &QAction::triggered, host, [host] { host->trigger(); });
  }
}

// The new size is worked out from the SQL text alone and then given to the query editor, so the
// two match afterwards even if they differed before. The SQL text must exist; the query editor and
// the layout may be absent.
void TfSchemaDetails::ChangeTextSize(TTextSizeStep Step) {
  const int size = StepTextSize(FSQLText->FontSize(), Step);
  FSQLText->SetFontSize(size);
  // The query editor keeps the SQL text's size: in a query tab it is the editor shown.
  if (FQueryEditor)
    FQueryEditor->SetFontSize(size);
  if (ViewLayout)
    ViewLayout->SQLFontSize = size;
}

// Applies the tick and records it in the layout. ShowSpecialChars does the display part alone and
// leaves the layout as it is.
void TfSchemaDetails::ToggleSpecialChars() {
  const bool on = MenuAction("mSpecialChars")->isChecked();
  ShowSpecialChars(on);
  if (ViewLayout)
    ViewLayout->SpecialChars = on;
}

void TfSchemaDetails::ShowSpecialChars(bool On) {
  // Both editors, the SQL text and the query editor, draw white space, control characters
  // and line ends, or none of them.
  for (TSynEdit* editor : {FSQLText, FQueryEditor})
    if (editor) {
      // This is a plain field, and setting it repaints nothing, so the viewport is asked to
      // redraw.
      editor->ShowSpecialChars = On;
      editor->viewport()->update();
    }
}

} // namespace orv::ui
