#pragma once

#include "platform/form_host.h"
#include "platform/settings_store.h"

namespace stampix {

// A second launch asks the running instance to show its window. Returns
// whether the store took the request; the launch ends either way.
bool LeaveShowRequest(SettingsStore& store);

// The poll at the end of each tick. Only an instance without tray icon
// answers: it shows, restores, raises and focuses the window, then deletes
// the request, each step even when an earlier one failed. Returns whether a
// request was found.
bool AnswerShowRequest(bool showIcon, SettingsStore& store, FormHost& host);

}  // namespace stampix
