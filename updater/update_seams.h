#pragma once
// What the update sequence needs from the system: the embedded payloads, a
// private folder to write them into, and a way to start the bootstrapper.
#include <span>
#include <string>
#include <string_view>

#include "updater/step_result.h"

namespace rfv::updater {

class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    // The bytes of resource `id` of type `type`; empty when there is none.
    virtual std::span<const unsigned char> find(int id, std::string_view type) const = 0;
};

class PayloadFiles {
public:
    virtual ~PayloadFiles() = default;
    // Makes a new folder that only this user can reach; its absolute path.
    virtual Result<std::string> makeFolder() = 0;
    // Creates `path` as a new file (never an existing file or a link) and
    // writes all of `bytes` into it; `executable` gives it its execute bit.
    virtual Status writeNew(const std::string& path, std::span<const unsigned char> bytes,
                            bool executable) = 0;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program at the absolute `path` with no arguments and does
    // not wait for it.
    virtual Status start(const std::string& path) = 0;
};

}  // namespace rfv::updater
