#include "ui/widgets/small_controls.h"

#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtWidgets/QStyle>
#include <QtCore/QTimer>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace orv::ui {

TKivoProgress::TKivoProgress(QWidget* Parent) : QProgressBar(Parent) {}

void TKivoProgress::SetShowMarquee(bool Value) {
  if (Value == FShowMarquee)
    return;
  FShowMarquee = Value;
  if (Value) {
    FMinimum = minimum();
    FMaximum = maximum();
    // An empty range is Qt's busy indicator.
    setRange(0, 0);
  } else {
    setRange(FMinimum, FMaximum);
  }
}

TTitlePanel::TTitlePanel(QWidget* Parent) : QFrame(Parent) { UpdateMargins(); }

void TTitlePanel::UpdateMargins() { setContentsMargins(0, FTitleHeight, 0, 0); }

void TTitlePanel::SetShowCropBorder(bool Value) {
  FShowCropBorder = Value;
  update();
}

void TTitlePanel::SetTitle(const QString& Value) {
  FTitle = Value;
  update();
}

void TTitlePanel::SetTitleColor(TColor Value) {
  FTitleColor = Value;
  update();
}

void TTitlePanel::SetTitleHeight(int Value) {
  if (Value == FTitleHeight)
    return;
  FTitleHeight = Value;
  UpdateMargins();
  update();
}

void TTitlePanel::SetTitleWithTheme(bool Value) {
  FTitleWithTheme = Value;
  update();
}

void TTitlePanel::SetAlignment(Qt::Alignment Value) {
  FAlignment = Value;
  update();
}

void TTitlePanel::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  update();
}

// WCAG's relative luminance and contrast ratio of two colours (1 to 21).
static double Luminance(const QColor& Colour) {
  const auto channel = [](double Value) {
    return Value <= 0.03928 ? Value / 12.92 : std::pow((Value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(Colour.redF()) + 0.7152 * channel(Colour.greenF()) + 0.0722 * channel(Colour.blueF());
}

static double Contrast(const QColor& A, const QColor& B) {
  const double a = Luminance(A), b = Luminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The band's colour, made darker (for a light caption) or lighter (for a dark one) in its own
// hue until the caption reads on it: a light band chosen for the light look would carry the
// dark look's light caption at a contrast of about 1:1.
static TColor ReadableBand(TColor Band, const QColor& Text) {
  constexpr double kReadable = 4.5;
  QColor colour = ToQColor(Band);
  if (Contrast(colour, Text) >= kReadable)
    return Band;
  const bool darken = Luminance(Text) > 0.5;
  const int hue = colour.hslHue(), saturation = colour.hslSaturation();
  for (int lightness = colour.lightness(); lightness >= 0 && lightness <= 255; lightness += darken ? -4 : 4) {
    // Judged as painted: in whole 8-bit channels.
    const TColor shade = FromQColor(QColor::fromHsl(hue, saturation, lightness));
    if (Contrast(ToQColor(shade), Text) >= kReadable)
      return shade;
  }
  return FromQColor(darken ? QColor(Qt::black) : QColor(Qt::white));
}

TColor TTitlePanel::BandColor() const {
  const QColor text = palette().color(QPalette::WindowText);
  // The system style draws panels itself and gives no colour of its own for them.
  if (!FTitleWithTheme || IsSystemStyleActive())
    return ReadableBand(FTitleColor, text);
  const TColor themed = StyleColor(TStyleColor::scPanel);
  return themed == clNone ? ReadableBand(FTitleColor, text) : themed;
}

void TTitlePanel::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  QPainter painter(this);
  const QRect band(0, 0, width(), FTitleHeight);
  painter.fillRect(band, ToQColor(BandColor()));
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::WindowText));
  const QRect text_rect = band.adjusted(kTextMargin, kTextMargin, -kTextMargin, 0);
  painter.drawText(text_rect,
                   int(QStyle::visualAlignment(layoutDirection(), FAlignment)) | Qt::TextSingleLine |
                       Qt::TextExpandTabs,
                   FTitle);
  if (!FShowCropBorder)
    return;
  // The outline's top edge lies one pixel above the client area: only left, right and bottom
  // show.
  painter.setPen(ToQColor(FBorderColor));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(0, FTitleHeight - 1, width() - 1, height() - FTitleHeight));
}

