#include "platform/win32/last_error_text.h"

#include <gtest/gtest.h>

namespace stampix::win32 {
namespace {

TEST(FailedCallText, NamesTheCallTheSystemsReasonAndTheNumber) {
  const std::u16string text = FailedCallText(u"CreateWaitableTimerW", ERROR_ACCESS_DENIED);
  ASSERT_EQ(text.rfind(u"CreateWaitableTimerW: ", 0), 0u);
  const std::u16string tail = u" (error 5)";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // The system's own words in between, without their line break.
  const std::u16string reason = text.substr(22, text.size() - 22 - tail.size());
  EXPECT_FALSE(reason.empty());
  EXPECT_NE(reason, u"unknown error");
  EXPECT_EQ(reason.find(u'\n'), std::u16string::npos);
}

TEST(FailedCallText, AnErrorTheSystemHasNoTextForIsStillReported) {
  EXPECT_EQ(FailedCallText(u"X", 0x2FFFFFFF), u"X: unknown error (error 805306367)");
}

}  // namespace
}  // namespace stampix::win32
