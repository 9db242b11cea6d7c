/*
 * Keeps the message boxes in a list and runs the test's hook for each.
 */
#include "recorded_message_boxes.h"

namespace co2 {

void RecordedMessageBoxes::present(const MessageBox &box)
{
    // Recorded first, so that onShow already finds the box in shown.
    shown.append(box);
    if (onShow)
        onShow(box);
}

QStringList RecordedMessageBoxes::texts() const
{
    QStringList result;
    for (const MessageBox &box : shown)
        result.append(box.text);
    return result;
}

} // namespace co2
