/*
 * Builds the feedback pop-up and carries a send from its widgets to the model and back. Prepare
 * binds the form to a sender and must come before a send; SendClick then copies the widgets into
 * the model and lets it start or refuse the send. The sender's completion callback leads to
 * Outcome, which updates the model first and then the button, the indicator and the toast.
 * ShowSending ties the indicator to the guard that keeps the form open while a send runs.
 */
#include "ui/shell/feedback_form.h"

#include "app/web/browse_url.h"
#include "app/web/web_config.h"
#include "core/text_compare.h"
#include "core/trace_ids.h"
#include "ui/base/relative_font.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/theme/theme_mgr.h"

#include <QtCore/QBuffer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace orv::ui {

// The lambda holds its own QImage, a cheap shared copy, so the encoder stays usable after the
// caller's image is gone. Each call encodes from the full image again, so trying several qualities
// does not add up losses.
TJpegEncoder JpegEncoderOf(const QImage& Image) {
  return [Image](int Quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "JPEG", Quality);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
  };
}

TfFeedback::TfFeedback(QWidget* Owner) : TAutoForm(Owner) {
  setObjectName("fFeedback");
  setWindowTitle("Feedback");
  // A pop-up inside the window: a click elsewhere or the focus leaving it closes it.
  if (Owner)
    EmbedIn(Owner);
  SetShowBorder(true);
  SetBorderWidth(1);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
    auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* title = new QLabel("Feedback", this);
  title->setFont(RelativeFont(title->font(), 4));
  top->addWidget(title);
  top->addStretch();
  FPrivacy = new QLabel("<a href=\"#\">Privacy Information</a>", this);
  FPrivacy->setObjectName("lPrivacy");
  FPrivacy->setToolTip("View our privacy statement");
  FPrivacy->setCursor(Qt::PointingHandCursor);
  FPrivacy->setAccessibleName("Privacy Information");
  // The link's "#" target is only there to make the label emit linkActivated. OnPrivacy is looked
  // up at the click, so it may be set any time after construction.
  connect(FPrivacy, &QLabel::linkActivated, this, [this] {
    AddTrace(6806);
    if (OnPrivacy)
      OnPrivacy();
    else
      TWebForWin::BrowseURL(WebConfig().PrivacyURL);
  });
  top->addWidget(FPrivacy);
  column->addLayout(top);
  auto* intro = new QLabel(
      "Your feedback is important for product improvement. Adding your email address allows us "
      "to respond to you.\n\nThank you for taking the time.",
      this);
  intro->setWordWrap(true);
  column->addWidget(intro);
  FKinds = new QButtonGroup(this);
  // Two rows of two: the four captions side by side are wider than the pop-up.
  auto* kinds = new QGridLayout;
  const std::pair<const char*, const char*> kind_buttons[] = {{"rbThought", "Thoughts.."},
                                                              {"rbImprove", "Improvement"},
                                                              {"rbBug", "Report a bug"},
                                                              {"rbWasFeature", "Feature was in V6"}};
  // Button ids start at 1 because SelectedKind's result is cast straight to the model's kind. For
  // i = 2, "Report a bug" gets id 3 and sits in row 1, column 0.
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(kind_buttons[i].second, this);
    button->setObjectName(kind_buttons[i].first);
    FKinds->addButton(button, i + 1);
    kinds->addWidget(button, i / 2, i % 2);
  }
  // The group is exclusive, as QButtonGroup is by default, so from here on a user can change the
  // choice but not clear it.
  FKinds->button(1)->setChecked(true);
  column->addLayout(kinds);
  FComment = new QPlainTextEdit(this);
  FComment->setObjectName("eComment");
  FComment->setPlaceholderText("Your comment");
  FComment->setAccessibleName("Your comment");
  // The stretch of 1 gives the comment box the height the other rows leave over in the fixed-size
  // form.
  column->addWidget(FComment, 1);
  FEmail = new QLineEdit(this);
  FEmail->setObjectName("eEmail");
  FEmail->setPlaceholderText("Email Address");
  FEmail->setAccessibleName("Email Address");
  column->addWidget(FEmail);
  FContact = new QCheckBox("Please contact me", this);
  FContact->setToolTip("Allow us to contact you only about this feedback and any results we may discover");
  FContact->setChecked(true);
  column->addWidget(FContact);
  FScreenCap = new QCheckBox("Include Screen Capture", this);
  column->addWidget(FScreenCap);
  FPreview = new QLabel(this);
  FPreview->setObjectName("iPreview");
  FPreview->setFixedHeight(90);
  FPreview->setAlignment(Qt::AlignCenter);
  column->addWidget(FPreview);
  // The send adds the program's recent caught failures after the comment: the user sees them
  // before sending.
  FSentCaption = new QLabel("Sent with your comment:", this);
  column->addWidget(FSentCaption);
  FSentDetails = new QPlainTextEdit(this);
  FSentDetails->setObjectName("mSentDetails");
  FSentDetails->setReadOnly(true);
  FSentDetails->setAccessibleName("Sent with your comment");
  FSentDetails->setFixedHeight(60);
  column->addWidget(FSentDetails);
  auto* buttons = new QHBoxLayout;
  FActivity = new QProgressBar(this);
  FActivity->setObjectName("aiSending");
  FActivity->setAccessibleName("Sending");
  // A range of 0 to 0 puts the bar in Qt's busy mode, as the progress of a send is not measured
  // here.
  FActivity->setRange(0, 0);
  FActivity->setTextVisible(false);
  FActivity->setFixedSize(60, 8);
  FActivity->hide();
  buttons->addWidget(FActivity);
  buttons->addStretch();
  FSend = new QPushButton("&Send", this);
  FSend->setObjectName("bSend");
  auto* close = new QPushButton("Close", this);
  close->setObjectName("bClose");
  buttons->addWidget(FSend);
  buttons->addWidget(close);
  column->addLayout(buttons);
  connect(FSend, &QPushButton::clicked, this, [this] { SendClick(); });
  connect(close, &QPushButton::clicked, this, [this] { Close(); });
  // The main window reads width() to place the pop-up before showing it, so the size has to be
  // settled here. With the feedback button's left edge at 900, the form starts at 900 - 420 = 480.
  setFixedSize(420, 560);
  // Hidden explicitly, since Qt would otherwise show a child created before its parent is shown
  // together with that parent.
  hide();
}

