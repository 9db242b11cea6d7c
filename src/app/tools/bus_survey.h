#pragma once
// Runs a bus survey on a serial facility of its own: one probe at a time, each until its reply is
// complete and the line quiet after it, or its time out ends, every reply judged (address, function, CRC) before it
// counts; then the second pass over the addresses that answered but not cleanly. The facility is open only while the
// survey runs.

#include "app/link/own_line.h"
#include "core/survey_result.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace co2 {

class SerialFacility;

class BusSurvey : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Cancelled, PortLost };

    explicit BusSurvey(std::unique_ptr<SerialFacility> port, QObject *parent = nullptr);

    // Opens the port and sends the first probe; false when the port cannot be opened.
    bool start(SurveyPlan plan);
    // Stops at once: the probe under way gets no more time.
    void cancel();
    bool isRunning() const { return m_pass.has_value(); }

    // One row per address of the last survey (of those probed before it stopped).
    const std::vector<SurveyRow> &rows() const { return m_rows; }
    int firstPassTimeoutMs() const { return m_firstPassTimeoutMs; }

signals:
    // probesTotal grows when the second pass is added.
    void progressed(int probesDone, int probesTotal, int address);
    void finished(co2::BusSurvey::Outcome outcome);

private:
    void sendProbe();
    void takeProbe(const Exchange &exchange);
    void startSecondPass();
    void finish(Outcome outcome);

    OwnLine m_line;
    std::optional<SurveyPlan> m_pass;
    bool m_secondPass = false;
    std::size_t m_index = 0;
    int m_done = 0, m_total = 0;
    int m_firstPassTimeoutMs = 0;
    std::vector<std::vector<Exchange>> m_firstPass, m_secondPassProbes; // by address, in plan order
    std::vector<std::uint8_t> m_firstAddresses;
    std::vector<SurveyRow> m_rows;
};

} // namespace co2
