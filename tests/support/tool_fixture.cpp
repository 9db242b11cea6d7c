#include "tool_fixture.h"

#include "pseudo_terminal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTest>

namespace co2::test {

ToolFixture::ToolFixture() = default;

ToolFixture::~ToolFixture()
{
    // The tool goes before the facility it drives.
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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ToolFixture::start(std::unique_ptr<SerialFacility> port, TrendWindowMaker makeTrend)
{
    m_port = port ? std::move(port) : createSerialFacility(programDir());
    m_tool = std::make_unique<Co2Tool>(*m_port, boxes, programDir(), std::move(makeTrend));
    m_tool->load();
}

bool ToolFixture::startLinked(const QByteArray &commSet, std::initializer_list<LinkedPort> ports)
{
    for (const LinkedPort &port : ports) {
        if (!port.line.linkAsPort(programDir(), port.n))
            return false;
    }
    writeCommSet(commSet);
    start();
    return true;
}

void ToolFixture::click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void ToolFixture::choose(QComboBox *combo, int position)
{
    combo->setCurrentIndex(position);
    emit combo->activated(position);
}

} // namespace co2::test
