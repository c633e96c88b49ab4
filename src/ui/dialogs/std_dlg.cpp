#include "ui/dialogs/std_dlg.h"

#include "core/utility_text_formats.h"

#include <QtWidgets/QStyle>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <cmath>

namespace orv::ui {

int ModalResult(const QWidget* Form) {
  return Form ? Form->property("ModalResult").toInt() : 0;
}

void SetModalResult(QWidget* Form, int Value) {
  if (Form)
    Form->setProperty("ModalResult", Value);
}

static QPointer<QWidget>& MainFormRef() {
  static QPointer<QWidget> form;
  return form;
}

QWidget* DialogMainForm() {
  if (MainFormRef())
    return MainFormRef();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible())
      return w;
  return nullptr;
}

void SetDialogMainForm(QWidget* Form) { MainFormRef() = Form; }

namespace {

struct TButtonInfo {
  const char* Name;
  const char* Caption;
  int Result;
};

// One row per button, in TMsgDlgBtn order.
constexpr TButtonInfo kButtons[kMsgDlgBtnCount] = {
    {"Yes", "&Yes", mrYes},          {"No", "&No", mrNo},
    {"OK", "OK", mrOk},              {"Cancel", "Cancel", mrCancel},
    {"Abort", "&Abort", mrAbort},    {"Retry", "&Retry", mrRetry},
    {"Ignore", "&Ignore", mrIgnore}, {"All", "&All", mrAll},
    {"NoToAll", "N&o to All", mrNoToAll}, {"YesToAll", "Yes to &All", mrYesToAll},
    {"Help", "&Help", 0},            {"Close", "&Close", mrClose}};

struct TTypeInfo {
  const char* Title;
  const char* Icon;
};

constexpr TTypeInfo kTypes[] = {{"Warning", ":/icons/MSG_WARNING"},
                                {"Error", ":/icons/MSG_ERROR"},
                                {"Information", ":/icons/MSG_INFO"},
                                {"Confirm", ":/icons/MSG_WARNING"},
                                {"", nullptr}};

int MulDiv(int A, int B, int C) { return int(std::lround(double(A) * B / C)); }

QString Q(const std::string& S) { return QString::fromStdString(S); }

bool IsRtf(const std::string& S) { return S.rfind("{\\rtf1\\", 0) == 0; }

} // namespace

TfStdDlg::TfStdDlg(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("fStdDlg");
  setFont(QApplication::font("QMessageBox"));
  setWindowTitle("Query");
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  resize(540, 240);
  pTitle = new QFrame(this);
  pTitle->setObjectName("pTitle");
  pTitle->setAutoFillBackground(true);
  QPalette title = pTitle->palette();
  title.setColor(QPalette::Window, palette().color(QPalette::Highlight));
  title.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
  pTitle->setPalette(title);
  // Its own role: children take the form's (the window colour) otherwise.
  pTitle->setBackgroundRole(QPalette::Window);
  pTitle->setGeometry(0, 0, width(), 29);
  lTitle = new QLabel(pTitle);
  lTitle->setObjectName("lTitle");
  lTitle->setGeometry(16, 7, 481, 16);
  popTimer = new QTimer(this);
  popTimer->setObjectName("popTimer");
  popTimer->setInterval(20000);
  popTimer->setSingleShot(true);
  connect(popTimer, &QTimer::timeout, this, [this] { close(); });
}

TfStdDlg::~TfStdDlg() = default;

void TfStdDlg::Metrics(bool WithTitle) {
  setFont(QApplication::font("QMessageBox"));
  FormPPI = logicalDpiY() > 0 ? logicalDpiY() : 96;
  IconSize = MulDiv(32, FormPPI, 96);
  const QFontMetrics fm(font());
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  DialogUnits = QPoint(fm.horizontalAdvance(letters) / 52, fm.height());
  HorzMargin = MulDiv(8, DialogUnits.x(), 4);
  VertMargin = MulDiv(8, DialogUnits.y(), 8);
  HorzSpacing = MulDiv(10, DialogUnits.x(), 4);
  VertSpacing = MulDiv(10, DialogUnits.y(), 8);
  ABtnWidth = MulDiv(50, DialogUnits.x(), 4);
  ABtnHeight = MulDiv(14, DialogUnits.y(), 8);
  ABtnGap = MulDiv(4, DialogUnits.x(), 4);
  FValues.clear();
  pTitle->setVisible(WithTitle);
  pTitle->setGeometry(0, 0, width(), 29);
  lTitle->setGeometry(16, 7, width() - 59, fm.height());
  if (WithTitle)
    VertMargin += pTitle->height();
  MaxWidth = ClientWidth() - HorzMargin - IconSize - 2 * HorzSpacing;
}

