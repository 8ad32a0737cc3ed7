/*
 * Runs the real options window together with the real Form1 on Qt's offscreen platform, with
 * simulated windows, clock, settings store and tray behind them. Tests send key and mouse events
 * to widgets found by object name, then check three places: the widgets, Form1's state and the
 * captions of the simulated windows. Other tests compare the widgets with the layout table,
 * measure the drawn pixels of the speed track and ask the questions a screen reader would. Two
 * tests at the end do without the fixture, for the about text and for the mapping of tray clicks.
 */
#include "platform/qt/options_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "platform/qt/qt_text.h"
#include "platform/qt/speed_track_widget.h"
#include "platform/qt/tray_notify_area.h"
#include "platform/sim/fake_instance_check.h"
#include "platform/sim/fake_notify_area.h"
#include "platform/sim/fixed_surroundings.h"
#include "platform/sim/memory_settings_store.h"
#include "platform/sim/simulated_desktop.h"
#include "ui/form1.h"
#include "ui/layout.h"
#include "ui/speed_slider.h"

namespace stampix {
namespace {

// Creates the application on the first call and returns the same one afterwards, since Qt allows
// one per process. QApplication keeps using argc and argv for its whole life, so they are static
// as well.
QApplication& App() {
  static int argc = 1;
  static char name[] = "options_window_test";
  static char* argv[] = {name, nullptr};
  // Has to be set before the constructor below reads it; it lets the tests run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: at exit Qt's own statics are already gone.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The real window and Form1 over simulated windows, store and tray.
class OptionsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The window and the form refer to each other, so the order is fixed: the window first,
    // because Form1 takes a reference to it, then the form, then Bind to give the window its form.
    // Form_Load comes last, when both sides are connected.
    window_ = std::make_unique<OptionsWindow>(QString());
    form_ = std::make_unique<Form1>(FormServices{desktop_, clock_, store_, tray_, *window_,
                                                 instance_, IconMode::kIcon, u".", window_.get()});
    window_->Bind(form_.get());
    ASSERT_TRUE(form_->Form_Load());
  }

  template <typename T = QWidget>
  T* Control(const char* name) const {
    // Returns null when no child has both this name and the type T, so tests that go on to use the
    // pointer check it first.
    return window_->findChild<T*>(QString::fromLatin1(name));
  }

  // Two ticks stamp the foreground window.
  void Stamp(WindowHandle window) {
    desktop_.SetForeground(window);
    form_->Timer1_Timer();
    form_->Timer1_Timer();
  }

  // Members are destroyed in reverse order, so the form goes first, then the window, and the
  // simulated services they were built on last.
  SimulatedDesktop desktop_;
  FixedSurroundings clock_;
  MemorySettingsStore store_;
  FakeNotifyArea tray_;
  FakeInstanceCheck instance_;
  std::unique_ptr<OptionsWindow> window_;
  std::unique_ptr<Form1> form_;
};

// Rounds to the nearest pixel instead of cutting off. At 15 twips to a pixel, 7 twips give (7 + 7)
// / 15 = 0 and 8 give (8 + 7) / 15 = 1.
int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

TEST_F(OptionsWindowTest, AViewSetterOnTheQtThreadReachesItsWidget) {
  window_->SetTemplateText(u"$c @ $t");
  EXPECT_EQ(Control<QComboBox>("txtFormat")->currentText(), QStringLiteral("$c @ $t"));
}

#if STAMPIX_CHECK_QT_THREAD
using OptionsWindowDeathTest = OptionsWindowTest;

TEST_F(OptionsWindowDeathTest, AViewSetterOffTheQtThreadAborts) {
  // This style starts the test program anew for the child process instead of going on from a bare
  // fork, which is unreliable once a process has several threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The setter runs on a second thread and must abort the child process before join returns. The
  // pattern is matched against the child's error output and wants the name of the setter in it.
  EXPECT_DEATH(std::thread([this] { window_->SetTemplateText(u"$t"); }).join(),
               "widget code off the Qt thread in .*SetTemplateText");
}
#endif

TEST_F(OptionsWindowTest, EveryShownControlComesFromTheLayoutTable) {
  int checked = 0;
  for (const ControlEntry& entry : Controls()) {
    // Leaves out what has no widget to compare at this level: hidden entries, those inside another
    // control, separator lines, timers and menus.
    const bool drawn = entry.visible && entry.parent.empty() && entry.kind != ControlKind::kLine &&
                       entry.kind != ControlKind::kTimer && entry.kind != ControlKind::kMenu &&
                       entry.kind != ControlKind::kMenuItem;
    if (!drawn) continue;
    SCOPED_TRACE(std::string(entry.name));
    const QWidget* widget = Control(std::string(entry.name).c_str());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry().topLeft(), QPoint(Px(entry.left), Px(entry.top)));
    // Labels may grow into free space when a substitute font is larger.
    if (entry.kind == ControlKind::kLabel) {
      EXPECT_GE(widget->width(), Px(entry.width));
      EXPECT_GE(widget->height(), Px(entry.height));
    } else {
      EXPECT_EQ(widget->size(), QSize(Px(entry.width), Px(entry.height)));
    }
    EXPECT_EQ(widget->toolTip(), ToQString(entry.tooltip));
    ++checked;
    if (entry.font.name == u"Arial") {
      EXPECT_TRUE(widget->font().families().contains(QStringLiteral("Arial")));
      // Point sizes are floating-point numbers, hence the small tolerance.
      EXPECT_NEAR(widget->font().pointSizeF(), entry.font.sizePt, 0.01);
    }
  }
  // Guards the loop itself: if the filter above skipped nearly everything, the test would
  // otherwise pass without checking much.
  EXPECT_GE(checked, 15);
  EXPECT_EQ(window_->size(), QSize(Px(kClientWidth), Px(kClientHeight)));
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("Stampix"));
}

