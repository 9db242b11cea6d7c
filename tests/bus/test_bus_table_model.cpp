// The bus table's rows as the view shows them: numbers sorted as numbers (empty cells first), the
// silent rows standing out across the row, the label the only cell a user edits.

#include "bus/bus_table_model.h"
#include "core/bus_requests.h"
#include "scripted_line.h"

#include <QBrush>
#include <QSortFilterProxyModel>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// The measurement query's exchange of address, answered with ppm (nothing: unanswered).
Exchange measured(std::uint8_t address, std::optional<int> ppm)
{
    // std::get throws if the request was refused, so address must be one that
    // busMeasurementRequest accepts.
    const BusRequest request = std::get<BusRequest>(busMeasurementRequest(address, {}, 19200));
    Exchange exchange;
    exchange.kind = request.kind;
    exchange.request = request.frame;
    // Without ppm the reply stays empty and the verdict is set by hand below, so judgeReply is
    // called only with a reply to judge.
    if (ppm) {
        exchange.reply = readReply(address, 3, {*ppm});
        exchange.responseTime = std::chrono::milliseconds(10);
    }
    exchange.verdict = ppm ? judgeReply(request.frame, exchange.reply) : Verdict::unanswered;
    return exchange;
}

// Reads whichever model it is given: through the proxy the rows come in sorted order, and a cell
// without a value becomes an empty string.
QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        cells << model.index(row, column).data().toString();
    return cells;
}

} // namespace

class TestBusTableModel : public QObject {
    Q_OBJECT
private slots:
    void sortsNumbersAsNumbers()
    {
        BusTableModel model([] { return 1000; });
        // Neither addresses nor labels arrive in order, so a sort that does nothing fails the
        // checks below.
        model.setAddresses({{3, "b"}, {12, "a"}, {7, "c"}});
        model.record(3, measured(3, 950));
        model.record(12, measured(12, 1200));
        model.record(7, measured(7, std::nullopt));
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(&model);
        // The proxy compares by display text unless told otherwise, and as text "12" comes before
        // "3".
        sorted.setSortRole(BusTableModel::kSortRole);
        sorted.sort(BusTableModel::address);
        QCOMPARE(column(sorted, BusTableModel::address), (QStringList{"3", "7", "12"}));
        // As text "950" would lead "1200" here. The unanswered row's empty cell counts as
        // smallest, so it comes last when descending.
        sorted.sort(BusTableModel::co2, Qt::DescendingOrder);
        QCOMPARE(column(sorted, BusTableModel::co2), (QStringList{"1200", "950", ""}));
        sorted.sort(BusTableModel::label);
        QCOMPARE(column(sorted, BusTableModel::label), (QStringList{"a", "b", "c"}));
    }

    void aSilentRowStandsOut()
    {
        BusTableModel model([] { return 1000; });
        model.setAddresses({{3, ""}, {5, ""}});
        model.setSilentRounds(2);
        model.record(3, measured(3, 400));
        model.record(5, measured(5, std::nullopt));
        // A row without a background yields a default QBrush, whose style is Qt::NoBrush, so a
        // missing value reads as false.
        const auto background = [&model](int row, int column) {
            return model.index(row, column).data(Qt::BackgroundRole).value<QBrush>().style() != Qt::NoBrush;
        };
        QVERIFY(!background(1, BusTableModel::co2)); // one round without a reading: not yet
        // The second unanswered round in a row reaches the limit of 2 set above. Row 0 was
        // answered and keeps its plain cells.
        model.record(5, measured(5, std::nullopt));
        QVERIFY(background(1, BusTableModel::co2));
        QVERIFY(background(1, BusTableModel::label));
        QVERIFY(!background(0, BusTableModel::co2));
        QVERIFY(background(0, BusTableModel::status)); // the status colour of every row
        QCOMPARE(model.text(1, BusTableModel::status), QStringLiteral("无应答"));
    }

    void onlyTheLabelIsEdited()
    {
        BusTableModel model([] { return 1000; });
        model.setAddresses({{3, ""}});
        QVERIFY(model.flags(model.index(0, BusTableModel::label)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, BusTableModel::address)) & Qt::ItemIsEditable));
        // The edit must reach the row itself, not only the displayed text, so the label is read
        // back from the row.
        QVERIFY(model.setData(model.index(0, BusTableModel::label), QStringLiteral("Lab 2")));
        QCOMPARE(model.row(0).label(), std::string("Lab 2"));
        // A refused edit must also leave the address at 3.
        QVERIFY(!model.setData(model.index(0, BusTableModel::address), QStringLiteral("9")));
        QCOMPARE(model.row(0).address(), 3);
    }
};

QTEST_MAIN(TestBusTableModel)
#include "test_bus_table_model.moc"