QRect TfStdDlg::GetMsgSize(const std::string& AMsg, int DefaultWidth) const {
  const std::string text = IsRtf(AMsg) ? RTFToString(AMsg) : AMsg;
  if (!IsRtf(AMsg) && Qt::mightBeRichText(Q(AMsg))) {
    // HTML is measured as the rich body lays it out.
    QTextDocument document;
    document.setDefaultFont(font());
    document.setHtml(Q(AMsg));
    document.setTextWidth(DefaultWidth);
    return QRect(0, 0, DefaultWidth, int(std::ceil(document.size().height())));
  }
  const QFontMetrics fm(font());
  int flags = Qt::TextWordWrap | Qt::TextExpandTabs;
  flags |= layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
  QRect r = fm.boundingRect(QRect(0, 0, DefaultWidth, 15), flags, Q(text));
  r.moveTopLeft(QPoint(0, 0));
  return r;
}

void TfStdDlg::LayoutTextArea(int TextHeight) {
  if ((FHintType == htSmall || FHintType == htMedium) &&
      TextHeight + VertMargin > ClientHeight() - ABtnHeight - VertSpacing)
    resize(width(), TextHeight + ABtnHeight + VertMargin + 2 * VertSpacing + 8);
  const int area = ClientHeight() >= 200
                       ? ClientHeight() - ABtnHeight - VertSpacing - 2 * VertMargin
                       : TextHeight + VertSpacing;
  TextRect = QRect(HorzMargin + IconSize + 2 * HorzSpacing, VertMargin, MaxWidth, area);
  FButtonTop = area >= 50 ? ClientHeight() - ABtnHeight - VertSpacing
                          : ClientHeight() - ABtnHeight - 4;
}

void TfStdDlg::AddIcon(TMsgDlgType DlgType) {
  const char* icon = kTypes[DlgType].Icon;
  if (!icon)
    return;
  auto* image = new QLabel(this);
  image->setObjectName("Image");
  image->setGeometry(HorzMargin, VertMargin + 4, IconSize, IconSize);
  image->setPixmap(QIcon(icon).pixmap(IconSize, IconSize));
}

void TfStdDlg::Init(const std::string& AMsg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                    const std::string& ATitle, TfHintType AHintType) {
  FHintType = AHintType;
  Metrics(/*WithTitle=*/true);
  MaxHeight = GetMsgSize(AMsg, MaxWidth).height();
  LayoutTextArea(MaxHeight);
  AddIcon(DlgType);
  setWindowTitle(ATitle.empty() ? kTypes[DlgType].Title : Q(ATitle));
  lTitle->setText(windowTitle());
  const TMsgDlgBtn def = Buttons.Has(mbOK) ? mbOK : Buttons.Has(mbYes) ? mbYes : mbRetry;
  const TMsgDlgBtn cancel = Buttons.Has(mbCancel) ? mbCancel : Buttons.Has(mbNo) ? mbNo : mbOK;
  AddButtons(Buttons, def, cancel);
}

void TfStdDlg::InitPopup(QWidget* LinkControl, const std::string& AMsg, TMsgDlgType DlgType,
                         TfHintType AHintType) {
  FHintType = AHintType;
  Metrics(/*WithTitle=*/false);
  MaxWidth = HorzMargin + IconSize + 2 * HorzSpacing + 200;
  resize(MaxWidth, height());
  MaxHeight = GetMsgSize(AMsg, MaxWidth).height();
  LayoutTextArea(MaxHeight);
  if (LinkControl)
    move(LinkControl->mapToGlobal(QPoint(0, LinkControl->height() + 2)));
  auto* frame = new QFrame(this);
  frame->setObjectName("Shape");
  frame->setFrameShape(QFrame::Box);
  QPalette hot = frame->palette();
  hot.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
  frame->setPalette(hot);
  frame->setGeometry(rect());
  frame->lower();
  AddIcon(DlgType);
  pTitle->hide();
  AddButtons(TMsgDlgButtons{mbOK}, mbOK, mbOK);
}

