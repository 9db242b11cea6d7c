#pragma once
// Records each OnComm of a serial facility as its event code and, for receive events, reads
// Input as the reply handler does (unless told not to).

#include "platform/serial_facility.h"

#include <QList>

namespace co2::test {

struct CommEventLog {
    explicit CommEventLog(SerialFacility &facility, bool readInput = true)
    {
        QObject::connect(&facility, &SerialFacility::OnComm, &facility, [this, &facility, readInput] {
            codes << facility.CommEvent();
            if (readInput && facility.CommEvent() == ReceiveEvent)
                inputs << facility.Input();
        });
    }
    QList<int> codes;
    QList<QByteArray> inputs;
};

} // namespace co2::test
