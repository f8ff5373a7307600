/*
 * Carries out the view's requests with Qt widgets: choosing files, showing messages, placing and
 * picturing the main window, and showing the busy cursor. Dialogs open over a shared parent, and
 * the wait window calls are handed on to a driver that works with the wait windows' own dialogs.
 * Parent and main window are held in QPointers, which become null when the widget is destroyed, so
 * the main window's methods test for that before using it. Text is converted by its origin: file
 * names in the local 8-bit encoding, message texts as UTF-8.
 */
#include "desktop/qt_seams.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

#include "app/file_filter_list.h"
#include "desktop/program_text.h"
#include "desktop/window_pictures.h"

namespace rfv {

namespace {
// For file names and extensions, which runChooser also returns in the local 8-bit encoding.
QString qs(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), qsizetype(s.size()));
}
QStringList filterList(const FileChooserRequest& request) {
    QStringList filters;
    for (const FileFilter& f : request.filters) filters << qtFilter(f);
    return filters;
}

// Runs the chooser in a nested event loop and returns the first selected path, or nothing when the
// user cancels. The request must stay alive until then, as the filter handler refers to it.
std::optional<std::string> runChooser(QWidget* parent, const FileChooserRequest& request,
                                      QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QStringList filters = filterList(request);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(qs(request.defaultExtension));
    // A name typed without an extension takes the chosen filter's, so the
    // overwrite question names the file that will be written.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request, filters](const QString& filter) {
                         // The filter list has the order of request.filters, so the position found
                         // here also picks the extension. Of two filters with identical text, the
                         // first one counts.
                         const qsizetype chosen = filters.indexOf(filter);
                         if (chosen < 0) return;
                         dialog.setDefaultSuffix(
                             qs(defaultExtensionFor(request, static_cast<std::size_t>(chosen))));
                     });
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.initialName.empty()) dialog.selectFile(qs(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toLocal8Bit().toStdString();
}
}  // namespace

// With a bold font 16 pixels high and a title 100 pixels wide, the result is 100 + 8 * 16 = 228.
int captionWidth(const QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The icon and three buttons, a little wider than a line is high each,
    // and the frame's margins.
    return metrics.horizontalAdvance(window.windowTitle()) + 8 * metrics.height();
}

void keepCaptionRoom(QWidget& dialog) {
    QLayout* layout = dialog.layout();
    if (!layout) return;
    const QMargins m = layout->contentsMargins();
    // The layout adds its margins around the spacer, so they are taken off first: a caption of 228
    // with margins of 9 on both sides gives a spacer of 210. The layout takes ownership of it.
    layout->addItem(new QSpacerItem(captionWidth(dialog) - m.left() - m.right(), 0,
                                    QSizePolicy::Fixed, QSizePolicy::Minimum));
}

QString qtFilter(const FileFilter& filter) {
    QString patterns = QString::fromStdString(filter.patterns);
    patterns.replace(';', ' ');
    const QString description = QString::fromStdString(filter.description);
    // A description that is its own pattern ("*.dat") is shown as it is, not
    // as "*.dat (*.dat)": Qt reads a filter without brackets as its patterns.
    if (description.contains('(') || description == patterns.simplified()) return description;
    return QString("%1 (%2)").arg(description, patterns.simplified());
}

// The cancel handler refers to waitDriver_, which is constructed after waitWindows_; it may only
// run once both exist.
QtDialogs::QtDialogs(QWidget* parent)
    : parent_(parent),
      waitWindows_([this](int key) { waitDriver_.cancel(key); }),
      waitDriver_(waitWindows_) {
    waitWindows_.setParent(parent);
}

// The wait windows keep a parent of their own, so both have to change together.
void QtDialogs::setParent(QWidget* parent) {
    parent_ = parent;
    waitWindows_.setParent(parent);
}

void QtDialogs::messageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    showMessageBox(parent_, text, caption, icon);
}

