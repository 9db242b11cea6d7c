#include "app/frm_main.h"

#include "widgets/paint_pacer.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace co2 {
namespace {

QString fromText(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QColor kBackground(224, 224, 224);

QRect area(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// Screen readers name a box after the label beside it; the blanks that space out a caption
// on screen would only be read as pauses.
QString spokenName(const QString &caption)
{
    QString name = caption;
    return name.remove(QLatin1Char(' '));
}

template <class Control>
Control *place(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QString elementName(const QString &array, int index)
{
    return QStringLiteral("%1_%2").arg(array).arg(index);
}

void fillBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kBackground);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A control whose text changes with every exchange: of fixed size, so that a new text asks no
// layout of its container.
void keepSize(QWidget *widget)
{
    widget->setFixedSize(widget->size());
}

// A frame with controls in it that change with every exchange, or with the text box that has the
// keyboard focus when the window opens (its blinking caret): each change repaints the frame
// behind the control, so the frame keeps what the style drew (caption, border, shading) and
// repaints from that copy. The copy is drawn again when the frame's look can have changed.
class StillFrame final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // A control laid over the frame that draws, under its own drawing, the part of the frame it
    // covers (drawPart): opaque once the frame has its copy, so that a change of the control
    // repaints the control alone; see-through before, as the frame is then drawn by the style anyway.
    void coverWith(QWidget *control) { m_covers.append(control); }

    // The frame's part under area (in the frame's coordinates), as the frame draws it, onto a
    // painter whose origin is area's top left: from the copy, or where that does not fit the
    // painter's device, from the frame drawn as it draws itself in the device's format (the frame
    // may be being drawn itself, so not through render()).
    void drawPart(QPainter &painter, const QRect &area) const
    {
        const QImage look = lookFits(painter) ? m_look : styleDrawn(formatOf(painter), ratioOf(painter));
        const qreal ratio = look.devicePixelRatio();
        painter.drawImage(QRectF(QPointF(), area.size()), look,
                          QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }

protected:
    void changeEvent(QEvent *event) override
    {
        keepLook(QImage());
        QGroupBox::changeEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (m_copying || !lookFits(painter)) {
            const QImage::Format format = formatOf(painter);
            const qreal ratio = ratioOf(painter);
            painter.end();
            QGroupBox::paintEvent(event);
            if (!m_copying)
                QMetaObject::invokeMethod(this, [this, format, ratio] { keepLook(drawnLook(format, ratio)); },
                                          Qt::QueuedConnection);
            return;
        }
        painter.drawImage(0, 0, m_look);
    }

private:
    // The copy is made in the pixel format of what it is drawn onto, by the same drawing as the
    // frame's own, so drawing it gives exactly the same pixels.
    QImage::Format formatOf(const QPainter &painter) const
    {
        const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        return target && target->devType() == QInternal::Image ? static_cast<const QImage *>(target)->format()
                                                               : QImage::Format_ARGB32_Premultiplied;
    }

    qreal ratioOf(const QPainter &painter) const
    {
        const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
        return target ? target->devicePixelRatio() : devicePixelRatioF();
    }

    bool lookFits(const QPainter &painter) const
    {
        return !m_look.isNull() && m_look.format() == formatOf(painter) && m_look.devicePixelRatio() == ratioOf(painter)
            && m_look.deviceIndependentSize() == QSizeF(size()) && m_lookTitle == title();
    }

    // Outside the frame's own paint event: drawing a widget from inside it is refused.
    QImage drawnLook(QImage::Format format, qreal ratio)
    {
        QImage look(size() * ratio, format);
        look.setDevicePixelRatio(ratio);
        m_copying = true;
        render(&look, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        m_copying = false;
        return look;
    }

    QImage styleDrawn(QImage::Format format, qreal ratio) const
    {
        QImage look(size() * ratio, format);
        look.setDevicePixelRatio(ratio);
        QPainter painter(&look);
        painter.setRenderHint(QPainter::SmoothPixmapTransform); // as a widget's painter scales the style's pixmaps
        painter.fillRect(rect(), palette().brush(backgroundRole()));
        painter.setPen(palette().color(foregroundRole()));
        painter.setBackground(palette().brush(backgroundRole()));
        painter.setFont(font());
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
        return look;
    }

    void keepLook(const QImage &look)
    {
        m_look = look;
        m_lookTitle = title();
        for (QWidget *control : std::as_const(m_covers))
            control->setAttribute(Qt::WA_OpaquePaintEvent, !look.isNull());
    }

    QImage m_look;
    QString m_lookTitle;
    bool m_copying = false;
    QList<QWidget *> m_covers;
};

// A text box whose text changes with every exchange, and so repaints: drawing its panel (border,
// shading, background) costs the style far more than its text. The box's style keeps what the
// panel drawing made of the pixels under it, and while the box's look and those pixels stay the
// same, the panel is drawn by putting back that result.
class PanelKeepingStyle final : public QProxyStyle {
public:
    explicit PanelKeepingStyle(QWidget *box) : QProxyStyle(QApplication::style()->name())
    {
        setParent(box);
        box->setStyle(this);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const auto *panel = qstyleoption_cast<const QStyleOptionFrame *>(option);
        const QPaintEngine *engine = painter->paintEngine();
        const QPaintDevice *target = engine ? engine->paintDevice() : nullptr;
        if (element != PE_PanelLineEdit || !panel || !target || target->devType() != QInternal::Image
            || painter->hasClipping()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const auto &image = *static_cast<const QImage *>(target);
        const QTransform transform = painter->deviceTransform();
        const QRect area = transform.mapRect(QRectF(option->rect)).toRect();
        const Look look{option->state, option->direction, option->rect.size(), option->palette.cacheKey(),
                        panel->lineWidth, panel->midLineWidth, panel->features, transform, image.format(),
                        baseStyle()};
        // Only a panel drawn whole, onto whole device pixels, can be put back whole.
        const QRegion clip = engine->systemClip();
        if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22()
            || transform.dx() != std::round(transform.dx())
            || transform.dy() != std::round(transform.dy()) || !image.rect().contains(area)
            || (!clip.isEmpty() && !clip.contains(area))) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (look == m_look && sameUnder(image, area)) {
            painter->save();
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->drawImage(QPointF(option->rect.topLeft()), m_drawn);
            painter->restore();
            return;
        }
        m_under = image.copy(area);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        m_drawn = image.copy(area);
        m_drawn.setDevicePixelRatio(transform.m11());
        m_look = look;
    }

private:
    struct Look {
        State state;
        Qt::LayoutDirection direction;
        QSize size;
        qint64 palette;
        int lineWidth, midLineWidth;
        QStyleOptionFrame::FrameFeatures features;
        QTransform transform;
        QImage::Format format;
        const QStyle *base;
        bool operator==(const Look &) const = default;
    };

    bool sameUnder(const QImage &image, const QRect &area) const
    {
        const qsizetype bytes = qsizetype(area.width()) * image.depth() / 8;
        const qsizetype offset = qsizetype(area.x()) * image.depth() / 8;
        for (int y = 0; y < area.height(); ++y) {
            if (std::memcmp(image.constScanLine(area.y() + y) + offset, m_under.constScanLine(y), bytes) != 0)
                return false;
        }
        return true;
    }

    mutable std::optional<Look> m_look;
    mutable QImage m_under, m_drawn;
};

// The send and receive boxes and the value boxes lay out a new text with every exchange: glyph by
// glyph, without the shaping such text has no need of (the same pixels, in a fraction of the time).
void layOutWithoutShaping(QWidget *box)
{
    QFont font = box->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    box->setFont(font);
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

template <class Frame = QGroupBox>
Frame *frame(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *box = place<Frame>(parent, name, geometry);
    box->setTitle(caption);
    fillBackground(box);
    return box;
}

template <class Label = QLabel>
QLabel *label(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *control = place<Label>(parent, name, geometry);
    control->setText(caption);
    return control;
}

QLineEdit *textBox(QWidget *parent, const QString &name, const QString &text, const QRect &geometry,
                   const QString &accessibleName, bool centred = false)
{
    auto *box = place<QLineEdit>(parent, name, geometry);
    box->setText(text);
    box->setAccessibleName(accessibleName);
    if (centred)
        box->setAlignment(Qt::AlignCenter);
    return box;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *control = place<QPushButton>(parent, name, geometry);
    control->setText(caption);
    control->setAutoDefault(false);
    return control;
}

// An editable list whose entry is selected only by a pick in its open drop-down list (mouse or
// keyboard) or by code, so that `activated` always means a pick. QComboBox on its own also
// selects, and reports as activated, the entry matching the typed text once editing finishes
// (Enter, the focus leaving), and steps through the entries on arrow keys or the wheel while
// the list is closed.
class PickList final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            showPopup(); // the keys then move within the open list, and Enter picks
            return;
        default:
            QComboBox::keyPressEvent(event);
        }
    }
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};

// An editable list showing a text of its own while no entry is selected.
QComboBox *comboBox(QWidget *parent, const QString &name, const QStringList &entries, const QString &text,
                    const QRect &geometry, const QString &accessibleName)
{
    QComboBox *combo = place<PickList>(parent, name, geometry);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr); // the text field keeps what is typed
    QLineEdit *field = combo->lineEdit();
    QObject::disconnect(field, &QLineEdit::editingFinished, combo, nullptr);
    QObject::disconnect(field, &QLineEdit::returnPressed, combo, nullptr);
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
    combo->setAccessibleName(accessibleName);
    // Typing into the text field leaves no entry selected, whatever the text then reads; the
    // handlers use only a selected entry.
    QObject::connect(field, &QLineEdit::textEdited, combo, [combo, field](const QString &typed) {
        if (combo->currentIndex() < 0)
            return;
        const int cursor = field->cursorPosition();
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
        field->setCursorPosition(cursor);
    });
    return combo;
}

// The blanks in a caption leave room for a box laid over it; where the font's blanks are
// narrower than those of the window's own font, letter spacing widens the gap to clear the box.
void spaceCaptionPastBox(QLabel *caption, const QString &textBeforeGap, const QWidget *box)
{
    const int gapEnd = QFontMetrics(caption->font()).horizontalAdvance(textBeforeGap);
    const int needed = box->geometry().right() + 3 - caption->geometry().left();
    if (gapEnd >= needed)
        return;
    QFont font = caption->font();
    const int characters = static_cast<int>(textBeforeGap.size());
    font.setLetterSpacing(QFont::AbsoluteSpacing, (needed - gapEnd + characters - 1) / characters);
    caption->setFont(font);
}

QFont typeface(const QString &family, qreal pointSize, bool bold = false)
{
    QFont result(family);
    result.setPointSizeF(pointSize);
    result.setBold(bold);
    return result;
}

// The window's font: 宋体 9 pt; where it is missing, a CJK font of like width.
QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    return font;
}

