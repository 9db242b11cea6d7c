// The reply handler of the whole tool, fed any bytes as one receive event with any request kind,
// parameter row, event count and start address text. What must hold after every event: the
// receive box holds exactly the hex dump, the event counter moved by one (or stayed at its
// maximum), the green lamp is in front, no message box opened, and only the boxes that the kind's
// decoder writes changed, each to what an independent reading of the reply gives.
//
// Input: [kind selector] [ParamIndex, 2 bytes] [event count selector] [n] [n bytes of txtStartID]
// [reply bytes...]; an empty reply raises an event other than a receive event.

#include "expect.h"
#include "fake_serial_facility.h"
#include "logging_serial_facility.h"
#include "recorded_message_boxes.h"

#include "app/co2_tool.h"
#include "app/window/frm_main.h"
#include "core/convert.h"
#include "core/request.h"
#include "trend/trend_window_maker.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

using namespace co2;

namespace {

// The detail is built only when the condition fails, because the macro names it only in its
// failing branch. The UTF-8 temporary lives until fail() has printed it.
#define EXPECT(condition, detail)                                                                                      \
    CO2_FUZZ_EXPECT("reply handler", condition, std::string_view(QString(detail).toUtf8().constData()))

// One tool serves every input, so whatever an event changes stays until LLVMFuzzerTestOneInput
// puts it back. The tool is given the port, the boxes and the directory, which therefore come
// before it.
struct Harness {
    QTemporaryDir dir;
    test::FakeSerialFacility device;
    test::LoggingSerialFacility port{device};
    RecordedMessageBoxes boxes;
    std::unique_ptr<Co2Tool> tool;
    std::map<QLineEdit *, std::pair<QString, QPalette>> initial;

    Harness()
    {
        QFile file(dir.filePath(QStringLiteral("comm.set")));
        // The file has to be on disk before load(), as the port must be open afterwards. The 9 is
        // the full length of the line, CR and LF included.
        if (!file.open(QIODevice::WriteOnly) || file.write("4,19200\r\n") != 9)
            fuzz::fail("reply handler", "cannot write comm.set", {});
        file.close();
        tool = std::make_unique<Co2Tool>(port, boxes, dir.path(), makeTrendWindow);
        tool->load();
        if (!port.PortOpen())
            fuzz::fail("reply handler", "the port did not open at start-up", {});
        // Taken after load(), so that each input starts from the look the tool has once started,
        // not from the bare layout.
        for (QLineEdit *box : tool->window().findChildren<QLineEdit *>())
            initial[box] = {box->text(), box->palette()};
    }
};

// A pointer rather than a static object, since the widgets inside can be made only once the
// QApplication exists.
Harness *harness = nullptr;

// Everything the handler could change by mistake.
struct Snapshot {
    std::map<QObject *, QString> texts;
    std::map<QObject *, QColor> colours;
    MainState state;
    QLabel *frontLamp = nullptr;

