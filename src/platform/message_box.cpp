#include "platform/message_box.h"

#include <QMessageBox>

namespace co2 {

namespace {

MessageBox boxOf(const QString &text, const QString &title, BoxIcon icon)
{
    return {text, title.isEmpty() ? kApplicationTitle : title, icon};
}

QMessageBox::Icon iconOf(const MessageBox &box)
{
    return box.icon == BoxIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon;
}

} // namespace

void MessageBoxes::show(const QString &text, const QString &title, BoxIcon icon)
{
    const MessageBox box = boxOf(text, title, icon);
    struct OpenWhileAlive {
        int &open;
        explicit OpenWhileAlive(int &counter) : open(counter) { ++open; }
        ~OpenWhileAlive() { --open; }
    } openWhileAlive(m_open);
    present(box);
}

void MessageBoxes::showWithoutWaiting(const QString &text, const QString &title, BoxIcon icon)
{
    presentWithoutWaiting(boxOf(text, title, icon));
}

void ModalMessageBoxes::present(const MessageBox &box)
{
    QMessageBox dialog(iconOf(box), box.title, box.text, QMessageBox::Ok, m_parent);
    dialog.exec();
}

void ModalMessageBoxes::presentWithoutWaiting(const MessageBox &box)
{
    auto *dialog = new QMessageBox(iconOf(box), box.title, box.text, QMessageBox::Ok, m_parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
}

} // namespace co2
