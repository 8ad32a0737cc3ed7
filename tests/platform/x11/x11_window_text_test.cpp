/*
 * Drives X11WindowText against a live X server while a second client plays both the programs whose
 * titles are stamped and the window manager. Writes and reads travel over separate connections, so
 * a test waits in one of two ways: TickUntil repeats a tick until windows_ has noticed a change
 * made by other_, and ServerShows polls through other_ until a write by windows_ has landed. The
 * tests cover finding the window in front, decoding and stamping titles, giving back the original
 * properties, caching, and what happens when windows or the server disappear.
 */
#include "platform/x11/x11_window_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <memory>

#include "tests/platform/x11/other_client.h"
#include "tests/platform/x11/xvfb_server.h"

namespace stampix {
namespace {

using testing::OtherClient;
using testing::XvfbServer;

// "Привет" in COMPOUND_TEXT: ISO 8859-5 designated into GR.
const std::string kCyrillicCompound = "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2";

class X11WindowTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Xlib converts COMPOUND_TEXT under the process locale, so this comes before the display is
    // opened.
    std::setlocale(LC_ALL, "C.UTF-8");
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    display_ = X11Display::Open(server_.display().c_str());
    ASSERT_NE(display_, nullptr);
    windows_ = std::make_unique<X11WindowText>(*display_);
    other_ = std::make_unique<OtherClient>(server_.display());
    ASSERT_TRUE(other_->connected());
    // Atoms are numbered by the server for all clients, so those interned by other_ compare equal
    // to the ones windows_ writes.
    utf8_ = other_->Atom("UTF8_STRING");
    compound_ = other_->Atom("COMPOUND_TEXT");
    netWmName_ = other_->Atom("_NET_WM_NAME");
    netActive_ = other_->Atom("_NET_ACTIVE_WINDOW");
    netCheck_ = other_->Atom("_NET_SUPPORTING_WM_CHECK");
  }

  // What a running window manager announces.
  xcb_window_t PretendWindowManager() {
    // The check window names itself and is named by the root; destroying it, as a test does,
    // leaves the root pointing at a dead manager.
    const xcb_window_t check = other_->CreateWindow(XCB_WINDOW_NONE, false);
    other_->SetWindowProperty(check, netCheck_, check);
    other_->SetWindowProperty(other_->root(), netCheck_, check);
    return check;
  }

  void Activate(xcb_window_t window) {
    // Changes only the root's property; the input focus stays where it was, so tests can set the
    // two against each other.
    other_->SetWindowProperty(other_->root(), netActive_, window);
  }

  std::u16string Caption(WindowHandle window) {
    // The count includes room for a terminator: for "steady" the length is 6, the count 7, and all
    // six characters come back.
    return windows_->GetWindowText(window, windows_->GetWindowTextLength(window) + 1);
  }

  // Events from the other client reach us asynchronously: tick until the
  // condition holds or the deadline passes.
  bool TickUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      // This call is the tick: it lets windows_ take in waiting events, and its result is dropped.
      windows_->GetForegroundWindow();
      if (condition()) {
        return true;
      }
      other_->Sync();
    }
    return false;
  }

  // Our requests and the other client's reach the server over separate
  // connections: wait until it has handled ours.
  bool ServerShows(xcb_window_t window, const TitleProperty& wmName) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (other_->GetProperty(window, XCB_ATOM_WM_NAME) == wmName) {
        return true;
      }
    }
    return false;
  }
  bool ServerShowsUtf8(xcb_window_t window, const std::string& bytes) {
    return ServerShows(window, TitleProperty{true, utf8_, 8, bytes});
  }

  XvfbServer server_;
  std::unique_ptr<X11Display> display_;
  std::unique_ptr<X11WindowText> windows_;
  std::unique_ptr<OtherClient> other_;
  xcb_atom_t utf8_ = 0, compound_ = 0, netWmName_ = 0, netActive_ = 0, netCheck_ = 0;
};

