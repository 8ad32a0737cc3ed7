/*
 * Builds a fixed-size window from the layout table and carries state both ways between its widgets
 * and Form1. The constructor creates the widgets and Bind connects their signals, so user events
 * reach Form1 only after Bind. They go out through the connected lambdas, eventFilter, closeEvent
 * and changeEvent; state comes back through the FormView setters, several of which block signals
 * so that a write is not taken for user input. All of this hangs on form_, which is null before
 * Bind and after EndProcess: events and setters then leave Form1 and the widgets alone.
 */
#include "platform/qt/options_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QThread>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/qt/accessible_controls.h"
#include "platform/qt/portable_images.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_thread_check.h"
#include "platform/qt/speed_track_widget.h"
#include "ui/form1.h"
#include "ui/layout.h"

namespace stampix {

namespace {

// Adds half a pixel before dividing, so lengths from zero up round to the nearest pixel. If a
// pixel were 15 twips, 22 twips would give 29 / 15 = 1 and 23 would give 30 / 15 = 2.
int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// Position and size are rounded separately, so a right edge can land one pixel away from the
// rounded sum of left and width.
QRect Geometry(const ControlEntry& entry) {
  return QRect(Px(entry.left), Px(entry.top), Px(entry.width), Px(entry.height));
}

// The Windows families first, then what a Linux desktop has in their place.
QStringList FamiliesFor(const QString& family) {
  if (family == QLatin1String("Arial")) {
    return {family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
  }
  if (family == QLatin1String("Times New Roman")) {
    return {family, QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
  }
  // Any other family stands alone here; FontFor still adds a generic one when the entry says serif
  // or sans serif.
  return {family};
}

// Starts from the fallback and changes only what the entry sets: a size of 0 or an empty name
// keeps the fallback's own.
QFont FontFor(const FontChoice& entry, const QFont& fallback) {
  QFont font = fallback;
  if (entry.sizePt > 0) {
    font.setPointSizeF(entry.sizePt);
  }
  // The symbol font has no equivalent here; its captions become plain
  // characters in the default family.
  if (!entry.name.empty() && entry.charset != kSymbolCharset) {
    QStringList families = FamiliesFor(ToQString(entry.name));
    // The generic family last, so that a desktop without any of the named
    // faces still gives a face of the same kind.
    if (entry.family == FontFamily::kSerif) {
      families.append(QStringLiteral("serif"));
      font.setStyleHint(QFont::Serif);
    } else if (entry.family == FontFamily::kSansSerif) {
      families.append(QStringLiteral("sans-serif"));
      font.setStyleHint(QFont::SansSerif);
    }
    font.setFamilies(families);
  }
  // Either the flag or a weight from 700 up makes the font bold; a weight of 600 without the flag
  // leaves the fallback's weight.
  if (entry.bold || entry.weight >= 700) {
    font.setBold(true);
  }
  return font;
}

}  // namespace

OptionsWindow::OptionsWindow(const QString& aboutNote) : QWidget(nullptr) {
  InstallAccessibleControls();
  setWindowTitle(ToQString(kWindowCaption));
  setWindowIcon(WindowIcon());
  setFixedSize(Px(kClientWidth), Px(kClientHeight));
  // The layout was drawn for an 8-point sans serif as the window's font.
  QFont base = font();
  base.setFamilies(FamiliesFor(QStringLiteral("Arial")));
  base.setPointSizeF(8.0);
  // Must come before BuildControls, because PlaceControl reads font() as the fallback for each
  // control.
  setFont(base);
  BuildControls(aboutNote);
}

// Works in passes over the pairs in built: create and place the widgets, link the labels, then set
// the tab order. The later passes look widgets up by their entry, so all of them must exist by
// then.
void OptionsWindow::BuildControls(const QString& aboutNote) {
  std::vector<std::pair<const ControlEntry*, QWidget*>> built;
  for (const ControlEntry& entry : Controls()) {
    if (!entry.visible || !entry.parent.empty()) {
      continue;  // hidden parts, and the pieces the speed track draws itself
    }
    if (entry.kind == ControlKind::kLine) {
      // Lines stay out of built, so they can be neither a label's target nor a tab stop.
      AddLine(entry);
    } else if (QWidget* widget = CreateControl(entry, aboutNote); widget != nullptr) {
      PlaceControl(entry, *widget);
      built.emplace_back(&entry, widget);
    }
  }
  // Each label names its control for a screen reader, and its access key
  // would focus it.
  for (const auto& [entry, widget] : built) {
    if (entry->labelFor.empty()) continue;
    // The cast gives null for anything but a label, and the search may find no widget of that
    // name; in both cases the entry goes without a buddy.
    auto* label = qobject_cast<QLabel*>(widget);
    const auto named = std::find_if(
        built.begin(), built.end(),
        [&target = entry->labelFor](const auto& pair) { return pair.first->name == target; });
    if (label != nullptr && named != built.end()) label->setBuddy(named->second);
  }
  // Has to follow the placing loop, since PlaceControl gives the box the name and description
  // copied here.
  if (txtFormat_ != nullptr && txtFormat_->lineEdit() != nullptr) {
    // The edit field inside the box is a control of its own to a reader.
    txtFormat_->lineEdit()->setAccessibleName(txtFormat_->accessibleName());
    txtFormat_->lineEdit()->setAccessibleDescription(txtFormat_->accessibleDescription());
  }
  // Joins neighbours in pairs: A, B, C become (A, B) and (B, C). An entry without a widget leaves
  // previous as it was, so without B the pair is (A, C).
  QWidget* previous = nullptr;
  for (const ControlEntry* entry : TabOrder()) {
    const auto it = std::find_if(built.begin(), built.end(),
                                 [entry](const auto& pair) { return pair.first == entry; });
    if (it == built.end()) continue;
    if (previous != nullptr) setTabOrder(previous, it->second);
    previous = it->second;
  }
  BuildMenu();
}

// The members hold one widget per kind. A second visible check box or text box in the table would
// take over the pointer, and the first would get no connections and no updates.
QWidget* OptionsWindow::CreateControl(const ControlEntry& entry, const QString& aboutNote) {
  switch (entry.kind) {
    case ControlKind::kImage:
      return CreateLogo(entry);
    case ControlKind::kLabel:
      return CreateLabel(entry, aboutNote);
    case ControlKind::kComboBox:
      return CreateTemplateBox(entry);
    case ControlKind::kCheckBox:
      chkAmPm_ = new QCheckBox(ToQString(entry.caption), this);
      return chkAmPm_;
    case ControlKind::kTextBox:
      txtRemove_ = new QLineEdit(this);
      // Lets eventFilter see each key before the field acts on it.
      txtRemove_->installEventFilter(this);
      return txtRemove_;
    case ControlKind::kListBox:
      return CreateRuleList();
    case ControlKind::kButton:
      return CreateRuleButton(entry);
    case ControlKind::kSliderTrack:
      picSpeed_ = new SpeedTrackWidget(this);
      return picSpeed_;
    default:
      return nullptr;
  }
}

void OptionsWindow::PlaceControl(const ControlEntry& entry, QWidget& widget) {
  widget.setObjectName(
      QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
  widget.setGeometry(Geometry(entry));
  // Set before the label is resized below, because its size hint depends on the font.
  widget.setFont(FontFor(entry.font, font()));
  if (entry.kind == ControlKind::kLabel) {
    // Substitute fonts run a little wider than the originals, and the about
    // text may carry an extra line: a label grows into the free space beside
    // and below it rather than losing its end.
    widget.resize(std::max(widget.width(), widget.sizeHint().width()),
                  std::max(widget.height(), widget.sizeHint().height()));
  }
  widget.setEnabled(entry.enabled);
  if (!entry.tooltip.empty()) {
    widget.setToolTip(ToQString(entry.tooltip));
  }
  // A negative tabIndex marks a control that is not a tab stop: it gets no accessible name here
  // and takes focus neither by key nor by mouse.
  if (entry.tabIndex >= 0) {
    // Named by its label (or its own name), never by what it holds.
    widget.setAccessibleName(ToQString(AccessibleNameOf(entry)));
    if (!entry.tooltip.empty()) widget.setAccessibleDescription(ToQString(entry.tooltip));
  }
  if (entry.tabIndex < 0) {
    widget.setFocusPolicy(Qt::NoFocus);
  }
}

// Draws the line as a filled widget one pixel high, so the entry is taken as horizontal and its
// second y value is not read.
void OptionsWindow::AddLine(const ControlEntry& entry) {
  auto* line = new QWidget(this);
  // A child widget is transparent by default; without this the palette colour set below would not
  // be painted.
  line->setAutoFillBackground(true);
  QPalette p = line->palette();
  p.setColor(QPalette::Window,
             palette().color(entry.color == SystemColor::kButtonShadow ? QPalette::Dark
                                                                       : QPalette::Light));
  line->setPalette(p);
  line->setGeometry(Px(entry.line.x1), Px(entry.line.y1), Px(entry.line.x2 - entry.line.x1), 1);
  line->show();
}

QWidget* OptionsWindow::CreateLogo(const ControlEntry& entry) {
  auto* image = new QLabel(this);
  // Drawn for the screen's pixels, so that a scaled desktop gets sharp digits
  // rather than enlarged ones.
  const qreal ratio = qApp->devicePixelRatio();
  // At a ratio of 1.5, an entry 32 pixels wide asks for an image of 48. The ratio set on the image
  // next makes it show at 32 again.
  QImage logo = ClockImage(static_cast<int>(std::lround(Px(entry.width) * ratio)));
  logo.setDevicePixelRatio(ratio);
  image->setPixmap(QPixmap::fromImage(logo));
  return image;
}

QWidget* OptionsWindow::CreateLabel(const ControlEntry& entry, const QString& aboutNote) {
  auto* label = new QLabel(this);
  // Keeps Qt from reading a caption or note that happens to contain markup as rich text.
  label->setTextFormat(Qt::PlainText);
  const QString caption = ToQString(entry.caption);
  label->setText(entry.role == ControlRole::kAboutLabel && !aboutNote.isEmpty()
                     ? caption + QLatin1Char('\n') + aboutNote
                     : caption);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (entry.role == ControlRole::kVersionLabel) {
    // Kept for SetVersionLabel, which replaces the caption later.
    version_ = label;
  }
  return label;
}

QWidget* OptionsWindow::CreateTemplateBox(const ControlEntry& entry) {
  txtFormat_ = new QComboBox(this);
  txtFormat_->setEditable(true);
  // ChoosePreset gets an index into this list, so typed text must not be inserted: it would shift
  // the positions of the presets.
  txtFormat_->setInsertPolicy(QComboBox::NoInsert);
  // The default completer would fill in typed text from the presets. This must come after
  // setEditable, which creates the edit field the completer belongs to.
  txtFormat_->setCompleter(nullptr);
  txtFormat_->setEditText(ToQString(entry.caption));
  return txtFormat_;
}

QWidget* OptionsWindow::CreateRuleList() {
  lstRemove_ = new QListWidget(this);
  // ConnectRuleEditor reports a single row to Form1, so the list must not allow more than one.
  lstRemove_->setSelectionMode(QAbstractItemView::SingleSelection);
  lstRemove_->installEventFilter(this);
  // Long entries are cut at the edge, as the layout expects.
  lstRemove_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return lstRemove_;
}

QWidget* OptionsWindow::CreateRuleButton(const ControlEntry& entry) {
  // The symbol font is a Windows font: its pictures become common characters.
  auto* button = new QPushButton(ToQString(CaptionWithoutSymbolFont(entry)), this);
  // A button whose name is not a rule button's still appears in the window, but has no slot, so
  // ConnectRuleEditor and SetRuleButtons do not reach it.
  if (const std::optional<RuleButton> which = RuleButtonOf(entry.name)) {
    btnRemove_[IndexOf(*which)] = button;
  }
  return button;
}

void OptionsWindow::BuildMenu() {
  for (const MenuItem item : kMenuItems) {
    // An item without a table entry leaves its slot null, which is why the slots are checked
    // before use.
    const ControlEntry* entry = EntryOf(item);
    if (entry != nullptr) {
      menuItems_[IndexOf(item)] = menu_.addAction(ToQString(entry->caption));
    }
  }
  if (QAction* disable = menuItems_[IndexOf(MenuItem::kDisable)]; disable != nullptr) {
    // An action that is not checkable ignores setChecked, so SetMenuCheck depends on this.
    disable->setCheckable(true);
  }
}

// Meant to be called once, with the form: every call connects the controls again, so after a
// second one each event would run its handler twice. Unbinding is done in EndProcess, without this
// method.
void OptionsWindow::Bind(Form1* form) {
  ExpectQtThread(__func__);
  form_ = form;
  if (picSpeed_ != nullptr) {
    picSpeed_->Bind(form);
  }
  ConnectControls();
}

// Every connection checks form_: after EndProcess nothing reaches Form1.
void OptionsWindow::ConnectControls() {
  ConnectTemplate();
  ConnectRuleEditor();
}

void OptionsWindow::ConnectTemplate() {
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
    connect(chkAmPm_, &QCheckBox::clicked, this, [this](bool checked) {
      // A click reports only on or off, so Form1 gets 1 or 0 from here; the value 2 travels only
      // the other way, through SetAmPm.
      if (form_ != nullptr) form_->SetAmPmValue(checked ? 1 : 0);
    });
  }
}

void OptionsWindow::ConnectRuleEditor() {
  if (txtRemove_ != nullptr) {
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
      // An empty selection goes out as -1, the same value that SetRuleList accepts for no
      // selection.
      form_->SetRuleSelection(selected.isEmpty() ? -1 : lstRemove_->row(selected.front()));
    });
    connect(lstRemove_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
      if (form_ != nullptr) form_->lstRemove_DblClick();
    });
  }
  for (const RuleButton button : kRuleButtons) {
    if (QPushButton* widget = btnRemove_[IndexOf(button)]; widget != nullptr) {
      // The button is captured by value, because the loop variable is gone by the time of a click.
      connect(widget, &QPushButton::clicked, this, [this, button] {
        if (form_ != nullptr) form_->btnRemove_Click(button);
      });
    }
  }
}

