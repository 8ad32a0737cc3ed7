#pragma once

#include <string>

#include "core/composer/caption_composer.h"

namespace stampix {

// What the stamp adds to the caption, for a label shown beside a title the
// window draws itself: the composition without the caption. The caption
// token goes together with the separators that join it to the rest ("$c -
// $tt" gives the time alone); a template without it gives its whole
// composition. Empty when nothing but blanks would be left: no label then.
std::u16string ComposeOverlayText(const CompositionInput& input, Surroundings& clock);

}  // namespace stampix
