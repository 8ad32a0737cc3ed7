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
  EXPECT_EQ(check.failureKind(), InstanceCheckFailure::kNameTakenByOtherObject);
  EXPECT_TRUE(NamedMutexInstanceCheck(PrivateMutexName() + L"-free").failure().empty());
  EXPECT_EQ(NamedMutexInstanceCheck(PrivateMutexName() + L"-free2").failureKind(),
            InstanceCheckFailure::kNone);
}

// A mutex this user may not open, as an instance started as administrator
// holds it for a normal start: told apart from a squatter.
TEST(NamedMutexInstanceCheck, AMutexWeMayNotOpenIsHeldWithHigherRights) {
  const std::wstring name = PrivateMutexName() + L"-denied";
  SECURITY_DESCRIPTOR nobody{};
  ACL empty{};
  ASSERT_TRUE(::InitializeSecurityDescriptor(&nobody, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(::InitializeAcl(&empty, sizeof(empty), ACL_REVISION));
  ASSERT_TRUE(::SetSecurityDescriptorDacl(&nobody, TRUE, &empty, FALSE));
  SECURITY_ATTRIBUTES denied{sizeof(denied), &nobody, FALSE};
  const UniqueKernelHandle holder(::CreateMutexW(&denied, FALSE, name.c_str()));
  ASSERT_TRUE(holder);
  NamedMutexInstanceCheck check(name);
  EXPECT_EQ(check.failureKind(), InstanceCheckFailure::kHeldWithHigherRights);
  EXPECT_FALSE(check.failure().empty());
  EXPECT_FALSE(check.AnotherInstanceRunning());
}

// The box of a refused start names the likely cause in words a user acts on.
TEST(NamedMutexInstanceCheck, ARefusedStartSaysWhy) {
  EXPECT_EQ(RefusedStartMessage(InstanceCheckFailure::kHeldWithHigherRights)
                .rfind(u"Stampix is already running as administrator.", 0),
            0u);
  EXPECT_NE(RefusedStartMessage(InstanceCheckFailure::kNameTakenByOtherObject).find(u"cannot"),
            std::u16string::npos);
  EXPECT_TRUE(RefusedStartMessage(InstanceCheckFailure::kNone).empty());
}

}  // namespace
}  // namespace stampix::win32
