#pragma once
// What the project editor's source files share: its toast time, its tabs' captions and two
// small helpers.

#include "model/on_completion.h"
#include "project/base_project.h"

#include <array>
#include <string>

namespace orv::ui::edit_project {

inline constexpr int kEditToastMs = 6000;

inline constexpr std::array<const char*, 6> kEditTabCaptions = {
    "&Connection", "&Map && Filter", "Schema &Filter", "Project &Options", "On Comp&letion",
    "&Table Selection"};

/// A caption as the tab bar paints it: the accelerator marks go, "&&" shows one "&".
inline std::string EditShownCaption(const std::string& Caption) {
  std::string out;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&' && i + 1 < Caption.size() && Caption[i + 1] == '&') {
      out += '&';
      ++i;
    } else if (Caption[i] != '&') {
      out += Caption[i];
    }
  }
  return out;
}

inline TOnCompletion* EditOnC(TBaseProject* Project) { return Project ? Project->OnCompletion() : nullptr; }

} // namespace orv::ui::edit_project
