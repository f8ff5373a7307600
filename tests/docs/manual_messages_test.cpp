// The user's manual (docs/README.txt) names every message the program can
// show in its "Messages" table. The messages are read from the program's own
// source, so a message added anywhere is asked for here without a word:
//
// - a text that reads as a sentence: two words or more, ending in ".", "?",
//   "!", "..." or "…";
// - a text built from pieces ("Memory " + n + " could not be read.", or
//   appended piece by piece): the pieces, with whatever is put between them
//   left open;
// - any text handed straight to a message box, the wait window, the status
//   line or standard error, sentence or not;
// - a text constant (kNoReplyText, kRangeMessage), which the program shows
//   by its name;
// - a text of the status line built elsewhere: in a function that makes a
//   status text (statusText, hoverText, ...) or assigned to a part's status;
// - a line of the capture without a window: handed to tell or refuse, or
//   in a statement that ends the capture with its exit status (kCapture...);
// - a refusal of a dialog's rules, or a reason that a message goes on
//   with: in a function that refuses (confirm, ...Problem), assigned to
//   why, reason or error, returned beside an empty result
//   (return {{}, "why"}), or handed to a limit file's fail, failAt or
//   failed.
//
// Menu captions, option help (the manual pages hold that) and the few
// sentences that are captions are not messages.
//
// The manual is ASCII, the program's texts are UTF-8: an em dash in a
// message is looked for as " - " and an ellipsis character as "...", which
// is how the manual writes them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace rfv {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = RFV_SOURCE_DIR;

// Folders of tools and tests, not of the programs a user runs.
const std::set<std::string> kNotProgramFolders = {"tests", "fuzz", "bench",   "sim",
                                                  "cmake", "docs", "scripts", "packaging"};

// Calls that show their text argument to the user; tell and refuse make
// the capture's lines on standard error (and the Limit Lines dialog's
// message boxes).
const std::set<std::string> kShowingCalls = {"messageBox", "setMessage", "warning", "information",
                                             "critical",   "question",   "tell",    "refuse"};

// Functions that return what they refuse, and why; so do the ...Problem ones.
const std::set<std::string> kRefusingFunctions = {"confirm", "tableOf", "exportFile",
                                                  "tooManyPointsText"};

// Variables that hold the reason a message goes on with.
const std::set<std::string> kReasonVariables = {"why", "reason", "error", "error_"};

// A limit file's reading: each of its refusals is the reason of a message.
const std::set<std::string> kLimitFileRefusals = {"fail", "failAt", "failed"};

// Menu items: their texts are captions, with a mnemonic or not.
const std::set<std::string> kMenuCalls = {"item", "popup"};

// The status line's calls (StatusModel), on an object named status: the
// form has a setText of its own, for captions.
const std::set<std::string> kStatusCalls = {"setText", "showNote", "show"};

// Functions whose texts make up the status line's texts.
const std::set<std::string> kStatusFunctions = {"statusText", "limitStatusText", "hoverText",
                                                "refreshStatus"};