TEST_F(OptionsWindowTest, SymbolButtonsReadAsWhatTheyDo) {
  const struct {
    const char* name;
    QString text;
  } cases[] = {{"btnRemove(0)", QStringLiteral("+")},
               {"btnRemove(1)", QStringLiteral("\u00D7")},
               {"btnRemove(2)", QStringLiteral("\u25B2")},
               {"btnRemove(3)", QStringLiteral("\u25BC")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* button = Control<QPushButton>(c.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), c.text);
  }
}

TEST_F(OptionsWindowTest, TabFollowsTheTableAndSkipsDisabledButtons) {
  window_->show();
  // Keyboard focus needs a window that is really shown, so the test waits for that before it sets
  // the focus.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  Control("txtFormat")->setFocus();
  QStringList order;
  // Six stops and one more step, which shows that Tab wraps round to the first.
  for (int i = 0; i < 7; ++i) {
    // The focus may sit on an inner widget without a name; the loop below climbs to the nearest
    // named parent, which is the control the table knows.
    QWidget* focus = QApplication::focusWidget();
    while (focus != nullptr && focus->objectName().isEmpty()) focus = focus->parentWidget();
    order << (focus != nullptr ? focus->objectName() : QStringLiteral("none"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  // btnRemove(1) to btnRemove(3) are missing from the list because they are disabled while no rule
  // is selected.
  EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(),
            "txtFormat chkOptions(0) txtRemove btnRemove(0) lstRemove picSpeed txtFormat");
}

TEST_F(OptionsWindowTest, TypingReleasesTheTargetChoosingAPresetDoesNot) {
  const WindowHandle report = desktop_.AddWindow(u"Report");
  Stamp(report);
  // Makes sure the stamp really changed the caption; otherwise the later check for the original
  // caption would prove nothing.
  ASSERT_NE(desktop_.Caption(report), u"Report");

  auto* combo = Control<QComboBox>("txtFormat");
  // End puts the cursor behind the existing text, so the "!" is added to the template "$c - $tt"
  // and does not replace it.
  QTest::keyClick(combo->lineEdit(), Qt::Key_End);
  QTest::keyClicks(combo->lineEdit(), QStringLiteral("!"));
  EXPECT_EQ(form_->FormatText(), u"$c - $tt!");
  EXPECT_EQ(desktop_.Caption(report), u"Report");  // released at the keystroke

  Stamp(report);
  const std::u16string stamped = desktop_.Caption(report);
  ASSERT_NE(stamped, u"Report");
  combo->setCurrentIndex(3);
  // Qt sends activated only when the user picks an item, not for setCurrentIndex, so the signal is
  // raised by hand to act out the choice.
  emit combo->activated(3);
  EXPECT_EQ(form_->FormatText(), std::u16string(PresetTemplates()[3]));
  EXPECT_EQ(desktop_.Caption(report), stamped);  // not released
}

TEST_F(OptionsWindowTest, SpeedTrackTakesPixelsAsTwipsInsideItsBorder) {
  auto* track = Control<SpeedTrackWidget>("picSpeed");
  ASSERT_NE(track, nullptr);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));

  // The track has a border one pixel wide, so pixel 50 is 49 pixels into the bar's area, and 49 *
  // 15 = 735 twips.
  QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
  EXPECT_FLOAT_EQ(form_->SpeedBarWidth(), (50 - 1) * 15.0f);
  EXPECT_EQ(form_->TimerInterval(), IntervalForBarWidth((50 - 1) * 15.0f));
  EXPECT_EQ(track->cursor().shape(), Qt::SizeHorCursor);

  // The event is built by hand so that it carries the left button as held down during the move.
  // Its point lies far to the right: (900 - 1) * 15 = 13485 twips, which has to be cut to the
  // track's inner width.
  QMouseEvent drag(QEvent::MouseMove, QPointF(900, 5), track->mapToGlobal(QPointF(900, 5)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(track, &drag);
  EXPECT_FLOAT_EQ(form_->SpeedBarWidth(), kSpeedTrackInnerWidth);
  EXPECT_EQ(form_->TimerInterval(), 2000);

  // Pixel 20 would mean a much shorter bar, but a release just ends the drag. The interval checked
  // below is still 2000 after both the release and the move without a button.
  QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
  EXPECT_EQ(track->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(track, QPoint(30, 5));
  EXPECT_EQ(form_->TimerInterval(), 2000);  // no button, no drag: nothing

  track->setFocus();
  // The bar starts at full width, so the steps to the left come first and make room for the one to
  // the right. An arrow key moves 40 twips, or 320 with Shift, Ctrl or Alt; the Up key leaves the
  // bar alone.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    float step;
  } keys[] = {
      {Qt::Key_Left, Qt::NoModifier, -40.0f},       {Qt::Key_Left, Qt::ShiftModifier, -320.0f},
      {Qt::Key_Left, Qt::ControlModifier, -320.0f}, {Qt::Key_Left, Qt::AltModifier, -320.0f},
      {Qt::Key_Right, Qt::NoModifier, 40.0f},       {Qt::Key_Up, Qt::NoModifier, 0.0f}};
  for (const auto& k : keys) {
    SCOPED_TRACE(static_cast<int>(k.key));
    // Each step is measured from the width just before it, since the rows add up on the same bar.
    const float before = form_->SpeedBarWidth();
    QTest::keyClick(track, k.key, k.modifiers);
    EXPECT_FLOAT_EQ(form_->SpeedBarWidth(), before + k.step);
  }
}

Rgb RgbAt(const QImage& image, int x, int y) {
  const QColor colour = image.pixelColor(x, y);
  return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.blue())};
}

