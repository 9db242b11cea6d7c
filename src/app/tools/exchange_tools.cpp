/*
 * Puts the trend window, the session log and the choice of how the log is split into the tools
 * menu, and carries out these entries. The trend window is built on first use by the maker handed
 * in and then kept. The log is created with this object and reads from the same monitor. The log's
 * state drives its menu entry: a click goes to toggleLog(), and the log's activeChanged signal
 * then sets the label.
 */
#include "app/tools/exchange_tools.h"

#include "app/tools/exchange_monitor.h"
#include "app/tools/session_log.h"
#include "app/tools/tools_menu.h"
#include "app/window/frm_main.h"
#include "core/texts.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>

namespace co2 {

namespace {

const QString kStartLog = QString::fromUtf8(text::kStartLogEntry);
const QString kStopLog = QString::fromUtf8(text::kStopLogEntry);

} // namespace

ExchangeTools::ExchangeTools(frmMain &window, ToolsMenu &menu, ExchangeMonitor &monitor, MessageBoxes &boxes,
                             TrendWindowMaker makeTrendWindow)
    : m_window(window), m_monitor(monitor), m_boxes(boxes), m_makeTrendWindow(std::move(makeTrendWindow)),
      m_log(std::make_unique<SessionLog>(monitor, boxes))
{
    menu.addTool(QString::fromUtf8(text::kTrendEntry), QKeySequence(Qt::CTRL | Qt::Key_T), [this] { showTrend(); });
    m_logEntry = menu.addTool(kStartLog, QKeySequence(Qt::CTRL | Qt::Key_L), [this] { toggleLog(); });
    // The label follows the log's signal and not toggleLog(), so that a change made through
    // sessionLog() shows here too.
    connect(m_log.get(), &SessionLog::activeChanged, this,
            [this](bool active) { m_logEntry->setText(active ? kStopLog : kStartLog); });
    // Evaluated when the log asks, so it gives the settings of that moment: CommNum 3 becomes
    // "COM3", 0 or less an empty name, and a station text that is no number becomes 0. The window
    // is captured by reference and must outlive the log.
    m_log->setContextSource([&window] {
        return SessionContext{{},
                              window.state.CommNum > 0 ? "COM" + std::to_string(window.state.CommNum) : std::string(),
                              window.state.CommRate,
                              window.txtStationID->text().toInt()};
    });
    // Needs m_log, whose current split decides which choice starts ticked.
    addSplitChoices(*menu.menu());
}

void ExchangeTools::addSplitChoices(QMenu &menu)
{
    QMenu *splits = menu.addMenu(QString::fromUtf8(text::kLogRotationMenu));
    auto *choices = new QActionGroup(splits);
    const std::pair<QString, SessionLog::Split> entries[] = {
        {QString::fromUtf8(text::kLogRotationNone), SessionLog::Split::none},
        {QString::fromUtf8(text::kLogRotationDaily), SessionLog::Split::daily},
        {QString::fromUtf8(text::kLogRotationSize).arg(SessionLog::kDefaultSplitBytes / 1000 / 1000),
         SessionLog::Split::bySize},
    };
    // Inside the loop, text is the entry's label and hides the namespace of that name.
    for (const auto &[text, split] : entries) {
        QAction *choice = splits->addAction(text);
        choice->setCheckable(true);
        choice->setChecked(split == m_log->split());
        choices->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, split = split] { m_log->setSplit(split); });
    }
}

// Defined here because the header only declares SessionLog, and unique_ptr needs the whole type to
// delete it.
ExchangeTools::~ExchangeTools() = default;

QWidget *ExchangeTools::trendWindow()
{
    // A maker that returns nothing leaves m_trend null, so the next request tries again.
    if (!m_trend)
        m_trend = m_makeTrendWindow(m_monitor, m_boxes, m_window);
    return m_trend;
}

void ExchangeTools::showTrend()
{
    if (QWidget *trend = trendWindow()) {
        trend->show();
        trend->raise();
        trend->activateWindow();
    }
}

void ExchangeTools::toggleLog()
{
    if (m_log->isActive()) {
        m_log->stop();
        return;
    }
    const QString name = QDateTime::currentDateTime().toString(QString::fromUtf8(text::kLogFileName));
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(name);
    // The log itself continues a log of its own and refuses any other file: Qt's question about
    // replacing the file (in English) would offer what never happens.
    const QString path = QFileDialog::getSaveFileName(&m_window, QString::fromUtf8(text::kStartLogTitle), suggested,
                                                      QString::fromUtf8(text::kCsvFilter), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    // The path is empty when the user cancels.
    if (!path.isEmpty())
        m_log->start(path);
}

} // namespace co2
