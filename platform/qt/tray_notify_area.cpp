#include "platform/qt/tray_notify_area.h"

#include <string>

#include "platform/qt/portable_images.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_thread_check.h"
#include "ui/form1.h"
#include "ui/layout.h"

namespace stampix {

TrayNotifyArea::TrayNotifyArea()
    : enabled_(TrayPictureIcon(TrayPictureKind::kEnabled)),
      disabled_(TrayPictureIcon(TrayPictureKind::kDisabled)),
      window_(WindowIcon()) {}

TrayNotifyArea::~TrayNotifyArea() = default;

const QIcon& TrayNotifyArea::IconFor(TrayPicture picture) const {
  switch (picture) {
    case TrayPicture::kDisabled:
      return disabled_;
    case TrayPicture::kWindowIcon:
      return window_;
    case TrayPicture::kNone:
    case TrayPicture::kEnabled:
      break;
  }
  return enabled_;
}

// The tray menu as Form1 builds it, for a host that draws the menu: built
// when the host is about to show it, so that it names the program in front.
TrayMenuModel TrayNotifyArea::MenuModel() {
  TrayMenuModel model;
  model.entries = [this] {
    std::vector<MenuEntry> entries;
    if (form_ == nullptr) {
      for (const MenuItem item : kMenuItems) {
        const ControlEntry* entry = EntryOf(item);
        entries.push_back({.label = entry != nullptr ? ToQString(entry->caption) : QString(),
                           .checkable = item == MenuItem::kDisable});
      }
      return entries;
    }
    for (const PopUpMenuItem& item : form_->TrayMenuNow()) {
      entries.push_back({.label = ToQString(item.caption),
                         .checkable = item.checkable,
                         .checked = item.checked,
                         .enabled = item.enabled,
                         .separator = item.separator});
    }
    return entries;
  };
  return model;
}

void TrayNotifyArea::Show() {
  TrayPresenceEvents events;
  events.activated = [this](QSystemTrayIcon::ActivationReason reason, std::optional<QPoint> where) {
    Deliver(reason, where);
  };
  events.menuChosen = [this](int index) { DeliverMenuChoice(index); };
  presence_ = ShowTrayPresence(IconFor(picture_), tip_, MenuModel(), std::move(events));
}

void TrayNotifyArea::Retire() {
  if (delivering_ > 0) {
    // Asked from inside a click on the icon (the menu's Exit): its event
    // handler is still running.
    presence_->Withdraw();
    retired_.push_back(std::move(presence_));
  } else {
    presence_.reset();
  }
}

void TrayNotifyArea::EndDelivery() {
  if (--delivering_ > 0 || retired_.empty()) return;
  // Queued: the handler that delivered is still on the stack.
  QMetaObject::invokeMethod(
      &lifetime_,
      [this] {
        if (delivering_ == 0) retired_.clear();
      },
      Qt::QueuedConnection);
}

bool TrayNotifyArea::ShellNotifyIcon(TrayAction action, const TrayIconRecord& data) {
  ExpectQtThread(__func__);
  switch (action) {
    case TrayAction::kAdd:
      if (presence_) {
        Retire();
      } else if (presence_ || !Available()) {
        return false;
      }
      picture_ = data.picture;
      tip_ = ToQString(data.tip);
      Show();
      return true;
    case TrayAction::kModify:
      if (!presence_) {
        return false;
      }
      picture_ = data.picture;
      tip_ = ToQString(data.tip);
      presence_->Update(IconFor(picture_), tip_);
      // Every switch of stamping modifies the icon, after the check mark
      // has been set.
      presence_->MenuChanged();
      return true;
    case TrayAction::kDelete:
      if (!presence_) {
        return false;
      }
      Retire();
      return true;
  }
  return false;
}

bool TrayNotifyArea::SetHookWindow(WindowHandle window) {
  ExpectQtThread(__func__);
  hookWindow_ = window;
  return true;
}

bool TrayNotifyArea::SetClicksWatched(bool watched) {
  ExpectQtThread(__func__);
  hookWatched_ = watched;
  return true;
}

std::optional<TrayClick> TrayNotifyArea::ClickFor(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      return TrayClick::kLeftPress;
    case QSystemTrayIcon::DoubleClick:
      return TrayClick::kLeftDoubleClick;
    case QSystemTrayIcon::Context:
      return TrayClick::kRightPress;
    default:
      return std::nullopt;  // the middle button: no command
  }
}

void TrayNotifyArea::Deliver(QSystemTrayIcon::ActivationReason reason,
                             std::optional<QPoint> where) {
  if (form_ == nullptr || hookWindow_ == 0 || !hookWatched_) {
    return;
  }
  const std::optional<TrayClick> click = ClickFor(reason);
  if (!click) {
    return;
  }
  ++delivering_;
  const std::optional<QPoint> outer = menuPosition_;
  menuPosition_ = where;
  form_->Msghook1_Message(*click);
  menuPosition_ = outer;
  EndDelivery();
}

// The host drew the menu and the user chose from it: the rest of the right
// click's path. The host's copy is brought up to date afterwards: the
// choice may have checked an entry that no switch of stamping reports.
void TrayNotifyArea::DeliverMenuChoice(int index) {
  if (form_ == nullptr || hookWindow_ == 0 || !hookWatched_ || index < 0) {
    return;
  }
  ++delivering_;
  form_->TrayMenuChosen(static_cast<std::size_t>(index));
  if (presence_ && !form_->Unloaded()) presence_->MenuChanged();
  EndDelivery();
}

}  // namespace stampix
