#include "platform/xcb/x11_window_text.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <memory>
#include <string>

#include "core/text/utf8.h"
#include "core/tracker/title_tracker.h"
#include "tests/platform/xcb/other_client.h"
#include "tests/platform/xcb/xvfb_server.h"

namespace stampix {
namespace {

using testing::OtherClient;
using testing::XvfbServer;

// "Привет" in COMPOUND_TEXT: ISO 8859-5 designated into GR.
const std::string kCyrillicCompound = "\x1b-L\xbf\xe0\xd8\xd2\xd5\xe2";

class X11WindowTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_ALL, "C.UTF-8");
    ASSERT_TRUE(server_.running()) << "Xvfb did not start";
    display_ = X11Display::Open(server_.display().c_str());
    ASSERT_NE(display_, nullptr);
    windows_ = std::make_unique<X11WindowText>(*display_);
    other_ = std::make_unique<OtherClient>(server_.display());
    ASSERT_TRUE(other_->connected());
    utf8_ = other_->Atom("UTF8_STRING");
    compound_ = other_->Atom("COMPOUND_TEXT");
    netWmName_ = other_->Atom("_NET_WM_NAME");
    netActive_ = other_->Atom("_NET_ACTIVE_WINDOW");
    netCheck_ = other_->Atom("_NET_SUPPORTING_WM_CHECK");
  }

  // What a running window manager announces.
  xcb_window_t PretendWindowManager() {
    const xcb_window_t check = other_->CreateWindow(XCB_WINDOW_NONE, false);
    other_->SetWindowProperty(check, netCheck_, check);
    other_->SetWindowProperty(other_->root(), netCheck_, check);
    return check;
  }

  void Activate(xcb_window_t window) {
    other_->SetWindowProperty(other_->root(), netActive_, window);
  }

  std::u16string Caption(WindowHandle window) {
    return windows_->GetWindowText(window, windows_->GetWindowTextLength(window) + 1);
  }

  // Events from the other client reach us asynchronously: tick until the
  // condition holds or the deadline passes.
  bool TickUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      windows_->GetForegroundWindow();
      if (condition()) {
        return true;
      }
      other_->Sync();
    }
    return false;
  }

  // What an event loop does between ticks.
  bool TrackerWoken() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      windows_->PumpEvents();
      if (windows_->TakeTrackerEvent()) {
        return true;
      }
      other_->Sync();
    }
    return false;
  }

  // Our requests and the other client's reach the server over separate
  // connections: wait until it has handled ours.
  bool ServerShows(xcb_window_t window, xcb_atom_t name, const TitleProperty& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (other_->GetProperty(window, name) == expected) {
        return true;
      }
    }
    return false;
  }
  bool ServerShows(xcb_window_t window, const TitleProperty& wmName) {
    return ServerShows(window, XCB_ATOM_WM_NAME, wmName);
  }
  TitleProperty Latin1(const std::string& bytes) const {
    return TitleProperty{true, XCB_ATOM_STRING, 8, bytes};
  }
  TitleProperty Utf8(const std::string& bytes) const {
    return TitleProperty{true, utf8_, 8, bytes};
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
  EXPECT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == b; }));

  // A dead window manager leaves _NET_ACTIVE_WINDOW stale: the focus counts.
  const xcb_window_t child = other_->CreateWindow(a);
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
    other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "legacy");
    if (c.netWmName) {
      other_->SetProperty(w, netWmName_, c.type, c.bytes);
    } else {
      other_->SetProperty(w, XCB_ATOM_WM_NAME, c.type, c.bytes);
    }
    EXPECT_EQ(windows_->GetWindowTextLength(w), static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(Caption(w), c.expected);
  }
}

TEST_F(X11WindowTextTest, CountLimitsTheTextRead) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "abcdef");
  EXPECT_EQ(windows_->GetWindowText(w, 4), u"abc");
  EXPECT_EQ(windows_->GetWindowText(w, 1), u"");
  EXPECT_EQ(windows_->GetWindowText(w, 0), u"");
  EXPECT_EQ(windows_->GetWindowText(0, 10), u"");
  EXPECT_EQ(windows_->GetWindowTextLength(0), 0);
}