TFixEditButton::TFixEditButton(QWidget* Parent) : QToolButton(Parent) {
  setAutoRaise(true);
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

void TFixEditButton::UpdateGlyph(const TSVGIconCollection* Images, QSize Size) {
  FImages = Images;
  FSize = Size;
  if (!Images) {
    setIcon(QIcon());
    return;
  }
  const std::string* name = &ImageIndex;
  if (!isEnabled() && !DisabledImageIndex.empty())
    name = &DisabledImageIndex;
  else if (isDown() && !PressedImageIndex.empty())
    name = &PressedImageIndex;
  else if (underMouse() && !HotImageIndex.empty())
    name = &HotImageIndex;
  setIconSize(Size);
  setIcon(name->empty() ? QIcon() : QIcon(QPixmap::fromImage(Images->Render(*name, Size))));
}

bool TFixEditButton::event(QEvent* Event) {
  const bool handled = QToolButton::event(Event);
  switch (Event->type()) {
  case QEvent::HoverEnter:
  case QEvent::HoverLeave:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::EnabledChange:
    UpdateGlyph(FImages, FSize);
    break;
  default:
    break;
  }
  return handled;
}

TNewCustomEdit::TNewCustomEdit(QWidget* Parent)
    : QLineEdit(Parent), FLeft(new TFixEditButton(this)), FRight(new TFixEditButton(this)) {
  FLeft->hide();
  FRight->hide();
}

void TNewCustomEdit::SetImages(const TSVGIconCollection* Images) {
  FImages = Images;
  RefreshGlyphs();
  UpdateEditMargins();
}

void TNewCustomEdit::SetButtonVisible(TEditSide Side, bool Visible) {
  (Side == TEditSide::esRight ? FRight : FLeft)->setVisible(Visible);
  UpdateEditMargins();
}

void TNewCustomEdit::SetAllImageIndex(const std::string& Index, TEditSide Side) {
  TFixEditButton* button = Side == TEditSide::esRight ? FRight : FLeft;
  button->ImageIndex = button->DisabledImageIndex = button->HotImageIndex =
      button->PressedImageIndex = Index;
  button->UpdateGlyph(FImages, FImageSize);
}

void TNewCustomEdit::UpdateEditMargins() {
  const int image = FImageSize.width() + 4;
  const int left = FImages && !FLeft->isHidden() ? image : 0;
  const int right = FImages && !FRight->isHidden() ? image : 0;
  setTextMargins(left, 0, right, 0);
  // The placeholder and the text move with the margins.
  setPlaceholderText(placeholderText());
  PlaceButtons();
  update();
}

void TNewCustomEdit::PlaceButtons() {
  const int side = FImageSize.width() + 4;
  // Placed by hand: the buttons lie over the text margins the edit leaves at its two ends; a
  // line edit paints its own text and holds no layout.
  FLeft->setGeometry(0, 0, side, height());
  FRight->setGeometry(width() - side, 0, side, height());
}

void TNewCustomEdit::RefreshGlyphs() {
  for (TFixEditButton* button : {FLeft, FRight})
    if (!button->isHidden())
      button->UpdateGlyph(FImages, FImageSize);
}

void TNewCustomEdit::focusInEvent(QFocusEvent* Event) {
  QLineEdit::focusInEvent(Event);
  if (isReadOnly()) {
    // No caret and no text cursor in a read-only edit.
    setCursor(Qt::ArrowCursor);
    return;
  }
  setCursor(Qt::IBeamCursor);
  // After the click that brought the focus has placed the caret.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus())
      selectAll();
  });
}

// Placed by hand: the buttons follow the edit's ends (see PlaceButtons).
void TNewCustomEdit::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  PlaceButtons();
}

void TNewCustomEdit::changeEvent(QEvent* Event) {
  QLineEdit::changeEvent(Event);
  if (FImages && (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange))
    RefreshGlyphs();
}

} // namespace orv::ui
