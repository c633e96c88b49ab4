#pragma once
// TfToast: a notification strip in the top right corner of the main window that closes itself
// after a given time; several toasts stack downwards, 5 pixels apart.

#include <QtWidgets/QWidget>

#include <string>

class QLabel;
class QTimer;

namespace orv::ui {

/// How tall a toast is for a label of LabelHeight pixels, and how long it stays up.
struct TToastSize {
  int Height;
  int Interval;
};
TToastSize ToastSizeFor(int LabelHeight, int Duration);

class TfToast : public QWidget {
  Q_OBJECT
public:
  /// Shows a new toast over MainForm (the dialogs' main form when nil) and returns it; nullptr
  /// when there is no window to show it in.
  static TfToast* ShowToast(const std::string& AMsg, int ADuration, QWidget* MainForm = nullptr);
  /// The toasts now in the stack, oldest first (hidden ones keep their place).
  static int StackCount();
  static TfToast* StackItem(int Index);

  QLabel* MessageLabel() const { return lMsg; }
  QTimer* Timer() const { return FTimer; }

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  explicit TfToast(QWidget* Owner);

  QLabel* lMsg = nullptr;
  QTimer* FTimer = nullptr;
  bool FPreparing = false;
};

} // namespace orv::ui
