/*
 * Builds the options window from the control table in ui/layout.h and ties it to Form1, which
 * holds the state. The constructor creates the widgets, and Bind then connects them. User input
 * goes from Qt signals and the key filter to the form; the other way, the form names a changed
 * part to Changed, which reads the new value back from the form and shows it. Signal blockers and
 * text comparisons keep that second path from feeding into the first. EndProcess cuts both by
 * clearing form_.
 */
#include "platform/x11/options_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/x11/portable_images.h"
#include "platform/x11/qt_text.h"
#include "platform/x11/speed_track_widget.h"
#include "ui/form1.h"
#include "ui/layout.h"

namespace stampix {

namespace {

// Adds half a pixel before the division, so that sizes round to the nearest pixel instead of down.
// With 15 twips to a pixel, 22 gives 29 / 15 = 1 and 23 gives 30 / 15 = 2.
int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

QRect Geometry(const ControlEntry& entry) {
  return QRect(Px(entry.left), Px(entry.top), Px(entry.width), Px(entry.height));
}

// Marlett is a Windows font; these read as its add, delete, up and down.
QString SymbolFor(std::u16string_view marlett) {
  if (marlett == u"b") return QStringLiteral("+");
  if (marlett == u"r") return QStringLiteral("\u00D7");
  if (marlett == u"5") return QStringLiteral("\u25B2");
  if (marlett == u"6") return QStringLiteral("\u25BC");
  return ToQString(marlett);
}

// The Windows families first, then what a Linux desktop has in their place.
QStringList FamiliesFor(const QString& family) {
  if (family == QLatin1String("Arial")) {
    return {family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  }
  if (family == QLatin1String("Times New Roman")) {
    return {family, QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
  }
  return {family};
}

QFont FontFor(const FontChoice& entry, const QFont& fallback) {
  QFont font = fallback;
  // A size of zero or less keeps the fallback's size, just as an empty name keeps its family.
  if (entry.sizePt > 0) {
    font.setPointSizeF(entry.sizePt);
  }
  // The symbol font has no equivalent here; its captions become plain
  // characters in the default family.
  if (!entry.name.empty() && entry.charset != 2) {
    font.setFamilies(FamiliesFor(ToQString(entry.name)));
  }
  if (entry.bold || entry.weight >= 700) {
    font.setBold(true);
  }
  return font;
}

// The item index of a control array member: "btnRemove(2)" -> 2.
int ArrayIndex(std::string_view name) {
  const auto open = name.find('(');
  if (open == std::string_view::npos) return -1;
  // stoi stops at the closing parenthesis, but throws if no number follows the opening one, so
  // table names must keep the form "name(number)".
  return std::stoi(std::string(name.substr(open + 1)));
}

}  // namespace

OptionsWindow::OptionsWindow(const QString& aboutNote) : QWidget(nullptr) {
  setWindowTitle(ToQString(kWindowCaption));
  setWindowIcon(WindowIcon());
  // Controls are placed at fixed positions with no Qt layout to move them, so the window must not
  // be resized.
  setFixedSize(Px(kClientWidth), Px(kClientHeight));
  // The layout was drawn for an 8-point sans serif as the window's font.
  QFont base = font();
  base.setFamilies(FamiliesFor(QStringLiteral("Arial")));
  base.setPointSizeF(8.0);
  // Must come before BuildControls, which uses font() as the fallback for each control's own font.
  setFont(base);
  BuildControls(aboutNote);
  // Qt's default coarse timer may be off by about 5 percent of the interval.
  timer1_.setTimerType(Qt::PreciseTimer);
}

void OptionsWindow::BuildControls(const QString& aboutNote) {
  // Widgets are created in table order, which need not be the tab order, so the pairs are
  // collected here and sorted after the loop.
  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const ControlEntry& entry : Controls()) {
    if (!entry.visible || !entry.parent.empty()) {
      continue;  // hidden parts, and the pieces picSpeed draws itself
    }
    QWidget* widget = nullptr;
    const QString caption = ToQString(entry.caption);
    switch (entry.kind) {
      case ControlKind::kImage: {
        auto* image = new QLabel(this);
        // Drawn for the screen's pixels, so that a scaled desktop gets
        // sharp digits rather than enlarged ones.
        const qreal ratio = qApp->devicePixelRatio();
        // A 32-pixel entry on a desktop scaled by 1.5 is drawn 48 pixels wide; setting the ratio
        // on the image then makes Qt show it at 32 logical pixels again.
        QImage logo = ClockImage(static_cast<int>(Px(entry.width) * ratio + 0.5));
        logo.setDevicePixelRatio(ratio);
        image->setPixmap(QPixmap::fromImage(logo));
        widget = image;
        break;
      }
      case ControlKind::kLabel: {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText);
        label->setText(entry.name == "lblHelp(1)" && !aboutNote.isEmpty()
                           ? caption + QLatin1Char('\n') + aboutNote
                           : caption);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Kept so that Changed can fill in the version text later.
        if (entry.name == "lblHelp(3)") {
          version_ = label;
        }
        widget = label;
        break;
      }
      case ControlKind::kLine: {
        auto* line = new QWidget(this);
        // A plain child widget does not paint its own background; without this the line's colour
        // would not show.
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window,
                   palette().color(entry.color == SystemColor::kButtonShadow ? QPalette::Dark
                                                                             : QPalette::Light));
        line->setPalette(p);
        // Lines are drawn as horizontal strips one pixel high, from x1 to x2 at y1. They have no
        // use for the font, tooltip and tab handling after the switch, hence the continue below.
        line->setGeometry(Px(entry.line.x1), Px(entry.line.y1), Px(entry.line.x2 - entry.line.x1),
                          1);
        line->show();
        continue;
      }
      case ControlKind::kComboBox:
        txtFormat_ = new QComboBox(this);
        txtFormat_->setEditable(true);
        // Enter must not add the typed text to the list: the index passed to ChoosePreset has to
        // match the form's own presets.
        txtFormat_->setInsertPolicy(QComboBox::NoInsert);
        // Qt's default completer would fill in the rest of a preset while the user types a format.
        txtFormat_->setCompleter(nullptr);
        txtFormat_->setEditText(caption);
        widget = txtFormat_;
        break;
      case ControlKind::kCheckBox:
        chkAmPm_ = new QCheckBox(caption, this);
        widget = chkAmPm_;
        break;
      case ControlKind::kTextBox:
        txtRemove_ = new QLineEdit(this);
        // Lets eventFilter see each key before the line edit handles it.
        txtRemove_->installEventFilter(this);
        widget = txtRemove_;
        break;
      case ControlKind::kListBox:
        lstRemove_ = new QListWidget(this);
        // The form keeps a single selected rule, with -1 for none.
        lstRemove_->setSelectionMode(QAbstractItemView::SingleSelection);
        // Long entries are cut at the edge, as the layout expects.
        lstRemove_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        widget = lstRemove_;
        break;
      case ControlKind::kButton: {
        const int index = ArrayIndex(entry.name);
        auto* button =
            new QPushButton(entry.font.charset == 2 ? SymbolFor(entry.caption) : caption, this);
        // The array position is the number later passed to btnRemove_Click and RuleButtonEnabled,
        // so it must come from the name and not from the order in the table.
        if (index >= 0 && index < static_cast<int>(btnRemove_.size())) {
          btnRemove_[static_cast<std::size_t>(index)] = button;
        }
        widget = button;
        break;
      }
      case ControlKind::kSliderTrack:
        picSpeed_ = new SpeedTrackWidget(this);
        widget = picSpeed_;
        break;
      // Kinds without a widget of their own end here; menu items are picked up by the second loop
      // below.
      default:
        continue;
    }
    // The length is passed along because a string_view need not end in a null character.
    widget->setObjectName(
        QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    widget->setGeometry(Geometry(entry));
    widget->setFont(FontFor(entry.font, font()));
    if (entry.kind == ControlKind::kLabel) {
      // Substitute fonts run a little wider than the originals, and the
      // about text may carry an extra line: a label grows into the free
      // space beside and below it rather than losing its end.
      widget->resize(std::max(widget->width(), widget->sizeHint().width()),
                     std::max(widget->height(), widget->sizeHint().height()));
    }
    widget->setEnabled(entry.enabled);
    if (!entry.tooltip.empty()) {
      widget->setToolTip(ToQString(entry.tooltip));
    }
    if (entry.tabIndex >= 0) {
      tabOrder.emplace_back(entry.tabIndex, widget);
    } else {
      // Without a tab index a control takes no focus by mouse either.
      widget->setFocusPolicy(Qt::NoFocus);
    }
  }
  std::sort(tabOrder.begin(), tabOrder.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // setTabOrder links two widgets at a time, so the sorted list is chained pair by pair: indexes
  // 0, 1 and 2 give the links 0 to 1 and 1 to 2.
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
  }

