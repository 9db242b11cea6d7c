// The gas a virtual sensor breathes: the schedule and command texts, the lag, the noise, what the
// calibration registers do to the reading, and a write that is acknowledged but lost.

#include "gas_model.h"
#include "sensor_bus.h"
#include "sensor_bytes.h"
#include "sensor_device.h"

#include <QTest>

#include <cmath>

using namespace co2::sensor;
using namespace co2::sensor::test;
using namespace std::chrono_literals;

namespace {

DeviceSettings gasSettings(GasSettings gas, double basePpm = 1000.0)
{
    DeviceSettings settings;
    settings.co2Ppm = basePpm;
    settings.gas = std::move(gas);
    return settings;
}

// Register `reg` of the device as function 3 reads it; -1 without a reply.
int readRegister(SensorDevice &device, int reg)
{
    const Bytes reply = device.answer(withCrc({0x01, 0x03, 0x00, static_cast<std::uint8_t>(reg), 0x00, 0x01}));
    return reply.size() == 7 ? reply[3] << 8 | reply[4] : -1;
}

Bytes writeRequest(int row, int value)
{
    Bytes request{0x01,
                  0x06,
                  0x0A,
                  static_cast<std::uint8_t>(0x04 + row),
                  static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value & 0xFF)};
    return withCrc(std::move(request));
}

} // namespace

