/*
 * Watches the editor's key presses through an event filter and keeps a pop-up list in step with
 * the text before the caret. Execute works out what to offer, fills and places the list, and
 * stores in FReplaceFrom where the typed part starts. Choose later reads that value to overwrite
 * the typed part, so it depends on an earlier Execute. While the list is open, the filter keeps
 * the navigation keys from the editor.
 */
#include "ui/schema/data_completion.h"

#include "ui/schema/data_page_texts.h"
#include "ui/widgets/syn_edit.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QListWidget>

#include <algorithm>

namespace orv::ui {

TDataCompletion::TDataCompletion(TSynEdit& Editor, std::function<std::string()> Names)
    : QObject(&Editor), FEditor(Editor), FNames(std::move(Names)),
      FList(new QListWidget(Editor.viewport())) {
  FList->setObjectName(QStringLiteral("SynAutoComp"));
  // Without focus the list leaves the keys with the editor; taking it would raise FocusOut there,
  // which closes the list.
  FList->setFocusPolicy(Qt::NoFocus);
  FList->setUniformItemSizes(true);
  FList->hide();
  FEditor.installEventFilter(this);
  connect(FList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* Item) { Choose(FList->row(Item)); });
}

bool TDataCompletion::IsOpen() const { return FList->isVisible(); }

void TDataCompletion::Close() { FList->hide(); }

bool TDataCompletion::Execute() {
  const std::string names = FNames ? FNames() : std::string();
  const TBufferCoord caret = FEditor.CaretXY();
  const QString line = FEditor.LineQText(caret.Line - 1);
  // The caret counts from 1 and may stand past the end of the line, so the offset is held to the
  // line's length.
  const int caret_char = std::min(caret.Char - 1, static_cast<int>(line.size()));
  const QByteArray before = line.left(caret_char).toUtf8();
  const TCompletionOffer offer =
      CompletionOffer(line.toUtf8().toStdString(), static_cast<size_t>(before.size()), names);
  if (names.empty() || offer.Items.empty()) {
    Close();
    return false;
  }
  // The offer counts in UTF-8 bytes, the editor in characters: with "é" and a space before the
  // word, ReplaceFrom 3 becomes 2.
  FReplaceFrom = static_cast<int>(
      QString::fromUtf8(before.left(static_cast<qsizetype>(offer.ReplaceFrom))).size());
  FList->clear();
  for (const std::string& item : offer.Items)
    FList->addItem(QString::fromStdString(item));
  FList->setCurrentRow(0);
  const int rows = std::min(static_cast<int>(offer.Items.size()), 10);
  const int x = FEditor.GutterWidth() + (caret_char - FEditor.LeftChar()) * FEditor.CharWidth();
  const int y = static_cast<int>(caret.Line - FEditor.TopLine()) * FEditor.LineHeight();
  // Rows as high as the list's font makes them (15 pixels at least), so none is cut.
  const int row_height = std::max(15, FList->sizeHintForRow(0));
  // Placed by hand: the completion list pops up at the caret, over the editor's painted lines.
  FList->setGeometry(std::max(x, 0), y, 260, rows * row_height + 2 * FList->frameWidth() + 2);
  FList->show();
  FList->raise();
  return true;
}

void TDataCompletion::Choose(int Row) {
  // A list without a current row gives -1 here, which closes it and inserts nothing.
  if (Row < 0 || Row >= FList->count())
    return Close();
  const QString text = FList->item(Row)->text();
  const TBufferCoord caret = FEditor.CaretXY();
  // FReplaceFrom counts from 0 and buffer coordinates from 1: a typed part at offset 14 is
  // selected from Char 15 up to the caret.
  FEditor.SetSelection({FReplaceFrom + 1, caret.Line}, caret);
  FEditor.SetSelText(text);
  Close();
}

bool TDataCompletion::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched != &FEditor)
    return QObject::eventFilter(Watched, Event);
  if (Event->type() == QEvent::FocusOut) {
    Close();
    return false;
  }
  if (Event->type() != QEvent::KeyPress)
    return false;
  auto* key = static_cast<QKeyEvent*>(Event);
  // Consumed even when nothing is offered, so that no space lands in the text.
  if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
    Execute();
    return true;
  }
  if (IsOpen()) {
    switch (key->key()) {
    case Qt::Key_Escape: Close(); return true;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter: Choose(FList->currentRow()); return true;
    case Qt::Key_Up:
      FList->setCurrentRow(std::max(FList->currentRow() - 1, 0));
      return true;
    case Qt::Key_Down:
      FList->setCurrentRow(std::min(FList->currentRow() + 1, FList->count() - 1));
      return true;
    default: break;
    }
  }
  // The editor takes the key first; the list then opens or narrows on what it now holds.
  const bool narrows = IsOpen() && !key->text().isEmpty();
  // Backspace carries text too and so refreshes an open list; arrow keys carry none.
  if (key->text() == QStringLiteral(".") || narrows)
    QTimer::singleShot(0, this, [this] { Execute(); });
  return false;
}

} // namespace orv::ui
