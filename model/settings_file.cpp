#include "model/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "model/field_limits.h"
#include "model/file_read.h"
#include "model/file_replace.h"
#include "model/key_value_text.h"
#include "model/model_table.h"
#include "model/number_text.h"
#include "model/word_list.h"

namespace rfv {

namespace {

enum class Kind { Integer, Whole, OneDecimal, Hex, Text, TraceColour, MarkerColour, CursorColour };

struct Line {
    std::string_view key;  // for the numbered colour lines: the prefix before the number
    Kind kind;
    int number = 0;  // colour entry, or which user data table
};

// The 67 lines in file order, each with its field. S and O may be const.
template <class S, class O, class Visit>
void forEachLine(S& s, O& o, Visit&& visit) {
    visit(Line{"Com port : ", Kind::Integer}, o.comPort);
    visit(Line{"Baud rate : ", Kind::Integer}, o.baudRate);
    visit(Line{"Detailed trace : ", Kind::Integer}, o.detailedTrace);
    for (int n = 1; n <= 10; ++n) visit(Line{"Trace ", Kind::TraceColour, n}, o.traceColor[n]);
    for (int n = 1; n <= 2; ++n) visit(Line{"Marker ", Kind::MarkerColour, n}, o.markerColor[n]);
    for (int n = 1; n <= 4; ++n) visit(Line{"Cursor ", Kind::CursorColour, n}, o.cursorColor[n]);
    visit(Line{"Scale line color : ", Kind::Hex}, o.scaleLineColor);
    visit(Line{"Back ground color : ", Kind::Hex}, o.backgroundColor);
    visit(Line{"EF user data : ", Kind::Text, kEfUserData}, o.efUserData);
    visit(Line{"MF user data : ", Kind::Text, kMfUserData}, o.mfUserData);
    visit(Line{"Center frequency : ", Kind::Whole}, s.centerFrequency);
    visit(Line{"Span : ", Kind::Integer}, s.span);
    visit(Line{"Reference level : ", Kind::Integer}, s.referenceLevel);
    visit(Line{"Reference unit : ", Kind::Integer}, s.referenceUnit);
    visit(Line{"Reference offset : ", Kind::OneDecimal}, s.referenceOffset);
    visit(Line{"Impedance : ", Kind::Integer}, s.impedance);
    visit(Line{"Sweep time : ", Kind::Integer}, s.sweepTime);
    visit(Line{"Detection : ", Kind::Integer}, s.detection);
    visit(Line{"RBW : ", Kind::Integer}, s.rbw);
    visit(Line{"VBW : ", Kind::Integer}, s.vbw);
    visit(Line{"Marker mode : ", Kind::Integer}, s.markerMode);
    visit(Line{"Peak search mode : ", Kind::Integer}, s.peakSearchMode);
    visit(Line{"Zone position : ", Kind::Integer}, s.zonePosition);
    visit(Line{"Zone width : ", Kind::Integer}, s.zoneWidth);
    visit(Line{"Marker frequency : ", Kind::Whole}, s.markerFrequency);
    visit(Line{"Peak search ZCF : ", Kind::Whole}, s.peakZoneCenter);
    visit(Line{"Peak search ZW : ", Kind::Whole}, s.peakZoneWidth);
    visit(Line{"Conversion : ", Kind::Integer}, s.conversion);
    visit(Line{"Measurement mode : ", Kind::Integer}, s.measurementMode);
    visit(Line{"CP mode : ", Kind::Integer}, s.cpMode);
    visit(Line{"CP Center frequency : ", Kind::Whole}, s.cpCenterFrequency);
    visit(Line{"CP zone width : ", Kind::Whole}, s.cpZoneWidth);
    visit(Line{"ACP mode : ", Kind::Integer}, s.acpMode);
    visit(Line{"ACP reference CF : ", Kind::Whole}, s.acpReferenceCenter);
    visit(Line{"ACP refeence BW : ", Kind::Whole}, s.acpReferenceBandwidth);
    visit(Line{"ACP ADJ CH offset : ", Kind::Whole}, s.acpAdjOffset);
    visit(Line{"ACP ADJ CH BW : ", Kind::Whole}, s.acpAdjBandwidth);
    visit(Line{"OBW mode : ", Kind::Integer}, s.obwMode);
    visit(Line{"OBW ratio : ", Kind::OneDecimal}, s.obwRatio);
    visit(Line{"OBW down : ", Kind::OneDecimal}, s.obwDown);
    visit(Line{"EF mode : ", Kind::Integer}, s.efAntenna);
    visit(Line{"MF mode : ", Kind::Integer}, s.mfProbe);
    visit(Line{"Calcuration : ", Kind::Integer}, s.calculation);
    visit(Line{"Max hold : ", Kind::Integer}, s.maxHoldCount);
    visit(Line{"Min hold : ", Kind::Integer}, s.minHoldCount);
    visit(Line{"Average hold : ", Kind::Integer}, s.averageCount);
    visit(Line{"Scale : ", Kind::Integer}, s.scale);
    visit(Line{"Start window size : ", Kind::Integer}, o.startWindowSize);
    visit(Line{"Start setup : ", Kind::Integer}, o.startSetup);
    visit(Line{"Remote : ", Kind::Integer}, o.remote);
    visit(Line{"Timeout : ", Kind::Integer}, o.timeout);
    visit(Line{"Interval : ", Kind::Integer}, o.interval);
    visit(Line{"Model : ", Kind::Integer}, o.model);
    visit(Line{"Spurious : ", Kind::Integer}, s.spurious);
}

__attribute__((format(printf, 2, 3))) void appendFormatted(std::string& out, const char* format,
                                                           ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
        return;
    }
    // Keys and integers fit the buffer; anything longer is still written whole.
    std::string wide(static_cast<std::size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(wide.data(), wide.size(), format, args);
    va_end(args);
    out.append(wide.data(), static_cast<std::size_t>(n));
}

int keyLength(std::string_view key) {
    return static_cast<int>(key.size());
}

// Decimal string-to-integer: leading white space, a sign, digits; no digits
// give 0. Values beyond the int range stop at its limits.
int readDecimal(std::string_view text) {
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string_view from(std::string_view text, std::size_t pos) {
    return text.substr(std::min(pos, text.size()));
}

// Where key starts a line of text, or npos. A key inside another line (a user
// data text, a longer key) is not that key.
std::size_t findKeyAtLineStart(std::string_view text, std::string_view key) {
    for (std::size_t p = text.find(key); p != std::string_view::npos; p = text.find(key, p + 1))
        if (p == 0 || text[p - 1] == '\n') return p;
    return std::string_view::npos;
}

// The rest of the line from pos: a value never runs on into the next line.
std::string_view restOfLine(std::string_view text, std::size_t pos) {
    const std::string_view rest = from(text, pos);
    return rest.substr(0, rest.find_first_of("\r\n"));
}

}  // namespace

std::string writeSettingsText(const AnalyzerSettings& settings, const AppOptions& options) {
    // What goes into the file is in range: no infinity, no index outside its list.
    AnalyzerSettings s = settings;
    AppOptions o = options;
    limitSettings(s, o);
    std::string out;
    out.reserve(2048);
    forEachLine(s, o, [&out](const Line& line, const auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        const int n = keyLength(line.key);
        const char* key = line.key.data();
        if constexpr (std::is_same_v<T, int>) {
            appendFormatted(out, "%.*s%d\r\n", n, key, field);
        } else if constexpr (std::is_same_v<T, double>) {
            // "%.0f" and "%.1f" with a '.' whatever the user's locale: a
            // comma would read back as digit grouping.
            out.append(line.key);
            out.append(formatFixed(field, line.kind == Kind::Whole ? 0 : 1));
            out.append("\r\n");
        } else if constexpr (std::is_same_v<T, Colour>) {
            const unsigned value = field;
            if (line.kind == Kind::MarkerColour)
                appendFormatted(out, "Marker %d color : %.6x\r\n", line.number, value);
            else if (line.kind == Kind::Hex)
                appendFormatted(out, "%.*s%.6x\r\n", n, key, value);
            else
                appendFormatted(out, "%.*s%d color : %.6x\r\n", n, key, line.number, value);
        } else {
            static_assert(std::is_same_v<T, std::string>);
            out.append(line.key);
            // A line end inside the text would start a line of its own.
            out.append(userDataText(field));
            out.append("\r\n");
        }
    });
    return out;
}

void readSettingsText(std::string_view bytes, AnalyzerSettings& s, AppOptions& o,
                      const UserDataParser& parseUserData) {
    std::string_view text = bytes.substr(0, kSettingsReadMax);
    text = text.substr(0, text.find('\0'));

    // A key counts at the start of a line only, the first such line wins; its
    // value is the rest of that line.
    forEachLine(s, o, [&](const Line& line, auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        const bool numbered = line.kind == Kind::TraceColour || line.kind == Kind::MarkerColour ||
                              line.kind == Kind::CursorColour;
        if (numbered) return;
        const std::size_t p = findKeyAtLineStart(text, line.key);
        if (p == std::string_view::npos) return;
        const std::string_view value = restOfLine(text, p + line.key.size());
        if constexpr (std::is_same_v<T, int>) {
            field = readDecimal(value);
        } else if constexpr (std::is_same_v<T, double>) {
            // An empty value or one beyond the double range is no value.
            if (const ParsedNumber n = parseNumber(value); n.ok) field = n.value;
        } else if constexpr (std::is_same_v<T, Colour>) {
            field = parseHex(value).value;
        } else {
            field = userDataText(value);
            if (parseUserData) parseUserData(line.number, field);
        }
    });

    // The numbered colours are found by their key up to the number; the value
    // is read at a fixed distance from there ("Trace 10" lands on the blank
    // before its value, which the hexadecimal reader skips).
    forEachLine(s, o, [&](const Line& line, auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, Colour>) {
            std::size_t offset = 17;
            if (line.kind == Kind::TraceColour)
                offset = 16;
            else if (line.kind != Kind::MarkerColour && line.kind != Kind::CursorColour)
                return;
            const std::string search = std::string(line.key) + std::to_string(line.number);
            const std::size_t p = findKeyAtLineStart(text, search);
            if (p == std::string_view::npos) return;
            field = parseHex(restOfLine(text, p + offset)).value;
        }
    });

