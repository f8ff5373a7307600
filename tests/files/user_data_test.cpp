/*
 * Checks the path of user correction data from a file to the tables. A file is accepted by its
 * ending, its first bytes are reduced to one line of text, and that text is stored in the options
 * and parsed into the antenna or probe table. Parsing writes only the entries the text names, so
 * the tests start from preset tables, where an untouched entry can be recognised. The last test
 * fixes the menu data, the stored length and the messages shown to the user.
 */
#include "files/user_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rfv {
namespace {

using Entries = std::array<std::int32_t, kUserTableEntries>;
// Stands for an entry that parsing did not touch; the short name keeps the ten-entry lists below
// readable.
constexpr std::int32_t P = kUserTablePreset;

// A fresh table with all entries at the preset. Either table would do, since the parser is handed
// just one.
UserTable presetTable() {
    UserCorrectionTables t;
    presetUserCorrectionTables(t);
    return t.antenna;
}

TEST(ParseUserData, Texts) {
    // Frequencies are held in units of 100 kHz and values in hundredths, so "800M:0.87" becomes
    // 8000 and 87.
    struct Case {
        const char* text;
        Entries frequency;
        Entries value;
    };
    const Case cases[] = {
        // -3.68 * 100 + 0.5 = -367.5, cut toward zero.
        {"800M:-3.68,850M:0.87",
         {8000, 8500, P, P, P, P, P, P, P, P},
         {-367, 87, P, P, P, P, P, P, P, P}},
        // Hz in 100 kHz, rounded: 149.95 MHz -> 1500; 1.234 GHz -> 12340.
        {"149950000:1.5,1.234G:-0.004",
         {1500, 12340, P, P, P, P, P, P, P, P},
         {150, 0, P, P, P, P, P, P, P, P}},
        // Blanks inside a number are skipped.
        {"1 000 M : 2.5", {10000, P, P, P, P, P, P, P, P, P}, {250, P, P, P, P, P, P, P, P, P}},
        // An entry without a colon leaves its value.
        {"900M,950M:1", {9000, 9500, P, P, P, P, P, P, P, P}, {P, 100, P, P, P, P, P, P, P, P}},
        // Parsing ends at the first CR.
        {"800M:1\r,900M:2", {8000, P, P, P, P, P, P, P, P, P}, {100, P, P, P, P, P, P, P, P, P}},
        // An empty text stores 0 in frequency entry 0 only.
        {"", {0, P, P, P, P, P, P, P, P, P}, {P, P, P, P, P, P, P, P, P, P}},
        // Out of range numbers are held at the limits of the entries.
        {"1e30:1e30,-1e30:-1e30",
         {2147483647, -2147483647 - 1, P, P, P, P, P, P, P, P},
         {2147483647, -2147483647 - 1, P, P, P, P, P, P, P, P}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsing leaves unnamed entries alone, so a table shared between cases would carry
        // numbers from one into the next.
        UserTable t = presetTable();
        parseUserData(c.text, t);
        EXPECT_EQ(t.frequency, c.frequency);
        EXPECT_EQ(t.value, c.value);
    }
}

TEST(ParseUserData, MoreThanTenEntriesStayInTheTable) {
    std::string text;
    // Builds "100M:1,200M:2," and so on up to 1200M, two entries more than the table holds.
    for (int k = 1; k <= 12; ++k) text += std::to_string(k) + "00M:" + std::to_string(k) + ",";
    UserTable t = presetTable();
    parseUserData(text, t);
    EXPECT_EQ(t.frequency, (Entries{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000}));
    // The value list follows the frequency list: an eleventh frequency would
    // have landed in value entry 0.
    EXPECT_EQ(t.value, (Entries{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
}

TEST(ParseUserData, ShorterSecondTextLeavesLaterEntries) {
    AppOptions options;
    UserCorrectionTables tables;
    presetUserCorrectionTables(tables);
    storeUserData(kWriteEfUserData, "800M:1,900M:2,1G:3", options, tables);
    storeUserData(kWriteEfUserData, "700M:5", options, tables);
    EXPECT_EQ(options.efUserData, "700M:5");
    // Only the first entry is overwritten, so 900M and 1G from the earlier text remain in the
    // table although the options now hold the new text alone.
    EXPECT_EQ(tables.antenna.frequency, (Entries{7000, 9000, 10000, P, P, P, P, P, P, P}));
    EXPECT_EQ(tables.antenna.value, (Entries{500, 200, 300, P, P, P, P, P, P, P}));
    EXPECT_EQ(tables.probe.frequency, (Entries{P, P, P, P, P, P, P, P, P, P}));
}

TEST(ParseUserData, WhichTextIntoWhichTable) {
    AppOptions options;
    options.efUserData = "800M:1";
    options.mfUserData = "100M:90";
    UserCorrectionTables tables;
    presetUserCorrectionTables(tables);
    // The selector chooses both the text and the table: the M/F text goes to the probe table and
    // the antenna table stays at its preset until the E/F call.
    EXPECT_TRUE(parseUserData(kUserDataMf, options, tables));
    EXPECT_EQ(tables.probe.frequency[0], 1000);
    EXPECT_EQ(tables.probe.value[0], 9000);
    EXPECT_EQ(tables.antenna.frequency[0], P);
    EXPECT_TRUE(parseUserData(kUserDataEf, options, tables));
    EXPECT_EQ(tables.antenna.frequency[0], 8000);
    // A copy to compare with: an unknown selector must return false and change neither table.
    const UserCorrectionTables before = tables;
    EXPECT_FALSE(parseUserData(3, options, tables));
    EXPECT_FALSE(parseUserData(0, options, tables));
    EXPECT_EQ(tables.antenna.frequency, before.antenna.frequency);
    EXPECT_EQ(tables.probe.value, before.probe.value);
}

TEST(UserDataFile, NameEndings) {
    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"/home/u/ef.txt", true}, {"/home/u/EF.TXT", true}, {"mf.csv", true}, {"mf.CsV", true},
        {"data.dat", false},      {"notes.txt.bak", false}, {"tx", false},    {"", false},
    };
    // "tx" and the empty path are shorter than an ending and must simply be refused. In
    // "notes.txt.bak" only the last ending counts.
    for (const auto& c : cases) EXPECT_EQ(hasUserDataEnding(c.path), c.accepted) << c.path;
}

TEST(UserDataFile, TextFromTheBytesRead) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The last two bytes are dropped without looking at them, as the place of the closing CR LF.
    // That is why a file without one loses the end of its last number, "0.87" becoming "0.", and
    // why a single "x" leaves nothing. The text is then held to 511 characters.
    const Case cases[] = {
        {"800M:-3.68,850M:0.87\r\n", "800M:-3.68,850M:0.87"},
        {"800M:-3.68,850M:0.87", "800M:-3.68,850M:0."},  // no closing CR LF
        // The text ends at its first line end: a second line would go out
        // as a command of its own.
        {"800M:-3.68\r\nPRESET\r\n", "800M:-3.68"},
        {"800M:1\n900M:2\r\n", "800M:1"},
        {"800M:1\r900M:2\r\n", "800M:1"},
        // Other control characters are left out.
        {"800M:\t-3.68,\x1b"
         "850M:0.87\x7f\r\n",
         "800M:-3.68,850M:0.87"},
        {"x", ""},
        {std::string("800M:1\0rest\r\n", 13), "800M:1"},
        {std::string(600, '1').append("\r\n"), std::string(511, '1')},
        // Only the first 1024 bytes count: the last two of those are dropped.
        {std::string(2000, '2'), std::string(511, '2')},
    };
    for (const auto& c : cases) {
        const UserDataText r = userDataFromFile(c.bytes);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.text, c.text);
    }
    // No bytes at all is an error, unlike the single "x" above, which gives an empty text without
    // one.
    const UserDataText empty = userDataFromFile("");
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(empty.error->text, "Load went wrong.");
    EXPECT_EQ(empty.error->caption, "Read error");
    EXPECT_EQ(empty.error->icon, UserDataMessage::Icon::Warning);
}

// Gives each test a folder of its own and removes it with its contents afterwards. The process
// number in the name keeps test programs running at the same time apart.
struct TempFolder : ::testing::Test {
    TempFolder()
        : dir(std::filesystem::temp_directory_path() /
              ("rfv_user_data_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
    }
    ~TempFolder() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& content) {
        const auto path = dir / name;
        // Binary mode keeps CR LF as written. The unnamed stream is closed at the end of this
        // statement, so the content is in the file before the path is handed out.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(TempFolder, LoadingAFile) {
    const UserDataText ok = loadUserDataFile(write("EF.TXT", "800M:-3.68,850M:0.87\r\n"));
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.text, "800M:-3.68,850M:0.87");

