/*
 * Takes from an editable combo box its own ways of selecting an entry: the field's finishing
 * signals, the arrow keys on a closed list and the wheel. Each edit of the text drops the
 * selection through showText.
 */
#include "widgets/pick_list.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace co2 {

PickList::PickList(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    QLineEdit *field = lineEdit();
    disconnect(field, &QLineEdit::editingFinished, this, nullptr);
    disconnect(field, &QLineEdit::returnPressed, this, nullptr);
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString &typed) {
        if (currentIndex() < 0)
            return;
        // Clearing the index empties the field and refilling it leaves the cursor at the end, so
        // typing in mid-text needs its position put back.
        const int cursor = field->cursorPosition();
        showText(typed);
        field->setCursorPosition(cursor);
    });
}

void PickList::showText(const QString &text)
{
    setCurrentIndex(-1);
    setEditText(text);
}

void PickList::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        showPopup(); // the keys then move within the open list, and Enter picks
        return;
    default: QComboBox::keyPressEvent(event);
    }
}

void PickList::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

} // namespace co2