QFont unitFont() { return typeface(QStringLiteral("Perpetua Titling MT"), 18); }
QFont valueFont() { return typeface(QStringLiteral("宋体"), 36); }
QFont runButtonFont() { return typeface(QStringLiteral("宋体"), 14.25, true); }

// A filled circle with a darker rim and a small highlight at the upper left.
QPixmap lampPicture(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(170), 1.5));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(4, 3.5, 4, 3));
    return picture;
}

// The program's icon, rendered from its drawing at build time.
QIcon programIcon()
{
    QIcon icon;
    for (const char *size : {"32", "64"})
        icon.addFile(QStringLiteral(":/icons/co2tool-%1.png").arg(QLatin1String(size)));
    return icon;
}

// One of the lamps stacked in a picture box. Each lamp draws over its whole rectangle what the
// stack shows there: the box's background, then every lamp from the bottom up as a label draws
// its picture. Being opaque, the lamp brought to the front repaints alone, not the box and the
// lamps beneath it.
class StackedLamp final : public QLabel {
public:
    explicit StackedLamp(QWidget *stack) : QLabel(stack) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QWidget *stack = parentWidget();
        painter.fillRect(rect(), stack->palette().brush(stack->backgroundRole()));
        for (QObject *child : stack->children()) { // from the bottom of the stack up
            const auto *lamp = dynamic_cast<StackedLamp *>(child);
            if (lamp && lamp->isVisible() && lamp->geometry().intersects(geometry()))
                lamp->drawPicture(painter, lamp->pos() - pos());
        }
    }

