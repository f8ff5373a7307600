#pragma once
// Which device each COM name opens: /dev/ttyS<n> unless the user pointed the
// name at another device (kept in a small file of its own beside the settings
// file), and RFV520_COM<n> names one for a single run above both.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rfv {

inline constexpr int kComPorts = 8;
inline constexpr std::string_view kPortMapFileName = "RFV520-ports.ini";
inline constexpr std::size_t kDeviceNameMax = 511;

// The devices the user pointed COM1 to COM8 at; empty: the COM name's own.
struct PortMap {
    std::array<std::string, kComPorts> devices;
    bool operator==(const PortMap&) const = default;
};

enum class PortSource { Default, Chosen, Environment };

// /dev/ttyS<n> for COM<n+1>; empty outside COM1 to COM8.
std::string defaultDevice(int comPort);
// What RFV520_COM<n+1> names, or empty.
std::string environmentDevice(int comPort);
// Where a COM name's device comes from, and the device itself (empty outside
// COM1 to COM8).
PortSource portSource(int comPort, const PortMap& chosen);
std::string deviceForPort(int comPort, const PortMap& chosen = {});

// Why a name cannot be used as a device, or nothing when it can. A device is
// an absolute path under /dev/ of printable characters without "..", at most
// kDeviceNameMax long: it is only ever opened, never handed to a shell, and
// a name from a file must not reach anything but a device.
std::optional<std::string> deviceNameProblem(std::string_view name);

// The file: one "COM<n> : <device>" line, CR LF ended, for each pointed name.
std::string writePortMapText(const PortMap& map);
struct PortMapText {
    PortMap map;
    std::vector<std::string> ignored;  // lines that name no port or no usable device
};
// The first line of a COM name wins; anything past kPortMapReadMax is not read.
inline constexpr std::size_t kPortMapReadMax = 16384;
PortMapText readPortMapText(std::string_view text);

class PortMapFile {
public:
    // While the folder has no file, the first-start folder's (the program's
    // own, when the settings are kept elsewhere) is read instead.
    explicit PortMapFile(std::string folder, std::string firstStartFolder = {})
        : folder_(std::move(folder)), firstStartFolder_(std::move(firstStartFolder)) {}
    std::string filePath() const;
    // No file is an empty map.
    PortMapText read() const;
    // Replaces the file whole (through a link, the file it points at), after
    // the temporary files of writes that were killed; why tells what failed.
    bool write(const PortMap& map, std::string* why = nullptr) const;

private:
    std::string folder_;
    std::string firstStartFolder_;
};

}  // namespace rfv