    // The state is copied, so a later change in the window does not reach a snapshot already
    // taken.
    explicit Snapshot(frmMain &w) : state(w.state), frontLamp(w.frontLamp())
    {
        for (QLineEdit *box : w.findChildren<QLineEdit *>()) {
            texts[box] = box->text();
            colours[box] = box->palette().color(QPalette::Text);
        }
        for (QLabel *label : w.findChildren<QLabel *>())
            texts[label] = label->text();
        for (QPlainTextEdit *box : w.findChildren<QPlainTextEdit *>())
            texts[box] = box->toPlainText();
        // Index and text together, so that a changed selection shows even where the text reads the
        // same.
        for (QComboBox *combo : w.findChildren<QComboBox *>())
            texts[combo] = QString::number(combo->currentIndex()) + QLatin1Char('|') + combo->currentText();
    }
};

// Each byte gives a blank and two capital digits: 01 AB becomes " 01 AB", with the blank in front
// too. The cast keeps bytes from 80 up from turning negative where char is signed.
QString hexDump(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes)
        text += QStringLiteral(" %1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// The measurement display as the decoder is described: register k (for byte[2] / 2 registers whose
// two bytes arrived) to slot k + offset, the colour to box k.
void expectMeasurement(std::map<QObject *, QString> &texts, std::map<QObject *, QColor> &colours, frmMain &w,
                       const QByteArray &reply, const QString &startText)
{
    // Start text "2" gives offset 2, so registers 0 and 1 go to slots 2 and 3. "0", "1", "1.9" and
    // text that is no number all give 0, and "-1" gives -4. It stays a double so that a huge start
    // address cannot overflow an integer.
    double offset = 0;
    if (const auto start = readNumber(startText.toStdString())) {
        const double p = std::floor(*start);
        offset = p == 0 ? 0 : (p - 1) * 2;
    }
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(reply[i]); };
    if (reply.size() < 3)
        return;
    int k = 0;
    // With byte[2] = 4, i takes 3 and 5: two registers. An odd 5 also gives two, and 0 or 1 none.
    // The second condition drops a register whose low byte did not arrive.
    for (int i = 3; i <= byteAt(2) + 1 && i + 1 < reply.size(); i += 2, ++k) {
        const unsigned value = byteAt(i) * 256u + byteAt(i + 1);
        const double slot = k + offset;
        char text[32];
        // The slot decides the scale: 1234 reads "1234" in slot 0, "1.234" in slots 1 and 2, and
        // "12.34" in slot 3. For any other slot the text stays unset and is not used.
        if (slot == 0)
            std::snprintf(text, sizeof text, "%u", value);
        else if (slot == 1 || slot == 2)
            std::snprintf(text, sizeof text, "%u.%03u", value / 1000, value % 1000);
        else if (slot == 3)
            std::snprintf(text, sizeof text, "%u.%02u", value / 100, value % 100);
        if (slot >= 0 && slot <= 3)
            texts[w.txtValue(static_cast<int>(slot))] = QString::fromLatin1(text);
        // The colour follows the register number, not the slot: with start text "2", register 0
        // writes its text to box 2 but turns box 0 black.
        if (k < 4)
            colours[w.txtValue(k)] = QColor(Qt::black);
    }
}

void expectParameter(std::map<QObject *, QString> &texts, frmMain &w, const QByteArray &reply, int row)
{
    // The row comes from two raw input bytes and may be negative or large. Such a row, or a reply
    // without both value bytes, must leave the boxes as they were.
    if (row < 0 || row > 2 || reply.size() < 5)
        return;
    const unsigned value = static_cast<unsigned char>(reply[3]) * 256u + static_cast<unsigned char>(reply[4]);
    char text[32];
    // Row 0 has four decimals, so 12345 reads "1.2345"; rows 1 and 2 show the plain integer.
    if (row == 0)
        std::snprintf(text, sizeof text, "%u.%04u", value / 10000, value % 10000);
    else
        std::snprintf(text, sizeof text, "%u", value);
    texts[w.txtsetValue(row)] = QString::fromLatin1(text);
}

void expectAddress(std::map<QObject *, QString> &texts, frmMain &w, const QByteArray &reply)
{
    const auto byteAt = [&](int i) { return static_cast<unsigned char>(reply[i]); };
    std::optional<unsigned> address;
    // The standard echo of an address change carries the new address in byte 5.
    if (reply.size() >= 6 && byteAt(1) == 0x06 && byteAt(2) == 0x0B && byteAt(3) == 0x00)
        address = byteAt(5);
    else if (reply.size() >= 4)
        address = byteAt(3);
    // Below four bytes there is no address, and both boxes must keep their text. For example, 01
    // 06 0B 00 00 07 gives 7, while 01 03 02 05 gives 5.
    if (!address)
        return;
    texts[w.txtSetID(0)] = QString::number(*address);
    texts[w.txtStationID] = QString::number(*address);
}

void checkDeviceText(const Snapshot &before, frmMain &w, const QByteArray &reply)
{
    const QString shown = w.TXTtype->text();
    // Three leading bytes and eleven of text make 14; a shorter reply must not touch the box.
    if (reply.size() < 14) {
        EXPECT(shown == before.texts.at(w.TXTtype), shown);
        return;
    }
    const QByteArray bytes = reply.mid(3, 11);
    bool ascii = true;
    QString expected;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        ascii = ascii && code < 0x80;
        // Control codes are expected as their visible Unicode pictures: 0A becomes U+240A and 7F
        // becomes U+2421.
        expected += code >= 0x20 && code < 0x7F ? QChar(code) : QChar(code == 0x7F ? 0x2421 : 0x2400 + code);
    }
    // Only pure ASCII is compared exactly. Otherwise just the length and the absence of NUL are
    // checked: eleven bytes at one or two per character give 6 to 11 characters.
    if (ascii)
        EXPECT(shown == expected, shown);
    else
        EXPECT(shown.size() >= 6 && shown.size() <= 11 && !shown.contains(QChar(0)), shown);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt picks its platform while QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    harness = new Harness; // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    static const std::int16_t namedKinds[] = {0, 1, 2, 3, 5, 7};
    // From selector 6 on, the two ParamIndex bytes also serve as the kind, high byte first, so FF
    // FF gives -1 for both.
    const std::int16_t kind = data[0] < 6 ? namedKinds[data[0]] : static_cast<std::int16_t>(data[1] << 8 | data[2]);
    const auto paramIndex = static_cast<std::int16_t>(data[1] << 8 | data[2]);
    // The two top selectors reach the counter's maximum and the step just before it, which small
    // counts never would.
    const std::int32_t eventCount = data[3] == 0xFF ? std::numeric_limits<std::int32_t>::max()
        : data[3] == 0xFE                           ? std::numeric_limits<std::int32_t>::max() - 1
                                                    : data[3];
    // The length is cut to what the input holds: 200 in a 20-byte input takes 15 bytes and leaves
    // an empty reply.
    const std::size_t startLength = std::min<std::size_t>(data[4], size - 5);
    const QString startText = QString::fromUtf8(reinterpret_cast<const char *>(data + 5),
                                                static_cast<qsizetype>(startLength));
    const QByteArray reply(reinterpret_cast<const char *>(data + 5 + startLength),
                           static_cast<qsizetype>(size - 5 - startLength));