// i3, fluxbox and sway go on showing a _NET_WM_NAME once they saw one, and
// wlroots a UTF-8 WM_NAME: a stamp must not add either to a window.
TEST_F(X11WindowTextTest, StampGoesOnlyIntoThePropertiesTheWindowHas) {
  const TitleProperty absent;
  const xcb_atom_t none = XCB_ATOM_NONE;
  struct StampCase {
    const char* name;
    TitleProperty netBefore, wmBefore;
    std::u16string stamp;
    xcb_atom_t netType, wmType;  // as stamped; none: not there
  };
  const StampCase cases[] = {
      {"WM_NAME STRING only, Latin-1 stamp", absent, Latin1("Caf\xe9"), u"Café - 21:05", none,
       XCB_ATOM_STRING},
      {"WM_NAME STRING only, stamp beyond Latin-1", absent, Latin1("own"), u"own - 日本", none,
       compound_},
      {"WM_NAME COMPOUND_TEXT only", absent, TitleProperty{true, compound_, 8, kCyrillicCompound},
       u"Привет - 1", none, compound_},
      {"WM_NAME UTF8_STRING only", absent, Utf8("own"), u"own - ☺", none, utf8_},
      {"_NET_WM_NAME only", Utf8("own"), absent, u"own - ☺", utf8_, none},
      {"both, Latin-1 stamp", Utf8("own"), Latin1("own"), u"own - 21:05", utf8_, XCB_ATOM_STRING},
      {"both, stamp beyond Latin-1", Utf8("own"), Latin1("own"), u"own - Привет", utf8_, compound_},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.name);
    const xcb_window_t w = other_->CreateWindow();
    if (c.netBefore.present) {
      other_->SetProperty(w, netWmName_, c.netBefore.type, c.netBefore.bytes);
    }
    if (c.wmBefore.present) {
      other_->SetProperty(w, XCB_ATOM_WM_NAME, c.wmBefore.type, c.wmBefore.bytes);
    }
    const std::u16string own = Caption(w);
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(windows_->SetWindowText(w, c.stamp));
    ASSERT_TRUE(TickUntil([&] {
      return other_->GetProperty(w, netWmName_).type == c.netType &&
             other_->GetProperty(w, XCB_ATOM_WM_NAME).type == c.wmType;
    }));
    // Read back by a newcomer, which knows only what the server holds.
    std::unique_ptr<X11Display> fresh = X11Display::Open(server_.display().c_str());
    ASSERT_NE(fresh, nullptr);
    X11WindowText reader(*fresh);
    EXPECT_EQ(reader.GetWindowText(w, 100), c.stamp);
    EXPECT_EQ(Caption(w), c.stamp);

    EXPECT_TRUE(windows_->SetWindowText(w, own));
    EXPECT_TRUE(ServerShows(w, netWmName_, c.netBefore));
    EXPECT_TRUE(ServerShows(w, XCB_ATOM_WM_NAME, c.wmBefore));
    EXPECT_EQ(Caption(w), own);
  }
}

TEST_F(X11WindowTextTest, WriteEndsAtTheFirstNul) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "own");
  const std::u16string withNul(u"own - 1\0tail", 13);
  EXPECT_TRUE(windows_->SetWindowText(w, withNul));
  ASSERT_TRUE(ServerShows(w, Latin1("own - 1")));
  EXPECT_EQ(Caption(w), u"own - 1");
  // Still our own stamp: the restore puts the original back.
  windows_->SetWindowText(w, withNul);
  windows_->SetWindowText(w, u"own");
  EXPECT_TRUE(ServerShows(w, Latin1("own")));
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

    windows_->SetWindowText(w, own + u" - 12:00:00");
    windows_->SetWindowText(w, own + u" - 12:00:01");
    ASSERT_TRUE(TickUntil([&] { return Caption(w) == own + u" - 12:00:01"; }));
    windows_->SetWindowText(w, own);
    ASSERT_TRUE(ServerShows(w, wmBefore));

    EXPECT_EQ(other_->GetProperty(w, XCB_ATOM_WM_NAME), wmBefore);
    EXPECT_EQ(other_->GetProperty(w, netWmName_), netBefore);
    EXPECT_EQ(Caption(w), own);
  }
}

