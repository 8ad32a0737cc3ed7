#include "platform/x11/x11_instance_selection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/x11/xcb_reply.h"
#include "tests/platform/x11/other_client.h"
#include "tests/platform/x11/xvfb_server.h"

namespace stampix {
namespace {

using Outcome = X11InstanceSelection::Outcome;

// A client holding the selection the way it likes: another user's instance,
// or a program that knows nothing of Stampix.
class ForeignOwner {
 public:
  ForeignOwner(const std::string& display, std::optional<std::uint32_t> uid) {
    int screen = 0;
    connection_.reset(xcb_connect(display.c_str(), &screen));
    xcb_connection_t* c = connection_.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    window_ = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    if (uid) {
      const std::uint32_t pid = 4242;
      const std::string machine = "elsewhere";
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, Atom("_STAMPIX_UID"),
                          XCB_ATOM_CARDINAL, 32, 1, &*uid);
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                          32, 1, &pid);
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLIENT_MACHINE,
                          XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(machine.size()),
                          machine.data());
    }
    // At a time of the server's own: one older than the last change (the
    // previous owner's end) is ignored.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (XcbPtr<xcb_generic_event_t> event{xcb_wait_for_event(c)}) {
      if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        now = reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
        break;
      }
    }
    xcb_set_selection_owner(c, window_, Atom("_STAMPIX_S0"), now);
  }

  bool Owns() {
    xcb_connection_t* c = connection_.get();
    const XcbPtr<xcb_get_selection_owner_reply_t> reply{
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom("_STAMPIX_S0")), nullptr)};
    return reply && reply->owner == window_;
  }

 private:
  xcb_atom_t Atom(const std::string& name) {
    xcb_connection_t* c = connection_.get();
    const XcbPtr<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr)};
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
  };
  std::unique_ptr<xcb_connection_t, Disconnect> connection_;
  xcb_window_t window_ = XCB_WINDOW_NONE;
};

class X11InstanceSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.running()) GTEST_SKIP() << "no Xvfb";
    // The server resets once its last client leaves, as a desktop's never do.
    keeper_ = std::make_unique<testing::OtherClient>(server_.display());
  }
  const char* display() const { return server_.display().c_str(); }

  // The show requests that reach owner within a second.
  static int ShowRequestsReaching(X11InstanceSelection& owner) {
    int seen = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline) {
      seen += owner.TakeArrivals().showRequests;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return seen;
  }

  testing::XvfbServer server_;
  std::unique_ptr<testing::OtherClient> keeper_;
};

TEST_F(X11InstanceSelectionTest, TheFirstOwnsTheNextIsASecondLaunchThatReachesIt) {
  X11InstanceSelection first(display());
  ASSERT_EQ(first.outcome(), Outcome::kOwned) << first.failure();
  X11InstanceSelection second(display());
  ASSERT_EQ(second.outcome(), Outcome::kOwnedByUs) << second.failure();
  EXPECT_FALSE(first.SendShowRequest()) << "the owner sends none";
  ASSERT_TRUE(second.SendShowRequest()) << second.failure();
  ASSERT_TRUE(second.SendShowRequest());
  EXPECT_EQ(ShowRequestsReaching(first), 2);
  EXPECT_FALSE(first.TakeArrivals().selectionTaken);
}

TEST_F(X11InstanceSelectionTest, AnotherScreenHasAnInstanceOfItsOwn) {
  X11InstanceSelection first(display());
  ASSERT_EQ(first.outcome(), Outcome::kOwned);
  const std::string otherScreen = server_.display() + ".1";
  X11InstanceSelection onScreenOne(otherScreen.c_str());
  EXPECT_EQ(onScreenOne.outcome(), Outcome::kOwned) << onScreenOne.failure();
}

TEST_F(X11InstanceSelectionTest, TheServerDropsTheSelectionWithTheOwnersEnd) {
  auto first = std::make_unique<X11InstanceSelection>(display());
  ASSERT_EQ(first->outcome(), Outcome::kOwned);
  X11InstanceSelection waiting(display());
  ASSERT_EQ(waiting.outcome(), Outcome::kOwnedByUs);
  first.reset();  // as a killed process's connection goes
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool refused = false;
  while (!refused && std::chrono::steady_clock::now() < deadline) {
    refused = !waiting.SendShowRequest();
  }
  EXPECT_TRUE(refused) << "the instance it found is gone";
  EXPECT_FALSE(waiting.failure().empty());
  X11InstanceSelection next(display());
  EXPECT_EQ(next.outcome(), Outcome::kOwned) << next.failure();
}

TEST_F(X11InstanceSelectionTest, AnOwnerOfAnotherUserOrNoStampixIsSomeoneElse) {
  const struct {
    const char* what;
    std::optional<std::uint32_t> uid;
    const char* told;
  } cases[] = {
      {"another user", geteuid() + 1, "process 4242 on elsewhere"},
      {"our uid on another machine", geteuid(), "on elsewhere"},
      {"no Stampix", std::nullopt, "no Stampix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForeignOwner owner(server_.display(), c.uid);
    ASSERT_TRUE(owner.Owns());
    X11InstanceSelection launch(display());
    EXPECT_EQ(launch.outcome(), Outcome::kOwnedByOther);
    EXPECT_NE(launch.failure().find(c.told), std::string::npos) << launch.failure();
    EXPECT_FALSE(launch.SendShowRequest());
  }
}

TEST_F(X11InstanceSelectionTest, AnOwnerThatTakesItOverIsTold) {
  X11InstanceSelection first(display());
  ASSERT_EQ(first.outcome(), Outcome::kOwned);
  ForeignOwner usurper(server_.display(), std::nullopt);
  ASSERT_TRUE(usurper.Owns());
  bool taken = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!taken && std::chrono::steady_clock::now() < deadline) {
    taken = first.TakeArrivals().selectionTaken;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(taken);
}

TEST(X11InstanceSelectionNoServerTest, NoDisplayIsAFailureNotAnInstance) {
  X11InstanceSelection launch(":9999");
  EXPECT_EQ(launch.outcome(), Outcome::kFailed);
  EXPECT_FALSE(launch.failure().empty());
}

}  // namespace
}  // namespace stampix
