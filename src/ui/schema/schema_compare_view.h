#pragma once
// The schema compare tab's own widget, shared by the source files of the tab.

#include "ui/schema/schema_compare.h"

#include <QtWidgets/QWidget>

namespace orv::ui {

/// The tab's own widget: its messages and its size changes go to the form.
class TSchemaCompareView : public QWidget {
public:
  TSchemaCompareView(TfSchemaCompare& Form, QWidget* Parent) : QWidget(Parent), FForm(Form) {}

protected:
  bool event(QEvent* Event) override {
    if (FForm.HandleMessage(Event))
      return true;
    return QWidget::event(Event);
  }
  // Placed by hand: the results' column widths and the filter drop-down's height follow the
  // tab's size; the layouts place the controls.
  void resizeEvent(QResizeEvent* Event) override {
    QWidget::resizeEvent(Event);
    FForm.Resized();
  }

private:
  TfSchemaCompare& FForm;
};

} // namespace orv::ui
