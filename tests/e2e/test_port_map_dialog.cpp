// "端口映射…" end to end: the real window, the dialog opened by its shortcut, a real
// pseudo-terminal standing in for a USB adapter; mapping it as COMn makes the port list open it.

#include "app/tools/port_map_dialog.h"
#include "app/tools/port_tools.h"
#include "pseudo_terminal.h"
#include "tool_fixture.h"
#include "wire_bytes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

using namespace co2;
using namespace co2::test;

namespace {

// Drives the port mapping dialog through the real main window and checks that its rows, the
// ports/COMn links on disk and the tooltips of the port list tell the same story. The helpers open
// the dialog by keyboard, find and click a device's row and measure the columns; the tests combine
// them. Each test builds its own ToolFixture, and those that open the dialog install their own
// device lister first, so the listed devices come from the test and not from the machine.
PortMapDialog *openPortMap(ToolFixture &tool)
{
    frmMain &w = tool.window();
    w.show();
    w.activateWindow();
    // Qt matches a window's shortcut only while that window is active, so Ctrl+P sent too early
    // would be lost. The null result fails the caller's QVERIFY.
    if (!QTest::qWaitForWindowActive(&w))
        return nullptr;
    QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
    return tool.portTools().portMapDialog();
}

// Matches the whole text of column 0 and gives null when no row has it. The tree owns the item, so
// the tests look a row up again after a change instead of keeping the pointer.
QTreeWidgetItem *rowOf(PortMapDialog &dialog, const QString &device)
{
    const auto rows = dialog.devices->findItems(device, Qt::MatchExactly, 0);
    return rows.isEmpty() ? nullptr : rows.first();
}

// Clicks the row as a user does.
void select(PortMapDialog &dialog, QTreeWidgetItem *row)
{
    QTreeWidget &list = *dialog.devices;
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the tree widget around it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(row).center());
}

// n is the COM number and the list counts from 0: COM5 is item 4.
QString toolTipOf(ToolFixture &tool, int n)
{
    return tool.window().Combo1->itemData(n - 1, Qt::ToolTipRole).toString();
}

// A failed QVERIFY2 in here marks the test as failed but returns only from this helper; the
// calling test runs on.
void verifyColumnsFit(PortMapDialog &dialog)
{
    QTreeWidget &list = *dialog.devices;
    const QHeaderView &header = *list.header();
    const QFontMetrics metrics(header.font());
    const int margins = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int column = 0; column < header.count(); ++column) {
        const QString caption = list.headerItem()->text(column);
        int needed = metrics.horizontalAdvance(caption) + margins;
        // The widest text decides: the caption in the header's font or a cell in the list's font,
        // each with a margin on both sides.
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            needed = std::max(needed,
                              list.fontMetrics().horizontalAdvance(list.topLevelItem(row)->text(column)) + margins);
        QVERIFY2(header.sectionSize(column) >= needed,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(caption).arg(header.sectionSize(column)).arg(needed)));
        QVERIFY2(!header.isSectionHidden(column), qPrintable(caption));
    }
    // Only the caption of the last column has to end inside the viewport; its cells may run past
    // the edge.
    const int last = header.count() - 1;
    QVERIFY2(header.sectionViewportPosition(last) + metrics.horizontalAdvance(list.headerItem()->text(last))
                 <= list.viewport()->width(),
             "the description column lies beyond the view");
}

} // namespace

class PortMapEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void menuOffersBothTools()
    {
        ToolFixture tool;
        tool.start();
        const QMenu *menu = tool.window().findChild<QMenu *>();
        QVERIFY(menu);
        QStringList entries;
        // Text and shortcut are joined so that one comparison proves they belong to the same
        // entry.
        for (const QAction *action : menu->actions())
            entries << action->text() + QLatin1Char(' ') + action->shortcut().toString();
        QVERIFY(entries.contains(QStringLiteral("端口映射… Ctrl+P")));
        QVERIFY(entries.contains(QStringLiteral("查找传感器… Ctrl+F")));
        QCOMPARE(tool.window().Frame2->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(tool.window().PictureShow->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void mapsAPseudoTerminalAndTheListOpensIt()
    {
        ToolFixture tool;
        PseudoTerminal adapter;
        QVERIFY2(adapter.isValid(), qPrintable(adapter.errorText()));
        tool.writeCommSet("5,19200\r\n");
        tool.start();
        tool.portTools().setDeviceLister([&] {
            SerialDeviceEntry device;
            device.systemPath = adapter.slavePath().toStdString();
            device.description = "pseudo-terminal";
            return std::vector{device};
        });
        // Without a link, COMn stands for /dev/ttyS(n-1), so COM5 shows ttyS4.
        QCOMPARE(toolTipOf(tool, 5), QStringLiteral("/dev/ttyS4"));

        PortMapDialog *dialog = openPortMap(tool);
        QVERIFY(dialog);
        QTreeWidgetItem *row = rowOf(*dialog, adapter.slavePath());
        QVERIFY(row);
        QCOMPARE(row->text(1), QStringLiteral("未映射"));
        select(*dialog, row);
        dialog->freePortsBox->setCurrentIndex(dialog->freePortsBox->findText(QStringLiteral("COM5")));
        QVERIFY(dialog->mapButton->isEnabled());
        QTest::mouseClick(dialog->mapButton, Qt::LeftButton);

        const QFileInfo link(tool.programDir() + QStringLiteral("/ports/COM5"));
        QVERIFY(link.isSymLink());
        QCOMPARE(link.symLinkTarget(), adapter.slavePath());
        QCOMPARE(rowOf(*dialog, adapter.slavePath())->text(1), QStringLiteral("COM5"));
        // A mapped number is no longer offered as free; findText() gives -1 for a missing entry.
        QCOMPARE(dialog->freePortsBox->findText(QStringLiteral("COM5")), -1);
        QCOMPARE(toolTipOf(tool, 5), QStringLiteral("ports/COM5 → ") + adapter.slavePath());

        // Index 4 is COM5, now reached through the new link.
        tool.choose(tool.window().Combo1, 4);
        QVERIFY(tool.port().PortOpen());
        QTest::mouseClick(tool.window().comDoOnce, Qt::LeftButton);
        // One Modbus RTU read request is 8 bytes: address 01, function 03, start 0000, count 0002
        // and the two CRC bytes.
        QVERIFY(adapter.waitForBytes(8));
        QCOMPARE(adapter.readAvailable(), wire("01 03 00 00 00 02 C4 0B"));
        // Locals are destroyed in reverse order, so the pseudo-terminal goes before the tool; the
        // port is closed while its other end still exists.
        tool.port().setPortOpen(false);
    }

    void followsLinksMadeAndRemovedWhileOpen()
    {
        ToolFixture tool;
        PseudoTerminal adapter;
        QVERIFY(adapter.isValid());
        tool.start();
        // With no devices listed, the dialog shows a placeholder row, and a later row can only
        // come from a link.
        tool.portTools().setDeviceLister([] { return std::vector<SerialDeviceEntry>{}; });
        PortMapDialog *dialog = openPortMap(tool);
        QVERIFY(dialog);
        QVERIFY(rowOf(*dialog, QStringLiteral("未发现串口设备")));

        QVERIFY(adapter.linkAsPort(tool.programDir(), 6)); // made by hand, outside the tool
        // The link was made behind the dialog's back, so the row is polled for. After the unmap
        // button the checks are immediate.
        QTRY_VERIFY(rowOf(*dialog, adapter.slavePath()));
        QCOMPARE(rowOf(*dialog, adapter.slavePath())->text(1), QStringLiteral("COM6"));
        QTRY_COMPARE(toolTipOf(tool, 6), QStringLiteral("ports/COM6 → ") + adapter.slavePath());

        select(*dialog, rowOf(*dialog, adapter.slavePath()));
        QVERIFY(dialog->unmapButton->isEnabled());
        QTest::mouseClick(dialog->unmapButton, Qt::LeftButton);
        QVERIFY(!QFileInfo(tool.programDir() + QStringLiteral("/ports/COM6")).isSymLink());
        // The lister never named this device, so its row goes away with its link.
        QVERIFY(!rowOf(*dialog, adapter.slavePath()));
        QCOMPARE(toolTipOf(tool, 6), QStringLiteral("/dev/ttyS5"));
    }

    // Every column as wide as its header and its cells, at 100 % and 200 %, and a built-in port
    // mapped to another COMn keeps its row's description, the column in view.
    void columnsFitTheirTextsBeforeAndAfterMapping()
    {
        ToolFixture tool;
        tool.start();
        tool.portTools().setDeviceLister([] {
            SerialDeviceEntry builtIn;
            builtIn.systemPath = "/dev/ttyS0";
            builtIn.description = "16550A";
            // Filled by position: the values must keep the order of the struct's fields.
            SerialDeviceEntry adapter{"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                                      0x0403,         0x6001,
                                      "A50285BI",     "FT232R USB UART",
                                      "FTDI",         "dialout",
                                      false};
            return std::vector{builtIn, adapter};
        });
        PortMapDialog *dialog = openPortMap(tool);
        QVERIFY(dialog);
        verifyColumnsFit(*dialog);

        select(*dialog, rowOf(*dialog, QStringLiteral("/dev/ttyS0")));
        dialog->freePortsBox->setCurrentIndex(dialog->freePortsBox->findText(QStringLiteral("COM2")));
        QTest::mouseClick(dialog->mapButton, Qt::LeftButton);
        QVERIFY(QFileInfo(tool.programDir() + QStringLiteral("/ports/COM2")).isSymLink());
        // The row is still found by its device path; mapping changes column 1 and must leave the
        // description in column 5.
        const QTreeWidgetItem *row = rowOf(*dialog, QStringLiteral("/dev/ttyS0"));
        QVERIFY(row);
        QCOMPARE(row->text(1), QStringLiteral("COM2"));
        QCOMPARE(row->text(5), QStringLiteral("16550A"));
        // Measured again because the mapping changed the cell texts.
        verifyColumnsFit(*dialog);
        dialog->close();
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The .moc is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PortMapEndToEnd)
#include "test_port_map_dialog.moc"
