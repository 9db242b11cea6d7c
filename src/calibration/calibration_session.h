#pragma once
// A calibration session on a request line: it reads the device text and the three calibration
// registers, polls the reading and judges its stability by the trend's rule, records as-found
// (only while the rule holds), writes a register with function 6 and reads it back (a mismatch
// ends it as writeFailed), records as-left after the change, and reads the registers again at
// the end. Cancelled before as-left, it writes the old value back only when asked to.

#include "calibration/calibration_record.h"
#include "core/trend_store.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

namespace co2 {

class RequestLine;
struct Exchange;

class CalibrationSession : public QObject {
    Q_OBJECT
public:
    enum class Phase {
        idle,
        starting, // device text and registers being read
        asFound, // polling, as-found not yet recorded
        adjusting, // as-found recorded, a write awaited (span and parameter change)
        writing, // a write and its read-back under way
        asLeft, // written and read back, as-left not yet recorded
        finishing, // the registers being read again
        finished,
    };

    CalibrationSession(RequestLine &line, CalibrationSetup setup, QObject *parent = nullptr);
    ~CalibrationSession() override;

    void start();

    Phase phase() const { return m_phase; }
    const CalibrationRecord &record() const { return m_record; }
    // Of the readings since the start, or since the change once one is written.
    Stability stability() const;
    std::optional<double> lastReading() const { return m_lastReading; }
    bool hasReadings() const { return !m_phaseStore.recent().empty(); }
    bool canRecordAsFound() const { return m_phase == Phase::asFound && stability().stable; }
    bool canRecordAsLeft() const { return m_phase == Phase::asLeft && stability().stable; }
    bool canWrite() const { return m_phase == Phase::adjusting; }
    // A change written and read back whose as-left is not yet recorded: cancel may restore it.
    bool changeUnconfirmed() const { return m_phase == Phase::asLeft; }

    bool recordAsFound();
    bool recordAsLeft();
    // The span adjustment's proposal from the register read at the start and as-found.
    std::optional<SpanProposal> spanProposal() const;
    // Writes the proposal when it is not refused; false (nothing written) otherwise.
    bool writeSpan();
    // Writes a register by hand (parameter change); false when the value cannot be written.
    bool writeRegister(int row, int value);
    // Ends the session; restore: writes back the value a change replaced (before as-left).
    void cancel(bool restore);

signals:
    void changed(); // a reading came or the phase changed
    void finished();

private:
    using Handler = std::function<void(const Exchange &)>;
    void send(std::int16_t kind, const std::array<std::uint8_t, 6> &head, int replyBytes, Handler handler);
    void readRegister(int row, std::function<void(std::optional<int>)> done);
    void readAllRegisters(CalibrationRegisterValues *into, std::function<void()> done);
    void poll();
    void tookReading(const Exchange &exchange);
    void write(int row, int value, bool restore, std::function<void(bool confirmed)> done);
    std::optional<RecordedReading> recordStable();
    void finish(std::optional<CalibrationVerdict> verdict);
    void setPhase(Phase phase);
    double secondsNow() const;
    std::int64_t msNow() const;

    QPointer<RequestLine> m_line;
    CalibrationRecord m_record;
    Phase m_phase = Phase::idle;
    QElapsedTimer m_clock;
    QTimer m_pollTimer;
    bool m_pollOpen = false;
    TrendStore m_phaseStore;
    std::optional<double> m_lastReading;
    // Raised when the session ends, so that replies still queued find nothing to do.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace co2
