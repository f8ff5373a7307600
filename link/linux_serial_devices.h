#pragma once
// SerialDevices on Linux: ttyUSB* and ttyACM* in /dev with their
// /dev/serial/by-id names, and the device's group and access from the file
// system. Tests point it at a folder of their own.
#include <string>

#include "link/serial_devices.h"

namespace rfv {

class LinuxSerialDevices final : public SerialDevices {
public:
    explicit LinuxSerialDevices(std::string devFolder = "/dev") : dev_(std::move(devFolder)) {}
    std::vector<SerialDeviceInfo> list() override;
    DeviceAccess access(const std::string& path) override;

private:
    std::string dev_;
};

// Name order with numbers compared as numbers: ttyUSB2 before ttyUSB10.
bool deviceNameLess(std::string_view a, std::string_view b);

}  // namespace rfv
