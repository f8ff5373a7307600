// The File menu's output commands on the view: the hard copy over the line
// while acquisition runs, and the pictures of the window in files, on the
// clipboard and on paper.
#include "app/output_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_ids.h"
#include "instrument_port.h"
#include "model/word_list.h"
#include "output/picture.h"
#include "tests/support/screen_dump_fixture.h"
#include "view_harness.h"

namespace rfv {
namespace {

namespace fs = std::filesystem;
using test::InstrumentPort;

constexpr int kAccumulate = static_cast<int>(ViewTimer::Accumulate);
constexpr int kCompletion = static_cast<int>(ViewTimer::Completion);

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each byte is its index times the seed, cut to eight bits: with seed 3, byte 100 is 300 - 256 =
// 44. Equal arguments give equal pictures and another seed a different one, so tests can rebuild
// the expected picture without keeping a copy.
Image24 picture(int w, int h, std::uint8_t seed = 1) {
    Image24 p = Image24::filled(w, h, 0, 0, 0);
    for (std::size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = static_cast<std::uint8_t>(i * seed);
    return p;
}

// The expected file content, made with the program's own encoder. Empty if the picture cannot be
// encoded.
std::string bmpOf(const Image24& p) {
    const auto bytes = encodeBmp24(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The recording seams of the view fixtures around a scripted analyzer.
struct Out : test::TestSeams {
    Out() {
        char pattern[] = "/tmp/rfv-output-view.XXXXXX";
        folder = ::mkdtemp(pattern) ? pattern : "/tmp";
        // CAPT is given an empty answer, so nothing it brings can be mistaken for a rest of the
        // screen dump that PRT sends.
        port.answers = {{"\r\n", "ERR\r\n"}, {"CAPT\r\n", ""}, {"PRT\r\n", test::screenDump()}};
        ctx.link.openPort();
    }
    ~Out() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // In Run, with the poll or the accumulation timer running as the cycle leaves it.
    void run(int calculation) {
        // The calculation and the running flag must be set first, as the timer to start depends on
        // them. The lines written on the way are taken out, so a test's log starts with its own
        // command.
        ctx.settings.calculation = calculation;
        ctx.linkState.running = 1;
        view.restartAcquisitionTimer();
        port.takeWritten();
    }
    std::string file(const std::string& name) const { return folder + "/" + name; }

    // Hides the member of the same name in the base. The view takes this one, so it has to be
    // declared above the view.
    InstrumentPort port;  // in place of the probe-only port
    CRFV520View view{ViewSeams{port, clock, dialogs, timers, window, busy, store}};
    ViewContext& ctx = view.context();
    std::string folder;
};

TEST(HardCopy, TheScreenComesWholeWhileTheAcquisitionTimersWait) {
    for (int calculation : {int(CalcOff), int(CalcMax)}) {
        SCOPED_TRACE(calculation);
        Out o;
        o.run(calculation);
        // Without a calculation the completion timer drives the cycle, with one it is the
        // accumulation timer. The two modes also pause differently, so both are tried.
        const int timer = calculation == CalcOff ? kCompletion : kAccumulate;
        ASSERT_TRUE(o.timers.isRunning(timer));
        // The window's timers and the view's take turns, as one loop runs both.
        o.dialogs.duringHardCopy = [&](int) {
            if (o.timers.isRunning(timer)) o.view.onTimer(timer);
        };
        o.view.onMenu(HardCopy);
        EXPECT_EQ(o.dialogs.hardCopiesShown, 1);
        EXPECT_EQ(o.dialogs.lastHardCopyStrips, 22);
        // Wrong dots are counted, so a shifted picture gives one failure with a number and not up
        // to 88000 of them.
        int wrong = 0;
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 352; ++x)
                wrong += o.dialogs.lastHardCopy.dark(x, y) !=
                         test::patternPixel(x, test::dumpRowOfPictureRow(y));
        EXPECT_EQ(wrong, 0);
        // Pause (a blank line in the plain mode), the dump, resume.
        EXPECT_EQ(o.port.written(), calculation == CalcOff ? "\r\nPRT\r\nCAPT\r\n" : "PRT\r\n");
        EXPECT_TRUE(o.dialogs.messages.empty());
        // While this flag stands the line belongs to the hard copy, so it has to be cleared for
        // acquisition to go on.
        EXPECT_FALSE(o.ctx.linkState.lineBusy);
        EXPECT_TRUE(o.timers.isRunning(timer)) << "acquisition goes on afterwards";
    }
}

TEST(HardCopy, ClosingMidTransferEmptiesTheLineBeforeCaptureResumes) {
    Out o;
    o.run(CalcOff);
    // Thirty ticks end the window while the dump is still coming in.
    o.dialogs.hardCopyCloseAfterTicks = 30;
    // A starting text that tells a CAPT that was not sent from one sent with the line empty.
    std::string pendingAtCapt = "not written";
    // Looks at the unread input at the moment CAPT goes out. Later would be too late: bytes left
    // over from the dump would be read as the first data of the new capture.
    o.port.onLine = [&](const std::string& line) {
        if (line == "CAPT\r\n") pendingAtCapt = o.port.pending();
    };
    o.view.onMenu(HardCopy);
    EXPECT_EQ(pendingAtCapt, "");
    EXPECT_EQ(o.port.written(), "\r\nPRT\r\nCAPT\r\n");
}

TEST(HardCopy, SaveDefaultAndCloseFromThePopupMenu) {
    Out o;
    const std::string path = o.file("screen.bmp");
    o.dialogs.saveAnswers = {path};
    o.dialogs.hardCopyWindow.picture = picture(352, 250);
    // The commands are carried out in this order while the window is open, all on the picture set
    // above.
    o.dialogs.hardCopyCommands = {HardCopySave, HardCopyDefault, HardCopyClose};
    o.view.onMenu(HardCopy);

    ASSERT_EQ(o.dialogs.saveRequests.size(), 1u);
    const FileChooserRequest& asked = o.dialogs.saveRequests[0];
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].description, "*.bmp");
    EXPECT_EQ(asked.filters[0].patterns, "*.bmp");
    EXPECT_EQ(asked.defaultExtension, "bmp");
    const std::string saved = readFile(path);
    // The header has 54 bytes and a row 352 * 3 = 1056, which divides by four and needs no
    // filling.
    EXPECT_EQ(saved.size(), 54u + 1056u * 250u);
    EXPECT_TRUE(saved == bmpOf(picture(352, 250)));
    // Default brings the window back to the size of the picture, one dot for one pixel.
    EXPECT_EQ(o.dialogs.hardCopyWindow.sizes,
              (std::vector<RecordingHardCopyWindow::Size>{{352, 250}}));
    EXPECT_EQ(o.dialogs.hardCopyWindow.closes, 1);
    EXPECT_TRUE(o.dialogs.messages.empty());
}

// Cancel ends the save before the picture is taken; a file that cannot be
// written says so and leaves the old one.
TEST(BmpSave, CancelAndFailureOfBothSaves) {
    for (const bool hardCopy : {true, false}) {
        SCOPED_TRACE(hardCopy ? "hard copy" : "screen capture");
        Out o;
        o.dialogs.hardCopyWindow.picture = picture(352, 250);
        o.window.clientPicture = picture(970, 700);
        // One command for both ways of saving. The popup command is queued anew for each call,
        // since each call opens a hard copy window of its own.
        auto save = [&] {
            if (hardCopy) {
                o.dialogs.hardCopyCommands = {HardCopySave};
                o.view.onMenu(HardCopy);
            } else {
                o.view.onMenu(CaptureSave);
            }
        };
        const int rendersBefore = o.window.renders + o.dialogs.hardCopyWindow.renders;
        save();  // cancelled: no answer queued
        // The sum covers both windows, so a picture taken from the wrong one would be noticed as
        // well.
        EXPECT_EQ(o.window.renders + o.dialogs.hardCopyWindow.renders, rendersBefore);

        fs::create_directory(o.file("folder"));
        // Two different failures: a name that is taken by a folder, which the message explains,
        // and a path whose folder does not exist, which gets the plain text.
        o.dialogs.saveAnswers = {o.file("folder"), o.file("missing/x.bmp")};
        save();
        save();
        EXPECT_EQ(o.dialogs.messages,
                  (std::vector<ShownMessage>{
                      {"Save went wrong.\n\n" + o.file("folder") + " is not a regular file.",
                       "Write error", MessageIcon::Warning},
                      {"Save went wrong.", "Write error", MessageIcon::Warning}}));
        EXPECT_TRUE(fs::is_directory(o.file("folder")));
        // The refused save must not leave a partly written file inside the folder either.
        EXPECT_TRUE(fs::is_empty(o.file("folder")));
    }
}

TEST(ScreenCapture, SavesAndCopiesTheClientArea) {
    Out o;
    o.window.clientPicture = picture(970, 700);
    // Another size and seed than the client area, so a capture of the whole window cannot pass for
    // the right one.
    o.window.windowPicture = picture(978, 748, 3);
    const std::string path = o.file("capture.bmp");
    { std::ofstream(path) << "an older picture"; }
    o.dialogs.saveAnswers = {path};
    o.view.onMenu(CaptureSave);
    // A row is 970 * 3 = 2910 bytes, filled up to 2912 to divide by four; 700 rows and the header
    // of 54 make 2038454.
    EXPECT_EQ(fs::file_size(path), 2038454u);
    EXPECT_TRUE(readFile(path) == bmpOf(picture(970, 700)));
    // Saved through a link, the picture lands where it points and the link stays.
    fs::create_symlink(path, o.file("linked.bmp"));
    // A new seed, as the file already holds the first picture and a save that did nothing would
    // otherwise pass.
    o.window.clientPicture = picture(970, 700, 5);
    o.dialogs.saveAnswers = {o.file("linked.bmp")};
    o.view.onMenu(CaptureSave);
    // Replacing the link by a new file would leave the old picture at its target, so both the link
    // and the target are looked at.
    EXPECT_TRUE(fs::is_symlink(o.file("linked.bmp")));
    EXPECT_TRUE(readFile(path) == bmpOf(picture(970, 700, 5)));
    o.window.clientPicture = picture(970, 700);

    o.view.onMenu(CaptureClipboard);
    ASSERT_EQ(o.window.clipboard.size(), 1u);
    EXPECT_TRUE(o.window.clipboard[0] == picture(970, 700));
    EXPECT_TRUE(o.window.placements.empty()) << "the window stays where it is";
    EXPECT_TRUE(o.dialogs.messages.empty());
}

TEST(Print, NeedsA1024By768Screen) {
    struct Case {
        ScreenSize screen;
        bool printed;
    };
    // Each side is tried one short by itself, then both exactly at the limit, which is enough, and
    // then well above it.
    for (const Case& c : std::vector<Case>{{{1023, 768}, false},
                                           {{1024, 767}, false},
                                           {{1024, 768}, true},
                                           {{3840, 2160}, true}}) {
        Out o;
        o.window.screen = c.screen;
        o.window.windowPicture = picture(978, 748);
        o.view.onMenu(PrintWindow);
        EXPECT_EQ(o.dialogs.printed.size(), c.printed ? 1u : 0u) << c.screen.width;
        // The screen is checked before the picture is taken: a refused print leaves the clipboard
        // as it was.
        EXPECT_EQ(o.window.clipboard.size(), c.printed ? 1u : 0u) << c.screen.width;
        if (!c.printed) {
            EXPECT_EQ(o.dialogs.messages,
                      (std::vector<ShownMessage>{{"Change the desktop to 1024x768 over.",
                                                  "Print error", MessageIcon::Warning}}));
        }
    }
}

TEST(Print, TheWholeWindowGoesToTheClipboardAndThePrinterUnmoved) {
    struct Case {
        PrintOutcome outcome;
        std::string message;  // under the caption "Print error"
    };
    // Cancelling is the user's own choice and says nothing, like success. The three failures have
    // different texts under the same caption.
    const std::vector<Case> cases = {
        {PrintOutcome::Printed, ""},
        {PrintOutcome::Cancelled, ""},
        {PrintOutcome::PrinterFailed, "The printer can not be used."},
        {PrintOutcome::DocumentFailed, "Print went wrong."},
        {PrintOutcome::TooSmall, "The printable area of the page is too small."},
    };
    for (const Case& c : cases) {
        Out o;
        o.window.screen = {1024, 768};
        o.window.clientPicture = picture(970, 700);
        // Its size and seed differ from those of the client area, so the frame has to be in the
        // print. The 790 rows do not fit on the screen of 768, yet none may be cut off.
        o.window.windowPicture = picture(1024, 790, 5);  // taller than the screen
        o.dialogs.printOutcome = c.outcome;
        o.view.onMenu(PrintWindow);
        ASSERT_EQ(o.dialogs.printed.size(), 1u);
        EXPECT_TRUE(o.dialogs.printed[0].picture == picture(1024, 790, 5));
        EXPECT_EQ(o.dialogs.printed[0].job.documentName, "ハードコピー");
        ASSERT_EQ(o.window.clipboard.size(), 1u) << "the clipboard keeps it, printed or not";
        // The copy is made whatever the printer does, so after a failed print the user can still
        // paste the picture elsewhere.
        EXPECT_TRUE(o.window.clipboard[0] == picture(1024, 790, 5));
        EXPECT_TRUE(o.window.placements.empty()) << "a window drawn by itself need not move";
        const std::vector<ShownMessage> shown =
            c.message.empty()
                ? std::vector<ShownMessage>{}
                : std::vector<ShownMessage>{{c.message, "Print error", MessageIcon::Warning}};
        EXPECT_EQ(o.dialogs.messages, shown);
    }
}

}  // namespace
}  // namespace rfv
