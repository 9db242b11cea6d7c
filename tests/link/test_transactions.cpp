// The send sequences and the reply handler without the window: a recording view and listener
// share the log of the in-memory facility's calls, so one list shows what changed on screen, on
// the port and for the listeners, in order; the state is a MainState of the test's own.

#include "app/link/state.h"
#include "app/link/transactions.h"
#include "core/request.h"
#include "core/texts.h"
#include "fake_serial_facility.h"
#include "logging_serial_facility.h"
#include "recorded_message_boxes.h"
#include "recording_listener.h"
#include "recording_view.h"
#include "wire_bytes.h"

#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// The frame stands here without its checksum; the send appends it, C4 0B. The 9 is the reply
// length to wait for: 3 header bytes, 2 registers of 2 bytes each and 2 checksum bytes.
const Request kMeasurement{MeasurementQuery, {0x01, 0x03, 0x00, 0x00, 0x00, 0x02}, 9};
// Its reply is longer: 3 header bytes, 11 of text and 2 of checksum make 16, the length of the
// reply built in the last test.
const Request kDeviceInformation{DeviceInformation, {0x01, 0x26, 0x00, 0x00, 0x00, 0x05}, 16};

// The engine on COM4 at 19200 baud, with decoders for a few kinds that log the reply they get.
struct Link {
    // Setup goes to the device itself rather than through the logging port, so a test's log begins
    // with the first step of the test, not with the opening of the port.
    explicit Link(bool open)
    {
        device.setCommPort(4);
        device.setSettings(QStringLiteral("19200,N,8,1"));
        if (open)
            device.setPortOpen(true);
        // Hooked to the wrapper, not the device, so what the reply handler reads and clears on the
        // port lands in the log too.
        QObject::connect(&port, &SerialFacility::OnComm, &port, [this] { transactions.onComm(); });
        transactions.addListener(listener);
        boxes.onShow = [this](const MessageBox &box) { port.log << QStringLiteral("box=") + box.text; };
        // ParameterWrite gets no decoder here; the reply test relies on that for its row about a
        // kind without one.
        for (const std::int16_t kind : {MeasurementQuery, ParameterRead, AddressRequest, DeviceInformation})
            transactions.setDecoder(kind, [this, kind](std::span<const std::uint8_t> reply) {
                port.log << QStringLiteral("decoded kind=%1 bytes=%2").arg(kind).arg(hexOf(reply));
            });
    }

    // The order of these members matters: the port wraps the device, the view and listener write
    // into the port's log, and the transactions take view, state, port and boxes, so they are
    // built last and destroyed first.
    FakeSerialFacility device;
    LoggingSerialFacility port{device};
    RecordingView view{port.log};
    RecordingListener listener{port.log};
    RecordedMessageBoxes boxes;
    MainState state;
    Transactions transactions{view, state, port, boxes};
};

} // namespace

// Each test builds its own Link, so log, state and device start fresh and a whole log can be
// compared with a literal list.
class LinkTransactions : public QObject {
    Q_OBJECT

private slots:
    void sendChangesViewAndPortInOrder_data()
    {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("log");
        const QString frame = QStringLiteral("01 03 00 00 00 02 C4 0B");
        // Old input is emptied before the threshold rises to the reply's 9, so stale bytes cannot
        // count towards the new reply.
        const QStringList flush{"InBufferCount=0", "InputLen=0", "InputMode=1", "RThreshold=0", "RThreshold=9"};
        // 8 bytes out and 9 back at 10 bits a byte and 19200 baud.
        const QStringList written{"awaitReply=8854us", "written kind=1 unread=55 AA"};
        QTest::newRow("guarded, open: yellow, flush, write, echo")
            << false << true
            << (QStringList{"receive=", "lamp=Sending"} << flush << "Output=" + frame << "send=" + frame + ' '
                                                        << written);
        // The guarded send checks the port before the flush, which is why no flush entries appear
        // here.
        QTest::newRow("guarded, closed: red after the box, nothing on the port")
            << false << false
            << QStringList{"receive=", "box=" + QString::fromUtf8(text::kPortNotOpen), "lamp=NotConnected"};
        QTest::newRow("direct, open: flush, echo, green, write")
            << true << true
            << (QStringList{"receive="} << flush << "send=" + frame + ' ' << "lamp=Connected"
                                        << "Output=" + frame << written);
        // Unlike the guarded send, the direct one still flushes, builds and echoes the frame on a
        // closed port; what is missing is the Output and the written notice.
        QTest::newRow("direct, closed: flush, echo, red")
            << true << false << (QStringList{"receive="} << flush << "send=" + frame + ' ' << "lamp=NotConnected");
    }
    void sendChangesViewAndPortInOrder()
    {
        QFETCH(bool, direct);
        QFETCH(bool, open);
        QFETCH(QStringList, log);
        Link link(open);
        // Starting from another kind and with CommReady set makes it visible whether the send
        // changed them or stopped early.
        link.state.CmdType = DeviceInformation;
        link.state.CommReady = true;
        if (open)
            link.device.preload(wire("55 AA")); // a late reply, discarded by the send's flush

        if (direct)
            link.transactions.DirectSend(kMeasurement);
        else
            QCOMPARE(link.transactions.GuardedSend(kMeasurement), open);

        // The whole list is compared, so an extra call or two swapped steps fail as surely as a
        // missing one.
        QCOMPARE(link.port.log, log);
        const QByteArray frame = wire("01 03 00 00 00 02 C4 0B");
        QCOMPARE(link.device.sent, open ? QList<QByteArray>{frame} : QList<QByteArray>{});
        // Only a guarded send on a closed port stops before the frame is built.
        const bool built = direct || open;
        // A direct send on a closed port counts as built: CmdType becomes 1 and ReplyLen 9
        // although nothing was sent. The refused guarded send leaves CmdType alone but clears
        // CommReady.
        QCOMPARE(link.state.CmdType, built ? std::int16_t(MeasurementQuery) : std::int16_t(DeviceInformation));
        QCOMPARE(link.state.ReplyLen, std::int16_t(built ? 9 : 0));
        QCOMPARE(link.state.SendText, built ? echoOf(frame) : QString());
        // HiByte is the checksum byte that goes out first, C4, and LoByte the one after it, 0B.
        QCOMPARE(link.state.HiByte, built ? 0xC4 : 0);
        QCOMPARE(link.state.LoByte, std::uint8_t(built ? 0x0B : 0));
        QCOMPARE(link.state.CommReady, built);
    }

    void replyIsShownThenDecodedByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("measurement: its decoder") << int(MeasurementQuery) << true;
        QTest::newRow("device information: its decoder") << int(DeviceInformation) << true;
        QTest::newRow("no request yet: none") << int(NoRequest) << false;
        QTest::newRow("a kind without a decoder: none") << int(ParameterWrite) << false;
        // CmdType is signed, so the decoder lookup has to cope with a value below zero as well as
        // with unknown kinds.
        QTest::newRow("a negative kind: none") << -1 << false;
    }
    void replyIsShownThenDecodedByKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, decoded);
        Link link(true);
        link.state.CmdType = std::int16_t(kind);
        const QByteArray reply = withCrc(wire("01 03 02 00 07"));
        const QString bytes = QString::fromLatin1(reply.toHex(' ').toUpper());
        // The threshold equals the reply's length, 5 bytes plus 2 of checksum, so delivering it
        // raises one event with the reply complete.
        link.device.setRThreshold(std::int16_t(reply.size()));

        link.device.deliver(reply);

        // The reply is read and the buffer cleared before anything is shown. The decoder then runs
        // before the lamp and the listeners, so listeners find its results in place; it gets the
        // full 7 bytes, checksum included.
        QStringList log{"events=1", "Input", "InBufferCount=0", "receive=" + dumpOf(reply)};
        if (decoded)
            log << QStringLiteral("decoded kind=%1 bytes=%2").arg(kind).arg(bytes);
        log << "lamp=Connected"
            << "replyShown"
            << "event=2 bytes=" + bytes;
        QCOMPARE(link.port.log, log);
        QCOMPARE(link.state.EventCount, 1);
        // A reply does not use up the request: the kind stays set after decoding.
        QCOMPARE(link.state.CmdType, std::int16_t(kind));
    }

    void otherEventsOnlyCount()
    {
        Link link(true);
        // With a kind that has a decoder, a missing decoded entry can only come from the event not
        // being a receive event.
        link.state.CmdType = MeasurementQuery;
        link.device.preload(wire("01 03 02 00 07"));

        link.device.raiseEvent(LineErrorEvent);
        link.device.raiseEvent(DeviceLostEvent);

        QCOMPARE(link.port.log,
                 (QStringList{"events=1", "replyShown", "event=1004 bytes=", "events=2", "replyShown",
                              "event=1010 bytes="}));
        QCOMPARE(link.state.EventCount, 2);
        // The bytes are still in the device's buffer, so neither event made the handler read or
        // flush it.
        QCOMPARE(link.device.Input(), wire("01 03 02 00 07"));
    }

    void aReplyGoesToTheDecoderOfTheLastRequestSent()
    {
        Link link(true);
        // No reply comes between the two sends, so the second overwrites both the kind and the
        // threshold of the first, from 9 to 16.
        QVERIFY(link.transactions.GuardedSend(kMeasurement));
        link.transactions.DirectSend(kDeviceInformation);
        const QByteArray reply = withCrc(wire("01 26 0B 31 32 41 42 43 44 45 46 47 48 49"));
        QCOMPARE(reply.size(), kDeviceInformation.threshold);

        link.device.deliver(reply);

        // The log also holds the steps of both sends; filtering leaves the decoder calls, and a
        // second one would fail the comparison.
        QCOMPARE(link.port.log.filter(QStringLiteral("decoded")),
                 QStringList{"decoded kind=7 bytes=" + QString::fromLatin1(reply.toHex(' ').toUpper())});
    }
};

QTEST_GUILESS_MAIN(LinkTransactions)
#include "test_transactions.moc"
