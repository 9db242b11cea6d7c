#pragma once
// The one seam through which the program shows message boxes (text, OK button, optional title,
// optional exclamation icon). Tests put a recorder behind it instead of blocking boxes.

#include "core/texts.h"

#include <QString>

class QWidget;

namespace co2 {

// Carried by every box without a title of its own.
inline const QString kApplicationTitle = QString::fromUtf8(text::kApplicationTitle);

enum class BoxIcon { None, Exclamation };

struct MessageBox {
    QString text;
    QString title;
    BoxIcon icon = BoxIcon::None;
    bool operator==(const MessageBox &) const = default;
};

// Inline apart from present(): a module of its own (the Linux program's trend window) shows its
// boxes through the program's with none of this library's symbols.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and returns once it has been closed. An empty title gives kApplicationTitle.
    void show(const QString &text, const QString &title = {}, BoxIcon icon = BoxIcon::None);
    // Shows the box and returns at once, leaving it up: for a report that must not hold what
    // runs (a box shown by show() holds a cyclic run until it is closed). It does not count as open.
    void showWithoutWaiting(const QString &text, const QString &title = {}, BoxIcon icon = BoxIcon::None);
    // True while a box is open (a modal box runs a nested event loop: timers still tick).
    bool isOpen() const { return m_open > 0; }

protected:
    virtual void present(const MessageBox &box) = 0;
    virtual void presentWithoutWaiting(const MessageBox &box) = 0;

private:
    static MessageBox boxOf(const QString &text, const QString &title, BoxIcon icon);
    int m_open = 0;
};

inline MessageBox MessageBoxes::boxOf(const QString &text, const QString &title, BoxIcon icon)
{
    return {text, title.isEmpty() ? kApplicationTitle : title, icon};
}

inline void MessageBoxes::show(const QString &text, const QString &title, BoxIcon icon)
{
    const MessageBox box = boxOf(text, title, icon);
    struct OpenWhileAlive {
        int &open;
        explicit OpenWhileAlive(int &counter) : open(counter) { ++open; }
        ~OpenWhileAlive() { --open; }
    } openWhileAlive(m_open);
    present(box);
}

inline void MessageBoxes::showWithoutWaiting(const QString &text, const QString &title, BoxIcon icon)
{
    presentWithoutWaiting(boxOf(text, title, icon));
}

class ModalMessageBoxes final : public MessageBoxes {
public:
    explicit ModalMessageBoxes(QWidget *parent = nullptr) : m_parent(parent) { }
    void setParent(QWidget *parent) { m_parent = parent; }

protected:
    void present(const MessageBox &box) override;
    void presentWithoutWaiting(const MessageBox &box) override;

private:
    QWidget *m_parent;
};

} // namespace co2
