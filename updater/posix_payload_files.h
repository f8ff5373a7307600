#pragma once
// The payloads on this system: a new folder made with mkdtemp inside the
// temporary folder (owner only, a fresh name each run, so nobody else can
// plant a file or a link under the payloads' names), and files created new
// in it without following links.
#include <string>

#include "updater/update_seams.h"

namespace rfv::updater {

// TMPDIR when it names an absolute path, otherwise /tmp.
std::string temporaryFolder(const char* tmpdir);

class PosixPayloadFiles final : public PayloadFiles {
public:
    // The private folder is made inside `temporaryFolder`; an empty one is
    // no folder at all.
    explicit PosixPayloadFiles(std::string temporaryFolder);

    Result<std::string> makeFolder() override;
    Status writeNew(const std::string& path, std::span<const unsigned char> bytes,
                    bool executable) override;

private:
    std::string temporaryFolder_;
};

}  // namespace rfv::updater
