/*
 * Adds two entries to the tools menu and opens a dialog for each, at most one of a kind at a time.
 * A dialog deletes itself on closing, which empties its QPointer, so the next opening builds a
 * fresh one.
 */
#include "app/tools/sensor_setup_tools.h"

#include "app/tools/tools_menu.h"
#include "app/window/frm_main.h"
#include "core/texts.h"

#include <QMessageBox>

namespace co2 {

namespace {

template<typename Dialog>
void raise(Dialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

SensorSetupTools::SensorSetupTools(frmMain &window, RequestLine &line, ToolsMenu &menu)
    : QObject(&window), m_window(window), m_line(line), m_confirm([&window](const QString &question) {
          return QMessageBox::question(&window, QString::fromUtf8(text::kSnapshotTitle), question,
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
              == QMessageBox::Yes;
      })
{
    menu.addTool(QString::fromUtf8(text::kAddressingEntry), QKeySequence(Qt::CTRL | Qt::Key_N),
                 [this] { openAddressing(); });
    menu.addTool(QString::fromUtf8(text::kSnapshotEntry), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                 [this] { openSnapshots(); });
}

SensorSetupTools::~SensorSetupTools()
{
    // The snapshot dialog's callbacks capture this, so it must not outlive this object; for a
    // dialog already gone the pointer is null and nothing happens.
    delete m_addressing;
    delete m_snapshots;
}

void SensorSetupTools::openAddressing()
{
    if (!m_addressing)
        m_addressing = new AddressingDialog(m_window, m_line);
    raise(m_addressing.data());
}

void SensorSetupTools::openSnapshots()
{
    // The question goes through m_confirm when asked, so setConfirmation() also reaches an open
    // dialog.
    if (!m_snapshots)
        m_snapshots = new SnapshotDialog(
            m_window, m_line, [this] { return QStringLiteral("COM%1").arg(m_window.state.CommNum); },
            [this](const QString &question) { return m_confirm(question); });
    raise(m_snapshots.data());
}

} // namespace co2
