/*
 * Turns the rows' histories into table cells and routes each judged exchange to its row. record()
 * updates a row and announces it through dataChanged; the views then ask data(), which gets its
 * words from text() and its order from sortKey(), both worked out from the row at that moment with
 * nothing cached here. Figures that depend on the clock, the span or the limits change without an
 * exchange, so refreshTimes() has to announce them. Positions are the model's own order, not that
 * of a sorted view.
 */
#include "bus/bus_table_model.h"

#include "core/session_log_format.h"
#include "core/texts.h"
#include "platform/code_page.h"

#include <QBrush>
#include <QColor>

namespace co2 {

namespace {

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

const char *statusText(BusRowStatus status)
{
    switch (status) {
    case BusRowStatus::waiting: return text::kWaitingRow;
    case BusRowStatus::answering: return text::kNormalAddress;
    case BusRowStatus::faltering: return text::kIntermittentAddress;
    case BusRowStatus::silent: return text::kSilentAddress;
    }
    return text::kWaitingRow;
}

QColor statusColour(BusRowStatus status)
{
    switch (status) {
    case BusRowStatus::waiting: return QColor(0xd0, 0xd0, 0xd0);
    case BusRowStatus::answering: return QColor(0x9c, 0xe0, 0x9c);
    case BusRowStatus::faltering: return QColor(0xf0, 0xd0, 0x60);
    case BusRowStatus::silent: return QColor(0xf0, 0x80, 0x80);
    }
    return {};
}

// Subtracting valid maps the count columns onto BusCount, so badCrc gives 2. The columns from
// valid to otherBroken must therefore stay adjacent and in the order of BusCount.
constexpr BusCount countOf(BusTableModel::Column column)
{
    return static_cast<BusCount>(column - BusTableModel::valid);
}

} // namespace

BusTableModel::BusTableModel(std::function<std::int64_t()> nowMs, QObject *parent)
    : QAbstractTableModel(parent), m_nowMs(std::move(nowMs))
{
}

BusTableModel::~BusTableModel() = default;

void BusTableModel::setAddresses(const std::vector<std::pair<std::uint8_t, std::string>> &labelled)
{
    beginResetModel();
    // This destroys the old rows, so whoever holds a reference from history() or row() must have
    // let go of it before. Each row sits behind a unique_ptr, which keeps its address fixed while
    // the vector grows.
    m_rows.clear();
    for (const auto &[address, label] : labelled)
        m_rows.push_back(std::make_unique<BusRowHistory>(address, label));
    m_misrouted = 0;
    endResetModel();
}

std::optional<std::size_t> BusTableModel::positionOf(std::uint8_t address) const
{
    for (std::size_t position = 0; position < m_rows.size(); ++position)
        if (m_rows[position]->row.address() == address)
            return position;
    return std::nullopt;
}

bool BusTableModel::record(std::uint8_t address, const Exchange &exchange)
{
    const auto position = positionOf(address);
    BusRow *row = position ? &m_rows[*position]->row : nullptr;
    // An address without a row and an exchange the row itself refuses both end as misrouted, and
    // no cell is announced for them. A measurement takes the monotonic time, from which its age is
    // worked out, as well as the wall clock.
    const bool taken = row
        && (exchange.kind == DeviceInformation
                ? row->recordDeviceText(exchange)
                : row->recordMeasurement(exchange, m_nowMs(), millisecondsOf(std::chrono::system_clock::now())));
    if (!taken) {
        ++m_misrouted;
        return false;
    }
    rowChanged(*position);
    return true;
}

void BusTableModel::clearFigures()
{
    for (auto &history : m_rows)
        history->row.clear();
    m_misrouted = 0;
    // An empty table has no last cell to name, as rowCount() - 1 would be -1, hence the check
    // before each such signal.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1));
}

void BusTableModel::setSpan(std::chrono::milliseconds span)
{
    m_span = span;
    refreshTimes();
}

void BusTableModel::setSilentRounds(int rounds)
{
    m_silentRounds = std::max(rounds, 1);
    // All columns are announced, not just status, because a row that becomes silent is tinted
    // across its whole width.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1));
}

void BusTableModel::setLimits(const StabilityLimits &limits)
{
    m_limits = limits;
    refreshTimes();
}

void BusTableModel::refreshTimes()
{
    // The columns from readingAge to slope take in those that move with the clock, the span or the
    // limits. A new column of that kind has to lie between the two, or it would go stale between
    // replies.
    if (!m_rows.empty())
        emit dataChanged(index(0, readingAge), index(rowCount() - 1, slope));
}

void BusTableModel::rowChanged(std::size_t position)
{
    emit dataChanged(index(int(position), 0), index(int(position), columns - 1));
}

int BusTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and a cell has no rows below it.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BusTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns);
}