    // Before anything computes with them.
    limitSettings(s, o);
}

std::string folderOfProgramPath(std::string_view programPath) {
    const std::size_t slash = programPath.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(programPath.substr(0, slash));
}

std::string findProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return {};
    return folderOfProgramPath(std::string_view(path, static_cast<std::size_t>(n)));
}

namespace {

// The settings file opened for reading and writing and locked against every
// other RFV520 for as long as this object lives.
class LockedFile {
public:
    explicit LockedFile(const std::string& path) {
        // A pipe or a device in its place is not waited for.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            error_ = std::strerror(errno);
            return;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            error_ = "not a regular file";
            ::close(fd_);
            fd_ = -1;
            return;
        }
        int r;
        do r = ::flock(fd_, LOCK_EX | LOCK_NB);
        while (r != 0 && errno == EINTR);
        if (r != 0) {
            error_ = errno == EWOULDBLOCK ? "in use by another RFV520" : std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LockedFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

std::size_t readFromStart(int fd, char* buffer, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, buffer + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

SettingsFile::SettingsFile(std::string programFolder, WorkingDirectory workingDirectory)
    : folder_(std::move(programFolder)), workingDirectory_(workingDirectory) {}

std::string SettingsFile::filePath() const {
    return pathInFolder(folder_, kSettingsFileName);
}

SettingsFileStatus SettingsFile::readWriteSettingsFile(int direction, AnalyzerSettings& s,
                                                       AppOptions& o) {
    return direction == 0 ? read(s, o) : write(s, o);
}

SettingsFileStatus SettingsFile::failed(SettingsFileStatus status, std::string why) {
    if (status == SettingsFileStatus::NotOpened) available_ = 0;
    error_ = std::move(why);
    return status;
}

SettingsFileStatus SettingsFile::read(AnalyzerSettings& s, AppOptions& o) {
    error_.clear();
    if (folder_.empty())
        return failed(SettingsFileStatus::NotOpened, "the program's folder is not known");
    if (workingDirectory_ == WorkingDirectory::EnterProgramFolder) {
        // The file is reached by its full path; a folder that cannot be
        // entered shows up when opening it.
        [[maybe_unused]] const int r = ::chdir(folder_.c_str());
    }
    const LockedFile file(filePath());
    if (!file.isOpen()) return failed(SettingsFileStatus::NotOpened, file.error());
    std::string bytes(kSettingsReadMax, '\0');
    const std::size_t got = readFromStart(file.fd(), bytes.data(), bytes.size());
    bytes.resize(got);
    if (got == 0) {
        // Nothing kept here yet: the program's own folder may hold a file.
        if (firstStartFolder_.empty() || firstStartFolder_ == folder_)
            return SettingsFileStatus::Empty;
        const std::string first = pathInFolder(firstStartFolder_, kSettingsFileName);
        const std::optional<std::string> seed = readRegularFileStart(first, kSettingsReadMax).bytes;
        if (!seed || seed->empty()) return SettingsFileStatus::Empty;
        bytes = *seed;
    }
    readSettingsText(bytes, s, o, parseUserData_);
    return SettingsFileStatus::Read;
}

SettingsFileStatus SettingsFile::write(const AnalyzerSettings& s, const AppOptions& o) {
    error_.clear();
    if (available_ == 0) return SettingsFileStatus::Skipped;
    const std::string path = filePath();
    if (path.empty())
        return failed(SettingsFileStatus::NotOpened, "the program's folder is not known");
    // Holding the lock on the old file keeps other instances out until the
    // new one has taken its place.
    const LockedFile file(path);
    if (!file.isOpen()) return failed(SettingsFileStatus::NotOpened, file.error());

    removeLeftoverTemporaries(path);
    std::string why;
    if (!replaceFileContents(path, std::string_view(writeSettingsText(s, o)), &why))
        return failed(SettingsFileStatus::NotWritten, std::move(why));
    return SettingsFileStatus::Written;
}

}  // namespace rfv
