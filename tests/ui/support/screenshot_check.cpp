#include "ui/support/screenshot_check.h"

#include <algorithm>
#include <unordered_map>

namespace orv::ui::test {

std::string BlankReason(const QImage& Picture) {
  if (Picture.isNull() || Picture.width() == 0 || Picture.height() == 0)
    return "no picture";
  const QImage image = Picture.convertToFormat(QImage::Format_RGB32);
  // Counted by runs of one colour: a window's picture is mostly long runs, and a count a pixel
  // made the check the largest cost of the screenshot run (unoptimised, under the sanitizers).
  std::unordered_map<QRgb, int> counts;
  QRgb run_colour = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
  int run = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] != run_colour) {
        counts[run_colour] += run;
        run_colour = line[x];
        run = 0;
      }
      ++run;
    }
  }
  counts[run_colour] += run;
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
