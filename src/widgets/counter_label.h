#pragma once
// A counter's label: a decimal number, centred, that changes with every exchange. The ten digits
// are laid out once; a number is drawn from their glyphs exactly where the label would draw
// its text, without laying the text out again. Any other text is drawn as a label draws it.
// Over a StillFrame that it covers (StillFrame::coverWith), it draws the frame's part under it
// first, so that a new number repaints the label alone.

#include <QLabel>
#include <QRawFont>

#include <optional>

namespace co2 {

class CounterLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr qsizetype kMaxDigits = 10;

    struct Digits {
        QRawFont font;
        quint32 glyphs[10];
        qreal advances[10];
        qreal ascent, lineHeight;
    };

    static std::optional<Digits> layDigitsOut(const QFont &font);

    std::optional<Digits> m_digits;
    bool m_laidOut = false;
};

} // namespace co2
