/*
 * Joins the caller's render callback, the 24-bit encoder and the file replacement into one save,
 * so that whatever fails after a name is chosen ends in the same warning.
 */
#include "app/bmp_save.h"

#include "app/dialogs.h"
#include "app/file_filter_list.h"
#include "files/file_io.h"

namespace rfv {

void saveBmpPicture(Dialogs& dialogs, const std::function<std::optional<Image24>()>& render) {
    FileChooserRequest request;
    request.filters = fileFilterList(kBmpFilter);
    request.defaultExtension = "bmp";
    const std::optional<std::string> path = dialogs.saveFile(request);
    if (!path) return;
    const std::optional<Image24> picture = render();
    // A render without a picture becomes an empty file value here, so replaceFile is skipped and
    // the warning below covers that case too.
    const std::optional<std::vector<std::uint8_t>> file =
        picture ? encodeBmp24(*picture) : std::nullopt;
    // A picture is a file the user named, replaced as the data files are.
    if (!file ||
        !replaceFile(*path, std::string_view(reinterpret_cast<const char*>(file->data()),
                                             file->size())))
        dialogs.messageBox(fileFailureText(kSaveFailedText, *path), "Write error",
                           MessageIcon::Warning);
}

}  // namespace rfv
