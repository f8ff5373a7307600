// rfv520: the main frame around the main view, on Qt.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "app/form_catalogue.h"
#include "app/rfv520_view.h"
#include "desktop/main_frame.h"
#include "desktop/qt_seams.h"
#include "app/settings_file_store.h"
#include "desktop/termination_signals.h"
#include "desktop/view_events_adapter.h"
#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "model/word_list.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("RFV520");

    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption device("device", "Serial device to use instead of the COM setting.",
                                    "PATH");
    const QCommandLineOption screenshot(
        "screenshot", "Save a picture of the window once it is up, then close.", "FILE");
    const QCommandLineOption baud(
        "baud", "Baud rate to use instead of the setting (2400 to 57600).", "RATE");
    args.addOption(device);
    args.addOption(baud);
    args.addOption(screenshot);
    args.process(app);

    rfv::PosixSerialPort port;
    rfv::SteadyClock clock;
    rfv::QtDialogs dialogs;
    rfv::QtBusyCursor busyCursor;
    rfv::QtMainWindow mainWindow;
    rfv::SettingsFileStore settingsStore(QCoreApplication::applicationDirPath().toStdString());
    rfv::CRFV520View* running = nullptr;
    rfv::QtTimers timers([&running](int id) {
        if (running) running->onTimer(id);
    });

    rfv::CRFV520View view({port, clock, dialogs, timers, mainWindow, busyCursor, settingsStore});
    rfv::ViewContext& ctx = view.context();
    if (args.isSet(device)) ctx.link.setDeviceOverride(args.value(device).toStdString());
    if (args.isSet(baud)) {
        const int rate = args.value(baud).toInt();
        const auto* found = std::find(rfv::baudRateValues.begin(), rfv::baudRateValues.end(), rate);
        if (found == rfv::baudRateValues.end()) {
            std::fprintf(stderr, "rfv520: unsupported baud rate %s\n", qPrintable(args.value(baud)));
            return 2;
        }
        ctx.link.setBaudOverride(static_cast<int>(found - rfv::baudRateValues.begin()));
    }
    if (ctx.form.controls().empty()) rfv::buildMainForm(ctx.form);

    rfv::ViewEventsAdapter events(view);
    rfv::CMainFrame frame(ctx.form, ctx.graph, ctx.menu, events);
    mainWindow.setWindow(&frame);
    dialogs.setParent(&frame);
    running = &view;
    frame.setCloseHandler([&] {
        view.destroy();
        running = nullptr;
    });
    if (!rfv::closeOnTerminationSignals(frame))
        std::fputs("rfv520: SIGTERM and SIGINT will not close the window cleanly\n", stderr);

    frame.show();
    // The first update runs once the window is on screen and painted: it
    // blocks while it talks to the instrument.
    QTimer::singleShot(0, &frame, [&] {
        frame.repaint();
        if (running) view.firstUpdate();
    });
    if (args.isSet(screenshot)) {
        const QString file = args.value(screenshot);
        QTimer::singleShot(1500, &frame, [&frame, file] {
            if (!frame.grab().save(file))
                std::fprintf(stderr, "rfv520: cannot write %s\n", qPrintable(file));
            frame.close();
        });
    }
    return app.exec();
}
