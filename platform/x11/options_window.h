#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>

#include "platform/form_host.h"
#include "ui/form_view.h"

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
  int PopUpMenu(std::span<const PopUpMenuItem> items) override;
  void SetTrackPointer(TrackPointer pointer) override;
  WindowHandle FormWindowHandle() override;
  void EndProcess() override;

  // FormView
  void Changed(FormPart part) override;

  bool ended() const { return form_ == nullptr && ended_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls(const QString& aboutNote);
  void ConnectControls();

  Form1* form_ = nullptr;
  bool ended_ = false;
  bool settingState_ = false;
  bool focusedOnce_ = false;

  QComboBox* txtFormat_ = nullptr;
  QCheckBox* chkAmPm_ = nullptr;
  QLineEdit* txtRemove_ = nullptr;
  QListWidget* lstRemove_ = nullptr;
  std::array<QPushButton*, 4> btnRemove_{};
  SpeedTrackWidget* picSpeed_ = nullptr;
  QLabel* version_ = nullptr;
  QTimer timer1_;
  QMenu menu_;
  std::array<QAction*, 3> menuItems_{};
};

}  // namespace stampix