private:
    // As a label with scaled contents draws its picture: scaled to its contents' device pixels.
    void drawPicture(QPainter &painter, QPoint offset) const
    {
        const QRect area = contentsRect().translated(offset);
        const qreal ratio = devicePixelRatio();
        const QSize size = area.size() * ratio;
        if (m_scaled.size() != size || m_scaledFrom != pixmap().cacheKey()) {
            m_scaled = pixmap().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_scaled.setDevicePixelRatio(ratio);
            m_scaledFrom = pixmap().cacheKey();
        }
        QPixmap shown = m_scaled;
        if (!isEnabled()) {
            QStyleOption option;
            option.initFrom(this);
            shown = style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
        }
        painter.drawPixmap(area.x(), area.y(), shown, 0, 0, qRound(area.width() * ratio), qRound(area.height() * ratio));
    }

    mutable QPixmap m_scaled;
    mutable qint64 m_scaledFrom = 0;
};

// A straight line between two points given relative to its container.
class LineControl final : public QWidget {
public:
    LineControl(QWidget *parent, QPoint from, QPoint to)
        : QWidget(parent), m_from(from), m_to(to)
    {
        setGeometry(QRect(QPoint(qMin(from.x(), to.x()), qMin(from.y(), to.y())),
                          QPoint(qMax(from.x(), to.x()), qMax(from.y(), to.y()))));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawLine(m_from - pos(), m_to - pos());
    }

private:
    QPoint m_from, m_to;
};

