#pragma once
// What a step of the updater or of setup hands back: done, or what it was
// working on and why it failed, in words for the user.
#include <optional>
#include <string>
#include <utility>

namespace rfv::updater {

struct StepError {
    std::string subject;  // the file, folder or program concerned
    std::string reason;   // why, for example the system's own error text
};

// Empty when the step was done.
using Status = std::optional<StepError>;

template <class T>
struct Result {
    T value{};
    Status error;

    bool ok() const { return !error; }
    static Result failed(std::string subject, std::string reason) {
        return {T{}, StepError{std::move(subject), std::move(reason)}};
    }
};

// The system's text for an errno value.
std::string systemReason(int errorNumber);

}  // namespace rfv::updater