void TfStdDlg::AddButtons(TMsgDlgButtons Buttons, TMsgDlgBtn Default, TMsgDlgBtn Cancel) {
  int x = ClientWidth() - 8 - Buttons.Count() * (ABtnWidth + 8);
  for (int b = 0; b < kMsgDlgBtnCount; ++b) {
    if (!Buttons.Has(TMsgDlgBtn(b)))
      continue;
    auto* button = new QPushButton(QString::fromLatin1(kButtons[b].Caption), this);
    button->setObjectName(kButtons[b].Name);
    button->setProperty("ModalResult", kButtons[b].Result);
    button->setGeometry(x, FButtonTop, ABtnWidth, ABtnHeight);
    x += ABtnWidth + ABtnGap;
    connect(button, &QPushButton::clicked, this, [this, button] { PressButton(button); });
    if (b == Default) {
      button->setDefault(true);
      FDefaultButton = button;
      AFocusControl = button;
    }
    if (b == Cancel)
      FCancelButton = button;
    FButtons.push_back(button);
    LButton = button;
  }
  if (FShowIgnore)
    AddIgnoreBox();
}

void TfStdDlg::AddIgnoreBox() {
  if (cbIgnore)
    return;
  cbIgnore = new QCheckBox("Don't show again", this);
  cbIgnore->setObjectName("cbIgnore");
  cbIgnore->setToolTip("Prevent this hint from showing again.\r\nReset message hints in "
                       "preferences to reset this option.");
  const int left = HorzMargin;
  int w = cbIgnore->fontMetrics().horizontalAdvance(cbIgnore->text()) + 12 +
          cbIgnore->style()->pixelMetric(QStyle::PM_IndicatorWidth);
  const int row_start = FButtons.empty() ? ClientWidth() : FButtons.front()->x();
  if (left + w > row_start)
    w = std::max(0, row_start - left);
  cbIgnore->setGeometry(left, FButtonTop, w, ABtnHeight);
  connect(cbIgnore, &QCheckBox::toggled, this, [this](bool On) { FIgnoreState = On; });
}

void TfStdDlg::PressButton(QPushButton* Button) {
  if (LEdit)
    FValues.push_back(LEdit->text().toStdString());
  const int result = Button->property("ModalResult").toInt();
  SetModalResult(this, result);
  if (popTimer->isActive() && result == mrOk) {
    popTimer->stop();
    close();
  }
}

TfStdDlg* TfStdDlg::WithLabel(const std::string& AMsg) {
  LMsg = new QLabel(this);
  LMsg->setObjectName("Message");
  LMsg->setWordWrap(true);
  LMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LMsg->setLayoutDirection(layoutDirection());
  LMsg->setText(Q(Utility::Helper::HtmlToPlainText(AMsg)));
  LMsg->setTextFormat(Qt::PlainText);
  LMsg->setGeometry(TextRect);
  LMsg->move(2 * HorzMargin + IconSize + 4, VertMargin + VertSpacing - 4);
  return this;
}

TfStdDlg* TfStdDlg::WithRichView(const std::string& AMsg) {
  RichView = new QTextEdit(this);
  RichView->setObjectName("RichView");
  RichView->setReadOnly(true);
  RichView->setFrameShape(QFrame::NoFrame);
  RichView->viewport()->setAutoFillBackground(false);
  RichView->setLineWrapMode(QTextEdit::WidgetWidth);
  if (IsRtf(AMsg))
    RichView->setPlainText(Q(RTFToString(AMsg)));
  else if (Qt::mightBeRichText(Q(AMsg)))
    RichView->setHtml(Q(AMsg));
  else
    RichView->setPlainText(Q(AMsg));
  RichView->setGeometry(TextRect);
  RichView->setVerticalScrollBarPolicy(ClientHeight() < MaxHeight + VertSpacing - VertMargin
                                           ? Qt::ScrollBarAlwaysOn
                                           : Qt::ScrollBarAsNeeded);
  RichView->move(2 * HorzMargin + IconSize + 4, VertMargin + VertSpacing - 4);
  return this;
}

