// The program's own serial link against kva-sim: the fixture that the
// program's integration tests build on.
#include <gtest/gtest.h>

#include "link/clock.h"
#include "link/posix_serial_port.h"
#include "link/serial_link.h"
#include "model/settings.h"
#include "tests/support/sim_process.h"

using namespace rfv;
using rfv::test::SimProcess;

namespace {
struct Linked {
    explicit Linked(std::vector<std::string> options) {
        std::string why;
        sim = SimProcess::start(options, &why);
        EXPECT_TRUE(sim) << why;
        app.baudRate = 3;  // 19200
        app.timeout = 100;
        if (sim) link.setDeviceOverride(sim->link());
    }
    std::unique_ptr<SimProcess> sim;
    AppOptions app;
    PosixSerialPort port;
    SteadyClock clock;
    SerialLink link{port, clock, app};
};
}  // namespace

TEST(LinkWithSim, ProbeRecordAndReopen) {
    Linked l({"--baud", "19200"});
    ASSERT_TRUE(l.sim);
    l.link.openPort();
    ASSERT_TRUE(l.link.isOpen());
    l.link.busyWait(200);
    l.link.setReadTimeouts(TimeoutMode::Short);
    EXPECT_EQ(l.link.probeInstrument(), 1);

    l.link.setReadTimeouts(TimeoutMode::Normal);
    l.link.setTransmitText("SRSF\r\n");
    l.link.writeTransmitBuffer();
    l.link.readReply();
    EXPECT_GT(l.link.replyLength(), 3000);  // one reply, though it takes 1.7 s
    EXPECT_EQ(l.link.replyText().substr(0, 2), "CF");
    EXPECT_EQ(l.link.replyData()[l.link.replyLength() - 1], 0);  // its CR LF made NULs

    // Closed and opened again, as All Reading does: a fresh, exclusive port.
    l.link.setTransmitText("SWEEP0.1\r\n");
    l.link.writeTransmitBuffer();
    l.link.readReply();
    EXPECT_EQ(l.link.replyText(), "OK");
    l.link.writeRaw("CAPT\r\n");
    l.link.closePort();
    l.link.busyWait(200);  // the capture ends meanwhile; its COMP is lost
    l.link.openPort();
    l.link.busyWait(200);
    ASSERT_TRUE(l.link.isOpen());
    l.link.setTransmitText("MODEL\r\n");
    l.link.writeTransmitBuffer();
    l.link.readReply();
    EXPECT_EQ(l.link.replyText(), "KVA710");
}

TEST(LinkWithSim, SilentInstrumentFailsTheProbe) {
    Linked l({"--baud", "19200", "--silent"});
    ASSERT_TRUE(l.sim);
    l.link.openPort();
    l.link.setReadTimeouts(TimeoutMode::Short);
    EXPECT_EQ(l.link.probeInstrument(), 0);
}