void showMessageBox(QWidget* parent, const std::string& text, const std::string& caption,
                    MessageIcon icon) {
    const QMessageBox::Icon qicon = icon == MessageIcon::Warning ? QMessageBox::Warning
                                    : icon == MessageIcon::Error ? QMessageBox::Critical
                                                                 : QMessageBox::Information;
    // No caption given: the program's title, as the platform's default box does.
    QMessageBox box(qicon, caption.empty() ? QString("RFV520") : programText(caption),
                    programText(text), QMessageBox::Ok, parent);
    // A file name or a reply in the text is shown as it stands, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> chooseFile(QWidget* parent, const FileChooserRequest& request,
                                      bool save) {
    return runChooser(parent, request, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::openFile(const FileChooserRequest& request) {
    return chooseFile(parent_, request, false);
}

std::optional<std::string> QtDialogs::saveFile(const FileChooserRequest& request) {
    return chooseFile(parent_, request, true);
}

void QtDialogs::runModal(WaitWindow& window) {
    waitDriver_.runModal(window);
}

void QtDialogs::showModeless(WaitWindow& window) {
    waitDriver_.showModeless(window);
}

void QtDialogs::closeModeless(WaitWindow& window) {
    waitDriver_.closeModeless(window);
}

QtMainWindow::QtMainWindow(QMainWindow& window) : window_(&window) {}

void QtMainWindow::setWindow(QMainWindow* window) {
    window_ = window;
}

QMainWindow* QtMainWindow::window() const {
    return window_;
}

void QtMainWindow::place(const Rect& frame) {
    if (!window_) return;
    // The frame size includes the window decorations, as the placement does;
    // a status line under the form adds to it, so the form keeps its area.
    const QSize decoration = window_->frameGeometry().size() - window_->geometry().size();
    // Searched for instead of calling statusBar(), which would create a status bar where there is
    // none.
    const QStatusBar* status =
        window_->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    // isHidden() is false for a status bar that only waits for its window to be shown, so its
    // height counts before the first show too.
    const int below = status && !status->isHidden() ? status->height() : 0;
    window_->move(frame.x, frame.y);
    // For a frame of 800 by 600, decorations of 10 by 40 and a status line of 20, the window
    // becomes 790 by 580. A frame smaller than its decorations gives 0, not a negative size.
    window_->resize(std::max(0, frame.w - decoration.width()),
                    std::max(0, frame.h - decoration.height()) + below);
}

void QtMainWindow::setShowState(ShowState state) {
    if (!window_) return;
    switch (state) {
        case ShowState::Normal:
            window_->showNormal();
            break;
        case ShowState::Maximized:
            window_->showMaximized();
            break;
        case ShowState::Minimized:
            window_->showMinimized();
            break;
    }
}

void QtMainWindow::requestClose() {
    // The queued call belongs to the window and is dropped if the window is destroyed first.
    if (window_) QMetaObject::invokeMethod(window_, &QWidget::close, Qt::QueuedConnection);
}

std::optional<Image24> QtMainWindow::renderClientArea() {
    // Tested here because the central widget is reached through the window.
    if (!window_) return std::nullopt;
    return renderWidget(window_->centralWidget());
}

std::optional<Image24> QtMainWindow::renderWindow() {
    return renderWidget(window_);
}

void QtMainWindow::copyToClipboard(const Image24& picture) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(toQImage(picture));
}

ScreenSize QtMainWindow::screenSize() const {
    // Without a window the primary screen stands in; with no screen at all the result is a default
    // ScreenSize.
    const QScreen* screen = window_ ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {screen->size().width(), screen->size().height()};
}

// Qt stacks override cursors for the whole application, so a begin() left open would keep the busy
// cursor after this object is gone.
QtBusyCursor::~QtBusyCursor() {
    while (depth_ > 0) end();
}

void QtBusyCursor::begin() {
    ++depth_;
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void QtBusyCursor::end() {
    // An end() without its begin() is ignored; otherwise it would take away an override cursor set
    // elsewhere.
    if (depth_ == 0) return;
    --depth_;
    QApplication::restoreOverrideCursor();
}

}  // namespace rfv
