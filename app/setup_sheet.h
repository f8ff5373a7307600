#pragma once
// The Setup property sheet "Setup dialog": page "Comm Setup" (model, COM
// port, baud rate, the time-out and interval sliders, and the device each COM
// name opens) and page "Starting setup" (window size and setting exchange at
// the next start). The Qt sheet only shows these rules; Apply (and OK, once
// the sheet has closed) stores the pages' values here, and the caller takes
// them over.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/port_map.h"
#include "link/serial_devices.h"
#include "model/settings.h"

namespace rfv {

struct SetupValues {
    int model = 0;
    int comPort = 0;
    int baudRate = 0;
    int timeout = 0;
    int interval = 0;
    int startWindowSize = 0;
    int startSetup = 0;
    PortMap ports;
    bool operator==(const SetupValues&) const = default;
};

SetupValues setupValuesOf(const AppOptions& options, const PortMap& ports);
// The option fields of the values (the ports go to the link and their file).
void storeSetupValues(const SetupValues& values, AppOptions& options);

enum class SetupControl : int {
    ModelList = 1223,
    ComPortList = 1222,
    BaudRateList = 1221,
    TimeoutSlider = 1226,
    IntervalSlider = 1227,
    StartWindowSizeList = 1216,
    StartSetupList = 1219,
};

struct SliderRange {
    int minimum = 0;
    int maximum = 0;
    int tick = 0;
};

// One entry of a COM name's device list: what it shows, the device it stands
// for (empty: the COM name's own device).
struct DeviceChoice {
    std::string text;
    std::string device;
    bool operator==(const DeviceChoice&) const = default;
};

class SetupSheet {
public:
    enum class Page { Comm, Start };

    // fields: the values when the sheet opens; present: the serial devices
    // found; runDevice: a device that replaces every COM name for this run;
    // runBaud: the baud index that replaces the setting for this run, or -1.
    SetupSheet(const SetupValues& fields, std::vector<SerialDeviceInfo> present,
               std::string runDevice = {}, int runBaud = -1);

    static std::span<const std::string_view> items(SetupControl list);
    // The list's selected position; -1 while its field holds a value the list
    // does not offer (57600 baud, a COM index past COM8).
    int selected(SetupControl list) const;
    // The user picked a position of the list.
    void select(SetupControl list, int position);

    static SliderRange sliderRange(SetupControl slider);
    int sliderPosition(SetupControl slider) const;
    void moveSlider(SetupControl slider, int position);

    // The device a COM name opens with the page's choices (RFV520_COM<n> first).
    std::string deviceShown(int comPort) const;
    // What this run opens for a COM name: the --device one, or deviceShown.
    std::string deviceOpened(int comPort) const;
    PortSource source(int comPort) const;
    // A remark beside the COM name: the variable that sets it for this run.
    std::string portNote(int comPort) const;
    // A remark for the whole page: the device that replaces every COM name.
    std::string runNote() const;
    // A remark beside the baud rate: the one this run uses whatever is chosen.
    std::string baudNote() const;
    const std::vector<SerialDeviceInfo>& presentDevices() const { return present_; }
    // The COM name's own device, the devices present, and its chosen device
    // when that is none of them; and the one chosen now.
    std::vector<DeviceChoice> deviceChoices(int comPort) const;
    int chosenDevice(int comPort) const;
    // Points a COM name at a device (empty: back to its own). A name that
    // cannot be a device is refused: the reason comes back, nothing changes.
    std::optional<std::string> pointPort(int comPort, std::string_view device);

    bool changed(Page page) const;
    bool applyEnabled() const { return changed(Page::Comm) || changed(Page::Start); }
    // Apply, and OK before it closes: every page stores its values.
    void apply();
    // What Apply and OK stored.
    const SetupValues& fields() const { return fields_; }

private:
    static Page pageOf(SetupControl control);
    void mark(Page page) { (page == Page::Comm ? commChanged_ : startChanged_) = true; }

    SetupValues fields_;
    SetupValues shown_;  // the controls; a list showing nothing holds -1
    std::vector<SerialDeviceInfo> present_;
    std::string runDevice_;
    int runBaud_ = -1;
    bool commChanged_ = false;
    bool startChanged_ = false;
};

}  // namespace rfv
