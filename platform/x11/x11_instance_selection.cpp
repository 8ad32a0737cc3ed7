/*
 * Decides, while the constructor runs, whether this process becomes the display's one instance,
 * and afterwards carries show requests between launches. The constructor connects, finds the
 * screen's root, interns the atoms, creates the owner window and ends in Acquire, in that order
 * because later steps use what earlier ones stored. A step that fails leaves outcome_ at its
 * default kFailed and puts the reason in failure_. Acquire either takes the selection or lets
 * JudgeOwner compare the owner's uid and machine with ours. From then on a second launch uses
 * SendShowRequest, and the owner collects what arrives with TakeArrivals.
 */
#include "platform/x11/x11_instance_selection.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/x11/xcb_reply.h"

namespace stampix {
namespace {

constexpr int kAttempts = 5;  // owners that vanish while we look

std::string ThisMachine() {
  // The call is given one byte less than the zeroed buffer holds, so a name cut to 255 bytes still
  // ends in NUL.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

xcb_atom_t InternNamed(xcb_connection_t* c, std::string_view name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
  const XcbPtr<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, cookie, nullptr)};
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The property's bytes; nullopt when the window is gone.
std::optional<std::string> PropertyBytes(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property,
                                         xcb_atom_t type) {
  const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
  xcb_generic_error_t* rawError = nullptr;
  const XcbPtr<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, cookie, &rawError)};
  const XcbPtr<xcb_generic_error_t> error{rawError};
  // A property that is missing or has another type still gets a reply, with no bytes; that gives
  // an empty string, which JudgeOwner tells apart from nullopt.
  if (!reply) return std::nullopt;
  const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  const int length = xcb_get_property_value_length(reply.get());
  return std::string(data, data + (length > 0 ? length : 0));
}

xcb_window_t OwnerOf(xcb_connection_t* c, xcb_atom_t selection) {
  const XcbPtr<xcb_get_selection_owner_reply_t> reply{
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr)};
  return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

X11InstanceSelection::X11InstanceSelection(const char* displayName) {
  connection_.reset(xcb_connect(displayName, &screen_));
  if (xcb_connection_has_error(connection_.get()) != 0) {
    failure_ = "cannot open the X display";
    return;
  }
  const xcb_setup_t* setup = xcb_get_setup(connection_.get());
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
  // Screen 1 takes one step from the first. With a single screen that step brings rem to 0 and
  // ends the walk, and the test below reports the missing screen.
  for (int i = 0; i < screen_ && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    failure_ = "the X display has no screen " + std::to_string(screen_);
    return;
  }
  root_ = screens.data->root;
  if (!Intern()) {
    failure_ = "the X server did not name the instance selection";
    return;
  }
  if (!MakeOwnerWindow()) {
    failure_ = "the X server refused the instance window";
    return;
  }
  Acquire();
}

bool X11InstanceSelection::Intern() {
  xcb_connection_t* c = connection_.get();
  selection_ = InternNamed(c, "_STAMPIX_S" + std::to_string(screen_));
  uidAtom_ = InternNamed(c, "_STAMPIX_UID");
  showAtom_ = InternNamed(c, "_STAMPIX_SHOW");
  pidAtom_ = InternNamed(c, "_NET_WM_PID");
  return selection_ != XCB_ATOM_NONE && uidAtom_ != XCB_ATOM_NONE && showAtom_ != XCB_ATOM_NONE &&
         pidAtom_ != XCB_ATOM_NONE;
}

// An unmapped input-only window that says whose it is.
bool X11InstanceSelection::MakeOwnerWindow() {
  xcb_connection_t* c = connection_.get();
  window_ = xcb_generate_id(c);
  // The values follow the order of the mask bits: 1 is override-redirect, which tells window
  // managers to leave the window alone, and the event mask brings the PropertyNotify that
  // ServerTime waits for.
  const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
  const xcb_void_cookie_t made = xcb_create_window_checked(
      c, XCB_COPY_FROM_PARENT, window_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  if (XcbPtr<xcb_generic_error_t>{xcb_request_check(c, made)}) return false;

  const std::uint32_t uid = geteuid();
  const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
  const std::string machine = ThisMachine();
  // Who we are must be on the window before Acquire makes it the owner: another launch can read
  // these properties as soon as it sees the selection owned.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, pidAtom_, XCB_ATOM_CARDINAL, 32, 1, &pid);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLIENT_MACHINE,
                      XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(machine.size()),
                      machine.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, uidAtom_, XCB_ATOM_CARDINAL, 32, 1, &uid);
  return ServerTime().has_value();
}

