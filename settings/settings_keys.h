#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace stampix {

enum class SettingKey : std::uint8_t {
  kFormat,
  kAmPm,
  kSpeed,
  kRemoveCount,
  kRemoveList,
  kShowNow,
  kSkipCount,
  kSkipList,
  kLabelOnCount,
  kLabelOnList,
  kLabelOffCount,
  kLabelOffList,
  kTitleLabels
};

struct SettingKeyInfo {
  SettingKey key;
  std::u16string_view name;  // for kRemoveList the prefix of RemoveList1, 2, ...
  std::u16string_view defaultValue;
};

// The one table of stored keys, read by both the load and the save.
inline constexpr std::array<SettingKeyInfo, 13> kSettingKeys{{
    {SettingKey::kFormat, u"Format", u"$c - $tt"},
    {SettingKey::kAmPm, u"AMPM", u"False"},
    {SettingKey::kSpeed, u"Speed", u"250"},
    {SettingKey::kRemoveCount, u"RemoveCount", u"-1"},
    {SettingKey::kRemoveList, u"RemoveList", u""},
    {SettingKey::kShowNow, u"ShowNow", u""},
    // The programs left alone. Written only while there are some, so that a
    // store without them reads as none skipped, and an older version that
    // knows nothing of them is shown the store it always wrote.
    {SettingKey::kSkipCount, u"SkipCount", u"0"},
    {SettingKey::kSkipList, u"SkipList", u""},
    // The programs whose time label over the title bar the user forced on
    // or off, and the switch for all labels; each written only while it
    // holds something other than the default, as the skip list is.
    {SettingKey::kLabelOnCount, u"LabelOnCount", u"0"},
    {SettingKey::kLabelOnList, u"LabelOn", u""},
    {SettingKey::kLabelOffCount, u"LabelOffCount", u"0"},
    {SettingKey::kLabelOffList, u"LabelOff", u""},
    {SettingKey::kTitleLabels, u"TitleLabels", u"True"},
}};

constexpr const SettingKeyInfo& KeyInfo(SettingKey key) {
  return kSettingKeys[static_cast<std::size_t>(key)];
}

// "RemoveList" followed by n in plain decimal: RemoveList1, RemoveList2, ...
std::u16string RemoveListKey(int n);
// SkipList1, SkipList2, ...
std::u16string SkipListKey(int n);
// LabelOn1, ... and LabelOff1, ...
std::u16string LabelOnListKey(int n);
std::u16string LabelOffListKey(int n);

// The rule the first run starts with.
inline constexpr std::u16string_view kFirstRunRule = u" - Microsoft Internet Explorer";

}  // namespace stampix
