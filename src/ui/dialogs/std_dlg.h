#pragma once
// TfStdDlg: the program's own message and input dialog, built in code like a classic message
// box from a message, a dialog type and a set of buttons, then given one body: a word-wrapped
// label, a read-only rich-text view, or a label with one edit line. Its parts sit in layouts
// whose margins come from the message font, so a long message wraps and the dialog grows, and
// nothing is cut off at any font. Shown inside a dimmed region by the dialog services, or as a
// small pop-up under a control.

#include "ui/dialogs/std_dlg_types.h"

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QTimer;

namespace orv::ui {

/// The window that dialogs and toasts are owned by when nothing else is named: set by the main
/// window; else the first visible main window of the application.
QWidget* DialogMainForm();
void SetDialogMainForm(QWidget* Form);

class TfStdDlg : public QWidget {
  Q_OBJECT
public:
  explicit TfStdDlg(QWidget* Owner = nullptr);
  ~TfStdDlg() override;

  void Init(const std::string& AMsg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
            const std::string& ATitle, TfHintType AHintType);
  /// A small dialog without title bar, 2 pixels under LinkControl, with one OK button.
  void InitPopup(QWidget* LinkControl, const std::string& AMsg, TMsgDlgType DlgType,
                 TfHintType AHintType);
  TfStdDlg* WithLabel(const std::string& AMsg);
  TfStdDlg* WithRichView(const std::string& AMsg);
  TfStdDlg* WithEdit(const std::string& ALabel, const std::string& ATextHint);
  TfStdDlg* WithExistingEdit(const std::string& ALabel, const std::string& ATextValue);

  /// The rectangle of AMsg wrapped at DefaultWidth in the form's font; rich text is measured by
  /// its plain text.
  QRect GetMsgSize(const std::string& AMsg, int DefaultWidth) const;
  /// The plain text of rich text: control words and destinations dropped, \par a line break.
  static std::string RTFToString(const std::string& ARTF);
  /// The text Ctrl+C puts on the clipboard: caption, message and buttons between dash lines.
  QString CopyText() const;

  void SetShowIgnore(bool Value) { FShowIgnore = Value; }
  bool IgnoreState() const { return FIgnoreState; }
  TfHintType HintType() const { return FHintType; }
  const std::vector<std::string>& Values() const { return FValues; }
  QWidget* FocusControl() const { return AFocusControl; }
  /// Called with the dialog when it closes.
  std::function<void(TfStdDlg*)> OnClosePop;
  /// Whether closing sets the result 2 and frees the dialog (the hint dialog clears it, so that
  /// its check box can be read afterwards).
  void SetCloseFrees(bool Value) { FCloseFrees = Value; }
  /// The hint item this dialog shows (set and read by the hints).
  void* HintPtr = nullptr;
  QTimer* PopTimer() const { return popTimer; }
  QWidget* TitlePanel() const { return pTitle; }
  QLabel* MessageLabel() const { return LMsg; }
  QLineEdit* Edit() const { return LEdit; }
  QCheckBox* IgnoreBox() const { return cbIgnore; }
  QTextEdit* RichBody() const { return RichView; }
  /// Where the button row lies once laid out (the first button's top and height).
  int ButtonTop() const;
  int ButtonHeight() const;
  /// Presses a button as a click does.
  void PressButton(QPushButton* Button);

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void Metrics(bool WithTitle);
  void GrowForText(int TextHeight);
  /// The body's column beside the icon, with the margins a body of that kind keeps.
  QBoxLayout* BodyColumn(int Top, int Right);
  /// Grows the dialog until its layout fits: wider for the buttons, taller for a wrapped text.
  void FitToContent();
  /// Puts the message label into a scroll area (a message taller than the screen).
  void ScrollMessage();
  /// The available height of the dialog's screen.
  int MostHeight() const;
  void AddIcon(TMsgDlgType DlgType);
  void AddButtons(TMsgDlgButtons Buttons, TMsgDlgBtn Default, TMsgDlgBtn Cancel);
  void AddIgnoreBox();
  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

  QWidget* pTitle = nullptr;
  QLabel* lTitle = nullptr;
  QTimer* popTimer = nullptr;
  QHBoxLayout* FBodyRow = nullptr;
  QHBoxLayout* FButtonRow = nullptr;
  QBoxLayout* FTextColumn = nullptr;
  QScrollArea* FMessageScroll = nullptr;
  QPoint DialogUnits;
  int HorzMargin = 0, VertMargin = 0, HorzSpacing = 0, VertSpacing = 0;
  int MaxWidth = 0, MaxHeight = 0;
  int FormPPI = 96;
  int IconSize = 32;
  int ABtnWidth = 0, ABtnHeight = 0, ABtnGap = 0;
  bool FPopupFrame = false;
  bool FShowIgnore = false;
  bool FIgnoreState = false;
  bool FCloseFrees = true;
  TfHintType FHintType = htMedium;
  std::vector<std::string> FValues;
  QWidget* AFocusControl = nullptr;
  QLabel* LMsg = nullptr;
  QLineEdit* LEdit = nullptr;
  QPushButton* LButton = nullptr;
  QPushButton* FDefaultButton = nullptr;
  QPushButton* FCancelButton = nullptr;
  std::vector<QPushButton*> FButtons;
  QCheckBox* cbIgnore = nullptr;
  QTextEdit* RichView = nullptr;
};

} // namespace orv::ui
