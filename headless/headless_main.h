#pragma once
// rfv520 --headless: its options, as rfv520's --help lists them, and the
// run main() hands over to before any application object exists.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include "headless/capture_options.h"

namespace rfv {

// --headless and the options only it takes.
QList<QCommandLineOption> headlessCommandLineOptions();

// The parser's findings, every option as often as it was given.
GivenCommandLine givenCommandLine(const QCommandLineParser& parser, bool parsed);

// Checks the options, makes the core application object and captures:
// the exit status (headless_capture.h).
int runHeadless(int& argc, char** argv, const QCommandLineParser& parser, bool parsed);

}  // namespace rfv
