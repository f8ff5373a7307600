// The output windows on Qt: the hard copy window paints and saves what the
// session received, the main window renders itself, and a print lands on a
// PDF page where the placement says. Run at scale 1 and again at scale 2:
// pictures keep their logical size.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/dialogs.h"
#include "desktop/hard_copy_window.h"
#include "desktop/printing.h"
#include "desktop/qt_seams.h"
#include "desktop/window_pictures.h"
#include "tests/desktop/test_app.h"
#include "tests/support/fake_clock.h"
#include "tests/support/memory_serial_port.h"
#include "tests/support/screen_dump_fixture.h"

namespace rfv {
namespace {

namespace fs = std::filesystem;

QApplication& app() {
    return test::testApp();
}

// Gives what the command wrote to standard output. The exit status is dropped, and a pipe that
// cannot be opened gives an empty string, so callers judge by the text alone. The command goes
// through the shell, so a path put into it must hold no spaces or quotes.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The shell's own lookup ends with 0 when the program is found; its output is thrown away so that
// it does not mix with the test's.
bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

struct Folder {
    Folder() {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/rfv-output-qt.XXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// Rows lie one after another without padding, three bytes to a pixel: in a picture 352 wide, x = 2
// and y = 1 start at byte (352 + 2) * 3 = 1062. The limit of 64 on each channel lets a pixel be
// slightly off pure black. x and y must lie inside the picture, as nothing checks them here.
bool black(const Image24& p, int x, int y) {
    const std::uint8_t* px = p.rgb.data() + (static_cast<std::size_t>(y) * p.width + x) * 3;
    return px[0] < 64 && px[1] < 64 && px[2] < 64;
}

// A hard copy window over a line that answers PRT with the test pattern; the
// test fires the session's timers itself.
struct HardCopyBench {
    // Qt needs its application object before the first widget, so the window is a pointer filled
    // in here, after app(), and not a member built in place. The port and the session are open
    // before the window is made.
    HardCopyBench() {
        app();
        link.openPort();
        dialog.session().open();
        window = std::make_unique<HardCopyWindowDialog>(dialog);
    }
    void receiveAll() {
        // The dump comes in answer to PRT: fed before it, it would be input
        // that arrived unasked, which the link drops.
        dialog.session().onSendTimer();
        port.feed(test::screenDump());
        // No event loop turns here: each pass is one tick of the receive timer, and the loop ends
        // when the session itself stops that timer.
        while (dialog.session().timerRunning(HardCopySession::ReceiveTimer))
            dialog.session().onReceiveTimer();
    }
    // The text must match whole, with its shortcut mark as in "Close(&C)"; nullptr means no such
    // item.
    QAction* popupItem(const QString& text) const {
        for (QAction* a : window->popupMenu()->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    // How many sampled pixels of the rendered window differ from the picture.
    int differences(const Image24& shown) const {
        // Walks the 352 by 250 grid of the received picture and looks up the middle of each cell
        // in the rendering, whatever its size. At width 352 the formula gives x itself; at width
        // 700 the last column, x = 351, lands on 703 * 700 / 704 = 699, still inside.
        int wrong = 0;
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 352; ++x) {
                // The centre of the stretched pixel.
                const int sx = (2 * x + 1) * shown.width / 704;
                const int sy = (2 * y + 1) * shown.height / 500;
                wrong += black(shown, sx, sy) != dialog.session().image().dark(x, y);
            }
        return wrong;
    }

    // The order matters: link is built on port, clock and options, and dialog on link, options and
    // dialogs, so each stands after what it uses. The window comes last and is therefore destroyed
    // first, while the dialog it was given still exists.
    test::MemorySerialPort port;
    test::FakeClock clock;
    AppOptions options;
    SerialLink link{port, clock, options};
    RecordingDialogs dialogs;
    HardCopyDialog dialog{link, options, dialogs};
    std::unique_ptr<HardCopyWindowDialog> window;
};

TEST(HardCopyWindow, ShowsTheWaitTextThenThePictureOverTheWholeWindow) {
    HardCopyBench b;
    HardCopyWindowDialog& w = *b.window;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Hard copy");
    EXPECT_EQ(w.size(), QSize(352, 250));
    EXPECT_TRUE(w.waitText()->isVisible());
    EXPECT_EQ(w.waitText()->text(), "Please wiat...");
    EXPECT_EQ(w.waitText()->accessibleName(), "Please wiat...");
    // The three buttons exist under these object names but stay hidden; they still carry
    // accessible names.
    for (auto [name, accessible] : {std::pair{"button2", "Close"}, std::pair{"button3", "Save"},
                                    std::pair{"button1007", "Default"}}) {
        auto* button = w.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isVisible()) << name;
        EXPECT_EQ(button->accessibleName(), accessible);
    }
    // The window's timer 10 runs, and after it timer 20.
    auto active = [&] {
        // Counts the running timers anywhere below the window and does not look for one by number,
        // so 0 after the transfer means that none was left behind.
        int n = 0;
        for (QTimer* t : w.findChildren<QTimer*>()) n += t->isActive();
        return n;
    };
    EXPECT_EQ(active(), 1);

    b.receiveAll();
    EXPECT_EQ(active(), 0);
    EXPECT_FALSE(w.waitText()->isVisible());
    const auto shown = w.renderClientArea();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 352) << "logical pixels, also on a scaled screen";
    EXPECT_EQ(shown->height, 250);
    EXPECT_EQ(b.differences(*shown), 0);

    // The two sides grow by different factors, 700 / 352 = 1.99 and 520 / 250 = 2.08, so a picture
    // that kept its proportions would leave a margin and fail the comparison below.
    w.resize(700, 520);
    const auto stretched = w.renderClientArea();
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->width, 700);
    EXPECT_EQ(stretched->height, 520);
    EXPECT_EQ(b.differences(*stretched), 0);
}

TEST(HardCopyWindow, PopupMenuSavesTheWindowAsShownRestoresTheSizeAndCloses) {
    HardCopyBench b;
    HardCopyWindowDialog& w = *b.window;
    w.show();
    b.receiveAll();
    EXPECT_EQ(w.popupMenu()->title(), "Hide menu");
    ASSERT_EQ(w.popupMenu()->actions().size(), 3);
    QAction* save = b.popupItem("Save(&S)...");
    QAction* byDefault = b.popupItem("Default(&D)");
    QAction* close = b.popupItem("Close(&C)");
    ASSERT_TRUE(save && byDefault && close);

    Folder folder;
    const std::string path = folder.file("hardcopy.bmp");
    // The recording dialogs hand out this path where a user would pick a file.
    b.dialogs.saveAnswers = {path};
    w.resize(500, 300);
    save->trigger();
    // The size must follow the resized window and not the 352 by 250 picture. A row of 500 pixels
    // takes 1500 bytes, already the multiple of four that BMP rows need, so the pixels alone are
    // 450000 bytes.
    EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(bmp24FileSize(500, 300)));
    // A second opinion from another program, taken only where it is installed; the size check
    // above does not depend on it.
    if (have("identify")) {
        EXPECT_EQ(run("identify -format '%w %h' " + path), "500 300");
    }

