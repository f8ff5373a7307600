#pragma once
// The serial devices present, and who may open a device: what a user needs
// to point a COM name at the right adapter. The Linux implementation looks
// at /dev; the desktop adds what the USB side tells about each device.
#include <string>
#include <string_view>
#include <vector>

namespace rfv {

struct DeviceAccess {
    bool exists = false;
    bool mayOpen = false;  // for this user, reading and writing
    std::string group;     // the device's group, empty when unknown
    std::string owner;     // the device's owner, empty when unknown
    // The group may read and write the device and is not root's: joining it
    // gives access. Otherwise only an administrator can (a udev rule).
    bool groupGrantsAccess = false;
    // The device's own name (ttyUSB0, also behind a by-id link): what a
    // udev rule matches. Empty when unknown.
    std::string kernelName;

    // The group to name to a user who may not open the device, or none.
    std::string groupToJoin() const { return groupGrantsAccess ? group : std::string{}; }
};

struct SerialDeviceInfo {
    std::string path;                    // /dev/ttyUSB0
    std::vector<std::string> byIdNames;  // /dev/serial/by-id/... names of the same device
    std::string description;             // what the adapter tells, where it does
    std::string manufacturer;
    std::string serialNumber;
    DeviceAccess access;

    // The name to keep: a by-id name stays with the adapter when it is
    // plugged in elsewhere or after another one.
    const std::string& lastingName() const { return byIdNames.empty() ? path : byIdNames.front(); }
};

class SerialDevices {
public:
    virtual ~SerialDevices() = default;
    // USB and ACM serial devices, in name order (ttyUSB2 before ttyUSB10).
    virtual std::vector<SerialDeviceInfo> list() = 0;
    virtual DeviceAccess access(const std::string& path) = 0;
};

// What to do when a device may not be opened: which group to join and how,
// or, where joining would not help, what to ask an administrator for.
std::string permissionHint(std::string_view device, const DeviceAccess& access);

}  // namespace rfv
