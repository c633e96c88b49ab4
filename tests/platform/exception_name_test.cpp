// The class name a failure text shows for a caught exception.

#include "platform/exception_name.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace orv::platform {
namespace {

struct EExceptionNameProbe : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(ExceptionNameTest, TheClassComesWithoutItsNamespaces) {
  const EExceptionNameProbe own("x");
  const std::invalid_argument standard("y");
  struct TCase {
    const std::exception& Error;
    const char* Expected;
  };
  const TCase cases[] = {
      {own, "EExceptionNameProbe"},
      {standard, "invalid_argument"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(ExceptionClassName(c.Error), c.Expected);
  }
  // Caught through its base, it is still named as what was thrown.
  try {
    throw EExceptionNameProbe("z");
  } catch (const std::exception& caught) {
    EXPECT_EQ(ExceptionClassName(caught), "EExceptionNameProbe");
  }
}

} // namespace
} // namespace orv::platform
