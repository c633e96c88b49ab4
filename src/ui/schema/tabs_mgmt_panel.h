#pragma once
// TTabsMgmtPanel (dpTabsMgmt): the schema view's drop-down that saves, loads, persists and
// clears its custom tabs, with the keyboard summary of the query tabs.

#include <QtWidgets/QFrame>

#include <functional>

class QLabel;
class QToolButton;

namespace orv::ui {

class TTabsMgmtPanel : public QFrame {
public:
  explicit TTabsMgmtPanel(QWidget* Parent = nullptr);

  /// The view's commands behind the buttons; unset ones do nothing.
  std::function<void()> OnSave;
  std::function<void()> OnLoad;
  std::function<void()> OnClear;
  /// The persist button was toggled, with its new pressed state.
  std::function<void(bool)> OnPersist;

  /// Shows the project's setting without running OnPersist.
  void SetPersistPressed(bool Pressed);
  QToolButton* SaveButton() const { return FSave; }
  QToolButton* LoadButton() const { return FLoad; }
  QToolButton* PersistButton() const { return FPersist; }
  QToolButton* ClearButton() const { return FClear; }

private:
  QToolButton* AddButton(const char* Name, const char* Caption, const char* Hint);

  QToolButton* FSave = nullptr;
  QToolButton* FLoad = nullptr;
  QToolButton* FPersist = nullptr;
  QToolButton* FClear = nullptr;
};

} // namespace orv::ui
