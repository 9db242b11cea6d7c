/*
 * Checks the survey's CSV export: the header line, and one line per address with state, reading,
 * device text, two response times and error rate. Expected state words come from the shared texts,
 * so the tests follow a change of wording but hold the field order, rounding and quoting fixed.
 * Lines end in CR LF.
 */
#include "core/survey_csv.h"
#include "core/texts.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;
using namespace std::chrono_literals;

class TestSurveyCsv : public QObject {
    Q_OBJECT

private slots:
    void header()
    {
        QCOMPARE(qs(surveyCsvHeader()), QString::fromUtf8(text::kSurveyCsvHeader) + "\r\n");
        // Six commas make seven columns, and the rows below have to keep the same number.
        QCOMPARE(qs(surveyCsvHeader()).count(','), 6);
    }

    void rows_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("reading"); // -1: none
        QTest::addColumn<QString>("deviceText");
        QTest::addColumn<int>("failedProbes"); // of 20
        QTest::addColumn<QString>("fieldsAfterState");

        QTest::newRow("a reading, decimal points")
            << int(AddressState::normal) << 415 << "" << 0 << ",415,,15.3,21.0,0.0\r\n";
        // The leading "=" gets an apostrophe so that a spreadsheet does not run it as a formula.
        // The comma and quotes then force quoting, with inner quotes doubled; 3 failures of 20
        // give 15.0.
        QTest::newRow("formula-like device text kept as text")
            << int(AddressState::intermittent) << -1 << "=HYPERLINK(\"x\",1)" << 3
            << ",,\"'=HYPERLINK(\"\"x\"\",1)\",15.3,21.0,15.0\r\n";
        QTest::newRow("plain device text")
            << int(AddressState::badCrc) << -1 << "CO2-IR-1000" << 20 << ",,CO2-IR-1000,15.3,21.0,100.0\r\n";
    }
    void rows()
    {
        QFETCH(int, state);
        QFETCH(int, reading);
        QFETCH(QString, deviceText);
        QFETCH(int, failedProbes);
        QFETCH(QString, fieldsAfterState);
        SurveyRow row;
        row.address = 17;
        row.state = AddressState(state);
        // With -1 the optional stays empty, and the field must be empty too, not 0.
        if (reading >= 0)
            row.reading = reading;
        // 15,260 µs is 15.26 ms, written with one decimal as 15.3.
        row.medianResponse = 15'260us;
        row.worstResponse = 21ms;
        row.probes = 20;
        row.failedProbes = failedProbes;
        const QString expected = "17," + qs(std::string(addressStateText(row.state))) + fieldsAfterState;
        QCOMPARE(qs(surveyCsvRow(row, deviceText.toStdString())), expected);
    }

    void silentRowLeavesFiguresEmpty()
    {
        // The state is not set, so this also checks that a new row starts as silent.
        SurveyRow row;
        row.address = 200;
        row.probes = 3; // all three unanswered: no device, so no error rate either
        row.failedProbes = 3;
        QCOMPARE(qs(surveyCsvRow(row, "")), "200," + QString::fromUtf8(text::kSilentAddress) + ",,,,,\r\n");
    }
};

QTEST_APPLESS_MAIN(TestSurveyCsv)
#include "test_survey_csv.moc"