TEST_F(X11WindowTextTest, WritingTheUnchangedCaptionTouchesNothing) {
  const xcb_window_t w = other_->CreateWindow();
  const xcb_window_t marker = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, compound_, kCyrillicCompound);
  other_->SetProperty(marker, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "m");
  EXPECT_TRUE(windows_->SetWindowText(w, u"Привет"));
  // Requests on one connection are handled in order: once the marker's
  // write has landed, a write to w would have landed too.
  windows_->SetWindowText(marker, u"m - 1");
  ASSERT_TRUE(ServerShows(marker, Latin1("m - 1")));
  EXPECT_FALSE(other_->GetProperty(w, netWmName_).present);
  EXPECT_EQ(other_->GetProperty(w, XCB_ATOM_WM_NAME),
            (TitleProperty{true, compound_, 8, kCyrillicCompound}));
}

TEST_F(X11WindowTextTest, RenameByItsProgramBecomesTheTitleToGiveBack) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "first");
  ASSERT_EQ(Caption(w), u"first");
  windows_->SetWindowText(w, u"first - 1");
  ASSERT_TRUE(ServerShows(w, Latin1("first - 1")));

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

// A window behind the front one, however often it renames itself, sends
// this process nothing; its title is read again when it comes back.
TEST_F(X11WindowTextTest, WindowThatLeftTheFrontIsNoLongerWatched) {
  PretendWindowManager();
  const xcb_window_t behind = other_->CreateWindow();
  const xcb_window_t front = other_->CreateWindow();
  other_->SetProperty(behind, netWmName_, utf8_, "ticking 0");
  Activate(behind);
  ASSERT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == behind; }));
  ASSERT_EQ(Caption(behind), u"ticking 0");
  Activate(front);
  ASSERT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == front; }));
  Caption(front);
  other_->Sync();
  windows_->PumpEvents();
  windows_->TakeTrackerEvent();

  const auto socketReadable = [&] {
    pollfd watched{windows_->ConnectionFd(), POLLIN, 0};
    return ::poll(&watched, 1, 100) > 0;
  };
  ASSERT_FALSE(socketReadable()) << "something else still comes in";
  for (int i = 1; i <= 20; ++i) {
    other_->SetProperty(behind, netWmName_, utf8_, "ticking " + std::to_string(i));
  }
  other_->Sync();
  EXPECT_FALSE(socketReadable()) << "a rename behind the front window woke us";

  Activate(behind);
  EXPECT_TRUE(TickUntil([&] {
    return windows_->GetForegroundWindow() == behind && Caption(behind) == u"ticking 20";
  }));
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
  windows_->TakeTrackerEvent();

  const auto newsAfter = [&](const std::function<void()>& change) {
    change();
    other_->Sync();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < deadline) {
      windows_->PumpEvents();
      if (windows_->TakeTrackerEvent()) return true;
    }
    return false;
  };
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
  ASSERT_TRUE(TickUntil([&] { return windows_->WindowIdentity(w) == 0; }));

  other_->CreateWindowWithId(w);
  other_->SetProperty(w, netWmName_, utf8_, "second");
  Activate(w);
  EXPECT_TRUE(
      TickUntil([&] { return windows_->GetForegroundWindow() == w && Caption(w) == u"second"; }));
  EXPECT_EQ(windows_->WindowIdentity(w), w);
  EXPECT_TRUE(windows_->SetWindowText(w, u"second - 1"));
  EXPECT_TRUE(ServerShows(w, netWmName_, Utf8("second - 1")));
  // And it is watched: a rename by its program is seen.
  other_->SetProperty(w, netWmName_, utf8_, "third");
  EXPECT_TRUE(TickUntil([&] { return Caption(w) == u"third"; }));
}

