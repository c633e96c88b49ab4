#include "ui/support/screenshot_check.h"

#include <algorithm>
#include <unordered_map>

namespace orv::ui::test {

std::string BlankReason(const QImage& Picture) {
  if (Picture.isNull() || Picture.width() == 0 || Picture.height() == 0)
    return "no picture";
  const QImage image = Picture.convertToFormat(QImage::Format_RGB32);
  std::unordered_map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      ++counts[line[x]];
  }
  const int pixels = image.width() * image.height();
  int most = 0;
  for (const auto& [color, count] : counts)
    most = std::max(most, count);
  if (counts.size() < 8)
    return std::to_string(counts.size()) + " colours only";
  if (most * 100 > pixels * 97)
    return "one colour covers " + std::to_string(most * 100 / pixels) + " % of it";
  return {};
}

bool IsBlankPicture(const QImage& Picture) { return !BlankReason(Picture).empty(); }

} // namespace orv::ui::test
