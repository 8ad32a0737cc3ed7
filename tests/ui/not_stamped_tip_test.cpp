#include "ui/not_stamped_tip.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sim/fake_program_names.h"
#include "tests/ui/form_harness.h"
#include "tray/notify_icon_record.h"

namespace stampix {
namespace {

using testing::FormHarness;
using testing::HarnessOptions;

TEST(NotStampedTip, NamesTheProgramAndWhy) {
  struct Case {
    NotStampedReason reason;
    std::u16string program;
    std::u16string tip;
  };
  const Case cases[] = {
      {NotStampedReason::kRunsWithMoreRights, u"taskmgr.exe",
       u"Not stamped: taskmgr.exe (runs as administrator)"},
      {NotStampedReason::kKeepsNoCaption, u"game.exe", u"Not stamped: game.exe"},
      {NotStampedReason::kPutsItsTitleBack, u"xclock", u"Not stamped: xclock"},
      {NotStampedReason::kKeepsNoCaption, u"", u"Not stamped"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotStampedTip(c.reason, c.program), c.tip);
  }
}

// While a window that refuses our writes is in front, the tray tip says so;
// the usual tip is back once another window is.
TEST(NotStampedTip, TrayTipFollowsTheWindowInFront) {
  FakeProgramNames names;
  HarnessOptions options;
  options.programNames = &names;
  FormHarness h(options);
  const WindowHandle admin = h.desktop.AddWindow(u"Task Manager");
  const WindowHandle notes = h.desktop.AddWindow(u"Notes");
  names.names = {{admin, u"Taskmgr.exe"}, {notes, u"notepad.exe"}};
  h.desktop.SetRefusesWrites(admin, true, WriteOutcome::kAccessDenied);
  ASSERT_TRUE(h.form->Form_Load());

  h.desktop.SetForeground(admin);
  h.Tick();
  h.Tick();
  EXPECT_EQ(h.tray.shownRecord().tip, u"Not stamped: Taskmgr.exe (runs as administrator)");
  const auto calls = h.tray.calls().size();
  h.Tick();
  EXPECT_EQ(h.tray.calls().size(), calls);  // told once, not every tick

  h.desktop.SetForeground(notes);
  h.Tick();
  EXPECT_EQ(h.tray.shownRecord().tip, kTipStampingOn);
  h.Tick();
  EXPECT_EQ(h.desktop.Caption(notes), u"Notes - 21:05:07");
}

TEST(NotStampedTip, NoTrayCallsWithoutIcon) {
  HarnessOptions options;
  options.commandLine = u"/noicon";
  FormHarness h(options);
  const WindowHandle admin = h.desktop.AddWindow(u"Task Manager");
  h.desktop.SetRefusesWrites(admin, true, WriteOutcome::kAccessDenied);
  ASSERT_TRUE(h.form->Form_Load());
  h.desktop.SetForeground(admin);
  h.Tick();
  h.Tick();
  EXPECT_TRUE(h.tray.calls().empty());
}

// A template of spaces only composes a blank caption: never written.
TEST(Form1BlankTemplate, WindowKeepsItsOwnCaption) {
  for (const std::u16string templ : {u"", u"   ", u" \t "}) {
    FormHarness h;
    const WindowHandle a = h.desktop.AddWindow(u"Report - Editor");
    ASSERT_TRUE(h.form->Form_Load());
    h.form->SetFormatText(templ);
    h.desktop.SetForeground(a);
    for (int tick = 0; tick < 3; ++tick) h.Tick();
    EXPECT_EQ(h.desktop.Caption(a), u"Report - Editor");
    EXPECT_EQ(h.desktop.CountersOf(a).writes, 0);
  }
}

}  // namespace
}  // namespace stampix
