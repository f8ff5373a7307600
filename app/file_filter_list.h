#pragma once
// File chooser filters written as one list, "Description|patterns|...||"
// (the form the file commands give them in).
#include <string_view>
#include <vector>

#include "app/dialogs.h"

namespace rfv {

// Pairs of description and patterns up to the closing "||"; a description
// without its patterns is dropped.
std::vector<FileFilter> fileFilterList(std::string_view list);

}  // namespace rfv
