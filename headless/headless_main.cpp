/*
 * Turns a parsed command line into a capture and its exit status. runHeadless() flattens the Qt
 * parser's result into a plain GivenCommandLine and has it checked; only then does it make the
 * application object, find the settings place and call runCapture(). Refused options end before
 * that, with one line on standard error and kCaptureUsage.
 */
#include "headless/headless_main.h"

#include <QCoreApplication>
#include <cstdio>
#include <map>

#include "headless/headless_capture.h"
#include "headless/headless_seams.h"

namespace rfv {

QList<QCommandLineOption> headlessCommandLineOptions() {
    return {
        QCommandLineOption{"headless", "Capture sweeps into a file, without a window."},
        QCommandLineOption{"sweeps", "With --headless: stop after N sweeps.", "N"},
        QCommandLineOption{"duration", "With --headless: stop after S seconds.", "S"},
        QCommandLineOption{"out", "With --headless: the file to write.", "FILE"},
        QCommandLineOption{"format", "With --headless: csv, mhzcsv, wsm or rfvrec.", "FORMAT"},
        QCommandLineOption{"hold", "With --headless: write the hold max, min or avg:N instead.",
                           "HOLD"},
        QCommandLineOption{"limits", "With --headless: check against a .csv or .json limit file.",
                           "FILE"},
        QCommandLineOption{"from-recording", "With --headless: take the sweeps from a recording.",
                           "FILE"},
    };
}

GivenCommandLine givenCommandLine(const QCommandLineParser& parser, bool parsed) {
    GivenCommandLine line;
    if (!parsed) line.parseError = parser.errorText().toLocal8Bit().toStdString();
    std::map<QString, qsizetype> taken;  // values of each name handed out so far
    // optionNames() lists a name each time it was given, while values() returns all its values
    // together, so taken counts which value is next. "--out a --sweeps 5 --out b" gives out a,
    // sweeps 5, out b.
    for (const QString& name : parser.optionNames()) {
        const QStringList values = parser.values(name);
        qsizetype& k = taken[name];
        // An option that takes no value, such as --headless, has an empty list here and gets an
        // empty string.
        const std::string value = k < values.size() ? values[k].toLocal8Bit().toStdString() : "";
        ++k;
        line.options.emplace_back(name.toStdString(), value);
    }
    for (const QString& argument : parser.positionalArguments())
        line.positional.push_back(argument.toLocal8Bit().toStdString());
    return line;
}

int runHeadless(int& argc, char** argv, const QCommandLineParser& parser, bool parsed) {
    const CaptureOptionsRead read = readCaptureOptions(givenCommandLine(parser, parsed));
    if (!read.options) {
        std::fprintf(stderr, "%s\n", standardErrorLine(read.error).c_str());
        return kCaptureUsage;
    }
    // The core's application object only: no platform, no display.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("RFV520");
    // applicationDirPath() needs the application object, so this cannot move above app.
    const SettingsPlace settings =
        findSettingsPlace(QCoreApplication::applicationDirPath().toStdString());
    return runCapture(*read.options, settings);
}

}  // namespace rfv
