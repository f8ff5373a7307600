/*
 * Decides which device a COM name opens and keeps the user's choices as text. Port numbers are
 * zero-based throughout, while names and file lines count from 1. deviceForPort follows the source
 * portSource picks: environment, then chosen map, then default. deviceNameProblem is the one rule
 * for names in the file and is applied both when writing and when reading, so a name it refuses
 * neither reaches the file nor comes back from it.
 */
#include "link/port_map.h"

#include <unistd.h>

#include <cstdlib>

#include "model/file_read.h"
#include "model/file_replace.h"
#include "model/key_value_text.h"
#include "model/printable_text.h"

namespace rfv {

namespace {

constexpr std::string_view kSeparator = " : ";

bool validPort(int comPort) {
    return comPort >= 0 && comPort < kComPorts;
}

std::string portName(int comPort) {
    return "COM" + std::to_string(comPort + 1);
}

// COM1 to COM8 at the start of a line, followed by the separator; -1 otherwise.
int portOfLine(std::string_view line) {
    // The length test also keeps substr(4) below from throwing on a shorter line.
    if (line.size() < 4 || line.substr(0, 3) != "COM") return -1;
    const char digit = line[3];
    if (digit < '1' || digit > '8') return -1;
    // The separator must follow the single digit at once: "COM3 : /dev/ttyUSB0" gives 2, while
    // "COM10 : /dev/ttyUSB0" gives -1.
    if (line.substr(4, kSeparator.size()) != kSeparator) return -1;
    return digit - '1';
}

}  // namespace

std::string defaultDevice(int comPort) {
    return validPort(comPort) ? "/dev/ttyS" + std::to_string(comPort) : std::string{};
}

std::string environmentDevice(int comPort) {
    if (!validPort(comPort)) return {};
    const std::string var = "RFV520_COM" + std::to_string(comPort + 1);
    const char* named = std::getenv(var.c_str());
    return named ? std::string(named) : std::string{};
}

PortSource portSource(int comPort, const PortMap& chosen) {
    // A variable that is set but empty counts as not set, so the chosen device still applies.
    if (!environmentDevice(comPort).empty()) return PortSource::Environment;
    if (validPort(comPort) && !chosen.devices[static_cast<std::size_t>(comPort)].empty())
        return PortSource::Chosen;
    return PortSource::Default;
}

std::string deviceForPort(int comPort, const PortMap& chosen) {
    switch (portSource(comPort, chosen)) {
        case PortSource::Environment:
            return environmentDevice(comPort);
        case PortSource::Chosen:
            // The index needs no check here, because portSource returns Chosen only for a valid
            // port.
            return chosen.devices[static_cast<std::size_t>(comPort)];
        case PortSource::Default:
            break;
    }
    return defaultDevice(comPort);
}

std::optional<std::string> deviceNameProblem(std::string_view name) {
    if (name.empty()) return "No device is named.";
    if (name.size() > kDeviceNameMax) return "The device name is too long.";
    if (name.substr(0, 5) != "/dev/") return "A device is a path under /dev/.";
    // Without the unsigned cast, bytes from 0x80 up, as in UTF-8 names, could be negative and pass
    // for control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "The device name holds a control character.";
    std::size_t start = 0;
    // Whole path parts are compared, so "/dev/../etc" is refused but "/dev/a..b" is not. The last
    // part ends at name.size(), which sets start one past it and ends the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return "A device name may not hold \"..\".";
        start = end + 1;
    }
    return std::nullopt;
}

std::string writePortMapText(const PortMap& map) {
    std::string text;
    for (int p = 0; p < kComPorts; ++p) {
        const std::string& device = map.devices[static_cast<std::size_t>(p)];
        // The rules refuse such names; a line break must never reach the file.
        if (device.empty() || deviceNameProblem(device)) continue;
        text.append(portName(p)).append(kSeparator).append(device).append("\r\n");
    }
    return text;
}

PortMapText readPortMapText(std::string_view text) {
    PortMapText result;
    text = text.substr(0, std::min(text.size(), kPortMapReadMax));
    std::array<bool, kComPorts> seen{};
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Lines ended by a bare LF are read as well as CR LF ones.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const int port = portOfLine(line);
        const std::string_view device =
            port < 0 ? std::string_view{} : line.substr(4 + kSeparator.size());
        // The port test comes first so that -1 never indexes seen.
        if (port < 0 || deviceNameProblem(device) || seen[static_cast<std::size_t>(port)]) {
            result.ignored.emplace_back(line.substr(0, std::min(line.size(), kDeviceNameMax)));
            continue;
        }
        // Only an accepted line claims its port: after a COM2 line with an unusable device, a
        // later good COM2 line still counts.
        seen[static_cast<std::size_t>(port)] = true;
        result.map.devices[static_cast<std::size_t>(port)] = std::string(device);
    }
    return result;
}

std::string PortMapFile::filePath() const {
    return pathInFolder(folder_, kPortMapFileName);
}

PortMapText PortMapFile::read() const {
    std::string path = filePath();
    if (path.empty()) return {};
    // Only a missing file leads to the first-start folder; one that is there but cannot be read
    // gives an empty map. write() uses folder_ alone, so once it has succeeded the first-start
    // file is no longer consulted.
    if (::access(path.c_str(), F_OK) != 0 && !firstStartFolder_.empty())
        path = pathInFolder(firstStartFolder_, kPortMapFileName);
    const std::optional<std::string> bytes = readRegularFileStart(path, kPortMapReadMax).bytes;
    if (!bytes) return {};
    return readPortMapText(*bytes);
}

bool PortMapFile::write(const PortMap& map, std::string* why) const {
    const std::string path = filePath();
    if (path.empty()) {
        if (why) *why = "The program's folder is not known.";
        return false;
    }
    removeLeftoverTemporaries(path);
    std::string reason;
    if (replaceFileContents(path, std::string_view(writePortMapText(map)), &reason)) return true;
    if (why) *why = printableText(path) + ": " + reason;
    return false;
}

}  // namespace rfv