    // The content would be fine; the ending alone causes the refusal, with a message different
    // from that of a file that could not be loaded.
    const UserDataText wrong = loadUserDataFile(write("ef.dat", "800M:1\r\n"));
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.error->text, "This file can not be opened.");
    EXPECT_EQ(wrong.error->caption, "Read error");

    // An empty file and a missing one end in the same message, so the caller cannot tell them
    // apart.
    for (const std::string& path : {write("empty.csv", ""), (dir / "missing.txt").string()}) {
        const UserDataText r = loadUserDataFile(path);
        ASSERT_TRUE(r.error) << path;
        EXPECT_EQ(r.error->text, "Load went wrong.");
    }

    const UserDataText big = loadUserDataFile(write("big.csv", std::string(5000, '7')));
    EXPECT_FALSE(big.error);
    EXPECT_EQ(big.text, std::string(511, '7'));
}

TEST(UserDataCommands, TextsAndMessages) {
    EXPECT_EQ(kWriteEfUserData.menuId, 32789);
    EXPECT_EQ(kWriteEfUserData.menuText, "Write E/F User Data(&E)...");
    // Pairs of a label and a pattern separated by bars, closed by a double bar, as the Windows
    // file dialog classes expect them.
    EXPECT_EQ(kWriteEfUserData.fileFilter, "EF Data(*.txt)|*.txt|EF Data(*.csv)|*.csv||");
    EXPECT_EQ(kWriteEfUserData.commandId, 120);
    EXPECT_EQ(kWriteMfUserData.menuId, 32788);
    EXPECT_EQ(kWriteMfUserData.menuText, "Write M/F User Data(&M)...");
    EXPECT_EQ(kWriteMfUserData.fileFilter, "MF Data(*.txt)|*.txt|MF Data(*.csv)|*.csv||");
    EXPECT_EQ(kWriteMfUserData.commandId, 122);

    AppOptions options;
    UserCorrectionTables tables;
    presetUserCorrectionTables(tables);
    storeUserData(kWriteMfUserData, "100M:86.7,1G:50.7", options, tables);
    EXPECT_EQ(options.mfUserData, "100M:86.7,1G:50.7");
    EXPECT_TRUE(options.efUserData.empty());
    // The second entry, 1G:50.7, is stored in hundredths: 5070.
    EXPECT_EQ(tables.probe.value[1], 5070);
    storeUserData(kWriteEfUserData, std::string(700, '5'), options, tables);
    // Text stored directly is cut as well, not only text that came from a file.
    EXPECT_EQ(options.efUserData.size(), kUserDataMax);

    const UserDataMessage failed = userDataConnectionError(1);
    EXPECT_EQ(failed.text, "Please check connection with KVA730.");
    EXPECT_EQ(failed.caption, "Communication error");
    EXPECT_EQ(failed.icon, UserDataMessage::Icon::Warning);
    const UserDataMessage sent = userDataSent();
    EXPECT_EQ(sent.text, "Setting completion.");
    EXPECT_EQ(sent.caption, "Message");
    EXPECT_EQ(sent.icon, UserDataMessage::Icon::Information);
}

}  // namespace
}  // namespace rfv