// The strongest contrast any pixel of the columns [from, to) of the readout
// has against the background: that of the text's solid strokes.
double ReadoutContrast(const QImage& image, int from, int to, Rgb background) {
  const ControlEntry* label = FindControl("lblSpeed");
  // The label's position counts from inside the track's border, while the image includes it, hence
  // the extra pixel.
  const int top = 1 + Px(label->top);
  // Stops before the last row of the image, so the lower border is never taken for text.
  const int bottom = std::min(image.height() - 1, top + Px(label->height));
  // 1 is the contrast of a colour with itself, the lowest there is. An empty range of columns
  // returns it and so fails a minimum above 1.
  double best = 1.0;
  for (int x = from; x < to; ++x) {
    for (int y = top; y < bottom; ++y) {
      best = std::max(best, ContrastRatio(RgbAt(image, x, y), background));
    }
  }
  return best;
}

TEST_F(OptionsWindowTest, SpeedReadoutReadsOverTheBarAndTheTrackAtEveryWidth) {
  auto* track = Control<SpeedTrackWidget>("picSpeed");
  ASSERT_NE(track, nullptr);
  const ControlEntry* label = FindControl("lblSpeed");
  const int textLeft = 1 + Px(label->left);
  const int textRight = textLeft + Px(label->width);
  struct Palette {
    const char* name;
    QColor bar, barText, track, trackText;
  };
  // The dark row asks for text in exactly the colour it stands on, both over the bar and over the
  // bare track. Drawn as asked it would be invisible, so the row passes only if the widget picks a
  // readable colour itself. The first row is read from the palette here, before the loop starts to
  // replace it.
  const Palette palettes[] = {
      {"the style's own", track->palette().color(QPalette::Highlight),
       track->palette().color(QPalette::HighlightedText), track->palette().color(QPalette::Base),
       track->palette().color(QPalette::Text)},
      // Grey text asked for over the bar and the track, as a disabled label would be.
      {"grey text", QColor(0x00, 0x78, 0xD7), QColor(0x9E, 0x9E, 0x9E), QColor(0xFF, 0xFF, 0xFF),
       QColor(0x9E, 0x9E, 0x9E)},
      {"dark", QColor(0x2A, 0x82, 0xDA), QColor(0x2A, 0x82, 0xDA), QColor(0x23, 0x23, 0x23),
       QColor(0x23, 0x23, 0x23)},
  };
  for (const Palette& p : palettes) {
    QPalette palette = track->palette();
    palette.setColor(QPalette::Highlight, p.bar);
    palette.setColor(QPalette::HighlightedText, p.barText);
    palette.setColor(QPalette::Base, p.track);
    palette.setColor(QPalette::Text, p.trackText);
    track->setPalette(palette);
    const Rgb bar{static_cast<std::uint8_t>(p.bar.red()), static_cast<std::uint8_t>(p.bar.green()),
                  static_cast<std::uint8_t>(p.bar.blue())};
    const Rgb bare{static_cast<std::uint8_t>(p.track.red()),
                   static_cast<std::uint8_t>(p.track.green()),
                   static_cast<std::uint8_t>(p.track.blue())};
    // The bar's end before, inside and after the readout, in pixels of the track.
    for (int barEnd : {1, textLeft + 10, textLeft + 30, textRight + 5}) {
      SCOPED_TRACE(testing::Message() << p.name << ", bar to pixel " << barEnd);
      // Undoes the track's conversion from pixels: a bar meant to end at pixel 1 gets (1 - 1) * 15
      // = 0 twips. Calling the form directly moves the bar without a mouse event.
      form_->picSpeed_MouseMove(MouseButtons::kMiddle, ShiftKeys::kNone,
                                static_cast<float>((barEnd - 1) * 15), 0.0f);
      const QImage image = track->grab().toImage();
      // The columns of the readout are split where the bar ends, and each part is measured against
      // its own background. With the bar at textLeft + 10, ten columns lie over the bar and the
      // rest over the bare track. A bar that ends before the text skips this check, and one that
      // ends behind it skips the next.
      if (barEnd > textLeft) {
        EXPECT_GE(ReadoutContrast(image, textLeft, std::min(barEnd, textRight), bar),
                  kReadoutMinContrast);
      }
      if (barEnd < textRight) {
        EXPECT_GE(ReadoutContrast(image, std::max(barEnd, textLeft), textRight, bare),
                  kReadoutMinContrast);
      }
    }
  }
}

