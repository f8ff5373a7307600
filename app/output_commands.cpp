/*
 * Runs the output commands on the main window, the dialogs and the link that the view context
 * holds. The hard copy takes the link for itself, with capture paused around it. The other
 * commands have the window draw itself into a picture and pass it to a BMP file, the clipboard or
 * the printer. When no picture could be drawn, printing tells the user, while copying just ends.
 */
#include "app/output_commands.h"

#include "app/bmp_save.h"
#include "app/hard_copy_dialog.h"
#include "app/rfv520_view.h"
#include "app/view_context.h"

namespace rfv {

namespace {
constexpr const char* kPrintError = "Print error";

// The line belongs to the hard copy while its window is open.
class LineBusyScope {
public:
    explicit LineBusyScope(LinkState& state) : state_(state) { state_.lineBusy = true; }
    ~LineBusyScope() { state_.lineBusy = false; }
    LineBusyScope(const LineBusyScope&) = delete;
    LineBusyScope& operator=(const LineBusyScope&) = delete;

private:
    LinkState& state_;
};
}  // namespace

OutputCommands::OutputCommands(ViewContext& ctx, CRFV520View& view) : ctx_(ctx), view_(view) {}

void OutputCommands::openHardCopy() {
    view_.pauseCapture();
    {
        // The inner block fixes the order at the end: the dialog is destroyed first, then the line
        // is marked free, and only then does capture resume.
        const LineBusyScope busy(ctx_.linkState);
        HardCopyDialog dialog(ctx_.link, ctx_.options, ctx_.dialogs);
        dialog.session().open();
        ctx_.dialogs.hardCopy(dialog);
        // What is still on its way is read before capture starts again.
        dialog.session().close();
    }
    view_.resumeCapture();
}

void OutputCommands::saveScreenCapture() {
    // The picture is passed as a function, so the window is drawn when saveBmpPicture calls it and
    // not before.
    saveBmpPicture(ctx_.dialogs, [this] { return ctx_.mainWindow.renderClientArea(); });
}

void OutputCommands::copyScreenCapture() {
    if (const std::optional<Image24> picture = ctx_.mainWindow.renderClientArea())
        ctx_.mainWindow.copyToClipboard(*picture);
}

void OutputCommands::printWindow() {
    const ScreenSize screen = ctx_.mainWindow.screenSize();
    // One side that is too small is enough to refuse: 1280x720 fails on its height, while exactly
    // 1024x768 passes.
    if (screen.width < kPrintScreenWidth || screen.height < kPrintScreenHeight) {
        ctx_.dialogs.messageBox("Change the desktop to 1024x768 over.", kPrintError,
                                MessageIcon::Warning);
        return;
    }
    // The window draws itself: it need not be moved or uncovered first.
    const std::optional<Image24> picture = ctx_.mainWindow.renderWindow();
    if (!picture) {
        ctx_.dialogs.messageBox("Print went wrong.", kPrintError, MessageIcon::Warning);
        return;
    }
    // Done before printing, so the picture is handed to the clipboard even when the print is
    // cancelled or fails.
    ctx_.mainWindow.copyToClipboard(*picture);
    switch (ctx_.dialogs.printPicture(*picture, {kPrintDocumentName})) {
        case PrintOutcome::Printed:
        case PrintOutcome::Cancelled:
            break;
        case PrintOutcome::PrinterFailed:
            ctx_.dialogs.messageBox("The printer can not be used.", kPrintError,
                                    MessageIcon::Warning);
            break;
        case PrintOutcome::DocumentFailed:
            ctx_.dialogs.messageBox("Print went wrong.", kPrintError, MessageIcon::Warning);
            break;
        case PrintOutcome::TooSmall:
            ctx_.dialogs.messageBox("The printable area of the page is too small.", kPrintError,
                                    MessageIcon::Warning);
            break;
    }
}

}  // namespace rfv