// A counter's label: a decimal number, centred, that changes with every exchange. The ten digits
// are laid out once; a number is drawn from their glyphs exactly where the label would draw
// its text, without laying the text out again. Any other text is drawn as a label draws it.
class CounterLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange)
            m_laidOut = false;
        QLabel::changeEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            if (const auto *frame = dynamic_cast<const StillFrame *>(parentWidget())) {
                QPainter under(this);
                frame->drawPart(under, geometry());
            }
        }
        const QString number = text();
        const bool digitsOnly = !number.isEmpty() && number.size() <= kMaxDigits
            && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!m_laidOut) {
            m_digits = layDigitsOut(font());
            m_laidOut = true;
        }
        if (!digitsOnly || !m_digits || alignment() != Qt::AlignCenter || margin() != 0 || indent() > 0) {
            QLabel::paintEvent(event);
            return;
        }
        QList<quint32> glyphs;
        QList<QPointF> positions;
        qreal advance = 0;
        for (const QChar c : number) {
            const int digit = c.unicode() - u'0';
            glyphs.append(m_digits->glyphs[digit]);
            positions.append(QPointF(advance, 0));
            advance += m_digits->advances[digit];
        }
        QGlyphRun run;
        run.setRawFont(m_digits->font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        const QRectF area = contentsRect();
        const QPointF origin(area.x() + (area.width() - advance) / 2,
                             area.y() + (area.height() - m_digits->lineHeight) / 2 + m_digits->ascent);
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawGlyphRun(origin, run);
    }

private:
    static constexpr qsizetype kMaxDigits = 10;

    struct Digits {
        QRawFont font;
        quint32 glyphs[10];
        qreal advances[10];
        qreal ascent, lineHeight;
    };

    static std::optional<Digits> layDigitsOut(const QFont &font)
    {
        QTextLayout layout(QStringLiteral("0123456789"), font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs.front().glyphIndexes().size() != 10)
            return std::nullopt;
        // As a label lays out one line: its height unrounded, ascent plus descent.
        Digits digits{runs.front().rawFont(), {}, {}, line.ascent(), line.ascent() + line.descent()};
        const QList<quint32> glyphs = runs.front().glyphIndexes();
        const QList<QPointF> advances = digits.font.advancesForGlyphIndexes(glyphs);
        for (int i = 0; i < 10; ++i) {
            digits.glyphs[i] = glyphs[i];
            digits.advances[i] = advances[i].x();
        }
        return digits;
    }

    std::optional<Digits> m_digits;
    bool m_laidOut = false;
};

} // namespace

