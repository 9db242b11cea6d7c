/*
 * Checks how two surveys are compared, address by address, to find devices that went missing, were
 * added or changed. Surveys are written as short strings which rowsOf parses, and described turns
 * each change back into words, so a table row compares text with text. A silent address counts the
 * same as one with no row at all. The last test looks at the rows carried inside a change, which
 * the text form leaves out.
 */
#include "core/survey_baseline.h"

#include <QTest>

using namespace co2;

namespace {

// "5 normal CO2-A": address, state, device text (none when left out).
SurveyRow rowOf(const QString &description)
{
    // The index is cast straight to AddressState, so the order here must follow the enumerators'
    // values: "badCrc" has to be 2. A description may use only these words, as indexOf gives -1
    // for others.
    static const QStringList states{"normal", "exception", "badCrc", "intermittent", "silent"};
    const QStringList parts = description.split(' ');
    SurveyRow row;
    row.address = static_cast<std::uint8_t>(parts[0].toInt());
    row.state = static_cast<AddressState>(states.indexOf(parts[1]));
    // Without a third word the optional stays empty, which means "not read" and is not the same as
    // a blank text.
    if (parts.size() > 2) {
        DeviceTextBytes text{};
        // Padding with blanks gives copy_n enough bytes to fill the fixed-size array; "CO2-A"
        // alone has only five.
        const QByteArray bytes = parts[2].toLatin1().leftJustified(kDeviceTextLength, ' ');
        std::copy_n(bytes.begin(), text.size(), text.begin());
        row.deviceText = text;
    }
    return row;
}

std::vector<SurveyRow> rowsOf(const QString &descriptions)
{
    std::vector<SurveyRow> rows;
    // Skipping empty parts makes an empty description an empty survey; otherwise rowOf would get
    // "" and read a second word that is not there.
    for (const QString &description : descriptions.split(", ", Qt::SkipEmptyParts))
        rows.push_back(rowOf(description));
    return rows;
}

// "5 missing", "6 added", "7 changed state text".
QString described(const DeviceChange &change)
{
    // Indexed by the change's kind, so the order must follow that enum too.
    static const QStringList kinds{"missing", "added", "changed"};
    QString text = QString::number(change.address) + ' ' + kinds[int(change.kind)];
    // The flags are printed whatever the kind, so an expected "2 missing" also checks that neither
    // flag is set.
    if (change.stateChanged)
        text += " state";
    if (change.textChanged)
        text += " text";
    return text;
}

} // namespace

class TestSurveyBaseline : public QObject {
    Q_OBJECT

private slots:
    void changes_data()
    {
        QTest::addColumn<QString>("baseline");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("changes");

        // Address 2 is silent on both sides: no device before, none now, so nothing is listed.
        QTest::newRow("the same devices: nothing") << "1 normal A, 2 silent"
                                                   << "1 normal A, 2 silent"
                                                   << "";
        QTest::newRow("missing: answers no more") << "1 normal, 2 normal"
                                                  << "1 normal, 2 silent"
                                                  << "2 missing";
        QTest::newRow("missing: no row in the new survey") << "1 normal, 9 badCrc"
                                                           << "1 normal"
                                                           << "9 missing";
        // Silent to intermittent is "added", not "changed state", because a silent row in the
        // baseline stands for no device.
        QTest::newRow("new: answers now") << "1 normal, 3 silent"
                                          << "1 normal, 3 intermittent"
                                          << "3 added";
        QTest::newRow("new: no row in the baseline") << "1 normal"
                                                     << "1 normal, 4 normal"
                                                     << "4 added";
        QTest::newRow("changed state") << "1 normal"
                                       << "1 badCrc"
                                       << "1 changed state";
        QTest::newRow("changed device text") << "1 normal CO2-A"
                                             << "1 normal CO2-B"
                                             << "1 changed text";
        QTest::newRow("changed both") << "1 normal CO2-A"
                                      << "1 exception CO2-B"
                                      << "1 changed state text";
        // A text that was not read says nothing about the device, so it cannot count as different.
        QTest::newRow("a text read on one side only is no change") << "1 normal CO2-A"
                                                                   << "1 normal"
                                                                   << "";
        // Neither input is sorted, and the kinds come out mixed by address instead of grouped.
        // Address 5 is the same in both and is left out.
        QTest::newRow("in address order") << "8 normal, 2 normal, 5 normal"
                                          << "5 normal, 3 normal, 8 intermittent"
                                          << "2 missing, 3 added, 8 changed state";
    }
    void changes()
    {
        QFETCH(QString, baseline);
        QFETCH(QString, current);
        QFETCH(QString, changes);
        QStringList listed;
        for (const DeviceChange &change : compareSurveys(rowsOf(baseline), rowsOf(current)))
            listed << described(change);
        QCOMPARE(listed.join(", "), changes);
    }

    // The rows themselves go with the change, for the list to show what was and what is.
    void changeCarriesBothRows()
    {
        const auto changes = compareSurveys(rowsOf("1 normal CO2-A"), rowsOf("1 intermittent CO2-A"));
        // QCOMPARE leaves the test on failure, so changes[0] below is not read from an empty list.
        QCOMPARE(changes.size(), std::size_t(1));
        QCOMPARE(changes[0].before->state, AddressState::normal);
        QCOMPARE(changes[0].after->state, AddressState::intermittent);
        // An empty current survey makes the baseline's device missing: it has a row before and
        // none after.
        const auto missing = compareSurveys(rowsOf("1 normal"), {});
        QVERIFY(missing[0].before && !missing[0].after);
    }
};

QTEST_APPLESS_MAIN(TestSurveyBaseline)
#include "test_survey_baseline.moc"
