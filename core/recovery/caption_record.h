#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/tracker/window_text.h"

namespace stampix {

// What the stamp of a window was composed from, minus the clock: enough to
// tell later whether a caption is one Stampix could have written.
struct StampInputs {
  std::u16string templateText;
  std::vector<std::u16string> rules;
  bool ampm = false;
  std::u16string directory;  // the "$p" value of the run that stamped

  bool operator==(const StampInputs&) const = default;
};

// A window that may carry our stamp, and what to give back to it.
struct StampedWindow {
  WindowHandle window = 0;
  std::uint64_t identity = 0;
  std::u16string ownCaption;
  // The own caption in the binding's form, raw (NativeTitles); empty where
  // the binding keeps none, or in a record of the first version.
  std::string nativeTitle;

  bool operator==(const StampedWindow&) const = default;
};

// Kept outside the process while a window is stamped, so that the next run
// can undo a stamp left behind by a killed one.
struct CaptionRecord {
  StampInputs inputs;
  std::vector<StampedWindow> windows;

  bool operator==(const CaptionRecord&) const = default;
};

// The composer takes at most this many rules; a record claiming more is junk.
inline constexpr std::size_t kMaxRecordedRules = 255;
inline constexpr std::size_t kMaxRecordedWindows = 64;

// A compact binary form that keeps every UTF-16 unit, lone surrogates too,
// and every byte of a native title: the restore must give back exactly the
// caption the window had.
std::string SerializeCaptionRecord(const CaptionRecord& record);

// std::nullopt for anything that is not a complete record of this version
// or of the first one (left by an earlier release; it has no native titles).
std::optional<CaptionRecord> ParseCaptionRecord(std::string_view bytes);

}  // namespace stampix
