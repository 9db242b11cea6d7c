/*
 * Writes a bus survey to a JSON file and reads it back. Each row passes through rowObject on
 * saving and rowFrom on loading, with the address states stored as fixed words from one table that
 * serves both directions. Optional measurements are left out when absent. Loading is all or
 * nothing for the rows: one with an unknown state or an address outside 0 to 255 rejects the whole
 * file.
 */
#include "app/tools/survey_baseline_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>

namespace co2 {

namespace {

// Names that stay when the shown texts change.
constexpr std::array<std::pair<AddressState, const char *>, 5> kStateKeys{{
    {AddressState::normal, "normal"},
    {AddressState::exceptionReplies, "exception"},
    {AddressState::badCrc, "bad-crc"},
    {AddressState::intermittent, "intermittent"},
    {AddressState::silent, "silent"},
}};

// A state without an entry in kStateKeys gives an empty key, which rowFrom refuses, so a new state
// must be added to the table before it is saved.
QString stateKey(AddressState state)
{
    for (const auto &[known, key] : kStateKeys)
        if (known == state)
            return QString::fromLatin1(key);
    return {};
}

std::optional<AddressState> stateFor(const QString &key)
{
    for (const auto &[state, known] : kStateKeys)
        if (key == QLatin1String(known))
            return state;
    return std::nullopt;
}

QJsonObject rowObject(const SurveyRow &row)
{
    QJsonObject object{{"address", row.address},
                       {"state", stateKey(row.state)},
                       {"probes", row.probes},
                       {"failedProbes", row.failedProbes}};
    // Written only when there is one, so a reading of 0 stays distinct from no reading.
    if (row.reading)
        object["reading"] = *row.reading;
    if (row.deviceText)
        object["deviceText"] = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(row.deviceText->data()), kDeviceTextLength).toHex(' '));
    if (!row.label.empty())
        object["label"] = QString::fromStdString(row.label);
    if (row.medianResponse)
        object["medianResponseUs"] = qint64(row.medianResponse->count());
    // The cast picks one of the integer types a JSON value can be built from, whatever type
    // count() returns on the platform.
    if (row.worstResponse)
        object["worstResponseUs"] = qint64(row.worstResponse->count());
    return object;
}

std::optional<SurveyRow> rowFrom(const QJsonObject &object)
{
    const auto state = stateFor(object["state"].toString());
    const int address = object["address"].toInt(-1);
    // State and address are the two values a row cannot do without; missing probe counts simply
    // become 0 below.
    if (!state || address < 0 || address > 255)
        return std::nullopt;
    SurveyRow row;
    row.address = static_cast<std::uint8_t>(address);
    row.state = *state;
    row.probes = object["probes"].toInt();
    row.failedProbes = object["failedProbes"].toInt();
    if (object.contains("reading"))
        row.reading = object["reading"].toInt();
    // Only a text of exactly kDeviceTextLength bytes is taken over; otherwise the row loads
    // without one.
    if (const QByteArray text = QByteArray::fromHex(object["deviceText"].toString().toLatin1());
        text.size() == kDeviceTextLength) {
        row.deviceText.emplace();
        std::copy(text.begin(), text.end(), row.deviceText->begin());
    }
    row.label = object["label"].toString().toStdString();
    // The number counts microseconds, so 1500 means 1.5 ms. toInteger reads it as 64 bits, where
    // toInt would give 0 for a value beyond the int range.
    if (object.contains("medianResponseUs"))
        row.medianResponse = std::chrono::microseconds(object["medianResponseUs"].toInteger());
    if (object.contains("worstResponseUs"))
        row.worstResponse = std::chrono::microseconds(object["worstResponseUs"].toInteger());
    return row;
}

} // namespace

bool saveSurveyRecord(const QString &path, const SurveyRecord &record)
{
    QJsonArray rows;
    for (const SurveyRow &row : record.rows)
        rows.append(rowObject(row));
    // Qt::ISODate keeps whole seconds, so a date saved at 10:15:30.250 loads as 10:15:30.
    // loadSurveyRecord must parse with the same format.
    const QJsonObject survey{{"site", record.site}, {"technician", record.technician},           {"port", record.port},
                             {"baud", record.baud}, {"date", record.date.toString(Qt::ISODate)}, {"rows", rows}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(survey).toJson());
    // The file appears under its name only here; after a failed write commit returns false and an
    // earlier baseline stays in place.
    return file.commit();
}

std::optional<SurveyRecord> loadSurveyRecord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // A rows array is all that marks a survey, as the file carries no format name. An empty array
    // is accepted and gives a record without rows.
    if (!document.isObject() || !document.object()["rows"].isArray())
        return std::nullopt;
    const QJsonObject survey = document.object();
    // Positional, in the order of the members of SurveyRecord; absent texts become empty and
    // absent numbers 0.
    SurveyRecord record{survey["site"].toString(),
                        survey["technician"].toString(),
                        survey["port"].toInt(),
                        survey["baud"].toInt(),
                        QDateTime::fromString(survey["date"].toString(), Qt::ISODate),
                        {}};
    for (const QJsonValue &value : survey["rows"].toArray()) {
        // An entry that is not an object turns into an empty one, which has no state and therefore
        // ends the load.
        const auto row = rowFrom(value.toObject());
        if (!row)
            return std::nullopt;
        record.rows.push_back(*row);
    }
    return record;
}

} // namespace co2