    byDefault->trigger();
    EXPECT_EQ(w.size(), QSize(352, 250));
    close->trigger();
    // Closing from the menu counts as Accepted, not as Rejected.
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(b.dialogs.messages.empty());
}

// What a screen reader meets: the picture as a named graphic whose
// description follows the transfer.
TEST(HardCopyWindow, ThePictureIsAGraphicDescribedByTheStripsReceived) {
    HardCopyBench b;
    HardCopyWindowDialog& w = *b.window;
    w.show();
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(w.pictureWidget());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name), "Instrument screen");
    EXPECT_EQ(picture->text(QAccessible::Description), "Instrument screen, 0 of 22 strips");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->indexOfChild(picture), 0) << "a child of the window";

    // The same steps as receiveAll, in the same order, but with a dump of seven strips. The loop
    // still ends, because the session stops its receive timer on the short dump too.
    b.dialog.session().onSendTimer();
    b.port.feed(test::screenDump(7));
    while (b.dialog.session().timerRunning(HardCopySession::ReceiveTimer))
        b.dialog.session().onReceiveTimer();
    // This is the interface fetched before the transfer, so the description has to follow the
    // picture and cannot be a text fixed when the interface was made.
    EXPECT_EQ(picture->text(QAccessible::Description), "Instrument screen, 7 of 22 strips");
    // A window that only shows pictures sent to it says the same.
    HardCopyWindowDialog display([](int) {});
    display.showPicture(b.dialog.session().image(), false);
    EXPECT_EQ(display.pictureWidget()->accessibleDescription(),
              "Instrument screen, 7 of 22 strips");
}

