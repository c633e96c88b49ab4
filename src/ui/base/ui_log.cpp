/*
 * Writes a message through WriteLogLine and falls back to stderr when that returns false.
 */
#include "ui/base/ui_log.h"

#include "core/log_file.h"

#include <cstdio>

namespace orv::ui {

void LogUiMessage(const std::string& Text) {
  if (!WriteLogLine(Text, /*Close=*/false))
    std::fprintf(stderr, "orvmain: %s\n", Text.c_str());
}

} // namespace orv::ui