frmMain::frmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kWindowCaption);
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(12510), twips(9795));
    setFont(windowFont());
    fillBackground(this);
    m_pacer = new PaintPacer(this);

    // "MODBUS设置"
    Frame10 = frame<StillFrame>(this, QStringLiteral("Frame10"), fromText(text::kModbusFrame), area(120, 120, 6015, 735));
    struct ModbusField {
        int labelIndex;
        QString caption;
        int labelLeft, labelWidth;
        QLineEdit *frmMain::*box;
        QString boxName, text;
        int boxLeft;
    };
    const ModbusField modbusFields[] = {
        {0, fromText(text::kStationLabel), 120, 855, &frmMain::txtStationID, QStringLiteral("txtStationID"), QStringLiteral("2"), 840},
        {3, fromText(text::kFunctionLabel), 1560, 855, &frmMain::txtFunID, QStringLiteral("txtFunID"), QStringLiteral("3"), 2280},
        {1, fromText(text::kStartLabel), 2880, 855, &frmMain::txtStartID, QStringLiteral("txtStartID"), QStringLiteral("0"), 3600},
        {2, fromText(text::kDataLengthLabel), 4320, 735, &frmMain::txtDataLength, QStringLiteral("txtDataLength"), QStringLiteral("2"), 5040},
    };
    for (const ModbusField &field : modbusFields) {
        Label8.add(field.labelIndex, label(Frame10, elementName(QStringLiteral("Label8"), field.labelIndex),
                                           field.caption, area(field.labelLeft, 360, field.labelWidth, 255)));
        this->*field.box = textBox(Frame10, field.boxName, field.text, area(field.boxLeft, 360, 495, 270),
                                   spokenName(field.caption), true);
    }

    // "串口设置"
    Frame5 = frame(this, QStringLiteral("Frame5"), fromText(text::kSerialFrame), area(6360, 120, 5835, 900));
    Label3 = label(Frame5, QStringLiteral("Label3"), fromText(text::kPortLabel), area(120, 240, 615, 255));
    QStringList portNames;
    for (int n = 1; n <= 16; ++n)
        portNames.append(QStringLiteral("COM%1").arg(n));
    Combo1 = comboBox(Frame5, QStringLiteral("Combo1"), portNames, QStringLiteral("COM4"),
                      area(720, 240, 1095, 300), Label3->text());
    Label5.add(2, label(Frame5, QStringLiteral("Label5_2"), fromText(text::kRateLabel), area(2040, 240, 615, 255)));
    Combo2 = comboBox(Frame5, QStringLiteral("Combo2"),
                      {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200")},
                      QStringLiteral("19200"), area(2640, 240, 1095, 300), Label5(2)->text());
    cmdCom = button(Frame5, QStringLiteral("cmdCom"), fromText(text::kSaveSettingsButton), area(4080, 240, 1095, 495));

    // "观察窗": the value display clips its children, so those placed beyond it are never seen.
    Frame2 = frame(this, QStringLiteral("Frame2"), fromText(text::kObservationFrame), area(120, 1080, 6135, 4935));
    PictureShow = place<QWidget>(Frame2, QStringLiteral("PictureShow"), area(120, 240, 5895, 4695));
    fillBackground(PictureShow);
    struct UnitLabel {
        int index;
        QString caption;
        QRect geometry;
    };
    const UnitLabel unitLabels[] = {
        {2, fromText(text::kConcentrationUnit), area(360, 960, 3615, 495)},
        {0, fromText(text::kPpmUnit), area(4680, 2040, 735, 495)},
        {1, fromText(text::kTemperatureUnit), area(120, 3120, 1455, 495)},
        {5, fromText(text::kHumidityUnit), area(0, 3840, 1575, 495)},
        {7, fromText(text::kPressureUnit), area(360, 7080, 2535, 735)},
        {4, QString(), area(6240, 6000, 495, 495)},
    };
    for (const UnitLabel &unit : unitLabels) {
        QLabel *control = label(PictureShow, elementName(QStringLiteral("lblDanWei"), unit.index), unit.caption,
                                unit.geometry);
        control->setFont(unitFont());
        lblDanWei.add(unit.index, control);
    }
    lblDanWei(0)->setFont(typeface(QStringLiteral("Arial"), 18));
    setTextColour(lblDanWei(0), Qt::red);
    setTextColour(lblDanWei(4), Qt::red);
    struct ValueBox {
        int index;
        QRect geometry;
        int unitIndex;
    };
    const ValueBox valueBoxes[] = {
        {0, area(1560, 1680, 2895, 780), 2},
        {1, area(1680, 2880, 2895, 780), 1},
        {2, area(1680, 3720, 2895, 780), 5},
        {3, area(3120, 6960, 2895, 780), 7},
    };
    for (const ValueBox &value : valueBoxes) {
        QLineEdit *box = textBox(PictureShow, elementName(QStringLiteral("txtValue"), value.index), QStringLiteral("0"),
                                 value.geometry, spokenName(lblDanWei(value.unitIndex)->text()), true);
        box->setFont(valueFont());
        layOutWithoutShaping(box);
        new PanelKeepingStyle(box);
        txtValue.add(value.index, box);
    }
    for (QWidget *hidden : {static_cast<QWidget *>(txtValue(1)), static_cast<QWidget *>(txtValue(2)),
                            static_cast<QWidget *>(lblDanWei(1)), static_cast<QWidget *>(lblDanWei(5))})
        hidden->hide();

    // "运行状态指示": three stacked lamps; bringing one to the front is the only change.
    auto *statusFrame = frame<StillFrame>(this, QStringLiteral("Frame6"), fromText(text::kStatusFrame), area(6360, 1080, 5895, 615));
    Frame6 = statusFrame;
    Picture2 = place<QWidget>(Frame6, QStringLiteral("Picture2"), area(120, 240, 900, 255));
    fillBackground(Picture2);
    const auto lamp = [this](const QString &name, int width, const QColor &colour) {
        QLabel *image = place<StackedLamp>(Picture2, name, area(360, 0, width, 240));
        image->setPixmap(lampPicture(colour));
        image->setScaledContents(true);
        image->setToolTip(fromText(text::kLampTip));
        return image;
    };
    imgNotConnected = lamp(QStringLiteral("imgNotConnected"), 225, QColor(255, 0, 0));
    ImgYellow = lamp(QStringLiteral("ImgYellow"), 240, QColor(255, 255, 0));
    imgConnected = lamp(QStringLiteral("imgConnected"), 240, QColor(0, 255, 0));
    bringToFront(imgNotConnected); // red until the first request
    lblErrCounter = label<CounterLabel>(Frame6, QStringLiteral("lblErrCounter"), QStringLiteral("0"), area(1200, 240, 855, 255));
    lblErrCounter->setAlignment(Qt::AlignCenter);
    keepSize(lblErrCounter);
    lblErrCounter->setToolTip(fromText(text::kEventCounterTip));
    Line1 = new LineControl(Frame6, QPoint(twips(2160), twips(240)), QPoint(twips(2040), twips(480)));
    Line1->setObjectName(QStringLiteral("Line1"));
    lblCounter = label<CounterLabel>(Frame6, QStringLiteral("lblCounter"), QStringLiteral("0"), area(2280, 240, 735, 255));
    lblCounter->setAlignment(Qt::AlignCenter);
    keepSize(lblCounter);
    lblCounter->setToolTip(fromText(text::kRequestCounterTip));
    for (QLabel *counter : {lblErrCounter, lblCounter})
        statusFrame->coverWith(counter);

    // "参数"
    Frame7 = frame(this, QStringLiteral("Frame7"), fromText(text::kParametersFrame), area(6360, 1800, 5895, 2535));
    struct ParameterRow {
        QString caption;
        int labelTop, labelWidth;
        QString value;
        int valueTop, buttonTop;
        QString setCaption;
        int hintIndex;
        QString hint;
        int hintTop, hintWidth;
    };
    const ParameterRow parameterRows[] = {
        {fromText(text::kScalingRow), 360, 1575, QStringLiteral("1.0000"), 360, 240, fromText(text::kWriteButton), 1,
         fromText(text::kScalingHint), 720, 2175},
        {fromText(text::kZeroRow), 1080, 1455, QStringLiteral("0.00"), 960, 960, fromText(text::kSetButton), 3,
         fromText(text::kZeroHint), 1440, 3255},
        {fromText(text::kMinimumRow), 1800, 1215, QStringLiteral("1"), 1800, 1680, fromText(text::kSetButton), 0,
         fromText(text::kMinimumHint), 2160, 2535},
    };
    for (int i = 0; i < 3; ++i) {
        const ParameterRow &row = parameterRows[i];
        lblsetValue.add(i, label(Frame7, elementName(QStringLiteral("lblsetValue"), i), row.caption,
                                 area(240, row.labelTop, row.labelWidth, 255)));
        txtsetValue.add(i, textBox(Frame7, elementName(QStringLiteral("txtsetValue"), i), row.value,
                                   area(2040, row.valueTop, 975, 270), row.caption, true));
        cmdREADS.add(i, button(Frame7, elementName(QStringLiteral("cmdREADS"), i), fromText(text::kReadButton),
                               area(3480, row.buttonTop, 1215, 495)));
        cmdSet.add(i, button(Frame7, elementName(QStringLiteral("cmdSet"), i), row.setCaption,
                             area(4680, row.buttonTop, 1215, 495)));
        QLabel *hint = label(Frame7, elementName(QStringLiteral("Label2"), row.hintIndex), row.hint,
                             area(240, row.hintTop, row.hintWidth, 255));
        setTextColour(hint, Qt::red);
        Label2.add(row.hintIndex, hint);
    }

    // "设备地址修改操作": the current address box covers the gap in "将地址       改为".
    Frame12 = frame(this, QStringLiteral("Frame12"), fromText(text::kAddressFrame), area(6360, 4440, 5895, 1455));
    Label2.add(7, label(Frame12, QStringLiteral("Label2_7"), fromText(text::kAddressChangeCaption),
                        area(360, 480, 1575, 255)));
    txtSetID.add(0, textBox(Frame12, QStringLiteral("txtSetID_0"), QStringLiteral("1"), area(960, 480, 435, 270),
                            fromText(text::kPresentAddressName)));
    txtSetID.add(1, textBox(Frame12, QStringLiteral("txtSetID_1"), QStringLiteral("1"), area(2280, 480, 555, 270),
                            fromText(text::kTargetAddressName)));
    spaceCaptionPastBox(Label2(7), fromText(text::kAddressChangeCaptionBeforeGap), txtSetID(0));
    cmdChangeID = button(Frame12, QStringLiteral("cmdChangeID"), fromText(text::kChangeAddressButton), area(4080, 240, 1215, 495));
    cmdReadAdd = button(Frame12, QStringLiteral("cmdReadAdd"), fromText(text::kReadAddressButton), area(4080, 840, 1215, 495));
    Label2.add(13, label(Frame12, QStringLiteral("Label2_13"), fromText(text::kAddressHint),
                         area(360, 960, 1815, 255)));
    setTextColour(Label2(13), Qt::red);

    // Device information, directly on the window
    Label8.add(5, label(this, QStringLiteral("Label8_5"), fromText(text::kDeviceInfoLabel), area(6480, 6120, 975, 255)));
    TXTtype = textBox(this, QStringLiteral("TXTtype"), QStringLiteral("1000"), area(7560, 6120, 1935, 270),
                      Label8(5)->text());
    Command2 = button(this, QStringLiteral("Command2"), fromText(text::kReadDeviceInfoButton), area(9720, 6000, 1215, 375));

    // "数据查询操作"
    Frame11 = frame(this, QStringLiteral("Frame11"), fromText(text::kQueryFrame), area(120, 6360, 12135, 1215));
    Label8.add(4, label(Frame11, QStringLiteral("Label8_4"), fromText(text::kIntervalLabel), area(960, 480, 1215, 255)));
    txtTimerSet = textBox(Frame11, QStringLiteral("txtTimerSet"), QStringLiteral("1000"), area(2400, 480, 615, 270),
                          Label8(4)->text());
    comDoOnce = button(Frame11, QStringLiteral("comDoOnce"), fromText(text::kOnceButton), area(4320, 360, 1680, 600));
    cmdOneM = button(Frame11, QStringLiteral("cmdOneM"), fromText(text::kCyclicButton), area(6960, 360, 1920, 600));
    cmdStopOnce = button(Frame11, QStringLiteral("cmdStopOnce"), fromText(text::kStopButton), area(9840, 360, 1800, 600));
    for (QPushButton *run : {comDoOnce, cmdOneM, cmdStopOnce})
        run->setFont(runButtonFont());
    Timer2 = new IntervalTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    // "二次开发命令观察窗口"
    Frame1 = frame(this, QStringLiteral("Frame1"), fromText(text::kCommandFrame), area(120, 7680, 12135, 1695));
    Label1 = label(Frame1, QStringLiteral("Label1"), fromText(text::kSendLabel), area(120, 240, 855, 255));
    txtCommand = textBox(Frame1, QStringLiteral("txtCommand"), QString(), area(960, 240, 4575, 315), Label1->text());
    Label7 = label(Frame1, QStringLiteral("Label7"), fromText(text::kReceiveLabel), area(120, 600, 855, 255));
    txtState = place<QPlainTextEdit>(Frame1, QStringLiteral("txtState"), area(960, 600, 10935, 855));
    txtState->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget *hexBox : {static_cast<QWidget *>(txtCommand), static_cast<QWidget *>(txtState)})
        layOutWithoutShaping(hexBox);
    txtState->setAccessibleName(Label7->text());
    connect(txtState, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int scrolledBy) {
        m_receiveBoxScrolled = m_receiveBoxScrolled || scrolledBy != 0;
    });

    Label4 = label(this, QStringLiteral("Label4"),
                   fromText(text::kFooter),
                   area(120, 9480, 12375, 255));
}

