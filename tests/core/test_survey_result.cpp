/*
 * Checks what is made of a survey's exchanges: a state for each address, a row of figures from one
 * or two passes, and hints drawn from all rows together. outcomes turns words into raw replies and
 * has judgedExchange judge them, so the states rest on real verdicts and not on ones set by hand.
 * The hint tests skip that step and build rows directly with rowOf. Only a valid reply gives a
 * reading or a response time, while every failed probe counts towards the error rate.
 */
#include "core/convert.h"
#include "core/survey_result.h"
#include "core/texts.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;
using namespace std::chrono_literals;

namespace {

// First and last address are both 7, so probe 0 is sure to go there. std::get throws if the
// settings are refused.
SurveyProbe probeOf(SurveyRead read)
{
    SurveySettings settings;
    settings.firstAddress = settings.lastAddress = 7;
    settings.read = read;
    return std::get<SurveyPlan>(surveyPlan(settings)).probe(0);
}

// One probe to address 7 at 19200 baud per word: "valid" (400 ppm, answered in 20 ms), "exception", "badCrc",
// "short", "mismatch" or "none"; "slow" is a valid reply after 90 ms.
std::vector<Exchange> outcomes(const QString &words)
{
    // One request serves all words, since each reply is judged against it on its own.
    const SurveyProbe probe = probeOf(SurveyRead::Measurement);
    std::vector<Exchange> exchanges;
    for (const QString &word : words.split(' ', Qt::SkipEmptyParts)) {
        std::vector<std::uint8_t> reply;
        // 01 90 is 400 in hex, the reading expected further down. "badCrc" sends the same bytes
        // with a zeroed CRC, and "mismatch" is well framed but comes from address 8 instead of 7.
        if (word == "valid" || word == "slow")
            reply = framed("07 03 02 01 90");
        else if (word == "exception")
            reply = framed("07 83 02");
        else if (word == "badCrc")
            reply = bytesFromHex("07 03 02 01 90 00 00");
        else if (word == "short")
            reply = bytesFromHex("07 03 02");
        else if (word == "mismatch")
            reply = framed("08 03 02 01 90");
        else if (word != "none")
            qFatal("unknown outcome %s", qPrintable(word));
        // No reply means no time at all, not zero, which would pull the median down.
        const auto time = reply.empty() ? std::nullopt
                                        : std::optional<std::chrono::nanoseconds>(word == "slow" ? 90ms : 20ms);
        exchanges.push_back(judgedExchange(probe.kind, probe.frame, reply, time));
    }
    return exchanges;
}

// The worst time is left out by default, as only the slow-device hint needs it.
SurveyRow rowOf(std::uint8_t address, AddressState state, std::optional<std::chrono::microseconds> worst = {})
{
    SurveyRow row;
    row.address = address;
    row.state = state;
    row.worstResponse = worst;
    return row;
}

} // namespace

// Both types are used as test columns, and Qt needs to know them before that. The declarations
// must stay outside the unnamed namespace.
Q_DECLARE_METATYPE(AddressState)
Q_DECLARE_METATYPE(std::vector<SurveyRow>)