// Texts of the program that are captions or lines of a file, not messages.
const std::set<std::string> kCaptions = {
    "Companion program of the KVA710, KVA730 and KVA710E spectrum analyzers.",  // About box
    "Other device...",  // an item of Setup's device lists
    // The updater's own dialog, which the manual tells in words of its own.
    "ハンディ型スペクトラムアナライザ ＫＶＡ７１０／７３０ 用ＰＣソフト RFV520 Ver",
    "Frequency Range [kHz];",  // a line of the WSM CSV file
    "Export Range...",         // the replay window's button
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Token {
    enum Kind { Text, Word, Punct } kind;
    std::string value;  // a Text token unescaped, adjacent literals joined
    int line = 0;
};

std::string utf8Of(unsigned long c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// C++ tokens, enough to tell literals, names and punctuation apart.
std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    int line = 1;
    std::size_t i = 0;
    const auto isWord = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) i = s.size();
        } else if (s.compare(i, 2, "/*") == 0) {
            const std::size_t end = s.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? s.size() : end + 2;
            line += static_cast<int>(std::count(s.begin() + static_cast<long>(i),
                                                s.begin() + static_cast<long>(stop), '\n'));
            i = stop;
        } else if (c == '#' && (out.empty() || out.back().line != line)) {
            i = s.find('\n', i);  // a preprocessor line
            if (i == std::string::npos) i = s.size();
        } else if (c == '"' || (c == 'R' && i + 1 < s.size() && s[i + 1] == '"')) {
            std::string text;
            if (c == 'R') {
                const std::size_t open = s.find('(', i);
                const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
                const std::size_t end = s.find(close, open);
                text = s.substr(open + 1, end - open - 1);
                i = end + close.size();
            } else {
                for (++i; i < s.size() && s[i] != '"'; ++i) {
                    if (s[i] != '\\') {
                        text += s[i];
                        continue;
                    }
                    const char e = s[++i];
                    if (e == 'u' || e == 'U' || e == 'x') {
                        // A character by its number: \u2014 as UTF-8, \xNN as the byte.
                        const std::size_t digits = e == 'u' ? 4 : e == 'U' ? 8 : 2;
                        const unsigned long n = std::stoul(s.substr(i + 1, digits), nullptr, 16);
                        i += digits;
                        text += e == 'x' ? std::string(1, static_cast<char>(n)) : utf8Of(n);
                        continue;
                    }
                    text += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
                }
                ++i;
            }
            if (!out.empty() && out.back().kind == Token::Text)
                out.back().value += text;
            else
                out.push_back({Token::Text, text, line});
        } else if (c == '\'') {
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            ++i;
            out.push_back({Token::Punct, "'", line});
        } else if (isWord(c)) {
            const std::size_t start = i;
            while (i < s.size() && isWord(s[i])) ++i;
            std::string word = s.substr(start, i - start);
            // An encoding prefix belongs to the literal after it.
            if ((word == "u8" || word == "L" || word == "u" || word == "U") && i < s.size() &&
                s[i] == '"')
                continue;
            out.push_back({Token::Word, word, line});
        } else {
            out.push_back({Token::Punct, std::string(1, c), line});
            ++i;
        }
    }
    return out;
}

std::string collapsed(const std::string& s) {
    std::string out;
    for (char c : s) {
        const bool blank = std::isspace(static_cast<unsigned char>(c));
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

int wordCount(const std::string& s) {
    int words = 0;
    bool inWord = false;
    for (char c : s) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c));
        if (letter && !inWord) ++words;
        inWord = letter || (inWord && c == '\'');
    }
    return words;
}

bool readsAsSentence(const std::string& text) {
    const std::string t = collapsed(text);
    if (wordCount(t) < 2) return false;
    for (std::string_view end : {".", "?", "!", "\xE2\x80\xA6"})
        if (t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

struct Message {
    std::vector<std::string> pieces;  // what the program writes between them is left open
    std::string where;
};

// The pieces of a text: split where a format puts a value (%s, %d, %2.1f, %1).
void addPieces(const std::string& text, std::vector<std::string>& pieces) {
    std::string piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] != '%') {
            std::size_t j = i + 1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                       text[j] == '.' || text[j] == '-'))
                ++j;
            if (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j]))) ++j;
            pieces.push_back(piece);
            piece.clear();
            i = j - 1;
            continue;
        }
        piece += text[i];
    }
    pieces.push_back(piece);
}

// The function whose body the brace at open starts, or "" (a block, a
// lambda, an initialiser).
std::string functionOpenedAt(const std::vector<Token>& t, std::size_t open) {
    std::size_t k = open;
    while (k > 0 && t[k - 1].kind == Token::Word &&
           (t[k - 1].value == "const" || t[k - 1].value == "override" ||
            t[k - 1].value == "noexcept" || t[k - 1].value == "final"))
        --k;
    if (k == 0 || t[k - 1].value != ")") return {};
    int depth = 0;
    for (std::size_t p = k - 1; p > 0; --p) {
        if (t[p].kind != Token::Punct) continue;
        if (t[p].value == ")") ++depth;
        if (t[p].value == "(" && --depth == 0) {
            const Token& name = t[p - 1];
            if (name.kind != Token::Word) return {};
            for (const char* keyword : {"if", "for", "while", "switch", "catch"})
                if (name.value == keyword) return {};
            return name.value;
        }
    }
    return {};
}

