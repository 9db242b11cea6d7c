/*
 * Computes the tolerance around a reference, judges readings by it, and proposes a span
 * coefficient checked against its limits.
 */
#include "core/calibration_rules.h"

#include <cmath>

namespace co2 {

namespace {

// A change computed exactly at the limit may come out a rounding step above it.
constexpr double kChangeTolerance = 1e-9;

} // namespace

double CalibrationTolerance::of(double reference) const
{
    // With the defaults, a reference of 1000 allows 50 + 0.03 × 1000 = 80, so 920 to 1080 passes.
    return absolutePpm + relative * std::abs(reference);
}

bool CalibrationTolerance::holds(double reading, double reference) const
{
    return std::abs(reading - reference) <= of(reference) * (1 + kChangeTolerance);
}

SpanProposal proposeSpan(int presentRegister, double reference, double asFound, const SpanLimits &limits)
{
    SpanProposal proposal;
    proposal.presentRegister = presentRegister;
    // Written as a negation so that a NaN mean is refused too; it also keeps both divisions below
    // from dividing by zero.
    if (!(asFound > 0) || presentRegister <= 0) {
        proposal.refusal = SpanRefusal::noReading;
        return proposal;
    }
    proposal.proposedRegister = static_cast<int>(std::lround(presentRegister * reference / asFound));
    // Taken from the rounded register: 10000 × 1000 / 950 gives 10526, a change of 0.0526. A
    // refused proposal keeps these figures.
    proposal.change = static_cast<double>(proposal.proposedRegister) / presentRegister - 1.0;
    if (proposal.proposedRegister < limits.lowestRegister || proposal.proposedRegister > limits.highestRegister)
        proposal.refusal = SpanRefusal::outOfRange;
    else if (std::abs(proposal.change) > limits.maxChange * (1 + kChangeTolerance))
        proposal.refusal = SpanRefusal::changeTooLarge;
    return proposal;
}

CalibrationVerdict judgeReading(double reading, double reference, const CalibrationTolerance &tolerance)
{
    return tolerance.holds(reading, reference) ? CalibrationVerdict::pass : CalibrationVerdict::fail;
}

} // namespace co2
