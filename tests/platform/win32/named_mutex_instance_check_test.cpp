#include "platform/win32/named_mutex_instance_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/windows_api.h"

namespace stampix::win32 {
namespace {

std::wstring PrivateMutexName() {
  return L"Local\\Quillon.StampixTest-" + std::to_wstring(::GetCurrentProcessId());
}

TEST(NamedMutexInstanceCheck, TheFirstHolderRunsAloneUntilItEnds) {
  const std::wstring name = PrivateMutexName();
  std::optional<NamedMutexInstanceCheck> first(std::in_place, name);
  EXPECT_FALSE(first->AnotherInstanceRunning());
  {
    NamedMutexInstanceCheck second(name);
    EXPECT_TRUE(second.AnotherInstanceRunning());
  }
  // The second check held nothing of its own: the first still counts.
  EXPECT_TRUE(NamedMutexInstanceCheck(name).AnotherInstanceRunning());
  first.reset();
  EXPECT_FALSE(NamedMutexInstanceCheck(name).AnotherInstanceRunning());
}

}  // namespace
}  // namespace stampix::win32