QString BusTableModel::text(std::size_t position, Column column) const
{
    const BusRow &r = row(position);
    const auto ms = [](std::optional<std::chrono::microseconds> time) {
        return time ? QString::fromStdString(millisecondsText(*time)) : QString();
    };
    switch (column) {
    case label: return QString::fromStdString(r.label());
    case address: return QString::number(r.address());
    case deviceText: return r.deviceText() ? decodeDeviceText(*r.deviceText()) : QString();
    case co2: return r.reading() ? QString::number(*r.reading()) : QString();
    case readingAge:
        // With the clock at 12500 and the last valid reading at 11000 this shows 1.5 seconds.
        return r.lastValidMs() ? QString::number(double(m_nowMs() - *r.lastValidMs()) / 1000.0, 'f', 1) : QString();
    case valid:
    case unanswered:
    case badCrc:
    case exception:
    case otherBroken: return QString::number(r.count(countOf(column)));
    case median: return ms(r.responseTime(0.5));
    case p95: return ms(r.responseTime(0.95));
    case stability:
        // Blank until the trend has had a sample, so a row that has not been measured yet is not
        // called unstable.
        if (r.trend().added() == 0)
            return {};
        return fromUtf8(r.stability(m_limits).stable ? text::kStableShort : text::kNotStable);
    case sigma:
        if (const auto figures = r.statistics(m_nowMs(), m_span))
            return QString::number(figures->standardDeviation, 'f', 1);
        return {};
    case slope:
        if (const auto figures = r.statistics(m_nowMs(), m_span); figures && figures->slopePerMinute)
            return QString::number(*figures->slopePerMinute, 'f', 1);
        return {};
    case status: return fromUtf8(statusText(r.status(m_silentRounds)));
    case columns: break;
    }
    return {};
}

QVariant BusTableModel::sortKey(std::size_t position, Column column) const
{
    const BusRow &r = row(position);
    switch (column) {
    case label:
    case deviceText:
    case stability: return text(position, column);
    case address: return r.address();
    case status: return int(r.status(m_silentRounds));
    default: {
        // Number columns sort by the shown text read back as a number, so 95.0 comes before 120.0,
        // where plain text order would put it after.
        bool number = false;
        const double value = text(position, column).toDouble(&number);
        return number ? QVariant(value) : QVariant(-1.0); // empty cells first
    }
    }
}

QVariant BusTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || std::size_t(index.row()) >= m_rows.size())
        return {};
    const auto position = std::size_t(index.row());
    const auto column = static_cast<Column>(index.column());
    const BusRowStatus rowStatus = row(position).status(m_silentRounds);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(position, column);
    case kSortRole: return sortKey(position, column);
    case Qt::TextAlignmentRole:
        return column == label || column == deviceText ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (column == status)
            return QBrush(statusColour(rowStatus));
        if (rowStatus == BusRowStatus::silent) // stands out across the row
            return QBrush(statusColour(rowStatus).lighter(130));
        return {};
    default: return {};
    }
}

QVariant BusTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // One caption per Column, in the order of the enum. The array size does not catch a caption
    // left out: the last entry would silently be a null pointer.
    static const char *const captions[columns]
        = {text::kLabelColumn,  text::kAddressColumn,    text::kStateColumn,       text::kDeviceTextColumn,
           text::kCo2Column,    text::kReadingAgeColumn, text::kValidColumn,       text::kUnansweredColumn,
           text::kBadCrcColumn, text::kExceptionColumn,  text::kOtherBrokenColumn, text::kMedianColumn,
           text::kP95Column,    text::kStabilityColumn,  text::kSigmaColumn,       text::kSlopeColumn};
    return section >= 0 && section < columns ? fromUtf8(captions[section]) : QVariant();
}

Qt::ItemFlags BusTableModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    return index.column() == label ? flags | Qt::ItemIsEditable : flags;
}

bool BusTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != label || role != Qt::EditRole)
        return false;
    // The row number is used as it comes, so the index must be one of this model's own; a view on
    // a proxy maps it first.
    m_rows[std::size_t(index.row())]->row.setLabel(value.toString().toStdString());
    emit dataChanged(index, index);
    return true;
}

} // namespace co2
