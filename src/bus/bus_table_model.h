#pragma once
// The bus table's rows, one per address, as a table model: the figures of each BusRow, the label
// editable, a sort key for every column, and a status colour (a row silent for the set number of
// rounds shown in it across the whole row).

#include "bus/bus_row_history.h"

#include <QAbstractTableModel>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace co2 {

class BusTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        label,
        address,
        status,
        deviceText,
        co2,
        readingAge,
        valid,
        unanswered,
        badCrc,
        exception,
        otherBroken,
        median,
        p95,
        stability,
        sigma,
        slope,
        columns
    };
    static constexpr int kSortRole = Qt::UserRole;

    // nowMs: the monotonic clock in milliseconds, as the rows' readings are stamped.
    explicit BusTableModel(std::function<std::int64_t()> nowMs, QObject *parent = nullptr);
    ~BusTableModel() override;

    // Replaces the rows (their figures start afresh).
    void setAddresses(const std::vector<std::pair<std::uint8_t, std::string>> &labelled);
    std::size_t size() const { return m_rows.size(); }
    BusRowHistory &history(std::size_t position) { return *m_rows[position]; }
    const BusRow &row(std::size_t position) const { return m_rows[position]->row; }
    // The row of address, nothing when the table has none.
    std::optional<std::size_t> positionOf(std::uint8_t address) const;
    // The exchange of a request sent to address: to that row when the request's own address is
    // the same, else dropped and counted (misrouted()). False when dropped.
    bool record(std::uint8_t address, const Exchange &exchange);
    std::uint64_t misrouted() const { return m_misrouted; }
    void clearFigures();

    void setSpan(std::chrono::milliseconds span);
    std::chrono::milliseconds span() const { return m_span; }
    void setSilentRounds(int rounds);
    int silentRounds() const { return m_silentRounds; }
    const StabilityLimits &limits() const { return m_limits; }
    void setLimits(const StabilityLimits &limits);
    std::int64_t nowMs() const { return m_nowMs(); }
    // The ages and the statistics move with the clock: every row's time columns anew.
    void refreshTimes();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The cell's text as the table shows it (the report and the tests read it too).
    QString text(std::size_t position, Column column) const;

private:
    QVariant sortKey(std::size_t position, Column column) const;
    void rowChanged(std::size_t position);

    std::function<std::int64_t()> m_nowMs;
    std::vector<std::unique_ptr<BusRowHistory>> m_rows;
    std::chrono::milliseconds m_span = std::chrono::minutes(5);
    int m_silentRounds = 3;
    StabilityLimits m_limits;
    std::uint64_t m_misrouted = 0;
};

} // namespace co2
