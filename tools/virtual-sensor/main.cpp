// virtual-sensor: the CO2 sensor as a MODBUS RTU slave on a pseudo-terminal or a serial device.

#include "bus_layout.h"
#include "control_channel.h"
#include "fault_plan.h"
#include "gas_model.h"
#include "sensor_bus.h"
#include "sensor_loop.h"
#include "serial_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <iostream>
#include <optional>

using namespace co2::sensor;

namespace {

// Returned for bad options and also for a LineError after the options were accepted.
constexpr int exitBadUsage = 1;
constexpr int exitLinkRefused = 2;

// Printed by --help exactly as typed here, line breaks included. The ranges and defaults in it are
// plain text, so a changed limit in the code has to be changed here by hand.
const char *const description = R"(A simulated infrared CO2 sensor that answers MODBUS RTU requests.

Registers (function 3, 0 to 255): 0 CO2 ppm (a slow random walk within 400..2000, a step
a second or, with --new-reading-each-reply, a step with every reply that reads it; each read a
ppm either way from it: the noise of one reading), 1 temperature x1000, 2 humidity x1000,
3 pressure x100, 4 range scaling x10000 (10000),
5 zero calibration (4000), 6 display minimum (300), every other register 0.
Function 6 writes 0x0A04..0x0A06 (read back at 4..6) and the address at 0x0B00 (0..249;
the echo goes out from the old address, then the new one applies for the rest of the run).
Function 0x25 register 0x0200, also sent to address 250, reads the address:
  [request address] 25 01 [address] [CRC]     (6 bytes, the address at byte 3).
Function 0x26 register 0 reads the device information:
  [address] 26 0B [11 text bytes] [CRC]       (16 bytes).
Frames with a bad CRC or for another address get no reply; an unknown function gets
exception 01, an unknown register exception 02, a bad count or value exception 03.

A bus of several sensors on the one line (--bus instead of --address): "--bus 3,7,12", or
"--bus FILE" with one device a line,
"ADDRESS[, DEVICE TEXT[, BASE READING[, DELAY MS[, ROOM]]]]" (address 1..249, base reading
400..2000 ppm, the response delay; what a line leaves out comes from --device-text and
--response-delay; # starts a comment line). Each device has its own readings and registers
and moves on the bus when its address is changed; devices that name the same ROOM measure
its one air, each with the noise of its own readings, the others a room of their own. A
broadcast (address 0) is never answered. Devices that answer together (two at one
address, or the address read at 250 with more than one device) collide: where their
replies overlap the line carries the wired AND of the bytes, the longer tail as it is.

Line timing (unless --no-timing): a request is taken to occupy the line one character time
(10 bits at --baud) a byte; its end is seen after 3.5 character times of silence, and the
reply follows after another 3.5 character times and the response delay, one character
time a byte. The sensor answers only while the line runs at --baud: on a pseudo-terminal it
reads the speed the tool set on its end, and drops bytes sent at another speed (logged as
ignored), as a real sensor cannot read them.

On a pseudo-terminal the sensor keeps the device open itself, so the tool may open and
close the port as often as it likes; it runs until SIGINT or SIGTERM and then removes its
link. On a real device it also stops when the device goes away.

Standard output: "ready port=... device=..." once the line is open, then one line per
exchange: "<time> request <hex> | reply <hex> | fault <names> | device <address>" (or
"| collision <address>" when several devices answered, "| device -" when none did),
"<time> ignored <hex>" for bytes that formed no frame, and "<time> ignored <hex> | line at <n> baud" for bytes
that came at another speed.

Fault kinds for --fault KIND:next=N (the next N replies) or KIND:every=N (every Nth reply):
none (no reply), bad-crc, partial (first half only), split (two halves, --split-pause),
trailing (extra bytes after), garbage (random bytes before), slow (--slow-delay more),
other-address (from the next address, valid CRC), echo (the request echoed first),
lost-write (a write to 0x0A04..0x0A06 echoed as usual while the register keeps its value;
counts those writes only), exception (exception 04 instead of the reply; a refused write
changes nothing).
ADDRESS:KIND:next=N or ADDRESS:KIND:every=N counts and hits the replies of that device
only; without an address a rule hits whichever device answers.

A gas of known concentration (--gas, --gas-lag or --gas-noise) instead of the random walk:
the true concentration follows the schedule "--gas 0s:600,120s:1040" (times since the start,
s, ms or m; before the first step the base reading), or a line "gas 1040" written to the
control FIFO of --control PATH at any time. The reading follows it with a first-order lag
(--gas-lag, a time constant such as 20s), plus noise of --gas-noise ppm (sigma), times the range
scaling coefficient (register 4) / 10000, no lower than the display minimum (register 6).
The zero calibration (register 5) is kept and read back, without effect. Each command is
logged as "<time> control <line>" ("control refused <line>" for one not understood).

Exit status: 0 after a stop signal, 1 on bad options or a line error,
2 when the link path is taken by a file or a live link of somebody else.)";

// Takes the digits two at a time, each pair one byte: "43 4F" gives 0x43, 0x4F. Empty text gives
// an empty result rather than nullopt, so the caller sees it as valid.
std::optional<co2::sensor::Bytes> parseHex(const QString &text)
{
    // Spaces go before the count is checked, so they may stand anywhere, and only the digits must
    // come in pairs.
    const QByteArray digits = text.toLatin1().replace(' ', "");
    if (digits.size() % 2 != 0)
        return std::nullopt;
    co2::sensor::Bytes bytes;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        bool ok = false;
        const int value = digits.mid(i, 2).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// Returns the exit status so that main() can report and leave in one statement. The message goes
// to standard error, which keeps standard output for the ready line and the log.
int failUsage(const std::string &message)
{
    std::cerr << "virtual-sensor: " << message << " (see --help)\n";
    return exitBadUsage;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("virtual-sensor");

    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    const QCommandLineOption linkOption("link",
                                        "Create a pseudo-terminal and link its device at PATH "
                                        "(parent folders are created).",
                                        "PATH");
    const QCommandLineOption deviceOption("device", "Use the real serial device DEV instead (raw 8N1).", "DEV");
    // Defaults are given as text and pass through number() below just like typed values. An option
    // left at its default still reports isSet() as false, which the checks of --address against
    // --bus and of the device text rely on.
    const QCommandLineOption baudOption("baud",
                                        "Line speed in baud; the only one the sensor answers at (default 19200).",
                                        "BAUD", "19200");
    const QCommandLineOption delayOption("response-delay",
                                         "The sensor's response delay in ms after the "
                                         "turnaround silence (default 3).",
                                         "MS", "3");
    const QCommandLineOption noTimingOption("no-timing",
                                            "Answer at once: no silences, no pacing "
                                            "(fault delays still apply).");
    const QCommandLineOption addressOption("address", "Bus address, 0..249 (default 1).", "N", "1");
    const QCommandLineOption busOption("bus",
                                       "Several devices on the line: addresses \"3,7,12\" or a bus file "
                                       "(see above); instead of --address.",
                                       "SPEC");
    const QCommandLineOption textOption("device-text",
                                        "Device information, ASCII, padded with spaces "
                                        "or cut to 11 bytes (default CO2-IR-1000).",
                                        "TEXT", "CO2-IR-1000");
    const QCommandLineOption textHexOption("device-text-hex",
                                           "Device information as hex bytes, e.g. a "
                                           "code-page text (overrides --device-text).",
                                           "HEX");
    const QCommandLineOption faultOption("fault",
                                         "Inject a fault: [ADDRESS:]KIND:next=N or "
                                         "[ADDRESS:]KIND:every=N; may be given more than once.",
                                         "RULE");
    const QCommandLineOption splitOption("split-pause", "Pause inside a split reply in ms (default 20).", "MS", "20");
    const QCommandLineOption slowOption("slow-delay", "Extra delay of a slow reply in ms (default 500).", "MS", "500");
    const QCommandLineOption changingOption("new-reading-each-reply",
                                            "A new CO2 reading with every reply that reads register 0 "
                                            "(default: the reading drifts once a second).");
    const QCommandLineOption seedOption("seed", "Seed of the readings and random bytes (default 1).", "N", "1");
    const QCommandLineOption gasOption("gas", "The gas's true concentration over time, e.g. 0s:600,120s:1040.",
                                       "SCHEDULE");
    const QCommandLineOption gasLagOption("gas-lag", "Time constant of the reading behind the gas, e.g. 20s.",
                                          "DURATION");
    const QCommandLineOption gasNoiseOption("gas-noise", "Standard deviation of the noise on the gas reading in ppm.",
                                            "PPM");
    const QCommandLineOption controlOption("control", "Make a control FIFO at PATH for lines such as \"gas 1040\".",
                                           "PATH");
    parser.addOptions({linkOption, deviceOption, baudOption, delayOption, noTimingOption, addressOption, busOption,
                       textOption, textHexOption, faultOption, splitOption, slowOption, seedOption, changingOption,
                       gasOption, gasLagOption, gasNoiseOption, controlOption});
    // Ends the program itself on --help or an unknown option, so the code below sees only options
    // that were declared above.
    parser.process(app);

    // The two are equal when both are given and when neither is, so one comparison refuses both
    // cases.
    if (parser.isSet(linkOption) == parser.isSet(deviceOption))
        return failUsage("give exactly one of --link and --device");
    // Tests whether --address was typed, not its value; its default of 1 does not clash with
    // --bus.
    if (parser.isSet(addressOption) && parser.isSet(busOption))
        return failUsage("give --address or --bus, not both");
    // Reads a whole option value as a decimal number with both limits included. Text such as "12x"
    // clears ok and gives nullopt, the same as a value out of range.
    const auto number = [&](const QCommandLineOption &option, long low, long high) -> std::optional<long> {
        bool ok = false;
        const long value = parser.value(option).toLong(&ok);
        if (!ok || value < low || value > high)
            return std::nullopt;
        return value;
    };
    // The lower limit also protects LineTiming, which divides by the speed: 50 baud makes a
    // character 200 ms long, 4,000,000 baud 2.5 µs.
    const auto baud = number(baudOption, 50, 4'000'000);
    const auto delay = number(delayOption, 0, 60'000);
    // Address 0 is accepted here, whereas the entries of --bus start at 1.
    const auto address = number(addressOption, 0, highestAddress);
    const auto splitPause = number(splitOption, 0, 60'000);
    const auto slowDelay = number(slowOption, 0, 60'000);
    // The upper limit is the largest value of 32 bits, so the cast into settings.seed loses
    // nothing.
    const auto seed = number(seedOption, 0, 0xFFFFFFFFL);
    // All the numbers are checked together before the first is dereferenced; the message therefore
    // does not name the option at fault.
    if (!baud || !delay || !address || !splitPause || !slowDelay || !seed)
        return failUsage("a number option is not a number or out of range");

    // These settings serve as the only device or, with --bus, as the defaults that each device is
    // copied from. They must be complete, the gas included, before the bus text is read further
    // down.
    DeviceSettings settings;
    settings.address = static_cast<std::uint8_t>(*address);
    settings.seed = static_cast<std::uint32_t>(*seed);
    settings.responseDelayMs = static_cast<int>(*delay);
    settings.newReadingEachReply = parser.isSet(changingOption);
    // The hex form wins when both text options are given, and --device-text is then not looked at.
    if (parser.isSet(textHexOption)) {
        const auto bytes = parseHex(parser.value(textHexOption));
        if (!bytes)
            return failUsage("--device-text-hex needs pairs of hex digits");
        settings.text = makeDeviceText(*bytes);
    } else {
        // Kept in a named variable because the span below only points at its bytes.
        const QByteArray text = parser.value(textOption).toLatin1();
        settings.text = makeDeviceText(
            std::span(reinterpret_cast<const std::uint8_t *>(text.data()), static_cast<std::size_t>(text.size())));
    }

    // One of the four options is enough to fill settings.gas. With --control alone the schedule
    // stays empty, so the model keeps its starting concentration until a command changes it.
    if (parser.isSet(gasOption) || parser.isSet(gasLagOption) || parser.isSet(gasNoiseOption)
        || parser.isSet(controlOption)) {
        GasSettings gas;
        if (parser.isSet(gasOption)) {
            const auto schedule = parseGasSchedule(parser.value(gasOption).toStdString());
            if (!schedule)
                return failUsage("--gas needs steps TIME:PPM in time order, e.g. 0s:600,120s:1040");
            gas.schedule = *schedule;
        }
        if (parser.isSet(gasLagOption)) {
            // The unit is required: "20s" passes and "20" does not.
            const auto lag = parseDuration(parser.value(gasLagOption).toStdString());
            if (!lag)
                return failUsage("--gas-lag needs a duration such as 20s or 500ms");
            gas.lag = *lag;
        }
        if (parser.isSet(gasNoiseOption)) {
            bool ok = false;
            gas.noisePpm = parser.value(gasNoiseOption).toDouble(&ok);
            if (!ok || gas.noisePpm < 0)
                return failUsage("--gas-noise needs a sigma of 0 ppm or more");
        }
        // Each device of a bus copies this along with the other defaults, so all start with the
        // same schedule, lag and noise.
        settings.gas = gas;
    }

    std::vector<FaultRule> rules;
    // values() returns every --fault in the order typed. That order is kept in the plan and
    // decides how the names are listed when several faults hit one reply.
    for (const QString &text : parser.values(faultOption)) {
        const auto rule = parseFaultRule(text.toStdString());
        if (!rule)
            return failUsage("bad fault rule " + text.toStdString());
        rules.push_back(*rule);
    }

    // Without --bus the bus has just this one device, so everything below handles a single sensor
    // and several in the same way.
    std::vector<DeviceSettings> devices{settings};
    if (parser.isSet(busOption)) {
        const QString spec = parser.value(busOption);
        BusLayout layout;
        // Text of only digits and commas is taken for addresses even if a file has that name; such
        // a file can still be given as "./12".
        if (isAddressList(spec.toStdString())) {
            layout = readAddressList(spec.toStdString(), settings);
        } else {
            QFile file(spec);
            if (!file.open(QIODevice::ReadOnly))
                return failUsage("cannot read the bus file " + spec.toStdString() + ": "
                                 + file.errorString().toStdString());
            // The temporary string lives until the call has returned, which is as long as
            // readBusFile() needs its views into the text.
            layout = readBusFile(file.readAll().toStdString(), settings);
            if (!layout.error.empty())
                layout.error = spec.toStdString() + ": " + layout.error;
        }
        if (!layout.error.empty())
            return failUsage("bad --bus: " + layout.error);
        // Reached only without an error, so the list has at least one device: a file with none is
        // reported as an error, and an address list has at least one entry.
        devices = std::move(layout.devices);
    }
    std::string addresses;
    // Builds text such as "3,7,12" for the ready line. It shows the addresses at the start, in the
    // order given, and two devices at one address appear twice.
    for (const DeviceSettings &device : devices)
        addresses += (addresses.empty() ? "" : ",") + std::to_string(device.address);

    // Timing and line get the same speed, so the pacing matches the speed the line is opened with.
    const LineTiming timing{!parser.isSet(noTimingOption), *baud};
    // The fault plan draws its random bytes from the --seed value too, so the same options and the
    // same sequence of requests give the same garbage and trailing bytes.
    SensorBus bus(devices,
                  FaultPlan(rules, {static_cast<int>(*splitPause), static_cast<int>(*slowDelay)}, settings.seed));
    // Spans the whole run, so errors thrown while opening the line, making the FIFO or running the
    // loop all end in the handlers below.
    try {
        const SerialLine line = parser.isSet(linkOption)
            ? SerialLine::pseudoTerminal(parser.value(linkOption).toStdString(), *baud)
            : SerialLine::device(parser.value(deviceOption).toStdString(), *baud);
        // Made before "ready": a test or a shell may write to it as soon as the line is there.
        std::optional<ControlChannel> control;
        // Built in place because a ControlChannel cannot be copied. Declared after the line, it is
        // destroyed before it, and its destructor removes the FIFO when this block is left in
        // whichever way.
        if (parser.isSet(controlOption))
            control.emplace(parser.value(controlOption).toStdString());
        // std::endl flushes the line. Into a pipe the output would otherwise sit in a buffer while
        // a program that waits for "ready" hangs.
        std::cout << "ready port="
                  << (parser.isSet(linkOption) ? parser.value(linkOption) : parser.value(deviceOption)).toStdString()
                  << " device=" << line.deviceName() << " address=" << addresses << " baud=" << *baud
                  << " timing=" << (timing.paced ? "on" : "off") << std::endl;
        // Its result becomes the exit status. The loop gets a plain pointer, null without
        // --control, that stays valid because the channel lives until the call has returned.
        return runSensor(line, bus, timing, control ? &*control : nullptr);
    } catch (const LinkRefused &error) {
        std::cerr << "virtual-sensor: " << error.what() << '\n';
        // A status of its own lets a script tell a taken link path from every other failure.
        return exitLinkRefused;
    } catch (const LineError &error) {
        // By now the line and the control channel, if they were made, are already destroyed, so a
        // FIFO does not stay behind after a failed run.
        std::cerr << "virtual-sensor: " << error.what() << '\n';
        return exitBadUsage;
    }
}
