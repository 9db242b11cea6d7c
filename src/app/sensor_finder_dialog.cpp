#include "app/sensor_finder_dialog.h"

#include "core/convert.h"
#include "core/port_map.h"
#include "platform/port_names.h"
#include "platform/serial_devices.h"
#include "platform/serial_facility.h"
#include "app/frm_main.h"
#include "app/serial_link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace co2 {

namespace {

constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 247;

QString rateListText(const std::vector<std::int32_t> &rates)
{
    QStringList texts;
    for (const std::int32_t rate : rates)
        texts << QString::number(rate);
    return texts.join(QStringLiteral("、"));
}

// CommRate, like the rate in comm.set, is a 16-bit signed integer.
bool fitsCommRate(std::int32_t baud)
{
    return baud <= std::numeric_limits<std::int16_t>::max();
}

// The real serial layer on the main window's COMn, for the finder alone.
std::unique_ptr<SerialFacility> facilityFor(std::int16_t port, const QString &programDir)
{
    auto facility = createSerialFacility(programDir);
    facility->setCommPort(port);
    return facility;
}

QSpinBox *addressBox(QWidget *parent, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(kLowestAddress, kHighestAddress);
    box->setValue(value);
    return box;
}

} // namespace

SensorFinderDialog::SensorFinderDialog(frmMain &window, SerialLink &link, SerialFacility &mainPort,
                                       const QString &programDir)
    : QDialog(&window), m_window(window), m_link(link), m_programDir(programDir),
      m_portNumber(mainPort.CommPort()), m_finder(facilityFor(mainPort.CommPort(), programDir))
{
    setObjectName(QStringLiteral("SensorFinderDialog"));
    setWindowTitle(QStringLiteral("查找传感器"));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setWindowModality(Qt::ApplicationModal);

    const auto links = portLinks(programDir);
    port = new QLabel(QStringLiteral("串口：COM%1（%2）")
                          .arg(m_portNumber)
                          .arg(QString::fromStdString(
                              portToolTip(m_portNumber, links, builtInSerialDevice(m_portNumber).toStdString()))),
                      this);
    otherRates = new QCheckBox(QStringLiteral("同时尝试 %1 波特").arg(rateListText({1200, 2400, 38400, 57600, 115200})), this);
    firstAddress = addressBox(this, kLowestAddress);
    lastAddress = addressBox(this, kHighestAddress);
    note = new QLabel(this);
    note->setWordWrap(true);
    progress = new QProgressBar(this);
    progress->setFormat(QStringLiteral("%v / %m"));
    progress->setValue(0);
    result = new QLabel(this);
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    startButton = new QPushButton(QStringLiteral("开始查找"), this);
    cancelButton = new QPushButton(QStringLiteral("取消查找"), this);
    applyButton = new QPushButton(QStringLiteral("应用"), this);
    saveButton = new QPushButton(QStringLiteral("保存"), this);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    for (QPushButton *button : {cancelButton, applyButton, saveButton})
        button->setEnabled(false);
    for (QPushButton *button : {startButton, cancelButton, applyButton, saveButton, closeButton})
        button->setAutoDefault(false);
    applyButton->setToolTip(QStringLiteral("把找到的波特率和地址填入主窗口的“波特率”和“设备地址”"));
    saveButton->setToolTip(QStringLiteral("应用后按“保存设置”的步骤保存串口号和波特率"));

    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("地址范围"), this));
    range->addWidget(firstAddress);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(lastAddress);
    range->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {startButton, cancelButton, applyButton, saveButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(port);
    layout->addWidget(otherRates);
    layout->addLayout(range);
    layout->addWidget(note);
    layout->addWidget(progress);
    layout->addWidget(result);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 48);

    connect(otherRates, &QCheckBox::toggled, this, &SensorFinderDialog::describePlan);
    connect(firstAddress, &QSpinBox::valueChanged, this, [this](int first) {
        lastAddress->setMinimum(first);
        describePlan();
    });
    connect(lastAddress, &QSpinBox::valueChanged, this, &SensorFinderDialog::describePlan);
    connect(startButton, &QPushButton::clicked, this, &SensorFinderDialog::startSearch);
    connect(cancelButton, &QPushButton::clicked, &m_finder, &SensorFinder::cancel);
    connect(applyButton, &QPushButton::clicked, this, &SensorFinderDialog::apply);
    connect(saveButton, &QPushButton::clicked, this, &SensorFinderDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_finder, &SensorFinder::progressed, progress, [this](int done, int) { progress->setValue(done); });
    connect(&m_finder, &SensorFinder::finished, this, &SensorFinderDialog::showOutcome);
    describePlan();

    m_reopenMainPort = m_link.lendPort();
}

SensorFinderDialog::~SensorFinderDialog() = default;

