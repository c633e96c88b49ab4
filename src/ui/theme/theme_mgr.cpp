/*
 * Applies theme lists to controls and keeps the icon colour in step with the active style. An
 * event filter on the application sees controls being polished or restyled, registers them, and
 * hands each to ApplyTheme, which finds the list of its class and walks its Qt properties and
 * sub-objects, building dotted paths to look up. SwitchStyle changes the style and posts an event
 * to the visible windows; when that event comes back through the filter, the icons are recoloured
 * and, under the system style, the registered controls are themed again.
 */
#include "ui/theme/theme_mgr.h"

#include "ui/base/window_events.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/svg_icons.h"

#include <QtCore/QMetaProperty>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orv::ui {

namespace {

TThemeMgr* GInstance = nullptr;

/// "[fsItalic, fsBold]" → {"fsItalic", "fsBold"}; "[]" → {}.
std::vector<std::string> SetLiteralNames(std::string Text) {
  std::vector<std::string> names;
  Text.erase(std::remove(Text.begin(), Text.end(), ' '), Text.end());
  // Text without both brackets gives no names, the same result as "[]".
  if (Text.size() < 2 || Text.front() != '[' || Text.back() != ']')
    return names;
  Text = Text.substr(1, Text.size() - 2);
  size_t start = 0;
  while (start < Text.size()) {
    const size_t comma = Text.find(',', start);
    const std::string name = Text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Empty parts are dropped: "[fsBold,,fsItalic]" gives two names.
    if (!name.empty())
      names.push_back(name);
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return names;
}

bool IsIntegerType(int Id) {
  switch (Id) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
    return true;
  default:
    return false;
  }
}

/// The writable property of that name, letter case ignored; an invalid one when none.
QMetaProperty FindProperty(const QObject* Object, const std::string& Name) {
  const QMetaObject* meta = Object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i)
    if (SameTextIgnoringCase(meta->property(i).name(), Name))
      return meta->property(i);
  return {};
}

/// A font as a sub-object: its name, size, style (a set literal) and colour paths.
void ApplyFontPaths(QObject* Object, const QMetaProperty& Property, const std::string& Path,
                    const TThemeItem& Item) {
  // Works on a copy of the font and writes it back once, so paths missing from the list leave
  // their part of the font as it was.
  QFont font = Property.read(Object).value<QFont>();
  bool changed = false;
  if (const TThemeColors* name = Item.FindThemeValue(Path + ".Name")) {
    font.setFamily(QString::fromStdString(name->GetThemeAsStr()));
    changed = true;
  }
  if (const TThemeColors* size = Item.FindThemeValue(Path + ".Size")) {
    // Qt accepts only point sizes above zero, so a zero or negative number keeps the present size.
    // A string value reads as −1 and is passed over too.
    if (const int points = size->GetThemeAsInt(); points > 0)
      font.setPointSize(points);
    changed = true;
  }
  if (const TThemeColors* style = Item.FindThemeValue(Path + ".Style")) {
    const std::vector<std::string> names = SetLiteralNames(style->GetThemeAsStr());
    auto has = [&](const char* Flag) { return std::find(names.begin(), names.end(), Flag) != names.end(); };
    // The literal states the whole style: flags it does not name are switched off, so "[]" gives a
    // plain font.
    font.setBold(has("fsBold"));
    font.setItalic(has("fsItalic"));
    font.setUnderline(has("fsUnderline"));
    font.setStrikeOut(has("fsStrikeOut"));
    changed = true;
  }
  if (changed)
    Property.write(Object, font);
  const TThemeColors* color = Item.FindThemeValue(Path + ".Color");
  if (!color)
    return;
  const QColor text = ToQColor(color->GetThemeAsInt());
  // An object keeps its font's colour beside the font ("fontColor"); a widget in its palette.
  const std::string colour_name = Path.substr(Path.rfind('.') + 1) + "Color";
  // The name comes from the last part of the path: "painter.selectedFont" looks for
  // "selectedFontColor". For a path without a dot, rfind returns npos, and adding 1 wraps to 0,
  // which keeps the whole path. FindProperty does not test for a setter, so that is done here.
  if (const QMetaProperty own = FindProperty(Object, colour_name); own.isValid() && own.isWritable()) {
    own.write(Object, text);
    return;
  }
  // An invalid colour leaves the palette alone. Both roles are set because some widgets draw their
  // text with Text and others with WindowText.
  if (Object->isWidgetType() && text.isValid()) {
    auto* widget = static_cast<QWidget*>(Object);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
  }
}

} // namespace

