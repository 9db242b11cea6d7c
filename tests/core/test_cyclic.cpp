/*
 * Checks the rules behind repeated queries: the typed interval, the repair of the data length
 * field and the counter shown as a caption. The interval is judged by its integer part but used
 * rounded, so the two can disagree at the borders. The counter is kept as text, and wrapping it
 * and counting it up are separate steps that a caller has to combine.
 */
#include "core/cyclic.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

namespace {

// The two messages differ only in the lower figure, 100 here and 50 below. The tests compare the
// full text, and that figure is how they tell a refusal for the format from one for the range.
const QString kNotNumeric = QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
const QString kOutOfRange = QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");

} // namespace

class TestCyclic : public QObject {
    Q_OBJECT

private slots:
    void interval_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("interval");

        QTest::newRow("50 accepted") << "50"
                                     << "" << 50;
        QTest::newRow("initial 1000") << "1000"
                                      << "" << 1000;
        // Rounding would give 50, but the check sees the integer part 49 and refuses.
        QTest::newRow("49.9 has integer part 49") << "49.9" << kOutOfRange << 0;
        QTest::newRow("60000.4 accepted as 60000") << "60000.4"
                                                   << "" << 60000;
        // The integer part 60000 passes the check and the value is then rounded, so an accepted
        // interval can be 60001, a number that is refused when typed as such.
        QTest::newRow("60000.6 accepted as 60001") << "60000.6"
                                                   << "" << 60001;
        QTest::newRow("60001 refused") << "60001" << kOutOfRange << 0;
        QTest::newRow("negative refused") << "-100" << kOutOfRange << 0;
        // A half goes to the even neighbour: 51.5 becomes 52, while 50.5 becomes 50.
        QTest::newRow("51.5 rounds to 52") << "51.5"
                                           << "" << 52;
        QTest::newRow("50.5 rounds to 50") << "50.5"
                                           << "" << 50;
        QTest::newRow("empty") << "" << kNotNumeric << 0;
        QTest::newRow("letters") << "abc" << kNotNumeric << 0;
        // Too large for a double, so it does not read as a number and gets the format message, not
        // the range message.
        QTest::newRow("overflowing exponent") << "1e999" << kNotNumeric << 0;
    }
    void interval()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(int, interval);
        const std::variant<Refusal, int> checked = checkInterval(text.toStdString());
        // An empty message marks an accepted row; in refused rows the interval column is only a
        // filler.
        if (message.isEmpty()) {
            QVERIFY(std::holds_alternative<int>(checked));
            QCOMPARE(std::get<int>(checked), interval);
        } else {
            QVERIFY(std::holds_alternative<Refusal>(checked));
            QCOMPARE(qs(std::get<Refusal>(checked).message), message);
        }
    }

    void dataLengthRepair_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("repaired");

        QTest::newRow("numeric kept") << "2"
                                      << "<none>";
        QTest::newRow("numeric above 7 kept") << "8"
                                              << "<none>";
        QTest::newRow("empty") << ""
                               << "1";
        QTest::newRow("letters") << "x"
                                 << "1";
    }
    void dataLengthRepair()
    {
        QFETCH(QString, text);
        QFETCH(QString, repaired);
        QCOMPARE(qs(repairedDataLength(text.toStdString())), repaired);
    }

    void counterWrap_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("wrapped");
        QTest::addColumn<QString>("next");

        QTest::newRow("start of a run") << "1"
                                        << "<none>"
                                        << "2";
        // The wrap starts above 65535, so the caption does reach 65536 before the next wrap sets
        // it to 0.
        QTest::newRow("65535 kept, then 65536") << "65535"
                                                << "<none>"
                                                << "65536";
        // Counting up does not wrap by itself: from 65536 it gives 65537. The wrapped caption has
        // to be stored first for the count to go on from 0.
        QTest::newRow("65536 wraps to 0") << "65536"
                                          << "0"
                                          << "65537";
        QTest::newRow("0 after the wrap") << "0"
                                          << "<none>"
                                          << "1";
        // Unreadable text is not replaced by the wrap, but counting up takes it as 0 and so gives
        // 1.
        QTest::newRow("not a number counts as 0") << "x"
                                                  << "<none>"
                                                  << "1";
    }
    void counterWrap()
    {
        QFETCH(QString, caption);
        QFETCH(QString, wrapped);
        QFETCH(QString, next);
        QCOMPARE(qs(wrappedCounter(caption.toStdString())), wrapped);
        QCOMPARE(qs(incrementedCounter(caption.toStdString())), next);
    }
};

QTEST_APPLESS_MAIN(TestCyclic)
#include "test_cyclic.moc"
