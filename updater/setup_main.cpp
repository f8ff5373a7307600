// setup (rfv520-setup): the bootstrapper the updater starts. It installs the
// package that setup.ini names, from its own folder, for the user running
// it, says so on standard output and, where there is a screen, in a message
// box.
#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "updater/setup_run.h"

namespace {

bool haveScreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr &&
        (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0))
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && x[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

const char* homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr ? pw->pw_dir : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace rfv::updater;
    Result<Installation> result;
    const Result<InstallPlaces> places =
        userInstallPlaces(homeFolder(), std::getenv("XDG_DATA_HOME"));
    const Result<std::string> folder = ownFolder();
    if (!places.ok())
        result.error = places.error;
    else if (!folder.ok())
        result.error = folder.error;
    else
        result = runSetup(folder.value, places.value);
    // The installer files are of no use once they have run, whatever came of it.
    if (folder.ok())
        if (const Status removed = removeUpdaterFolder(folder.value))
            std::fprintf(stderr, "rfv520-setup: %s could not be removed: %s\n",
                         removed->subject.c_str(), removed->reason.c_str());

    const SetupNotice notice = setupNotice(result);
    std::fprintf(result.ok() ? stdout : stderr, "%s\n", notice.text.c_str());
    if (haveScreen()) {
        QApplication app(argc, argv);
        if (result.ok())
            QMessageBox::information(nullptr, QString::fromStdString(notice.caption),
                                     QString::fromStdString(notice.text));
        else
            QMessageBox::warning(nullptr, QString::fromStdString(notice.caption),
                                 QString::fromStdString(notice.text));
    }
    return result.ok() ? 0 : 1;
}
