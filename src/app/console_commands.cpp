/*
 * Runs one command of the tool and returns its exit status. runToolCommand picks the command by
 * name; those that talk to sensors build a job, run it on a serial line of their own and turn the
 * job's rows into text, CSV or JSON. Session joins the line, the job runner and the optional
 * session log, and its run() blocks in a local event loop until the job ends; the survey hands its
 * port to BusSurvey and waits in a loop of its own. Files and values are checked before a port is
 * opened, so a usage error sends nothing to a sensor. Read, survey and apply still print what they
 * collected when the run ends early.
 */
#include "app/console_commands.h"

#include "app/link/own_line.h"
#include "app/tools/address_log_file.h"
#include "app/tools/bus_survey.h"
#include "app/tools/exchange_monitor.h"
#include "app/tools/sensor_job_runner.h"
#include "app/tools/session_log.h"
#include "app/tools/snapshot_file.h"
#include "core/address_assignment.h"
#include "core/parameter_apply.h"
#include "core/reading_round.h"
#include "core/session_log_format.h"
#include "core/survey_csv.h"
#include "core/texts.h"
#include "platform/code_page.h"
#include "platform/console_output.h"
#include "platform/message_box.h"
#include "platform/serial_facility.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace co2 {

namespace {

// kBadUsage is kept for input refused before any port is opened. A port that does not open, an
// incomplete result and a declined question in apply all give kFailed.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// Adds no line end, so callers pass text that already has one. Keeping results and messages on
// separate streams lets a script redirect the CSV or JSON without progress lines in it.
void printResult(const QString &text)
{
    writeToConsole(text, false);
}

void tell(const QString &text)
{
    writeToConsole(text + QLatin1Char('\n'), true);
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// Each field goes through csvField before the joining, because afterwards a comma inside a field
// could not be told from a separator. The line end is part of the result, so lines are simply
// appended to each other.
QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << fromUtf8(csvField(field.toStdString()));
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// The indented form that toJson() gives by default ends with a line feed of its own, so none is
// added here; the compact form in addressCommand has none and needs it.
void printJson(const QJsonObject &object)
{
    printResult(QString::fromUtf8(QJsonDocument(object).toJson()));
}

QString addressesText(const std::vector<std::uint8_t> &addresses)
{
    QStringList list;
    for (const std::uint8_t address : addresses)
        list << QString::number(address);
    return list.join(QStringLiteral(", "));
}

// The message boxes of the tools that report through them (the session log), on standard error.
class ConsoleMessageBoxes final : public MessageBoxes {
protected:
    // Both kinds of box return at once after printing: nobody is there to press a button, and a
    // wait would stall the command.
    void present(const MessageBox &box) override { tell(box.text); }
    void presentWithoutWaiting(const MessageBox &box) override { tell(box.text); }
};

// The port the command names: COMn as the window opens it (ports/COMn of the settings folder or
// the system's own), or a device through a link ports/COM1 in a folder of its own.
std::unique_ptr<SerialFacility> portFacility(const QString &port, const QString &settingsFolder, QTemporaryDir &links)
{
    // Takes COM1 to COM9999 in either case, which fits the 16-bit port number. COM0 or COM04 does
    // not match and is then taken as the path of a device.
    static const QRegularExpression comName(QStringLiteral("^COM([1-9][0-9]{0,3})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch com = comName.match(port);
    if (com.hasMatch()) {
        auto facility = createSerialFacility(settingsFolder);
        facility->setCommPort(static_cast<std::int16_t>(com.captured(1).toInt()));
        return facility;
    }
    // The facility finds ports by number under a settings folder, so a device path is dressed up
    // as port 1 of a temporary one. The facility works through that link, so the QTemporaryDir,
    // which deletes its folder when destroyed, must outlive it; callers declare it first.
    const QDir folder(links.path());
    folder.mkdir(QStringLiteral("ports"));
    // The link's target has to be absolute: a relative one would be resolved from the folder of
    // the link and not from the user's current directory.
    QFile::link(QFileInfo(port).absoluteFilePath(), folder.filePath(QStringLiteral("ports/COM1")));
    auto facility = createSerialFacility(links.path());
    facility->setCommPort(1);
    return facility;
}

// The command's line and, with --log, the session log of every exchange on it.
class Session {
public:
    // The initialisers depend on the order of the members below: portFacility fills m_links while
    // m_line is being built, and the log takes the monitor and the boxes. The monitor's two
    // callbacks give it an empty byte array and no cyclic pace, as there is no window here to
    // supply either. The command is kept by reference and must outlive the session.
    Session(const ToolCommand &command, const QString &settingsFolder)
        : m_command(command), m_line(portFacility(command.port, settingsFolder, m_links)),
          m_monitor([] { return QByteArray(); }, [] { return std::optional<CyclicPace>{}; }), m_log(m_monitor, m_boxes)
    {
    }
    // Stops the log while the monitor and the boxes it was built on still exist.
    ~Session() { m_log.stop(); }

    // False, and why on standard error, when the port or the log would not open.
    bool open()
    {
        // The log starts before the port opens, so a log file that cannot be used ends the command
        // with the port untouched. Without --log this step is skipped and the log stays inactive.
        if (!m_command.logFile.isEmpty() && !m_log.start(m_command.logFile))
            return false;
        if (m_line.open(m_command.baud))
            return true;
        tell(QStringLiteral("Cannot open the port %1.").arg(m_command.port));
        return false;
    }

    OwnLine &line() { return m_line; }

    // Runs the job to its end; onExchange sees each exchange (for progress).
    SensorJobRunner::Outcome run(SensorJob &job, const std::function<void(const Exchange &)> &onExchange = {})
    {
        // The runner lives only for this call, so one session can run several jobs in turn over
        // the same open line, as addressCommand does with one job for each sensor.
        SensorJobRunner runner(m_line);
        std::optional<SensorJobRunner::Outcome> outcome;
        QEventLoop loop;
        // The loop is the context object of both connections, so they end with this call and
        // cannot reach the local variables they capture afterwards.
        QObject::connect(&runner, &SensorJobRunner::finished, &loop, [&](SensorJobRunner::Outcome ended) {
            outcome = ended;
            loop.quit();
        });
        QObject::connect(&runner, &SensorJobRunner::exchanged, &loop, [&](const Exchange &exchange) {
            logExchange(exchange);
            if (onExchange)
                onExchange(exchange);
        });
        // A runner that does not start is reported to the caller as a lost line, without the
        // message below.
        if (!runner.start(job))
            return SensorJobRunner::Outcome::LineLost;
        // The job may already have finished inside start(). quit() has no effect on a loop that is
        // not yet running, so entering exec() then would wait forever; the stored outcome tells
        // the two cases apart.
        if (!outcome)
            loop.exec();
        if (*outcome == SensorJobRunner::Outcome::LineLost)
            tell(QStringLiteral("The port %1 was lost.").arg(m_command.port));
        return *outcome;
    }

private:
    // The session log judges the exchange as it judges the window's, from its request and reply.
    void logExchange(const Exchange &exchange)
    {
        // Replays the completed exchange to the monitor as a request and then a receive event,
        // each with the time it really had and not the time of logging. An empty reply produces no
        // receive event, so the request stays unanswered in the monitor.
        if (!m_log.isActive())
            return;
        m_monitor.requestWritten(exchange.kind, exchange.request, {}, exchange.sentAt);
        if (!exchange.reply.empty())
            m_monitor.serialEvent(ReceiveEvent, exchange.reply, exchange.replyAt());
    }

    // Members are built in this order and destroyed in reverse: the link folder has to exist
    // before the line and stay until the line is gone, and the same holds for the boxes and the
    // monitor with regard to the log.
    const ToolCommand &m_command;
    QTemporaryDir m_links;
    OwnLine m_line;
    ConsoleMessageBoxes m_boxes;
    ExchangeMonitor m_monitor;
    SessionLog m_log;
};

// ----- read

int readCommand(const ToolCommand &command, Session &session)
{
    // The readings are printed even when the line was lost on the way; the status is kDone only if
    // the run reached its end and every address gave a value. In CSV both value columns are
    // written for each address, with the ppm cell empty where a failure is given.
    ReadingRound round(command.addresses);
    const bool ran = session.run(round) == SensorJobRunner::Outcome::Done;
    QJsonArray readings;
    QString text = command.format == OutputFormat::csv ? csvLine({"address", "co2_ppm", "failure"}) : QString();
    for (const AddressReading &reading : round.readings()) {
        const QString ppm = reading.ppm ? QString::number(*reading.ppm) : QString();
        QJsonObject object{{"address", reading.address}};
        if (reading.ppm)
            object["co2Ppm"] = *reading.ppm;
        else
            object["failure"] = fromUtf8(reading.failure);
        readings.append(object);
        if (command.format == OutputFormat::csv)
            text += csvLine({QString::number(reading.address), ppm, fromUtf8(reading.failure)});
        else
            text += QStringLiteral("%1: %2\n")
                        .arg(reading.address)
                        .arg(reading.ppm ? ppm + QStringLiteral(" ppm") : fromUtf8(reading.failure));
    }
    // The text was built along the way for JSON too, and is dropped here: exactly one of the two
    // forms is printed.
    if (command.format == OutputFormat::json)
        printJson({{"port", command.port}, {"baud", command.baud}, {"readings", readings}});
    else
        printResult(text);
    return ran && round.allRead() ? kDone : kFailed;
}

// ----- survey

int surveyCommand(const ToolCommand &command, const QString &settingsFolder)
{
    SurveySettings settings;
    settings.baud = command.baud;
    settings.firstAddress = command.firstAddress;
    settings.lastAddress = command.lastAddress;
    settings.probesPerAddress = command.probes;
    // The settings have to be ones surveyPlan accepts, since std::get throws if the variant holds
    // anything but a SurveyPlan. The plan is read once for the time estimate and only then moved
    // into start().
    auto plan = surveyPlan(settings);
    // Declared before the survey, so that a device link made in it is still there until the survey
    // has let go of the port.
    QTemporaryDir links;
    BusSurvey survey(portFacility(command.port, settingsFolder, links));
    // Adding 999 rounds the milliseconds up to whole seconds: 12000 ms shows as 12 s and 12001 ms
    // as 13 s, so the stated limit is not too low.
    tell(QStringLiteral("Surveying addresses %1 to %2, at most %3 s.")
             .arg(command.firstAddress)
             .arg(command.lastAddress)
             .arg((std::get<SurveyPlan>(plan).worstCaseMs() + 999) / 1000));
    std::optional<BusSurvey::Outcome> outcome;
    QEventLoop loop;
    QObject::connect(&survey, &BusSurvey::finished, &loop, [&](BusSurvey::Outcome ended) {
        outcome = ended;
        loop.quit();
    });
    int lastShown = -1;
    // Reports only addresses divisible by ten, and once for a run of signals about the same
    // address: three probes of address 20 give one line.
    QObject::connect(&survey, &BusSurvey::progressed, &loop, [&](int, int, int address) {
        if (address != lastShown && address % 10 == 0)
            tell(QStringLiteral("address %1").arg(address));
        lastShown = address;
    });
    if (!survey.start(std::get<SurveyPlan>(std::move(plan)))) {
        tell(QStringLiteral("Cannot open the port %1.").arg(command.port));
        return kFailed;
    }
    // As in Session::run, the survey may have finished before the loop is entered.
    if (!outcome)
        loop.exec();
    QJsonArray rows;
    QString text = command.format == OutputFormat::csv ? fromUtf8(surveyCsvHeader()) : QString();
    for (const SurveyRow &row : survey.rows()) {
        const QString deviceText = row.deviceText ? decodeDeviceText(*row.deviceText) : QString();
        // CSV rows are complete at this point, silent addresses included. JSON lists silent
        // addresses too; only the plain text leaves them out, so that a sweep over 247 addresses
        // shows just those where something was heard.
        if (command.format == OutputFormat::csv) {
            text += fromUtf8(surveyCsvRow(row, deviceText.toStdString()));
            continue;
        }
        QJsonObject object{{"address", row.address},
                           {"state", fromUtf8(std::string(addressStateText(row.state)))},
                           {"errorRate", fromUtf8(errorRateCell(row))}};
        if (row.reading)
            object["co2Ppm"] = *row.reading;
        // The count is divided by 1000 to give milliseconds with their fraction: a count of 12345
        // becomes 12.345. Without a median the key is absent, not zero.
        if (row.medianResponse)
            object["medianResponseMs"] = double(row.medianResponse->count()) / 1000.0;
        rows.append(object);
        if (row.state != AddressState::silent)
            text += QStringLiteral("%1: %2%3\n")
                        .arg(row.address)
                        .arg(fromUtf8(std::string(addressStateText(row.state))))
                        .arg(row.reading ? QStringLiteral(" %1 ppm").arg(*row.reading) : QString());
    }
    if (command.format == OutputFormat::json)
        printJson({{"port", command.port}, {"baud", command.baud}, {"rows", rows}});
    else
        printResult(text);
    return *outcome == BusSurvey::Outcome::Done ? kDone : kFailed;
}

// ----- snapshot

bool recordComplete(const SensorRecord &record)
{
    return record.failure.empty();
}

// One line for each sensor, with a dash for every value not read, so that the fields keep their
// places; a failure text follows at the end.
QString recordText(const SensorRecord &record)
{
    QStringList fields{QString::number(record.address)};
    fields << (record.deviceText ? decodeDeviceText(*record.deviceText) : QStringLiteral("-"));
    for (int row = 0; row < kParameterRows; ++row) {
        const auto &value = record.parameters[std::size_t(row)];
        fields << fromUtf8(std::string(parameterName(row))) + QLatin1Char('=')
                + (value ? fromUtf8(*value) : QStringLiteral("-"));
    }
    if (!record.failure.empty())
        fields << fromUtf8(record.failure);
    return fields.join(QStringLiteral("  ")) + QLatin1Char('\n');
}

// Reads the given addresses over an open session. A run cut short gives nothing at all, while a
// sensor that failed within a finished run stays in the records with its failure text, for the
// caller to judge.
std::optional<Snapshot> readSnapshot(const ToolCommand &command, Session &session,
                                     const std::vector<std::uint8_t> &addresses)
{
    SnapshotReading reading(addresses);
    const auto shown = [&](const Exchange &) {
        // Progress appears at request counts 4, 8, 12 and so on, and not at all for a single
        // sensor.
        if (reading.requestsDone() % 4 == 0 && addresses.size() > 1)
            tell(QStringLiteral("%1 of %2 sensors read").arg(reading.records().size()).arg(addresses.size()));
    };
    if (session.run(reading, shown) != SensorJobRunner::Outcome::Done)
        return std::nullopt;
    // The time is turned from local time into one with a fixed UTC offset, so that it carries its
    // own offset and does not depend on the time zone of the computer that later reads it.
    const QDateTime now = QDateTime::currentDateTime();
    return Snapshot{command.site, command.port, command.baud, now.toOffsetFromUtc(now.offsetFromUtc()),
                    reading.records()};
}

int snapshotCommand(const ToolCommand &command, Session &session)
{
    // The file is written before anything is printed, and also when some sensors failed: the
    // incomplete records are kept and only the exit status tells of them.
    const std::optional<Snapshot> snapshot = readSnapshot(command, session, command.addresses);
    if (!snapshot)
        return kFailed;
    if (!saveSnapshot(command.output, *snapshot)) {
        tell(QString::fromUtf8(text::kCannotWriteFile).arg(command.output));
        return kFailed;
    }
    if (command.format == OutputFormat::json) {
        printJson(snapshotObject(*snapshot));
    } else {
        QString text;
        for (const SensorRecord &record : snapshot->records)
            text += recordText(record);
        printResult(text);
    }
    return std::ranges::all_of(snapshot->records, recordComplete) ? kDone : kFailed;
}

// ----- compare

std::optional<Snapshot> loadOrTell(const QString &path)
{
    std::optional<Snapshot> snapshot = loadSnapshot(path);
    if (!snapshot)
        tell(QStringLiteral("%1 is no snapshot (or cannot be read).").arg(path));
    return snapshot;
}

// One file is compared with the sensors as they are now, two files with each other. The caller
// must give at least one, as front() is taken unchecked.
int compareCommand(const ToolCommand &command, const QString &settingsFolder)
{
    const std::optional<Snapshot> before = loadOrTell(command.files.front());
    if (!before)
        return kBadUsage;
    std::optional<Snapshot> after;
    if (command.files.size() == 2) {
        after = loadOrTell(command.files.back());
        if (!after)
            return kBadUsage;
    } else {
        // Only the addresses recorded in the first file are read, so sensors added to the bus
        // since then do not appear. The session ends with this block, which frees the port before
        // the comparison.
        Session session(command, settingsFolder);
        if (!session.open())
            return kFailed;
        std::vector<std::uint8_t> addresses;
        for (const SensorRecord &record : before->records)
            addresses.push_back(record.address);
        after = readSnapshot(command, session, addresses);
        if (!after)
            return kFailed;
    }
    const std::vector<FieldDifference> differences = compareRecords(before->records, after->records);
    QJsonArray list;
    QString text = command.format == OutputFormat::csv ? csvLine({"address", "field", "before", "after"}) : QString();
    for (const FieldDifference &difference : differences) {
        const QString field = fieldName(difference), old = fieldValue(*before, difference),
                      now = fieldValue(*after, difference);
        list.append(QJsonObject{{"address", difference.address}, {"field", field}, {"before", old}, {"after", now}});
        // The last three texts are put in by one arg() call, which replaces all its markers in a
        // single pass; in a chain of calls, a value containing something like %4 would itself be
        // filled in.
        if (command.format == OutputFormat::csv)
            text += csvLine({QString::number(difference.address), field, old, now});
        else
            text += QStringLiteral("%1: %2: %3 -> %4\n").arg(difference.address).arg(field, old, now);
    }
    if (command.format == OutputFormat::text && differences.empty())
        text = QStringLiteral("No differences.\n");
    if (command.format == OutputFormat::json)
        printJson({{"differences", list}});
    else
        printResult(text);
    // Differences do not change the exit status. It is kFailed only when a sensor read live was
    // incomplete; with two files the records are not judged.
    const bool readAll = std::ranges::all_of(after->records, recordComplete);
    return command.files.size() == 2 || readAll ? kDone : kFailed;
}

// ----- apply

int applyCommand(const ToolCommand &command, const QString &settingsFolder)
{
    const std::optional<Snapshot> snapshot = loadOrTell(command.source);
    if (!snapshot)
        return kBadUsage;
    // With --from-address the first record of that address is taken. Without it a record matches
    // only if the snapshot holds exactly one, so a choice among several sensors is never made
    // silently.
    const auto source = std::ranges::find_if(snapshot->records, [&](const SensorRecord &record) {
        return command.sourceAddress ? record.address == *command.sourceAddress : snapshot->records.size() == 1;
    });
    if (source == snapshot->records.end()) {
        tell(QStringLiteral("Name the snapshot's sensor to take the values from with --from-address."));
        return kBadUsage;
    }
    std::vector<ParameterValue> values;
    // The rows index the record's parameters directly and must lie within them. One missing value
    // refuses the whole command, so no sensor gets only part of the requested set.
    for (const int row : command.parameterRows) {
        const auto &value = source->parameters[std::size_t(row)];
        if (!value) {
            tell(QStringLiteral("The snapshot holds no %1 of address %2.")
                     .arg(fromUtf8(std::string(parameterName(row))))
                     .arg(source->address));
            return kBadUsage;
        }
        values.push_back({row, *value});
    }
    // Planning comes before the question and the port, so refused values are reported without
    // either. The accepted job stays inside this variant, and the reference taken below points
    // into it.
    auto planned = ParameterApply::plan(command.addresses, values);
    if (const auto *refusal = std::get_if<Refusal>(&planned)) {
        tell(fromUtf8(refusal->message));
        return kBadUsage;
    }
    QStringList shown;
    for (const ParameterValue &value : values)
        shown << fromUtf8(std::string(parameterName(value.row))) + QStringLiteral(" = ") + fromUtf8(value.text);
    tell(QStringLiteral("Writing %1 to the addresses %2.")
             .arg(shown.join(QStringLiteral(", ")), addressesText(command.addresses)));
    if (!command.confirmed) {
        tell(QStringLiteral("Write? Type yes to write, anything else to stop:"));
        // Blanks around the answer and its case are ignored, so " YES " counts. The end of the
        // input counts as a refusal, which means a script without --yes writes nothing.
        const std::optional<QString> answer = readConsoleLine();
        if (!answer || answer->trimmed().compare(QStringLiteral("yes"), Qt::CaseInsensitive) != 0) {
            tell(QStringLiteral("Nothing written."));
            return kFailed;
        }
    }
    Session session(command, settingsFolder);
    if (!session.open())
        return kFailed;
    ParameterApply &apply = std::get<ParameterApply>(planned);
    const std::size_t total = command.addresses.size() * values.size();
    std::size_t shownDone = 0;
    // Two requests are counted for each value, so progress is told at even counts only: with 2
    // addresses and 3 values, the sixth request gives "3 of 6 values done". shownDone is updated
    // within the call and suppresses a repeat when an exchange leaves the count where it was.
    const auto progress = [&](const Exchange &) {
        const std::size_t done = apply.requestsDone() / 2;
        if (total > 1 && done != shownDone && apply.requestsDone() % 2 == 0)
            tell(QStringLiteral("%1 of %2 values done").arg(shownDone = done).arg(total));
    };
    const bool ran = session.run(apply, progress) == SensorJobRunner::Outcome::Done;

    QJsonArray results;
    QString text = command.format == OutputFormat::csv
        ? csvLine({"address", "parameter", "value", "written", "read_back", "result", "reason"})
        : QString();
    for (const ApplyResult &result : apply.results()) {
        const QString name = fromUtf8(std::string(parameterName(result.value.row)));
        // Only a value that was read back counts as applied; every other state is shown as failed,
        // with its reason, even if the write itself went through. The written column keeps the two
        // apart.
        const bool ok = result.state == ApplyState::readBack;
        const QString outcome = ok ? QStringLiteral("read back") : QStringLiteral("failed");
        results.append(QJsonObject{{"address", result.address},
                                   {"parameter", name},
                                   {"value", fromUtf8(result.value.text)},
                                   {"written", result.written},
                                   {"readBack", fromUtf8(result.readBack)},
                                   {"result", ok ? "readBack" : "failed"},
                                   {"reason", fromUtf8(result.reason)}});
        if (command.format == OutputFormat::csv)
            text += csvLine({QString::number(result.address), name, fromUtf8(result.value.text),
                             result.written ? QStringLiteral("yes") : QStringLiteral("no"), fromUtf8(result.readBack),
                             outcome, fromUtf8(result.reason)});
        else
            text += QStringLiteral("%1: %2 = %3: %4%5\n")
                        .arg(result.address)
                        .arg(name, fromUtf8(result.value.text), outcome,
                             ok ? QString() : QStringLiteral(": ") + fromUtf8(result.reason));
    }
    if (command.format == OutputFormat::json)
        printJson({{"results", results}});
    else
        printResult(text);
    return ran && apply.allApplied() ? kDone : kFailed;
}

// ----- address

// The outcome's name in JSON, which stays when the shown texts change.
QString outcomeKey(AddressOutcome outcome)
{
    switch (outcome) {
    case AddressOutcome::done: return QStringLiteral("done");
    case AddressOutcome::refused: return QStringLiteral("refused");
    case AddressOutcome::failed: return QStringLiteral("failed");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so that
    // compilers can warn when an outcome is added and not named here.
    return {};
}

// The plan comes from the CSV file if one is named, otherwise from --start and --count. Either way
// the reason for a refusal has been told when nothing is returned.
std::optional<AddressPlan> planOf(const ToolCommand &command)
{
    if (command.plan.isEmpty()) {
        auto plan = addressPlanFrom(command.start, command.count);
        if (const auto *refusal = std::get_if<Refusal>(&plan)) {
            tell(fromUtf8(refusal->message));
            return std::nullopt;
        }
        return std::get<AddressPlan>(std::move(plan));
    }
    auto plan = loadAddressPlan(command.plan);
    if (const auto *message = std::get_if<QString>(&plan)) {
        tell(*message);
        return std::nullopt;
    }
    return std::get<AddressPlan>(std::move(plan));
}

int addressCommand(const ToolCommand &command, const QString &settingsFolder)
{
    std::optional<AddressPlan> plan = planOf(command);
    if (!plan)
        return kBadUsage;
    // The record of an earlier run makes the command resumable: addresses it lists as done are
    // taken out of the plan. A file that cannot be opened, as on a first run, counts as nothing
    // done.
    QFile earlier(command.record);
    const std::set<std::uint8_t> done = earlier.open(QIODevice::ReadOnly)
        ? addressesDone(earlier.readAll().toStdString())
        : std::set<std::uint8_t>{};
    std::erase_if(*plan, [&](const AddressTarget &target) { return done.contains(target.address); });
    if (!done.empty())
        tell(QStringLiteral("%1 addresses of the plan are done already (%2).").arg(done.size()).arg(command.record));

    Session session(command, settingsFolder);
    if (!session.open())
        return kFailed;
    if (command.format == OutputFormat::csv)
        printResult(fromUtf8(addressLogHeader()));
    // Holds the result of the latest attempt, which decides the exit status: a failure followed by
    // a success on the same row ends as done, a failure followed by q does not. An empty plan is
    // done as well.
    bool lastDone = true;
    // Starts with the addresses of the earlier record and grows with each success, so every
    // assignment is told of all addresses handed out so far.
    std::set<std::uint8_t> given = done;
    // There is no increment in the loop header. The index moves only after a success, so after a
    // refusal the same address is offered again for the next sensor.
    for (std::size_t index = 0; index < plan->size();) {
        const AddressTarget &target = (*plan)[index];
        tell(QStringLiteral("Connect the next sensor alone (address %1%2), then press Enter; q ends:")
                 .arg(target.address)
                 .arg(target.label.empty() ? QString() : QStringLiteral(", ") + fromUtf8(target.label)));
        const std::optional<QString> answer = readConsoleLine();
        if (!answer || answer->trimmed() == QLatin1String("q"))
            break;
        AddressAssignment assignment(target, static_cast<std::uint8_t>(command.defaultAddress), given);
        if (session.run(assignment) != SensorJobRunner::Outcome::Done)
            return kFailed;
        const AddressLogRow row = addressLogRowOf(assignment);
        // A row that cannot be recorded is only reported: the sensor has already been dealt with,
        // and the loop goes on.
        if (!appendAddressLogRow(command.record, row))
            tell(QString::fromUtf8(text::kCannotWriteFile).arg(command.record));
        lastDone = assignment.outcome() == AddressOutcome::done;
        // Each sensor gives one compact object on a line of its own as soon as it is finished, so
        // the output is a series of JSON documents and not one array.
        if (command.format == OutputFormat::json)
            printResult(QString::fromUtf8(QJsonDocument(QJsonObject{{"target", target.address},
                                                                    {"label", fromUtf8(target.label)},
                                                                    {"present", assignment.present()},
                                                                    {"deviceText", fromUtf8(row.deviceText)},
                                                                    {"result", outcomeKey(assignment.outcome())},
                                                                    {"reason", fromUtf8(row.reason)}})
                                              .toJson(QJsonDocument::Compact))
                        + QLatin1Char('\n'));
        else if (command.format == OutputFormat::csv)
            printResult(fromUtf8(addressLogRow(row)));
        else
            printResult(lastDone ? QStringLiteral("%1 -> %2: done, %3\n")
                                       .arg(assignment.present())
                                       .arg(target.address)
                                       .arg(fromUtf8(row.deviceText))
                                 : QStringLiteral("%1: %2\n").arg(target.address).arg(fromUtf8(row.reason)));
        if (lastDone) {
            given.insert(target.address);
            ++index; // a sensor refused or failed keeps the plan at its row
        }
    }
    return lastDone ? kDone : kFailed;
}

} // namespace

// Survey, compare, apply and address open the port themselves, after their own checks or not at
// all. The other two share the session opened here. Names are not checked: anything not listed
// runs as a snapshot.
int runToolCommand(const ToolCommand &command, const QString &settingsFolder)
{
    const QString &name = command.name;
    if (name == QLatin1String("survey"))
        return surveyCommand(command, settingsFolder);
    if (name == QLatin1String("compare"))
        return compareCommand(command, settingsFolder);
    if (name == QLatin1String("apply"))
        return applyCommand(command, settingsFolder);
    if (name == QLatin1String("address"))
        return addressCommand(command, settingsFolder);
    Session session(command, settingsFolder);
    if (!session.open())
        return kFailed;
    return name == QLatin1String("read") ? readCommand(command, session) : snapshotCommand(command, session);
}

} // namespace co2
