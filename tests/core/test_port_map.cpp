/*
 * Checks the functions that tie serial devices to COM numbers through entries named ports/COMn:
 * choosing a link's target, reading numbers out of names, finding a device's port, listing free
 * numbers, and wording tool tips, reports and permission hints. Devices and links are built in
 * memory, so no case needs hardware. A slot whose name ends in _data fills a table of rows, and
 * the slot of the same name runs once per row, so the column names and types must agree between
 * the two. Where a port number is expected, 0 stands for none.
 */
#include "core/port_map.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

// QTest carries column values in a QVariant, so each type used with addColumn and QFETCH must be
// declared as a metatype, and that has to be done outside any namespace.
Q_DECLARE_METATYPE(co2::SerialDeviceEntry)
Q_DECLARE_METATYPE(std::vector<co2::SerialDeviceEntry>)
Q_DECLARE_METATYPE(std::vector<co2::PortLinkEntry>)

namespace {

// An FTDI adapter with its by-id name, a CH340 without one, and two built-in ports.
const SerialDeviceEntry kFtdi{"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                              0x0403,         0x6001,
                              "A50285BI",     "FT232R USB UART",
                              "FTDI",         "dialout",
                              false};
// The empty second field is the missing by-id name, which makes the system path the only way to
// refer to this device.
const SerialDeviceEntry kCh340{"/dev/ttyUSB1", "", 0x1a86, 0x7523, "", "USB Serial", "", "dialout", false};
// With neither USB id given, the expected report prints no USB line for this port.
const SerialDeviceEntry kTtyS0{"/dev/ttyS0", "", {}, {}, "", "", "", "dialout", false};
// Built-in ports count from zero, so ttyS3 is COM4. Used together with ttyS0 it leaves the gap 2,
// 3 that the free-number rows look for.
const SerialDeviceEntry kTtyS3{"/dev/ttyS3", "", {}, {}, "", "", "", "dialout", false};

// An empty resolved path means the target does not exist at present. The kind and the permission
// flag keep their defaults.
PortLinkEntry link(int port, std::string target, std::string resolved)
{
    return {port, std::move(target), std::move(resolved)};
}

// ports/COMn that is no link: a file, a folder, a FIFO.
PortLinkEntry notALink(int port)
{
    return {port, "", "", PortEntryKind::notALink};
}

// Works on its own copy, so it can wrap a call to link() inside a row and leaves any named entry
// unchanged.
PortLinkEntry refused(PortLinkEntry link)
{
    link.permissionDenied = true;
    return link;
}

// QCOMPARE wants the same type on both sides, and the expected columns hold QList<int>.
QList<int> listOf(const std::vector<int> &numbers)
{
    return {numbers.begin(), numbers.end()};
}

} // namespace

class TestPortMap : public QObject {
    Q_OBJECT

private slots:
    // A by-id name stays with the adapter when it is plugged in again under another ttyUSB number,
    // so it wins where there is one. Without one the path is used.
    void linkTargetPrefersStableName()
    {
        QCOMPARE(qs(linkTarget(kFtdi)), qs(kFtdi.stableName));
        QCOMPARE(qs(linkTarget(kCh340)), QStringLiteral("/dev/ttyUSB1"));
    }

    // ttySn becomes COMn+1 for n from 0 to 15, so ttyS15 gives 16 and ttyS16 gives nothing. A
    // Windows name keeps its own number. Everything after the prefix must be digits, which rules
    // out ttyS1a.
    void builtInNumbers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("port"); // 0: none

