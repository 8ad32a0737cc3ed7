#pragma once

#include <string_view>

#include "core/skip/program_names.h"

namespace stampix {

// A program name as the lists keep it: without surrounding blanks.
std::u16string_view TrimmedProgramName(std::u16string_view name);

// Whether two names are the same program. Without regard to case, only ASCII
// letters fold: Windows' own file name comparison folds more, but image
// names of real programs are ASCII.
bool SameProgram(std::u16string_view a, std::u16string_view b, NameCase nameCase);

}  // namespace stampix
