#pragma once
// The whole tool as a test drives it: a program folder of its own (a temporary directory holding
// comm.set and ports/), a serial facility, recorded message boxes and the real window with every
// handler connected. Controls are found by the window's members; clicks go through QTest.

#include "app/co2_tool.h"
#include "app/window/frm_main.h"
#include "bus/bus_tools.h"
#include "platform/serial_facility.h"
#include "recorded_message_boxes.h"
#include "trend/trend_window_maker.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

class QAbstractButton;
class QComboBox;

namespace co2 {
class CalibrationTool;
}

namespace co2::test {

class PseudoTerminal;

// A pseudo-terminal to be linked as ports/COM<n> of the tool's program folder.
struct LinkedPort {
    const PseudoTerminal &line;
    int n;
};

class ToolFixture {
public:
    ToolFixture();
    ~ToolFixture();

    QString programDir() const { return m_dir.path(); }
    void writeCommSet(const QByteArray &content) const;
    QByteArray readCommSet() const; // empty when there is none

    // Builds the tool on the given facility (the real one when none is given) and runs start-up.
    // The trend window is built directly unless the test hands in another maker (the default is
    // taken where start() is called, so a test that hands in its own does not carry the window).
    void start(std::unique_ptr<SerialFacility> port = {}, TrendWindowMaker makeTrend = makeTrendWindow);
#ifndef Q_OS_WIN // pseudo-terminals are a Linux test's
    // Links the lines as their ports, writes comm.set and starts on the real serial layer; false
    // when a link could not be made.
    bool startLinked(const QByteArray &commSet, std::initializer_list<LinkedPort> ports);
#endif

    frmMain &window()
    {
        return m_tool->window();
    }
    SerialFacility &port()
    {
        return *m_port;
    }
    Co2Tool &co2Tool()
    {
        return *m_tool;
    }
    MainState &state()
    {
        return window().state;
    }
    PortTools &portTools()
    {
        return m_tool->portTools();
    }
    BusTools &busTools()
    {
        return *m_busTools;
    }
    CalibrationTool &calibrationTool()
    {
        return *m_calibration;
    }
    RecordedMessageBoxes boxes;

    void click(QAbstractButton *button);
    // Picks a port list entry as a user does (the list's Click).
    void choose(QComboBox *combo, int position);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<SerialFacility> m_port;
    std::unique_ptr<Co2Tool> m_tool;
    std::unique_ptr<BusTools> m_busTools;
    std::unique_ptr<CalibrationTool> m_calibration; // the tools composed above the app
};

} // namespace co2::test
