#include "ui/schema/schema_view_panel_rules.h"

#include "core/text_compare.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace orv::ui {

static bool IsPlainGroupEntry(const std::string& Entry) { return Entry.rfind(kGroupPlainMark, 0) == 0; }

TGroupRowKind GroupRowKind(const std::vector<std::string>* List, int Row) {
  if (!List || Row < 0 || static_cast<size_t>(Row) >= List->size())
    return TGroupRowKind::grkMissing;
  if (Row == 0)
    return TGroupRowKind::grkHeading;
  return IsPlainGroupEntry((*List)[Row]) ? TGroupRowKind::grkPlain : TGroupRowKind::grkObject;
}

std::string GroupRowText(const std::vector<std::string>* List, int Row) {
  switch (GroupRowKind(List, Row)) {
  case TGroupRowKind::grkMissing:
    return kGroupRowMissing;
  case TGroupRowKind::grkHeading:
    if (List->size() > 1)
      return fmt::format("{} - {}", List->front(), List->size() - 1);
    return fmt::format("Schema: {}", List->front());
  case TGroupRowKind::grkPlain:
    return (*List)[Row].substr(2);
  case TGroupRowKind::grkObject:
    return (*List)[Row];
  }
  return kGroupRowMissing;
}

int SInfoSettingsHeight(int ClientHeight) { return std::min(std::max(ClientHeight, 0) * 90 / 100, 680); }

int SInfoSettingsWidth(int ClientWidth) {
  constexpr int kWidest = 760;
  constexpr int kNarrowest = 520;
  if (ClientWidth <= 0)
    return kWidest;
  return std::clamp(ClientWidth * 60 / 100, kNarrowest, kWidest);
}

int SInfoOwnerHeight(int SettingsHeight) { return static_cast<int>(std::lround(SettingsHeight * 0.3)); }

std::string ProposedViewFilterName(const std::string& Chosen, const std::string& ProjectName) {
  const std::string name = std::filesystem::path(Chosen).filename().string();
  if (!name.empty() && UpperCaseAscii(name).rfind("DVF", 0) == 0)
    return Chosen;
  return fmt::format("DVF_{}.xml", ProjectName);
}

} // namespace orv::ui
