/*
 * Fills a combo box from a fixed table of colours and keeps each entry's colour as an integer in
 * its item data, so lookups go by value and not by text. Colours outside the table are appended
 * when first selected. A user's choice is emitted as a signal, while a selection made by code
 * stays silent.
 */
#include "ui/theme/color_box.h"

#include "ui/theme/color_layout.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

#include <array>
#include <utility>

namespace orv::ui {

namespace {

// Values hold blue in the high byte and red in the low one: 0x0000FF is Red, and Sky Blue 0xF0CAA6
// is red A6, green CA, blue F0.
constexpr std::array<std::pair<TColor, const char*>, 39> kNamedColors = {{
    // Standard colours
    {0x000000, "Black"}, {0x000080, "Maroon"}, {0x008000, "Green"}, {0x008080, "Olive"},
    {0x800000, "Navy"}, {0x800080, "Purple"}, {0x808000, "Teal"}, {0x808080, "Gray"},
    {0xC0C0C0, "Silver"}, {0x0000FF, "Red"}, {0x00FF00, "Lime"}, {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"}, {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"}, {0xFFFFFF, "White"},
    // Extended colours
    {0xC0DCC0, "Money Green"}, {0xF0CAA6, "Sky Blue"}, {0xF0FBFF, "Cream"}, {0xA4A0A0, "Medium Gray"},
    // System colours
    {clBackground, "Background"}, {clActiveCaption, "Active Caption"}, {clMenu, "Menu"},
    {clWindow, "Window"}, {clMenuText, "Menu Text"}, {clWindowText, "Window Text"},
    {clCaptionText, "Caption Text"}, {clActiveBorder, "Active Border"}, {clHighlight, "Highlight"},
    {clHighlightText, "Highlight Text"}, {clBtnFace, "Button Face"}, {clGrayText, "Gray Text"},
    {clBtnText, "Button Text"}, {clBtnHighlight, "Button Highlight"}, {clInfoText, "Info Text"},
    {clInfoBk, "Info Background"}, {clHotLight, "Hot Light"}, {clMenuHighlight, "Menu Highlight"},
    {clMenuBar, "Menu Bar"},
}};

QIcon Swatch(TColor Color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(ToQColor(Color));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // The outline of a 15 by 11 rectangle covers pixels 0 to 15 and 0 to 11, exactly the pixmap's
  // edge.
  painter.drawRect(0, 0, 15, 11);
  return QIcon(pixmap);
}

} // namespace

TColorBox::TColorBox(QWidget* Parent) : QComboBox(Parent) {
  for (const auto& [color, name] : kNamedColors)
    AddColor(color);
  // Qt sends activated for the user's choices only, so setCurrentIndex does not reach
  // ColorChanged.
  connect(this, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { emit ColorChanged(Selected()); });
}

std::string TColorBox::PrettyName(TColor Color) {
  for (const auto& [color, name] : kNamedColors)
    if (color == Color)
      return name;
  return ColorAsStr(Color);
}

void TColorBox::AddColor(TColor Color) {
  addItem(Swatch(Color), QString::fromStdString(PrettyName(Color)), QVariant(int(Color)));
}

TColor TColorBox::Selected() const {
  const QVariant data = currentData();
  return data.isValid() ? TColor(data.toInt()) : clNone;
}

void TColorBox::SetSelected(TColor Color) {
  int index = findData(QVariant(int(Color)));
  if (index < 0) {
    AddColor(Color);
    index = count() - 1;
  }
  // The earlier blocking state is put back, so a caller that had already blocked the signals keeps
  // them blocked.
  const bool blocked = blockSignals(true);
  setCurrentIndex(index);
  blockSignals(blocked);
}

void TColorBox::RefreshSwatches() {
  for (int i = 0; i < count(); ++i)
    setItemIcon(i, Swatch(TColor(itemData(i).toInt())));
}

void TColorBox::changeEvent(QEvent* Event) {
  // System colours follow the style.
  if (Event->type() == QEvent::PaletteChange)
    RefreshSwatches();
  QComboBox::changeEvent(Event);
}

} // namespace orv::ui
