#pragma once
// Paints a window once for a state that is over before a display frame ends. When the window
// awaits a change due sooner than a frame from now (a reply that the line can bring within it),
// the paint of what changes now is held until that change has been made, but never past the
// frame's end; so a request answered within the frame is painted with its answer, while a state
// that lasts a frame or more is always painted. Nothing is held, and no timer runs, otherwise.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

class QWidget;

namespace co2 {

class PaintPacer final : public QObject {
    Q_OBJECT
public:
    // frame: the display frame; by default that of the window's screen.
    explicit PaintPacer(QWidget *window, std::chrono::milliseconds frame = {});

    // A change is awaited, due no sooner than earliest from now.
    void awaitChange(std::chrono::microseconds earliest);
    // The awaited change has been made (or will not come): what is held is painted now.
    void changeMade();

    // A paint is being held for the awaited change or the frame's end.
    bool holding() const { return m_frameEnd.isActive(); }
    std::chrono::milliseconds frame() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QWidget *m_window;
    std::chrono::milliseconds m_frame;
    QTimer m_frameEnd;
    QElapsedTimer m_awaitedSince; // invalid when no change is awaited
    bool m_released = false;
};

} // namespace co2
