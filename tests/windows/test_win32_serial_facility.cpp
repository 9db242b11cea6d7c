// The Win32 serial layer under Wine on COM5, the virtual sensor on the other end: opening by the
// device name, exclusive use, the receive threshold, discarding, refused calls, line errors (put
// in through the line status); on COM6 a sensor that goes away while the port is open; on COM7 a
// far end that streams timestamped records, for what a discard or a reopening leaves behind.

#include "comm_event_log.h"
#include "platform/win32_serial_facility.h"
#include "sensor_endpoint.h"
#include "sensor_log_lines.h"
#include "wire_bytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <algorithm>
#include <atomic>

using namespace co2;
using namespace co2::test;

namespace {
// A measurement request for two registers and the size of the sensor's answer.
const QByteArray measurementRequest = wire("01 03 00 00 00 02 C4 0B");
constexpr int measurementReplySize = 9;

// The streamer's records: "R", 16 digits of wall-clock microseconds, "\n".
constexpr int recordSize = 18;

qint64 wallClockMicroseconds()
{
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const qint64 since1601 = (qint64(now.dwHighDateTime) << 32) | now.dwLowDateTime; // 100 ns units
    return (since1601 - 116444736000000000LL) / 10;
}

// The stamps of the whole records in bytes; pieces of records cut short are skipped.
QList<qint64> recordStamps(const QByteArray &bytes)
{
    QList<qint64> stamps;
    for (qsizetype at = bytes.indexOf('R'); at >= 0 && at + recordSize <= bytes.size();
         at = bytes.indexOf('R', at + 1)) {
        const QByteArray record = bytes.mid(at, recordSize);
        bool digits = false;
        const qint64 stamp = record.mid(1, recordSize - 2).toLongLong(&digits);
        if (digits && record.back() == '\n')
            stamps << stamp;
    }
    return stamps;
}

} // namespace

class Win32SerialFacilityTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir programDir; // holds no ports/ mapping: COMn is the Windows device
    std::unique_ptr<Win32SerialFacility> port;

    bool openSensorPort(Win32SerialFacility &facility)
    {
        return facility.setCommPort(SensorEndpoint::comPort()) && facility.setSettings(QStringLiteral("19200,N,8,1"))
            && facility.setPortOpen(true);
    }

