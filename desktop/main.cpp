// rfv520: the main frame around the main view, on Qt.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "desktop/program.h"
#include "desktop/termination_signals.h"
#include "headless/headless_main.h"
#include "model/printable_text.h"
#include "model/settings_location.h"
#include "model/word_list.h"
#include "rfv520_version.h"

namespace {

std::string printable(const QString& text) {
    return rfv::printableText(text.toLocal8Bit().toStdString());
}

// Qt's own options, which the window's application object takes out of the
// command line ("-platform offscreen", "--style=fusion"): known here so that
// any other option can be refused before a display is needed.
constexpr const char* kQtValueOptions[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "geometry",
                                           "qwindowicon",
                                           "icon",
                                           "qwindowtitle",
                                           "title",
                                           "session",
                                           "display",
                                           "name",
                                           "visual",
                                           "style",
                                           "stylesheet",
                                           "qmljsdebugger"};
constexpr const char* kQtFlagOptions[] = {"reverse", "testability", "widgetcount", "nograb",
                                          "dograb"};

// The command line, read before any application object is made.
struct CommandLine {
    CommandLine() {
        parser.setApplicationDescription("PC software for Spectrum Analyzer - RFV520");
        // Qt's options come with one dash as whole words.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        for (const QCommandLineOption* o :
             {&help, &version, &device, &baud, &screenshot, &screenshotDelay})
            parser.addOption(*o);
        parser.addOptions(rfv::headlessCommandLineOptions());
        for (const char* name : kQtValueOptions) hideFromHelp(QCommandLineOption(name, "", "V"));
        for (const char* name : kQtFlagOptions) hideFromHelp(QCommandLineOption(name, ""));
    }

    void hideFromHelp(QCommandLineOption o) {
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(o);
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{"h", "help"}, "Displays help on commandline options."};
    const QCommandLineOption version{{"v", "version"}, "Displays version information."};
    const QCommandLineOption device{"device", "Serial device to use instead of the COM setting.",
                                    "PATH"};
    const QCommandLineOption baud{
        "baud", "Baud rate to use instead of the setting (2400 to 57600).", "RATE"};
    const QCommandLineOption screenshot{
        "screenshot", "Save a picture of the window once it is up, then close.", "FILE"};
    const QCommandLineOption screenshotDelay{
        "screenshot-delay", "Milliseconds after the start-up exchange (default 1500).", "MS",
        "1500"};
};

}  // namespace

int main(int argc, char** argv) {
    // Help and version answer before anything needs a display. Qt's own
    // options (-platform, -display) are not known here and stay for the
    // application object to take out.
    CommandLine line;
    QStringList arguments;
    for (int k = 0; k < argc; ++k) arguments << QString::fromLocal8Bit(argv[k]);
    const bool parsed = line.parser.parse(arguments);
    if (line.parser.isSet(line.help)) {
        const QCoreApplication named(argc, argv);  // the usage line names the program
        std::fputs(qPrintable(line.parser.helpText()), stdout);
        return 0;
    }
    if (line.parser.isSet(line.version)) {
        std::printf("rfv520 %.*s\n", static_cast<int>(rfv::kProgramVersion.size()),
                    rfv::kProgramVersion.data());
        return 0;
    }
    // The capture without a window never makes the widgets' application object.
    if (line.parser.isSet("headless")) return rfv::runHeadless(argc, argv, line.parser, parsed);
    if (const std::string problem =
            rfv::headlessOnlyOptionProblem(rfv::givenCommandLine(line.parser, parsed));
        !problem.empty()) {
        std::fprintf(stderr, "rfv520: %s\n", problem.c_str());
        return 2;
    }

    // A wrong option is told before the window's application object, which
    // would need a display first.
    if (!parsed) {
        std::fprintf(stderr, "rfv520: %s\n", printable(line.parser.errorText()).c_str());
        return 2;
    }

    // Only a run with a window makes the widgets' application object (it
    // needs a display).
    QApplication app(argc, argv);
    QApplication::setApplicationName("RFV520");
    const QCommandLineParser& args = line.parser;

    // The program works in its own folder later: paths given here are taken
    // from the folder it was started in.
    const QDir startFolder = QDir::current();
    rfv::ProgramOptions options;
    const rfv::SettingsPlace settings =
        rfv::findSettingsPlace(QCoreApplication::applicationDirPath().toStdString());
    options.programFolder = settings.folder;
    options.firstStartFolder = settings.firstStartFolder;
    if (args.isSet(line.device))
        options.device =
            startFolder.absoluteFilePath(args.value(line.device)).toLocal8Bit().toStdString();
    if (args.isSet(line.baud)) {
        const int rate = args.value(line.baud).toInt();
        const auto* found = std::find(rfv::baudRateValues.begin(), rfv::baudRateValues.end(), rate);
        if (found == rfv::baudRateValues.end()) {
            std::fprintf(stderr, "rfv520: unsupported baud rate %s\n",
                         printable(args.value(line.baud)).c_str());
            return 2;
        }
        options.baudIndex = static_cast<int>(found - rfv::baudRateValues.begin());
    }

    bool delayOk = false;
    const int delay = args.value(line.screenshotDelay).toInt(&delayOk);
    if (!delayOk || delay < 0) {
        std::fprintf(stderr, "rfv520: --screenshot-delay takes milliseconds, not %s\n",
                     printable(args.value(line.screenshotDelay)).c_str());
        return 2;
    }

    rfv::Program program(options);
    if (!rfv::closeOnTerminationSignals(program.frame()))
        std::fputs("rfv520: SIGTERM and SIGINT will not close the window cleanly\n", stderr);

    bool screenshotFailed = false;
    if (args.isSet(line.screenshot)) {
        const QString file = startFolder.absoluteFilePath(args.value(line.screenshot));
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
