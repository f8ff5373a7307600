#include "app/bmp_save.h"

#include "app/dialogs.h"
#include "app/file_filter_list.h"
#include "model/file_replace.h"

namespace rfv {

void saveBmpPicture(Dialogs& dialogs, const std::function<std::optional<Image24>()>& render) {
    FileChooserRequest request;
    request.filters = fileFilterList(kBmpFilter);
    request.defaultExtension = "bmp";
    const std::optional<std::string> path = dialogs.saveFile(request);
    if (!path) return;
    const std::optional<Image24> picture = render();
    const std::optional<std::vector<std::uint8_t>> file =
        picture ? encodeBmp24(*picture) : std::nullopt;
    if (!file || !replaceFileContents(*path, *file))
        dialogs.messageBox(kSaveFailedText, "Write error", MessageIcon::Warning);
}

}  // namespace rfv