TEST_F(X11WindowTextTest, ForegroundFollowsActiveWindowWhileWindowManagerLives) {
  const xcb_window_t check = PretendWindowManager();
  const xcb_window_t a = other_->CreateWindow();
  const xcb_window_t b = other_->CreateWindow();
  Activate(a);
  EXPECT_EQ(windows_->GetForegroundWindow(), a);
  Activate(b);
  // The move to b reaches windows_ as an event, some time after the server has handled it, hence
  // the polling.
  EXPECT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == b; }));

  // A dead window manager leaves _NET_ACTIVE_WINDOW stale: the focus counts.
  const xcb_window_t child = other_->CreateWindow(a);
  // The property still names b, so an answer of a can only come from the focus, followed from the
  // child up to its top-level window.
  other_->Focus(child);
  other_->Destroy(check);
  EXPECT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == a; }));
}

TEST_F(X11WindowTextTest, FocusWithoutWindowManager) {
  const xcb_window_t top = other_->CreateWindow();
  const xcb_window_t inner = other_->CreateWindow(other_->CreateWindow(top));
  struct FocusCase {
    const char* name;
    xcb_window_t focus;
    WindowHandle expected;
  };
  // Pointer root, none and the root itself are focus values that name no top-level window, so they
  // read as 0.
  const FocusCase cases[] = {
      {"top-level itself", top, top},
      {"grandchild walks up", inner, top},
      {"pointer root", XCB_INPUT_FOCUS_POINTER_ROOT, 0},
      {"none", XCB_WINDOW_NONE, 0},
      {"root", other_->root(), 0},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.name);
    other_->Focus(c.focus);
    EXPECT_EQ(windows_->GetForegroundWindow(), c.expected);
  }
}

TEST_F(X11WindowTextTest, ReadsCaptionInEachEncoding) {
  struct CaptionCase {
    const char* name;
    bool netWmName;
    xcb_atom_t type;
    std::string bytes;
    std::u16string expected;
  };
  // The first literal is split after \xdf because a hex escape takes in every hex digit that
  // follows, and the e would become part of it.
  const CaptionCase cases[] = {
      {"WM_NAME STRING", false, XCB_ATOM_STRING,
       "Gr\xfc\xdf"
       "e",
       u"Grüße"},
      {"WM_NAME UTF8_STRING", false, utf8_, "\xe6\x97\xa5\xe6\x9c\xac", u"日本"},
      {"WM_NAME COMPOUND_TEXT through Xlib", false, compound_, kCyrillicCompound, u"Привет"},
      {"_NET_WM_NAME wins", true, utf8_, "\xce\xb1\xce\xb2", u"αβ"},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const xcb_window_t w = other_->CreateWindow();
    // This title is overwritten in the WM_NAME cases; in the _NET_WM_NAME case it stays, and has
    // to lose.
    other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "legacy");
    if (c.netWmName) {
      other_->SetProperty(w, netWmName_, c.type, c.bytes);
    } else {
      other_->SetProperty(w, XCB_ATOM_WM_NAME, c.type, c.bytes);
    }
    // Lengths count UTF-16 units, not bytes: the six UTF-8 bytes of 日本 give 2.
    EXPECT_EQ(windows_->GetWindowTextLength(w), static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(Caption(w), c.expected);
  }
}

TEST_F(X11WindowTextTest, CountLimitsTheTextRead) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "abcdef");
  // A count of 4 leaves 3 characters beside the terminator, a count of 1 leaves none, and 0 must
  // not wrap round to a huge limit.
  EXPECT_EQ(windows_->GetWindowText(w, 4), u"abc");
  EXPECT_EQ(windows_->GetWindowText(w, 1), u"");
  EXPECT_EQ(windows_->GetWindowText(w, 0), u"");
  EXPECT_EQ(windows_->GetWindowText(0, 10), u"");
  EXPECT_EQ(windows_->GetWindowTextLength(0), 0);
}