std::string ThemeClassName(const QObject* AObject) {
  std::string name = AObject->metaObject()->className();
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

TThemeMgr::TThemeMgr() {
  GInstance = this;
  if (QCoreApplication* app = QCoreApplication::instance())
    app->installEventFilter(this);
}

TThemeMgr::~TThemeMgr() {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->removeEventFilter(this);
  // Cleared only by the manager it points to, so destroying an older manager does not hide a newer
  // one.
  if (GInstance == this)
    GInstance = nullptr;
}

TThemeMgr* TThemeMgr::Instance() { return GInstance; }

bool TThemeMgr::IsInLightRange(int ALightRange) { return orv::ui::IsInLightRange(ALightRange); }

void TThemeMgr::RegisterTheme(const std::string&, std::unique_ptr<TThemeItem> ATheme) {
  // Compares addresses, not class names. A second list for the same class is accepted, but
  // FindTheme returns the one registered first.
  for (const auto& item : FThemeItems)
    if (item.get() == ATheme.get())
      throw std::logic_error("Themes must be uniquely registered");
  FThemeItems.push_back(std::move(ATheme));
}

void TThemeMgr::RegisterSVGCollection(TSVGIconCollection* ASVG, int32_t LightRange) {
  if (!ASVG)
    throw std::invalid_argument("Your Svg Collection is nil and cannot be registered");
  // The collection is not owned and must outlive its use here. It is not recoloured by this call;
  // that happens in SetSVGDefaultColor, which also uses the range stored below.
  FSVG = ASVG;
  FSVGColors.LightRange = LightRange;
}

void TThemeMgr::RegisterSVGVirtual(QObject* ASVGVirtual) {
  // Destroyed objects leave null pointers behind, and these are dropped before the search and the
  // append.
  FSVGVirtualItems.erase(std::remove(FSVGVirtualItems.begin(), FSVGVirtualItems.end(), nullptr),
                         FSVGVirtualItems.end());
  if (!ASVGVirtual || std::find(FSVGVirtualItems.begin(), FSVGVirtualItems.end(), ASVGVirtual) !=
                          FSVGVirtualItems.end())
    return;
  FSVGVirtualItems.emplace_back(ASVGVirtual);
}

void TThemeMgr::RegisterSVGColor(TColor AColor, TLook ALook) {
  if (ALook == TLook::lkDark) {
    FSVGColors.DarkColor = AColor;
    // Per look the last registration wins: a literal colour switches the style font off, and the
    // other overload switches it on again.
    FSVGColors.IsDarkStyle = false;
  } else {
    FSVGColors.LightColor = AColor;
    FSVGColors.IsLightStyle = false;
  }
}

void TThemeMgr::RegisterSVGColor(TStyleFont AStyle, TLook ALook) {
  if (ALook == TLook::lkDark) {
    FSVGColors.DarkStyle = AStyle;
    FSVGColors.IsDarkStyle = true;
  } else {
    FSVGColors.LightStyle = AStyle;
    FSVGColors.IsLightStyle = true;
  }
}

void TThemeMgr::RegisterStyleHook(const std::string& AClassName) {
  for (const std::string& hooked : FStyleHooks)
    if (SameTextIgnoringCase(hooked, AClassName))
      return;
  FStyleHooks.push_back(AClassName);
}

void TThemeMgr::SetSVGDefaultColor() {
  const bool light = IsInLightRange(FSVGColors.LightRange);
  TColor anti_alias = 0, icon = 0;
  if (light) {
    anti_alias = 0xC0C0C0;
    icon = FSVGColors.LightColor;
    if (FSVGColors.IsLightStyle) {
      icon = StyleFontColor(FSVGColors.LightStyle);
      // A style font colour of 0 is replaced by a dark grey, in the light look only.
      if (icon == 0)
        icon = 0x5C5C5C;
    }
  } else {
    anti_alias = 0x808080;
    icon = FSVGColors.IsDarkStyle ? StyleFontColor(FSVGColors.DarkStyle) : FSVGColors.DarkColor;
  }
  // System colours must be resolved to real channels before the distance is measured.
  icon = ColorToRGB(icon);
  // Icons must stay visible on a focused button.
  const TColor focused = StyleColor(TStyleColor::scButtonFocused);
  const double distance =
      std::sqrt(std::pow(RedOf(icon) - RedOf(focused), 2) + std::pow(GreenOf(icon) - GreenOf(focused), 2) +
                std::pow(BlueOf(icon) - BlueOf(focused), 2));
  // The distance is the straight line in RGB space. A difference of 51 in each channel gives about
  // 88.3, so the icon turns black or white; 52 gives about 90.1 and the colour stays.
  if (distance < 90)
    icon = light ? clBlack : clWhite;
  // Leaves before FThemeName is updated, so ThemeChanged does not take the style as handled and a
  // later event can still colour a collection registered in the meantime.
  if (!FSVG)
    return;
  FSVG->SetFixedColor(icon);
  FSVG->SetAntiAliasColor(anti_alias);
  FThemeName = ActiveStyleName();
}

bool TThemeMgr::ThemeChanged() const { return ActiveStyleName() != FThemeName; }

void TThemeMgr::SetDefaultStyleForControl(QWidget* AControl) {
  if (!AControl)
    return;
  // Registration happens once, but the list is applied on every call.
  if (std::find(FControlList.begin(), FControlList.end(), AControl) == FControlList.end())
    FControlList.emplace_back(AControl);
  ApplyTheme(AControl);
}

void TThemeMgr::ChangeOfThemeForRegisteredControls() {
  FControlList.erase(std::remove(FControlList.begin(), FControlList.end(), nullptr), FControlList.end());
  // Applying may create widgets, which register themselves: walk a copy.
  const std::vector<QPointer<QWidget>> controls = FControlList;
  for (const QPointer<QWidget>& control : controls)
    if (control)
      ApplyTheme(control);
}

std::vector<QWidget*> TThemeMgr::RegisteredControls() const {
  std::vector<QWidget*> controls;
  for (const QPointer<QWidget>& control : FControlList)
    if (control)
      controls.push_back(control);
  return controls;
}

const TThemeItem* TThemeMgr::FindTheme(const std::string& AClassName) const {
  for (const auto& item : FThemeItems)
    if (SameTextIgnoringCase(item->ThemeClass(), AClassName))
      return item.get();
  return nullptr;
}

void TThemeMgr::ApplyTheme(QObject* AControl) const {
  if (!AControl)
    return;
  const TThemeItem* item = FindTheme(ThemeClassName(AControl));
  if (!item)
    return;
  // Starts with the control itself, so a sub-object that points back to it does not start the walk
  // again.
  std::set<const QObject*> visited{AControl};
  ApplyThemeProperties(AControl, "", *item, visited);
}

void TThemeMgr::ApplyThemeProperties(QObject* AObject, const std::string& APrefix,
                                     const TThemeItem& AItem, std::set<const QObject*>& AVisited) const {
  const QMetaObject* meta = AObject->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    const std::string path = APrefix.empty() ? std::string(property.name()) : APrefix + "." + property.name();
    const QMetaType type = property.metaType();
    // Sub-objects are handled before the test for a setter, since a read-only pointer can still
    // lead to writable properties. For "Painter.TabColor.Border" the walk enters two sub-objects
    // and then looks up the full path.
    if (type.flags() & QMetaType::PointerToQObject) {
      QObject* child = property.read(AObject).value<QObject*>();
      // A control with a list of its own is themed by itself.
      if (!child || AVisited.count(child) || (child->isWidgetType() && FindTheme(ThemeClassName(child))))
        continue;
      // Each sub-object is walked once, under the first path that reaches it, which also ends
      // cycles.
      AVisited.insert(child);
      ApplyThemeProperties(child, path, AItem, AVisited);
      continue;
    }
    if (!property.isWritable())
      continue;
    // A font has several paths below it and none of its own, so it must be handled before the
    // lookup of the plain path.
    if (type.id() == QMetaType::QFont) {
      ApplyFontPaths(AObject, property, path, AItem);
      continue;
    }
    const TThemeColors* value = AItem.FindThemeValue(path);
    if (!value)
      continue;
    // Flag types also answer true to isEnumType, so they are tested first. "[a, b]" becomes "a|b"
    // for keysToValue; one unknown key clears ok and the property keeps its value, while "[]"
    // writes 0.
    if (property.isFlagType()) {
      std::string keys;
      for (const std::string& name : SetLiteralNames(value->GetThemeAsStr()))
        keys += (keys.empty() ? "" : "|") + name;
      bool ok = true;
      const int flags = keys.empty() ? 0 : property.enumerator().keysToValue(keys.c_str(), &ok);
      if (ok)
        property.write(AObject, flags);
    } else if (property.isEnumType() || IsIntegerType(type.id())) {
      // An integer property receives the number as it is, so a colour arrives as a TColor; only
      // QColor properties go through ToQColor.
      property.write(AObject, value->GetThemeAsInt());
    } else if (type.id() == QMetaType::QColor) {
      property.write(AObject, ToQColor(value->GetThemeAsInt()));
    } else if (type.id() == QMetaType::QString) {
      property.write(AObject, QString::fromStdString(value->GetThemeAsStr()));
    }
  }
}

