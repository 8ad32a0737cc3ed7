#include "platform/win32/win32_window_text.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/window_handle.h"
#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

TEST(WindowHandleConversion, SignExtendsAndComesBack) {
  const struct {
    WindowHandle handle;
    std::uintptr_t pointer;
  } cases[] = {
      {0, 0},
      {0x0001002Au, 0x0001002Au},
      {0x7FFFFFFFu, 0x7FFFFFFFu},
      {0x80000000u, static_cast<std::uintptr_t>(0xFFFFFFFF80000000ull)},
      {0xFFFFFFFEu, static_cast<std::uintptr_t>(0xFFFFFFFFFFFFFFFEull)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    // Bit 31 decides the upper half: 0x80000000 becomes 0xFFFFFFFF80000000, while 0x7FFFFFFF stays
    // as it is. Where pointers have 32 bits, the casts in the table cut the expectation down to
    // match.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ToHwnd(c.handle)), c.pointer);
    EXPECT_EQ(FromHwnd(ToHwnd(c.handle)), c.handle);
  }
}

TEST(WindowIdentityPacking, ProcessHighThreadLow) {
  const struct {
    DWORD process;
    DWORD thread;
    std::uint64_t packed;
  } cases[] = {
      {0x20, 0x24, 0x0000002000000024ull},
      {0xFFFFFFFF, 0x1, 0xFFFFFFFF00000001ull},
      {0x1, 0xFFFFFFFF, 0x00000001FFFFFFFFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packed);
    // Process 0x20 and thread 0x24 give 0x20 shifted left by 32 bits, plus 0x24. The rows with all
    // bits set show that neither half spills into the other.
    EXPECT_EQ(PackWindowIdentity(c.process, c.thread), c.packed);
  }
  // Same process, another thread: another identity.
  EXPECT_NE(PackWindowIdentity(0x20, 0x24), PackWindowIdentity(0x20, 0x28));
}

// Wine has no integrity levels, so UIPI's refusal is shown here from the
// values the system reports for it.
TEST(Win32WindowText, SentTextOutcomeTellsRefusalFromFailure) {
  using enum WriteOutcome;
  struct Case {
    const char* name;
    bool delivered;
    bool accepted;
    unsigned long lastError;
    bool windowExists;
    WriteOutcome outcome;
  };
  const Case cases[] = {
      {"taken", true, true, ERROR_SUCCESS, true, kWritten},
      {"answered FALSE", true, false, ERROR_SUCCESS, true, kRefused},
      {"UIPI", false, false, ERROR_ACCESS_DENIED, true, kAccessDenied},
      {"busy program", false, false, ERROR_TIMEOUT, true, kNotWritten},
      {"closed meanwhile", false, false, ERROR_INVALID_WINDOW_HANDLE, false, kWindowGone},
      {"other failure, window there", false, false, ERROR_NOT_ENOUGH_MEMORY, true, kNotWritten},
      {"other failure, window gone", false, false, ERROR_NOT_ENOUGH_MEMORY, false, kWindowGone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SentTextOutcome(c.delivered, c.accepted, c.lastError, c.windowExists), c.outcome);
  }
}

TEST(Win32WindowText, HandlesThatNameNoWindowReadEmptyAndRefuseWrites) {
  Win32WindowText text;
  // 0 and a handle value no window has been given in this fresh process.
  for (const WindowHandle handle : {WindowHandle{0}, WindowHandle{0x7FFF0FF0u}}) {
    SCOPED_TRACE(handle);
    ASSERT_FALSE(handle != 0 && ::IsWindow(ToHwnd(handle)));
    EXPECT_EQ(text.GetWindowTextLength(handle), 0);
    EXPECT_EQ(text.GetWindowText(handle, 100), u"");
    EXPECT_EQ(text.SetWindowText(handle, u"stamp"), WriteOutcome::kWindowGone);
    EXPECT_EQ(text.WindowIdentity(handle), 0u);
  }
}

}  // namespace
}  // namespace stampix::win32