private slots:
    void initTestCase() { QVERIFY2(SensorEndpoint::comPort() > 0, "run by scripts/windows/test.sh"); }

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
        const qsizetype before = SensorEndpoint::comPortExchanges().size();
        QVERIFY(port->setOutput(measurementRequest));
        QTRY_VERIFY(SensorEndpoint::comPortExchanges().size() > before);
        QCOMPARE(hexOf(SensorEndpoint::comPortExchanges().at(before).request),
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
        QCOMPARE(port->CommPort(), SensorEndpoint::comPort());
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
        QVERIFY2(vanishing > 0, "run by scripts/windows/test.sh");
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

    void recordsOlderThanTheCutNeverFollowIt_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("input discarded") << false;
        QTest::newRow("port closed and opened again") << true;
    }

    void recordsOlderThanTheCutNeverFollowIt()
    {
        QFETCH(bool, reopen);
        const auto streamPort = std::int16_t(qEnvironmentVariableIntValue("CO2_STREAM_PORT"));
        QVERIFY2(streamPort > 0, "run by scripts/windows/test.sh");
        Win32SerialFacility line(programDir.path());
        QVERIFY(line.setCommPort(streamPort));
        QVERIFY(line.setPortOpen(true));
        // A record stamped this little before the cut may still have been on its way to the
        // line when the cut came.
        constexpr qint64 inFlightMicroseconds = 2000;
        constexpr int rounds = 20;
        int staleRounds = 0;
        qint64 staleRecords = 0;
        qint64 oldestMicroseconds = 0;
        for (int round = 0; round < rounds; ++round) {
            // Reads keep completing: one is under way with records in it.
            QTRY_VERIFY(line.InBufferCount() >= recordSize);
            const qint64 cut = wallClockMicroseconds();
            if (reopen) {
                QVERIFY(line.setPortOpen(false));
                QCoreApplication::processEvents();
                QCOMPARE(line.InBufferCount(), 0);
                QVERIFY(line.setPortOpen(true));
            } else {
                QVERIFY(line.setInBufferCount(0));
            }
            // Two reads' worth of what came after the cut.
            QTRY_VERIFY(line.InBufferCount() >= 8192);
            const QList<qint64> stamps = recordStamps(line.Input());
            QVERIFY(!stamps.isEmpty());
            qint64 stale = 0;
            for (const qint64 stamp : stamps) {
                if (stamp < cut - inFlightMicroseconds) {
                    ++stale;
                    oldestMicroseconds = std::max(oldestMicroseconds, cut - stamp);
                }
            }
            staleRounds += stale > 0;
            staleRecords += stale;
        }
        qInfo("%d of %d rounds brought records from before the cut: %lld records, the oldest %lld us before it",
              staleRounds, rounds, staleRecords, oldestMicroseconds);
        QCOMPARE(staleRecords, qint64(0));
        QVERIFY(line.PortOpen());
    }

    void lineErrorIsCountedWithThePortLeftOpen_data()
    {
        QTest::addColumn<unsigned long>("errors");
        QTest::newRow("framing") << (unsigned long)CE_FRAME;
        QTest::newRow("parity") << (unsigned long)CE_RXPARITY;
        QTest::newRow("overrun") << (unsigned long)CE_OVERRUN;
        QTest::newRow("break") << (unsigned long)CE_BREAK;
    }

    void lineErrorIsCountedWithThePortLeftOpen()
    {
        QFETCH(unsigned long, errors);
        port.reset(); // the sensor's replies go to this test's facility alone
        std::atomic<unsigned long> injected{0};
        Win32SerialFacility facility(programDir.path(), nullptr, [&injected](void *handle, unsigned long &found) {
            const bool read = Win32SerialFacility::readLineStatus(handle, found);
            found |= injected.exchange(0);
            return read;
        });
        QVERIFY(openSensorPort(facility));
        QVERIFY(facility.setRThreshold(measurementReplySize));
        QSignalSpy lineErrors(&facility, &SerialFacility::lineError);
        CommEventLog events(facility);

        // The error comes with the reply's bytes, which are delivered as they are.
        injected = errors;
        QVERIFY(facility.setOutput(measurementRequest));
        QTRY_VERIFY(events.codes.contains(int(LineErrorEvent)) && events.codes.contains(int(ReceiveEvent)));
        QCOMPARE(lineErrors.count(), 1);
        QCOMPARE(facility.lineErrorCount(), qint64(1));
        QVERIFY(facility.PortOpen());
        QCOMPARE(events.inputs.size(), 1);
        QCOMPARE(events.inputs.first().size(), measurementReplySize);
        QCOMPARE(events.inputs.first().left(3), wire("01 03 04"));

        // The line goes on.
        QVERIFY(facility.setOutput(measurementRequest));
        QTRY_COMPARE(events.inputs.size(), 2);
        QCOMPARE(events.inputs.last().size(), measurementReplySize);
        QCOMPARE(events.inputs.last().left(3), wire("01 03 04"));
        QCOMPARE(facility.lineErrorCount(), qint64(1));
        QVERIFY(facility.PortOpen());
    }

    void unreadableLineStatusIsALostDevice()
    {
        port.reset();
        std::atomic<bool> unreadable{false};
        Win32SerialFacility facility(programDir.path(), nullptr, [&unreadable](void *handle, unsigned long &found) {
            return !unreadable && Win32SerialFacility::readLineStatus(handle, found);
        });
        QVERIFY(openSensorPort(facility));
        QVERIFY(facility.setRThreshold(measurementReplySize));
        CommEventLog events(facility);
        unreadable = true;
        QVERIFY(facility.setOutput(measurementRequest));
        QTRY_VERIFY(events.codes.contains(int(DeviceLostEvent)));
        QVERIFY(!facility.PortOpen());
        QVERIFY(!facility.setOutput(measurementRequest));
        QCOMPARE(facility.lineErrorCount(), qint64(0));
    }

    void absentPortIsRefused()
    {
        Win32SerialFacility absent(programDir.path());
        QVERIFY(absent.setCommPort(12));
        QVERIFY(!absent.setPortOpen(true));
        QVERIFY(!absent.PortOpen());
    }
};

QTEST_MAIN(Win32SerialFacilityTest)
#include "test_win32_serial_facility.moc"
