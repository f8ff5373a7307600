#pragma once
// SIGTERM and SIGINT close the main window as Exit does, so that the close
// path writes the settings file.
class QWidget;

namespace rfv {

// Installs the handlers; returns false when the self-pipe cannot be made.
bool closeOnTerminationSignals(QWidget& window);

}  // namespace rfv