bool isTextConstant(const std::string& name) {
    if (name.size() < 2 || name[0] != 'k' || !std::isupper(static_cast<unsigned char>(name[1])))
        return false;
    for (std::string_view end : {"Text", "Message"})
        if (name.size() > end.size() &&
            name.compare(name.size() - end.size(), end.size(), end) == 0)
            return true;
    return false;
}

std::vector<Message> messagesIn(const fs::path& file) {
    const std::vector<Token> t = tokenize(readFile(file));
    std::vector<Message> found;
    struct Call {
        std::string name, object;  // object.name( or object->name(
    };
    std::vector<Call> calls;          // one for each open parenthesis
    std::vector<std::string> bodies;  // for each open brace, the function it is in
    std::size_t statement = 0;        // where the statement started
    bool optionHelp = false;          // inside a QCommandLineOption's statement, braces and all
    std::size_t chainEnd = 0;         // the tokens of the last chain of pieces end here
    const auto where = [&](std::size_t i) {
        return fs::relative(file, kSource).string() + ":" + std::to_string(t[i].line);
    };
    const auto wordAt = [&](std::size_t i, std::size_t back) {
        return i >= back && t[i - back].kind == Token::Word ? t[i - back].value : std::string();
    };
    const auto valueAt = [&](std::size_t i, std::size_t back) {
        return i >= back ? t[i - back].value : std::string();
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.kind == Token::Word && k.value == "QCommandLineOption") optionHelp = true;
        if (k.kind == Token::Punct) {
            if (k.value == ";") optionHelp = false;
            if (k.value == "(") {
                const bool member =
                    valueAt(i, 2) == "." || (valueAt(i, 2) == ">" && valueAt(i, 3) == "-");
                calls.push_back(
                    {wordAt(i, 1), member ? wordAt(i, valueAt(i, 2) == "." ? 3 : 4) : ""});
            } else if (k.value == ")" && !calls.empty()) {
                calls.pop_back();
            } else if (k.value == ";" || k.value == "{" || k.value == "}") {
                statement = i + 1;
            }
            if (k.value == "{") {
                const std::string name = functionOpenedAt(t, i);
                bodies.push_back(!name.empty() || bodies.empty() ? name : bodies.back());
            } else if (k.value == "}" && !bodies.empty()) {
                bodies.pop_back();
            }
            continue;
        }
        if (k.kind != Token::Text) continue;
        // A chain of pieces joined by +, from its first literal on (a value
        // may stand before it).
        if (i < chainEnd) continue;
        std::vector<std::string> texts{k.value};
        bool joined = false;
        std::size_t j = i + 1;
        while (j < t.size() && t[j].value == "+") {
            joined = true;
            ++j;
            if (j < t.size() && t[j].kind == Token::Text) {
                texts.push_back(t[j].value);
                ++j;
                continue;
            }
            texts.push_back("");  // something the program puts in
            int depth = 0;
            while (j < t.size()) {
                const std::string& v = t[j].value;
                if (t[j].kind == Token::Punct && (v == "(" || v == "[" || v == "{")) ++depth;
                if (t[j].kind == Token::Punct && (v == ")" || v == "]" || v == "}")) {
                    if (depth == 0) break;
                    --depth;
                }
                if (depth == 0 && t[j].kind == Token::Punct && (v == "+" || v == "," || v == ";"))
                    break;
                ++j;
            }
        }
        chainEnd = j;
        const bool inStatement = optionHelp;
        std::string whole;
        for (const std::string& x : texts) whole += x.empty() ? " " : x;
        const bool toStatus =
            (!calls.empty() && calls.back().object == "status" &&
             kStatusCalls.count(calls.back().name) != 0) ||
            (!bodies.empty() && kStatusFunctions.count(bodies.back()) != 0) ||
            (valueAt(i, 1) == "=" &&
             (wordAt(i, 2) == "status_" || (valueAt(i, 3) == "." && wordAt(i, 4) == "status_")));
        const bool constant =
            (valueAt(i, 1) == "=" || valueAt(i, 1) == "{") && isTextConstant(wordAt(i, 2));
        const std::string function = bodies.empty() ? std::string() : bodies.back();
        // return {{}, "why"} or return Type{{}, name + "why"}: an empty result and why.
        std::size_t start = i;
        while (start >= 2 && t[start - 1].value == "+" && t[start - 2].kind == Token::Word)
            start -= 2;
        const bool emptyResult = valueAt(start, 1) == "," && valueAt(start, 2) == "}" &&
                                 valueAt(start, 3) == "{" && valueAt(start, 4) == "{" &&
                                 (wordAt(start, 5) == "return" ||
                                  (!wordAt(start, 5).empty() && wordAt(start, 6) == "return"));
        const bool reason =
            emptyResult || (valueAt(i, 1) == "=" && kReasonVariables.count(wordAt(i, 2)) != 0) ||
            kRefusingFunctions.count(function) != 0 ||
            (function.size() > 7 && function.compare(function.size() - 7, 7, "Problem") == 0) ||
            (!calls.empty() && kLimitFileRefusals.count(calls.back().name) != 0 &&
             file.parent_path().filename() == "limits");
        const bool shown = (!calls.empty() && kShowingCalls.count(calls.back().name) != 0) ||
                           toStatus || constant || reason;
        // Written to standard error, or the reason the capture ends with its status.
        bool toStderr = false;
        for (std::size_t s = statement; s < t.size() && t[s].value != ";"; ++s)
            toStderr = toStderr || t[s].value == "stderr" || t[s].value.rfind("kCapture", 0) == 0;
        const std::string front = collapsed(texts.front());
        // Pieces are joined by + or appended one by one.
        const bool appended = !calls.empty() && calls.back().name == "append";
        const bool built = (joined || appended) && wordCount(front) >= 2 &&
                           front.find(' ') != std::string::npos &&
                           std::isupper(static_cast<unsigned char>(front[0]));
        const bool menuItem = !calls.empty() && kMenuCalls.count(calls.back().name) != 0;
        if (whole.find("(&") != std::string::npos || inStatement || menuItem ||
            kCaptions.count(collapsed(whole)) != 0)
            continue;
        if (!(shown || toStderr || built || readsAsSentence(whole))) continue;
        Message m{{}, where(i)};
        for (const std::string& x : texts) addPieces(x, m.pieces);
        found.push_back(m);
    }
    return found;
}

