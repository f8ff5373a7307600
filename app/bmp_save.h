#pragma once
// Saving a picture of a window as a 24-bit BMP file, the same for the screen
// capture and the hard copy: the file chooser, the picture, the file.
#include <functional>
#include <optional>

#include "output/picture.h"

namespace rfv {

class Dialogs;

inline constexpr const char* kBmpFilter = "*.bmp|*.bmp||";
inline constexpr const char* kSaveFailedText = "Save went wrong.";

// Asks for the file first (Cancel ends it), then renders. A file that cannot
// be written leaves any old one whole and says "Save went wrong.".
void saveBmpPicture(Dialogs& dialogs, const std::function<std::optional<Image24>()>& render);

}  // namespace rfv