TEST_F(X11WindowTextTest, ServerGoingAwayDoesNotEndTheProcess) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, compound_, kCyrillicCompound);
  other_->Focus(w);
  ASSERT_EQ(windows_->GetForegroundWindow(), w);

  server_.Stop();
  EXPECT_TRUE(TickUntil([&] { return windows_->ConnectionBroken(); }));
  EXPECT_EQ(windows_->GetForegroundWindow(), 0u);
  EXPECT_EQ(windows_->GetWindowTextLength(w + 1), 0);
  EXPECT_FALSE(windows_->SetWindowText(w, u"x"));
  EXPECT_EQ(display_->CompoundTextToUtf8(kCyrillicCompound), std::nullopt);
}

// A program renames itself through one property only (Qt 5 writes WM_NAME a
// little after _NET_WM_NAME; xprop sets one), or deletes its _NET_WM_NAME,
// while stamped, and focus moves on before or after a tick saw it: the two
// properties are one caption, and neither is left holding our stamp.
TEST_F(X11WindowTextTest, BothTitlePropertiesAreOneCaption) {
  PretendWindowManager();
  enum class Rename { kWmNameOnly, kNetWmNameOnly, kNetWmNameDeleted };
  struct OneCaptionCase {
    const char* name;
    Rename rename;
    bool tickSeesIt;  // a tick runs between the rename and the focus change
    TitleProperty netAfter, wmAfter;
  };
  const OneCaptionCase cases[] = {
      {"WM_NAME renamed, focus moves at once", Rename::kWmNameOnly, false, Utf8("Doc B"),
       Latin1("Doc B")},
      {"WM_NAME renamed, stamped again first", Rename::kWmNameOnly, true, Utf8("Doc B"),
       Latin1("Doc B")},
      {"_NET_WM_NAME renamed, focus moves at once", Rename::kNetWmNameOnly, false, Utf8("Doc B"),
       Utf8("Doc B")},
      {"_NET_WM_NAME renamed, stamped again first", Rename::kNetWmNameOnly, true, Utf8("Doc B"),
       Utf8("Doc B")},
      {"_NET_WM_NAME deleted, focus moves at once",
       Rename::kNetWmNameDeleted,
       false,
       {},
       Utf8("Doc \xe2\x80\x93 A")},
      {"_NET_WM_NAME deleted, stamped again first",
       Rename::kNetWmNameDeleted,
       true,
       {},
       Utf8("Doc \xe2\x80\x93 A")},
  };
  const TitleTracker::FixStringFn stamp = [](const std::u16string& base) {
    return base + u" - 08:17:06";
  };
  for (const OneCaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TitleTracker tracker(*windows_);
    const xcb_window_t w = other_->CreateWindow();
    const xcb_window_t next = other_->CreateWindow();
    other_->SetProperty(next, netWmName_, utf8_, "Next");
    // As Qt 5 sets them: both UTF-8.
    other_->SetProperty(w, netWmName_, utf8_, "Doc \xe2\x80\x93 A");
    other_->SetProperty(w, XCB_ATOM_WM_NAME, utf8_, "Doc \xe2\x80\x93 A");
    Activate(w);
    ASSERT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == w; }));
    tracker.Tick(stamp);
    tracker.Tick(stamp);
    ASSERT_TRUE(ServerShows(w, netWmName_, Utf8("Doc \xe2\x80\x93 A - 08:17:06")));

    switch (c.rename) {
      case Rename::kWmNameOnly:
        other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "Doc B");
        break;
      case Rename::kNetWmNameOnly:
        other_->SetProperty(w, netWmName_, utf8_, "Doc B");
        break;
      case Rename::kNetWmNameDeleted:
        other_->DeleteProperty(w, netWmName_);
        break;
    }
    if (c.tickSeesIt) {
      const std::u16string renamed = c.rename == Rename::kNetWmNameDeleted ? u"Doc – A" : u"Doc B";
      ASSERT_TRUE(TickUntil([&] {
        tracker.Tick(stamp);
        return tracker.OldCaption() == renamed && Caption(w) == renamed + u" - 08:17:06";
      }));
    }
    Activate(next);
    EXPECT_TRUE(TickUntil([&] {
      tracker.Tick(stamp);
      return tracker.hWndTarget() == next;
    }));
    EXPECT_TRUE(ServerShows(w, netWmName_, c.netAfter));
    EXPECT_TRUE(ServerShows(w, XCB_ATOM_WM_NAME, c.wmAfter));
    tracker.ReleaseTarget();
  }
}

