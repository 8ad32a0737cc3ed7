#pragma once

#include <optional>
#include <string>

#include "platform/autostart.h"

namespace stampix {

// The XDG autostart entry $XDG_CONFIG_HOME/autostart/stampix.desktop. It is
// on while the entry exists and no desktop has switched it off (Hidden=true,
// or GNOME's X-GNOME-Autostart-enabled=false).
class XdgAutostart final : public Autostart {
 public:
  // configHome: the user's configuration folder (absolute); program: the
  // absolute path of the running binary, which the entry starts.
  XdgAutostart(std::string configHome, std::string program);

  // The absolute path of this process's own binary (/proc/self/exe); empty
  // when it cannot be read.
  static std::string RunningBinaryPath();

  bool Enabled() override;
  // On: writes the entry anew (a temporary file renamed over it; where the
  // entry is a link, over the file it leads to, and the link stays); off:
  // removes it. On is refused, with a word on stderr, for a binary whose
  // path an entry cannot hold.
  bool SetEnabled(bool enabled) override;
  std::u16string LastFailure() const override { return failure_; }

  const std::string& EntryPath() const { return entryPath_; }

 private:
  // Keeps what failed with errno's words; returns false.
  bool Fail(const std::string& what);

  std::string folder_;
  std::string entryPath_;
  std::string program_;
  std::u16string failure_;
};

// The Exec= value that starts program with no arguments: quoted and
// escaped as the Desktop Entry format asks when the path needs it. nullopt
// for a path no entry can hold: not UTF-8, or with control characters (a
// line break would end the line, and desktops differ on their escapes).
std::optional<std::string> DesktopExecValue(const std::string& program);

}  // namespace stampix
