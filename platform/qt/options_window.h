#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "platform/form_host.h"
#include "ui/events.h"
#include "ui/form_view.h"
#include "ui/layout.h"

namespace stampix {

class Form1;
class SpeedTrackWidget;

// Form1's window in Qt Widgets, built from the layout table. Mirrors Form1's
// state into the widgets and hands every user event to Form1's handlers.
class OptionsWindow final : public QWidget, public FormHost, public FormView {
 public:
  // aboutNote: an extra line for the about text (empty for none).
  explicit OptionsWindow(const QString& aboutNote);

  // Form1 must outlive the window's event handling; EndProcess unbinds it.
  void Bind(Form1* form);

  // FormHost
  bool IsVisible() override;
  bool SetVisible(bool visible) override;
  WindowState GetWindowState() override;
  bool SetWindowState(WindowState state) override;
  bool BringToFront() override;
  bool SetFocus() override;
  void ShowMessageBox(std::u16string_view text, std::u16string_view title) override;
  void Beep() override;
  std::optional<std::size_t> PopUpMenu(std::span<const PopUpMenuItem> items) override;
  void SetTrackPointer(TrackPointer pointer) override;
  WindowHandle FormWindowHandle() override;
  void EndProcess() override;

  // FormView
  void SetPresets(std::span<const std::u16string_view> presets) override;
  void SetVersionLabel(const std::u16string& label) override;
  void SetTemplateText(const std::u16string& text) override;
  void SetAmPm(int value) override;
  void SetRuleList(std::span<const std::u16string> entries, int selection) override;
  void SetRuleInput(const std::u16string& text) override;
  void SetRuleButtons(const RuleButtonStates& states) override;
  void SetSpeed(float barWidth, const std::u16string& readout) override;
  void SetMenuCheck(bool checked) override;
  void SetSkippedPrograms(const std::u16string& note) override;

  bool ended() const { return form_ == nullptr && ended_; }

  // Where the pop-up menu opens when the tray host names a place (an SNI
  // host under XWayland: the X pointer is not over the icon); else at the
  // pointer.
  void SetMenuPlacement(std::function<std::optional<QPoint>()> placement) {
    menuPlacement_ = std::move(placement);
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls(const QString& aboutNote);
  // One factory per kind of control; each keeps the widgets Form1's parts
  // are mirrored into. nullptr for a kind not shown as a widget.
  QWidget* CreateControl(const ControlEntry& entry, const QString& aboutNote);
  QWidget* CreateLogo(const ControlEntry& entry);
  QWidget* CreateLabel(const ControlEntry& entry, const QString& aboutNote);
  QWidget* CreateTemplateBox(const ControlEntry& entry);
  QWidget* CreateRuleList();
  QWidget* CreateRuleButton(const ControlEntry& entry);
  void AddLine(const ControlEntry& entry);
  // Name, geometry, font, state, tooltip and focus from the table.
  void PlaceControl(const ControlEntry& entry, QWidget& widget);
  void BuildMenu();
  void ConnectControls();
  void ConnectTemplate();  // the format field and the AM/PM box
  void ConnectRuleEditor();

  Form1* form_ = nullptr;
  bool ended_ = false;
  bool settingState_ = false;
  bool focusedOnce_ = false;

  QComboBox* txtFormat_ = nullptr;
  QCheckBox* chkAmPm_ = nullptr;
  QLineEdit* txtRemove_ = nullptr;
  QListWidget* lstRemove_ = nullptr;
  std::array<QPushButton*, kRuleButtons.size()> btnRemove_{};
  SpeedTrackWidget* picSpeed_ = nullptr;
  QLabel* version_ = nullptr;
  QMenu menu_;
  std::array<QAction*, kMenuItems.size()> menuItems_{};
  std::function<std::optional<QPoint>()> menuPlacement_;
};

}  // namespace stampix