void frmMain::bringToFront(QLabel *lamp)
{
    lamp->raise();
    m_frontLamp = lamp;
}

QLabel *frmMain::frontLamp() const { return m_frontLamp; }

void frmMain::awaitReply(std::chrono::microseconds earliest) { m_pacer->awaitChange(earliest); }

void frmMain::replyShown() { m_pacer->changeMade(); }

// A new document for every exchange would cost more than the text itself: the document keeps
// its block, the edit is laid out once when it ends, and no undo step is recorded.
void frmMain::setReceiveText(const QString &text)
{
    // Scrolling can leave the text a fraction of a line off; the edit would keep that offset.
    if (m_receiveBoxScrolled) {
        txtState->clear();
        m_receiveBoxScrolled = false;
    }
    QTextDocument *document = txtState->document();
    document->setUndoRedoEnabled(false); // also forgets what could be undone
    QTextCursor all(document);
    all.beginEditBlock();
    all.setPosition(document->characterCount() - 1, QTextCursor::KeepAnchor);
    all.insertText(text);
    all.endEditBlock();
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    // The box's own cursor goes to the start; moving it there costs more than the edit.
    if (const QTextCursor shown = txtState->textCursor(); shown.position() != 0 || shown.hasSelection())
        txtState->setTextCursor(QTextCursor(document));
}

void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *onScreen = screen()) {
        QRect placed = frameGeometry();
        placed.moveCenter(onScreen->availableGeometry().center());
        move(placed.topLeft());
    }
}

} // namespace co2
