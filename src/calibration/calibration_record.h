#pragma once
// What a calibration session is given and what it found: the certificate is made from this alone.

#include "core/calibration_rules.h"
#include "core/parameters.h"
#include "core/trend_statistics.h"

#include <QDateTime>
#include <QPointF>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace co2 {

enum class CalibrationKind {
    check, // as-found against the reference, nothing changed
    span, // the range scaling coefficient brought to the reference
    parameterChange, // any of the three registers by hand, before and after recorded
};

enum class ReferenceKind { gasCylinder, referenceInstrument };

struct ReferenceStandard {
    ReferenceKind kind = ReferenceKind::gasCylinder;
    QString model, serialNumber, certificateNumber;
    double uncertaintyPpm = 0;
};

// σ within 10 ppm and the slope within ±5 ppm/min for 3 minutes; the spread is not limited.
inline StabilityLimits defaultCalibrationStability()
{
    return {std::numeric_limits<double>::infinity(), 5.0, std::chrono::minutes(3), 10.0};
}

struct CalibrationSetup {
    CalibrationKind kind = CalibrationKind::check;
    std::uint8_t address = 1;
    double referencePpm = 0;
    ReferenceStandard reference;
    std::optional<double> temperatureC, humidityPercent;
    QString technician, site;
    StabilityLimits stability = defaultCalibrationStability();
    CalibrationTolerance tolerance;
    SpanLimits span;
    std::chrono::milliseconds pollInterval{1000};
};

// A reading recorded while the stability rule held: mean ± σ of the stable stretch.
struct RecordedReading {
    double mean = 0, standardDeviation = 0, slopePerMinute = 0;
    std::chrono::milliseconds stableFor{0};
    double fromSeconds = 0, toSeconds = 0; // the stretch on the session's time axis
};

// A register written and read back; restore: the old value written back on cancel.
struct RegisterChange {
    int row = 0;
    int before = 0;
    int written = 0;
    std::optional<int> readBack; // nothing when the read-back got no valid reply
    bool restore = false;

    bool confirmed() const { return readBack == written; }
};

using CalibrationRegisterValues = std::array<std::optional<int>, kParameterRows>;

struct CalibrationRecord {
    CalibrationSetup setup;
    QDateTime startedAt, endedAt;
    QString deviceText; // as the sensor reports it; empty when it did not answer
    CalibrationRegisterValues registersBefore, registersAfter;
    std::optional<RecordedReading> asFound, asLeft;
    std::optional<SpanProposal> proposal;
    std::vector<RegisterChange> changes;
    std::optional<CalibrationVerdict> verdict; // nothing: cancelled or the line lost
    // The readings: seconds since the start, ppm; NaN where a poll got no valid reply.
    std::vector<QPointF> trend;
};

} // namespace co2