TEST_F(OptionsWindowTest, AtOneMillisecondTheBarStillShows) {
  auto* track = Control<SpeedTrackWidget>("picSpeed");
  ASSERT_NE(track, nullptr);
  // Position 0 asks for no bar at all; the form answers with the shortest interval, 1 ms, instead
  // of 0.
  form_->picSpeed_MouseMove(MouseButtons::kMiddle, ShiftKeys::kNone, 0.0f, 0.0f);
  ASSERT_EQ(form_->TimerInterval(), 1);
  const QImage image = track->grab().toImage();
  // Column 0 is the border, so column 1 is the first inside it and has to show the bar, while
  // column 2 is bare track again. The bar is thus exactly one pixel wide.
  EXPECT_EQ(image.pixelColor(1, 2), track->palette().color(QPalette::Highlight));
  EXPECT_EQ(image.pixelColor(2, 2), track->palette().color(QPalette::Base));
}

TEST_F(OptionsWindowTest, EnterInTheRuleInputAddsTheRule) {
  auto* input = Control<QLineEdit>("txtRemove");
  auto* list = Control<QListWidget>("lstRemove");
  // The list may hold rules from the start, so positions are taken from its count: the new rule
  // lands at index before.
  const int before = list->count();
  QTest::keyClicks(input, QStringLiteral("foo>>>bar"));
  QTest::keyClick(input, Qt::Key_Return);
  ASSERT_EQ(list->count(), before + 1);
  EXPECT_EQ(list->item(before)->text(), QStringLiteral("foo>>>bar"));
  EXPECT_EQ(list->currentRow(), before);
  EXPECT_EQ(input->text(), QString());
  // The new rule becomes the current one, which is what makes Delete available.
  EXPECT_TRUE(Control("btnRemove(1)")->isEnabled());
  EXPECT_EQ(form_->RuleEntries().back(), u"foo>>>bar");

  // A click on the first entry selects it through Form1.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(form_->RuleSelection(), 0);
  // The first entry cannot move up, but with the added rule below it there is room to move down.
  EXPECT_FALSE(Control("btnRemove(2)")->isEnabled());
  EXPECT_TRUE(Control("btnRemove(3)")->isEnabled());
}

