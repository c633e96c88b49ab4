// Captions with accelerator marks as the window shows them, and texts that only double "&".

#include "ui/base/caption_marks.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(CaptionMarksTest, ACaptionLosesItsMarksAndKeepsItsAmpersands) {
  struct TCase {
    const char* Caption;
    const char* Shown;
  };
  const TCase cases[] = {
      {"&Connection", "Connection"},   {"&Map && Filter", "Map & Filter"},
      {"On Comp&letion", "On Completion"}, {"&&&x", "&x"},
      {"trailing &", "trailing "},     {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(CaptionWithoutMarks(QString::fromUtf8(c.Caption)).toStdString(), c.Shown);
  }
}

TEST(CaptionMarksTest, ATextWithDoubledAmpersandsShowsOneOfEach) {
  struct TCase {
    const char* Text;
    const char* Shown;
  };
  const TCase cases[] = {
      {"Loading Indexes && Constraints", "Loading Indexes & Constraints"},
      {"Loading R&D", "Loading R&D"},
      {"a &&&& b", "a && b"},
      {"&&&", "&&"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(SingleAmpersands(c.Text), c.Shown);
  }
}

} // namespace
} // namespace orv::ui
