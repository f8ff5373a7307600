/*
 * Builds the texts of the About box and of the help view. readHelpText takes the first of two
 * candidate files that yields bytes and hands them to helpTextFromBytes, which ends the text at a
 * NUL, keeps it if it is valid UTF-8 or else converts all of it from Latin-1, and then turns CR LF
 * into LF.
 */
#include "app/small_dialogs.h"

#include "model/file_read.h"
#include "model/model_table.h"
#include "model/printable_text.h"

namespace rfv {

namespace {

constexpr std::string_view kNotice =
    "Companion program of the KVA710, KVA730 and KVA710E spectrum analyzers.";

// Length of the valid UTF-8 sequence at s[i], 0 when none starts there, or
// -1 when the text ends inside one that is valid so far.
int sequenceAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n;
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    for (int k = 1; k < n; ++k) {
        // Comes before the byte is read. Text ending in E2 82 gives -1, while E2 41 gives 0,
        // because 41 cannot continue a sequence.
        if (i + static_cast<std::size_t>(k) >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return 0;
    }
    return n;
}

// The valid UTF-8 length of s, or npos when it is not UTF-8. A sequence cut
// by the end counts only when allowed.
std::size_t utf8Length(std::string_view s, bool allowCutEnd) {
    std::size_t i = 0;
    while (i < s.size()) {
        const int n = sequenceAt(s, i);
        // i still stands at the start of the cut sequence, so the length excludes its bytes.
        if (n == -1 && allowCutEnd) return i;
        if (n <= 0) return std::string_view::npos;
        i += static_cast<std::size_t>(n);
    }
    return i;
}

std::string latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Latin-1 codes equal the code points, and two bytes are enough up to FF: E9 becomes
            // C3 A9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

AboutTexts aboutTexts(const LinkState& link, const AppOptions& options) {
    AboutTexts t;
    const std::string& v = link.instrumentVersion;
    // A final E in the reply overrides the model option. The empty test must come first, since
    // back() needs a character.
    const bool eModel = !v.empty() && v.back() == 'E';
    t.model = " ";
    t.model += eModel ? kModelTable[kModelKva710E].name : modelName(options.model);
    // The version is the instrument's reply.
    t.version = "Version " + printableText(v);
    t.notice = kNotice;
    return t;
}

std::string helpTextFromBytes(std::string_view bytes, bool cutAtLimit) {
    if (auto nul = bytes.find('\0'); nul != std::string_view::npos) {
        bytes = bytes.substr(0, nul);
        // The text now ends at the NUL, not at the read limit, so an incomplete sequence there
        // makes the whole text count as Latin-1.
        cutAtLimit = false;
    }
    const std::size_t valid = utf8Length(bytes, cutAtLimit);
    std::string text =
        valid == std::string_view::npos ? latin1ToUtf8(bytes) : std::string(bytes.substr(0, valid));
    std::string out;
    out.reserve(text.size());
    // Drops a CR only directly before an LF; a lone CR stays, also at the very end.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out.push_back(text[i]);
    return out;
}

HelpContents readHelpText(const std::string& programFolder) {
    HelpContents help;
    // Also keeps back() below from being called on an empty string.
    if (programFolder.empty()) return help;
    std::string folder = programFolder;
    if (folder.back() != '/') folder += '/';
    for (const std::string& path :
         {folder + std::string(kHelpFileName),
          folder + std::string(kInstalledHelpFolder) + "/" + std::string(kHelpFileName)}) {
        const std::optional<std::string> bytes = readRegularFileStart(path, kHelpReadMax).bytes;
        if (!bytes) continue;
        // Only a read that filled the limit can have split a character at its end.
        help.text = helpTextFromBytes(*bytes, bytes->size() == kHelpReadMax);
        break;
    }
    return help;
}

}  // namespace rfv
