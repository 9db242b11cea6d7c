#include "widgets/receive_box.h"

#include <QTextCursor>
#include <QTextDocument>

namespace co2 {

ReceiveBox::ReceiveBox(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::updateRequest, this,
            [this](const QRect &, int scrolledBy) { m_scrolled = m_scrolled || scrolledBy != 0; });
}

// A new document for every exchange would cost more than the text itself: the document keeps
// its block, the edit is laid out once when it ends, and no undo step is recorded.
void ReceiveBox::replaceText(const QString &text)
{
    // Scrolling can leave the text a fraction of a line off; the edit would keep that offset.
    if (m_scrolled) {
        clear();
        m_scrolled = false;
    }
    QTextDocument *content = document();
    content->setUndoRedoEnabled(false); // also forgets what could be undone
    QTextCursor all(content);
    all.beginEditBlock();
    all.setPosition(content->characterCount() - 1, QTextCursor::KeepAnchor);
    all.insertText(text);
    all.endEditBlock();
    content->setUndoRedoEnabled(true);
    content->setModified(false);
    // The box's own cursor goes to the start; moving it there costs more than the edit.
    if (const QTextCursor cursor = textCursor(); cursor.position() != 0 || cursor.hasSelection())
        setTextCursor(QTextCursor(content));
}

} // namespace co2
