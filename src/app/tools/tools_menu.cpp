#include "app/tools/tools_menu.h"

#include "app/window/frm_main.h"
#include "core/texts.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>

namespace co2 {

ToolsMenu::ToolsMenu(frmMain &window) : QObject(&window), m_window(window), m_menu(new QMenu(&window))
{
    window.Frame2->setToolTip(QString::fromUtf8(text::kToolsMenuTip));
    for (QWidget *area : {static_cast<QWidget *>(window.Frame2), window.PictureShow}) {
        area->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(area, &QWidget::customContextMenuRequested, this,
                [this, area](const QPoint &position) { popUp(area, position); });
    }
}

ToolsMenu::~ToolsMenu() = default;

QAction *ToolsMenu::addTool(const QString &text, const QKeySequence &shortcut, std::function<void()> open)
{
    auto *action = new QAction(text, &m_window);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [open = std::move(open)] { open(); });
    m_window.addAction(action); // the shortcut without the menu
    m_menu->addAction(action);
    return action;
}

void ToolsMenu::popUp(QWidget *under, const QPoint &position)
{
    m_menu->popup(under->mapToGlobal(position));
}

} // namespace co2