TEST_F(X11WindowTextTest, WriteSetsBothPropertiesAsUtf8) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "own");
  EXPECT_TRUE(windows_->SetWindowText(w, u"own - 21:05 ☺"));
  ASSERT_TRUE(ServerShowsUtf8(w, "own - 21:05 \xe2\x98\xba"));
  // The cast gives both list elements one type, as XCB_ATOM_WM_NAME is an enumerator. The window
  // began with only WM_NAME, so the write has to create _NET_WM_NAME.
  for (const xcb_atom_t name : {netWmName_, static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME)}) {
    const TitleProperty p = other_->GetProperty(w, name);
    EXPECT_EQ(p.type, utf8_);
    EXPECT_EQ(p.format, 8);
    EXPECT_EQ(p.bytes, "own - 21:05 \xe2\x98\xba");
  }
  EXPECT_EQ(Caption(w), u"own - 21:05 ☺");
}

TEST_F(X11WindowTextTest, WriteEndsAtTheFirstNul) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "own");
  // 13 units: 7 for the text before the NUL, the NUL, 4 for "tail", and the literal's own
  // terminator.
  const std::u16string withNul(u"own - 1\0tail", 13);
  EXPECT_TRUE(windows_->SetWindowText(w, withNul));
  ASSERT_TRUE(ServerShowsUtf8(w, "own - 1"));
  EXPECT_EQ(Caption(w), u"own - 1");
  // Still our own stamp: the restore puts the original back.
  windows_->SetWindowText(w, withNul);
  windows_->SetWindowText(w, u"own");
  // Writing the original caption is how a stamp is taken off: the STRING property returns and the
  // _NET_WM_NAME that stamping added is deleted.
  EXPECT_TRUE(ServerShows(w, TitleProperty{true, XCB_ATOM_STRING, 8, "own"}));
  EXPECT_FALSE(other_->GetProperty(w, netWmName_).present);
}

TEST_F(X11WindowTextTest, RestoreLeavesTitlePropertiesAsTheyWere) {
  struct RestoreCase {
    const char* name;
    bool hasNetWmName;
    xcb_atom_t wmNameType;
    std::string wmName;
  };
  const RestoreCase cases[] = {
      {"COMPOUND_TEXT only", false, compound_, kCyrillicCompound},
      {"STRING only", false, XCB_ATOM_STRING, "Caf\xe9"},
      {"both, UTF-8", true, utf8_, "\xe2\x82\xac uro"},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    const xcb_window_t w = other_->CreateWindow();
    other_->SetProperty(w, XCB_ATOM_WM_NAME, c.wmNameType, c.wmName);
    if (c.hasNetWmName) {
      other_->SetProperty(w, netWmName_, utf8_, c.wmName);
    }
    const TitleProperty wmBefore = other_->GetProperty(w, XCB_ATOM_WM_NAME);
    const TitleProperty netBefore = other_->GetProperty(w, netWmName_);
    const std::u16string own = Caption(w);
    ASSERT_FALSE(own.empty());

    // Two stamps in a row, so the first must not be mistaken for the program's own title when the
    // second is written.
    windows_->SetWindowText(w, own + u" - 12:00:00");
    windows_->SetWindowText(w, own + u" - 12:00:01");
    ASSERT_TRUE(TickUntil([&] { return Caption(w) == own + u" - 12:00:01"; }));
    windows_->SetWindowText(w, own);
    ASSERT_TRUE(ServerShows(w, wmBefore));

    EXPECT_EQ(other_->GetProperty(w, XCB_ATOM_WM_NAME), wmBefore);
    // Where the window had no _NET_WM_NAME, netBefore is absent, so the property must be gone
    // again, not left empty.
    EXPECT_EQ(other_->GetProperty(w, netWmName_), netBefore);
    EXPECT_EQ(Caption(w), own);
  }
}

