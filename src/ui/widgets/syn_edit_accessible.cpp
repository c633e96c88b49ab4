// The SQL editor view paints its text itself; assistive tools read it through this interface:
// an editable (or read-only) multi-line text named by the view, with its caret, selection and
// the text itself, which a tool may also edit. A large text is offered by the lines around
// what the view shows, so a reader's request never copies a whole 100 MB script.

#include "ui/widgets/syn_edit.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>

#include <algorithm>
#include <utility>

namespace orv::ui {

namespace {

// Up to this many lines the whole text is offered.
constexpr int64_t kWholeTextLines = 2000;

class TSynEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
  explicit TSynEditAccessible(QWidget* AWidget) : QAccessibleWidget(AWidget, QAccessible::EditableText) {}

  TSynEdit* Edit() const { return static_cast<TSynEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType AType) override {
    if (AType == QAccessible::TextInterface)
      return static_cast<QAccessibleTextInterface*>(this);
    if (AType == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(AType);
  }
  QString text(QAccessible::Text AText) const override {
    if (AText == QAccessible::Name && widget()->accessibleName().isEmpty())
      return QStringLiteral("SQL editor");
    if (AText == QAccessible::Value)
      return WindowText();
    return QAccessibleWidget::text(AText);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.editable = !Edit()->ReadOnly();
    state.readOnly = Edit()->ReadOnly();
    state.selectableText = true;
    return state;
  }

  // The offered lines: all of a small text, else those around the view's top line.
  int64_t FirstLine() const {
    if (Edit()->LineCount() <= kWholeTextLines)
      return 0;
    return std::max<int64_t>(0, Edit()->TopLine());
  }
  int64_t EndLine() const {
    const int64_t count = Edit()->LineCount();
    if (count <= kWholeTextLines)
      return count;
    return std::min<int64_t>(count, FirstLine() + std::max(1, Edit()->LinesInWindow()) + 1);
  }
  QString WindowText() const {
    QString text;
    for (int64_t line = FirstLine(); line < EndLine(); ++line) {
      if (line > FirstLine())
        text += QLatin1Char('\n');
      text += Edit()->LineQText(line);
    }
    return text;
  }
  /// The offset of a buffer position (1-based char and line), or -1 outside the offered lines.
  int OffsetOf(TBufferCoord Pos) const {
    const int64_t line = Pos.Line - 1;
    if (line < FirstLine() || line >= EndLine())
      return -1;
    int offset = 0;
    for (int64_t at = FirstLine(); at < line; ++at)
      offset += int(Edit()->LineQText(at).size()) + 1;
    return offset + std::clamp<int>(Pos.Char - 1, 0, int(Edit()->LineQText(line).size()));
  }
  TBufferCoord PosOf(int Offset) const {
    int rest = std::max(0, Offset);
    for (int64_t line = FirstLine(); line < EndLine(); ++line) {
      const int length = int(Edit()->LineQText(line).size());
      if (rest <= length || line + 1 == EndLine())
        return {std::min(rest, length) + 1, int(line + 1)};
      rest -= length + 1;
    }
    return {1, int(FirstLine() + 1)};
  }

  void selection(int AIndex, int* AStart, int* AEnd) const override {
    *AStart = *AEnd = 0;
    if (AIndex != 0 || !Edit()->SelAvail())
      return;
    *AStart = std::max(0, OffsetOf(Edit()->BlockBegin()));
    const int end = OffsetOf(Edit()->BlockEnd());
    *AEnd = end < 0 ? characterCount() : end;
  }
  int selectionCount() const override { return Edit()->SelAvail() ? 1 : 0; }
  void addSelection(int AStart, int AEnd) override { setSelection(0, AStart, AEnd); }
  void removeSelection(int) override { Edit()->CollapseSelectionAtCaret(); }
  void setSelection(int, int AStart, int AEnd) override { Edit()->SetSelection(PosOf(AStart), PosOf(AEnd)); }
  int cursorPosition() const override { return std::max(0, OffsetOf(Edit()->CaretXY())); }
  void setCursorPosition(int APosition) override { Edit()->SetCaretXY(PosOf(APosition)); }
  QString text(int AStart, int AEnd) const override {
    const QString all = WindowText();
    const int start = std::clamp(AStart, 0, int(all.size()));
    const int end = AEnd < 0 ? int(all.size()) : std::clamp(AEnd, start, int(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return int(WindowText().size()); }
  QRect characterRect(int AOffset) const override {
    const QRect local = Edit()->CharRect(PosOf(AOffset));
    return QRect(Edit()->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& APoint) const override {
    return std::max(0, OffsetOf(Edit()->PixelToBuffer(Edit()->viewport()->mapFromGlobal(APoint))));
  }
  void scrollToSubstring(int AStart, int) override { Edit()->SetCaretXY(PosOf(AStart)); }
  QString attributes(int AOffset, int* AStart, int* AEnd) const override {
    *AStart = *AEnd = AOffset;
    return {};
  }

  // Editing from an assistive tool goes through the editor's own replace of the selection, so
  // it is one step of the editor's undo, marks the text changed, and does nothing when the
  // editor is read-only. Offsets count in the offered lines, as text() does.
  void deleteText(int AStart, int AEnd) override { replaceText(AStart, AEnd, QString()); }
  void insertText(int AOffset, const QString& AText) override { replaceText(AOffset, AOffset, AText); }
  void replaceText(int AStart, int AEnd, const QString& AText) override {
    if (Edit()->ReadOnly())
      return;
    if (AEnd < AStart)
      std::swap(AStart, AEnd);
    Edit()->SetSelection(PosOf(AStart), PosOf(AEnd));
    Edit()->SetSelText(AText);
  }
};

QAccessibleInterface* SynEditAccessibleFactory(const QString& AClassName, QObject* AObject) {
  if (AClassName == QLatin1String("orv::ui::TSynEdit") && AObject && AObject->isWidgetType())
    return new TSynEditAccessible(static_cast<QWidget*>(AObject));
  return nullptr;
}

} // namespace

void InstallSynEditAccessible() {
  // Each time: the application object's end clears Qt's factory list, and a later one would
  // read no text of the editor. Qt keeps one entry per factory.
  QAccessible::installFactory(SynEditAccessibleFactory);
}

} // namespace orv::ui