TEST_F(OptionsWindowTest, SymbolButtonsHaveNamesForScreenReaders) {
  const std::pair<const char*, const char*> buttons[] = {{"btnRemove(0)", "Add"},
                                                         {"btnRemove(1)", "Delete"},
                                                         {"btnRemove(2)", "Move up"},
                                                         {"btnRemove(3)", "Move down"}};
  for (const auto& [name, accessible] : buttons) {
    SCOPED_TRACE(name);
    ASSERT_NE(Control(name), nullptr);
    EXPECT_EQ(Control(name)->accessibleName(), QString::fromLatin1(accessible));
  }
}

TEST_F(OptionsWindowTest, DeleteOnTheRuleListRemovesTheSelectedRule) {
  auto* input = Control<QLineEdit>("txtRemove");
  auto* list = Control<QListWidget>("lstRemove");
  QTest::keyClicks(input, QStringLiteral("second"));
  QTest::keyClick(input, Qt::Key_Return);
  const int before = list->count();
  // At least one rule has to remain after the deletion, or there would be nothing left to select.
  ASSERT_GE(before, 2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(before - 1)).center());
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(list->count(), before - 1);
  // Widget and form each keep the list, so both counts are compared to catch a deletion that
  // reached one side only.
  EXPECT_EQ(static_cast<int>(form_->RuleEntries().size()), before - 1);
  EXPECT_EQ(form_->RuleSelection(), 0);
}

// What a screen reader asks: each control's name comes from its label
// (tied as the label's buddy), and the track is a slider with its value.
TEST_F(OptionsWindowTest, ControlsAreNamedByTheirLabelsAndTheTrackIsASlider) {
  const std::pair<const char*, const char*> labelled[] = {
      {"txtFormat", "Format"}, {"txtRemove", "Remove \\ Replace"}, {"picSpeed", "Speed"}};
  for (const auto& [name, words] : labelled) {
    SCOPED_TRACE(name);
    QWidget* control = Control(name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->accessibleName(), QString::fromLatin1(words));
    const QList<QLabel*> labels = window_->findChildren<QLabel*>();
    // The buddy link lets assistive tools find the label that belongs to a control, so it is
    // checked in addition to the name.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [control](QLabel* label) {
      return label->buddy() == control;
    })) << "no label has it as its buddy";
  }
  QAccessibleInterface* format = QAccessible::queryAccessibleInterface(Control("txtFormat"));
  ASSERT_NE(format, nullptr);
  // The name must be the label's words and the value the typed text; a combo box that gave its
  // content as its name would leave the user without the field's purpose.
  EXPECT_EQ(format->text(QAccessible::Name), QStringLiteral("Format")) << "not its content";
  EXPECT_EQ(format->text(QAccessible::Value), QStringLiteral("$c - $tt"));

  auto* track = Control<SpeedTrackWidget>("picSpeed");
  QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(track);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->role(), QAccessible::Slider);
  QAccessibleValueInterface* value = slider->valueInterface();
  ASSERT_NE(value, nullptr);
  // The value is the interval in milliseconds, not the bar's width: 250 is what the readout words
  // as "0.25 sec", and the limits are 1 and 2000.
  EXPECT_EQ(value->currentValue().toInt(), 250);
  EXPECT_EQ(value->minimumValue().toInt(), 1);
  EXPECT_EQ(value->maximumValue().toInt(), 2000);
  EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("0.25 sec"));

  track->setFocus();
  QTest::keyClick(track, Qt::Key_End);
  EXPECT_EQ(value->currentValue().toInt(), 2000);
  QTest::keyClick(track, Qt::Key_Home);
  EXPECT_EQ(value->currentValue().toInt(), 1);
  QTest::keyClick(track, Qt::Key_PageUp);
  // After Home the bar is at its shortest, and PageUp lengthens it by a large step: 321 is 1 + 320
  // twips, the same step an arrow key makes with Shift, Ctrl or Alt.
  EXPECT_EQ(form_->TimerInterval(), IntervalForBarWidth(321.0f));
  // A reader that sets the value moves the bar as start-up places it.
  value->setCurrentValue(700);
  EXPECT_EQ(form_->TimerInterval(), 700);
}

