#pragma once
// A configuration snapshot kept as a file: a JSON document with the site, the date and time it was
// taken, the line (port, rate) and per sensor its address, device text (its bytes, and the text as
// the code page shows it, for a reader) and the three parameters in their rows' forms, written
// through QSaveFile (all or nothing).

#include "core/sensor_snapshot.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace co2 {

struct Snapshot {
    QString site, port;
    std::int32_t baud = 0;
    QDateTime taken;
    std::vector<SensorRecord> records;
};

QJsonObject snapshotObject(const Snapshot &snapshot);
// false when the file cannot be written.
bool saveSnapshot(const QString &path, const Snapshot &snapshot);
// Nothing when the file cannot be read or is no snapshot.
std::optional<Snapshot> loadSnapshot(const QString &path);

// The field's value in a record as the comparison shows it: the device text decoded, a
// parameter's text; "-" for a field not read, or a sensor the snapshot does not hold.
QString fieldValue(const Snapshot &snapshot, const FieldDifference &difference);
// "设备信息", the parameter's caption, or "传感器" for the sensor itself.
QString fieldName(const FieldDifference &difference);

} // namespace co2