  for (const ControlEntry& entry : Controls()) {
    if (entry.kind == ControlKind::kMenuItem) {
      const int index = ArrayIndex(entry.name);
      if (index >= 0 && index < static_cast<int>(menuItems_.size())) {
        menuItems_[static_cast<std::size_t>(index)] = menu_.addAction(ToQString(entry.caption));
      }
    }
  }
  // This item shows the form's DisableChecked state, set in Changed.
  if (menuItems_[0] != nullptr) {
    menuItems_[0]->setCheckable(true);
  }
}

// Call this once with the form, after construction has made the widgets. Each call connects the
// signals again, so a second one would make every click reach the form twice.
void OptionsWindow::Bind(Form1* form) {
  form_ = form;
  if (picSpeed_ != nullptr) {
    picSpeed_->Bind(form);
  }
  ConnectControls();
}

void OptionsWindow::ConnectControls() {
  // Every connection checks form_: after EndProcess nothing reaches Form1.
  if (txtFormat_ != nullptr) {
    // Typing (textEdited) raises the change handler; a preset picked from
    // the list (activated) sets the text without it.
    connect(txtFormat_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
      if (form_ != nullptr) form_->SetFormatText(ToU16(text));
    });
    connect(txtFormat_, &QComboBox::activated, this, [this](int index) {
      if (form_ != nullptr) form_->ChoosePreset(index);
    });
  }
  if (chkAmPm_ != nullptr) {
    // clicked comes from the user's action only, so the setCheckState in Changed does not come
    // back here as input.
    connect(chkAmPm_, &QCheckBox::clicked, this, [this](bool checked) {
      if (form_ != nullptr) form_->SetAmPmValue(checked ? 1 : 0);
    });
  }
  if (txtRemove_ != nullptr) {
    // textEdited, unlike textChanged, stays silent when the program sets the text.
    connect(txtRemove_, &QLineEdit::textEdited, this, [this](const QString& text) {
      if (form_ != nullptr) form_->SetRuleInputText(ToU16(text));
    });
  }
  if (lstRemove_ != nullptr) {
    // The selection, not the current row: Qt moves the current row to the
    // first entry when the list merely gets the focus.
    connect(lstRemove_, &QListWidget::itemSelectionChanged, this, [this] {
      if (form_ == nullptr) return;
      const QList<QListWidgetItem*> selected = lstRemove_->selectedItems();
      form_->SetRuleSelection(selected.isEmpty() ? -1 : lstRemove_->row(selected.front()));
    });
    connect(lstRemove_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
      if (form_ != nullptr) form_->lstRemove_DblClick();
    });
  }
  for (std::size_t i = 0; i < btnRemove_.size(); ++i) {
    if (btnRemove_[i] != nullptr) {
      // The index is captured by value, since the loop variable is gone by the time of a click.
      connect(btnRemove_[i], &QPushButton::clicked, this, [this, i] {
        if (form_ != nullptr) form_->btnRemove_Click(static_cast<std::int16_t>(i));
      });
    }
  }
  // Started, stopped and given its interval by Changed under FormPart::kTimer.
  connect(&timer1_, &QTimer::timeout, this, [this] {
    if (form_ != nullptr) form_->Timer1_Timer();
  });
}

