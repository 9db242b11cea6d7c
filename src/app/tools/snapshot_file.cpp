/*
 * Turns a snapshot into a JSON document and back, and supplies the texts a comparison shows for a
 * differing field. Saving builds one object per sensor with recordObject, and loading takes each
 * apart again with recordFrom, both using the same parameter keys. A field that was not read is
 * left out of the file, so it comes back as not read. One sensor without a usable address makes
 * the whole load fail.
 */
#include "app/tools/snapshot_file.h"

#include "core/texts.h"
#include "platform/code_page.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

namespace co2 {

namespace {

// The keys of the parameters, which stay when the shown captions change.
constexpr const char *kParameterKeys[kParameterRows] = {"rangeScaling", "zeroCalibration", "displayMinimum"};
// Written into each file and required again by loadSnapshot, so changing it makes existing
// snapshots unreadable.
constexpr char kFormat[] = "co2tool-snapshot";

QJsonObject recordObject(const SensorRecord &record)
{
    QJsonObject object{{"address", record.address}};
    if (record.deviceText) {
        const QByteArray bytes(reinterpret_cast<const char *>(record.deviceText->data()), kDeviceTextLength);
        object["deviceTextBytes"] = QString::fromLatin1(bytes.toHex(' '));
        // For a human reader only: recordFrom restores the text from deviceTextBytes and ignores
        // this key, so editing it has no effect.
        object["deviceText"] = decodeDeviceText(*record.deviceText);
    }
    QJsonObject parameters;
    for (int row = 0; row < kParameterRows; ++row)
        if (const auto &value = record.parameters[std::size_t(row)])
            parameters[kParameterKeys[row]] = QString::fromStdString(*value);
    object["parameters"] = parameters;
    if (!record.failure.empty())
        object["failure"] = QString::fromStdString(record.failure);
    return object;
}

std::optional<SensorRecord> recordFrom(const QJsonObject &object)
{
    // A missing or non-numeric address becomes -1 and is refused below. The range check has to
    // come before the cast, which would turn 256 into address 0.
    const int address = object["address"].toInt(-1);
    if (address < 0 || address > 255)
        return std::nullopt;
    SensorRecord record;
    record.address = static_cast<std::uint8_t>(address);
    // fromHex skips the spaces that recordObject puts between the bytes. Bytes of any other length
    // leave the device text unset and the record is still accepted.
    if (const QByteArray bytes = QByteArray::fromHex(object["deviceTextBytes"].toString().toLatin1());
        bytes.size() == kDeviceTextLength) {
        record.deviceText.emplace();
        std::copy(bytes.begin(), bytes.end(), record.deviceText->begin());
    }
    const QJsonObject parameters = object["parameters"].toObject();
    // Testing for the key keeps a parameter that was read as an empty text apart from one that was
    // not read.
    for (int row = 0; row < kParameterRows; ++row)
        if (parameters.contains(kParameterKeys[row]))
            record.parameters[std::size_t(row)] = parameters[kParameterKeys[row]].toString().toStdString();
    record.failure = object["failure"].toString().toStdString();
    return record;
}

// The pointer leads into the snapshot's own vector, so it holds only while the snapshot lives and
// its records are not changed. With duplicate addresses the first record is found.
const SensorRecord *recordOf(const Snapshot &snapshot, std::uint8_t address)
{
    const auto found = std::ranges::find(snapshot.records, address, &SensorRecord::address);
    return found == snapshot.records.end() ? nullptr : &*found;
}

} // namespace

QJsonObject snapshotObject(const Snapshot &snapshot)
{
    QJsonArray sensors;
    for (const SensorRecord &record : snapshot.records)
        sensors.append(recordObject(record));
    return {{"format", kFormat},     {"site", snapshot.site}, {"taken", snapshot.taken.toString(Qt::ISODateWithMs)},
            {"port", snapshot.port}, {"baud", snapshot.baud}, {"sensors", sensors}};
}

bool saveSnapshot(const QString &path, const Snapshot &snapshot)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write needs no check: QSaveFile remembers a write error and commit then
    // returns false, leaving an existing file at the path as it was.
    file.write(QJsonDocument(snapshotObject(snapshot)).toJson());
    return file.commit();
}

std::optional<Snapshot> loadSnapshot(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject object = document.object();
    // Text that is not JSON gives an empty object, which fails here too because it has no format.
    if (object["format"].toString() != QLatin1String(kFormat) || !object["sensors"].isArray())
        return std::nullopt;
    // The values follow the order of the members in Snapshot. A missing rate becomes 0 and an
    // unreadable time an invalid QDateTime; neither refuses the file.
    Snapshot snapshot{object["site"].toString(),
                      object["port"].toString(),
                      object["baud"].toInt(),
                      QDateTime::fromString(object["taken"].toString(), Qt::ISODateWithMs),
                      {}};
    for (const QJsonValue &value : object["sensors"].toArray()) {
        const auto record = recordFrom(value.toObject());
        if (!record)
            return std::nullopt;
        snapshot.records.push_back(*record);
    }
    return snapshot;
}

QString fieldValue(const Snapshot &snapshot, const FieldDifference &difference)
{
    const QString none = QStringLiteral("-");
    const SensorRecord *record = recordOf(snapshot, difference.address);
    if (!record)
        return none;
    switch (difference.field) {
    // For a sensor at address 12 held by one snapshot only, that side shows "12" and the other "-"
    // from the check above.
    case SnapshotField::presence: return QString::number(record->address);
    case SnapshotField::deviceText: return record->deviceText ? decodeDeviceText(*record->deviceText) : none;
    case SnapshotField::parameter: {
        // The row is used as an index unchecked, so it must lie between 0 and kParameterRows - 1.
        const auto &value = record->parameters[std::size_t(difference.row)];
        return value ? QString::fromStdString(*value) : none;
    }
    }
    return none;
}

QString fieldName(const FieldDifference &difference)
{
    switch (difference.field) {
    case SnapshotField::presence: return QString::fromUtf8(text::kSensorField);
    case SnapshotField::deviceText: return QString::fromUtf8(text::kDeviceInfoLabel);
    case SnapshotField::parameter: return QString::fromUtf8(parameterName(difference.row).data());
    }
    return {};
}

} // namespace co2