TEST_F(X11WindowTextTest, WritingTheUnchangedCaptionTouchesNothing) {
  const xcb_window_t w = other_->CreateWindow();
  const xcb_window_t marker = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, compound_, kCyrillicCompound);
  other_->SetProperty(marker, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "m");
  // The text equals the decoded caption, so success is reported although nothing is sent; a write
  // would have replaced the COMPOUND_TEXT with UTF-8.
  EXPECT_TRUE(windows_->SetWindowText(w, u"Привет"));
  // Requests on one connection are handled in order: once the marker's
  // write has landed, a write to w would have landed too.
  windows_->SetWindowText(marker, u"m - 1");
  ASSERT_TRUE(ServerShowsUtf8(marker, "m - 1"));
  EXPECT_FALSE(other_->GetProperty(w, netWmName_).present);
  EXPECT_EQ(other_->GetProperty(w, XCB_ATOM_WM_NAME),
            (TitleProperty{true, compound_, 8, kCyrillicCompound}));
}

TEST_F(X11WindowTextTest, RenameByItsProgramBecomesTheTitleToGiveBack) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "first");
  ASSERT_EQ(Caption(w), u"first");
  windows_->SetWindowText(w, u"first - 1");
  ASSERT_TRUE(ServerShowsUtf8(w, "first - 1"));

  // The program renames itself through WM_NAME while _NET_WM_NAME still holds the stamp. The stamp
  // must not win here, though _NET_WM_NAME normally does; from then on "second" is what a restore
  // brings back.
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "second");
  ASSERT_TRUE(TickUntil([&] { return Caption(w) == u"second"; }));
  windows_->SetWindowText(w, u"second - 2");
  windows_->SetWindowText(w, u"second");

  EXPECT_TRUE(ServerShows(w, TitleProperty{true, XCB_ATOM_STRING, 8, "second"}));
  EXPECT_FALSE(other_->GetProperty(w, netWmName_).present);
}

TEST_F(X11WindowTextTest, SteadyTickMakesNoRoundTrip) {
  PretendWindowManager();
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "steady");
  Activate(w);
  ASSERT_EQ(windows_->GetForegroundWindow(), w);
  ASSERT_EQ(Caption(w), u"steady");

  // The two calls above have filled what windows_ remembers; from here 100 ticks, the first
  // WindowIdentity included, must be answered without asking the server.
  const std::uint64_t before = windows_->round_trips();
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(windows_->GetForegroundWindow(), w);
    ASSERT_EQ(Caption(w), u"steady");
    ASSERT_EQ(windows_->WindowIdentity(w), w);
  }
  EXPECT_EQ(windows_->round_trips(), before);

  // A change by the other program is seen through its PropertyNotify.
  other_->SetProperty(w, netWmName_, utf8_, "changed");
  EXPECT_TRUE(TickUntil([&] { return Caption(w) == u"changed"; }));
  EXPECT_GT(windows_->round_trips(), before);
}

// What the event loop is told: news only for what a tick reads.
TEST_F(X11WindowTextTest, EventsThatConcernTheTrackerAreNews) {
  const xcb_window_t w = other_->CreateWindow();
  const xcb_window_t unseen = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "first");
  ASSERT_FALSE(windows_->ForegroundReported());  // no window manager yet
  PretendWindowManager();
  Activate(w);
  ASSERT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == w; }));
  EXPECT_TRUE(windows_->ForegroundReported());
  ASSERT_EQ(Caption(w), u"first");
  windows_->TakeTrackerNews();

  // Sync puts the change at the server, but its event may still be on the way, so news is polled
  // for. An expected false therefore waits the full 500 ms.
  const auto newsAfter = [&](const std::function<void()>& change) {
    change();
    other_->Sync();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
      windows_->PumpEvents();
      if (windows_->TakeTrackerNews()) return true;
    }
    return false;
  };
  // The caption of unseen was never read, so its rename matters to no tick; WM_CLASS, next, is no
  // part of the title.
  EXPECT_FALSE(newsAfter([&] { other_->SetProperty(unseen, netWmName_, utf8_, "elsewhere"); }));
  EXPECT_FALSE(newsAfter([&] { other_->SetProperty(w, other_->Atom("WM_CLASS"), utf8_, "c"); }));
  EXPECT_TRUE(newsAfter([&] { other_->SetProperty(w, netWmName_, utf8_, "renamed"); }));
  EXPECT_TRUE(newsAfter([&] { Activate(unseen); }));
  EXPECT_TRUE(newsAfter([&] { other_->Destroy(w); }));
}

