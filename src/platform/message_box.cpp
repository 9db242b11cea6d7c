#include "platform/message_box.h"

#include <QMessageBox>

namespace co2 {

void ModalMessageBoxes::present(const MessageBox &box)
{
    QMessageBox dialog(box.icon == BoxIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon,
                       box.title, box.text, QMessageBox::Ok, m_parent);
    dialog.exec();
}

} // namespace co2