    Harness &h = *harness;
    frmMain &w = h.tool->window();
    // Palettes are restored as well as texts; a box left black by an earlier measurement would
    // hide a missing colour change.
    for (const auto &[box, look] : h.initial) {
        box->setText(look.first);
        box->setPalette(look.second);
    }
    w.txtStartID->setText(startText);
    w.state.CmdType = kind;
    w.state.ParamIndex = paramIndex;
    w.state.EventCount = eventCount;
    // Another lamp goes in front first, or the one left by the previous input would satisfy the
    // lamp check without the handler doing anything.
    w.bringToFront(w.ImgYellow);
    h.port.log.clear();
    h.device.setInBufferCount(0);
    h.boxes.shown.clear();

    // Taken after the set-up and before the event. The expectations start as copies of it, so a
    // box that no decoder below names must stay unchanged.
    const Snapshot before(w);
    std::map<QObject *, QString> expectedTexts = before.texts;
    std::map<QObject *, QColor> expectedColours = before.colours;
    // Adding one at the maximum would overflow, so the count is expected to stay there.
    const std::int32_t counted = eventCount == std::numeric_limits<std::int32_t>::max() ? eventCount : eventCount + 1;
    expectedTexts[w.lblErrCounter] = QString::number(counted);

    if (reply.isEmpty()) {
        h.device.raiseEvent(DeviceLostEvent);
    } else {
        // The threshold is set to the reply's length, so that the reply is due as one event and
        // not in pieces.
        h.device.setRThreshold(static_cast<std::int16_t>(std::min<qsizetype>(reply.size(), 32767)));
        h.device.deliver(reply);
        expectedTexts[w.txtState] = hexDump(reply);
        switch (kind) {
        case MeasurementQuery: expectMeasurement(expectedTexts, expectedColours, w, reply, startText); break;
        case ParameterRead: expectParameter(expectedTexts, w, reply, paramIndex); break;
        case AddressRequest: expectAddress(expectedTexts, w, reply); break;
        case DeviceInformation: expectedTexts.erase(w.TXTtype); break; // checked on its own below
        default: break;
        }
    }

    const Snapshot after(w);
    EXPECT(h.boxes.shown.isEmpty(), h.boxes.shown.value(0).text);
    // Handling an event must not send anything, seen both at the device and in the port's log.
    EXPECT(h.device.sent.isEmpty() && !h.port.log.contains(QStringLiteral("Output")), h.port.log.join(' '));
    EXPECT(after.state.EventCount == counted, QString::number(after.state.EventCount));
    EXPECT(after.state.CmdType == kind && after.state.ParamIndex == paramIndex && after.state.CommReady
               && after.state.ReplyLen == before.state.ReplyLen && after.state.SendText == before.state.SendText,
           QString());
    EXPECT(after.frontLamp == (reply.isEmpty() ? before.frontLamp : w.imgConnected), QString());
    for (const auto &[widget, text] : after.texts) {
        // The entry for this box was erased from the expectations, so at() below would throw for
        // it.
        if (kind == DeviceInformation && widget == w.TXTtype && !reply.isEmpty())
            continue;
        EXPECT(expectedTexts.at(widget) == text,
               widget->objectName() + QStringLiteral(": '") + text + QStringLiteral("' expected '")
                   + expectedTexts.at(widget).left(200) + QLatin1Char('\''));
    }
    for (const auto &[widget, colour] : after.colours)
        EXPECT(expectedColours.at(widget) == colour, widget->objectName());
    if (kind == DeviceInformation && !reply.isEmpty())
        checkDeviceText(before, w, reply);
    return 0;
}
