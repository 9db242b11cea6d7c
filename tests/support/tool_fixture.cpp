/*
 * Builds the whole tool around a temporary program folder. A test writes comm.set first; start()
 * then creates the facility, the tool on it and the bus and calibration tools on that, each
 * holding on to what came before, and the destructor releases them in reverse. The accessors
 * dereference these pointers, so they need start() to have run.
 */
#include "tool_fixture.h"

#include "app/link/shared_line.h"
#include "calibration/calibration_tool.h"

#ifndef Q_OS_WIN
#include "pseudo_terminal.h"
#endif

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTest>

namespace co2::test {

ToolFixture::ToolFixture() = default;

ToolFixture::~ToolFixture()
{
    // The tools above the app go before it, the tool before the facility it drives.
    m_calibration.reset();
    m_busTools.reset();
    m_tool.reset();
    m_port.reset();
}

void ToolFixture::writeCommSet(const QByteArray &content) const
{
    QFile file(m_dir.filePath(QStringLiteral("comm.set")));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray ToolFixture::readCommSet() const
{
    QFile file(m_dir.filePath(QStringLiteral("comm.set")));
    // A missing file and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ToolFixture::start(std::unique_ptr<SerialFacility> port, TrendWindowMaker makeTrend)
{
    m_port = port ? std::move(port) : createSerialFacility(programDir());
    // makeTrend is not moved here because the next line still needs it.
    m_tool = std::make_unique<Co2Tool>(*m_port, boxes, programDir(), makeTrend);
    m_busTools = std::make_unique<BusTools>(*m_tool, m_tool->sharedLine(), boxes, std::move(makeTrend), programDir());
    m_calibration = std::make_unique<CalibrationTool>(*m_tool);
    // Start-up runs last, when the bus and calibration tools already stand on the tool.
    m_tool->load();
}

#ifndef Q_OS_WIN
bool ToolFixture::startLinked(const QByteArray &commSet, std::initializer_list<LinkedPort> ports)
{
    // The links are made before the tool starts; when one fails, the earlier ones stay and nothing
    // is started.
    for (const LinkedPort &port : ports) {
        if (!port.line.linkAsPort(programDir(), port.n))
            return false;
    }
    writeCommSet(commSet);
    start();
    return true;
}
#endif

void ToolFixture::click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void ToolFixture::choose(QComboBox *combo, int position)
{
    // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so it is
    // emitted by hand, even when the position was already current.
    combo->setCurrentIndex(position);
    emit combo->activated(position);
}

} // namespace co2::test
