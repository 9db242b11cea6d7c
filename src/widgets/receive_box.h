#pragma once
// A text box whose whole text each exchange replaces, in place in its document.

#include <QPlainTextEdit>

namespace co2 {

class ReceiveBox final : public QPlainTextEdit {
public:
    explicit ReceiveBox(QWidget *parent = nullptr);

    // Replaces what the box shows, as setPlainText does (the cursor at the start, nothing to undo,
    // scrolled to the top), in place in its document.
    void replaceText(const QString &text);

private:
    bool m_scrolled = false; // since its text was last replaced
};

} // namespace co2
