// rfv520: the main frame around the main view, on Qt.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "desktop/program.h"
#include "desktop/termination_signals.h"
#include "model/word_list.h"

namespace {

// The folder that holds RFV520.ini: the program's own while the user may
// write there (a build tree, an installation of one's own); a copy installed
// in a system folder keeps each user's settings in their configuration folder.
std::string settingsFolder() {
    const QString own = QCoreApplication::applicationDirPath();
    if (QFileInfo(own).isWritable()) return own.toStdString();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return config.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("RFV520");

    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption device("device", "Serial device to use instead of the COM setting.",
                                    "PATH");
    const QCommandLineOption baud(
        "baud", "Baud rate to use instead of the setting (2400 to 57600).", "RATE");
    const QCommandLineOption screenshot(
        "screenshot", "Save a picture of the window once it is up, then close.", "FILE");
    const QCommandLineOption screenshotDelay(
        "screenshot-delay", "Milliseconds after the start-up exchange (default 1500).", "MS",
        "1500");
    args.addOption(device);
    args.addOption(baud);
    args.addOption(screenshot);
    args.addOption(screenshotDelay);
    args.process(app);

    rfv::ProgramOptions options;
    options.programFolder = settingsFolder();
    options.device = args.value(device).toStdString();
    if (args.isSet(baud)) {
        const int rate = args.value(baud).toInt();
        const auto* found = std::find(rfv::baudRateValues.begin(), rfv::baudRateValues.end(), rate);
        if (found == rfv::baudRateValues.end()) {
            std::fprintf(stderr, "rfv520: unsupported baud rate %s\n", qPrintable(args.value(baud)));
            return 2;
        }
        options.baudIndex = static_cast<int>(found - rfv::baudRateValues.begin());
    }

    rfv::Program program(options);
    if (!rfv::closeOnTerminationSignals(program.frame()))
        std::fputs("rfv520: SIGTERM and SIGINT will not close the window cleanly\n", stderr);
    program.start();

    if (args.isSet(screenshot)) {
        const QString file = args.value(screenshot);
        const int delay = std::max(0, args.value(screenshotDelay).toInt());
        // Counted from the end of the start-up exchange, which blocks the loop.
        QTimer::singleShot(0, &program.frame(), [&program, file, delay] {
            QTimer::singleShot(delay, &program.frame(), [&program, file] {
                if (!program.frame().grab().save(file))
                    std::fprintf(stderr, "rfv520: cannot write %s\n", qPrintable(file));
                program.frame().close();
            });
        });
    }
    const int status = app.exec();
    program.finish();
    return status != 0 ? status : program.exitStatus();
}