TEST_F(X11WindowTextTest, DestroyedWindowReadsAsGone) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "doomed");
  ASSERT_EQ(windows_->WindowIdentity(w), w);
  ASSERT_TRUE(windows_->SetWindowText(w, u"doomed - 1"));

  other_->Destroy(w);
  EXPECT_TRUE(TickUntil([&] { return windows_->WindowIdentity(w) == 0; }));
  // Once the window is known to be gone, reads give nothing and a write is refused, while the
  // connection still counts as working.
  EXPECT_EQ(windows_->GetWindowTextLength(w), 0);
  EXPECT_EQ(Caption(w), u"");
  EXPECT_FALSE(windows_->SetWindowText(w, u"doomed"));
  EXPECT_FALSE(windows_->ConnectionBroken());

  // Destroyed after our last look: the write goes out and comes back as a
  // BadWindow error, which only marks the window gone.
  const xcb_window_t late = other_->CreateWindow();
  other_->SetProperty(late, netWmName_, utf8_, "late");
  ASSERT_EQ(Caption(late), u"late");
  other_->Destroy(late);
  windows_->SetWindowText(late, u"late - 1");
  EXPECT_TRUE(TickUntil([&] { return windows_->WindowIdentity(late) == 0; }));
  EXPECT_FALSE(windows_->ConnectionBroken());

  // A window we never saw, gone before we ask.
  const xcb_window_t never = other_->CreateWindow();
  other_->Destroy(never);
  EXPECT_EQ(windows_->WindowIdentity(never), 0u);
  EXPECT_FALSE(windows_->SetWindowText(never, u"x"));
}

// Closing one terminal and opening another often gives the new window the
// old one's id; it must be read, and stamped, like any new window.
TEST_F(X11WindowTextTest, NewWindowUnderADestroyedWindowsIdIsSeen) {
  PretendWindowManager();
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "first");
  Activate(w);
  ASSERT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == w; }));
  ASSERT_EQ(Caption(w), u"first");
  other_->Destroy(w);
  // The destruction must be noticed before the id is reused; what was remembered for the old
  // window, its caption "first" included, must not be given for the new one.
  ASSERT_TRUE(TickUntil([&] { return windows_->WindowIdentity(w) == 0; }));

  other_->CreateWindowWithId(w);
  other_->SetProperty(w, netWmName_, utf8_, "second");
  Activate(w);
  EXPECT_TRUE(
      TickUntil([&] { return windows_->GetForegroundWindow() == w && Caption(w) == u"second"; }));
  EXPECT_EQ(windows_->WindowIdentity(w), w);
  EXPECT_TRUE(windows_->SetWindowText(w, u"second - 1"));
  EXPECT_TRUE(ServerShowsUtf8(w, "second - 1"));
  // And it is watched: a rename by its program is seen.
  other_->SetProperty(w, netWmName_, utf8_, "third");
  EXPECT_TRUE(TickUntil([&] { return Caption(w) == u"third"; }));
}

TEST_F(X11WindowTextTest, ServerGoingAwayDoesNotEndTheProcess) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, compound_, kCyrillicCompound);
  other_->Focus(w);
  ASSERT_EQ(windows_->GetForegroundWindow(), w);

  // Xlib by default ends the process when its connection is lost; reaching the lines below shows
  // that this does not happen here.
  server_.Stop();
  EXPECT_TRUE(TickUntil([&] { return windows_->ConnectionBroken(); }));
  EXPECT_EQ(windows_->GetForegroundWindow(), 0u);
  // w + 1 has not been asked about in this test, so no remembered answer can serve.
  EXPECT_EQ(windows_->GetWindowTextLength(w + 1), 0);
  EXPECT_FALSE(windows_->SetWindowText(w, u"x"));
  EXPECT_EQ(display_->CompoundTextToUtf8(kCyrillicCompound), std::nullopt);
}

}  // namespace
}  // namespace stampix
