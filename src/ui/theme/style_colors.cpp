/*
 * Turns stored system colours and style ordinals into RGB through the application's palette, and
 * switches that palette together with the widget style. The tables name palette roles, not
 * colours, and the palette is read at each lookup, so results follow a switch without any refresh.
 * Both routines that replace the style first save the system's style and palette in one
 * process-wide record, then install the new style, then set the palette. That record has no lock,
 * and widget styles and palettes belong to Qt's GUI thread. Lookups fall back to fixed values when
 * no QApplication exists.
 */
#include "ui/theme/style_colors.h"

#include "ui/theme/qt_colors.h"

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleFactory>

#include <array>

namespace orv::ui {

namespace {

struct TPaletteRole {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

constexpr TPaletteRole Active(QPalette::ColorRole Role) { return {QPalette::Active, Role}; }
constexpr TPaletteRole Disabled(QPalette::ColorRole Role) { return {QPalette::Disabled, Role}; }

// The one table from the stored colours to the palette: system colours by index, then the
// style's control colours and text colours by ordinal.
constexpr std::array<TPaletteRole, 31> kSystemColorRoles = {
    Active(QPalette::Button),          // scroll bar
    Active(QPalette::Window),          // background
    Active(QPalette::Highlight),       // active caption
    Active(QPalette::Mid),             // inactive caption
    Active(QPalette::Window),          // menu
    Active(QPalette::Base),            // window
    Active(QPalette::Shadow),          // window frame
    Active(QPalette::WindowText),      // menu text
    Active(QPalette::Text),            // window text
    Active(QPalette::HighlightedText), // caption text
    Active(QPalette::Mid),             // active border
    Active(QPalette::Midlight),        // inactive border
    Active(QPalette::Dark),            // application work space
    Active(QPalette::Highlight),       // highlight
    Active(QPalette::HighlightedText), // highlight text
    Active(QPalette::Button),          // button face
    Active(QPalette::Dark),            // button shadow
    Disabled(QPalette::Text),          // grey text
    Active(QPalette::ButtonText),      // button text
    Disabled(QPalette::WindowText),    // inactive caption text
    Active(QPalette::Light),           // button highlight
    Active(QPalette::Shadow),          // 3D dark shadow
    Active(QPalette::Midlight),        // 3D light
    Active(QPalette::ToolTipText),     // info text
    Active(QPalette::ToolTipBase),     // info background
    Active(QPalette::Window),          // (unused index)
    Active(QPalette::Link),            // hot light
    Active(QPalette::Highlight),       // gradient active caption
    Active(QPalette::Mid),             // gradient inactive caption
    Active(QPalette::Highlight),       // menu highlight
    Active(QPalette::Window),          // menu bar
};

// Entries follow the order of TStyleColor, so a new enumerator needs its entry at the same
// position; a missing one would still compile and leave a zeroed role at the end. Ordinal 10,
// scComboBox, reads Base, and the last, scWindow, reads Base too, not Window.
constexpr std::array<TPaletteRole, kStyleColorCount> kStyleColorRoles = {
    Active(QPalette::Mid),       Disabled(QPalette::Button), Active(QPalette::Button),
    Active(QPalette::Midlight),  Active(QPalette::Button),   Active(QPalette::Mid),
    Active(QPalette::Window),    Active(QPalette::Window),   Active(QPalette::Window),
    Active(QPalette::Window),    Active(QPalette::Base),     Disabled(QPalette::Base),
    Active(QPalette::Base),      Disabled(QPalette::Base),   Active(QPalette::Base),
    Active(QPalette::Window),    Active(QPalette::Window),   Active(QPalette::Window),
    Active(QPalette::ToolTipBase), Active(QPalette::ToolTipBase), Active(QPalette::Base),
    Disabled(QPalette::Base),    Active(QPalette::Base),     Active(QPalette::Window),
    Disabled(QPalette::Window),  Active(QPalette::Window),   Active(QPalette::Window),
    Active(QPalette::Window),    Active(QPalette::Base),     Active(QPalette::Base),
};

// Indexed by TStyleFont under the same rule of matching order.
constexpr std::array<TPaletteRole, kStyleFontCount> kStyleFontRoles = {
    Disabled(QPalette::ButtonText), Active(QPalette::ButtonText), Active(QPalette::ButtonText),
    Active(QPalette::ButtonText),   Active(QPalette::ButtonText), Disabled(QPalette::WindowText),
    Active(QPalette::WindowText),   Disabled(QPalette::Text),     Active(QPalette::Text),
    Active(QPalette::Text),         Active(QPalette::Text),       Active(QPalette::HighlightedText),
    Disabled(QPalette::Text),       Active(QPalette::Text),       Active(QPalette::Text),
    Active(QPalette::Text),         Active(QPalette::HighlightedText), Disabled(QPalette::WindowText),
    Active(QPalette::HighlightedText), Active(QPalette::WindowText), Active(QPalette::HighlightedText),
    Disabled(QPalette::WindowText), Active(QPalette::WindowText), Disabled(QPalette::WindowText),
    Active(QPalette::WindowText),   Disabled(QPalette::WindowText), Active(QPalette::WindowText),
    Active(QPalette::WindowText),   Disabled(QPalette::WindowText), Active(QPalette::WindowText),
    Active(QPalette::WindowText),   Active(QPalette::WindowText), Active(QPalette::Text),
    Active(QPalette::WindowText),   Disabled(QPalette::WindowText),
};

// The desktop's light defaults, for colours asked before any application exists.
constexpr std::array<TColor, 31> kDefaultSystemColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

// The process's style state: the system style's name and palette, kept at the first switch.
struct TStyleState {
  // Stays true once set, so a later switch cannot overwrite the saved system palette with a Fusion
  // one.
  bool Captured = false;
  QString SystemStyle;
  QPalette SystemPalette;
  std::string Active = kSystemStyleName;
};

TStyleState& StyleState() {
  static TStyleState state;
  return state;
}

/// Every style of the window: the chosen one, with the program's hint delays.
class TLarchStyle : public QProxyStyle {
public:
  // The proxy takes ownership of ABase. Given null, as when the factory does not know a name,
  // QProxyStyle falls back to the default native style.
  explicit TLarchStyle(QStyle* ABase) : QProxyStyle(ABase) {}
  int styleHint(StyleHint AHint, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* AReturn) const override {
    if (AHint == SH_ToolTip_WakeUpDelay)
      return kHintPauseMs;
    if (AHint == SH_ToolTip_FallAsleepDelay)
      return kHintShortPauseMs;
    return QProxyStyle::styleHint(AHint, AOption, AWidget, AReturn);
  }
};

/// The style's own name, under the hint delays too.
QString BaseStyleName(const QStyle* AStyle) {
  // The name goes back to QStyleFactory::create later, so it has to be that of the style beneath
  // the proxy, not of the wrapper.
  if (const auto* proxy = dynamic_cast<const QProxyStyle*>(AStyle); proxy && proxy->baseStyle())
    return proxy->baseStyle()->name();
  return AStyle ? AStyle->name() : QString();
}

/// Sets the style with the hint delays; the palette is the caller's to set after.
void SetLarchStyle(QStyle* ABase) { QApplication::setStyle(new TLarchStyle(ABase)); }

// Must run before the style is first replaced, because it reads whatever style and palette are
// current. Later calls do nothing.
void CaptureSystemStyle() {
  TStyleState& state = StyleState();
  if (state.Captured)
    return;
  state.Captured = true;
  state.SystemStyle = BaseStyleName(QApplication::style());
  state.SystemPalette = QApplication::palette();
}

QPalette FusionDarkPalette() {
  QPalette palette;
  // Active and Inactive get the same colour, so a window keeps its look when it loses focus. Only
  // Disabled differs: Text is 220 normally and 127 when disabled, and the latter is what
  // clGrayText resolves to.
  auto set = [&](QPalette::ColorRole Role, QColor Normal, QColor Off) {
    palette.setColor(QPalette::Active, Role, Normal);
    palette.setColor(QPalette::Inactive, Role, Normal);
    palette.setColor(QPalette::Disabled, Role, Off);
  };
  set(QPalette::Window, QColor(53, 53, 53), QColor(53, 53, 53));
  set(QPalette::WindowText, QColor(220, 220, 220), QColor(127, 127, 127));
  set(QPalette::Base, QColor(35, 35, 35), QColor(45, 45, 45));
  set(QPalette::AlternateBase, QColor(45, 45, 45), QColor(45, 45, 45));
  set(QPalette::ToolTipBase, QColor(64, 64, 64), QColor(64, 64, 64));
  set(QPalette::ToolTipText, QColor(230, 230, 230), QColor(127, 127, 127));
  set(QPalette::PlaceholderText, QColor(140, 140, 140), QColor(100, 100, 100));
  set(QPalette::Text, QColor(220, 220, 220), QColor(127, 127, 127));
  set(QPalette::Button, QColor(53, 53, 53), QColor(53, 53, 53));
  set(QPalette::ButtonText, QColor(220, 220, 220), QColor(127, 127, 127));
  set(QPalette::BrightText, QColor(255, 80, 80), QColor(255, 80, 80));
  set(QPalette::Light, QColor(80, 80, 80), QColor(80, 80, 80));
  set(QPalette::Midlight, QColor(66, 66, 66), QColor(66, 66, 66));
  set(QPalette::Mid, QColor(44, 44, 44), QColor(44, 44, 44));
  set(QPalette::Dark, QColor(30, 30, 30), QColor(30, 30, 30));
  set(QPalette::Shadow, QColor(20, 20, 20), QColor(20, 20, 20));
  set(QPalette::Link, QColor(86, 156, 255), QColor(86, 156, 255));
  set(QPalette::LinkVisited, QColor(160, 120, 255), QColor(160, 120, 255));
  set(QPalette::Highlight, QColor(42, 130, 218), QColor(80, 80, 80));
  set(QPalette::HighlightedText, QColor(255, 255, 255), QColor(127, 127, 127));
  return palette;
}

// Needs a running QApplication; the callers below check for one first. Alpha is dropped, as TColor
// has no place for it.
TColor PaletteColor(TPaletteRole Role) {
  return FromQColor(QApplication::palette().color(Role.Group, Role.Role));
}

} // namespace

// ApplyStyle accepts exactly these names, so a new style has to be added in both places.
std::vector<std::string> StyleNames() {
  return {kSystemStyleName, kFusionLightStyleName, kFusionDarkStyleName};
}

bool ApplyStyle(const std::string& Name) {
  // The cast also fails for a plain QCoreApplication, which has neither widget style nor palette.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return false;
  CaptureSystemStyle();
  TStyleState& state = StyleState();
  // Named first: the controls hear of the switch while it runs.
  if (Name == kSystemStyleName) {
    state.Active = Name;
    SetLarchStyle(QStyleFactory::create(state.SystemStyle));
    // The palette comes after the style, because changing the style can reset the application's
    // palette.
    QApplication::setPalette(state.SystemPalette);
  } else if (Name == kFusionLightStyleName || Name == kFusionDarkStyleName) {
    QStyle* fusion = QStyleFactory::create("Fusion");
    // Checked before Active is assigned, so a failure leaves both the name and the running style
    // as they were.
    if (!fusion)
      return false;
    const QPalette palette =
        Name == kFusionDarkStyleName ? FusionDarkPalette() : fusion->standardPalette();
    state.Active = Name;
    SetLarchStyle(fusion);
    QApplication::setPalette(palette);
  } else {
    return false;
  }
  return true;
}

void EnsureHintDelays() {
  // A style that is already wrapped is left alone, so repeated calls do not rebuild it.
  // TLarchStyle has no Q_OBJECT macro, hence dynamic_cast rather than qobject_cast.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
      dynamic_cast<TLarchStyle*>(QApplication::style()))
    return;
  CaptureSystemStyle();
  // The running style again, under the delays; its colours stay as they are.
  const QPalette palette = QApplication::palette();
  // Creates a fresh instance by name instead of wrapping the running one, since QApplication
  // deletes its old style when a new one is set.
  SetLarchStyle(QStyleFactory::create(BaseStyleName(QApplication::style())));
  QApplication::setPalette(palette);
}

std::string ActiveStyleName() {
  // Any application object is enough here, as only the recorded name is read; the colour lookups
  // need a QApplication.
  if (!QCoreApplication::instance())
    return {};
  return StyleState().Active;
}

bool IsSystemStyleActive() { return StyleState().Active == kSystemStyleName; }

bool IsInLightRange(int ALightRange) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return true;
  // This measures the palette's Base colour, to which scWindow maps. Under Fusion Dark that is 35
  // + 35 + 35 = 105, so the result is true only for an ALightRange below 105.
  const TColor window = StyleColor(TStyleColor::scWindow);
  return RedOf(window) + GreenOf(window) + BlueOf(window) > ALightRange;
}