// Only client windows are the foreground: never a root (of either screen),
// nor the window manager's check window; where a window manager frames its
// clients, the client with WM_STATE below the frame.
TEST_F(X11WindowTextTest, ForegroundIsAlwaysAClientWindow) {
  const xcb_atom_t wmState = other_->Atom("WM_STATE");
  const xcb_window_t frame = other_->CreateWindow();
  const xcb_window_t decoration = other_->CreateWindow(frame);
  const xcb_window_t client = other_->CreateWindow(frame);
  const xcb_window_t inner = other_->CreateWindow(client);
  other_->SetProperty(client, wmState, wmState, std::string(8, '\0'));
  const xcb_window_t plain = other_->CreateWindow();
  const xcb_window_t otherRoot = other_->OtherScreenRoot();
  ASSERT_NE(otherRoot, static_cast<xcb_window_t>(XCB_WINDOW_NONE));

  struct ClientCase {
    const char* name;
    xcb_window_t named;
    WindowHandle expected;
  };
  SCOPED_TRACE("without window manager: the input focus");
  const ClientCase focusCases[] = {
      {"the frame: its client", frame, client},
      {"the frame's decoration: the client beside it", decoration, client},
      {"a window inside the client", inner, client},
      {"the client", client, client},
      {"a top-level nobody marked", plain, plain},
      {"our root", other_->root(), 0},
      {"the other screen's root", otherRoot, 0},
  };
  for (const ClientCase& c : focusCases) {
    SCOPED_TRACE(c.name);
    other_->Focus(c.named);
    EXPECT_EQ(windows_->GetForegroundWindow(), c.expected);
  }

  SCOPED_TRACE("with a window manager: _NET_ACTIVE_WINDOW");
  const xcb_window_t check = PretendWindowManager();
  const ClientCase activeCases[] = {
      {"the client", client, client},
      {"the frame", frame, client},
      {"our root", other_->root(), 0},
      {"the other screen's root", otherRoot, 0},
      {"the window manager's check window", check, 0},
      {"a top-level nobody marked", plain, plain},
  };
  for (const ClientCase& c : activeCases) {
    SCOPED_TRACE(c.name);
    Activate(c.named);
    EXPECT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == c.expected; }));
  }
}

// The server holds a property of any length; the restore gives back all of
// it, not the first 256 KiB.
TEST_F(X11WindowTextTest, LongTitlePropertyIsRestoredWhole) {
  const xcb_window_t w = other_->CreateWindow();
  std::string huge;
  for (int i = 0; huge.size() < 300000; ++i) huge += "part " + std::to_string(i) + " \xe9 ";
  other_->SetProperty(w, netWmName_, utf8_, "short");
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, huge);
  ASSERT_EQ(other_->GetProperty(w, XCB_ATOM_WM_NAME).bytes, huge);
  ASSERT_EQ(Caption(w), u"short");

  EXPECT_TRUE(windows_->SetWindowText(w, u"short - 1"));
  ASSERT_TRUE(ServerShows(w, Latin1("short - 1")));
  EXPECT_TRUE(windows_->SetWindowText(w, u"short"));
  EXPECT_TRUE(ServerShows(w, Latin1(huge)));
  EXPECT_TRUE(ServerShows(w, netWmName_, Utf8("short")));
  EXPECT_FALSE(windows_->ConnectionBroken());

  // Long enough to need more than one request to write back.
  const xcb_window_t longer = other_->CreateWindow();
  const std::string oneMiB = std::string(1 << 20, 'x') + "end";
  other_->SetProperty(longer, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "own");
  other_->SetProperty(longer, netWmName_, utf8_, oneMiB);
  ASSERT_EQ(windows_->GetWindowTextLength(longer), static_cast<std::int32_t>(oneMiB.size()));
  EXPECT_TRUE(windows_->SetWindowText(longer, u"own - 1"));
  ASSERT_TRUE(ServerShows(longer, netWmName_, Utf8("own - 1")));
  EXPECT_TRUE(windows_->SetWindowText(longer, Utf8ToUtf16(oneMiB)));
  EXPECT_TRUE(ServerShows(longer, netWmName_, Utf8(oneMiB)));
  EXPECT_TRUE(ServerShows(longer, Latin1("own")));
}

