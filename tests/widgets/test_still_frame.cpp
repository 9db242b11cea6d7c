#include "widgets/still_frame.h"

#include "pictures.h"

#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QTest>

#include <functional>

using namespace co2;
using co2::test::drawnAlone;
using co2::test::GroupBoxDrawings;

namespace {

// A still frame and a plain group box alike beside it, in a shown window, both drawn by a style
// that counts them.
struct Frames {
    QWidget window;
    GroupBoxDrawings style;
    StillFrame *still = new StillFrame(QStringLiteral("Frame"), &window);
    QGroupBox *plain = new QGroupBox(QStringLiteral("Frame"), &window);

    Frames()
    {
        window.resize(260, 80);
        for (QGroupBox *frame : {static_cast<QGroupBox *>(still), plain}) {
            QPalette palette = frame->palette();
            palette.setColor(QPalette::Window, QColor(224, 224, 224));
            frame->setPalette(palette);
            frame->setAutoFillBackground(true);
            frame->setStyle(&style);
        }
        still->setGeometry(5, 5, 120, 60);
        plain->setGeometry(135, 5, 120, 60);
    }
    ~Frames()
    {
        still->setStyle(nullptr);
        plain->setStyle(nullptr);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // Drawn once by the style, and its copy made once that drawing has returned.
    void copied()
    {
        drawnAlone(still);
        QCoreApplication::processEvents();
    }
    // Both frames changed alike.
    void change(const std::function<void(QGroupBox *)> &change)
    {
        change(still);
        change(plain);
    }
};

} // namespace

class StillFrameTest : public QObject {
    Q_OBJECT
private slots:
    void repaintsFromItsCopy();
    void copiedAfreshWhenItsLookChanges_data();
    void copiedAfreshWhenItsLookChanges();
    void coversOpaqueOnlyWhileItHasItsCopy();
    void drawsItsPartAsItDrawsItself_data();
    void drawsItsPartAsItDrawsItself();
};

// Once copied, the frame is drawn without the style, and exactly as the style draws it.
void StillFrameTest::repaintsFromItsCopy()
{
    Frames frames;
    QVERIFY(frames.show());
    frames.copied();
    const int drawnForTheCopy = frames.style.drawn;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(drawnAlone(frames.still), drawnAlone(frames.plain));
    QCOMPARE(frames.style.drawn, drawnForTheCopy + 3); // the plain frame's only
}

void StillFrameTest::copiedAfreshWhenItsLookChanges_data()
{
    QTest::addColumn<std::function<void(QGroupBox *)>>("change");
    QTest::newRow("new caption") << std::function([](QGroupBox *frame) { frame->setTitle(QStringLiteral("Other")); });
    QTest::newRow("new size") << std::function([](QGroupBox *frame) { frame->resize(100, 40); });
    QTest::newRow("new font") << std::function([](QGroupBox *frame) {
        QFont font = frame->font();
        font.setPointSize(font.pointSize() + 4);
        frame->setFont(font);
    });
    QTest::newRow("new colours") << std::function([](QGroupBox *frame) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::red);
        frame->setPalette(palette);
    });
    QTest::newRow("disabled") << std::function([](QGroupBox *frame) { frame->setEnabled(false); });
}

// After a change of its look the frame is drawn by the style again, and then from a new copy:
// both look as the plain frame changed alike.
void StillFrameTest::copiedAfreshWhenItsLookChanges()
{
    QFETCH(std::function<void(QGroupBox *)>, change);
    Frames frames;
    QVERIFY(frames.show());
    frames.copied();
    frames.change(change);
    const int drawnBefore = frames.style.drawn;
    QCOMPARE(drawnAlone(frames.still), drawnAlone(frames.plain));
    QCOMPARE(frames.style.drawn, drawnBefore + 2); // drawn afresh, not from the old copy
    QCoreApplication::processEvents();
    QCOMPARE(drawnAlone(frames.still), drawnAlone(frames.plain));
}

// A control over the frame is opaque only while the frame can draw the part under it from its
// copy; until then it lets the frame's own drawing show through.
void StillFrameTest::coversOpaqueOnlyWhileItHasItsCopy()
{
    Frames frames;
    auto *cover = new QLabel(QStringLiteral("7"), frames.still);
    cover->setGeometry(20, 25, 40, 20);
    frames.still->coverWith(cover);
    QVERIFY(!cover->testAttribute(Qt::WA_OpaquePaintEvent));
    QVERIFY(frames.show());
    QTRY_VERIFY(cover->testAttribute(Qt::WA_OpaquePaintEvent));
    frames.still->setFont(QFont(frames.still->font().family(), 20));
    QVERIFY(!cover->testAttribute(Qt::WA_OpaquePaintEvent));
    QTRY_VERIFY(cover->testAttribute(Qt::WA_OpaquePaintEvent));
}

void StillFrameTest::drawsItsPartAsItDrawsItself_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("in the copy's format") << QImage::Format_ARGB32_Premultiplied << qreal(1);
    QTest::newRow("in another format") << QImage::Format_RGB32 << qreal(1);
    QTest::newRow("at another scale") << QImage::Format_ARGB32_Premultiplied << qreal(2);
}

// The part under a control, the caption's and border's edges in it, is what the frame itself
// draws there: from the copy where it fits the device, from the style where it does not.
void StillFrameTest::drawsItsPartAsItDrawsItself()
{
    QFETCH(QImage::Format, format);
    QFETCH(qreal, ratio);
    Frames frames;
    QVERIFY(frames.show());
    frames.copied();
    const QRect area(0, 2, 50, 30);
    QImage part(area.size() * ratio, format);
    part.setDevicePixelRatio(ratio);
    part.fill(Qt::blue);
    {
        QPainter painter(&part);
        frames.still->drawPart(painter, area);
    }
    QImage whole(frames.plain->size() * ratio, format);
    whole.setDevicePixelRatio(ratio);
    frames.plain->render(&whole, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    QCOMPARE(part.convertToFormat(QImage::Format_ARGB32), whole.copy(pixels).convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(StillFrameTest)
#include "test_still_frame.moc"
