#include "ui/tray_menu.h"

#include "ui/layout.h"

namespace stampix {

namespace {

void AppendAsText(std::u16string& caption, std::u16string_view text) {
  for (const char16_t c : text) {
    if (c == u'&') caption += u'&';
    caption += c;
  }
}

}  // namespace

std::u16string DontStampCaption(std::u16string_view program) {
  std::u16string caption = u"Don't stamp ";
  AppendAsText(caption, program);
  return caption;
}

std::u16string TitleLabelCaption(std::u16string_view program) {
  std::u16string caption = u"Show the time over ";
  AppendAsText(caption, program);
  caption += u"'s title bar";
  return caption;
}

std::vector<PopUpMenuItem> TrayMenuItems(const TrayMenuState& state) {
  std::vector<PopUpMenuItem> items;
  const struct {
    MenuItem item;
    TrayMenuEntry entry;
  } described[] = {{MenuItem::kDisable, TrayMenuEntry::kDisable},
                   {MenuItem::kOptions, TrayMenuEntry::kOptions},
                   {MenuItem::kExit, TrayMenuEntry::kExit}};
  for (const auto& [menuItem, entry] : described) {
    const ControlEntry* item = EntryOf(menuItem);
    items.push_back(
        {.caption = item != nullptr ? std::u16string(item->caption) : u"", .entry = entry});
  }
  items[0].checkable = true;
  items[0].checked = state.disableChecked;
  if (!state.canSkip && !state.canStartAtLogin) return items;

  PopUpMenuItem separator;
  separator.separator = true;
  items.push_back(separator);
  // Both extra entries keep their places, so that the menu's shape never
  // moves under the pointer.
  const bool hasProgram = state.canSkip && !state.programInFront.empty();
  items.push_back({.caption = hasProgram ? DontStampCaption(state.programInFront)
                                         : std::u16string(u"Don't stamp this program"),
                   .entry = TrayMenuEntry::kDontStamp,
                   .checkable = true,
                   .checked = hasProgram && state.programSkipped,
                   .enabled = hasProgram});
  if (state.canLabel) {
    // The program's entry only while labels are on: off, it would change
    // nothing that shows.
    if (state.labelsOn) {
      items.push_back(
          {.caption = hasProgram ? TitleLabelCaption(state.programInFront)
                                 : std::u16string(u"Show the time over this program's title bar"),
           .entry = TrayMenuEntry::kTitleLabel,
           .checkable = true,
           .checked = hasProgram && state.labelShown,
           .enabled = hasProgram});
    }
    items.push_back({.caption = u"Show the time over &title bars",
                     .entry = TrayMenuEntry::kTitleLabels,
                     .checkable = true,
                     .checked = state.labelsOn});
  }
  items.push_back({.caption = u"Start at &login",
                   .entry = TrayMenuEntry::kStartAtLogin,
                   .checkable = true,
                   .checked = state.canStartAtLogin && state.startsAtLogin,
                   .enabled = state.canStartAtLogin});
  return items;
}

}  // namespace stampix
