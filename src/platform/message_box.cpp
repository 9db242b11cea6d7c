/*
 * Shows a box as a QMessageBox with an OK button, either in a nested event loop until it is closed
 * or as a non-modal window.
 */
#include "platform/message_box.h"

#include <QMessageBox>

namespace co2 {

namespace {

QMessageBox::Icon iconOf(const MessageBox &box)
{
    return box.icon == BoxIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon;
}

} // namespace

void ModalMessageBoxes::present(const MessageBox &box)
{
    QMessageBox dialog(iconOf(box), box.title, box.text, QMessageBox::Ok, m_parent);
    dialog.exec();
}

void ModalMessageBoxes::presentWithoutWaiting(const MessageBox &box)
{
    auto *dialog = new QMessageBox(iconOf(box), box.title, box.text, QMessageBox::Ok, m_parent);
    // No pointer to the dialog is kept, so it has to delete itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
}

} // namespace co2
