#include "ui/base/accessible_names.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

namespace orv::ui {

namespace {

// Marks a name this filter gave, so that a later hint replaces it and a form's own never is.
constexpr const char* kHintNameProperty = "orvNameFromHint";
constexpr const char* kNamingInstalledProperty = "orvAccessibleNaming";

bool IsNamedField(const QWidget* Widget) {
  if (qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget) ||
      qobject_cast<const QTextEdit*>(Widget) || qobject_cast<const QPlainTextEdit*>(Widget) ||
      qobject_cast<const QAbstractItemView*>(Widget))
    return true;
  // A line edit inside a combo or spin box is named through its owner.
  if (qobject_cast<const QLineEdit*>(Widget))
    return !qobject_cast<const QComboBox*>(Widget->parentWidget()) &&
           !qobject_cast<const QAbstractSpinBox*>(Widget->parentWidget());
  return Widget->inherits("orv::ui::TSynEdit");
}

/// The first field of Item: the widget itself or, for a nested row, its first widget.
QWidget* FirstFieldOf(QLayoutItem* Item) {
  if (!Item)
    return nullptr;
  if (QWidget* widget = Item->widget())
    return IsNamedField(widget) ? widget : nullptr;
  if (QLayout* inner = Item->layout())
    for (int i = 0; i < inner->count(); ++i)
      if (QWidget* widget = inner->itemAt(i)->widget())
        return IsNamedField(widget) ? widget : nullptr;
  return nullptr;
}

/// The layout under Layout that holds Widget as a direct item, with the item's index.
QLayout* HoldingLayout(QLayout* Layout, const QWidget* Widget, int& Index) {
  if (!Layout)
    return nullptr;
  for (int i = 0; i < Layout->count(); ++i) {
    QLayoutItem* item = Layout->itemAt(i);
    if (item->widget() == Widget) {
      Index = i;
      return Layout;
    }
    if (QLayout* found = HoldingLayout(item->layout(), Widget, Index))
      return found;
  }
  return nullptr;
}

/// The field that stands right after Label in its layout, or nil.
QWidget* FieldAfter(QLabel& Label) {
  QWidget* parent = Label.parentWidget();
  if (!parent)
    return nullptr;
  int index = -1;
  QLayout* layout = HoldingLayout(parent->layout(), &Label, index);
  if (!layout)
    return nullptr;
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    // The next cell of its row, else (a heading label) the cell under it.
    if (QLayoutItem* right = grid->itemAtPosition(row, column + columns))
      return FirstFieldOf(right);
    return FirstFieldOf(grid->itemAtPosition(row + rows, column));
  }
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    int row = 0;
    QFormLayout::ItemRole role = QFormLayout::LabelRole;
    form->getItemPosition(index, &row, &role);
    return role == QFormLayout::LabelRole ? FirstFieldOf(form->itemAt(row, QFormLayout::FieldRole))
                                          : nullptr;
  }
  if (qobject_cast<QBoxLayout*>(layout))
    return FirstFieldOf(layout->itemAt(index + 1));
  return nullptr;
}

bool HasLetter(const QString& Text) {
  for (const QChar c : Text)
    if (c.isLetter())
      return true;
  return false;
}

/// A hint as a name: its first line, without markup.
// The icon buttons Qt puts inside a line edit: one of its actions (named by the action's text)
// or, with nothing to go by, the clear button the edit shows when asked to.
QString LineEditButtonName(const QAbstractButton& Button) {
  auto* edit = qobject_cast<const QLineEdit*>(Button.parentWidget());
  if (!edit || !Button.inherits("QLineEditIconButton"))
    return {};
  if (auto* tool = qobject_cast<const QToolButton*>(&Button); tool && tool->defaultAction())
    if (const QString text = tool->defaultAction()->text().remove(QLatin1Char('&')).trimmed(); !text.isEmpty())
      return text;
  return edit->isClearButtonEnabled() ? QStringLiteral("Clear") : QString();
}

QString NameFromHint(const QString& Hint) {
  QString text = Hint;
  if (Qt::mightBeRichText(text)) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.remove(tags);
  }
  const qsizetype end = text.indexOf(QLatin1Char('\n'));
  return (end < 0 ? text : text.left(end)).trimmed();
}

} // namespace

QString HintWithLineBreaks(const QString& Hint) {
  QString text = Hint;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

void TAccessibleNaming::Install() {
  // One filter per application: marked on the application, as the filter has no meta-object
  // of its own to be found by.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || app->property(kNamingInstalledProperty).toBool())
    return;
  app->setProperty(kNamingInstalledProperty, true);
  app->installEventFilter(new TAccessibleNaming(app));
}

void TAccessibleNaming::NameFieldOf(QLabel& Label) {
  if (Label.buddy() || Label.text().trimmed().isEmpty())
    return;
  QWidget* field = FieldAfter(Label);
  if (!field || !field->accessibleName().isEmpty())
    return;
  // A field that another label names already keeps that one.
  for (QLabel* other : field->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (other != &Label && other->buddy() == field)
      return;
  Label.setBuddy(field);
}

void TAccessibleNaming::NameButton(QAbstractButton& Button) {
  const bool ours = Button.property(kHintNameProperty).toBool();
  if (!ours && !Button.accessibleName().isEmpty())
    return;
  if (HasLetter(Button.text()) && !ours)
    return;
  QString name = NameFromHint(Button.toolTip());
  if (name.isEmpty())
    name = LineEditButtonName(Button);
  if (name.isEmpty())
    return;
  Button.setAccessibleName(name);
  Button.setProperty(kHintNameProperty, true);
}

void TAccessibleNaming::NameTree(QWidget& Root) {
  for (QLabel* label : Root.findChildren<QLabel*>())
    NameFieldOf(*label);
  for (QAbstractButton* button : Root.findChildren<QAbstractButton*>())
    NameButton(*button);
  if (auto* label = qobject_cast<QLabel*>(&Root))
    NameFieldOf(*label);
  if (auto* button = qobject_cast<QAbstractButton*>(&Root))
    NameButton(*button);
}

bool TAccessibleNaming::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type type = Event->type();
  if (type != QEvent::Show && type != QEvent::ToolTipChange)
    return false;
  if (!Watched->isWidgetType())
    return false;
  auto* widget = static_cast<QWidget*>(Watched);
  if (type == QEvent::ToolTipChange) {
    // Hints written with the old line breaks (CR, CR LF) keep them: a tooltip breaks at LF only.
    const QString hint = widget->toolTip();
    if (hint.contains(QLatin1Char('\r'))) {
      widget->setToolTip(HintWithLineBreaks(hint));
      return false;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
      NameButton(*button);
    return false;
  }
  // Shown: by then its layout holds it, and its label stands where the user sees it.
  if (auto* label = qobject_cast<QLabel*>(widget))
    NameFieldOf(*label);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    NameButton(*button);
  return false;
}

} // namespace orv::ui
