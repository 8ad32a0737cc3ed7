#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <functional>
#include <vector>

namespace stampix {

// One item of the exported menu, in the order shown.
struct MenuEntry {
  QString label;  // with '&' before the access key, as the window's menu has it
  bool checkable = false;
};

// The menu as com.canonical.dbusmenu, for tray hosts that draw the menu
// themselves. Item i of the entries has the id i + 1; 0 is the root.
class DbusMenu final : public QDBusVirtualObject {
 public:
  static constexpr const char* kPath = "/MenuBar";

  // checked(i) is read anew whenever a host asks; chosen(i) runs after the
  // host's call has been answered, from the event loop.
  DbusMenu(std::vector<MenuEntry> entries, std::function<bool(int)> checked,
           std::function<void(int)> chosen);

  // Tells the host that a check mark changed.
  void ChecksChanged(const QDBusConnection& connection);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  // dbusmenu marks the access key with '_'.
  static QString DbusLabel(const QString& label);

 private:
  QVariantMap ItemProperties(int id) const;
  QVariant Property(const QString& name) const;

  std::vector<MenuEntry> entries_;
  std::function<bool(int)> checked_;
  std::function<void(int)> chosen_;
  unsigned revision_ = 1;
};

}  // namespace stampix
