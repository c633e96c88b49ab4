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
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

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

// The caption in the title bar: as wide as the bar lets it be, cut with an ellipsis at its end
// rather than widening the dialog.
class TStdDlgTitle : public QLabel {
public:
  explicit TStdDlgTitle(QWidget* Parent) : QLabel(Parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
  }
};

// The rich body asks for the height its text takes at a width, so that the layout can grow the
// dialog to it; where it is given less it scrolls.
class TStdDlgRichBody : public QTextEdit {
public:
  explicit TStdDlgRichBody(QWidget* Parent) : QTextEdit(Parent) {}
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override {
    std::unique_ptr<QTextDocument> measure(document()->clone());
    const int frame = 2 * frameWidth();
    measure->setTextWidth(std::max(1, Width - frame));
    return int(std::ceil(measure->size().height())) + frame;
  }
};

} // namespace

TfStdDlg::TfStdDlg(QWidget* Owner) : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("fStdDlg");
  setFont(QApplication::font("QMessageBox"));
  setWindowTitle("Query");
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  resize(540, 240);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  pTitle = new QFrame(this);
  pTitle->setObjectName("pTitle");
  pTitle->setAutoFillBackground(true);
  QPalette title = pTitle->palette();
  title.setColor(QPalette::Window, palette().color(QPalette::Highlight));
  title.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
  pTitle->setPalette(title);
  // Its own role: children take the form's (the window colour) otherwise.
  pTitle->setBackgroundRole(QPalette::Window);
  pTitle->setMinimumHeight(29);
  pTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* title_row = new QHBoxLayout(pTitle);
  title_row->setContentsMargins(16, 6, 43, 6);
  lTitle = new TStdDlgTitle(pTitle);
  lTitle->setObjectName("lTitle");
  title_row->addWidget(lTitle);
  root->addWidget(pTitle);
  FBodyRow = new QHBoxLayout;
  FBodyRow->setSpacing(0);
  root->addLayout(FBodyRow, 1);
  FButtonRow = new QHBoxLayout;
  root->addLayout(FButtonRow);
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
  if (WithTitle)
    VertMargin += pTitle->sizeHint().height();
  MaxWidth = ClientWidth() - HorzMargin - IconSize - 2 * HorzSpacing;
  // The icon column and the body beside it; the body's column is added with the body.
  FBodyRow->setContentsMargins(HorzMargin, VertMargin - (WithTitle ? pTitle->sizeHint().height() : 0),
                               0, 0);
  FButtonRow->setContentsMargins(HorzMargin, VertSpacing / 2, 16, VertSpacing);
  FButtonRow->setSpacing(ABtnGap);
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

// Small and medium dialogs grow to the measured text before a body is there; the body's own
// layout then decides (FitToContent).
void TfStdDlg::GrowForText(int TextHeight) {
  if ((FHintType == htSmall || FHintType == htMedium) &&
      TextHeight + VertMargin > ClientHeight() - ABtnHeight - VertSpacing)
    resize(width(), std::max(height(), std::min(TextHeight + ABtnHeight + VertMargin + 2 * VertSpacing + 8,
                                                 MostHeight())));
}

int TfStdDlg::MostHeight() const {
  const QScreen* shown_on = screen();
  return shown_on ? shown_on->availableGeometry().height() : QWIDGETSIZE_MAX;
}

QBoxLayout* TfStdDlg::BodyColumn(int Top, int Right) {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(HorzMargin + 4, Top, Right, 0);
  column->setSpacing(8);
  FBodyRow->addLayout(column, 1);
  FTextColumn = column;
  return column;
}

