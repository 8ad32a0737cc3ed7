#include "platform/win32/named_mutex_instance_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/native_handles.h"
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

// Another program (or user) holding the name as something else: the check
// cannot tell, and does not claim another instance either.
TEST(NamedMutexInstanceCheck, ANameTakenByAnotherKindOfObjectCannotTell) {
  const std::wstring name = PrivateMutexName() + L"-squatted";
  const UniqueKernelHandle squatter(::CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
  ASSERT_TRUE(squatter);
  NamedMutexInstanceCheck check(name);
  EXPECT_FALSE(check.failure().empty());
  EXPECT_FALSE(check.AnotherInstanceRunning());
  EXPECT_TRUE(NamedMutexInstanceCheck(PrivateMutexName() + L"-free").failure().empty());
}

}  // namespace
}  // namespace stampix::win32
