/*
 * Holds the setup values twice: fields_ is what was last stored, shown_ is what the controls
 * display. The constructor derives shown_ from fields_; select, moveSlider and pointPort then
 * change shown_ alone and mark a page as changed, until apply copies shown_ back and clears the
 * marks. The port methods look COM names up in shown_.ports, so they already follow choices not
 * yet applied. setupValuesOf and storeSetupValues carry the values from and to AppOptions before
 * and after the sheet.
 */
#include "app/setup_sheet.h"

#include <algorithm>
#include <array>

#include "model/word_list.h"

namespace rfv {

namespace {

// A list position is stored directly as the setting's value, so reordering the entries of these
// arrays would change what an already stored setting means.
constexpr std::array<std::string_view, 3> kModels{"KVA710", "KVA730", "KVA710E"};
constexpr std::array<std::string_view, 8> kPorts{"COM1", "COM2", "COM3", "COM4",
                                                 "COM5", "COM6", "COM7", "COM8"};
// 57600 is a rate of the link, but not one the sheet offers.
constexpr std::array<std::string_view, 5> kBaudRates{"2400", "4800", "9600", "19200", "38400"};
constexpr std::array<std::string_view, 3> kWindowSizes{"Normal", "Maximum", "Minimum"};
constexpr std::array<std::string_view, 2> kStartSetups{"All Reading", "All Setting"};

// Turns a stored index into a list position: against the five baud rates 4 stays 4, while 5
// becomes -1, which shows as nothing selected.
int positionIn(std::span<const std::string_view> list, int field) {
    return field >= 0 && field < static_cast<int>(list.size()) ? field : -1;
}

// The field a control shows.
int SetupValues::*fieldFor(SetupControl control) {
    // The result is a pointer to member, not a value, so one lookup serves both fields_ and
    // shown_.
    switch (control) {
        case SetupControl::ModelList:
            return &SetupValues::model;
        case SetupControl::ComPortList:
            return &SetupValues::comPort;
        case SetupControl::BaudRateList:
            return &SetupValues::baudRate;
        case SetupControl::TimeoutSlider:
            return &SetupValues::timeout;
        case SetupControl::IntervalSlider:
            return &SetupValues::interval;
        case SetupControl::StartWindowSizeList:
            return &SetupValues::startWindowSize;
        case SetupControl::StartSetupList:
            return &SetupValues::startSetup;
    }
    return &SetupValues::interval;
}

// Must hold before comPort is cast to an unsigned index into ports.devices.
bool validPort(int comPort) {
    return comPort >= 0 && comPort < kComPorts;
}

// Joins only the parts that are filled: path, then description, manufacturer and serial number, as
// in "path: description, maker, serial 12". With the serial number alone it reads "path: serial
// 12", and with none of them just the path.
std::string describe(const SerialDeviceInfo& d) {
    std::string text = d.path;
    std::string about;
    for (const std::string* part : {&d.description, &d.manufacturer}) {
        if (part->empty()) continue;
        if (!about.empty()) about += ", ";
        about += *part;
    }
    if (!d.serialNumber.empty())
        about += (about.empty() ? "serial " : ", serial ") + d.serialNumber;
    if (!about.empty()) text += ": " + about;
    // A group is named only where joining it would give access.
    if (d.access.exists && !d.access.mayOpen) {
        const std::string group = d.access.groupToJoin();
        text += group.empty() ? " (no access)" : " (no access: group " + group + ")";
    }
    return text;
}

}  // namespace

SetupValues setupValuesOf(const AppOptions& o, const PortMap& ports) {
    return {o.model,    o.comPort,         o.baudRate,   o.timeout,
            o.interval, o.startWindowSize, o.startSetup, ports};
}

void storeSetupValues(const SetupValues& v, AppOptions& o) {
    o.model = v.model;
    o.comPort = v.comPort;
    o.baudRate = v.baudRate;
    o.timeout = v.timeout;
    o.interval = v.interval;
    o.startWindowSize = v.startWindowSize;
    o.startSetup = v.startSetup;
}

SetupSheet::SetupSheet(const SetupValues& fields, std::vector<SerialDeviceInfo> present,
                       std::string runDevice, int runBaud)
    : fields_(fields),
      present_(std::move(present)),
      runDevice_(std::move(runDevice)),
      runBaud_(runBaud) {
    // The full copy brings the ports along; the loops below only correct the lists and sliders.
    // fields_ keeps its original value even where shown_ gets -1.
    shown_ = fields;
    for (SetupControl list :
         {SetupControl::ModelList, SetupControl::ComPortList, SetupControl::BaudRateList,
          SetupControl::StartWindowSizeList, SetupControl::StartSetupList})
        shown_.*fieldFor(list) = positionIn(items(list), fields_.*fieldFor(list));
    // A slider cannot stand outside its range.
    for (SetupControl slider : {SetupControl::TimeoutSlider, SetupControl::IntervalSlider}) {
        const SliderRange r = sliderRange(slider);
        // apply stores the clamped value even if the slider was never moved: an interval of 30
        // shows as 50 and becomes 50.
        shown_.*fieldFor(slider) = std::clamp(fields_.*fieldFor(slider), r.minimum, r.maximum);
    }
}

std::span<const std::string_view> SetupSheet::items(SetupControl list) {
    switch (list) {
        case SetupControl::ModelList:
            return kModels;
        case SetupControl::ComPortList:
            return kPorts;
        case SetupControl::BaudRateList:
            return kBaudRates;
        case SetupControl::StartWindowSizeList:
            return kWindowSizes;
        case SetupControl::StartSetupList:
            return kStartSetups;
        default:
            // The empty span marks a control that is not a list: selected then answers -1, and
            // select ignores the call because no position fits.
            return {};
    }
}

SetupSheet::Page SetupSheet::pageOf(SetupControl control) {
    return control == SetupControl::StartWindowSizeList || control == SetupControl::StartSetupList
               ? Page::Start
               : Page::Comm;
}

int SetupSheet::selected(SetupControl list) const {
    return items(list).empty() ? -1 : shown_.*fieldFor(list);
}

void SetupSheet::select(SetupControl list, int position) {
    if (position < 0 || position >= static_cast<int>(items(list).size())) return;
    shown_.*fieldFor(list) = position;
    // The comparison is with the stored value, not the one shown before. Nothing here takes a mark
    // back: picking 2 and returning to a stored 1 leaves the page changed until apply.
    if (position != fields_.*fieldFor(list)) mark(pageOf(list));
}

// A maximum of 0 stands for "not a slider", which sliderPosition and moveSlider test for, so a
// real slider needs a maximum other than 0.
SliderRange SetupSheet::sliderRange(SetupControl slider) {
    if (slider == SetupControl::TimeoutSlider) return {0, 200, 20};
    if (slider == SetupControl::IntervalSlider) return {50, 150, 10};
    return {};
}

int SetupSheet::sliderPosition(SetupControl slider) const {
    return sliderRange(slider).maximum == 0 ? 0 : shown_.*fieldFor(slider);
}

void SetupSheet::moveSlider(SetupControl slider, int position) {
    const SliderRange r = sliderRange(slider);
    if (r.maximum == 0) return;
    shown_.*fieldFor(slider) = std::clamp(position, r.minimum, r.maximum);
    // Unlike select, this marks the page even when the position equals the stored one.
    mark(Page::Comm);
}

std::string SetupSheet::deviceShown(int comPort) const {
    return deviceForPort(comPort, shown_.ports);
}

std::string SetupSheet::deviceOpened(int comPort) const {
    return runDevice_.empty() ? deviceShown(comPort) : runDevice_;
}

PortSource SetupSheet::source(int comPort) const {
    return portSource(comPort, shown_.ports);
}

std::string SetupSheet::portNote(int comPort) const {
    if (source(comPort) != PortSource::Environment) return {};
    // comPort counts from 0 and the variable names from 1, so index 2 gives RFV520_COM3.
    return "set by RFV520_COM" + std::to_string(comPort + 1) + " for this run";
}

std::string SetupSheet::runNote() const {
    if (runDevice_.empty()) return {};
    return "This run uses " + runDevice_ + " in place of every COM name (--device).";
}

std::string SetupSheet::baudNote() const {
    // Covers -1, meaning no override, and keeps the index below inside baudRateValues.
    if (runBaud_ < 0 || runBaud_ >= static_cast<int>(baudRateValues.size())) return {};
    return "this run uses " + std::to_string(baudRateValues[static_cast<std::size_t>(runBaud_)]) +
           " (--baud)";
}

// chosenDevice returns an index into this list, so both must see the same order: the COM name's
// own device first, with an empty device string, then the present ones, then a chosen one found
// nowhere else.
std::vector<DeviceChoice> SetupSheet::deviceChoices(int comPort) const {
    if (!validPort(comPort)) return {};
    // The environment decides the device here, so it is the single entry, and chosenDevice answers
    // 0 to match.
    if (source(comPort) == PortSource::Environment) return {{deviceShown(comPort), {}}};
    std::vector<DeviceChoice> choices{{defaultDevice(comPort), {}}};
    for (const SerialDeviceInfo& d : present_) choices.push_back({describe(d), d.lastingName()});
    const std::string& chosen = shown_.ports.devices[static_cast<std::size_t>(comPort)];
    // Without this extra entry, a chosen device that is not present would have no position, and
    // chosenDevice would fall back to 0, the COM name's own device.
    if (!chosen.empty() && std::none_of(choices.begin(), choices.end(),
                                        [&](const DeviceChoice& c) { return c.device == chosen; }))
        choices.push_back({chosen, chosen});
    return choices;
}

int SetupSheet::chosenDevice(int comPort) const {
    if (!validPort(comPort) || source(comPort) == PortSource::Environment) return 0;
    const std::string& chosen = shown_.ports.devices[static_cast<std::size_t>(comPort)];
    const std::vector<DeviceChoice> choices = deviceChoices(comPort);
    // An empty choice matches entry 0 at once. If two entries carry the same device, the first one
    // wins.
    for (std::size_t k = 0; k < choices.size(); ++k)
        if (choices[k].device == chosen) return static_cast<int>(k);
    return 0;
}

std::optional<std::string> SetupSheet::pointPort(int comPort, std::string_view device) {
    if (!validPort(comPort)) return "There is no such COM name.";
    std::string& chosen = shown_.ports.devices[static_cast<std::size_t>(comPort)];
    // The COM name's own device is no choice of its own.
    if (device == defaultDevice(comPort)) device = {};
    // Tested after the default name has been reduced to empty, so going back to the COM name's own
    // device skips the name check.
    if (!device.empty())
        if (auto problem = deviceNameProblem(device)) return problem;
    // Choosing the same device again succeeds without marking the page.
    if (chosen == device) return std::nullopt;
    chosen = std::string(device);
    mark(Page::Comm);
    return std::nullopt;
}

bool SetupSheet::changed(Page page) const {
    return page == Page::Comm ? commChanged_ : startChanged_;
}

void SetupSheet::apply() {
    // A list that shows nothing leaves its field as it is: -1 is no index.
    auto keep = [](int& field, int shown) {
        if (shown >= 0) field = shown;
    };
    keep(fields_.model, shown_.model);
    keep(fields_.comPort, shown_.comPort);
    keep(fields_.baudRate, shown_.baudRate);
    // The sliders need no such guard, as the constructor and moveSlider keep them within their
    // ranges.
    fields_.timeout = shown_.timeout;
    fields_.interval = shown_.interval;
    fields_.ports = shown_.ports;
    keep(fields_.startWindowSize, shown_.startWindowSize);
    keep(fields_.startSetup, shown_.startSetup);
    // Both pages were stored above, so both marks are cleared together.
    commChanged_ = false;
    startChanged_ = false;
}

}  // namespace rfv