class TestSurveyResult : public QObject {
    Q_OBJECT

private slots:
    void states_data()
    {
        QTest::addColumn<QString>("probes");
        QTest::addColumn<AddressState>("state");
        QTest::addColumn<bool>("secondPass");

        QTest::newRow("normal: every probe valid") << "valid valid valid" << AddressState::normal << false;
        QTest::newRow("exception replies") << "exception exception exception" << AddressState::exceptionReplies << true;
        // A lost probe does not change the state as long as no reply was valid and none was
        // broken.
        QTest::newRow("exception replies, one lost")
            << "exception none exception" << AddressState::exceptionReplies << true;
        QTest::newRow("bad CRC") << "badCrc badCrc badCrc" << AddressState::badCrc << true;
        // One broken reply outweighs two exceptions, so the order of the checks matters.
        QTest::newRow("bad CRC among exceptions: the link fails")
            << "exception badCrc exception" << AddressState::badCrc << true;
        // A short reply or one from the wrong address falls under badCrc even though no CRC error
        // need be involved.
        QTest::newRow("short and mismatched replies count as broken")
            << "short mismatch none" << AddressState::badCrc << true;
        // One valid reply next to any kind of failure makes an address intermittent; the next two
        // rows show the same for a lost probe and an exception.
        QTest::newRow("intermittent: valid and bad CRC") << "valid badCrc valid" << AddressState::intermittent << true;
        QTest::newRow("intermittent: valid and lost") << "none valid valid" << AddressState::intermittent << true;
        QTest::newRow("intermittent: valid and exception")
            << "valid exception valid" << AddressState::intermittent << true;
        // Silence gets no second pass, so empty addresses cost no further time.
        QTest::newRow("silent: nothing came") << "none none none" << AddressState::silent << false;
    }
    void states()
    {
        QFETCH(QString, probes);
        QFETCH(AddressState, state);
        QFETCH(bool, secondPass);
        const auto exchanges = outcomes(probes);
        QCOMPARE(addressState(exchanges), state);
        QCOMPARE(needsSecondPass(state), secondPass);
    }

    void stateTexts()
    {
        QCOMPARE(qs(std::string(addressStateText(AddressState::normal))), QString::fromUtf8(text::kNormalAddress));
        QCOMPARE(qs(std::string(addressStateText(AddressState::intermittent))),
                 QString::fromUtf8(text::kIntermittentAddress));
        QCOMPARE(qs(std::string(addressStateText(AddressState::silent))), QString::fromUtf8(text::kSilentAddress));
    }

    // The first pass gives the state, the second pass (when there was one) the error rate; the
    // reading and the times come from both.
    void rowFromBothPasses()
    {
        const auto first = outcomes("valid badCrc valid");
        auto second = outcomes("slow valid none valid badCrc");
        second.back().responseTime = 40ms; // a broken reply's time does not count
        const SurveyRow row = surveyRow(7, first, second);
        QCOMPARE(row.state, AddressState::intermittent);
        QCOMPARE(row.reading, std::optional<int>(400));
        // The valid replies of both passes took 20, 20, 90 and 20 ms. Sorted, the middle two are
        // both 20, and the worst is the slow one of the second pass.
        QCOMPARE(row.medianResponse, std::optional<std::chrono::microseconds>(20ms));
        QCOMPARE(row.worstResponse, std::optional<std::chrono::microseconds>(90ms));
        // The counts are the second pass alone: 5 probes, of which "none" and "badCrc" failed, so
        // 2 / 5 = 0.4. Adding the first pass would give 3 of 8.
        QCOMPARE(row.probes, 5);
        QCOMPARE(row.failedProbes, 2);
        QCOMPARE(row.errorRate(), 0.4);
        QVERIFY(!row.deviceText);

        // With an empty second pass the counts fall back to the first: 3 probes, 1 failed.
        const SurveyRow firstOnly = surveyRow(7, first, {});
        QCOMPARE(firstOnly.probes, 3);
        QCOMPARE(firstOnly.failedProbes, 1);
        // Without a valid reply there is no median, and the row must say so instead of showing 0.
        QCOMPARE(surveyRow(7, outcomes("none none"), {}).medianResponse, std::nullopt);
    }

    void rowReadsDeviceText()
    {
        // The request has to be a device text read as well, because a reply is judged against the
        // request it answers.
        const SurveyProbe probe = probeOf(SurveyRead::DeviceText);
        // 0B announces the eleven text bytes that follow it.
        const auto textBytes = framed("07 26 0B 43 4F 32 2D 49 52 2D 31 30 30 30");
        const std::vector<Exchange> probes{judgedExchange(probe.kind, probe.frame, textBytes, 30ms),
                                           judgedExchange(probe.kind, probe.frame, {}, std::nullopt)};
        // Makes sure the hand-written reply is accepted; otherwise the checks below would fail for
        // a reason that is hard to see.
        QCOMPARE(probes.front().verdict, Verdict::valid);
        const SurveyRow row = surveyRow(7, probes, {});
        QVERIFY(row.deviceText);
        QCOMPARE(hexOf(*row.deviceText), QString("43 4F 32 2D 49 52 2D 31 30 30 30"));
        QVERIFY(!row.reading); // the device text carries no reading
        // One valid reply and one lost, the same rule as for measurement queries.
        QCOMPARE(row.state, AddressState::intermittent);
    }

