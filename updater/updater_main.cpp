// rfv520-updater: asks once, then writes the installer it carries into a new
// private folder inside the temporary folder and starts its bootstrapper.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "updater/embedded_resources.h"
#include "updater/posix_launcher.h"
#include "updater/posix_payload_files.h"
#include "updater/update_dialog.h"

int main(int argc, char** argv) {
    using namespace rfv::updater;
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
