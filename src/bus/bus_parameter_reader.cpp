/*
 * Reads the parameter rows of several device addresses by queueing one request per address and row
 * on a shared line. Replies fill m_parameters by position, and m_waiting counts those outstanding;
 * finished follows the last one, or the loss of the line.
 */
#include "bus/bus_parameter_reader.h"

#include "core/bus_requests.h"

#include <QPointer>

namespace co2 {

BusParameterReader::BusParameterReader(RequestLine &line, QObject *parent) : QObject(parent), m_line(line)
{
    connect(&m_line, &RequestLine::lost, this, [this] {
        if (m_waiting > 0) {
            m_waiting = 0;
            emit finished();
        }
    });
}

bool BusParameterReader::start(const std::vector<std::uint8_t> &addresses)
{
    m_parameters.assign(addresses.size(), {});
    m_waiting = 0;
    // A callback can be called after this reader is destroyed, so it checks this pointer before
    // touching a member.
    const QPointer<BusParameterReader> self(this);
    for (std::size_t position = 0; position < addresses.size(); ++position)
        for (int row = 0; row < kParameterRows; ++row) {
            const BusRequest request = busParameterRequest(addresses[position], row, m_line.baud());
            ++m_waiting;
            const bool queued = m_line.send({request.kind, request.frame, request.timeoutMs},
                                            [self, position, row](const Exchange &e) {
                                                if (!self)
                                                    return;
                                                if (e.verdict == Verdict::valid)
                                                    if (const auto value = decodeParameter(e.reply, row))
                                                        self->m_parameters[position][std::size_t(row)]
                                                            = QString::fromStdString(*value);
                                                // A failed or undecodable reply counts too, leaving
                                                // its entry as start cleared it.
                                                if (--self->m_waiting == 0)
                                                    emit self->finished();
                                            });
            // One refused request abandons the whole reading, and the caller learns it from the
            // result.
            if (!queued) {
                m_line.cancel();
                m_waiting = 0;
                return false;
            }
        }
    // With no addresses, finished is emitted before start returns, so connect to it beforehand.
    if (m_waiting == 0)
        emit finished();
    return true;
}

} // namespace co2
