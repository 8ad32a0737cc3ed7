#pragma once

// Everything a front end implements to run Stampix on a desktop, in one
// list. Each binding (platform/xcb with platform/qt and platform/posix,
// platform/win32, and the fakes of platform/sim) provides one class per
// interface, builds them, hands them to app/session.h as SessionServices,
// and binds its window and tray to the session's Form1. Nothing else crosses between the portable
// code and a binding.

// WindowText: the other programs' captions: the foreground window, reading
// and writing its title, and a window's identity (so that a reused handle is
// noticed).
#include "core/tracker/window_text.h"

// Surroundings: the clock, the user's regional texts and the current
// directory, read by the composer for the template's tokens.
#include "core/composer/surroundings.h"

// SettingsStore: the per-user options store ("Quillon", "Stampix"), also the
// channel of the show request between instances.
#include "platform/settings_store.h"

// InstanceCheck: whether another instance of the program runs for this user.
#include "platform/instance_check.h"

// NotifyArea: add, change and remove the one icon from a portable record,
// and deliver its mouse events to Form1's tray callback handler.
#include "platform/notify_area.h"

// FormHost: the options window as a toolkit window: visibility, state,
// focus, the pop-up menu, the message box, the beep, the end of the process.
#include "platform/form_host.h"

// Notices: the desktop's notifications: where Stampix went on a first start,
// and failures the user must learn of (optional: without them the options
// window and message boxes stand in).
#include "platform/notices.h"

// FormView: mirroring Form1's state into the native controls. It is declared
// in ui/form_view.h, beside Form1 whose parts it names; this folder sits
// below ui/ and does not include it.

// CaptionRecordStore: where the caption record lives between runs
// (optional: a binding without a private per-session place passes none).
#include "core/recovery/caption_record_store.h"

// NativeTitles: where titles carry more than their text (X11), keeping and
// restoring a title's exact bytes (optional: null elsewhere).
#include "core/recovery/native_titles.h"

// ProgramNames: the program (executable name) that owns a window, for the
// "Don't stamp <program>" list.
#include "core/skip/program_names.h"

// TitleBars: whether a window draws its own title bar, for the time label
// over it (optional: a binding that shows no label passes none, and the
// tray menu then offers no label entries).
#include "core/skip/title_bars.h"

// Autostart: the "Start at login" entry of the user's session.
#include "platform/autostart.h"

// WakeTimer: the wall clock and a one-shot wake-up at an instant, on which
// the ticks are scheduled.
#include "platform/wake_timer.h"
