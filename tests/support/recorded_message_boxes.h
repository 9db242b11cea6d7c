#pragma once
// Message boxes that are recorded instead of shown; onShow (if set) runs while the box is up (a
// box of show() counts as open then, one of showWithoutWaiting() does not).

#include "platform/message_box.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace co2 {

class RecordedMessageBoxes final : public MessageBoxes {
public:
    QList<MessageBox> shown;
    std::function<void(const MessageBox &)> onShow;
    QStringList texts() const;

protected:
    void present(const MessageBox &box) override;
    void presentWithoutWaiting(const MessageBox &box) override { present(box); }
};

} // namespace co2
