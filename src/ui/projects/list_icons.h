#pragma once
// The row pictures of the project views' lists, by the index their forms use: 0 server,
// 1 database, 2 not a favourite, 3 favourite, 4 remove (server list); 9 schema, 10 delete
// mark, 11 map type (mapping lists).

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>

class QPushButton;

namespace orv::ui {

/// A 16-pixel picture drawn for the index; an empty icon for an unknown one.
QIcon ListIcon(int Index);

/// A page colour of the light design as the current look shows it: itself in a light look, a
/// dark shade of its hue in a dark one.
QColor ViewColor(QColor Light);
/// Fills Widget's background with ViewColor(Light).
void PaintBackground(class QWidget* Widget, QColor Light);
/// Runs Apply after every change of look (a new style or application palette), once the change
/// has settled, so that colours chosen for one look are chosen again for the next.
void FollowLook(QWidget& Widget, std::function<void()> Apply);
/// A push button of a project view's page, its hint as the tool tip.
QPushButton* PageButton(const char* Text, const char* Hint, QWidget* Parent);

/// Rows of a fixed height (the lists of the project views use 28 pixels).
class TRowHeightDelegate : public QStyledItemDelegate {
public:
  TRowHeightDelegate(int Height, QObject* Parent) : QStyledItemDelegate(Parent), FHeight(Height) {}
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    size.setHeight(std::max(size.height(), FHeight));
    return size;
  }

private:
  int FHeight;
};

/// Rows of exactly Height pixels, whatever the font would ask for.
class TExactRowHeightDelegate : public QStyledItemDelegate {
public:
  TExactRowHeightDelegate(int Height, QObject* Parent) : QStyledItemDelegate(Parent), FHeight(Height) {}
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    size.setHeight(FHeight);
    return size;
  }

private:
  int FHeight;
};

} // namespace orv::ui
