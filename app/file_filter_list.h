#pragma once
// File chooser filters written as one list, "Description|patterns|...||"
// (the form the file commands give them in).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs.h"

namespace rfv {

// Pairs of description and patterns up to the closing "||"; a description
// without its patterns is dropped.
std::vector<FileFilter> fileFilterList(std::string_view list);

// The extension a name typed without one gets while filter `chosen` of the
// request is selected: that filter's first pattern's ("*.csv" gives "csv").
// A filter without a plain one ("*", "*.*") and a request without a default
// extension keep the request's.
std::string defaultExtensionFor(const FileChooserRequest& request, std::size_t chosen);

}  // namespace rfv