TColor ColorToRGB(TColor C) {
  // clNone needs its own test: masking 0x1FFFFFFF to its low 24 bits would give white instead of
  // black.
  if (!IsSystemColor(C))
    return C == clNone || C == clDefault ? clBlack : (C & 0xFFFFFF);
  const int index = SystemColorIndex(C);
  // The index is a low byte, 0 to 255, while the table has 31 entries; index 32, for one, gives
  // black. The default table has the same length, so this check covers both.
  if (index >= int(kSystemColorRoles.size()))
    return clBlack;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return kDefaultSystemColors[index];
  return PaletteColor(kSystemColorRoles[index]);
}

TColor StyleColor(TStyleColor Color) {
  // The enum value may be a cast stored ordinal, so its range is checked before it indexes the
  // table.
  const int index = int(Color);
  if (index < 0 || index >= kStyleColorCount)
    return clBlack;
  // Without an application the window is white and every other valid style colour is the default
  // button face, entry 15.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return Color == TStyleColor::scWindow ? clWhite : kDefaultSystemColors[15];
  return PaletteColor(kStyleColorRoles[index]);
}

TColor StyleFontColor(TStyleFont Font) {
  const int index = int(Font);
  if (index < 0 || index >= kStyleFontCount ||
      !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return clBlack;
  return PaletteColor(kStyleFontRoles[index]);
}

std::optional<TColor> StyleElementFill(TTabSetElement Element) {
  if (IsSystemStyleActive() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return std::nullopt;
  switch (Element) {
  case TTabSetElement::tbsBackground:
    return PaletteColor(Active(QPalette::Window));
  case TTabSetElement::tbsTabSelected:
    return PaletteColor(Active(QPalette::Base));
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // when a new element is not handled.
  return std::nullopt;
}

} // namespace orv::ui
