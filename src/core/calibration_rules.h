#pragma once
// The rules of a calibration session that need no line: the tolerance a reading is judged by, the
// span adjustment's proposal (the range scaling coefficient that brings the reading to the
// reference) with its limits, and the session's verdict.

#include <optional>

namespace co2 {

// ±(absolutePpm + relative × reference).
struct CalibrationTolerance {
    double absolutePpm = 50.0;
    double relative = 0.03;

    double of(double reference) const;
    // Both borders count as within.
    bool holds(double reading, double reference) const;
};

// The range scaling coefficient as its register holds it (× 10000).
struct SpanLimits {
    int lowestRegister = 2000; // 0.2000
    int highestRegister = 50000; // 5.0000
    double maxChange = 0.20; // of the present coefficient, either way
};

enum class SpanRefusal {
    noReading, // the as-found mean is not above 0: nothing to scale by
    outOfRange, // the proposal lies outside lowestRegister..highestRegister
    changeTooLarge, // the proposal moves the coefficient by more than maxChange
};

struct SpanProposal {
    int presentRegister = 0;
    int proposedRegister = 0; // present × reference ÷ as-found, rounded to the register's step
    double change = 0; // proposed ÷ present − 1
    std::optional<SpanRefusal> refusal;
};

SpanProposal proposeSpan(int presentRegister, double reference, double asFound, const SpanLimits &limits);

enum class CalibrationVerdict {
    pass, // the reading judged lies within the tolerance of the reference
    fail, // it does not
    writeFailed, // a register written did not read back as written (or could not be read back)
};

// The reading a session is judged by: as-found for a check, as-left after a change.
CalibrationVerdict judgeReading(double reading, double reference, const CalibrationTolerance &tolerance);

} // namespace co2
