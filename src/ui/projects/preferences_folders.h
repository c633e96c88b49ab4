#pragma once
// The folder texts the preferences window's cards and its checks share.

#include "core/text_compare.h"

#include <string>

namespace orv::ui {

/// The folder trimmed, with one trailing delimiter (none when empty).
inline std::string WithDelimiter(std::string AFolder) {
  AFolder = TrimmedText(AFolder);
  if (!AFolder.empty() && AFolder.back() != '/')
    AFolder += '/';
  return AFolder;
}

} // namespace orv::ui
