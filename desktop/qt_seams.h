#pragma once
// Qt implementations of the view's seams: message boxes, file choosers and
// the other dialogs, numbered timers, the main window's placement and
// pictures, and the busy cursor.
#include <QPointer>
#include <functional>
#include <map>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/timers.h"
#include "desktop/wait_window_dialog.h"
#include "desktop/wait_window_driver.h"
#include "link/posix_serial_port.h"

class QMainWindow;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace rfv {

// Every dialog as a plain function of its rules object, on the window's
// thread. The program's core reaches these through the thread bridge, which
// hands each a copy of the rules; alone on one thread (tests) it also runs the
// wait window's rules itself.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr);
    void setParent(QWidget* parent);
    void messageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    std::optional<std::string> openFile(const FileChooserRequest& request) override;
    std::optional<std::string> saveFile(const FileChooserRequest& request) override;
    void runModal(WaitWindow& window) override;
    void showModeless(WaitWindow& window) override;
    void closeModeless(WaitWindow& window) override;
    bool markerConversion(MarkerConversion& dialog) override;  // marker_conversion_dialog.cpp
    // measuring_function_dialog.cpp
    bool measuringFunction(MeasuringFunctionChoice& dialog) override;
    bool saveNumber(Csavenumber& dialog) override;              // save_number_dialog.cpp
    bool traceSelect(TraceSelection& dialog) override;          // trace_select_dialog.cpp
    // In hard_copy_window.cpp and printing.cpp.
    void hardCopy(HardCopyDialog& dialog) override;
    PrintOutcome printPicture(const Image24& picture, const PrintJob& job) override;
    bool setupSheet(SetupSheet& sheet) override;       // setup_dialog.cpp
    bool colourEditor(ColourEditor& editor) override;  // colour_editor_dialog.cpp
    void about(const AboutTexts& texts) override;      // small_dialogs.cpp
    void help(const HelpContents& help) override;      // small_dialogs.cpp
    bool limitLines(LimitLinesDialog& dialog) override;  // limit_lines_window.cpp
    bool scanExport(ScanExportDialog& dialog) override;  // scan_export_window.cpp

    WaitWindowDialogs& waitWindows() { return waitWindows_; }

private:
    QPointer<QWidget> parent_;
    WaitWindowDialogs waitWindows_;
    WaitWindowDriver waitDriver_;
};

// A message box over `parent`; without a caption it carries the program's title.
void showMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                    MessageIcon icon);

// The width a window needs for the window manager to show its whole caption:
// the caption in a bold title font, beside the title bar's icon and buttons.
int captionWidth(const QWidget& window);

// A dialog never narrower than its caption, which a short one would have cut:
// a fixed spacer in its layout (call it once the caption and layout are set).
void keepCaptionRoom(QWidget& dialog);

// "Data file" with "*.dat;*.csv" → "Data file (*.dat *.csv)".
QString qtFilter(const FileFilter& filter);

// The open (or save) file chooser over `parent`, for a dialog's own buttons.
std::optional<std::string> chooseFile(QWidget* parent, const FileChooserRequest& request,
                                      bool save);

// One QTimer per timer number; each expiry goes to the handler.
class QtTimers final : public Timers {
public:
    explicit QtTimers(std::function<void(int id)> onTimeout);
    ~QtTimers() override;
    void start(int id, int ms) override;
    void stop(int id) override;
    bool isRunning(int id) const;

private:
    std::function<void(int)> onTimeout_;
    std::map<int, QTimer*> timers_;
};

class QtMainWindow final : public MainWindow {
public:
    QtMainWindow() = default;
    explicit QtMainWindow(QMainWindow& window) : window_(&window) {}
    void setWindow(QMainWindow* window) { window_ = window; }
    QMainWindow* window() const { return window_; }
    void place(const Rect& frame) override;
    void setShowState(ShowState state) override;
    // Closes from the event loop, after the running handler has returned.
    void requestClose() override;
    // The central widget, and the frame's own drawing: its menu bar and
    // the client area (the window manager draws the title bar).
    std::optional<Image24> renderClientArea() override;
    std::optional<Image24> renderWindow() override;
    void copyToClipboard(const Image24& picture) override;
    ScreenSize screenSize() const override;

private:
    QPointer<QMainWindow> window_;
};

// Watches the open port's descriptor on the thread that made it (the
// core's) and calls onInput when bytes are there to read.
class QtPortWatch final : public PortInputWatch {
public:
    QtPortWatch(const PosixSerialPort& port, std::function<void()> onInput);
    ~QtPortWatch() override;
    void watch(bool on) override;

private:
    const PosixSerialPort& port_;
    std::function<void()> onInput_;
    QSocketNotifier* notifier_ = nullptr;
};

class QtBusyCursor final : public BusyCursor {
public:
    ~QtBusyCursor() override;
    void begin() override;
    void end() override;

private:
    int depth_ = 0;
};

}  // namespace rfv