void TfStdDlg::FitToContent() {
  QLayout* root = layout();
  root->invalidate();
  root->activate();
  QSize need = root->totalMinimumSize();
  // A wrapped label, or under the small and medium sizes the rich body, asks for the height its
  // text takes at the dialog's width; a larger rich body scrolls instead.
  const bool grow_rich = !RichView || FHintType == htSmall || FHintType == htMedium;
  if (grow_rich && root->hasHeightForWidth())
    need.setHeight(std::max(need.height(), root->totalHeightForWidth(std::max(width(), need.width()))));
  // Never taller than the screen, where the buttons would be out of reach: a longer message
  // scrolls inside the dialog instead.
  const int most = MostHeight();
  if (need.height() > most && need.height() > height()) {
    if (LMsg && !LEdit && !FMessageScroll)
      ScrollMessage();
    need.setHeight(std::max(most, height()));
  }
  const QSize grown = size().expandedTo(need);
  if (grown != size())
    resize(grown);
}

void TfStdDlg::ScrollMessage() {
  FMessageScroll = new QScrollArea(this);
  FMessageScroll->setObjectName("MessageScroll");
  FMessageScroll->setFrameShape(QFrame::NoFrame);
  FMessageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FMessageScroll->setWidgetResizable(true);
  FMessageScroll->viewport()->setAutoFillBackground(false);
  delete FTextColumn->replaceWidget(LMsg, FMessageScroll);
  FMessageScroll->setWidget(LMsg);
  FTextColumn->setStretchFactor(FMessageScroll, 1);
  layout()->activate();
}

void TfStdDlg::AddIcon(TMsgDlgType DlgType) {
  const char* icon = kTypes[DlgType].Icon;
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 4, 0, 0);
  if (icon) {
    auto* image = new QLabel(this);
    image->setObjectName("Image");
    image->setFixedSize(IconSize, IconSize);
    image->setPixmap(QIcon(icon).pixmap(IconSize, IconSize));
    column->addWidget(image);
  } else {
    // mtCustom shows no icon; its text still starts where the others' does.
    column->addSpacerItem(new QSpacerItem(IconSize, IconSize, QSizePolicy::Fixed, QSizePolicy::Fixed));
  }
  column->addStretch(1);
  FBodyRow->addLayout(column);
}

void TfStdDlg::Init(const std::string& AMsg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                    const std::string& ATitle, TfHintType AHintType) {
  FHintType = AHintType;
  Metrics(/*WithTitle=*/true);
  MaxHeight = GetMsgSize(AMsg, MaxWidth).height();
  GrowForText(MaxHeight);
  AddIcon(DlgType);
  setWindowTitle(ATitle.empty() ? kTypes[DlgType].Title : Q(ATitle));
  lTitle->setText(windowTitle());
  const TMsgDlgBtn def = Buttons.Has(mbOK) ? mbOK : Buttons.Has(mbYes) ? mbYes : mbRetry;
  const TMsgDlgBtn cancel = Buttons.Has(mbCancel) ? mbCancel : Buttons.Has(mbNo) ? mbNo : mbOK;
  AddButtons(Buttons, def, cancel);
  FitToContent();
}

void TfStdDlg::InitPopup(QWidget* LinkControl, const std::string& AMsg, TMsgDlgType DlgType,
                         TfHintType AHintType) {
  FHintType = AHintType;
  Metrics(/*WithTitle=*/false);
  MaxWidth = HorzMargin + IconSize + 2 * HorzSpacing + 200;
  resize(MaxWidth, height());
  MaxHeight = GetMsgSize(AMsg, MaxWidth).height();
  GrowForText(MaxHeight);
  if (LinkControl)
    move(LinkControl->mapToGlobal(QPoint(0, LinkControl->height() + 2)));
  // A one-pixel frame in the highlight colour around the whole pop-up (painted).
  FPopupFrame = true;
  AddIcon(DlgType);
  pTitle->hide();
  AddButtons(TMsgDlgButtons{mbOK}, mbOK, mbOK);
  FitToContent();
}

