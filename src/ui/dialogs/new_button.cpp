/*
 * A push button that leaves only its bevel and focus frame to the style and paints caption and
 * image itself. The setters store a value and ask for a repaint; paintEvent then gets the image's
 * place from ImageRect and lets DrawImage choose the picture, which ImageState and HotImageColor
 * tint while the button is hot or pressed. ContentWidth and ResizeToFit size the button from the
 * same fields, and only when called. ResizeButton does a similar job for other buttons.
 */
#include "ui/dialogs/new_button.h"

#include "ui/base/caption_marks.h"
#include "ui/theme/color_procs.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>

#include <algorithm>
#include <cmath>

namespace orv::ui {

TNewButton::TNewButton(QWidget* Parent) : QPushButton(Parent) {
  // Hot tracking: the image is recoloured while the mouse is over the button.
  setAttribute(Qt::WA_Hover);
}

TNewButton::TNewButton(const QString& Caption, QWidget* Parent) : TNewButton(Parent) {
  setText(Caption);
}

void TNewButton::SetShowCaption(bool Value) {
  // Repaints without resizing; a caller that wants the width to follow calls ResizeToFit.
  FShowCaption = Value;
  update();
}

void TNewButton::SetShowFrame(bool Value) {
  FShowFrame = Value;
  update();
}

void TNewButton::SetImages(const TSVGIconCollection* Images) {
  // Only the pointer is kept, so the collection must outlive the button or be replaced first.
  // While it is set, it takes precedence over the glyph.
  FImages = Images;
  update();
}

void TNewButton::SetImageIndex(const std::string& Name) {
  FImageIndex = Name;
  update();
}

void TNewButton::SetDisabledIndex(const std::string& Name) {
  FDisabledIndex = Name;
  update();
}

void TNewButton::SetGlyph(const QPixmap& Glyph) {
  FGlyph = Glyph;
  update();
}

void TNewButton::SetImageSize(QSize Size) {
  FImageSize = Size;
  update();
}

QString TNewButton::PlainCaption() const { return CaptionWithoutMarks(text()); }

int TNewButton::CaptionWidth() const { return fontMetrics().horizontalAdvance(PlainCaption()); }

// With a 16 pixel image, spacing 4, a caption of 40, margin 8 and a frame, the sum is 16 + 4 + 60
// + 8 + 2 = 90. With the caption hidden it is 16 + 8 + 2 = 26.
int TNewButton::ContentWidth() const {
  int content = 0;
  if (FImages)
    content += FImageSize.width() + (FShowCaption ? FSpacing : 0);
  // A hidden caption adds nothing: sizing from the current width would grow the button on
  // every call.
  if (FShowCaption)
    content += static_cast<int>(std::trunc(CaptionWidth() * 1.5));
  content += FMargin;
  if (FShowFrame || FShowFocusRect)
    content += 2;
  return content;
}

void TNewButton::ResizeToFit() {
  // The button only grows: content of 90 widens a button of 75 to 90 and leaves one of 120 alone.
  resize(std::max(ContentWidth(), width()), height());
  update();
}

void TNewButton::ResizeButton(QAbstractButton* Button) {
  if (!Button)
    return;
  const QString caption = Button->text();
  // A button without a caption starts from its present width. A caption of 50 with a 16 pixel icon
  // and margins of 3 on both sides gives 50 + 20 + 6 = 76.
  int new_width = caption.isEmpty() ? Button->width()
                                    : Button->fontMetrics().horizontalAdvance(caption);
  if (!Button->icon().isNull())
    new_width += Button->iconSize().width() + 4;
  const QMargins margins = Button->contentsMargins();
  new_width += margins.left() + margins.right();
  // Placed by hand: a button outside any layout takes its caption's width (in a layout its
  // size hint does the same).
  Button->resize(new_width, Button->height());
}

// Shifts the image colour away from the brightness of what lies behind it: darker on a light
// ground, lighter on a dark one.
TColor TNewButton::HotImageColor(TColor FixedColor, TButtonImageState State, bool Themed,
                                 TColor HighlightColor) {
  if (Themed) {
    // The ground is the theme's button colour for the very state being drawn, so hot and pressed
    // may shift in opposite directions.
    const TStyleColor element = State == TButtonImageState::bsPressed ? TStyleColor::scButtonPressed
                                : State == TButtonImageState::bsHot   ? TStyleColor::scButtonHot
                                                                      : TStyleColor::scButtonNormal;
    // Replaced before the shift, so that under a theme the result does not start from the
    // clHighlight constant.
    if (FixedColor == clHighlight)
      FixedColor = 0xD77800;
    return IsLightColor(StyleColor(element), 150) ? DarkenColor(FixedColor, 25)
                                                   : RaiseLuminance(FixedColor, 75);
  }
  // Without a theme the highlight colour is the ground to judge by, and State plays no part.
  return IsBrightColor(HighlightColor) ? DarkenColor(FixedColor, 25) : RaiseLuminance(FixedColor, 75);
}

TButtonImageState TNewButton::ImageState() const {
  // Pressed wins over hot, and a checked button counts as pressed wherever the mouse is.
  if (isDown() || isChecked())
    return TButtonImageState::bsPressed;
  if (underMouse())
    return TButtonImageState::bsHot;
  return TButtonImageState::bsNormal;
}

// An empty rectangle means no image, which paintEvent relies on. With a collection set, the space
// is kept even when no image name is given.
QRect TNewButton::ImageRect() const {
  const bool has_image = FImages ? true : !FGlyph.isNull();
  if (!has_image)
    return {};
  // The glyph is measured in logical pixels, so a high-density pixmap takes the same space as an
  // ordinary one.
  const QSize size = FImages ? FImageSize : FGlyph.deviceIndependentSize().toSize();
  const QRect client = rect();
  if (!FShowCaption || text().isEmpty()) {
    QRect centred(QPoint(0, 0), size);
    centred.moveCenter(client.center());
    return centred;
  }
  // Image left of the caption, the two centred together.
  const int group = size.width() + FSpacing + CaptionWidth();
  // In a width of 100, a 16 pixel image, spacing 4 and a caption of 40 form a group of 60 that
  // starts at 20. In a width of 60 the start would be 0, and a margin of 8 raises it to 4.
  const int left = std::max(FMargin / 2, (client.width() - group) / 2);
  return QRect(QPoint(left, (client.height() - size.height()) / 2), size);
}

void TNewButton::DrawImage(QPainter& Painter, const QRect& Rect) const {
  if (!FImages) {
    if (!FGlyph.isNull())
      Painter.drawPixmap(Rect, FGlyph);
    return;
  }
  // A disabled button without an image of its own for that state goes on to the greyed normal
  // image at the end.
  if (!isEnabled() && !FDisabledIndex.empty()) {
    Painter.drawImage(Rect, FImages->Render(FDisabledIndex, Rect.size()));
    return;
  }
  if (FImageIndex.empty())
    return;
  const TButtonImageState state = ImageState();
  // Recolouring needs an image the collection knows and can supply as a coloured SVG; any other is
  // drawn as it is, even under the mouse.
  if (state != TButtonImageState::bsNormal && isEnabled() && FImages->Has(FImageIndex) &&
      !FImages->ColoredSvg(FImageIndex, clDefault).empty()) {
    // The theme branch is taken only when the button follows themes and a style other than the
    // system's is active.
    const TColor color = HotImageColor(FImages->FixedColor(), state,
                                       FThemeAware && !IsSystemStyleActive(), FHighlightColor);
    Painter.drawImage(Rect, FImages->Render(FImageIndex, Rect.size(), color));
    return;
  }
  QImage image = FImages->Render(FImageIndex, Rect.size());
  // QIcon derives the disabled look from the normal image.
  if (!isEnabled())
    image = QIcon(QPixmap::fromImage(image)).pixmap(Rect.size(), QIcon::Disabled).toImage();
  Painter.drawImage(Rect, image);
}

void TNewButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style receives neither text nor icon, because both are drawn below from the button's own
  // fields.
  option.text.clear();
  option.icon = QIcon();
  if (!FShowFrame)
    option.features |= QStyleOptionButton::Flat;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect image_rect = ImageRect();
  if (FShowCaption && !text().isEmpty()) {
    QRect caption_rect = rect().adjusted(FMargin / 2, 0, -FMargin / 2, 0);
    if (!image_rect.isEmpty())
      caption_rect.setLeft(image_rect.right() + 1 + FSpacing);
    const Qt::Alignment align =
        QStyle::visualAlignment(layoutDirection(), (image_rect.isEmpty() ? Qt::AlignHCenter : Qt::AlignLeft) |
                                                       Qt::AlignVCenter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(caption_rect, int(align) | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextShowMnemonic,
                     text());
  }
  if (!image_rect.isEmpty())
    DrawImage(painter, image_rect);
  // Drawn last, so that the image and caption do not cover it.
  if (FShowFocusRect && hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool TNewButton::event(QEvent* Event) {
  switch (Event->type()) {
  case QEvent::HoverEnter:
  case QEvent::HoverLeave:
    // ImageState reads the mouse position only while painting, so entering and leaving must each
    // cause a repaint. The event still goes on to QPushButton.
    update();
    break;
  default:
    break;
  }
  return QPushButton::event(Event);
}

} // namespace orv::ui
