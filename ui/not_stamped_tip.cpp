/*
 * Adds the name and the rights note independently, so an empty name can still carry the note.
 */
#include "ui/not_stamped_tip.h"

namespace stampix {

std::u16string NotStampedTip(NotStampedReason reason, std::u16string_view program) {
  std::u16string tip = u"Not stamped";
  if (!program.empty()) {
    tip += u": ";
    tip += program;
  }
  if (reason == NotStampedReason::kRunsWithMoreRights) tip += u" (runs as administrator)";
  return tip;
}

}  // namespace stampix