// The colours and the details are refreshed at each showing, because the theme and the list of
// caught failures can change between two openings of the same form.
void TfFeedback::showEvent(QShowEvent* Event) {
  TAutoForm::showEvent(Event);
  // The indicator stands out from the form in every look: black on a light one, white on a
  // dark one.
  QPalette indicator = FActivity->palette();
  indicator.setColor(QPalette::Highlight, TThemeMgr::IsInLightRange(384) ? Qt::black : Qt::white);
  FActivity->setPalette(indicator);
  // Trimming makes a section of nothing but blanks count as empty, which hides both the caption
  // and the box.
  const std::string details = TrimmedText(FeedbackDiagnosticSection());
  FSentDetails->setPlainText(QString::fromStdString(details));
  FSentCaption->setVisible(!details.empty());
  FSentDetails->setVisible(!details.empty());
}

void TfFeedback::ShowSending(bool Sending) {
  // The focus leaving the disabled send button must not close the form meanwhile.
  SetIgnoreCMExit(Sending);
  FActivity->setVisible(Sending);
}

// Keeps a pointer to AFeedback without owning it, so the sender has to stay alive while the form
// uses it. The comment, kind and screen capture widgets are not reset, so text typed earlier is
// still there when the same form is prepared again.
void TfFeedback::Prepare(TFeedback& AFeedback, const std::string& FBEmail, bool FBContactAllowed,
                         const QImage& Shot, bool ShowPrivacy) {
  FFeedback = &AFeedback;
  FModel.Prepare(AFeedback, FBEmail, FBContactAllowed);
  // The outcome goes through the model and then to the widgets.
  AFeedback.OnDoneFeedback = [this](bool, bool Success, const std::string& Msg) { Outcome(Success, Msg); };
  FEmail->setText(QString::fromStdString(FBEmail));
  FContact->setChecked(FBContactAllowed);
  FSend->setEnabled(true);
  FPrivacy->setVisible(ShowPrivacy);
  // A null shot sets an empty pixmap, which clears the preview left by an earlier opening.
  FPreview->setPixmap(Shot.isNull() ? QPixmap()
                                    : QPixmap::fromImage(Shot.scaled(FPreview->width(), FPreview->height(),
                                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QAbstractButton* TfFeedback::KindButton(int Kind) const { return FKinds->button(Kind); }

int TfFeedback::SelectedKind() const {
  const int kind = FKinds->checkedId();
  // checkedId is -1 when no button is checked; that becomes 1, which keeps the cast in SendClick
  // within the ids 1 to 4.
  return kind < 1 ? 1 : kind;
}

void TfFeedback::Toast(const std::string& Text) {
  if (OnToast)
    OnToast(Text);
  else
    Dlg().Toast(Text, 6000);
}

// Copies every input into the model first, because the model decides from its own fields whether
// to send. A non-empty result is the reason for a refusal and is shown as a toast.
void TfFeedback::SendClick() {
  FModel.Comment = FComment->toPlainText().toStdString();
  FModel.Email = FEmail->text().toStdString();
  FModel.Contact = FContact->isChecked();
  FModel.ScreenCap = FScreenCap->isChecked();
  FModel.Kind = static_cast<TFeedbackForm::TKind>(SelectedKind());
  // Switched on before the model runs, so the guard is already in place when the send button is
  // disabled and loses the focus.
  ShowSending(true);
  const std::string refused = FModel.SendClick();
  FSend->setEnabled(FModel.SendEnabled());
  // Covers a refusal, or a send that has already ended: no later callback would switch the
  // indicator and the guard off.
  if (FFeedback == nullptr || !FFeedback->Sending())
    ShowSending(false);
  if (!refused.empty())
    Toast(refused);
}

// SendCompleted has to come first, since Shown and CloseRequested are read from the model
// afterwards. The button is enabled again whatever the result, so a failed send can be repeated.
void TfFeedback::Outcome(bool Success, const std::string& Msg) {
  FModel.SendCompleted(Success, Msg);
  FSend->setEnabled(true);
  ShowSending(false);
  Toast(FModel.Shown());
  // Closing comes last, after the guard is lifted and the message has been handed over.
  if (FModel.CloseRequested())
    Close();
}

} // namespace orv::ui
