#pragma once
// The whole tool on the in-memory serial facility behind the logging decorator: what the
// handlers do to the controls, the state, the facility's call log and the message boxes, without
// a line.

#include "core/port_map.h"
#include "core/request.h"
#include "fake_serial_facility.h"
#include "logging_serial_facility.h"
#include "tool_fixture.h"
#include "wire_bytes.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <functional>
#include <memory>
#include <utility>

namespace co2::test {

inline const QByteArray kCom4At19200 = QByteArrayLiteral("4,19200\r\n");

// A port that is absent or held by another program.
inline void refusingOpen(FakeSerialFacility &port)
{
    port.refuseOpen = true;
}

// A device of the dialout group, which the user alice is not in, refused as the real layer
// refuses it.
inline void refusingForPermission(FakeSerialFacility &port)
{
    port.refuseOpen = true;
    port.permissionHint = QString::fromStdString(permissionHint("/dev/ttyUSB0", "dialout", "alice"));
}

// The message of "单次" and the other guarded sends on a port whose open was refused.
inline const QString kClosedPort = QStringLiteral("打开串口出错，请确定串口是否已被占用");
inline const QString kClosedPortNotPermitted = kClosedPort
    + QStringLiteral("\n无权打开 /dev/ttyUSB0：该设备属于 dialout 组。请执行 sudo usermod -aG dialout alice "
                     "把用户加入该组，然后注销并重新登录后生效。");

class FakeTool {
public:
    // Writes comm.set (unless commSet is null) and starts. With the default file COM4 opens at 19200.
    explicit FakeTool(const QByteArray &commSet = kCom4At19200,
                      const std::function<void(FakeSerialFacility &)> &prepare = {})
    {
        if (!commSet.isNull())
            tool.writeCommSet(commSet);
        start(prepare);
    }
    // The program folder only, for a test that prepares it before start().
    struct NotStarted { };
    explicit FakeTool(NotStarted) { }

    // Lets the test prepare the device, runs start-up and moves what was logged to startupLog.
    void start(const std::function<void(FakeSerialFacility &)> &prepare = {})
    {
        if (prepare)
            prepare(device);
        auto logging = std::make_unique<LoggingSerialFacility>(device);
        port = logging.get();
        tool.start(std::move(logging));
        startupLog = std::exchange(port->log, {});
    }

    frmMain &window() { return tool.window(); }
    MainState &state() { return tool.state(); }
    RecordedMessageBoxes &boxes() { return tool.boxes; }

    // A button by its control name, array elements as "cmdREADS_1".
    QPushButton *button(const QString &name) { return window().findChild<QPushButton *>(name); }
    void click(const QString &name) { tool.click(button(name)); }

    void setMeasurementFields(const QString &station, const QString &function, const QString &start,
                              const QString &count)
    {
        window().txtStationID->setText(station);
        window().txtFunID->setText(function);
        window().txtStartID->setText(start);
        window().txtDataLength->setText(count);
    }

    // Declared before the tool, so that it outlives the tool and the decorator that drive it.
    FakeSerialFacility device;
    ToolFixture tool;
    LoggingSerialFacility *port = nullptr;
    QStringList startupLog;
};

inline QColor textColour(const QLineEdit *box)
{
    return box->palette().color(QPalette::Text);
}

inline void setTextColour(QLineEdit *box, const QColor &colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, colour);
    box->setPalette(palette);
}

inline MessageBox appBox(const QString &text)
{
    return MessageBox{text, kApplicationTitle, BoxIcon::None};
}

} // namespace co2::test

// QCOMPARE of recorded boxes prints them on a mismatch (found by argument-dependent lookup).
namespace co2 {
inline char *toString(const MessageBox &box)
{
    const QString icon = box.icon == BoxIcon::Exclamation ? QStringLiteral("exclamation") : QStringLiteral("no icon");
    return qstrdup(qPrintable(QStringLiteral("{\"%1\", \"%2\", %3}").arg(box.text, box.title, icon)));
}
} // namespace co2
