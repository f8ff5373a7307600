// rfv520-updater: asks once, then writes the installer it carries into a new
// private folder inside the temporary folder and starts its bootstrapper.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rfv520_version.h"
#include "updater/embedded_resources.h"
#include "updater/posix_launcher.h"
#include "updater/posix_payload_files.h"
#include "updater/update_dialog.h"

namespace {

constexpr const char* kUsage =
    "usage: rfv520-updater [options]\n"
    "Asks once, then installs RFV520 " RFV520_VERSION
    " for you in ~/.local/opt/rfv520.\n"
    "  -h, --help       print this list and exit\n"
    "  --version        print the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace rfv::updater;
    // Answered before the window system is asked for, so they work without a
    // display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("rfv520-updater %s\n", RFV520_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);

    EmbeddedResources resources;
    PosixPayloadFiles files(temporaryFolder(std::getenv("TMPDIR")));
    PosixLauncher launcher;
    UpdateDialog dialog(
        [&]() -> std::optional<FailureMessage> {
            const UpdateOutcome outcome = runUpdate(resources, files, launcher);
            if (outcome.ok()) return std::nullopt;
            return failureMessage(*outcome.failure);
        },
        [](QWidget* parent, const FailureMessage& m) {
            std::fprintf(stderr, "rfv520-updater: %s\n", m.text.c_str());
            QMessageBox::warning(parent, QString::fromStdString(m.caption),
                                 QString::fromStdString(m.text));
        });
    dialog.exec();
    return dialog.failed() ? 1 : 0;
}