bool TThemeMgr::SwitchStyle(const std::string& AStyleName) {
  if (!ApplyStyle(AStyleName))
    return false;
  // Hidden windows get no event. The posted events reach eventFilter later, after this method has
  // set the new style.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible())
      PostWindowMessage(window, wmCustomStyleChanged);
  return true;
}

bool TThemeMgr::IsStyleHooked(const QObject* AObject) const {
  const std::string name = ThemeClassName(AObject);
  return std::any_of(FStyleHooks.begin(), FStyleHooks.end(),
                     [&](const std::string& Hook) { return SameTextIgnoringCase(Hook, name); });
}

bool TThemeMgr::eventFilter(QObject* Watched, QEvent* Event) {
  const int type = Event->type();
  // A new style reaches a polished control as a style change, not as another polish.
  if ((type == QEvent::Polish || type == QEvent::StyleChange) && Watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(Watched);
    const bool hooked = IsStyleHooked(widget);
    // Under the system style every control registers when it is made; under another style the
    // styled classes take their lists once the style-changed event reaches them.
    if (IsSystemStyleActive())
      SetDefaultStyleForControl(widget);
    else if (hooked)
      PostWindowMessage(widget, wmStyleChanged);
    return false;
  }
  if (type != EventType(wmStyleChanged) && type != EventType(wmCustomStyleChanged))
    return false;
  if (type == EventType(wmStyleChanged) && Watched->isWidgetType() && IsStyleHooked(Watched))
    SetDefaultStyleForControl(static_cast<QWidget*>(Watched));
  // Several windows may bring the same event; once a collection is coloured, the stored name keeps
  // the later ones from repeating the work.
  if (ThemeChanged())
    SetSVGDefaultColor();
  // Under another style this is not needed for hooked classes: their own StyleChange event posts
  // wmStyleChanged above, and that applies their lists.
  if (IsSystemStyleActive())
    ChangeOfThemeForRegisteredControls();
  // The filter only watches; returning false lets the event go on to its receiver.
  return false;
}

} // namespace orv::ui
