// The colour editor, About and Help: their rules, and the commands around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/menu_ids.h"
#include "tests/support/temp_folder.h"
#include "view_harness.h"

using namespace rfv;
using namespace rfv::test;

namespace {

// Colour values keep red in the low byte, so 0x0000FF is red and not blue.
constexpr Colour kRed = 0x0000FF;
// Swatch ids run from 1500 to 1517, eighteen in all. 1499 and 1518 are used below as the ids just
// outside.
constexpr int kTrace1 = 1500, kBackground = 1517, kPeakZone = 1515;

TEST(ColourEditorRules, EighteenSwatchesInFourGroupsOnTheirFields) {
    AppOptions o;
    presetAppOptions(o);
    ASSERT_EQ(ColourEditor::swatches().size(), 18u);
    // The editor works on its own copy of the colours. Nothing reaches the options until
    // writeTo().
    ColourEditor editor(o);
    EXPECT_EQ(editor.colour(kTrace1), 0x00FF00u);
    EXPECT_EQ(editor.colour(1511), 0xFFFF00u) << "marker 2";
    EXPECT_EQ(editor.colour(kPeakZone), 0x00FFFFu) << "cursor 4";
    EXPECT_EQ(editor.colour(1516), 0x008080u) << "scale line";
    // An id without a swatch reads as 0, the same value as black, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(editor.colour(1499), 0u);

    editor.choose(kTrace1, kRed);
    editor.choose(kBackground, std::nullopt);  // the chooser was cancelled
    editor.choose(1518, kRed);
    EXPECT_EQ(editor.colour(kTrace1), kRed);
    EXPECT_EQ(editor.colour(kBackground), 0u) << "a cancelled chooser keeps the colour";
    // Swatch 1500 belongs to traceColor[1]. Index 2 is checked as well, to show that the
    // neighbouring trace was not touched.
    editor.writeTo(o);
    EXPECT_EQ(o.traceColor[1], kRed);
    EXPECT_EQ(o.traceColor[2], 0x0000FFu);

    // restore() goes back to the colours the editor was constructed with, even though writeTo()
    // has changed the options since.
    editor.restore();
    EXPECT_EQ(editor.colour(kTrace1), 0x00FF00u);
}

struct ColourView : ViewHarness {
    // firstUpdate() has to run first, because it sets up the graph whose colours the tests
    // compare.
    ColourView() { view.firstUpdate(); }
};

TEST(ColourCommand, CancelRestoresEveryColourAndTheGraph) {
    ColourView h;
    const AppOptions before = h.ctx.options;
    h.dialogs.colourAnswers.push_back([](ColourEditor& e) {
        e.choose(kTrace1, kRed);
        e.choose(kBackground, 0xFFFFFF);
        return false;
    });
    h.view.onMenu(ColorEdit);
    EXPECT_EQ(h.dialogs.colourEditorsShown, 1);
    EXPECT_EQ(h.ctx.options.traceColor, before.traceColor);
    EXPECT_EQ(h.ctx.options.backgroundColor, before.backgroundColor);
    // The graph is checked besides the options, since a Cancel that reset the options alone would
    // leave the new colours on screen.
    EXPECT_EQ(h.ctx.graph.plot(2).colour, 0x00FF00u);
    EXPECT_EQ(h.ctx.graph.backgroundColour(), 0u);
}

TEST(ColourCommand, OkAppliesTheColoursAndTheLiveTraceKeepsItsOwn) {
    ColourView h;
    h.dialogs.colourAnswers.push_back([](ColourEditor& e) {
        e.choose(kTrace1, kRed);
        e.choose(kBackground, 0x202020);
        e.choose(kPeakZone, 0x00FF00);
        return true;
    });
    h.view.onMenu(ColorEdit);
    EXPECT_EQ(h.ctx.options.traceColor[1], kRed);
    EXPECT_EQ(h.ctx.graph.plot(2).colour, kRed) << "trace 1 is plot 2";
    EXPECT_FALSE(h.ctx.graph.plot(1).hasColour) << "the live trace";
    EXPECT_EQ(h.ctx.graph.backgroundColour(), 0x202020u);
    // One swatch colours two graph cursors, 3 and 4, so both must follow it.
    EXPECT_EQ(h.ctx.graph.cursor(3).colour, 0x00FF00u);
    EXPECT_EQ(h.ctx.graph.cursor(4).colour, 0x00FF00u);
    h.view.destroy();
    EXPECT_EQ(h.store.writtenOptions.backgroundColor, 0x202020u);
}

// A version that ends in E wins over the model: "1.02E" with model 1 gives KVA710E, although model
// 1 alone gives KVA730. Without the E, model 1 is KVA730, 2 is KVA710E, and other numbers such as
// 7 fall back to KVA710.
TEST(AboutBox, ModelByTheVersionsLastEThenByTheModel) {
    struct Case {
        std::string version;
        int model;
        const char* modelText;
    };
    const Case cases[] = {
        {"VER*.**", 0, " KVA710"},  // before any answer
        {"VER*.**", 1, " KVA730"},
        {"1.02", 2, " KVA710E"},  // the model says E, the version does
                                  // not
        {"1.02E", 0, " KVA710E"},
        {"1.02E", 1, " KVA710E"},
        {"", 1, " KVA730"},
        {"E", 0, " KVA710E"},
        {"1.02", 7, " KVA710"},
    };
    for (const Case& c : cases) {
        LinkState l;
        l.instrumentVersion = c.version;
        AppOptions o;
        o.model = c.model;
        const AboutTexts t = aboutTexts(l, o);
        EXPECT_EQ(t.model, c.modelText) << c.version << " " << c.model;
        EXPECT_EQ(t.version, "Version " + c.version);
        EXPECT_EQ(t.caption, "Version information");
        EXPECT_EQ(t.program, "RFV520 Version 2.10");
    }
}

TEST(AboutBox, BeforeAnyAnswerShowsThePresets) {
    ViewHarness h;
    h.view.firstUpdate();  // nothing answers
    h.view.onMenu(About);
    ASSERT_EQ(h.dialogs.aboutShown.size(), 1u);
    EXPECT_EQ(h.dialogs.aboutShown[0].model, " KVA710");
    EXPECT_EQ(h.dialogs.aboutShown[0].version, "Version VER*.**");
}

// The bytes are taken as UTF-8 only if the whole text is valid. Otherwise each high byte becomes
// the character of the same number: FC turns into C3 BC. CR LF becomes LF while a lone CR stays,
// and the text ends at a NUL. The cut flag allows an incomplete last character, which is then
// dropped instead of turning the whole text into 8-bit.
TEST(HelpText, Utf8WhenValidOtherwiseEightBit) {
    struct Case {
        std::string bytes;
        bool cut;
        std::string text;
    };
    const Case cases[] = {
        {"RFV520\r\nHelp\r\n", false, "RFV520\nHelp\n"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         false,
         "Gr\xc3\xbc\xc3\x9f"
         "e"},  // UTF-8
        {"Gr\xfc\xdf"
         "e",
         false,
         "Gr\xc3\xbc\xc3\x9f"
         "e"},                                                // 8-bit
        {"\xc0\xaf", false, "\xc3\x80\xc2\xaf"},              // overlong: not UTF-8
        {"\xed\xa0\x80", false, "\xc3\xad\xc2\xa0\xc2\x80"},  // a surrogate
        {"ab\xc3", true, "ab"},                               // a sequence cut by the read limit
        {"ab\xc3", false, "ab\xc3\x83"},                      // the file really ends there
        {std::string("ab\0cd", 5), false, "ab"},
        {"a\rb", false, "a\rb"},
        {"", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(helpTextFromBytes(c.bytes, c.cut), c.text) << c.bytes;
}

TEST(HelpText, ReadsTheProgramFoldersReadmeUpToItsLimit) {
    test::TempFolder temp;
    const std::string& folder = temp.path;
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(readHelpText(folder).text, "") << "no file";
    EXPECT_EQ(readHelpText("").text, "");
    {
        // The enclosing block closes the stream, so the file is complete before it is read.
        std::ofstream out(folder + "/README.txt", std::ios::binary);
        // The two-byte character straddles the limit: its first byte is the last one read.
        // Dropping it leaves kHelpReadMax - 1 letters, and "tail" is never reached.
        out << std::string(kHelpReadMax - 1, 'a') << "\xc3\xa9"
            << "tail";
    }
    const HelpContents help = readHelpText(folder);
    EXPECT_EQ(help.caption, "Help");
    EXPECT_EQ(help.text, std::string(kHelpReadMax - 1, 'a')) << "the cut character is left out";

    ViewHarness h;
    // The command looks in the context's program folder, so it finds the same file as the direct
    // call above.
    h.ctx.programFolder = folder;
    h.view.onMenu(HelpText);
    ASSERT_EQ(h.dialogs.helpShown.size(), 1u);
    EXPECT_EQ(h.dialogs.helpShown[0].text.size(), kHelpReadMax - 1);
}

TEST(HelpText, AnInstallationsReadmeIsTheOneWithItsDocuments) {
    test::TempFolder temp;
    // A program in usr/lib/rfv520 finds its documents in usr/share/doc/rfv520 under the same root,
    // here the temporary folder.
    const std::string program = temp.path + "/usr/lib/rfv520";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(temp.path + "/usr/share/doc/rfv520");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the next line reads it.
    std::ofstream(temp.path + "/usr/share/doc/rfv520/README.txt", std::ios::binary) << "manual\r\n";
    EXPECT_EQ(readHelpText(program).text, "manual\n");
    // A trailing slash must not upset the way from the program folder to the documents.
    EXPECT_EQ(readHelpText(program + "/").text, "manual\n");
    // One beside the program comes first.
    std::ofstream(program + "/README.txt", std::ios::binary) << "beside";
    EXPECT_EQ(readHelpText(program).text, "beside");
}

}  // namespace