// Our own writes come back as PropertyNotify with our request's sequence
// number: nothing is read back, and the tracker is not woken for them.
TEST_F(X11WindowTextTest, EchoOfOurOwnStampCostsNoRead) {
  PretendWindowManager();
  const xcb_window_t w = other_->CreateWindow();
  const xcb_window_t marker = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "own");
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "own");
  other_->SetProperty(marker, netWmName_, utf8_, "m");
  Activate(w);
  ASSERT_TRUE(TickUntil([&] { return windows_->GetForegroundWindow() == w; }));
  ASSERT_EQ(Caption(w), u"own");
  ASSERT_EQ(Caption(marker), u"m");
  windows_->TakeTrackerEvent();

  for (int second = 0; second < 3; ++second) {
    const std::u16string stamp = u"own - 0" + std::u16string(1, u'0' + second);
    ASSERT_TRUE(windows_->SetWindowText(w, stamp));
    ASSERT_TRUE(ServerShows(w, netWmName_, Utf8(Utf16ToUtf8(stamp))));
    // Events of one connection come in order: once the marker's rename is
    // seen, our echoes before it have been taken in.
    std::string mark = "m";  // appended, for GCC bug 105329 (-Wrestrict at -O3)
    mark += std::to_string(second);
    other_->SetProperty(marker, netWmName_, utf8_, mark);
    ASSERT_TRUE(TickUntil([&] { return Caption(marker) == Utf8ToUtf16(mark); }));
    EXPECT_FALSE(windows_->TakeTrackerEvent()) << "our own stamp woke the tracker";
    const std::uint64_t before = windows_->round_trips();
    EXPECT_EQ(Caption(w), stamp);
    EXPECT_EQ(windows_->round_trips(), before) << "our own stamp was read back";
  }

  // The program's own rename wakes the tracker, and is read.
  other_->SetProperty(w, netWmName_, utf8_, "renamed");
  EXPECT_TRUE(TrackerWoken());
  EXPECT_EQ(Caption(w), u"renamed");
  // So does the foreground moving on.
  Activate(marker);
  EXPECT_TRUE(TrackerWoken());
}

// The program renames its window after our last look and before our first
// stamp reaches the server: the stamp is not written over the rename, and
// the rename is seen as the window's own caption from the next tick on.
TEST_F(X11WindowTextTest, RenameJustBeforeTheFirstStampIsKept) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "A");
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "A");
  ASSERT_EQ(Caption(w), u"A");

  other_->SetProperty(w, netWmName_, utf8_, "B");
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "B");
  other_->Sync();
  EXPECT_FALSE(windows_->SetWindowText(w, u"A - 1"));
  // The read right after the write still sees the stamp asked for ...
  EXPECT_EQ(Caption(w), u"A - 1");
  EXPECT_EQ(other_->GetProperty(w, netWmName_), Utf8("B"));
  EXPECT_EQ(other_->GetProperty(w, XCB_ATOM_WM_NAME), Latin1("B"));
  // ... and the next tick the rename.
  windows_->GetForegroundWindow();
  EXPECT_EQ(Caption(w), u"B");
  EXPECT_TRUE(windows_->SetWindowText(w, u"B - 1"));
  EXPECT_TRUE(windows_->SetWindowText(w, u"B"));
  EXPECT_TRUE(ServerShows(w, netWmName_, Utf8("B")));
  EXPECT_TRUE(ServerShows(w, Latin1("B")));
}

