// rfv520: the main frame around the main view, on Qt.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "desktop/program.h"
#include "desktop/termination_signals.h"
#include "model/printable_text.h"
#include "model/settings_location.h"
#include "model/word_list.h"

namespace {

std::string printable(const QString& text) {
    return rfv::printableText(text.toLocal8Bit().toStdString());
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

    // The program works in its own folder later: paths given here are taken
    // from the folder it was started in.
    const QDir startFolder = QDir::current();
    rfv::ProgramOptions options;
    const rfv::SettingsPlace settings =
        rfv::findSettingsPlace(QCoreApplication::applicationDirPath().toStdString());
    options.programFolder = settings.folder;
    options.firstStartFolder = settings.firstStartFolder;
    if (args.isSet(device))
        options.device = startFolder.absoluteFilePath(args.value(device)).toLocal8Bit().toStdString();
    if (args.isSet(baud)) {
        const int rate = args.value(baud).toInt();
        const auto* found = std::find(rfv::baudRateValues.begin(), rfv::baudRateValues.end(), rate);
        if (found == rfv::baudRateValues.end()) {
            std::fprintf(stderr, "rfv520: unsupported baud rate %s\n",
                         printable(args.value(baud)).c_str());
            return 2;
        }
        options.baudIndex = static_cast<int>(found - rfv::baudRateValues.begin());
    }

    bool delayOk = false;
    const int delay = args.value(screenshotDelay).toInt(&delayOk);
    if (!delayOk || delay < 0) {
        std::fprintf(stderr, "rfv520: --screenshot-delay takes milliseconds, not %s\n",
                     printable(args.value(screenshotDelay)).c_str());
        return 2;
    }

    rfv::Program program(options);
    if (!rfv::closeOnTerminationSignals(program.frame()))
        std::fputs("rfv520: SIGTERM and SIGINT will not close the window cleanly\n", stderr);

    bool screenshotFailed = false;
    if (args.isSet(screenshot)) {
        const QString file = startFolder.absoluteFilePath(args.value(screenshot));
        // Counted from the end of the start-up exchange.
        program.setStartedHandler([&program, &screenshotFailed, file, delay] {
            QTimer::singleShot(delay, &program.frame(), [&program, &screenshotFailed, file] {
                if (!program.frame().grab().save(file)) {
                    std::fprintf(stderr, "rfv520: cannot write %s\n", printable(file).c_str());
                    screenshotFailed = true;
                }
                program.frame().close();
            });
        });
    }
    program.start();
    const int status = app.exec();
    program.finish();
    if (status != 0) return status;
    return screenshotFailed ? 1 : program.exitStatus();
}
