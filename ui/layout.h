#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/events.h"

namespace stampix {

// The options window as data, in twips (15 twips make a pixel at 96 dpi).
// Both front ends build their window from this table.

inline constexpr int kTwipsPerPixel = 15;
inline constexpr std::u16string_view kWindowCaption = u"Stampix";
inline constexpr int kClientWidth = 3120;
inline constexpr int kClientHeight = 3825;

enum class ControlKind {
  kImage,
  kLabel,
  kLine,
  kComboBox,  // editable
  kCheckBox,
  kTextBox,  // one line
  kListBox,  // single selection, not sorted
  kButton,
  kSliderTrack,
  kFilledRect,
  kTimer,
  kMenu,
  kMenuItem,
};

// What a control is for, so that a front end finds the one it fills or
// wires by its purpose.
enum class ControlRole {
  kDecoration,  // the separating lines
  kLogo,
  kTitle,
  kVersionLabel,  // text from Form1::VersionLabel()
  kAboutLabel,    // the author line, with a front end's extra note
  kFieldLabel,    // names the control of labelFor
  kFormatField,
  kAmPmBox,
  kRuleField,
  kRuleButton,  // which one: RuleButtonOf(name)
  kRuleList,
  kSpeedTrack,
  kSpeedBar,
  kSpeedReadout,
  kTrayPicture,  // the hidden icons the tray shows
  kCaptionNote,  // the hidden captions' labels
  kTimer,
  kMenu,
  kMenuItem,  // which one: MenuItemOf(name)
};

enum class SystemColor { kNone, kButtonShadow, kButtonHighlight, kWindow, kHighlight };

inline constexpr int kSymbolCharset = 2;
// The kind of face a font is, so that a substitute for a missing one is of
// the same kind.
enum class FontFamily { kAny, kSerif, kSansSerif };

struct FontChoice {
  std::u16string_view name;  // empty: the window's default font
  float sizePt = 0;
  bool bold = false;
  int charset = 0;  // 0 ANSI, 2 (kSymbolCharset) symbol, 177 Hebrew
  int weight = 400;
  FontFamily family = FontFamily::kAny;
};

struct LineEnds {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ControlEntry {
  std::string_view name;  // as in the handlers: "btnRemove(0)", "picSpeed"
  ControlKind kind = ControlKind::kLabel;
  ControlRole role = ControlRole::kDecoration;
  // Left, Top, Width, Height from the parent's top-left corner (lines use ends).
  int left = 0, top = 0, width = 0, height = 0;
  LineEnds line;
  // Lines are separated by '\n'. Empty for lblHelp(3) and lblSpeed, whose
  // texts come from Form1::VersionLabel() and Form1::SpeedReadout().
  std::u16string_view caption;
  FontChoice font;
  std::u16string_view tooltip;
  // What a screen reader says for a control whose caption is no word (the
  // symbol-font buttons) or that has no label; empty: its label's words, or
  // its caption.
  std::u16string_view accessibleName;
  // For a label: the control it names, which a screen reader reads it for
  // and its access key would focus.
  std::string_view labelFor;
  int tabIndex = -1;  // position in the focus order; -1 takes no focus
  bool visible = true;
  bool enabled = true;
  std::string_view parent;  // empty: the window
  SystemColor color = SystemColor::kNone;
};

// Every control, top to bottom as laid out, then the hidden parts.
std::span<const ControlEntry> Controls();
// The first control with that role; nullptr when none has it.
const ControlEntry* EntryFor(ControlRole role);
// nullptr when no control has that name.
const ControlEntry* FindControl(std::string_view name);

// The index of a control array's member: 2 for ("btnRemove(2)", "btnRemove").
// nullopt unless name is exactly the array's name, "(", decimal digits and
// ")", with a value that fits an int.
std::optional<int> ArrayIndex(std::string_view name, std::string_view array);
// The button or menu item a control of the table stands for.
std::optional<RuleButton> RuleButtonOf(std::string_view name);
std::optional<MenuItem> MenuItemOf(std::string_view name);
// Their entries in the table; never null for a named value.
const ControlEntry* EntryOf(RuleButton button);
const ControlEntry* EntryOf(MenuItem item);

// Whether a control's font is the symbol font (Marlett), whose letters the
// buttons use as pictures.
bool UsesSymbolFont(const ControlEntry& entry);
// The caption to show where the symbol font is missing: the symbol buttons'
// pictures as common characters (add "+", delete "×", up "▲", down
// "▼"), any other caption as it is.
std::u16string_view CaptionWithoutSymbolFont(const ControlEntry& entry);

// The label that names control (labelFor), or nullptr.
const ControlEntry* LabelOf(const ControlEntry& control);
// What a screen reader calls the control: accessibleName, else its label's
// caption without the colon, else its caption without access-key marks.
std::u16string AccessibleNameOf(const ControlEntry& control);

// The controls that take the focus, in the order Tab moves it (tabIndex).
std::vector<const ControlEntry*> TabOrder(std::span<const ControlEntry> controls = Controls());

// txtFormat's drop-down list, in the order added.
std::span<const std::u16string_view> PresetTemplates();

// "v" + major + "." + minor with at least two digits: 1.4 -> "v1.04".
std::u16string VersionLabel(int major, int minor);
// The label for this build's version.
std::u16string CurrentVersionLabel();

}  // namespace stampix