TfStdDlg* TfStdDlg::WithEdit(const std::string& ALabel, const std::string& ATextHint) {
  LMsg = new QLabel(Q(ALabel), this);
  LMsg->setObjectName("Message");
  LMsg->adjustSize();
  LMsg->move(2 * HorzMargin + IconSize + 4, VertMargin + VertSpacing);
  LEdit = new QLineEdit(this);
  LEdit->setObjectName("eInput");
  LEdit->setPlaceholderText(Q(ATextHint));
  LEdit->setGeometry(LMsg->x(), LMsg->y() + LMsg->height() + 8, ClientWidth() - 2 * LMsg->x(),
                     LEdit->sizeHint().height());
  LMsg->setBuddy(LEdit);
  AFocusControl = LEdit;
  return this;
}

TfStdDlg* TfStdDlg::WithExistingEdit(const std::string& ALabel, const std::string& ATextValue) {
  WithEdit(ALabel, "");
  LEdit->setText(Q(ATextValue));
  return this;
}

std::string TfStdDlg::RTFToString(const std::string& ARTF) {
  std::string out;
  // Depths at which a destination we do not show ({\*...}, fonts, colours, styles) started.
  std::vector<int> skip_from;
  int depth = 0;
  auto skipping = [&] { return !skip_from.empty(); };
  for (size_t i = 0; i < ARTF.size();) {
    const char c = ARTF[i];
    if (c == '{') {
      ++depth;
      ++i;
      continue;
    }
    if (c == '}') {
      if (!skip_from.empty() && skip_from.back() == depth)
        skip_from.pop_back();
      --depth;
      ++i;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= ARTF.size())
        break;
      const char n = ARTF[i + 1];
      if (n == '\\' || n == '{' || n == '}') {
        if (!skipping())
          out += n;
        i += 2;
        continue;
      }
      if (n == '*') {
        skip_from.push_back(depth);
        i += 2;
        continue;
      }
      if (n == '\'') {
        if (i + 3 < ARTF.size() && !skipping()) {
          const int code = std::stoi(ARTF.substr(i + 2, 2), nullptr, 16);
          if (code < 0x80)
            out += char(code);
          else { // Windows-1252 text as UTF-8 (the common Latin range only)
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
          }
        }
        i += 4;
        continue;
      }
      size_t j = i + 1;
      while (j < ARTF.size() && std::isalpha(static_cast<unsigned char>(ARTF[j])))
        ++j;
      const std::string word = ARTF.substr(i + 1, j - i - 1);
      while (j < ARTF.size() && (std::isdigit(static_cast<unsigned char>(ARTF[j])) || ARTF[j] == '-'))
        ++j;
      if (j < ARTF.size() && ARTF[j] == ' ')
        ++j;
      if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
          word == "pict")
        skip_from.push_back(depth);
      else if (!skipping() && (word == "par" || word == "line"))
        out += "\r\n";
      else if (!skipping() && word == "tab")
        out += '\t';
      i = j == i + 1 ? i + 2 : j;
      continue;
    }
    if (!skipping() && c != '\r' && c != '\n')
      out += c;
    ++i;
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return out;
}

QString TfStdDlg::CopyText() const {
  const QString dash = QString(27, '-') + "\r\n";
  QString message;
  if (LMsg)
    message = LMsg->text();
  else if (RichView)
    message = RichView->toPlainText();
  QString buttons;
  for (const QPushButton* b : FButtons)
    buttons += b->text().remove('&') + "   ";
  return dash + windowTitle() + "\r\n" + dash + message + "\r\n" + dash + buttons + "\r\n" + dash;
}

void TfStdDlg::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_C && Event->modifiers() == Qt::ControlModifier) {
    QApplication::beep();
    QGuiApplication::clipboard()->setText(CopyText());
    return;
  }
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier && FCancelButton) {
    FCancelButton->click();
    return;
  }
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && FDefaultButton) {
    QPushButton* focused = qobject_cast<QPushButton*>(focusWidget());
    (focused ? focused : FDefaultButton)->click();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TfStdDlg::closeEvent(QCloseEvent* Event) {
  popTimer->stop();
  if (FCloseFrees) {
    SetModalResult(this, mrCancel);
    setAttribute(Qt::WA_DeleteOnClose);
  }
  if (OnClosePop)
    OnClosePop(this);
  QWidget::closeEvent(Event);
}

} // namespace orv::ui
