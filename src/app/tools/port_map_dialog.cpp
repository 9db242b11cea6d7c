/*
 * Shows the serial devices with their COMn numbers in a table and lets the user add or remove the
 * links behind those numbers. reload() is the centre: it reads devices and links afresh, rebuilds
 * the rows and the list of free ports, and stores in each real row the two numbers that the
 * buttons work from. selectionChanged() turns these numbers into enabled or disabled buttons, and
 * mapSelected() and unmapSelected() act on them, reload and emit mapChanged. A change reported by
 * the watcher leads to the same reload().
 */
#include "app/tools/port_map_dialog.h"

#include "core/texts.h"
#include "platform/serial_devices.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace co2 {

namespace {

// The order is shared by the header labels and by the row texts in reload(); a column added here
// needs its place in both.
enum Column { DeviceColumn, PortColumn, StableNameColumn, UsbColumn, SerialColumn, DescriptionColumn };
// Per row: the index into the present devices (-1 for a link whose device is not listed) and the
// number of the link that maps it (0 for none).
constexpr int kDeviceRole = Qt::UserRole;
constexpr int kLinkRole = Qt::UserRole + 1;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

QString usbIdentity(const SerialDeviceEntry &device)
{
    // Both numbers are needed, or the cell stays empty; 0x1a and 0x2b3 give "001a:02b3".
    if (!device.vendorId || !device.productId)
        return {};
    return QStringLiteral("%1:%2")
        .arg(*device.vendorId, 4, 16, QLatin1Char('0'))
        .arg(*device.productId, 4, 16, QLatin1Char('0'));
}

} // namespace

PortMapDialog::PortMapDialog(QWidget *parent, const QString &programDir, SerialDeviceWatcher &watcher,
                             DeviceLister listDevices)
    : QDialog(parent), m_programDir(programDir), m_listDevices(std::move(listDevices))
{
    setObjectName(QStringLiteral("PortMapDialog"));
    setWindowTitle(QString::fromUtf8(text::kPortMapTitle));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font

    devices = new QTreeWidget(this);
    devices->setRootIsDecorated(false);
    devices->setHeaderLabels({QString::fromUtf8(text::kDeviceColumn), QString::fromUtf8(text::kMappedColumn),
                              QString::fromUtf8(text::kStableNameColumn), QString::fromUtf8(text::kUsbColumn),
                              QString::fromUtf8(text::kSerialNumberColumn),
                              QString::fromUtf8(text::kDescriptionColumn)});
    devices->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    freePortsBox = new QComboBox(this);
    mapButton = new QPushButton(QString::fromUtf8(text::kMapButton), this);
    unmapButton = new QPushButton(QString::fromUtf8(text::kUnmapButton), this);
    closeButton = new QPushButton(QString::fromUtf8(text::kCloseButton), this);
    // Otherwise Enter in the dialog could press one of them.
    for (QPushButton *button : {mapButton, unmapButton, closeButton})
        button->setAutoDefault(false);
    hints = new QLabel(this);
    hints->setWordWrap(true);
    hints->setTextInteractionFlags(Qt::TextSelectableByMouse); // the command can be copied
    problem = new QLabel(this);
    problem->setWordWrap(true);
    QPalette red = problem->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    problem->setPalette(red);

    auto *mapping = new QHBoxLayout;
    if (portLinksSupported()) {
        mapping->addWidget(new QLabel(QString::fromUtf8(text::kMapToLabel), this));
        mapping->addWidget(freePortsBox);
        mapping->addWidget(mapButton);
        mapping->addWidget(unmapButton);
    } else {
        mapping->addWidget(new QLabel(QString::fromUtf8(text::kNoMapNeeded), this));
        // They exist all the same, because reload() fills the box and selectionChanged() sets the
        // buttons whether links are supported or not.
        for (QWidget *unused : std::initializer_list<QWidget *>{freePortsBox, mapButton, unmapButton})
            unused->hide();
    }
    mapping->addStretch();
    mapping->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(devices, 1);
    layout->addWidget(hints);
    layout->addWidget(problem);
    layout->addLayout(mapping);
    resize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 80, fontMetrics().height() * 22);

    connect(devices, &QTreeWidget::itemSelectionChanged, this, &PortMapDialog::selectionChanged);
    connect(mapButton, &QPushButton::clicked, this, &PortMapDialog::mapSelected);
    connect(unmapButton, &QPushButton::clicked, this, &PortMapDialog::unmapSelected);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(&watcher, &SerialDeviceWatcher::changed, this, &PortMapDialog::reload);
    reload();
}