// The popup menu opens from the keyboard too, and while it is on screen a
// screen reader finds it among the window's children.
TEST(HardCopyWindow, ThePopupMenuOpensFromTheKeyboardAsAChildOfTheWindow) {
    HardCopyBench b;
    HardCopyWindowDialog& w = *b.window;
    w.show();
    // Key presses go to the focused widget, and a window has one only while it is active, so the
    // test waits for the activation before it sends any key.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.pictureWidget()) << "where the keys go";
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(window, nullptr);
    // Searches afresh on each call, because the menu is a child only while it is shown. The object
    // behind the interface is compared, not its name, so nothing else can pass for the menu.
    auto menuChild = [&]() -> QAccessibleInterface* {
        for (int k = 0; k < window->childCount(); ++k)
            if (QAccessibleInterface* c = window->child(k); c && c->object() == w.popupMenu())
                return c;
        return nullptr;
    };
    EXPECT_EQ(menuChild(), nullptr) << "not while it is hidden";

    // Shift+F10 as the keyboard sends it; the Menu key as the platform turns
    // it into a context menu event for the focused widget (X11 does so).
    const std::function<void()> keys[] = {
        [&] { QTest::keyClick(w.windowHandle(), Qt::Key_F10, Qt::ShiftModifier); },
        [&] {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {0, 0},
                                      w.pictureWidget()->mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(w.pictureWidget(), &menuKey);
        },
    };
    // Each way of opening the menu gets its own timer and flag, so the second key cannot pass on
    // what the first one did.
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        bool seen = false;
        QTimer watch;
        // The flag is checked as soon as the key call returns, so this has to run inside that
        // call, while the menu is open. That is why the checks sit in a timer started beforehand
        // and not after the key.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMenu* menu = w.popupMenu();
            // The timer polls every 5 ms until the menu is up, then stops itself so that the
            // checks run once.
            if (!menu->isVisible()) return;
            watch.stop();
            seen = true;
            EXPECT_TRUE(menu->geometry().contains(w.mapToGlobal(w.rect().center())))
                << "over the middle of the picture";
            if (QAccessibleInterface* child = menuChild()) {
                EXPECT_EQ(child->role(), QAccessible::PopupMenu);
                EXPECT_EQ(child->text(QAccessible::Name), "Hide menu");
                // The menu is added behind the window's ordinary children, so their indexes do not
                // shift while it is open.
                EXPECT_EQ(window->indexOfChild(child), window->childCount() - 1);
                EXPECT_EQ(child->childCount(), 3);
            } else {
                ADD_FAILURE() << "not in the window's tree while shown";
            }
            // Closing it here lets the key call finish and leaves the menu hidden for the check
            // after it and for the next key.
            menu->close();
        });
        watch.start(5);
        // Ends the polling after two seconds if no menu appears. With watch as the receiver the
        // shot is dropped once watch is gone, so it cannot reach into the next round.
        QTimer::singleShot(2000, &watch, &QTimer::stop);
        keys[k]();
        EXPECT_TRUE(seen) << "key " << k;
        EXPECT_EQ(menuChild(), nullptr);
    }
}

TEST(MainWindowPictures, RenderedWhereItIsAtItsLogicalSize) {
    app();
    QMainWindow frame;
    auto* client = new QLabel("client");
    // Without this the label would not paint its palette colour, and the pixel check below would
    // have nothing known to read.
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 30));
    client->setPalette(palette);
    frame.setCentralWidget(client);
    frame.menuBar()->addMenu("File(&F)");
    frame.resize(640, 480);
    frame.move(40, 30);
    frame.show();
    QtMainWindow window(frame);
    const QPoint where = frame.pos();

    const auto inside = window.renderClientArea();
    ASSERT_TRUE(inside);
    // The client area is the central widget alone; the menu bar above it is left out.
    EXPECT_EQ(QSize(inside->width, inside->height), client->size());
    // Byte 1 is the green of the top left pixel, 200 in the colour set above. The label's text is
    // centred vertically, well away from that corner.
    EXPECT_EQ(inside->rgb[1], 200) << "the client area's own colour, from its first pixel";
    const auto whole = window.renderWindow();
    ASSERT_TRUE(whole);
    // The whole window includes the menu bar but not the window manager's frame, which
    // QWidget::size() leaves out.
    EXPECT_EQ(QSize(whole->width, whole->height), frame.size());
    EXPECT_EQ(frame.pos(), where) << "not moved";

    window.copyToClipboard(*whole);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), frame.size());
    const ScreenSize screen = window.screenSize();
    EXPECT_EQ(QSize(screen.width, screen.height), frame.screen()->size());
}