// Returning true keeps the key from the widget; what is not consumed here goes on to the base
// class and then to the widget.
bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event type is tested before the cast, which is valid only for key events. Delete is
  // consumed only if the handler returns true.
  if (watched == lstRemove_ && event->type() == QEvent::KeyPress && form_ != nullptr &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      form_->lstRemove_KeyDown(VirtualKey::kDelete)) {
    return true;
  }
  if (watched == txtRemove_ && event->type() == QEvent::KeyPress && form_ != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys without text, such as the arrows, and combinations with Ctrl or Alt skip the handler,
    // so cursor movement and shortcuts stay with the field.
    if (!text.isEmpty() && (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
      auto code = static_cast<KeyChar>(text.at(0).unicode());
      // The Return key and the keypad's Enter reach the handler as one code, whatever text they
      // carry.
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        code = KeyChar::kReturn;
      }
      form_->txtRemove_KeyPress(code);
      // Only kNone has an effect after the call: with any other code the field receives the
      // original key event, not the code.
      if (code == KeyChar::kNone) {
        return true;  // swallowed
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool OptionsWindow::IsVisible() {
  ExpectQtThread(__func__);
  return isVisible();
}

bool OptionsWindow::SetVisible(bool visible) {
  ExpectQtThread(__func__);
  setVisible(visible);
  return true;
}

WindowState OptionsWindow::GetWindowState() {
  ExpectQtThread(__func__);
  const Qt::WindowStates state = windowState();
  // Minimized is tested first because Qt can set it together with maximized: a maximized window
  // that is then minimized counts as minimized. Full screen counts as maximized.
  if (state & Qt::WindowMinimized) return WindowState::kMinimized;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::kMaximized;
  return WindowState::kNormal;
}

bool OptionsWindow::SetWindowState(WindowState state) {
  ExpectQtThread(__func__);
  // Tells changeEvent that the program is making the change, so Form_Resize is not called for it.
  // The flag covers only events delivered before setWindowState returns.
  settingState_ = true;
  switch (state) {
    case WindowState::kNormal:
      setWindowState(windowState() &
                     ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
      break;
    case WindowState::kMinimized:
      // Adds the flag and keeps the others, so a maximized window remembers that state while it is
      // minimized.
      setWindowState(windowState() | Qt::WindowMinimized);
      break;
    case WindowState::kMaximized:
      setWindowState(windowState() | Qt::WindowMaximized);
      break;
  }
  settingState_ = false;
  return true;
}

// The window manager may refuse to activate the window; the result says only whether the window is
// shown, not whether it came to the front.
bool OptionsWindow::BringToFront() {
  ExpectQtThread(__func__);
  raise();
  activateWindow();
  return isVisible();
}

bool OptionsWindow::SetFocus() {
  ExpectQtThread(__func__);
  if (!isVisible()) {
    return false;
  }
  activateWindow();
  // Only the first call on a visible window moves the focus to the format field; later ones leave
  // it where the user had it. A call while the window is hidden returns earlier and does not use
  // up this first time.
  if (!focusedOnce_ && txtFormat_ != nullptr) {
    focusedOnce_ = true;
    txtFormat_->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

void OptionsWindow::ShowMessageBox(std::u16string_view text, std::u16string_view title) {
  ExpectQtThread(__func__);
  if (QThread::currentThread()->loopLevel() > 0) {
    // Returns only when the box is closed, but its nested loop goes on delivering events, so other
    // handlers can run before the caller continues.
    QMessageBox::warning(this, ToQString(title), ToQString(text), QMessageBox::Ok);
    return;
  }
  // A notice at start-up comes before the event loop runs: a loop of the
  // box's own would run the program inside it. Modal for the user, it waits
  // for the main loop instead.
  auto* box = new QMessageBox(QMessageBox::Warning, ToQString(title), ToQString(text),
                              QMessageBox::Ok, nullptr);
  // The box has no parent and no pointer to it is kept, so it must delete itself once closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
}

void OptionsWindow::Beep() {
  ExpectQtThread(__func__);
  QApplication::beep();
}

// Returns the position in items of the chosen entry, or nullopt if the menu is dismissed.
// Separators take a place in actions too, which keeps the positions equal: with an entry, a
// separator and another entry, choosing the last gives 2.
std::optional<std::size_t> OptionsWindow::PopUpMenu(std::span<const PopUpMenuItem> items) {
  ExpectQtThread(__func__);
  QMenu menu;
  std::vector<QAction*> actions;
  for (const PopUpMenuItem& item : items) {
    if (item.separator) {
      actions.push_back(menu.addSeparator());
      continue;
    }
    QAction* action = menu.addAction(ToQString(item.caption));
    action->setCheckable(item.checkable);
    action->setChecked(item.checked);
    action->setEnabled(item.enabled);
    actions.push_back(action);
  }
  // Falls back to the pointer both when no placement function is set and when the function names
  // no place.
  const std::optional<QPoint> placed = menuPlacement_ ? menuPlacement_() : std::nullopt;
  QAction* chosen = menu.exec(placed.value_or(QCursor::pos()));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (chosen != nullptr && chosen == actions[i]) return i;
  }
  return std::nullopt;
}

void OptionsWindow::SetTrackPointer(TrackPointer pointer) {
  ExpectQtThread(__func__);
  if (picSpeed_ != nullptr) {
    if (pointer == TrackPointer::kSizeWestEast) {
      picSpeed_->setCursor(Qt::SizeHorCursor);
    } else {
      // Goes back to the cursor inherited from the parent widget instead of setting a fixed arrow.
      picSpeed_->unsetCursor();
    }
  }
}

WindowHandle OptionsWindow::FormWindowHandle() {
  ExpectQtThread(__func__);
  // winId creates the native window if there is none yet, so this call can do more than read a
  // value.
  return static_cast<WindowHandle>(winId());
}

void OptionsWindow::EndProcess() {
  ExpectQtThread(__func__);
  // Together with the null form_, this sets a window that has ended apart from one not yet bound;
  // see ended().
  ended_ = true;
  form_ = nullptr;
  if (picSpeed_ != nullptr) {
    // The speed track was given its own pointer to the form in Bind, so clearing form_ does not
    // cover it.
    picSpeed_->Bind(nullptr);
  }
  // Only asks the event loop to return: the code after this call still runs, and events may still
  // arrive, which is why the form is unbound first.
  QCoreApplication::exit(0);
}

void OptionsWindow::SetPresets(std::span<const std::u16string_view> presets) {
  ExpectQtThread(__func__);
  if (form_ == nullptr) return;
  const QSignalBlocker block(txtFormat_);
  // clear() empties the edit field too, and the first item added can become the current one, so
  // the user's text is saved here and put back at the end.
  const QString text = txtFormat_->currentText();
  txtFormat_->clear();
  for (const std::u16string_view preset : presets) {
    txtFormat_->addItem(ToQString(preset));
  }
  txtFormat_->setEditText(text);
}

void OptionsWindow::SetVersionLabel(const std::u16string& label) {
  ExpectQtThread(__func__);
  if (form_ != nullptr && version_ != nullptr) version_->setText(ToQString(label));
}

void OptionsWindow::SetTemplateText(const std::u16string& text) {
  ExpectQtThread(__func__);
  if (form_ == nullptr) return;
  const QString wanted = ToQString(text);
  // An equal text is not written again, because setting it would move the cursor to the end in the
  // middle of typing.
  if (txtFormat_->currentText() != wanted) {
    const QSignalBlocker block(txtFormat_);
    // The edit field is a separate object with its own signals; blocking the box alone does not
    // silence it.
    const QSignalBlocker blockEdit(txtFormat_->lineEdit());
    txtFormat_->setEditText(wanted);
  }
}

void OptionsWindow::SetAmPm(int value) {
  ExpectQtThread(__func__);
  if (form_ == nullptr) return;
  const QSignalBlocker block(chkAmPm_);
  // 1 is checked and 2 is the partial state; any other value, not just 0, clears the box.
  chkAmPm_->setCheckState(value == 1   ? Qt::Checked
                          : value == 2 ? Qt::PartiallyChecked
                                       : Qt::Unchecked);
}

void OptionsWindow::SetRuleList(std::span<const std::u16string> entries, int selection) {
  ExpectQtThread(__func__);
  if (form_ == nullptr) return;
  // Without this, emptying a list that has a selection would report -1 to Form1 as if the user had
  // deselected the rule.
  const QSignalBlocker block(lstRemove_);
  lstRemove_->clear();
  for (const std::u16string& entry : entries) {
    lstRemove_->addItem(ToQString(entry));
  }
  // In single-selection mode this also selects the row; a negative number leaves no current row,
  // and the selection is then cleared as well.
  lstRemove_->setCurrentRow(selection);
  if (selection < 0) {
    lstRemove_->clearSelection();
  }
}

void OptionsWindow::SetRuleInput(const std::u16string& text) {
  ExpectQtThread(__func__);
  if (form_ == nullptr) return;
  const QString wanted = ToQString(text);
  // Skips an equal text for the same reason as SetTemplateText: the cursor must stay where the
  // user is typing.
  if (txtRemove_->text() != wanted) {
    const QSignalBlocker block(txtRemove_);
    txtRemove_->setText(wanted);
  }
}

void OptionsWindow::SetRuleButtons(const RuleButtonStates& states) {
  ExpectQtThread(__func__);
  if (form_ == nullptr) return;
  for (const RuleButton button : kRuleButtons) {
    if (QPushButton* widget = btnRemove_[IndexOf(button)]; widget != nullptr) {
      widget->setEnabled(states.Enabled(button));
    }
  }
}

void OptionsWindow::SetSpeed(float barWidth, const std::u16string& readout) {
  ExpectQtThread(__func__);
  if (form_ != nullptr) picSpeed_->SetState(barWidth, ToQString(readout));
}

void OptionsWindow::SetMenuCheck(bool checked) {
  ExpectQtThread(__func__);
  if (form_ == nullptr) return;
  if (QAction* disable = menuItems_[IndexOf(MenuItem::kDisable)]; disable != nullptr) {
    disable->setChecked(checked);
  }
}

void OptionsWindow::SetSkippedPrograms(const std::u16string& note) {
  ExpectQtThread(__func__);
  // The note is the tooltip of the window itself, so a control with a tooltip of its own shows
  // that one instead.
  if (form_ != nullptr) setToolTip(ToQString(note));
}

void OptionsWindow::closeEvent(QCloseEvent* event) {
  // Closing always ends the program, through the shut-down handler.
  event->ignore();
  if (form_ != nullptr) {
    std::int16_t cancel = 0;
    // cancel is not read afterwards: the event has already been ignored, so the window stays open
    // whatever the handler answers, until the program ends.
    form_->Form_QueryUnload(cancel, UnloadMode::kControlMenu);
  }
}

void OptionsWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Without the settingState_ test, a change made by SetWindowState would come back to Form1 as if
  // the user had made it.
  if (event->type() == QEvent::WindowStateChange && !settingState_ && form_ != nullptr) {
    form_->Form_Resize();
  }
}

}  // namespace stampix
