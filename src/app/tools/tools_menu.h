#pragma once
// The door to the added tools: the context menu of the observation window "观察窗" (Frame2 and
// PictureShow) and of every other part of the main window, a submenu "工具" of each text box's
// edit menu, and a keyboard shortcut for each entry, named in the menu. The tools act only when
// asked.

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QEvent;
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

protected:
    // A text box's right click: its own edit menu with the tools below.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void popUp(QWidget *under, const QPoint &position);

    frmMain &m_window;
    QMenu *m_menu;
};

} // namespace co2
