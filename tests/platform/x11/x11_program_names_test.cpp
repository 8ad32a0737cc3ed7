/*
 * Checks how a window is traced to a program name, against a real X server started by the fixture.
 * A second client plays the program: it owns the window and sets its properties, while names_ asks
 * about that window over display_'s connection. As the two connections are independent, a round
 * trip separates each write from the read that depends on it. The class name wins over the pid,
 * and an empty string stands for no program.
 */
#include "platform/x11/x11_program_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>

#include "core/skip/skipping_window_text.h"
#include "core/text/utf8.h"
#include "platform/x11/x11_window_text.h"
#include "platform/x11/xcb_reply.h"
#include "tests/platform/x11/other_client.h"
#include "tests/platform/x11/xvfb_server.h"

namespace stampix {
namespace {

using testing::OtherClient;
using testing::XvfbServer;

// The kernel's short name for this process, cut to 15 characters; getline drops the newline that
// ends it.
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
    // Lets the server handle what other_ has sent before names_ asks over the other connection.
    other_->Sync();
    return names_->ProgramOf(window_);
  }

  // Destroyed in reverse order, so names_ goes before the display it was built on, and the server
  // goes last.
  XvfbServer server_;
  std::unique_ptr<X11Display> display_;
  std::unique_ptr<OtherClient> other_;
  std::unique_ptr<X11ProgramNames> names_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

TEST_F(X11ProgramNamesTest, ClassPartOfWmClassNamesTheProgram) {
  // The length is given because the value holds NULs: a plain literal would end at "obs". The pid
  // set next names this process, so "Obs" shows that the class wins over it.
  other_->SetProperty(window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, std::string("obs\0Obs\0", 8));
  SetPid(static_cast<std::uint32_t>(::getpid()));
  EXPECT_EQ(ProgramOfWindow(), u"Obs");
}

TEST_F(X11ProgramNamesTest, Latin1ClassIsDecodedByteForByte) {
  // 0xE9 is é in Latin-1 but no complete UTF-8 sequence, so this fails if the STRING bytes are
  // read as UTF-8.
  other_->SetProperty(window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                      std::string("caf\xe9\0Caf\xe9\0", 10));
  EXPECT_EQ(ProgramOfWindow(), u"Café");
}

TEST_F(X11ProgramNamesTest, WithoutWmClassThePidsProcessNamesIt) {
  SetPid(static_cast<std::uint32_t>(::getpid()));
  const std::string own = OwnProcessName();
  EXPECT_EQ(ProgramOfWindow(), std::u16string(own.begin(), own.end()));
  std::array<char, 256> host{};
  ASSERT_EQ(::gethostname(host.data(), host.size() - 1), 0);
  SetMachine(host.data());
  EXPECT_FALSE(ProgramOfWindow().empty()) << "a pid of this machine";
}

TEST_F(X11ProgramNamesTest, PidOfAnotherMachineNamesNothing) {
  SetPid(static_cast<std::uint32_t>(::getpid()));
  // The pid is live here, yet a pid means something only on the host that gave it out.
  SetMachine("some-other-host.example");
  EXPECT_EQ(ProgramOfWindow(), u"");
}

TEST_F(X11ProgramNamesTest, WindowWithNeitherAndGoneWindowsHaveNoProgram) {
  EXPECT_EQ(ProgramOfWindow(), u"");
  other_->Destroy(window_);
  EXPECT_EQ(ProgramOfWindow(), u"");
  EXPECT_EQ(names_->ProgramOf(0), u"");
}

// What the tray menu is given and what is skipped, through the window text
// the tracker uses, while one program names its window late and another
// never does.
TEST_F(X11ProgramNamesTest, MenuNamesTheProgramAsItIsNowWithoutRegardToCase) {
  ASSERT_FALSE(display_->OnXWayland()) << "Xvfb";
  EXPECT_EQ(names_->FallbackInFront(), ProgramFallback::kLastWhenNoWindow);
  X11WindowText windowText(*display_);
  SkipList skipped(NameCase::kInsensitive);
  SkippingWindowText windows(windowText, *names_, skipped);
  const xcb_atom_t active = other_->Atom("_NET_ACTIVE_WINDOW");
  const xcb_window_t check = other_->CreateWindow(XCB_WINDOW_NONE, false);
  other_->SetWindowProperty(check, other_->Atom("_NET_SUPPORTING_WM_CHECK"), check);
  other_->SetWindowProperty(other_->root(), other_->Atom("_NET_SUPPORTING_WM_CHECK"), check);
  // PumpEvents lets windowText take in the root's property change, which has to be at the server
  // first.
  const auto activate = [&](xcb_window_t window) {
    other_->SetWindowProperty(other_->root(), active, window);
    other_->Sync();
    windowText.PumpEvents();
  };

  // Mapped with a pid only, as the program does before it sets WM_CLASS.
  SetPid(static_cast<std::uint32_t>(::getpid()));
  activate(window_);
  const std::string own = OwnProcessName();
  EXPECT_EQ(windows.ProgramInFront(), std::u16string(own.begin(), own.end()));
  other_->SetProperty(window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                      std::string("spotify\0Spotify\0", 16));
  other_->Sync();
  // Neither activate nor PumpEvents ran since the class was set, so the name has to be looked up
  // afresh.
  EXPECT_EQ(windows.ProgramInFront(), u"Spotify") << "named as it is when the menu opens";

  struct SkipCase {
    const char16_t* stored;
    bool skipped;
  };
  // "spot" is a prefix of the name and must not match: whole names are compared. It stays in the
  // list afterwards and hides none of the windows below.
  for (const SkipCase& c : {SkipCase{u"Spotify", true}, SkipCase{u"spotify", true},
                            SkipCase{u"SPOTIFY", true}, SkipCase{u"spot", false}}) {
    skipped.Assign({c.stored});
    EXPECT_EQ(windows.GetForegroundWindow() == 0, c.skipped) << Utf16ToUtf8(c.stored);
  }

  // A window naming no program greys the entry: no earlier program.
  const xcb_window_t unnamed = other_->CreateWindow();
  activate(unnamed);
  EXPECT_EQ(windows.ProgramInFront(), u"");
  // No window in front (a tray took the focus): the program before it.
  activate(XCB_WINDOW_NONE);
  // The unnamed window in between gave no name and so did not replace the remembered one.
  EXPECT_EQ(windows.ProgramInFront(), u"Spotify");
}

TEST(ClassPartOfWmClass, TakesTheSecondString) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the embedded NULs; without it the view would end at the first.
  EXPECT_EQ(ClassPartOfWmClass("xterm\0XTerm\0"sv), "XTerm");
  EXPECT_EQ(ClassPartOfWmClass("xterm\0XTerm"sv), "XTerm") << "without its last NUL";
  EXPECT_EQ(ClassPartOfWmClass("xterm"sv), "") << "instance part only";
  EXPECT_EQ(ClassPartOfWmClass(""sv), "");
}

}  // namespace
}  // namespace stampix