std::vector<Message> programMessages() {
    std::vector<Message> all;
    for (const auto& folder : fs::directory_iterator(kSource)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || name[0] == '.' || kNotProgramFolders.count(name) != 0 ||
            !fs::exists(folder.path() / "CMakeLists.txt"))
            continue;
        for (const auto& f : fs::recursive_directory_iterator(folder.path())) {
            const std::string ext = f.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            for (Message& m : messagesIn(f.path())) all.push_back(std::move(m));
        }
    }
    return all;
}

// The "Messages" section of the manual, up to the next section, blanks
// collapsed.
std::string messagesTable() {
    const std::string manual = readFile(kSource / "docs" / "README.txt");
    const std::size_t start = manual.find("Messages\n--------");
    if (start == std::string::npos) return {};
    std::size_t end = manual.find("\n-----", start + 20);
    end = end == std::string::npos ? manual.size() : manual.rfind('\n', end - 1);
    return collapsed(manual.substr(start, end - start));
}

// A text as the ASCII manual writes it: an em dash as " - ", an ellipsis
// character as "...".
std::string inAscii(std::string s) {
    for (const auto& [from, to] :
         {std::pair<std::string_view, std::string_view>{"\xE2\x80\x94", " - "},
          {"\xE2\x80\xA6", "..."}})
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at))
            s.replace(at, from.size(), to);
    return s;
}

