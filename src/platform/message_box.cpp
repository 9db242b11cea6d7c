#include "platform/message_box.h"

#include <QMessageBox>

namespace co2 {

void MessageBoxes::show(const QString &text, const QString &title, BoxIcon icon)
{
    const MessageBox box{text, title.isEmpty() ? kApplicationTitle : title, icon};
    struct OpenWhileAlive {
        int &open;
        explicit OpenWhileAlive(int &counter) : open(counter) { ++open; }
        ~OpenWhileAlive() { --open; }
    } openWhileAlive(m_open);
    present(box);
}

void ModalMessageBoxes::present(const MessageBox &box)
{
    QMessageBox dialog(box.icon == BoxIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                       box.title, box.text, QMessageBox::Ok, m_parent);
    dialog.exec();
}

} // namespace co2
