#pragma once
// TfFeedback: the feedback pop-up of the main window over the feedback form's model: the
// comment, the kind, the address and its contact box, the screen capture and its preview.

#include "app/web/feedback.h"
#include "ui/dialogs/popup_form.h"

#include <QtGui/QImage>

class QCheckBox;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace orv::ui {

/// The JPEG encoder of the feedback sender over an image: the file's bytes at a quality.
TJpegEncoder JpegEncoderOf(const QImage& Image);

class TfFeedback : public TAutoForm {
  Q_OBJECT
public:
  explicit TfFeedback(QWidget* Owner);

  /// Takes the sender and the address and contact choice last used; the preview shows Shot.
  /// ShowPrivacy hides the privacy link when there is no address for it.
  void Prepare(TFeedback& AFeedback, const std::string& FBEmail, bool FBContactAllowed,
               const QImage& Shot, bool ShowPrivacy);
  /// The send button.
  void SendClick();
  TFeedbackForm& Model() { return FModel; }

  QPlainTextEdit* CommentBox() const { return FComment; }
  QLineEdit* EmailBox() const { return FEmail; }
  QCheckBox* ContactBox() const { return FContact; }
  QCheckBox* ScreenCapBox() const { return FScreenCap; }
  /// The radio button of a kind: 1 thoughts, 2 improvement, 3 a bug, 4 a feature of version 6.
  QAbstractButton* KindButton(int Kind) const;
  /// The kind chosen (1 when none is).
  int SelectedKind() const;
  QPushButton* SendButton() const { return FSend; }
  QLabel* PrivacyLink() const { return FPrivacy; }
  /// Runs while a send is under way.
  QProgressBar* ActivityIndicator() const { return FActivity; }
  /// The lines a send adds after the comment (the recent caught failures), shown read-only;
  /// hidden when there are none.
  QPlainTextEdit* SentDetailsBox() const { return FSentDetails; }

  /// A toast, shown by the main window; unset: TDlg's toast.
  std::function<void(const std::string&)> OnToast;
  /// Opens the privacy statement; unset: the configured privacy page in the browser.
  std::function<void()> OnPrivacy;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void Outcome(bool Success, const std::string& Msg);
  void ShowSending(bool Sending);
  void Toast(const std::string& Text);

  TFeedbackForm FModel;
  TFeedback* FFeedback = nullptr;
  QPlainTextEdit* FComment = nullptr;
  QButtonGroup* FKinds = nullptr;
  QLineEdit* FEmail = nullptr;
  QCheckBox* FContact = nullptr;
  QCheckBox* FScreenCap = nullptr;
  QLabel* FPreview = nullptr;
  QLabel* FPrivacy = nullptr;
  QPushButton* FSend = nullptr;
  QProgressBar* FActivity = nullptr;
  QLabel* FSentCaption = nullptr;
  QPlainTextEdit* FSentDetails = nullptr;
};

} // namespace orv::ui
