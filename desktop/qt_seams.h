#pragma once
// Qt implementations of the view's seams: message boxes, file choosers and
// the other dialogs, the main window's placement and pictures, and the busy
// cursor. The timers and the port watch need no widgets: qt_core_seams.h.
#include <QPointer>
#include <functional>
#include <map>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "desktop/qt_core_seams.h"
#include "desktop/wait_window_dialog.h"
#include "desktop/wait_window_driver.h"

class QMainWindow;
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
    // history_dialogs.cpp
    bool averageCount(AverageCountDialog& rules) override;
    bool waterfallSettings(WaterfallSettingsDialog& rules) override;
    bool storeHold(StoreHoldDialog& rules) override;
    bool exportRange(ExportRangeDialog& rules) override;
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

class QtMainWindow final : public MainWindow {
public:
    // Out of line: the pointer's conversions need the whole QMainWindow,
    // which a file including this one may not have.
    QtMainWindow() = default;
    explicit QtMainWindow(QMainWindow& window);
    void setWindow(QMainWindow* window);
    QMainWindow* window() const;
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

class QtBusyCursor final : public BusyCursor {
public:
    ~QtBusyCursor() override;
    void begin() override;
    void end() override;

private:
    int depth_ = 0;
};

}  // namespace rfv
