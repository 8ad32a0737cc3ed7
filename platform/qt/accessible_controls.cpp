/*
 * Supplies the accessibility interfaces for speed tracks and combo boxes. Once installed,
 * AccessibleFor is called by Qt with an object and picks the wrapper by the object's type. The
 * wrappers keep no copy of a value or name but ask the widget at each query, and leave other
 * questions to QAccessibleWidget. A value set by a reader goes back to the track through
 * SetIntervalFromReader().
 */
#include "platform/qt/accessible_controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "platform/qt/speed_track_widget.h"
#include "ui/speed_slider.h"

namespace stampix {
namespace {

class SpeedTrackAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpeedTrackAccessible(SpeedTrackWidget* track)
      : QAccessibleWidget(track, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast moves the pointer to the second base class. A plain this, passed on as void*, would
    // point at the QAccessibleWidget part instead.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    // The value as text is the track's own readout; the bare number comes from currentValue().
    if (kind == QAccessible::Value) return track()->Readout();
    return QAccessibleWidget::text(kind);
  }

  QVariant currentValue() const override { return track()->Interval(); }
  void setCurrentValue(const QVariant& value) override {
    track()->SetIntervalFromReader(value.toInt());
  }
  QVariant maximumValue() const override { return kMaxInterval; }
  QVariant minimumValue() const override { return kMinInterval; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  // The cast holds because the constructor takes nothing but a SpeedTrackWidget.
  SpeedTrackWidget* track() const { return static_cast<SpeedTrackWidget*>(widget()); }
};

// A combo box named by its accessible name (its label's words) where it has
// one; its text goes in the value.
class NamedComboBoxAccessible final : public QAccessibleWidget {
 public:
  explicit NamedComboBoxAccessible(QComboBox* box)
      : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    // Tested at each query, as the name may be set after this object was made. Until then the
    // current text serves as both name and value.
    if (kind == QAccessible::Name && !box()->accessibleName().isEmpty()) {
      return box()->accessibleName();
    }
    if (kind == QAccessible::Name) return box()->currentText();
    if (kind == QAccessible::Value) return box()->currentText();
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = box()->isEditable();
    s.expandable = true;
    s.expanded = box()->view() != nullptr && box()->view()->isVisible();
    return s;
  }
  QStringList actionNames() const override {
    // Each action added here needs its branch in doAction(), which passes the rest to the base
    // class.
    return QStringList(showMenuAction()) << QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction()) {
      box()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
  if (auto* track = dynamic_cast<SpeedTrackWidget*>(object)) {
    return new SpeedTrackAccessible(track);
  }
  // Asked for while the box is still being made, before it has a name.
  if (auto* box = qobject_cast<QComboBox*>(object)) return new NamedComboBoxAccessible(box);
  // Null leaves the object to Qt's other factories and its built-in interfaces.
  return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
  // The initializer of a local static runs once, even with several threads calling, so later calls
  // install nothing.
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFor);
    return true;
  }();
  (void)installed;
}

}  // namespace stampix