// Offers typed characters to the form before the rule input gets them. The form may set the code
// to zero to refuse a key, and returning true then keeps it from the line edit; other keys go on
// as usual.
bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtRemove_ && event->type() == QEvent::KeyPress && form_ != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Arrows and bare modifier keys carry no text, and Ctrl or Alt combinations are shortcuts such
    // as copy and paste; these go straight to the line edit.
    if (!text.isEmpty() && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
      std::int16_t code = static_cast<std::int16_t>(text.at(0).unicode());
      // The main and the keypad Enter key both reach the form as 13, whatever text Qt gives them.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        code = 13;
      }
      form_->txtRemove_KeyPress(code);
      if (code == 0) {
        return true;  // swallowed
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool OptionsWindow::IsVisible() { return isVisible(); }

bool OptionsWindow::SetVisible(bool visible) {
  setVisible(visible);
  return true;
}

WindowState OptionsWindow::GetWindowState() {
  const Qt::WindowStates state = windowState();
  // Tested first because Qt can report minimized and maximized together: a maximized window that
  // was minimized has both flags and counts as minimized.
  if (state & Qt::WindowMinimized) return WindowState::kMinimized;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::kMaximized;
  return WindowState::kNormal;
}

bool OptionsWindow::SetWindowState(WindowState state) {
  // Tells changeEvent that a state change arriving during this call is the program's own, so that
  // Form_Resize is not called for it.
  settingState_ = true;
  switch (state) {
    case WindowState::kNormal:
      setWindowState(windowState() &
                     ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
      break;
    case WindowState::kMinimized:
      // Adds the flag to those already set, so a maximized window keeps that state for when it is
      // restored.
      setWindowState(windowState() | Qt::WindowMinimized);
      break;
    case WindowState::kMaximized:
      setWindowState(windowState() | Qt::WindowMaximized);
      break;
  }
  settingState_ = false;
  return true;
}

bool OptionsWindow::BringToFront() {
  raise();
  activateWindow();
  // Raising does not show a hidden window, so the result is false for one.
  return isVisible();
}

bool OptionsWindow::SetFocus() {
  if (!isVisible()) {
    return false;
  }
  activateWindow();
  // Only the first successful call moves the focus to the format box; later ones leave it on the
  // control the user last used.
  if (!focusedOnce_ && txtFormat_ != nullptr) {
    focusedOnce_ = true;
    txtFormat_->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

void OptionsWindow::ShowMessageBox(std::u16string_view text, std::u16string_view title) {
  // Blocks until the box is dismissed but runs an event loop meanwhile, so the timer and other
  // signals can still call the form before this returns.
  QMessageBox::warning(this, ToQString(title), ToQString(text), QMessageBox::Ok);
}

void OptionsWindow::Beep() { QApplication::beep(); }

// Shows the menu at the mouse pointer and returns the position of the chosen item in items, or -1
// when the menu is dismissed. The actions belong to the local menu and go away with it.
int OptionsWindow::PopUpMenu(std::span<const PopUpMenuItem> items) {
  QMenu menu;
  std::vector<QAction*> actions;
  for (const PopUpMenuItem& item : items) {
    if (item.separator) {
      // Separators take a slot too, to keep positions in step with items: in "A, separator, B",
      // choosing B returns 2.
      actions.push_back(menu.addSeparator());
      continue;
    }
    QAction* action = menu.addAction(ToQString(item.caption));
    action->setCheckable(item.checkable);
    action->setChecked(item.checked);
    action->setEnabled(item.enabled);
    actions.push_back(action);
  }
  QAction* chosen = menu.exec(QCursor::pos());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (chosen != nullptr && chosen == actions[i]) return static_cast<int>(i);
  }
  return -1;
}

void OptionsWindow::SetTrackPointer(TrackPointer pointer) {
  if (picSpeed_ != nullptr) {
    if (pointer == TrackPointer::kSizeWestEast) {
      picSpeed_->setCursor(Qt::SizeHorCursor);
    } else {
      // Goes back to the cursor inherited from the window.
      picSpeed_->unsetCursor();
    }
  }
}

// winId creates the native window if there is none yet, so this works before the window is first
// shown.
WindowHandle OptionsWindow::FormWindowHandle() { return static_cast<WindowHandle>(winId()); }

// Cuts the form off before asking the event loop to stop. exit returns at once, and events handled
// before the loop ends find form_ null and do nothing.
void OptionsWindow::EndProcess() {
  ended_ = true;
  form_ = nullptr;
  if (picSpeed_ != nullptr) {
    picSpeed_->Bind(nullptr);
  }
  timer1_.stop();
  QCoreApplication::exit(0);
}

void OptionsWindow::Changed(FormPart part) {
  if (form_ == nullptr) {
    return;
  }
  switch (part) {
    case FormPart::kPresets: {
      // Clearing and refilling the list would raise signals and also lose the text being edited,
      // so the text is saved first and put back afterwards.
      const QSignalBlocker block(txtFormat_);
      const QString text = txtFormat_->currentText();
      txtFormat_->clear();
      for (const std::u16string_view preset : form_->Presets()) {
        txtFormat_->addItem(ToQString(preset));
      }
      txtFormat_->setEditText(text);
      break;
    }
    case FormPart::kVersionLabel:
      if (version_ != nullptr) version_->setText(ToQString(form_->VersionLabel()));
      break;
    case FormPart::kTemplateText: {
      const QString text = ToQString(form_->FormatText());
      // Setting the text moves the cursor to its end. Skipping equal text leaves the cursor alone
      // when the form reports back what the user has just typed.
      if (txtFormat_->currentText() != text) {
        const QSignalBlocker block(txtFormat_);
        // Blocking the combo box does not silence its line edit, which is an object with signals
        // of its own.
        const QSignalBlocker blockEdit(txtFormat_->lineEdit());
        txtFormat_->setEditText(text);
      }
      break;
    }
    case FormPart::kAmPm: {
      const QSignalBlocker block(chkAmPm_);
      chkAmPm_->setCheckState(form_->AmPmValue() == 1   ? Qt::Checked
                              : form_->AmPmValue() == 2 ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
      break;
    }
    case FormPart::kRuleList: {
      // Otherwise emptying the list would raise itemSelectionChanged and write -1 into the form
      // before its selection is read below.
      const QSignalBlocker block(lstRemove_);
      lstRemove_->clear();
      for (const std::u16string& entry : form_->RuleEntries()) {
        lstRemove_->addItem(ToQString(entry));
      }
      const int selection = form_->RuleSelection();
      lstRemove_->setCurrentRow(selection);
      if (selection < 0) {
        lstRemove_->clearSelection();
      }
      break;
    }
    case FormPart::kRuleInput: {
      const QString text = ToQString(form_->RuleInputText());
      // As with the format text, equal text is left alone to keep the cursor in place.
      if (txtRemove_->text() != text) {
        const QSignalBlocker block(txtRemove_);
        txtRemove_->setText(text);
      }
      break;
    }
    case FormPart::kRuleButtons:
      for (std::size_t i = 0; i < btnRemove_.size(); ++i) {
        if (btnRemove_[i] != nullptr)
          btnRemove_[i]->setEnabled(form_->RuleButtonEnabled(static_cast<int>(i)));
      }
      break;
    case FormPart::kSpeed:
      picSpeed_->SetState(form_->SpeedBarWidth(), ToQString(form_->SpeedReadout()));
      break;
    case FormPart::kTimer:
      if (form_->TimerEnabled()) {
        // start() begins the interval anew, so it is called only when something differs. Otherwise
        // notices arriving faster than the interval, say every 50 ms for a 100 ms timer, would put
        // off the tick for good.
        if (!timer1_.isActive() || timer1_.interval() != form_->TimerInterval()) {
          timer1_.start(form_->TimerInterval());
        }
      } else {
        timer1_.stop();
      }
      break;
    case FormPart::kMenuCheck:
      if (menuItems_[0] != nullptr) menuItems_[0]->setChecked(form_->DisableChecked());
      break;
    case FormPart::kSkippedPrograms:
      // Set on the window itself, so it also appears over controls that have no tooltip of their
      // own.
      setToolTip(ToQString(form_->SkippedProgramsNote()));
      break;
  }
}

void OptionsWindow::closeEvent(QCloseEvent* event) {
  // Closing always ends the program, through the shut-down handler.
  event->ignore();
  if (form_ != nullptr) {
    // The handler needs a variable to write to, but the answer is not read: the close event has
    // already been refused, and ending the program is left to the form.
    std::int16_t cancel = 0;
    form_->Form_QueryUnload(cancel, 0);
  }
}

void OptionsWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Reports changes made by the user or the window manager; settingState_ leaves out those made by
  // SetWindowState.
  if (event->type() == QEvent::WindowStateChange && !settingState_ && form_ != nullptr) {
    form_->Form_Resize();
  }
}

}  // namespace stampix
