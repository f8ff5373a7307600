/*
 * Routes the popup menu's commands to the window interface and words the transfer's progress for a
 * screen reader; the transfer itself belongs to the session, which the constructor wires to the
 * link, the dialogs and the options.
 */
#include "app/hard_copy_dialog.h"

#include "app/bmp_save.h"
#include "app/dialogs.h"

namespace rfv {

HardCopyDialog::HardCopyDialog(SerialLink& link, const AppOptions& options, Dialogs& dialogs)
    : dialogs_(dialogs), session_(link, dialogs, options) {}

void HardCopyDialog::onCommand(int id, HardCopyWindow& window) {
    switch (id) {
        case HardCopySave:
            // Passed as a callback, so saveBmpPicture decides when the client area is rendered.
            saveBmpPicture(dialogs_, [&window] { return window.renderClientArea(); });
            break;
        case HardCopyDefault:
            window.setClientSize(kDefaultWidth, kDefaultHeight);
            break;
        case HardCopyClose:
            window.endDialog();
            break;
        default:
            break;
    }
}

std::string hardCopyPictureDescription(const HardCopyImage& image) {
    return std::string(kHardCopyPictureName) + ", " + std::to_string(image.strips()) + " of " +
           std::to_string(kDumpStrips) + " strips";
}

}  // namespace rfv
