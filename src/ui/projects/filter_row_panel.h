#pragma once
// TFilterRowPanel: one text filter row of the filter manager (and its template pBase): the
// apply-to, look-in, row-action and operator boxes, the value edit or the result box, the
// apply and delete buttons, the lock of a system row and the not-applied mark.

#include "ui/projects/filter_manager.h"

#include <QtWidgets/QFrame>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace orv::ui {

class TFilterRowPanel : public QFrame {
  Q_OBJECT
public:
  explicit TFilterRowPanel(QWidget* Parent);

  QComboBox* cbApplyTo = nullptr;
  QComboBox* cbLookIn = nullptr;
  QComboBox* cbRowAction = nullptr;
  QComboBox* cbOperator = nullptr;
  QLineEdit* eValue = nullptr;
  QComboBox* cbResult = nullptr;
  QToolButton* bApply = nullptr;
  QToolButton* bDelete = nullptr;
  QLabel* iLock = nullptr;
  QLabel* lNotActive = nullptr;

  /// The row's number: its name "pCalcItem<n>", its controls' names the template's with n, and
  /// the Tag property of all of them.
  void SetTag(int Tag);
  int Tag() const { return FTag; }
  /// Refills the apply-to and look-in boxes.
  void SetItems(const std::vector<std::string>& ApplyTo, const std::vector<std::string>& LookIn);
  /// Shows State; the change handlers stay silent meanwhile.
  void ShowState(const TFilterRowState& State);
  /// The control values back into State.
  void ReadState(TFilterRowState& State) const;

  /// An edit or a box changed (LookIn: the look-in box).
  std::function<void(TFilterRowPanel*, bool LookIn)> OnChanged;
  std::function<void(TFilterRowPanel*)> OnApply;
  std::function<void(TFilterRowPanel*)> OnDelete;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  /// Lays the controls out (once, as the row is made).
  void PlaceControls();
  int FTag = 0;
  bool FShowing = false;
};

} // namespace orv::ui