void SensorFinderDialog::done(int resultCode)
{
    m_finder.cancel();
    if (!m_portGivenBack) {
        m_portGivenBack = true;
        m_link.takeBackPort(m_reopenMainPort);
    }
    QDialog::done(resultCode);
}

SearchPlan SensorFinderDialog::plan() const
{
    return SearchPlan(searchRates(otherRates->isChecked()), firstAddress->value(), lastAddress->value());
}

void SensorFinderDialog::describePlan()
{
    const auto rates = searchRates(otherRates->isChecked());
    const auto [lowest, highest] = std::minmax_element(rates.begin(), rates.end());
    const SearchPlan search = plan();
    note->setText(QStringLiteral("先以 %1 波特各读一次地址（发往地址 250，任何地址的传感器都会应答）；"
                                 "都无应答时再在每个波特率下向地址 %2 至 %3 逐个发送测量查询。每次尝试最多等待 "
                                 "%4–%5 毫秒（随波特率而定），共 %6 次尝试，最坏情况约需 %7 秒。查找只读取，不写入传感器。")
                      .arg(rateListText(rates))
                      .arg(firstAddress->value())
                      .arg(lastAddress->value())
                      .arg(probeTimeoutMs(*highest))
                      .arg(probeTimeoutMs(*lowest))
                      .arg(search.size())
                      .arg(QString::number(double(search.worstCaseMs()) / 1000.0, 'f', 1)));
    progress->setRange(0, int(search.size()));
}

void SensorFinderDialog::startSearch()
{
    m_finding.reset();
    progress->setValue(0);
    if (!m_finder.start(plan())) {
        const QString device = serialDeviceFor(m_portNumber, m_programDir);
        const QString hint = permissionHintFor(device);
        result->setText(QStringLiteral("无法打开 COM%1（%2）。").arg(m_portNumber).arg(device)
                        + (hint.isEmpty() ? QStringLiteral("请确认设备已连接，且未被其他程序占用。") : hint));
        return;
    }
    result->setText(QStringLiteral("正在查找…"));
    applyButton->setEnabled(false);
    saveButton->setEnabled(false);
    setSearching(true);
}

void SensorFinderDialog::setSearching(bool searching)
{
    for (QWidget *option : std::initializer_list<QWidget *>{otherRates, firstAddress, lastAddress, startButton})
        option->setEnabled(!searching);
    cancelButton->setEnabled(searching);
}

void SensorFinderDialog::showOutcome(SensorFinder::Outcome outcome, SensorFinding finding)
{
    setSearching(false);
    switch (outcome) {
    case SensorFinder::Outcome::Found:
        m_finding = finding;
        result->setText(QStringLiteral("找到传感器：波特率 %1，地址 %2").arg(finding.baud).arg(finding.address));
        applyButton->setEnabled(true);
        saveButton->setEnabled(rateListPosition(finding.baud) >= 0);
        if (!fitsCommRate(finding.baud))
            result->setText(result->text() + QStringLiteral("。本工具的串口最高只用 32767 波特：应用时只填入地址。"));
        else if (!saveButton->isEnabled())
            result->setText(result->text() + QStringLiteral("。该波特率不在“波特率”列表中：应用后本次连接使用它，但无法保存。"));
        progress->setValue(progress->value() + 1);
        break;
    case SensorFinder::Outcome::NotFound:
        result->setText(QStringLiteral("未找到传感器"));
        break;
    case SensorFinder::Outcome::Cancelled:
        result->setText(QStringLiteral("已取消查找"));
        break;
    case SensorFinder::Outcome::PortLost:
        result->setText(QStringLiteral("串口已断开，查找中止"));
        break;
    }
}

int SensorFinderDialog::rateListPosition(std::int32_t baud) const
{
    const QComboBox &rates = *m_window.Combo2;
    for (int position = 0; position < rates.count(); ++position) {
        const auto number = readNumber(rates.itemText(position).toStdString());
        if (number && *number == baud)
            return position;
    }
    return -1;
}

void SensorFinderDialog::apply()
{
    if (!m_finding)
        return;
    if (const int position = rateListPosition(m_finding->baud); position >= 0)
        m_window.Combo2->setCurrentIndex(position);
    m_window.txtStationID->setText(QString::number(m_finding->address));
    if (!fitsCommRate(m_finding->baud)) {
        result->setText(QStringLiteral("已应用：地址 %1").arg(m_finding->address));
        return;
    }
    m_window.state.CommRate = static_cast<std::int16_t>(m_finding->baud); // the link runs at it from now on
    result->setText(QStringLiteral("已应用：波特率 %1，地址 %2").arg(m_finding->baud).arg(m_finding->address));
}

void SensorFinderDialog::save()
{
    apply();
    // The same steps as "保存设置": they close and reopen the port themselves.
    m_portGivenBack = true;
    m_link.saveSettings();
}

} // namespace co2
