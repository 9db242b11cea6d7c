#pragma once
// The door to the added tools: the context menu of the observation window "观察窗" (Frame2 and
// PictureShow) and a keyboard shortcut for each entry. The tools act only when asked.

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace co2 {

class frmMain;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    explicit ToolsMenu(frmMain &window);
    ~ToolsMenu() override;

    // An entry of the menu; its shortcut works wherever the main window has the focus.
    QAction *addTool(const QString &text, const QKeySequence &shortcut, std::function<void()> open);
    QMenu *menu() const { return m_menu; }

private:
    void popUp(QWidget *under, const QPoint &position);

    frmMain &m_window;
    QMenu *m_menu;
};

} // namespace co2
