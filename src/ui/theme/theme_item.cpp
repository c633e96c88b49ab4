/*
 * Holds the values of one theme list and works out what each means under the style and look of the
 * moment. Registering stores a kind together with an ordinal, literal colour, number or string;
 * nothing is resolved until GetThemeAsInt or GetThemeAsStr is called, so the same list serves
 * again after a style switch. Paths are matched without regard to letter case, and the first match
 * wins.
 */
#include "ui/theme/theme_item.h"

#include "ui/theme/style_colors.h"

#include <algorithm>
#include <cctype>

namespace orv::ui {

bool SameTextIgnoringCase(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           // The sizes are compared first, so std::equal cannot run past the end of B. The casts
           // are needed because std::tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(X)) ==
                  std::tolower(static_cast<unsigned char>(Y));
         });
}

int32_t TThemeColors::GetThemeAsInt() const {
  switch (PropType) {
  case TThemeItemRegType::irtStyleColor:
    return orv::ui::StyleColor(static_cast<TStyleColor>(StyleColor));
  case TThemeItemRegType::irtFontColor:
    return StyleFontColor(static_cast<TStyleFont>(FontStyleColor));
  case TThemeItemRegType::irtSystemColor:
  case TThemeItemRegType::irtSystemDarkColor:
    // The look of the moment decides, not which of the two kinds is stored. A value registered for
    // the light look only therefore yields its default SystemDarkColor, clBlack, in the dark look.
    return IsInLightRange(384) ? SystemColor : SystemDarkColor;
  case TThemeItemRegType::irtNumber:
    return PropNumber;
  case TThemeItemRegType::irtString:
    return -1;
  }
  return -1;
}

std::string TThemeColors::GetThemeAsStr() const {
  return PropType == TThemeItemRegType::irtString ? PropString : std::string();
}

TThemeItem::TThemeItem(std::string AThemeClass, std::string AThemeName)
    : FThemeClass(std::move(AThemeClass)), FThemeName(std::move(AThemeName)) {}

TThemeColors& TThemeItem::Append(const std::string& APropertyName, TThemeItemRegType AType) {
  auto value = std::make_unique<TThemeColors>();
  value->PropertyName = APropertyName;
  value->PropType = AType;
  // Each value has its own allocation, so references returned by the Register methods stay valid
  // while the vector grows. Append does not look for an existing path: a second value under one
  // path is kept, but FindThemeValue returns the first.
  FRegisteredColors.push_back(std::move(value));
  return *FRegisteredColors.back();
}

TThemeColors& TThemeItem::RegisterPropertyColor(const std::string& APropertyName, int32_t AColor,
                                                TThemeItemRegType ARegType) {
  TThemeColors& value = Append(APropertyName, ARegType);
  if (ARegType == TThemeItemRegType::irtStyleColor)
    value.StyleColor = AColor;
  else if (ARegType == TThemeItemRegType::irtFontColor)
    value.FontStyleColor = AColor;
  else
    value.SystemColor = AColor;
  return value;
}

TThemeColors& TThemeItem::RegisterSysPropertyColor(const std::string& APropertyName, TColor AColor,
                                                   TLook ALook) {
  auto found = std::find_if(FRegisteredColors.begin(), FRegisteredColors.end(), [&](const auto& V) {
    return SameTextIgnoringCase(V->PropertyName, APropertyName);
  });
  // Reusing the value is what joins both looks under one path: light 0x008000 and then dark
  // 0x4A9500 end up in one TThemeColors. A value of another kind found under the path becomes a
  // system colour.
  TThemeColors& value = found != FRegisteredColors.end()
                            ? **found
                            : Append(APropertyName, TThemeItemRegType::irtSystemColor);
  if (ALook == TLook::lkDark) {
    value.SystemDarkColor = AColor;
    value.PropType = TThemeItemRegType::irtSystemDarkColor;
  } else {
    value.SystemColor = AColor;
    value.PropType = TThemeItemRegType::irtSystemColor;
  }
  return value;
}

TThemeColors& TThemeItem::RegisterPropertyNumber(const std::string& APropertyName, int32_t ANumber) {
  TThemeColors& value = Append(APropertyName, TThemeItemRegType::irtNumber);
  value.PropNumber = ANumber;
  return value;
}

TThemeColors& TThemeItem::RegisterPropertyString(const std::string& APropertyName,
                                                 std::string AString) {
  TThemeColors& value = Append(APropertyName, TThemeItemRegType::irtString);
  value.PropString = std::move(AString);
  return value;
}

const TThemeColors* TThemeItem::FindThemeValue(const std::string& APropertyName) const {
  for (const auto& value : FRegisteredColors)
    if (SameTextIgnoringCase(value->PropertyName, APropertyName))
      return value.get();
  return nullptr;
}

} // namespace orv::ui
