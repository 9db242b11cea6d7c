// The Win32 serial layer under Wine on COM5, the virtual sensor on the other end: opening by the
// device name, exclusive use, the receive threshold, discarding, refused calls; and on COM6 a
// sensor that goes away while the port is open.

#include "platform/win32_serial_facility.h"
#include "sensor_on_com.h"
#include "wire_bytes.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace co2;
using namespace co2::test;

namespace {
// A measurement request for two registers and the size of the sensor's answer.
const QByteArray measurementRequest = wire("01 03 00 00 00 02 C4 0B");
constexpr int measurementReplySize = 9;
} // namespace

class Win32SerialFacilityTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir programDir; // holds no ports/ mapping: COMn is the Windows device
    std::unique_ptr<Win32SerialFacility> port;

    bool openSensorPort(Win32SerialFacility &facility)
    {
        return facility.setCommPort(SensorOnCom::port()) && facility.setSettings(QStringLiteral("19200,N,8,1"))
            && facility.setPortOpen(true);
    }

private slots:
    void initTestCase() { QVERIFY2(SensorOnCom::port() > 0, "run by scripts/windows-test.sh"); }

    void init()
    {
        port = std::make_unique<Win32SerialFacility>(programDir.path());
        QVERIFY(openSensorPort(*port));
        QVERIFY(port->setInputMode(InputMode::Binary));
        QVERIFY(port->setInBufferCount(0));
    }

    void cleanup() { port.reset(); }

    void thresholdRaisesOneReceiveEventForTheWholeReply()
    {
        QSignalSpy events(port.get(), &SerialFacility::OnComm);
        QVERIFY(port->setRThreshold(measurementReplySize));
        QVERIFY(port->setOutput(measurementRequest));
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(port->CommEvent(), int(ReceiveEvent));
        QCOMPARE(port->InBufferCount(), measurementReplySize);
        const QByteArray reply = port->Input();
        QCOMPARE(reply.left(3), wire("01 03 04"));
        QCOMPARE(reply, withCrc(reply.left(measurementReplySize - 2)));
        QCOMPARE(port->InBufferCount(), 0);
        QVERIFY(port->Input().isEmpty());
    }

    void thresholdZeroBuffersWithoutEvents()
    {
        QSignalSpy events(port.get(), &SerialFacility::OnComm);
        QVERIFY(port->setRThreshold(0));
        QVERIFY(port->setOutput(measurementRequest));
        QTRY_COMPARE(port->InBufferCount(), measurementReplySize);
        QCOMPARE(events.count(), 0);
    }

    void discardingDropsEveryBufferedByte()
    {
        QVERIFY(port->setOutput(measurementRequest));
        QTRY_COMPARE(port->InBufferCount(), measurementReplySize);
        QVERIFY(port->setInBufferCount(0));
        QCOMPARE(port->InBufferCount(), 0);
        QVERIFY(port->Input().isEmpty());
        // The line goes on: the next reply arrives whole.
        QVERIFY(port->setOutput(measurementRequest));
        QTRY_COMPARE(port->InBufferCount(), measurementReplySize);
    }

    void framesReachTheSensorAsWritten()
    {
        const qsizetype before = SensorOnCom::exchanges().size();
        QVERIFY(port->setOutput(measurementRequest));
        QTRY_VERIFY(SensorOnCom::exchanges().size() > before);
        QCOMPARE(SensorOnCom::exchanges().at(before).request,
                 QString::fromLatin1(measurementRequest.toHex(' ').toUpper()));
    }

    void portIsExclusiveUntilClosed()
    {
        // Windows' serial driver refuses a second open; Wine's pseudo-terminal ports do not.
        if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
            QSKIP("Wine does not keep a COM port to one handle");
        Win32SerialFacility other(programDir.path());
        QVERIFY(!openSensorPort(other));
        QVERIFY(!other.PortOpen());
        QVERIFY(port->setPortOpen(false));
        QVERIFY(openSensorPort(other));
    }

    void refusedCalls()
    {
        QVERIFY(!port->setCommPort(3)); // while open
        QCOMPARE(port->CommPort(), SensorOnCom::port());
        QVERIFY(!port->setPortOpen(true)); // already open
        QVERIFY(!port->setSettings(QStringLiteral("9600,E,8,1")));
        QVERIFY(!port->setSettings(QStringLiteral("12345,N,8,1")));
        QCOMPARE(port->Settings(), QStringLiteral("19200,N,8,1"));
        QVERIFY(port->setSettings(QStringLiteral("9600,N,8,1"))); // applied while open
        QVERIFY(port->setPortOpen(false));
        QVERIFY(!port->setOutput(measurementRequest));
    }

    void vanishedDeviceClosesThePortWithANonReceiveEvent()
    {
        const auto vanishing = std::int16_t(qEnvironmentVariableIntValue("CO2_VANISHING_PORT"));
        QVERIFY2(vanishing > 0, "run by scripts/windows-test.sh");
        Win32SerialFacility facility(programDir.path());
        QVERIFY(facility.setCommPort(vanishing));
        QVERIFY(facility.setPortOpen(true));
        QSignalSpy events(&facility, &SerialFacility::OnComm);

        // The script stops that sensor, which takes its pseudo-terminal away, as an unplugged adapter does.
        QFile request(QStringLiteral("Z:") + qEnvironmentVariable("CO2_VANISH_REQUEST"));
        QVERIFY(request.open(QIODevice::WriteOnly));
        request.close();
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(facility.CommEvent(), int(DeviceLostEvent));
        QVERIFY(!facility.PortOpen());
        QVERIFY(!facility.setOutput(measurementRequest));
        // Once closed, the port stays quiet.
        QTest::qWait(200);
        QCOMPARE(events.count(), 1);
    }

    void absentPortIsRefused()
    {
        Win32SerialFacility absent(programDir.path());
        QVERIFY(absent.setCommPort(9));
        QVERIFY(!absent.setPortOpen(true));
        QVERIFY(!absent.PortOpen());
    }
};

QTEST_MAIN(Win32SerialFacilityTest)
#include "tst_win32_serial_facility.moc"
