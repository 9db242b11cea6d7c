/*
 * Offers one shared menu of tools from several places in the main window. Areas of the window pop
 * it up directly, while text boxes are watched by an event filter that hangs it below their own
 * edit menu. Entries added with addTool appear in both, since the same QMenu is used.
 */
#include "app/tools/tools_menu.h"

#include "app/window/frm_main.h"
#include "core/texts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

namespace co2 {

ToolsMenu::ToolsMenu(frmMain &window) : QObject(&window), m_window(window), m_menu(new QMenu(&window))
{
    m_menu->setTitle(QString::fromUtf8(text::kToolsSubmenu));
    window.Frame2->setToolTip(QString::fromUtf8(text::kToolsMenuTip));
    // The window itself gets the right clicks its controls leave (labels, buttons, frames).
    for (QWidget *area : {static_cast<QWidget *>(window.Frame2), window.PictureShow, static_cast<QWidget *>(&window)}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint &position) { popUp(area, position); });
    }
    // Finds only the text boxes that exist now, so the window's controls must be built before this
    // object.
    for (QLineEdit *box : window.findChildren<QLineEdit *>())
        box->installEventFilter(this);
}

ToolsMenu::~ToolsMenu() = default;

QAction *ToolsMenu::addTool(const QString &text, const QKeySequence &shortcut, std::function<void()> open)
{
    auto *action = new QAction(text, &m_window);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, [open = std::move(open)] { open(); });
    // Without this the shortcut would depend on the menu, which is not shown while the user works
    // in the window.
    m_window.addAction(action); // the shortcut without the menu
    m_menu->addAction(action);
    return action;
}

bool ToolsMenu::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // A box with a context menu policy of its own keeps its behaviour, as false passes the event
    // on.
    if (!box || event->type() != QEvent::ContextMenu || box->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    QMenu *editMenu = box->createStandardContextMenu();
    // The caller owns the standard menu and popup returns at once, so it deletes itself on
    // closing. m_menu survives that, because addMenu does not take ownership.
    editMenu->setAttribute(Qt::WA_DeleteOnClose);
    editMenu->addSeparator();
    editMenu->addMenu(m_menu);
    editMenu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    // Stops the event here, or the box would open its standard menu as well.
    return true;
}

void ToolsMenu::popUp(QWidget *under, const QPoint &position)
{
    m_menu->popup(under->mapToGlobal(position));
}

} // namespace co2
