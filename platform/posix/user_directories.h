#pragma once

#include <string>

namespace stampix {

// The user's home without its trailing slash: $HOME when it is an absolute
// path, else the password database's entry. Empty for a home of "/" and
// when neither names one, so that home + "/.config" is never "//.config".
std::string HomeDirectory();

// An XDG base directory variable, taken only when it holds an absolute path
// (relative ones are to be ignored); otherwise fallback.
std::string XdgDirectory(const char* variable, const std::string& fallback);

// $XDG_CONFIG_HOME, else ~/.config: where the options and the autostart
// folder live.
std::string ConfigHome();

// Whether path is a directory (not a link to one) that belongs to this user
// and that nobody else may enter.
bool IsPrivateDirectory(const std::string& path);

}  // namespace stampix
