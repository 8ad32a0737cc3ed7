#pragma once

#include "platform/form_host.h"
#include "platform/settings_store.h"

namespace stampix {

// A second launch asks the running instance to show its window. Returns
// whether the store took the request; the launch ends either way.
bool LeaveShowRequest(SettingsStore& store);

// Shows, restores, raises and focuses the options window, each step even
// when an earlier one was refused.
void ShowAndRaise(FormHost& host);

// The poll at the end of each tick, with or without tray icon: a launch is
// the one way in that every desktop offers, also where the icon is hidden
// in an overflow or never shown. A request found is answered by
// ShowAndRaise, then deleted. Returns whether a request was found.
bool AnswerShowRequest(SettingsStore& store, FormHost& host);

}  // namespace stampix