TEST(Printing, ThePictureLandsOnAPdfPageWhereThePlacementSays) {
    if (!have("pdfimages") || !have("pdftoppm") || !have("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is not installed; scripts/install-deps installs it";
    app();
    Folder folder;
    // Red with a blue band along the top, so its orientation shows.
    QImage picture(978, 748, QImage::Format_RGB888);
    picture.fill(QColor(255, 0, 0));
    // The painter is a temporary that ends with this statement, so the picture is no longer being
    // painted on when it is printed.
    QPainter(&picture).fillRect(0, 0, 978, 100, QColor(0, 0, 255));

    for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
        // Both rounds write the same file names, so every step below must succeed in its own
        // round, or a result of the portrait round could be read for the landscape one.
        const std::string pdf = folder.file("page.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        ASSERT_EQ(printOnPrinter(printer, picture, "ハードコピー"), PrintOutcome::Printed);

        const std::string info = run("pdfinfo " + pdf);
        const auto pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        // "Pages:" is six characters long, and atoi skips the blanks between it and the number.
        EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 1) << info;
        EXPECT_NE(info.find("ハードコピー"), std::string::npos) << info;
        // The picture whole and without loss (not JPEG).
        const std::string images = run("pdfimages -list " + pdf);
        // The tool lists width and height in padded columns, so the blanks belong to the match.
        // The full 978 by 748 shows that the picture was not scaled down before it was embedded.
        EXPECT_NE(images.find(" 978   748 "), std::string::npos) << images;
        EXPECT_EQ(images.find("jpeg"), std::string::npos) << images;

        // Where it should be, in the pixels of a 50 dpi rendering of the page.
        const auto place = placeOnPage(978, 748, printer.width(), printer.height(),
                                       orientation == QPageLayout::Portrait);
        ASSERT_TRUE(place);
        // The placement counts from the corner of the printable area, while the rendering shows
        // the whole sheet, so the area's origin is added before scaling. On a printer of 1200 dpi
        // k is 50 / 1200, and an offset of 600 becomes 25 pixels.
        const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
        const double k = 50.0 / printer.resolution();
        const QRect on(int((printable.x() + place->x) * k), int((printable.y() + place->y) * k),
                       int(place->width * k), int(place->height * k));
        // With -singlefile the tool adds no page number to the name, so the result is page.png.
        ASSERT_EQ(
            std::system(
                ("pdftoppm -r 50 -png -singlefile " + pdf + " " + folder.file("page")).c_str()),
            0);
        const QImage page(QString::fromStdString(folder.file("page.png")));
        ASSERT_FALSE(page.isNull());
        auto colour = [&](int x, int y) { return page.pixelColor(x, y); };
        const QPoint middle = on.center();
        EXPECT_GT(colour(middle.x(), middle.y()).red(), 200);
        EXPECT_LT(colour(middle.x(), middle.y()).blue(), 60);
        EXPECT_GT(colour(middle.x(), on.top() + 2).blue(), 200) << "the top band at the top";
        // Green tells paper from picture, since neither pure red nor pure blue has any. The points
        // lie three pixels outside the edge to leave room for rounding the rectangle to whole
        // pixels.
        EXPECT_GT(colour(on.left() - 3, middle.y()).green(), 200) << "white left of it";
        EXPECT_GT(colour(on.right() + 3, middle.y()).green(), 200) << "white right of it";
        EXPECT_GT(colour(middle.x(), on.top() - 3).green(), 200) << "white above it";
        EXPECT_GT(colour(middle.x(), on.bottom() + 3).green(), 200) << "white below it";
    }
}

TEST(Printing, APageTooSmallForAPixelIsSaidSo) {
    app();
    Folder folder;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.file("tiny.pdf")));
    // At 96 dpi, 20 mm are 20 / 25.4 * 96 = 75.6, cut to 75.
    printer.setPageSize(QPageSize(QSizeF(20, 20), QPageSize::Millimeter));  // 75 pixels
    QImage picture(978, 748, QImage::Format_RGB888);
    picture.fill(Qt::red);
    EXPECT_EQ(printOnPrinter(printer, picture, "ハードコピー"), PrintOutcome::TooSmall);
    // The refusal has to come before any output: a page turned down leaves no file behind.
    EXPECT_FALSE(fs::exists(folder.file("tiny.pdf")));
}

}  // namespace
}  // namespace rfv
