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
  bool checked = false;
  bool enabled = true;
  bool separator = false;

  bool operator==(const MenuEntry&) const = default;
};

// The menu as com.canonical.dbusmenu, for tray hosts that draw the menu
// themselves. Item i of the entries has the id i + 1; 0 is the root.
class DbusMenu final : public QDBusVirtualObject {
 public:
  static constexpr const char* kPath = "/MenuBar";

  // entries() builds the menu as it stands now: called when a host asks for
  // the whole layout or is about to show the menu, and on Refresh. The
  // entries last built answer every other question, and chosen(i) gets the
  // index into them; it runs after the host's call has been answered, from
  // the event loop.
  DbusMenu(std::function<std::vector<MenuEntry>()> entries, std::function<void(int)> chosen);

  // Builds the entries anew and tells the host what changed.
  void Refresh(const QDBusConnection& connection);

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  // dbusmenu marks the access key with '_'.
  static QString DbusLabel(const QString& label);

 private:
  // Whether the entries differ from the ones built before; a new revision
  // when they do.
  bool Valid(int id) const;
  // The groups of methods handleMessage answers.
  bool HandleLayout(const QDBusMessage& message, const QDBusConnection& connection);
  bool HandleEvents(const QDBusMessage& message, const QDBusConnection& connection);
  bool HandleAboutToShow(const QDBusMessage& message, const QDBusConnection& connection);
  bool Rebuild();
  void EnsureBuilt();
  // The signals that bring a host's copy from before to the entries now.
  void TellChanged(const QDBusConnection& connection, const std::vector<MenuEntry>& before);
  QVariantMap ItemProperties(int id) const;
  // The menu object's own properties, for org.freedesktop.DBus.Properties.
  static QVariantMap Properties();

  std::function<std::vector<MenuEntry>()> build_;
  std::function<void(int)> chosen_;
  std::vector<MenuEntry> entries_;
  bool built_ = false;
  unsigned revision_ = 1;
};

}  // namespace stampix
