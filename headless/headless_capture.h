#pragma once
// The capture without a window: the same view and parts as the window's,
// on one thread under a core application object's event loop (no widgets,
// no display). From a device: the port opened, All Reading to learn the
// frequency axis, Run, every complete sweep to the output until the count
// or the time is reached or a termination signal comes. From a recording:
// its sweeps in order.
#include "headless/capture_options.h"
#include "model/settings_location.h"

namespace rfv {

// The exit statuses.
enum CaptureStatus : int {
    kCaptureDone = 0,
    kCaptureLimitFailed = 1,
    kCaptureUsage = 2,
    kCaptureFailed = 3,  // the instrument, the port or a file
};

// Runs on the QCoreApplication that the caller has made, on its thread.
int runCapture(const CaptureOptions& options, const SettingsPlace& settings);

}  // namespace rfv