// A window that shows our stamp gets the next one without a wait; when the
// program renamed it just before, the reads made under the stamp's grab
// tell, and the program's title comes back in every property, whichever it
// renamed, and wakes the tracker.
TEST_F(X11WindowTextTest, RenameJustBeforeALaterStampIsGivenBack) {
  struct Case {
    const char* name;
    bool netWmName;
    bool wmName;
  };
  for (const Case& c : {Case{"both", true, true}, Case{"_NET_WM_NAME only", true, false},
                        Case{"WM_NAME only", false, true}}) {
    SCOPED_TRACE(c.name);
    const xcb_window_t w = other_->CreateWindow();
    other_->SetProperty(w, netWmName_, utf8_, "A");
    other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "A");
    ASSERT_EQ(Caption(w), u"A");
    ASSERT_TRUE(windows_->SetWindowText(w, u"A - 1"));
    ASSERT_TRUE(ServerShows(w, netWmName_, Utf8("A - 1")));
    windows_->TakeTrackerEvent();

    if (c.netWmName) other_->SetProperty(w, netWmName_, utf8_, "B");
    if (c.wmName) other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "B");
    other_->Sync();
    const std::uint64_t roundTrips = windows_->round_trips();
    EXPECT_TRUE(windows_->SetWindowText(w, u"A - 2"));
    EXPECT_EQ(windows_->round_trips(), roundTrips) << "the stamp waited for a reply";
    // The read right after the write sees the stamp as written ...
    EXPECT_EQ(Caption(w), u"A - 2");

    // ... and the next tick the rename.
    EXPECT_TRUE(TrackerWoken());
    windows_->GetForegroundWindow();
    EXPECT_EQ(Caption(w), u"B");
    EXPECT_TRUE(ServerShows(w, netWmName_, Utf8("B")));
    EXPECT_TRUE(ServerShows(w, Latin1("B")));
    // The rename is the caption to give back.
    EXPECT_TRUE(windows_->SetWindowText(w, u"B - 2"));
    EXPECT_TRUE(ServerShows(w, netWmName_, Utf8("B - 2")));
    EXPECT_TRUE(windows_->SetWindowText(w, u"B"));
    EXPECT_TRUE(ServerShows(w, netWmName_, Utf8("B")));
    EXPECT_TRUE(ServerShows(w, Latin1("B")));
  }
}

// A rename that a stamp's check caught, its answer read only as the next
// write goes out: that write was made from the caption shown before the
// rename. Whether it gives the old caption back or stamps it again, it must
// not go over the rename the check gives back.
TEST_F(X11WindowTextTest, WriteMadeBeforeACaughtRenameDoesNotGoOverIt) {
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "giving the caption back" : "the next stamp");
    const xcb_window_t w = other_->CreateWindow();
    other_->SetProperty(w, netWmName_, utf8_, "A");
    other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "A");
    ASSERT_EQ(Caption(w), u"A");
    ASSERT_TRUE(windows_->SetWindowText(w, u"A - 1"));
    ASSERT_TRUE(ServerShows(w, netWmName_, Utf8("A - 1")));
    windows_->PumpEvents();
    ASSERT_EQ(windows_->checks_pending(), 0U);

    // The program renames its window while the server holds our stamp back,
    // so the stamp's check reads the rename and its answer comes later.
    other_->GrabServer();
    other_->SetProperty(w, netWmName_, utf8_, "B");
    other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "B");
    ASSERT_TRUE(windows_->SetWindowText(w, u"A - 2"));
    other_->UngrabServer();
    // What the tracker read last is the stamp it wrote; the rename and the
    // check's answer reach us only as its next write goes out.
    windows_->SetWindowText(w, restore ? u"A" : u"A - 3");

    EXPECT_TRUE(ServerShows(w, netWmName_, Utf8("B")));
    EXPECT_TRUE(ServerShows(w, Latin1("B")));
    windows_->PumpEvents();
    windows_->GetForegroundWindow();
    EXPECT_EQ(Caption(w), u"B");
    other_->Destroy(w);
  }
}