void TfStdDlg::AddButtons(TMsgDlgButtons Buttons, TMsgDlgBtn Default, TMsgDlgBtn Cancel) {
  FButtonRow->addStretch(1);
  for (int b = 0; b < kMsgDlgBtnCount; ++b) {
    if (!Buttons.Has(TMsgDlgBtn(b)))
      continue;
    auto* button = new QPushButton(QString::fromLatin1(kButtons[b].Caption), this);
    button->setObjectName(kButtons[b].Name);
    button->setProperty("ModalResult", kButtons[b].Result);
    // The classic size at least; a longer caption or a larger font widens it.
    button->setMinimumSize(ABtnWidth, ABtnHeight);
    FButtonRow->addWidget(button);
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
  cbIgnore->setToolTip("Prevent this hint from showing again.\nReset message hints in "
                       "preferences to reset this option.");
  // At the row's left, before the stretch that pushes the buttons right.
  FButtonRow->insertWidget(0, cbIgnore);
  connect(cbIgnore, &QCheckBox::toggled, this, [this](bool On) { FIgnoreState = On; });
}

int TfStdDlg::ButtonTop() const {
  if (layout())
    layout()->activate();
  return FButtons.empty() ? height() : FButtons.front()->y();
}

int TfStdDlg::ButtonHeight() const {
  if (layout())
    layout()->activate();
  return FButtons.empty() ? 0 : FButtons.front()->height();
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

// The text column: left of it the icon and a gap, right of it what keeps the classic text width.
static int StdDlgTextRight(int HorzMargin, int HorzSpacing) {
  return std::max(8, 2 * HorzSpacing - HorzMargin - 4);
}

TfStdDlg* TfStdDlg::WithLabel(const std::string& AMsg) {
  LMsg = new QLabel(this);
  LMsg->setObjectName("Message");
  LMsg->setWordWrap(true);
  LMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LMsg->setLayoutDirection(layoutDirection());
  LMsg->setText(Q(Utility::Helper::HtmlToPlainText(AMsg)));
  LMsg->setTextFormat(Qt::PlainText);
  QBoxLayout* column = BodyColumn(std::max(0, VertSpacing - 4), StdDlgTextRight(HorzMargin, HorzSpacing));
  column->addWidget(LMsg);
  column->addStretch(1);
  FitToContent();
  return this;
}

TfStdDlg* TfStdDlg::WithRichView(const std::string& AMsg) {
  RichView = new TStdDlgRichBody(this);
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
  RichView->setVerticalScrollBarPolicy(ClientHeight() < MaxHeight + VertSpacing - VertMargin
                                           ? Qt::ScrollBarAlwaysOn
                                           : Qt::ScrollBarAsNeeded);
  QBoxLayout* column = BodyColumn(std::max(0, VertSpacing - 4), StdDlgTextRight(HorzMargin, HorzSpacing));
  column->addWidget(RichView, 1);
  FitToContent();
  return this;
}

TfStdDlg* TfStdDlg::WithEdit(const std::string& ALabel, const std::string& ATextHint) {
  LMsg = new QLabel(Q(ALabel), this);
  LMsg->setObjectName("Message");
  LEdit = new QLineEdit(this);
  LEdit->setObjectName("eInput");
  LEdit->setPlaceholderText(Q(ATextHint));
  // The edit line keeps as much room on its right as the label has on its left.
  QBoxLayout* column = BodyColumn(VertSpacing, 2 * HorzMargin + IconSize + 4);
  column->addWidget(LMsg);
  column->addWidget(LEdit);
  column->addStretch(1);
  LMsg->setBuddy(LEdit);
  AFocusControl = LEdit;
  FitToContent();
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

void TfStdDlg::paintEvent(QPaintEvent* Event) {
  QWidget::paintEvent(Event);
  if (!FPopupFrame)
    return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Highlight));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Another font or style: the layout takes the new sizes, and the dialog grows if they need more.
void TfStdDlg::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  if ((Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) &&
      !FButtons.empty())
    FitToContent();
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