TEST_F(OptionsWindowTest, TimesNewRomanFallsBackToASerifFace) {
  for (const char* name : {"lblHelp(0)", "lblHelp(3)"}) {
    SCOPED_TRACE(name);
    const QFont font = Control(name)->font();
    // Qt tries the families in order, so the generic "serif" at the end applies where Times New
    // Roman is not installed. The style hint points the same way, and the sans-serif label below
    // shows that it is set per font.
    EXPECT_EQ(font.families().front(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(font.families().back(), QStringLiteral("serif"));
    EXPECT_EQ(font.styleHint(), QFont::Serif);
  }
  EXPECT_EQ(Control("lblHelp(2)")->font().styleHint(), QFont::SansSerif);
}

TEST_F(OptionsWindowTest, MinimizingHides) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  // The window turns minimizing into hiding. The minimized state has to be cleared as well, or the
  // next show would bring the window back minimized.
  window_->setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_FALSE(window_->windowState() & Qt::WindowMinimized);
}

TEST_F(OptionsWindowTest, ClosingRunsTheShutDown) {
  // A stamped window gives the shut-down something to undo, so its caption can show whether the
  // original was put back.
  const WindowHandle report = desktop_.AddWindow(u"Report");
  Stamp(report);
  window_->show();
  window_->close();
  EXPECT_TRUE(window_->ended());
  EXPECT_EQ(desktop_.Caption(report), u"Report");
  // Nothing was edited here, so the store must hold the default template: closing saves the
  // settings as well as restoring captions.
  EXPECT_EQ(store_.Peek(u"Format"), u"$c - $tt");
  // Nothing reaches Form1 after the end.
  const std::int32_t interval = form_->TimerInterval();
  // While the window is in use this key would lengthen the bar by 40 twips and so change the
  // interval.
  QTest::keyClick(Control("picSpeed"), Qt::Key_Right);
  EXPECT_EQ(form_->TimerInterval(), interval);
}

TEST(OptionsWindowNoteTest, AboutTextCarriesTheNoteUnclipped) {
  App();
  // No form is bound here; the note is given to the constructor and the text is laid out before
  // any form exists.
  OptionsWindow window(QStringLiteral("Only X11 (XWayland) windows"));
  const auto* about = window.findChild<QLabel*>(QStringLiteral("lblHelp(1)"));
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->text().endsWith(QStringLiteral("\nOnly X11 (XWayland) windows")));
  // A label lower than its size hint would cut off its last line, which is where the note stands.
  // The checks after it make sure that the added height and width still fit the space.
  EXPECT_GE(about->height(), about->sizeHint().height());
  EXPECT_LE(about->geometry().right(), window.width());
  EXPECT_LE(about->geometry().bottom(), Px(900));  // above the first separator
}

TEST(TrayClickTest, ActivationsMapToTheClicks) {
  const struct {
    QSystemTrayIcon::ActivationReason reason;
    // Without a value the activation is ignored, as for the middle button or a reason Qt cannot
    // tell.
    std::optional<TrayClick> click;
  } cases[] = {{QSystemTrayIcon::Trigger, TrayClick::kLeftPress},
               {QSystemTrayIcon::DoubleClick, TrayClick::kLeftDoubleClick},
               {QSystemTrayIcon::Context, TrayClick::kRightPress},
               {QSystemTrayIcon::MiddleClick, std::nullopt},
               {QSystemTrayIcon::Unknown, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reason));
    EXPECT_EQ(TrayNotifyArea::ClickFor(c.reason), c.click);
  }
}

}  // namespace
}  // namespace stampix
