#pragma once
// Names for assistive tools, given by construction to every window of the program: a label
// placed just before a field in its layout (the next cell of a grid row or, with nothing
// beside it, the cell below; the next item of a row, column or form) becomes that field's buddy, so the field is read by the label's words; a button
// whose caption holds no letter (an icon, "...", a count such as " 4") is read by its hint (a
// line edit's own clear button, which has none, as "Clear").
// Names a form sets itself are kept. Hints written with CR or CR LF line breaks get LF ones,
// the only break a tooltip shows.

#include <QtCore/QObject>
#include <QtCore/QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace orv::ui {

/// Hint with every CR LF and lone CR made an LF.
QString HintWithLineBreaks(const QString& Hint);

class TAccessibleNaming : public QObject {
public:
  explicit TAccessibleNaming(QObject* Parent = nullptr) : QObject(Parent) {}

  /// Installs one naming filter on the running application (once; later calls do nothing).
  static void Install();

  /// Makes Label the buddy of the field it stands before, when that field has no name yet.
  static void NameFieldOf(QLabel& Label);
  /// Gives Button its hint as its name when its caption has no letter and it has no name.
  static void NameButton(QAbstractButton& Button);
  /// Both rules over Root and every widget under it.
  static void NameTree(QWidget& Root);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

} // namespace orv::ui