// A stamp sent without a wait to a window that is destroyed before it
// arrives: nothing is left waiting, and the window reads as gone.
TEST_F(X11WindowTextTest, LaterStampToADestroyedWindowLeavesNothingWaiting) {
  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, netWmName_, utf8_, "A");
  ASSERT_EQ(Caption(w), u"A");
  ASSERT_TRUE(windows_->SetWindowText(w, u"A - 1"));
  other_->Destroy(w);
  other_->Sync();
  windows_->SetWindowText(w, u"A - 2");
  EXPECT_TRUE(TickUntil([&] { return windows_->WindowIdentity(w) == 0; }));
  EXPECT_EQ(windows_->checks_pending(), 0U);
  EXPECT_FALSE(windows_->SetWindowText(w, u"A - 3"));
  EXPECT_EQ(Caption(w), u"");
}

// What a killed run leaves in the caption record gives the next run the
// window's properties byte for byte: a Latin-1 or COMPOUND_TEXT WM_NAME
// stays so, text after a NUL stays, no _NET_WM_NAME is added, and one that
// an earlier stamp added goes.
TEST_F(X11WindowTextTest, TitleRecordPutsTheExactPropertiesBack) {
  struct RecordCase {
    const char* name;
    TitleProperty net, wm;
    bool stampAddsNetWmName;  // as runs before this one did
  };
  const RecordCase cases[] = {
      {"COMPOUND_TEXT with a second string",
       {},
       {true, compound_, 8, kCyrillicCompound + '\0' + "tail"},
       false},
      {"Latin-1 WM_NAME only", {}, Latin1("Caf\xe9"), false},
      {"a _NET_WM_NAME an old stamp added", {}, Latin1("Caf\xe9"), true},
      {"both", Utf8("x\xe2\x82\xac"), Latin1("x"), false},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const xcb_window_t w = other_->CreateWindow();
    if (c.net.present) other_->SetProperty(w, netWmName_, c.net.type, c.net.bytes);
    other_->SetProperty(w, XCB_ATOM_WM_NAME, c.wm.type, c.wm.bytes);
    const std::u16string own = Caption(w);
    const std::string record = windows_->OwnTitleRecord(w);
    ASSERT_FALSE(record.empty());
    const std::u16string stamp = own + u" - 12:00:00";
    ASSERT_TRUE(windows_->SetWindowText(w, stamp));
    if (c.stampAddsNetWmName) {
      // An earlier run's stamp, added once ours is there: one sent before
      // ours reached the server would be a rename by the window's program.
      ASSERT_TRUE(ServerShows(w, XCB_ATOM_WM_NAME, Latin1(c.wm.bytes + " - 12:00:00")));
      other_->SetProperty(w, netWmName_, utf8_, Utf16ToUtf8(stamp));
    }
    EXPECT_EQ(windows_->OwnTitleRecord(w), record) << "the record follows the stamp";
    other_->Sync();

    // The next run knows nothing but the record.
    std::unique_ptr<X11Display> next = X11Display::Open(server_.display().c_str());
    ASSERT_NE(next, nullptr);
    X11WindowText nextRun(*next);
    ASSERT_EQ(nextRun.GetWindowText(w, 100), stamp);
    EXPECT_TRUE(nextRun.RestoreTitleRecord(w, record));
    EXPECT_TRUE(ServerShows(w, netWmName_, c.net));
    EXPECT_TRUE(ServerShows(w, XCB_ATOM_WM_NAME, c.wm));
    EXPECT_EQ(nextRun.GetWindowText(w, 100), own);
  }

  const xcb_window_t w = other_->CreateWindow();
  other_->SetProperty(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, "own - 1");
  const std::string record = windows_->OwnTitleRecord(w);
  for (const std::string& junk :
       {std::string(), std::string("\x01"), record.substr(0, record.size() - 1), record + "x",
        std::string("\x02") + record.substr(1)}) {
    EXPECT_FALSE(windows_->RestoreTitleRecord(w, junk));
  }
  EXPECT_EQ(other_->GetProperty(w, XCB_ATOM_WM_NAME), Latin1("own - 1"));
}

}  // namespace
}  // namespace stampix
