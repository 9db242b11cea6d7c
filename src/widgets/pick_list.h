#pragma once
// An editable list whose entry is selected only by a pick in its open drop-down list (mouse or
// keyboard) or by code, so that `activated` always means a pick. QComboBox on its own also
// selects, and reports as activated, the entry matching the typed text once editing finishes
// (Enter, the focus leaving), and steps through the entries on arrow keys or the wheel while
// the list is closed. Typing into the text field leaves no entry selected, whatever the text
// then reads, and the field keeps what is typed.

#include <QComboBox>

namespace co2 {

class PickList final : public QComboBox {
public:
    explicit PickList(QWidget *parent = nullptr);

    // Shows text in the text field with no entry selected.
    void showText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace co2
