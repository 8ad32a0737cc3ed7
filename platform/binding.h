#pragma once

// Everything a front end implements to run Stampix on a desktop, in one
// list. Each binding (platform/x11, platform/win32, and the fakes of
// platform/sim) provides one class per interface, builds them, hands them
// to app/session.h as SessionServices, and binds its window and tray to the
// session's Form1. Nothing else crosses between the portable code and a
// binding.

// The other programs' captions: the foreground window, reading and writing
// its title, and a window's identity (so that a reused handle is noticed).
#include "core/tracker/window_text.h"

// The clock, the user's regional texts and the current directory, read by
// the composer for the template's tokens.
#include "core/composer/surroundings.h"

// The per-user options store ("Quillon", "Stampix"), also the channel of the
// show request between instances.
#include "platform/settings_store.h"

// Whether another instance of the program runs for this user.
#include "platform/instance_check.h"

// The notification area: add, change and remove the one icon from a
// portable record, and deliver its mouse events to Form1::Msghook1_Message.
#include "platform/notify_area.h"

// The options window as a toolkit window: visibility, state, focus, the
// pop-up menu, the message box, the beep, the end of the process.
#include "platform/form_host.h"

// The desktop's notifications: where Stampix went on a first start, and
// failures the user must learn of (optional: without them the options
// window and message boxes stand in).
#include "platform/notices.h"

// Mirroring Form1's state into the native controls, and the tick timer.
#include "ui/form_view.h"

// Where the caption record lives between runs (optional: a binding without
// a private per-session place passes none).
#include "core/recovery/caption_record_store.h"
