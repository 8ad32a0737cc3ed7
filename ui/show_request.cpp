#include "ui/show_request.h"

#include "settings/settings_keys.h"

namespace stampix {

bool LeaveShowRequest(SettingsStore& store) {
  return store.SaveSetting(KeyInfo(SettingKey::kShowNow).name, u"Y");
}

void ShowAndRaise(FormHost& host) {
  host.SetVisible(true);
  host.SetWindowState(WindowState::kNormal);
  host.BringToFront();
  host.SetFocus();
}

bool AnswerShowRequest(SettingsStore& store, FormHost& host) {
  const SettingKeyInfo& key = KeyInfo(SettingKey::kShowNow);
  // A read that fails is no request: nobody asked, and a store that keeps
  // failing would otherwise pull the window to the front on every tick.
  const std::optional<std::u16string> value = store.GetSetting(key.name, key.defaultValue);
  if (!value || value->empty()) return false;

  ShowAndRaise(host);
  // If this fails the next tick finds the request again and answers again.
  store.DeleteSetting(key.name);
  return true;
}

}  // namespace stampix