    // Time out of the first pass: 60 ms.
    void hints_data()
    {
        using State = AddressState;
        QTest::addColumn<std::vector<SurveyRow>>("rows");
        QTest::addColumn<int>("kind"); // -1: no hint
        QTest::addColumn<QString>("addresses");

        // Address 2 is silent and so is no responder: it neither prevents the hint nor appears in
        // its list.
        QTest::newRow("every responder bad CRC: the link's settings")
            << std::vector{rowOf(1, State::badCrc), rowOf(2, State::silent), rowOf(3, State::badCrc)}
            << int(SurveyHintKind::linkSettings) << "1 3";
        QTest::newRow("not every responder bad CRC: no hint")
            << std::vector{rowOf(1, State::badCrc), rowOf(2, State::normal)} << -1 << "";
        // "Every responder has a bad CRC" is true of no responders at all, so the hint must also
        // ask for at least one.
        QTest::newRow("nobody answered: no hint")
            << std::vector{rowOf(1, State::silent), rowOf(2, State::silent)} << -1 << "";
        QTest::newRow("one address intermittent: that drop")
            << std::vector{rowOf(1, State::normal), rowOf(5, State::intermittent), rowOf(9, State::normal)}
            << int(SurveyHintKind::oneDropFlaky) << "5";
        // The hint points at a single drop, so a second intermittent address takes it away.
        QTest::newRow("two addresses intermittent: not one drop")
            << std::vector{rowOf(1, State::intermittent), rowOf(5, State::intermittent)} << -1 << "";
        // 61 and 95 ms are above the 60 ms limit and 20 ms is not. Address 4 counts although its
        // state is badCrc, so the time decides here and not the state.
        QTest::newRow("answers only at the long time out: slow devices")
            << std::vector{rowOf(1, State::normal, 20ms), rowOf(4, State::badCrc, 61ms), rowOf(6, State::normal, 95ms)}
            << int(SurveyHintKind::slowResponders) << "4 6";
        // Exactly 60 ms is still in time: only a longer answer counts as slow.
        QTest::newRow("answers within the first time out: no hint")
            << std::vector{rowOf(1, State::normal, 60ms), rowOf(4, State::normal, 20ms)} << -1 << "";
    }
    void hints()
    {
        QFETCH(std::vector<SurveyRow>, rows);
        QFETCH(int, kind);
        QFETCH(QString, addresses);
        const auto hints = surveyHints(rows, 60);
        QCOMPARE(hints.size(), std::size_t(kind < 0 ? 0 : 1));
        // There is no first hint to look at when none is expected, and calling front() on an empty
        // vector is undefined.
        if (kind < 0)
            return;
        QCOMPARE(int(hints.front().kind), kind);
        QStringList listed;
        for (const std::uint8_t address : hints.front().addresses)
            listed << QString::number(address);
        QCOMPARE(listed.join(' '), addresses);
    }

    void hintTexts()
    {
        // This text has no place for addresses, although the hint carries them; the other two fill
        // them in.
        QCOMPARE(qs(hintText({SurveyHintKind::linkSettings, {1, 3}})), QString::fromUtf8(text::kLinkSettingsHint));
        QCOMPARE(qs(hintText({SurveyHintKind::oneDropFlaky, {5}})), qs(fillIn(text::kOneDropFlakyHint, {"5"})));
        // Several addresses are joined with the shared separator, so the expected text is built
        // from it too.
        const std::string twoAddresses = "4" + std::string(text::kRateSeparator) + "6";
        QCOMPARE(qs(hintText({SurveyHintKind::slowResponders, {4, 6}})),
                 qs(fillIn(text::kSlowRespondersHint, {twoAddresses})));
    }
};

QTEST_APPLESS_MAIN(TestSurveyResult)
#include "test_survey_result.moc"
