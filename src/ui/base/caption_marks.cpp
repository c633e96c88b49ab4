#include "ui/base/caption_marks.h"

namespace orv::ui {

QString CaptionWithoutMarks(const QString& Caption) {
  QString shown;
  shown.reserve(Caption.size());
  for (qsizetype at = 0; at < Caption.size(); ++at) {
    if (Caption[at] != QLatin1Char('&')) {
      shown += Caption[at];
      continue;
    }
    if (at + 1 < Caption.size() && Caption[at + 1] == QLatin1Char('&')) {
      shown += QLatin1Char('&');
      ++at;
    }
  }
  return shown;
}

std::string SingleAmpersands(std::string Text) {
  for (size_t at = Text.find("&&"); at != std::string::npos; at = Text.find("&&", at + 1))
    Text.erase(at, 1);
  return Text;
}

} // namespace orv::ui