class TestGasModel : public QObject {
    Q_OBJECT

private slots:
    void scheduleTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("steps"); // -1: refused
        QTest::addColumn<int>("lastAtMs");
        QTest::addColumn<double>("lastPpm");
        QTest::newRow("two steps") << "0s:600,120s:1040" << 2 << 120'000 << 1040.0;
        QTest::newRow("minutes and milliseconds") << "500ms:400,2m:2000.5" << 2 << 120'000 << 2000.5;
        QTest::newRow("out of time order") << "120s:1040,0s:600" << -1 << 0 << 0.0;
        QTest::newRow("no unit") << "0:600" << -1 << 0 << 0.0;
        QTest::newRow("concentration out of range") << "0s:70000" << -1 << 0 << 0.0;
        QTest::newRow("empty") << "" << -1 << 0 << 0.0;
        QTest::newRow("dangling comma") << "0s:600," << -1 << 0 << 0.0;
    }
    void scheduleTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, steps);
        QFETCH(int, lastAtMs);
        QFETCH(double, lastPpm);
        const auto schedule = parseGasSchedule(text.toStdString());
        QCOMPARE(schedule ? int(schedule->size()) : -1, steps);
        if (schedule) {
            QCOMPARE(schedule->back().at, std::chrono::milliseconds(lastAtMs));
            QCOMPARE(schedule->back().ppm, lastPpm);
        }
    }

    void commandTexts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("ppm"); // -1: refused
        QTest::newRow("gas") << "gas 1040" << 1040.0;
        QTest::newRow("with spaces and CR") << "  gas  812.5 \r" << 812.5;
        QTest::newRow("another command") << "fault 1040" << -1.0;
        QTest::newRow("no number") << "gas lots" << -1.0;
        QTest::newRow("negative") << "gas -5" << -1.0;
    }
    void commandTexts()
    {
        QFETCH(QString, line);
        QFETCH(double, ppm);
        QCOMPARE(parseGasCommand(line.toStdString()).value_or(-1.0), ppm);
    }

    // A step from 600 to 1040 at 2 s with a time constant of 4 s, a second at a time: the reading
    // follows as 1 - e^(-t/τ), exactly.
    void lagFollowsTheSchedule()
    {
        GasModel gas({{{0s, 600}, {2s, 1040}}, 4s, 0}, 400);
        QCOMPARE(gas.sensedPpm(), 600.0);
        gas.advance(1s);
        QCOMPARE(gas.sensedPpm(), 600.0);
        gas.advance(1s);
        QCOMPARE(gas.truePpm(), 1040.0);
        const double afterOne = 600 + 440 * (1 - std::exp(-0.25));
        QVERIFY(std::abs(gas.sensedPpm() - afterOne) < 1e-9);
        for (int i = 0; i < 39; ++i)
            gas.advance(1s);
        QVERIFY(std::abs(gas.sensedPpm() - (1040 - 440 * std::exp(-10.0))) < 1e-6);
        gas.setTrue(800); // the command: from the reading of now, one time constant
        gas.advance(4s);
        QCOMPARE(gas.truePpm(), 800.0);
        QVERIFY(std::abs(gas.sensedPpm() - (800 + 240 * std::exp(-1.0))) < 0.01);
    }

    // reading = gas × coefficient ÷ 10000, no lower than the display minimum; the zero register
    // is kept without effect.
    void registersActOnTheReading_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("reading");
        QTest::newRow("as it comes") << 1 << 4000 << 1000;
        QTest::newRow("coefficient 1.0400") << 0 << 10400 << 1040;
        QTest::newRow("coefficient 0.5000") << 0 << 5000 << 500;
        QTest::newRow("display minimum above the gas") << 2 << 1200 << 1200;
        QTest::newRow("zero register without effect") << 1 << 1234 << 1000;
    }
    void registersActOnTheReading()
    {
        QFETCH(int, row);
        QFETCH(int, value);
        QFETCH(int, reading);
        SensorDevice device(gasSettings({{{0s, 1000}}, 0s, 0}));
        QCOMPARE(device.answer(writeRequest(row, value)), writeRequest(row, value));
        QCOMPARE(readRegister(device, 4 + row), value);
        QCOMPARE(readRegister(device, 0), reading);
        device.advanceOneSecond();
        QCOMPARE(readRegister(device, 0), reading);
    }

    // Noise of σ 5 ppm: readings spread around the gas, drawn once a second.
    void noiseHasItsSpread()
    {
        SensorDevice device(gasSettings({{}, 0s, 5.0}));
        double sum = 0, squares = 0;
        const int seconds = 2000;
        for (int i = 0; i < seconds; ++i) {
            device.advanceOneSecond();
            const double reading = readRegister(device, 0);
            sum += reading;
            squares += reading * reading;
        }
        const double mean = sum / seconds;
        const double sigma = std::sqrt(squares / seconds - mean * mean);
        QVERIFY2(std::abs(mean - 1000) < 1.0, qPrintable(QString::number(mean)));
        QVERIFY2(sigma > 4.5 && sigma < 5.5, qPrintable(QString::number(sigma)));
    }

    // A lost write is echoed like any other; the register keeps its value. Only calibration
    // writes count for the rule.
    void lostWriteKeepsTheRegister()
    {
        FaultRule lostOnce{FaultKind::lostWrite, false, 1};
        SensorBus bus({gasSettings({})}, FaultPlan({lostOnce}));
        const Bytes measurement = framed("01 03 00 00 00 01");
        QCOMPARE(bus.answer(measurement).transmission.faults, std::string("-"));
        const BusTransmission lost = bus.answer(writeRequest(0, 10400));
        QCOMPARE(lost.transmission.reply, writeRequest(0, 10400));
        QCOMPARE(lost.transmission.faults, std::string("lost-write"));
        QCOMPARE(bus.devices().front().registerValue(4), std::uint16_t(10000));
        QCOMPARE(bus.devices().front().registerValue(0), std::uint16_t(1000));
        bus.answer(writeRequest(0, 10400));
        QCOMPARE(bus.devices().front().registerValue(4), std::uint16_t(10400));
        QCOMPARE(bus.devices().front().registerValue(0), std::uint16_t(1040));
    }

    void withoutAGasTheRoomWalks()
    {
        SensorDevice device(DeviceSettings{});
        QVERIFY(device.answer(writeRequest(0, 5000)).size() == 8);
        device.setGas(2000);
        for (int i = 0; i < 60; ++i) {
            device.advanceOneSecond();
            const int reading = readRegister(device, 0);
            QVERIFY(reading >= 400 && reading <= 2000); // the coefficient does not scale the walk
        }
    }
};

QTEST_APPLESS_MAIN(TestGasModel)
#include "test_gas_model.moc"
