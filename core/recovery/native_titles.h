#pragma once

#include <string>
#include <string_view>

#include "core/tracker/window_text.h"

namespace stampix {

// A binding whose titles carry more than their text (X11: two properties,
// each with its own type and bytes) hands the caption record the window's
// own title in its own form, so that a later run can put back exactly that.
class NativeTitles {
 public:
  virtual ~NativeTitles() = default;

  // The window's own title as the binding keeps it (from before our stamp);
  // empty when there is nothing to keep.
  virtual std::string OwnTitleRecord(WindowHandle window) = 0;

  // Puts a title taken by OwnTitleRecord, maybe by an earlier run, back into
  // the parts of the window's title that show the caption now shown; false
  // when the record is not one of ours or the window could not be written.
  virtual bool RestoreTitleRecord(WindowHandle window, std::string_view record) = 0;
};

}  // namespace stampix
