/*
 * Completes column names in an editor through a pop-up list that never takes the focus. The
 * editor's key presses pass through an event filter that opens the list, steers it or lets the key
 * go on, while its text changes start the dot delay or refill an open list. Both ways lead to
 * Open, which computes the choices afresh from the caret's line, and a chosen entry goes in
 * through Choose.
 */
#include "ui/data/column_completion.h"

#include "ui/data/setup_page_rules.h"
#include "ui/widgets/syn_edit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QListWidget>

namespace orv::ui {

namespace {

/// The caret's byte offset in its line (the caret counts UTF-16 units from 1).
size_t CaretByte(const std::string& Line, int CaretChar) {
  // For a line "éa" with the caret at 2, the one unit before it is "é", so the offset is 2 bytes.
  // The lower bound matters because left() with a negative count returns the whole string.
  return static_cast<size_t>(QString::fromStdString(Line).left(std::max(0, CaretChar - 1)).toUtf8().size());
}

} // namespace

TColumnCompletion::TColumnCompletion(TSynEdit& Editor, std::function<std::string()> Columns)
    : QObject(&Editor), FEditor(Editor), FColumns(std::move(Columns)) {
  FList = new QListWidget(&Editor);
  FList->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  FList->setAccessibleName("Column names");
  // Focus stays in the editor, so its key filter keeps receiving the keys that steer the list.
  FList->setFocusPolicy(Qt::NoFocus);
  FList->setFixedWidth(160);
  FList->hide();
  connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) { Choose(FList->row(Item)); });
  FDotTimer.setSingleShot(true);
  FDotTimer.setInterval(500);
  connect(&FDotTimer, &QTimer::timeout, this, [this] { Open(); });
  connect(&FEditor, &TSynEdit::TextChanged, this, [this] { TextChanged(); });
  FEditor.installEventFilter(this);
}

TColumnCompletion::~TColumnCompletion() = default;

bool TColumnCompletion::Open() {
  const TBufferCoord caret = FEditor.CaretXY();
  const std::string line = FEditor.LineText(caret.Line - 1);
  // Caret lines count from 1, LineText's from 0.
  const std::vector<TCompletionChoice> choices = CompletionChoicesAt(FColumns(), line, CaretByte(line, caret.Char));
  FList->clear();
  FInserts.clear();
  for (const TCompletionChoice& choice : choices) {
    FList->addItem(QString::fromStdString(choice.Shown));
    // Kept in step with the list's rows: Choose uses a row number as the index here.
    FInserts.push_back(choice.Insert);
  }
  if (choices.empty()) {
    Close();
    return false;
  }
  FList->setCurrentRow(0);
  const QRect at = FEditor.CharRect(caret);
  // Placed by hand: the list is a pop-up that opens under the caret it completes.
  FList->move(FEditor.viewport()->mapToGlobal(at.bottomLeft()));
  // Fits the rows plus 4 px, up to 200: five rows of 18 px give 94, twenty would give 364 and are
  // cut to 200.
  FList->setFixedHeight(std::min<int>(200, FList->sizeHintForRow(0) * FList->count() + 4));
  FList->show();
  return true;
}

void TColumnCompletion::Choose(int Index) {
  // Also covers the -1 that currentRow gives when no row is current.
  if (Index < 0 || Index >= static_cast<int>(FInserts.size()))
    return;
  const std::string insert = FInserts[static_cast<size_t>(Index)];
  // Closed before the insertion, so a text change it causes does not refill the list.
  Close();
  FEditor.SetSelText(QString::fromStdString(insert));
}

void TColumnCompletion::Close() {
  // Drops a pending dot delay too, which would otherwise open the list again.
  FDotTimer.stop();
  FList->hide();
}

bool TColumnCompletion::IsOpen() const { return !FList->isHidden(); }

void TColumnCompletion::TextChanged() {
  const TBufferCoord caret = FEditor.CaretXY();
  const std::string line = FEditor.LineText(caret.Line - 1);
  const size_t byte = CaretByte(line, caret.Char);
  // Another "." restarts the delay. Other typing leaves it running, and Open then works from
  // wherever the caret is by that time.
  if (byte > 0 && line[byte - 1] == '.')
    FDotTimer.start();
  else if (IsOpen())
    Open();
}

bool TColumnCompletion::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != &FEditor || Event->type() != QEvent::KeyPress)
    return QObject::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
    Open();
    // Consumed even when nothing fits, so no space reaches the editor.
    return true;
  }
  if (!IsOpen())
    return false;
  switch (key->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Tab:
    Choose(FList->currentRow());
    return true;
  case Qt::Key_Escape:
    Close();
    return true;
  case Qt::Key_Up:
    FList->setCurrentRow(std::max(0, FList->currentRow() - 1));
    return true;
  case Qt::Key_Down:
    FList->setCurrentRow(std::min(FList->count() - 1, FList->currentRow() + 1));
    return true;
  default:
    // Other keys go on to the editor; if they change the text, TextChanged refreshes the list.
    return false;
  }
}

} // namespace orv::ui
