/*
 * Holds the options window as one constant table and answers questions about it, so that
 * positions, captions and focus order are kept in a single place. Lookups are linear scans by
 * role, by full name, or by the number parsed out of a name such as "btnRemove(2)", and hand out
 * pointers into the table, which stay valid while the program runs. ArrayIndex carries the way
 * from a name to a button or menu item and the way back. The text functions derive what is shown
 * or spoken from an entry, without changing it.
 */
#include "ui/layout.h"

#include <stampix/version.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/text/decimal.h"
#include "ui/template_help.h"

namespace stampix {
namespace {

constexpr FontChoice kArial825{u"Arial", 8.25f, false, 0, 400, FontFamily::kSansSerif};

// The symbol charset set here is what UsesSymbolFont tests. Without it the buttons' letters would
// count as plain text and get no substitute where the font is missing.
constexpr FontChoice Marlett(float sizePt) {
  return {u"Marlett", sizePt, false, kSymbolCharset, 500};
}

// GCC 12 warns for designated initializers that leave members to their
// default member initializers, which is the point of this table.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
constexpr std::array kControls = std::to_array<ControlEntry>({
  {.name = "imgSysIcons(2)", .kind = ControlKind::kImage, .role = ControlRole::kLogo, .left = 45, .top = 45, .width = 720, .height = 720},
  {.name = "lblHelp(0)", .kind = ControlKind::kLabel, .role = ControlRole::kTitle, .left = 840, .top = 0, .width = 1410, .height = 390,
   .caption = u"Stampix", .font = {u"Times New Roman", 18.0f, true, 0, 700, FontFamily::kSerif}},
  {.name = "lblHelp(3)", .kind = ControlKind::kLabel, .role = ControlRole::kVersionLabel, .left = 2350, .top = 100, .width = 540, .height = 255,
   .font = {u"Times New Roman", 11.25f, true, 0, 700, FontFamily::kSerif}},
  {.name = "lblHelp(1)", .kind = ControlKind::kLabel, .role = ControlRole::kAboutLabel, .left = 870, .top = 390, .width = 2190, .height = 390,
   .caption = u"Stampix by Quillon\nTime in every title bar", .font = {u"Arial", 6.75f, false, 0, 400, FontFamily::kSansSerif},
   .tooltip = u"https://quillon.example/stampix"},
  {.name = "lineHelp1(0)", .kind = ControlKind::kLine, .role = ControlRole::kDecoration, .line = {90, 900, 3000, 900},
   .color = SystemColor::kButtonShadow},
  {.name = "lineHelp1(1)", .kind = ControlKind::kLine, .role = ControlRole::kDecoration, .line = {90, 920, 3000, 920},
   .color = SystemColor::kButtonHighlight},
  {.name = "lblHelp(2)", .kind = ControlKind::kLabel, .role = ControlRole::kFieldLabel, .left = 120, .top = 960, .width = 540, .height = 210,
   .caption = u"Format:", .font = kArial825, .labelFor = "txtFormat"},
  {.name = "txtFormat", .kind = ControlKind::kComboBox, .role = ControlRole::kFormatField, .left = 120, .top = 1140, .width = 2895, .height = 330,
   .caption = u"$c - $tt", .font = {u"Arial", 8.25f, false, 177, 400, FontFamily::kSansSerif},
   .tooltip = kTemplateHelp, .tabIndex = 0},
  {.name = "chkOptions(0)", .kind = ControlKind::kCheckBox, .role = ControlRole::kAmPmBox, .left = 120, .top = 1500, .width = 800, .height = 195,
   .caption = u"&AMPM", .tooltip = u"Show time in an AMPM format", .tabIndex = 1},
  {.name = "lineHelp1(3)", .kind = ControlKind::kLine, .role = ControlRole::kDecoration, .line = {90, 1800, 3000, 1800},
   .color = SystemColor::kButtonShadow},
  {.name = "lineHelp1(2)", .kind = ControlKind::kLine, .role = ControlRole::kDecoration, .line = {90, 1815, 3000, 1815},
   .color = SystemColor::kButtonHighlight},
  {.name = "lblHelp(4)", .kind = ControlKind::kLabel, .role = ControlRole::kFieldLabel, .left = 120, .top = 1860, .width = 1350, .height = 210,
   .caption = u"Remove \\ Replace:", .font = kArial825, .labelFor = "txtRemove"},
  {.name = "txtRemove", .kind = ControlKind::kTextBox, .role = ControlRole::kRuleField, .left = 120, .top = 2040, .width = 2655, .height = 285,
   .tooltip = kRuleHelp, .tabIndex = 2},
  {.name = "btnRemove(0)", .kind = ControlKind::kButton, .role = ControlRole::kRuleButton, .left = 2800, .top = 2040, .width = 255, .height = 255,
   .caption = u"b", .font = Marlett(9.75f), .tooltip = u"Add To List", .accessibleName = u"Add", .tabIndex = 3},
  {.name = "lstRemove", .kind = ControlKind::kListBox, .role = ControlRole::kRuleList, .left = 120, .top = 2350, .width = 2655, .height = 840,
   .accessibleName = u"Rules", .tabIndex = 4},
  {.name = "btnRemove(2)", .kind = ControlKind::kButton, .role = ControlRole::kRuleButton, .left = 2800, .top = 2400, .width = 255, .height = 255,
   .caption = u"5", .font = Marlett(12.0f), .tooltip = u"Move Selected Up", .accessibleName = u"Move up", .tabIndex = 5, .enabled = false},
  {.name = "btnRemove(1)", .kind = ControlKind::kButton, .role = ControlRole::kRuleButton, .left = 2800, .top = 2640, .width = 255, .height = 255,
   .caption = u"r", .font = Marlett(9.0f), .tooltip = u"Delete Selected Item", .accessibleName = u"Delete", .tabIndex = 6,
   .enabled = false},
  {.name = "btnRemove(3)", .kind = ControlKind::kButton, .role = ControlRole::kRuleButton, .left = 2800, .top = 2880, .width = 255, .height = 255,
   .caption = u"6", .font = Marlett(12.0f), .tooltip = u"Move Selected Down", .accessibleName = u"Move down", .tabIndex = 7,
   .enabled = false},
  {.name = "lineHelp1(4)", .kind = ControlKind::kLine, .role = ControlRole::kDecoration, .line = {90, 3240, 3000, 3240},
   .color = SystemColor::kButtonShadow},
  {.name = "lineHelp1(5)", .kind = ControlKind::kLine, .role = ControlRole::kDecoration, .line = {90, 3255, 3000, 3255},
   .color = SystemColor::kButtonHighlight},
  {.name = "lblHelp(5)", .kind = ControlKind::kLabel, .role = ControlRole::kFieldLabel, .left = 120, .top = 3270, .width = 510, .height = 210,
   .caption = u"Speed:", .font = kArial825, .labelFor = "picSpeed"},
  {.name = "picSpeed", .kind = ControlKind::kSliderTrack, .role = ControlRole::kSpeedTrack, .left = 120, .top = 3450, .width = 2895, .height = 255,
   .tooltip = u"How often the title is looked at and written: drag, or use the arrow keys, Home, End, Page Up and Page Down",
   .tabIndex = 8, .color = SystemColor::kWindow},
  {.name = "shpSpeed", .kind = ControlKind::kFilledRect, .role = ControlRole::kSpeedBar, .left = 0, .top = 0, .width = 975, .height = 210,
   .parent = "picSpeed", .color = SystemColor::kHighlight},
  // Disabled so that presses and drags over the readout reach the track.
  {.name = "lblSpeed", .kind = ControlKind::kLabel, .role = ControlRole::kSpeedReadout, .left = 720, .top = 0, .width = 990, .height = 195,
   .enabled = false, .parent = "picSpeed"},

  // Not shown.
  {.name = "imgSysIcons(0)", .kind = ControlKind::kImage, .role = ControlRole::kTrayPicture, .left = 480, .top = 0, .width = 240, .height = 240,
   .visible = false},
  {.name = "imgSysIcons(1)", .kind = ControlKind::kImage, .role = ControlRole::kTrayPicture, .left = 720, .top = 0, .width = 240, .height = 240,
   .visible = false},
  {.name = "L(0)", .kind = ControlKind::kLabel, .role = ControlRole::kCaptionNote, .left = 2640, .top = 240, .width = 495, .height = 255,
   .caption = u"L0 - Old caption (no time)", .visible = false},
  {.name = "L(1)", .kind = ControlKind::kLabel, .role = ControlRole::kCaptionNote, .left = 2640, .top = 480, .width = 495, .height = 255,
   .caption = u"L1 - Tem Cap: current caption", .visible = false},
  {.name = "L(2)", .kind = ControlKind::kLabel, .role = ControlRole::kCaptionNote, .left = 2640, .top = 720, .width = 495, .height = 255,
   .caption = u"L0 - Old caption (no time)", .visible = false},
  {.name = "Timer1", .kind = ControlKind::kTimer, .role = ControlRole::kTimer, .visible = false},
  {.name = "mnuMain", .kind = ControlKind::kMenu, .role = ControlRole::kMenu, .caption = u"Main", .visible = false},
  {.name = "mnuMenu(0)", .kind = ControlKind::kMenuItem, .role = ControlRole::kMenuItem, .caption = u"&Disable", .parent = "mnuMain"},
  {.name = "mnuMenu(1)", .kind = ControlKind::kMenuItem, .role = ControlRole::kMenuItem, .caption = u"&Options", .parent = "mnuMain"},
  {.name = "mnuMenu(2)", .kind = ControlKind::kMenuItem, .role = ControlRole::kMenuItem, .caption = u"E&xit", .parent = "mnuMain"},
});
// clang-format on
#pragma GCC diagnostic pop

// clang-format off
constexpr std::array<std::u16string_view, 13> kPresets{
  u"$c - $tt",
  u"$c - $d, $t",
  u"$c - $dd, $tt",
  u"$c  $t",
  u" ..::[ $c :: $tt ]::..",
  u"  \u2022\u2022  $c  \u2022\u2022  $t  \u2022\u2022",
  u"  ||  $c  ||  $d  ||  $t  ||",
  u" $c@$t",
  u"  ~~ $c ~~",
  u"  ~~ $c ~~ $t ~~",
  u"  $c",
  u" \u201C$c\u201D - The Time is $t",
  u"$c Sucks",
};
// clang-format on

// Marlett's letters for add, delete, up and down, and what shows the same
// picture in a common font.
struct SymbolFallback {
  std::u16string_view symbol;
  std::u16string_view common;
};
// Each symbol has to equal a button's whole caption in kControls. A symbol-font caption with no
// row here is shown as its bare letter, so a new picture button needs a row too.
constexpr std::array<SymbolFallback, 4> kSymbolFallbacks{{
    {u"b", u"+"},
    {u"r", u"\u00D7"},
    {u"5", u"\u25B2"},
    {u"6", u"\u25BC"},
}};

// At most this many digits, so that the value always fits an int.
constexpr std::size_t kMaxIndexDigits = 9;

// Turns a control's name into the value at the same position in members, so the order of members
// must follow the numbers in the names: "btnRemove(2)" gives members[2]. A name from another
// array, or a number past the end, gives nullopt. Callers spell out E because it cannot be deduced
// from a std::array passed for the span.
template <typename E>
std::optional<E> MemberOf(std::string_view name, std::string_view array,
                          std::span<const E> members) {
  const std::optional<int> index = ArrayIndex(name, array);
  // Only the upper bound needs a test, since ArrayIndex accepts digits without a sign and so
  // yields no negative number.
  if (!index || *index >= static_cast<int>(members.size())) return std::nullopt;
  return members[static_cast<std::size_t>(*index)];
}

// Compares the number in the name, not the row's position: btnRemove(2) stands before btnRemove(1)
// in the table, which follows the layout from top to bottom. Rows can therefore be moved without
// breaking the lookup.
const ControlEntry* EntryOfMember(std::string_view array, std::size_t index) {
  for (const ControlEntry& entry : kControls) {
    const std::optional<int> i = ArrayIndex(entry.name, array);
    if (i && static_cast<std::size_t>(*i) == index) return &entry;
  }
  return nullptr;
}

}  // namespace

std::span<const ControlEntry> Controls() { return kControls; }

// For a role that several controls share, this gives just the topmost row: kFieldLabel finds
// lblHelp(2), not lblHelp(4). Use EntryOf for a particular button or menu item.
const ControlEntry* EntryFor(ControlRole role) {
  const auto found = std::ranges::find(kControls, role, &ControlEntry::role);
  return found != kControls.end() ? &*found : nullptr;
}

// The name must include the index: "btnRemove" alone finds nothing, "btnRemove(0)" does.
const ControlEntry* FindControl(std::string_view name) {
  auto it = std::find_if(kControls.begin(), kControls.end(),
                         [name](const ControlEntry& c) { return c.name == name; });
  return it == kControls.end() ? nullptr : &*it;
}

// For "btnRemove(2)" the prefix is cut off, "(2)" remains, and the part between the parentheses is
// read as a number. A longer array name sharing the prefix is refused: "lineHelp1(0)" asked for as
// "lineHelp" leaves "1(0)", which does not start with a parenthesis.
std::optional<int> ArrayIndex(std::string_view name, std::string_view array) {
  if (!name.starts_with(array)) return std::nullopt;
  name.remove_prefix(array.size());
  // The shortest valid rest is "(0)". The length test comes first because front() and back() must
  // not be called on an empty view, and it also turns away "()", which would otherwise read as 0.
  if (name.size() < 3 || name.front() != '(' || name.back() != ')') return std::nullopt;
  const std::string_view digits = name.substr(1, name.size() - 2);
  // Leading zeros count as digits here, so "(0000000001)" is refused although its value is small.
  // Nine digits reach at most 999999999, which keeps the multiplication below from overflowing.
  if (digits.size() > kMaxIndexDigits) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // For "12" value goes from 0 to 1, then to 1 * 10 + 2 = 12.
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<RuleButton> RuleButtonOf(std::string_view name) {
  return MemberOf<RuleButton>(name, "btnRemove", kRuleButtons);
}

// The menu itself, "mnuMain", is no member of the array and gives nullopt.
std::optional<MenuItem> MenuItemOf(std::string_view name) {
  return MemberOf<MenuItem>(name, "mnuMenu", kMenuItems);
}

// The reverse of RuleButtonOf. It relies on IndexOf giving the number that stands in the control's
// name; if the two drift apart, a button gets another one's entry.
const ControlEntry* EntryOf(RuleButton button) {
  return EntryOfMember("btnRemove", IndexOf(button));
}

const ControlEntry* EntryOf(MenuItem item) { return EntryOfMember("mnuMenu", IndexOf(item)); }

// Goes by the charset alone, so any font entered with the symbol charset counts, whatever its
// name.
bool UsesSymbolFont(const ControlEntry& entry) { return entry.font.charset == kSymbolCharset; }

// The font is tested first because the symbols are ordinary characters: a "5" in a text font is a
// real five and must not become an arrow. The comparison takes the whole caption, not single
// letters within it.
std::u16string_view CaptionWithoutSymbolFont(const ControlEntry& entry) {
  if (UsesSymbolFont(entry)) {
    for (const SymbolFallback& fallback : kSymbolFallbacks) {
      if (entry.caption == fallback.symbol) return fallback.common;
    }
  }
  return entry.caption;
}

const ControlEntry* LabelOf(const ControlEntry& control) {
  for (const ControlEntry& entry : kControls) {
    // Most entries have an empty labelFor. Skipping them keeps a control without a name from being
    // matched to the first such entry.
    if (!entry.labelFor.empty() && entry.labelFor == control.name) return &entry;
  }
  return nullptr;
}

// txtFormat has no accessibleName, so its label "Format:" gives "Format". chkOptions(0) has no
// label either, so its own caption "&AMPM" gives "AMPM". The result is empty when a control has
// none of the three.
std::u16string AccessibleNameOf(const ControlEntry& control) {
  if (!control.accessibleName.empty()) return std::u16string(control.accessibleName);
  const ControlEntry* label = LabelOf(control);
  std::u16string_view words = label != nullptr ? label->caption : control.caption;
  // Only a label's colon is dropped, since there it points at the field beside it. A colon in the
  // control's own caption stays.
  if (label != nullptr && words.ends_with(u':')) words.remove_suffix(1);
  std::u16string name;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // "&&" is an ampersand; a single "&" only marks the access key.
    if (words[i] == u'&') {
      // The inner ++i takes the second ampersand along, so that it is not read as a new mark:
      // "A&&B" becomes "A&B". The length test comes before the look ahead, and a lone ampersand at
      // the end is dropped.
      if (i + 1 < words.size() && words[i + 1] == u'&') name += words[++i];
      continue;
    }
    name += words[i];
  }
  return name;
}

// The pointers refer into controls, so a caller that passes its own entries must keep them alive
// and unmoved while it uses the result. Disabled controls are kept, because the rule buttons start
// disabled and can be enabled later.
std::vector<const ControlEntry*> TabOrder(std::span<const ControlEntry> controls) {
  std::vector<const ControlEntry*> order;
  for (const ControlEntry& entry : controls) {
    if (entry.tabIndex >= 0) order.push_back(&entry);
  }
  // The stable sort leaves entries with the same tabIndex in table order, so that the focus order
  // stays predictable.
  std::stable_sort(order.begin(), order.end(), [](const ControlEntry* a, const ControlEntry* b) {
    return a->tabIndex < b->tabIndex;
  });
  return order;
}

std::span<const std::u16string_view> PresetTemplates() { return kPresets; }

std::u16string VersionLabel(int major, int minor) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
  // literal + std::u16string (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105329).
  std::u16string label(u"v");
  AppendDecimal(label, major);
  label.push_back(u'.');
  // The width of 2 pads a minor version of 4 to "04", while 12 stays "12". A negative one asks for
  // a width of 1, so that no padding comes between sign and digits.
  AppendDecimal(label, minor, minor >= 0 ? 2 : 1);
  return label;
}

std::u16string CurrentVersionLabel() { return VersionLabel(kVersionMajor, kVersionMinor); }

}  // namespace stampix
