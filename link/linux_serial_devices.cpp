/*
 * Scans a device folder for USB serial entries and works out, for each one, its owner, its group
 * and whether this process may open it. list() fills every entry through access(), sorts by path
 * with deviceNameLess, then resolves devices and by-id links to canonical paths and joins those
 * that agree. A folder that cannot be opened gives no entries instead of an exception.
 */
#include "link/linux_serial_devices.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace rfv {

namespace fs = std::filesystem;

namespace {

bool isSerialName(std::string_view name) {
    return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

// A name from the group or user database; the buffer grows until it fits.
template <class Entry, class Id>
std::string databaseName(Id id, int (*lookup)(Id, Entry*, char*, std::size_t, Entry**),
                         char* Entry::*name) {
    // Six attempts at four times the size each reach from 1024 bytes to 1 MiB; a record that still
    // does not fit gives an empty name.
    std::vector<char> buffer(1024);
    for (int attempt = 0; attempt < 6; ++attempt) {
        Entry entry{};
        Entry* found = nullptr;
        const int r = lookup(id, &entry, buffer.data(), buffer.size(), &found);
        // The entry's name points into buffer, so it is copied before the buffer goes. A zero
        // result with found still null means the id has no entry.
        if (r == 0) return found && found->*name ? std::string(found->*name) : std::string{};
        if (r != ERANGE) return {};
        buffer.resize(buffer.size() * 4);
    }
    return {};
}

std::string groupName(gid_t gid) {
    return databaseName<group>(gid, ::getgrgid_r, &group::gr_name);
}

std::string userName(uid_t uid) {
    return databaseName<passwd>(uid, ::getpwuid_r, &passwd::pw_name);
}

std::string canonical(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::canonical(p, ec);
    return ec ? std::string{} : c.string();
}

}  // namespace

// Digit runs are compared by length once leading zeros are gone, then as text, so a number of any
// length needs no conversion that could overflow. For ttyUSB9 and ttyUSB10 the runs are "9" and
// "10": length 1 is below 2, so ttyUSB9 comes first.
bool deviceNameLess(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
            while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name is used up here, and the one with less left sorts first.
    return a.size() - i < b.size() - j;
}

std::vector<SerialDeviceInfo> LinuxSerialDevices::list() {
    std::vector<SerialDeviceInfo> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dev_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isSerialName(name)) continue;
        SerialDeviceInfo info;
        info.path = entry.path().string();
        info.access = access(info.path);
        found.push_back(std::move(info));
    }
    std::sort(found.begin(), found.end(), [](const SerialDeviceInfo& a, const SerialDeviceInfo& b) {
        return deviceNameLess(a.path, b.path);
    });

    // The by-id names are links to the devices above.
    std::vector<std::string> byId;
    for (const auto& entry : fs::directory_iterator(fs::path(dev_) / "serial" / "by-id", ec))
        byId.push_back(entry.path().string());
    std::sort(byId.begin(), byId.end());
    // real[i] belongs to found[i], so it is built only after the sort and found must not be
    // reordered from here on.
    std::vector<std::string> real;
    for (const SerialDeviceInfo& info : found) real.push_back(canonical(info.path));
    for (const std::string& link : byId) {
        const std::string target = canonical(link);
        // A dangling link resolves to an empty string, which would otherwise equal the empty entry
        // of a device that could not be resolved.
        if (target.empty()) continue;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (real[i] == target) found[i].byIdNames.push_back(link);
    }
    return found;
}

DeviceAccess LinuxSerialDevices::access(const std::string& path) {
    DeviceAccess a;
    struct stat st {};
    // stat follows links, so a by-id name reports on the device behind it.
    if (::stat(path.c_str(), &st) != 0) return a;
    a.exists = true;
    a.mayOpen = ::access(path.c_str(), R_OK | W_OK) == 0;
    a.group = groupName(st.st_gid);
    a.owner = userName(st.st_uid);
    constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
    // Group 0 does not count, and both bits are needed: mode 0660 qualifies, 0640 does not.
    a.groupGrantsAccess = st.st_gid != 0 && (st.st_mode & kGroupReadWrite) == kGroupReadWrite;
    const std::string real = canonical(path);
    a.kernelName = fs::path(real.empty() ? path : real).filename().string();
    return a;
}

}  // namespace rfv