        QTest::newRow("ttyS0 is COM1") << "/dev/ttyS0" << 1;
        QTest::newRow("ttyS15 is COM16") << "/dev/ttyS15" << 16;
        QTest::newRow("ttyS16 is past the list") << "/dev/ttyS16" << 0;
        QTest::newRow("Windows COM7") << "COM7" << 7;
        QTest::newRow("USB adapter has none") << "/dev/ttyUSB0" << 0;
        QTest::newRow("ttyS without a number") << "/dev/ttyS" << 0;
        QTest::newRow("ttyS1a") << "/dev/ttyS1a" << 0;
    }
    void builtInNumbers()
    {
        QFETCH(QString, path);
        QFETCH(int, port);
        // Folding an empty result into 0 is unambiguous because port numbers begin at 1.
        QCOMPARE(builtInPortNumber(path.toStdString()).value_or(0), port);
    }

    // A name counts only as upper-case COM followed by 1 to 99, with no leading zero and nothing
    // after it. The sign rows matter because standard parsers may take a sign: std::stoi accepts
    // both, std::from_chars a minus.
    void linkNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port"); // 0: no link of the map

        QTest::newRow("COM1") << "COM1" << 1;
        QTest::newRow("COM99") << "COM99" << 99;
        QTest::newRow("COM0") << "COM0" << 0;
        QTest::newRow("leading zero") << "COM04" << 0;
        QTest::newRow("three digits") << "COM100" << 0;
        QTest::newRow("lower case") << "com4" << 0;
        QTest::newRow("no number") << "COM" << 0;
        QTest::newRow("sign") << "COM+4" << 0;
        QTest::newRow("minus sign") << "COM-1" << 0;
        QTest::newRow("suffix") << "COM4.bak" << 0;
        QTest::newRow("name shorter than the prefix") << "x" << 0;
    }
    void linkNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, port);
        QCOMPARE(linkPortNumber(name.toStdString()).value_or(0), port);
    }

    // A link belongs to a device if its target or its resolved path names it. Links go before the
    // built-in number, and the built-in number holds only while no link uses it for something
    // else.
    void mapped_data()
    {
        QTest::addColumn<SerialDeviceEntry>("device");
        QTest::addColumn<std::vector<PortLinkEntry>>("links");
        QTest::addColumn<int>("port"); // 0: not mapped

        QTest::newRow("by-id link") << kFtdi << std::vector{link(3, kFtdi.stableName, "/dev/ttyUSB0")} << 3;
        QTest::newRow("link to the system name") << kFtdi << std::vector{link(5, "/dev/ttyUSB0", "/dev/ttyUSB0")} << 5;
        // The resolved path is empty, so only the target text, equal to the device's stable name,
        // can make this match.
        QTest::newRow("by-id link while the device is away, seen by name")
            << kFtdi << std::vector{link(3, kFtdi.stableName, "")} << 3;
        QTest::newRow("two links: the lowest")
            << kFtdi << std::vector{link(9, "/dev/ttyUSB0", "/dev/ttyUSB0"), link(2, kFtdi.stableName, "/dev/ttyUSB0")}
            << 2;
        QTest::newRow("a link elsewhere leaves it unmapped")
            << kCh340 << std::vector{link(3, kFtdi.stableName, "/dev/ttyUSB0")} << 0;
        // The target text matches neither name of the device, so the resolved path alone decides.
        QTest::newRow("link through another link, resolved")
            << kCh340 << std::vector{link(4, "/tmp/adapter", "/dev/ttyUSB1")} << 4;
        QTest::newRow("built-in port without a link") << kTtyS3 << std::vector<PortLinkEntry>{} << 4;
        // ttyS3 would be COM4, but link 4 leads to the FTDI adapter, so the built-in port ends up
        // without a number.
        QTest::newRow("built-in number taken by a link")
            << kTtyS3 << std::vector{link(4, kFtdi.stableName, "/dev/ttyUSB0")} << 0;
        // The explicit link 7 replaces the built-in number 1 in the answer.
        QTest::newRow("built-in port also linked elsewhere")
            << kTtyS0 << std::vector{link(7, "/dev/ttyS0", "/dev/ttyS0")} << 7;
    }
    void mapped()
    {
        QFETCH(SerialDeviceEntry, device);
        QFETCH(std::vector<PortLinkEntry>, links);
        QFETCH(int, port);
        QCOMPARE(mappedPort(device, links).value_or(0), port);
    }

    // Numbers 1 to 16 are on offer, and the count is 16 less the distinct numbers taken. Only the
    // start of the list is spelled out in each row.
    void free_data()
    {
        QTest::addColumn<std::vector<SerialDeviceEntry>>("devices");
        QTest::addColumn<std::vector<PortLinkEntry>>("links");
        QTest::addColumn<QList<int>>("first"); // the first free numbers
        QTest::addColumn<int>("count");

        QTest::newRow("nothing present") << std::vector<SerialDeviceEntry>{} << std::vector<PortLinkEntry>{}
                                         << QList<int>{1, 2, 3} << 16;
        // ttyS0 and ttyS3 hold 1 and 4, which leaves 14. The unlinked adapter holds none.
        QTest::newRow("built-in ports keep their numbers")
            << std::vector{kTtyS0, kTtyS3, kFtdi} << std::vector<PortLinkEntry>{} << QList<int>{2, 3, 5} << 14;
        QTest::newRow("links, dangling or not, keep theirs")
            << std::vector{kFtdi} << std::vector{link(1, "/dev/ttyUSB0", "/dev/ttyUSB0"), link(2, "/dev/gone", "")}
            << QList<int>{3, 4, 5} << 14;
        // Port and link both claim number 1, which must be subtracted once: 16 - 1 = 15.
        QTest::newRow("a link over a built-in number counts once")
            << std::vector{kTtyS0} << std::vector{link(1, kFtdi.stableName, "")} << QList<int>{2, 3, 4} << 15;
        // A file or folder occupies the name, so no link could be created there and the number is
        // not free.
        QTest::newRow("a name taken by what is no link")
            << std::vector<SerialDeviceEntry>{} << std::vector{notALink(1), notALink(3)} << QList<int>{2, 4, 5} << 14;
        QTest::newRow("links past the list change nothing")
            << std::vector<SerialDeviceEntry>{} << std::vector{link(17, "/dev/ttyUSB0", "")} << QList<int>{1, 2, 3}
            << 16;
    }
    void free()
    {
        QFETCH(std::vector<SerialDeviceEntry>, devices);
        QFETCH(std::vector<PortLinkEntry>, links);
        QFETCH(QList<int>, first);
        QFETCH(int, count);
        const std::vector<int> ports = freePorts(devices, links);
        // The size is compared first because a failed QCOMPARE leaves the slot, and first(n) below
        // needs a list of at least n elements.
        QCOMPARE(int(ports.size()), count);
        QCOMPARE(listOf(ports).first(first.size()), first);
    }

    // Each row asks about port 4 with /dev/ttyS3 as the device path. That path is the whole text
    // when no entry has number 4.
    void toolTips_data()
    {
        QTest::addColumn<std::vector<PortLinkEntry>>("links");
        QTest::addColumn<QString>("text");

        QTest::newRow("no link: the built-in port") << std::vector<PortLinkEntry>{} << "/dev/ttyS3";
        QTest::newRow("by-id link names both") << std::vector{link(4, kFtdi.stableName, "/dev/ttyUSB0")}
                                               << "ports/COM4 → " + qs(kFtdi.stableName) + "（/dev/ttyUSB0）";
        // Target and resolved path are equal, so the path is shown once, without the brackets of
        // the row above.
        QTest::newRow("direct link") << std::vector{link(4, "/dev/pts/3", "/dev/pts/3")} << "ports/COM4 → /dev/pts/3";
        QTest::newRow("dangling link") << std::vector{link(4, kFtdi.stableName, "")}
                                       << "ports/COM4 → " + qs(kFtdi.stableName) + "（设备不存在）";
        QTest::newRow("no link") << std::vector{notALink(4)} << "ports/COM4（不是链接）";
        // Built field by field, since link() has no way to set the kind.
        QTest::newRow("links in a loop") << std::vector{PortLinkEntry{4, "/tmp/ports/COM4", "", PortEntryKind::loop}}
                                         << "ports/COM4 → /tmp/ports/COM4（链接循环）";
        QTest::newRow("link this user cannot open")
            << std::vector{refused(link(4, "/dev/pts/7", "/dev/pts/7"))} << "ports/COM4 → /dev/pts/7（无权打开）";
        QTest::newRow("another port's link is not this one's")
            << std::vector{link(5, "/dev/pts/3", "/dev/pts/3")} << "/dev/ttyS3";
    }
    void toolTips()
    {
        QFETCH(std::vector<PortLinkEntry>, links);
        QFETCH(QString, text);
        QCOMPARE(qs(portToolTip(4, links, "/dev/ttyS3")), text);
    }

    // The expected order is the devices as given, then the entries no listed device accounts for,
    // then the free numbers.
    void report_data()
    {
        QTest::addColumn<std::vector<SerialDeviceEntry>>("devices");
        QTest::addColumn<std::vector<PortLinkEntry>>("links");
        QTest::addColumn<QString>("text");

        // A changed copy, so the shared constant stays readable for other rows. In this slot the
        // name hides the helper function refused().
        SerialDeviceEntry refused = kCh340;
        refused.permissionDenied = true;
        QTest::newRow("nothing")
            << std::vector<SerialDeviceEntry>{} << std::vector<PortLinkEntry>{}
            << "未发现串口设备\n可映射的空闲端口：COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9 COM10 "
               "COM11 COM12 COM13 COM14 COM15 COM16\n";
        // COM1 comes from ttyS0 itself, COM2 and COM4 from links. Link 3 dangles, so it gets a
        // line of its own and still keeps its number, and the free list starts at 5.
        QTest::newRow("mapped adapter, refused adapter, built-in port, absent device")
            << std::vector{kTtyS0, kFtdi, refused}
            << std::vector{link(2, kFtdi.stableName, "/dev/ttyUSB0"), link(3, "/dev/serial/by-id/usb-gone", ""),
                           link(4, "/dev/ttyUSB1", "/dev/ttyUSB1")}
            << "/dev/ttyS0 → COM1\n"
               "/dev/ttyUSB0 → COM2\n"
               "  固定名称：/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0\n"
               "  USB：0403:6001，序列号 A50285BI\n"
               "  描述：FT232R USB UART（FTDI）\n"
               "/dev/ttyUSB1 → COM4\n"
               "  USB：1a86:7523\n"
               "  描述：USB Serial\n"
               "  无权打开（所属组 dialout）\n"
               "ports/COM3 → /dev/serial/by-id/usb-gone（设备不存在）\n"
               "可映射的空闲端口：COM5 COM6 COM7 COM8 COM9 COM10 COM11 COM12 COM13 COM14 COM15 COM16\n";
    }
    void reportOfOddEntries()
    {
        // A link to a pseudo-terminal of another user's, one to a refused listed device, a loop,
        // a plain file.
        SerialDeviceEntry refusedAdapter = kCh340;
        refusedAdapter.permissionDenied = true;
        // The loop and the plain file use up numbers just as working links do: 2, 3, 5 and 6 are
        // taken, leaving 1, 4 and 7 to 16.
        const std::vector links{refused(link(2, "/dev/pts/7", "/dev/pts/7")),
                                refused(link(3, "/dev/ttyUSB1", "/dev/ttyUSB1")),
                                PortLinkEntry{5, "/x/ports/COM6", "", PortEntryKind::loop}, notALink(6)};
        QCOMPARE(qs(portMapReport(std::vector{refusedAdapter}, links)),
                 QStringLiteral(
                     "/dev/ttyUSB1 → COM3\n"
                     "  USB：1a86:7523\n"
                     "  描述：USB Serial\n"
                     "  无权打开（所属组 dialout）\n"
                     "ports/COM2 → /dev/pts/7（无权打开）\n"
                     "ports/COM5 → /x/ports/COM6（链接循环）\n"
                     "ports/COM6（不是链接）\n"
                     "可映射的空闲端口：COM1 COM4 COM7 COM8 COM9 COM10 COM11 COM12 COM13 COM14 COM15 COM16\n"));
        // What the system refuses, each once: the listed device, and what the other link reaches.
        std::vector<std::string> paths = refusedDevices(std::vector{refusedAdapter}, links);
        // Listed devices come before link targets. The parentheses around the expected list keep
        // its comma from splitting the macro's arguments.
        QCOMPARE(QList<std::string>(paths.begin(), paths.end()), (QList<std::string>{"/dev/ttyUSB1", "/dev/pts/7"}));
    }

    void report()
    {
        QFETCH(std::vector<SerialDeviceEntry>, devices);
        QFETCH(std::vector<PortLinkEntry>, links);
        QFETCH(QString, text);
        QCOMPARE(qs(portMapReport(devices, links)), text);
    }

    // With false as the third argument the text ends after the device, whereas the calls that omit
    // the argument also get the line of free numbers.
    void reportWithoutMaps()
    {
        const SerialDeviceEntry windowsPort{"COM3", "", {}, {}, "", "\\Device\\Serial2", "", "", false};
        QCOMPARE(qs(portMapReport(std::vector{windowsPort}, std::vector<PortLinkEntry>{}, false)),
                 QStringLiteral("COM3 → COM3\n  描述：\\Device\\Serial2\n"));
    }

    // The group decides the wording. An ordinary group is put into the command as it stands, while
    // root or an empty group leads to the advice to hand the device to dialout first.
    void permissionHints_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("hint");

        QTest::newRow("dialout") << "dialout"
                                 << "无权打开 /dev/ttyUSB0：该设备属于 dialout 组。请执行 sudo usermod -aG dialout "
                                    "alice 把用户加入该组，然后注销并重新登录后生效。";
        QTest::newRow("uucp, as some systems name it")
            << "uucp"
            << "无权打开 /dev/ttyUSB0：该设备属于 uucp 组。请执行 sudo usermod -aG uucp alice 把用户加入该组，"
               "然后注销并重新登录后生效。";
        QTest::newRow("root only: a group would not help")
            << "root"
            << "无权打开 /dev/ttyUSB0：该设备只允许 root 使用。请让管理员用 udev 规则把它交给 dialout 组，"
               "再执行 sudo usermod -aG dialout alice，然后注销并重新登录。";
        // Same text as for root; the literals are merely split at another place.
        QTest::newRow("group unknown")
            << ""
            << "无权打开 /dev/ttyUSB0：该设备只允许 root 使用。请让管理员用 udev 规则把它交给 "
               "dialout 组，再执行 sudo usermod -aG dialout alice，然后注销并重新登录。";
    }
    void permissionHints()
    {
        QFETCH(QString, group);
        QFETCH(QString, hint);
        QCOMPARE(qs(permissionHint("/dev/ttyUSB0", group.toStdString(), "alice")), hint);
    }
};

// Builds a main without an application object, so these tests cannot rely on an event loop. The
// .moc include below is needed because the Q_OBJECT class lives in a source file.
QTEST_APPLESS_MAIN(TestPortMap)
#include "test_port_map.moc"
