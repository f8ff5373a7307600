#pragma once
// Whether the machine has the shared libraries a program links: the dynamic
// loader's own listing of them (what ldd shows), read for "not found".
#include <string>
#include <string_view>
#include <vector>

namespace rfv::updater {

// The libraries the listing says the loader cannot find, in its order.
std::vector<std::string> missingLibrariesIn(std::string_view loaderListing);

// Lists the program's libraries through its loader, with this process's
// environment; nothing of the program itself runs. Empty when all are there
// or when the listing cannot be had.
std::vector<std::string> missingLibraries(const std::string& program);

// What the installer adds when RFV520's libraries are missing.
inline constexpr std::string_view kRuntimeLibrariesAdvice =
    "RFV520 needs the Qt 6 libraries (Core, Gui, Widgets, PrintSupport, SerialPort, the "
    "platform plugins) and QCustomPlot for Qt 6. On Debian 12 install them with\n"
    "    sudo apt install libqt6widgets6 libqt6printsupport6 libqt6serialport6 "
    "qt6-qpa-plugins libqcustomplot2.1-qt6\n"
    "then run the updater again.";

}  // namespace rfv::updater