void PortMapDialog::reload()
{
    // clear() deletes the rows, so the selection is remembered as the text of its device column
    // and looked up again at the end.
    const QString selected = devices->currentItem() ? devices->currentItem()->text(DeviceColumn) : QString();
    // Replaced together with the rows, whose kDeviceRole values are indexes into this list.
    m_present = m_listDevices();
    const std::vector<PortLinkEntry> links = portLinks(m_programDir);
    devices->clear();

    QStringList refusals;
    for (std::size_t i = 0; i < m_present.size(); ++i) {
        const SerialDeviceEntry &device = m_present[i];
        const auto port = mappedPort(device, links);
        auto *row = new QTreeWidgetItem(
            devices,
            {qs(device.systemPath), port ? QStringLiteral("COM%1").arg(*port) : QString::fromUtf8(text::kNotMapped),
             qs(device.stableName), usbIdentity(device), qs(device.serialNumber), qs(device.description)});
        row->setData(DeviceColumn, kDeviceRole, int(i));
        // A device can have a port number without a link. Its link number then stays 0, which
        // keeps the unmap button off.
        const bool byLink = port
            && std::any_of(links.begin(), links.end(), [&](const PortLinkEntry &l) { return l.port == *port; });
        row->setData(DeviceColumn, kLinkRole, byLink ? *port : 0);
    }
    for (const std::string &refused : refusedDevices(m_present, links))
        refusals << permissionHintFor(qs(refused));
    // Links whose device is not in the list: unplugged, or not a serial port the system lists.
    for (const PortLinkEntry &link : links) {
        // A device shows one number only: if it is listed as COM3 and a link COM5 leads to it too,
        // COM5 gets a row of its own here and can still be removed.
        const bool listed = std::any_of(m_present.begin(), m_present.end(),
                                        [&](const SerialDeviceEntry &d) { return mappedPort(d, links) == link.port; });
        if (listed)
            continue;
        auto *row = new QTreeWidgetItem(devices,
                                        {link.resolved.empty() ? QString::fromUtf8(text::kDeviceAbsent)
                                                               : qs(link.resolved),
                                         QStringLiteral("COM%1").arg(link.port)});
        row->setText(DescriptionColumn, qs(portToolTip(link.port, links, {})));
        // With -1 the row cannot be mapped, while its link number below still lets the link be
        // removed.
        row->setData(DeviceColumn, kDeviceRole, -1);
        row->setData(DeviceColumn, kLinkRole, link.port);
    }
    // This row carries no role data, so selectionChanged() leaves both buttons off for it.
    if (devices->topLevelItemCount() == 0)
        new QTreeWidgetItem(devices, {QString::fromUtf8(text::kNoSerialDevices)});
    hints->setText(refusals.join(QLatin1Char('\n')));
    hints->setVisible(!refusals.isEmpty());

    freePortsBox->clear();
    // The number goes along as item data, so that mapSelected() need not read it out of the text.
    for (const int n : freePorts(m_present, links))
        freePortsBox->addItem(QStringLiteral("COM%1").arg(n), n);

    const auto again = devices->findItems(selected, Qt::MatchExactly, DeviceColumn);
    devices->setCurrentItem(again.isEmpty() ? nullptr : again.first());
    // Called directly: the free ports may have changed even where the selection has not, and then
    // no signal comes.
    selectionChanged();
}

void PortMapDialog::selectionChanged()
{
    const QTreeWidgetItem *row = devices->currentItem();
    const QVariant device = row ? row->data(DeviceColumn, kDeviceRole) : QVariant();
    // A row without role data would give 0 from toInt(), which is a valid index; isValid() tells
    // the two apart.
    mapButton->setEnabled(device.isValid() && device.toInt() >= 0 && freePortsBox->count() > 0);
    unmapButton->setEnabled(row && row->data(DeviceColumn, kLinkRole).toInt() > 0);
}

void PortMapDialog::mapSelected()
{
    const QTreeWidgetItem *row = devices->currentItem();
    if (!row || freePortsBox->currentIndex() < 0)
        return;
    const int index = row->data(DeviceColumn, kDeviceRole).toInt();
    // The index counts in m_present as the last reload() left it. With an empty list even 0 is out
    // of range, which covers the row that only says there are no devices.
    if (index < 0 || index >= int(m_present.size()))
        return;
    const QString target = qs(linkTarget(m_present[std::size_t(index)]));
    // The returned text replaces whatever an earlier action left in the label.
    problem->setText(mapPort(m_programDir, freePortsBox->currentData().toInt(), target));
    // Done whatever mapPort() answered, and before mapChanged, so that the dialog already shows
    // the new state when others react to the signal.
    reload();
    emit mapChanged();
}

void PortMapDialog::unmapSelected()
{
    const QTreeWidgetItem *row = devices->currentItem();
    if (!row)
        return;
    // The button is enabled only for a link number above 0, so a click names the link of the
    // selected row.
    problem->setText(unmapPort(m_programDir, row->data(DeviceColumn, kLinkRole).toInt()));
    reload();
    emit mapChanged();
}

} // namespace co2
