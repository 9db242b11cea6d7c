/*
 * Binds createSerialFacility to QtSerialFacility; the returned unique_ptr is its only owner.
 */
#include "platform/qt_serial_facility.h"

namespace co2 {

std::unique_ptr<SerialFacility> createSerialFacility(const QString &programDir)
{
    return std::make_unique<QtSerialFacility>(programDir);
}

} // namespace co2