// A piece worth looking for: it has a word of its own.
std::string lookedFor(const std::string& piece) {
    std::string p = collapsed(inAscii(piece));
    while (!p.empty() && (p.front() == ' ' || p.front() == ':' || p.front() == ',')) p.erase(0, 1);
    return wordCount(p) >= 1 && p.size() >= 3 ? p : std::string();
}

TEST(ManualMessages, TheSourceShowsTheMessagesItIsKnownFor) {
    // The scan finds messages of every kind it reads.
    std::set<std::string> pieces;
    for (const Message& m : programMessages())
        for (const std::string& p : m.pieces) pieces.insert(collapsed(p));
    for (const char* known : {
             "A required file is not found.",                       // a constant
             "Please check connection with",                        // built in a variable
             "Setting completion.",                                 // returned in a message record
             "Please wiat...",                                      // the hard copy's wait text
             "The settings could not be saved to",                  // built from pieces
             "rfv520: cannot open",                                 // standard error
             "The installer file",                                  // the updater's
             "No reply from the instrument \xE2\x80\x94 retrying",  // the status line, by name
             "Connecting to",                                       // the status line, built
             "Holds restarted: the sweep's settings changed",       // a part's status
             "Max hold",  // made by a status text's function
             "Limits not checked: the sweep has no frequency axis",
             "The port could not be opened:",                // appended piece by piece
             "--sweeps and --duration exclude each other",   // the capture refuses
             "the instrument could not be switched to Run",  // the capture ends with it
             "stopped by a signal after",                    // the capture tells
             "holds no sweep yet.",                          // a value in front
             "no sweep was captured",                        // a reason
             "no frequency",                                 // a refusal of a dialog's rules
             "the level is beyond +-500 dB",                 // a problem found
             "the file is empty",                            // a limit file's refusal
             ": the file is larger than a limit file can be (4 MB)",  // beside an empty result
         })
        EXPECT_TRUE(pieces.count(known) != 0 || pieces.count(std::string(known) + " ") != 0 ||
                    std::any_of(pieces.begin(), pieces.end(),
                                [&](const std::string& p) { return p.find(known) == 0; }))
            << known;
    for (const std::string& p : pieces) {
        EXPECT_EQ(p.find("(&"), std::string::npos) << "a menu caption: " << p;
        EXPECT_NE(p, "Serial device to use instead of the COM setting.") << "option help";
        EXPECT_NE(p, "Meas OFF") << "a caption the form's setText shows";
        EXPECT_NE(p, "MHz CSV...") << "a menu item without a mnemonic";
    }
}

TEST(ManualMessages, EveryMessageIsInTheManualsTable) {
    const std::string table = messagesTable();
    ASSERT_FALSE(table.empty()) << "docs/README.txt has no \"Messages\" section";
    EXPECT_EQ(inAscii("a \xE2\x80\x94 b\xE2\x80\xA6"), "a  -  b...");
    // Help shows it as it is, on any desktop: ASCII alone.
    const std::string manual = readFile(kSource / "docs" / "README.txt");
    const auto wide = std::find_if(manual.begin(), manual.end(),
                                   [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    EXPECT_EQ(wide, manual.end()) << "docs/README.txt is not ASCII at byte "
                                  << (wide - manual.begin());
    for (const Message& m : programMessages())
        for (const std::string& piece : m.pieces) {
            const std::string p = lookedFor(piece);
            if (p.empty()) continue;
            EXPECT_NE(table.find(p), std::string::npos)
                << m.where << ": \"" << p << "\" is not in the manual's Messages table";
        }
}

}  // namespace
}  // namespace rfv
