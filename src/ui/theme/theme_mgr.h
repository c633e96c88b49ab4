#pragma once
// TThemeMgr: carries what the style alone does not reach (editor fonts and colours, the
// compare panel's and the tab bars' colours, the icon colour) as theme lists per control
// class, and applies a list to each control of its class, exact class name only, by walking
// the control's Qt properties and its QObject sub-objects along dotted paths. One process-wide
// instance; main thread only.

#include "ui/theme/color_types.h"
#include "ui/theme/theme_item.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <set>
#include <string>
#include <vector>

class QWidget;

namespace orv::ui {

class TSVGIconCollection;

/// The icon colour settings of the manager.
struct TSVGColors {
  TColor LightColor = clDefault;
  TColor DarkColor = clHighlight;
  TStyleFont LightStyle = TStyleFont::sfButtonTextNormal;
  TStyleFont DarkStyle = TStyleFont::sfButtonTextNormal;
  int32_t LightRange = 384;
  bool IsDarkStyle = false;
  bool IsLightStyle = false;
};

class TThemeMgr : public QObject {
  Q_OBJECT
public:
  /// Installs the manager's event filter on the application (the message hook and, under any
  /// style, the creation hook on QEvent::Polish). Main thread, after the QApplication.
  TThemeMgr();
  ~TThemeMgr() override;

  /// The process-wide manager, or nullptr when none exists.
  static TThemeMgr* Instance();
  /// True when no style is active, or the style's window colour has R + G + B above
  /// ALightRange (the sum itself counts as dark).
  static bool IsInLightRange(int ALightRange);

  /// Takes the list over. Registering a list the manager already holds throws "Themes must be
  /// uniquely registered". AControlName is not kept: the list's own class name is.
  void RegisterTheme(const std::string& AControlName, std::unique_ptr<TThemeItem> ATheme);
  /// Throws "Your Svg Collection is nil and cannot be registered" for nullptr.
  void RegisterSVGCollection(TSVGIconCollection* ASVG, int32_t LightRange);
  /// Adds a control that shows icons of the collection (once); it leaves when destroyed.
  void RegisterSVGVirtual(QObject* ASVGVirtual);
  void RegisterSVGColor(TColor AColor, TLook ALook);
  void RegisterSVGColor(TStyleFont AStyle, TLook ALook);
  /// The classes whose controls the style re-themes: each gets a style-changed event when it
  /// is polished under a style other than the system style.
  void RegisterStyleHook(const std::string& AClassName);

  /// Recolours the icon collection for the current look.
  void SetSVGDefaultColor();
  /// True when the active style's name differs from the one the icons were last coloured for.
  bool ThemeChanged() const;
  /// Registers the control (once) and applies its class's list; nullptr is ignored.
  void SetDefaultStyleForControl(QWidget* AControl);
  /// Applies each registered control's list, in registration order.
  void ChangeOfThemeForRegisteredControls();
  /// Applies the list of the control's exact class (nothing when there is none).
  void ApplyTheme(QObject* AControl) const;
  /// Switches the style (system, "Fusion Light", "Fusion Dark") and posts the style-switched
  /// event to every visible window, as the style engine does. False for an unknown name.
  bool SwitchStyle(const std::string& AStyleName);

  const TSVGColors& SVGColors() const { return FSVGColors; }
  const std::string& ThemeName() const { return FThemeName; }
  TSVGIconCollection* SVGCollection() const { return FSVG; }
  /// The registered controls still alive.
  std::vector<QWidget*> RegisteredControls() const;
  const TThemeItem* FindTheme(const std::string& AClassName) const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool IsStyleHooked(const QObject* AObject) const;
  void ApplyThemeProperties(QObject* AObject, const std::string& APrefix, const TThemeItem& AItem,
                            std::set<const QObject*>& AVisited) const;

  std::vector<QPointer<QWidget>> FControlList;
  std::vector<std::unique_ptr<TThemeItem>> FThemeItems;
  TSVGIconCollection* FSVG = nullptr;
  std::vector<QPointer<QObject>> FSVGVirtualItems;
  TSVGColors FSVGColors;
  std::string FThemeName;
  std::vector<std::string> FStyleHooks;
};

/// The unqualified class name of an object ("TSynEdit" for orv::ui::TSynEdit).
std::string ThemeClassName(const QObject* AObject);

} // namespace orv::ui
