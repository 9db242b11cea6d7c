#pragma once
// Reads the three calibration parameters of every address on a request line, each reply judged
// by the line and decoded only when valid, for the commissioning report.

#include "app/link/request_line.h"
#include "core/parameters.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace co2 {

using BusParameters = std::array<std::optional<QString>, kParameterRows>;

class BusParameterReader : public QObject {
    Q_OBJECT
public:
    explicit BusParameterReader(RequestLine &line, QObject *parent = nullptr);

    // Queues the requests of every address; false when the line refused them.
    bool start(const std::vector<std::uint8_t> &addresses);
    // By address position; a row nothing valid came for stays empty.
    const std::vector<BusParameters> &parameters() const { return m_parameters; }

signals:
    void finished();

private:
    RequestLine &m_line;
    std::vector<BusParameters> m_parameters;
    int m_waiting = 0;
};

} // namespace co2