// The server's time now, from the notification of an empty change: a
// request with a time older than the selection's last change is ignored.
std::optional<xcb_timestamp_t> X11InstanceSelection::ServerTime() {
  xcb_connection_t* c = connection_.get();
  // Appending nothing keeps the uid that JudgeOwner reads in other launches, where a replace would
  // empty it; type and format must match the stored property or the server refuses the append.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, window_, uidAtom_, XCB_ATOM_CARDINAL, 32, 0,
                      nullptr);
  xcb_flush(c);
  // Other events read here are dropped, so once Acquire has settled on kOwned a call would lose
  // show requests meant for TakeArrivals.
  while (XcbPtr<xcb_generic_event_t> event{xcb_wait_for_event(c)}) {
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
    if (notify->window == window_ && notify->atom == uidAtom_) return notify->time;
  }
  return std::nullopt;  // the connection broke
}

// Each attempt looks for an owner, claims the selection if there is none and looks again. An owner
// that vanishes before JudgeOwner has read it costs one attempt.
void X11InstanceSelection::Acquire() {
  xcb_connection_t* c = connection_.get();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const xcb_window_t before = OwnerOf(c, selection_);
    if (before != XCB_WINDOW_NONE) {
      if (JudgeOwner(before)) return;
      continue;  // gone meanwhile: try to take it
    }
    const std::optional<xcb_timestamp_t> now = ServerTime();
    if (!now) break;
    xcb_set_selection_owner(c, window_, selection_, *now);
    // Two launches at the same moment: the server keeps one owner, and the
    // other launch finds it here.
    const xcb_window_t after = OwnerOf(c, selection_);
    if (after == window_) {
      outcome_ = Outcome::kOwned;
      return;
    }
    if (after != XCB_WINDOW_NONE && JudgeOwner(after)) return;
  }
  outcome_ = Outcome::kFailed;
  failure_ = xcb_connection_has_error(c) != 0 ? "the X connection broke"
                                              : "the instance selection kept changing hands";
}

bool X11InstanceSelection::JudgeOwner(xcb_window_t owner) {
  xcb_connection_t* c = connection_.get();
  const std::optional<std::string> uid = PropertyBytes(c, owner, uidAtom_, XCB_ATOM_CARDINAL);
  const std::optional<std::string> machine =
      PropertyBytes(c, owner, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING);
  const std::optional<std::string> pid = PropertyBytes(c, owner, pidAtom_, XCB_ATOM_CARDINAL);
  if (!uid || !machine || !pid) return false;
  owner_ = owner;
  std::uint32_t ownerUid = 0;
  std::uint32_t ownerPid = 0;
  // Only a value of exactly four bytes is copied; otherwise the number stays 0. That is also
  // root's uid, so the size is tested again below before a match counts.
  if (uid->size() == sizeof ownerUid) std::memcpy(&ownerUid, uid->data(), sizeof ownerUid);
  if (pid->size() == sizeof ownerPid) std::memcpy(&ownerPid, pid->data(), sizeof ownerPid);
  if (uid->size() == sizeof ownerUid && ownerUid == geteuid() && *machine == ThisMachine()) {
    outcome_ = Outcome::kOwnedByUs;
    return true;
  }
  outcome_ = Outcome::kOwnedByOther;
  // Uid 1001 and pid 4242 on host alpha read as "user 1001, process 4242 on alpha"; an owner
  // without a pid property shows process 0.
  failure_ = uid->size() != sizeof ownerUid
                 ? "a client that is no Stampix holds its selection"
                 : "user " + std::to_string(ownerUid) + ", process " + std::to_string(ownerPid) +
                       " on " + (machine->empty() ? "?" : *machine);
  return true;
}

bool X11InstanceSelection::SendShowRequest() {
  if (outcome_ != Outcome::kOwnedByUs) return false;
  xcb_connection_t* c = connection_.get();
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = owner_;
  message.type = showAtom_;
  message.data.data32[0] = XCB_CURRENT_TIME;
  message.data.data32[1] = window_;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever that client selected.
  const xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, owner_, XCB_EVENT_MASK_NO_EVENT,
                                                        reinterpret_cast<const char*>(&message));
  if (XcbPtr<xcb_generic_error_t>{xcb_request_check(c, sent)}) {
    failure_ = "the running instance went away before it got the request";
    return false;
  }
  // xcb_request_check also gives null when the connection broke, so the lack of an error alone
  // does not mean the request arrived.
  if (xcb_connection_has_error(c) != 0) {
    failure_ = "the X connection broke";
    return false;
  }
  return true;
}

int X11InstanceSelection::fileDescriptor() const {
  return xcb_get_file_descriptor(connection_.get());
}

X11InstanceSelection::Arrivals X11InstanceSelection::TakeArrivals() {
  Arrivals arrivals;
  xcb_connection_t* c = connection_.get();
  while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(c)}) {
    // The top bit marks events made with SendEvent, as a show request is; left in place, it would
    // keep them from matching.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
      if (message->window == window_ && message->type == showAtom_) ++arrivals.showRequests;
    } else if (type == XCB_SELECTION_CLEAR) {
      const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event.get());
      if (clear->selection == selection_) arrivals.selectionTaken = true;
    }
  }
  // Polling gives null both for an empty queue and for a broken connection; only this tells them
  // apart.
  arrivals.connectionBroken = xcb_connection_has_error(c) != 0;
  return arrivals;
}

}  // namespace stampix
