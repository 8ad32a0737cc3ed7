/*
 * Checks which program name a window gets, against a real Xvfb server. A second client owns the
 * window and sets most of its properties. The class in WM_CLASS counts first, then the process
 * behind the window's pid, and with neither the name is empty. Requests travel over two
 * connections, so the helpers wait for the server before a lookup. The last test splits WM_CLASS
 * values without a server.
 */
#include "platform/x11/x11_program_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>

#include "platform/x11/xcb_reply.h"
#include "tests/platform/x11/other_client.h"
#include "tests/platform/x11/xvfb_server.h"

namespace stampix {
namespace {

using testing::OtherClient;
using testing::XvfbServer;

// The kernel cuts this name to 15 characters, so the file name of the test binary could differ
// from what a lookup by pid finds.
std::string OwnProcessName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

class X11ProgramNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    display_ = X11Display::Open(server_.display().c_str());
    ASSERT_NE(display_, nullptr);
    other_ = std::make_unique<OtherClient>(server_.display());
    ASSERT_TRUE(other_->connected());
    names_ = std::make_unique<X11ProgramNames>(*display_);
    window_ = other_->CreateWindow();
  }

  // Goes out on the connection of display_, which other_->Sync() does not cover, hence its own
  // round trip at the end.
  void SetPid(std::uint32_t pid) {
    xcb_change_property(display_->connection(), XCB_PROP_MODE_REPLACE, window_,
                        display_->atoms().netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    // A reply proves the server has handled the change.
    XcbPtr<xcb_get_input_focus_reply_t> reply{xcb_get_input_focus_reply(
        display_->connection(), xcb_get_input_focus(display_->connection()), nullptr)};
  }
  void SetMachine(const std::string& host) {
    other_->SetProperty(window_, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
  }
  std::u16string ProgramOfWindow() {
    other_->Sync();
    return names_->ProgramOf(window_);
  }

  // Members are destroyed in reverse order: names_ goes before the display it was built on, and
  // the server goes last.
  XvfbServer server_;
  std::unique_ptr<X11Display> display_;
  std::unique_ptr<OtherClient> other_;
  std::unique_ptr<X11ProgramNames> names_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

TEST_F(X11ProgramNamesTest, ClassPartOfWmClassNamesTheProgram) {
  // The length 8 keeps both NULs. A pid is set as well, so this also shows that the class wins
  // over the process name.
  other_->SetProperty(window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, std::string("obs\0Obs\0", 8));
  SetPid(static_cast<std::uint32_t>(::getpid()));
  EXPECT_EQ(ProgramOfWindow(), u"Obs");
}

TEST_F(X11ProgramNamesTest, Latin1ClassIsDecodedByteForByte) {
  other_->SetProperty(window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                      std::string("caf\xe9\0Caf\xe9\0", 10));
  EXPECT_EQ(ProgramOfWindow(), u"Café");
}

TEST_F(X11ProgramNamesTest, WithoutWmClassThePidsProcessNamesIt) {
  SetPid(static_cast<std::uint32_t>(::getpid()));
  const std::string own = OwnProcessName();
  // Widening char by char is right only while the process name is ASCII.
  EXPECT_EQ(ProgramOfWindow(), std::u16string(own.begin(), own.end()));
  // gethostname may leave a cut name without its NUL; the zeroed array and the size less one keep
  // the last byte 0.
  std::array<char, 256> host{};
  ASSERT_EQ(::gethostname(host.data(), host.size() - 1), 0);
  SetMachine(host.data());
  EXPECT_FALSE(ProgramOfWindow().empty()) << "a pid of this machine";
}

TEST_F(X11ProgramNamesTest, PidOfAnotherMachineNamesNothing) {
  // A live pid, so only the foreign machine name can make the result empty.
  SetPid(static_cast<std::uint32_t>(::getpid()));
  SetMachine("some-other-host.example");
  EXPECT_EQ(ProgramOfWindow(), u"");
}

TEST_F(X11ProgramNamesTest, WindowWithNeitherAndGoneWindowsHaveNoProgram) {
  EXPECT_EQ(ProgramOfWindow(), u"");
  other_->Destroy(window_);
  EXPECT_EQ(ProgramOfWindow(), u"");
  EXPECT_EQ(names_->ProgramOf(0), u"");
}

TEST(ClassPartOfWmClass, TakesTheSecondString) {
  using namespace std::string_view_literals;
  // The sv literals take their length from the array, so the NULs inside them are kept.
  EXPECT_EQ(ClassPartOfWmClass("xterm\0XTerm\0"sv), "XTerm");
  EXPECT_EQ(ClassPartOfWmClass("xterm\0XTerm"sv), "XTerm") << "without its last NUL";
  EXPECT_EQ(ClassPartOfWmClass("xterm"sv), "") << "instance part only";
  EXPECT_EQ(ClassPartOfWmClass(""sv), "");
}

}  // namespace
}  // namespace stampix
