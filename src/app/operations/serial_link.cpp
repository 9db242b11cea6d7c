#include "app/operations/serial_link.h"

#include "app/window/frm_main.h"
#include "core/comm_set.h"
#include "core/convert.h"
#include "core/line_settings.h"
#include "core/texts.h"
#include "platform/message_box.h"
#include "platform/serial_facility.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>

#include <algorithm>

namespace co2 {

namespace {

// The two fields of a well-formed file sit in its first line; reading more of a huge or garbled
// file would not change the result.
constexpr qint64 kCommSetReadLimit = 4096;

QString lineSettings(std::int16_t rate)
{
    return QString::fromStdString(lineSettingsFor(rate));
}

std::optional<std::int16_t> entryNumber(const QComboBox &combo, int position)
{
    const auto number = readNumber(combo.itemText(position).toStdString());
    return number ? toInt16(*number) : std::nullopt;
}

} // namespace

SerialLink::SerialLink(frmMain &window, SerialFacility &port, MessageBoxes &boxes, QString programDir)
    : m_window(window), m_port(port), m_boxes(boxes), m_programDir(std::move(programDir))
{
}

QString SerialLink::commSetPath() const
{
    return QDir(m_programDir).filePath(QStringLiteral("comm.set"));
}

void SerialLink::startup()
{
    MainState &state = m_window.state;
    m_window.PictureShow->setVisible(true);

    // A missing, unreadable or garbled file leaves port 0 and rate 0: no entry is selected and
    // the user picks a port and saves it.
    QFile file(commSetPath());
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto setting = parseCommSet(file.read(kCommSetReadLimit).toStdString())) {
            state.CommNum = setting->port;
            state.CommRate = setting->rate;
        }
    }

    m_window.txtStationID->setText(QStringLiteral("1"));

    m_port.setCommPort(state.CommNum);
    m_port.setInputMode(InputMode::Binary);
    m_port.setInputLen(0);
    m_port.setInBufferCount(0);
    m_port.setOutBufferCount(0);
    m_port.setSThreshold(0);
    m_port.setRThreshold(1);
    m_port.setInputMode(InputMode::Binary);

    if (state.CommRate == 0)
        state.CommRate = 9600;
    m_port.setSettings(lineSettings(state.CommRate));

    QComboBox &rates = *m_window.Combo2;
    for (int position = 0; position < 4 && position < rates.count(); ++position) {
        if (entryNumber(rates, position) == state.CommRate)
            rates.setCurrentIndex(position);
    }

    const QString savedPort = QStringLiteral("COM") + QString::number(state.CommNum);
    QComboBox &ports = *m_window.Combo1;
    for (int position = 0; position <= 24 && position < ports.count(); ++position) {
        if (ports.itemText(position) == savedPort) {
            ports.setCurrentIndex(position);
            portSelection(); // selecting from code runs the Click handler, nested
            break;
        }
    }
}

bool SerialLink::closeAndTakeSelectedPort()
{
    if (m_port.PortOpen())
        m_port.setPortOpen(false);

    const int position = m_window.Combo1->currentIndex();
    if (position < 0) {
        m_boxes.show(QString::fromUtf8(text::kSelectPort));
        return false;
    }
    m_port.setCommPort(static_cast<std::int16_t>(position + 1));
    m_window.state.CommNum = m_port.CommPort();
    return true;
}

void SerialLink::openLink()
{
    // A refused open is not reported here: the next guarded send finds the port closed.
    m_port.setPortOpen(true);
    OpenOnComm();
    m_window.state.CommReady = true;
}

void SerialLink::portSelection()
{
    if (!closeAndTakeSelectedPort())
        return;
    m_port.setSettings(lineSettings(m_window.state.CommRate));
    if (m_port.PortOpen())
        return;
    openLink();
}

void SerialLink::saveSettings()
{
    if (!closeAndTakeSelectedPort())
        return;

    // The selected rate, else the first entry's; text typed into the list is never used.
    MainState &state = m_window.state;
    const QComboBox &rates = *m_window.Combo2;
    if (const auto rate = entryNumber(rates, std::max(rates.currentIndex(), 0)))
        state.CommRate = *rate;
    m_port.setSettings(lineSettings(state.CommRate));

    if (m_port.PortOpen()) {
        m_boxes.show(QString::fromUtf8(text::kPortInUse), QString::fromUtf8(text::kSystemInformationTitle),
                     BoxIcon::Exclamation);
        return;
    }
    openLink();

    // Written to a new file and renamed over the old one: a failure never leaves a damaged file.
    // An installed copy's per-user folder is made by the first save.
    QDir().mkpath(m_programDir);
    QSaveFile file(commSetPath());
    const std::string line = formatCommSet(state.CommNum, state.CommRate);
    const bool saved = file.open(QIODevice::WriteOnly)
        && file.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size())
        && file.commit();
    if (!saved) {
        m_boxes.show(QString::fromUtf8(text::kSettingsNotSaved), QString::fromUtf8(text::kSystemInformationTitle),
                     BoxIcon::Exclamation);
        return;
    }
    m_boxes.show(QString::fromUtf8(text::kSettingsSaved), QString::fromUtf8(text::kSystemNoticeTitle));
}

bool SerialLink::lendPort()
{
    const bool wasOpen = m_port.PortOpen();
    if (wasOpen)
        m_port.setPortOpen(false);
    return wasOpen;
}

void SerialLink::takeBackPort(bool reopen)
{
    m_port.setSettings(lineSettings(m_window.state.CommRate));
    if (reopen)
        m_port.setPortOpen(true);
}

void SerialLink::OpenOnComm()
{
    // No error handling of its own: a failing step ends it.
    if (!m_port.setRThreshold(1))
        return;
    m_port.setInputMode(InputMode::Binary);
}

} // namespace co2
