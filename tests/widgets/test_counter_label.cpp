#include "widgets/counter_label.h"
#include "widgets/still_frame.h"

#include "pictures.h"

#include <QTest>

using namespace co2;
using co2::test::drawnAlone;
using co2::test::onScreen;
using co2::test::PaintCounter;

namespace {

QFont largerFont(const QWidget *control)
{
    QFont font = control->font();
    font.setPointSize(font.pointSize() * 2);
    return font;
}

} // namespace

class CounterLabelTest : public QObject {
    Q_OBJECT
private slots:
    void looksLikeALabel_data();
    void looksLikeALabel();
    void repaintsAloneOverItsFrame();
};

void CounterLabelTest::looksLikeALabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<bool>("fontChanged"); // after the counter has drawn its digits once
    const Qt::Alignment centred = Qt::AlignCenter;
    QTest::newRow("one digit") << QStringLiteral("0") << centred << false;
    QTest::newRow("every digit") << QStringLiteral("1234567890") << centred << false;
    QTest::newRow("more digits than a count has") << QStringLiteral("12345678901") << centred << false;
    QTest::newRow("not a number") << QStringLiteral("-1") << centred << false;
    QTest::newRow("empty") << QString() << centred << false;
    QTest::newRow("not centred") << QStringLiteral("65536") << Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) << false;
    QTest::newRow("in a new font") << QStringLiteral("65536") << centred << true;
}

// The digits drawn from glyphs laid out once do not differ by a pixel from a label's text.
void CounterLabelTest::looksLikeALabel()
{
    QFETCH(QString, text);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(bool, fontChanged);
    QWidget window;
    CounterLabel counter(QStringLiteral("7"), &window);
    QLabel label(&window);
    for (QLabel *shown : {static_cast<QLabel *>(&counter), &label}) {
        shown->setGeometry(0, 0, 160, 40);
        shown->setAlignment(alignment);
        shown->setText(text);
    }
    counter.grab();
    if (fontChanged) {
        counter.setFont(largerFont(&counter));
        label.setFont(largerFont(&label));
    }
    QCOMPARE(counter.grab().toImage(), label.grab().toImage());
}

// Over the frame it covers, a new number repaints the counter alone, and the counter with the
// frame's part under it looks as a label over a plain frame, on the screen too.
void CounterLabelTest::repaintsAloneOverItsFrame()
{
    QWidget window;
    window.resize(300, 60);
    StillFrame frame(QStringLiteral("Status"), &window);
    QGroupBox plain(QStringLiteral("Status"), &window);
    frame.setGeometry(0, 0, 150, 60);
    plain.setGeometry(150, 0, 150, 60);
    auto *counter = new CounterLabel(QStringLiteral("0"), &frame);
    auto *label = new QLabel(QStringLiteral("0"), &plain);
    for (QLabel *shown : {static_cast<QLabel *>(counter), label}) {
        shown->setGeometry(4, 10, 80, 20); // over the frame's border and caption
        shown->setAlignment(Qt::AlignCenter);
    }
    counter->setFixedSize(counter->size()); // as the window's: a new number asks no layout of the frame
    frame.coverWith(counter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(counter->testAttribute(Qt::WA_OpaquePaintEvent));
    QCoreApplication::processEvents();

    PaintCounter painted;
    for (QWidget *watched : {static_cast<QWidget *>(&frame), static_cast<QWidget *>(counter), &window})
        watched->installEventFilter(&painted);
    for (const QString &number : {QStringLiteral("1"), QStringLiteral("2147483647"), QStringLiteral("-1")}) {
        painted.paints.clear();
        counter->setText(number);
        QTRY_VERIFY(painted.paints.value(counter) > 0);
        QCoreApplication::processEvents();
        QCOMPARE(painted.paints.value(&frame), 0);
        QCOMPARE(painted.paints.value(&window), 0);
        label->setText(number);
        QCoreApplication::processEvents();
        const QWidget::RenderFlags withChildren = QWidget::DrawWindowBackground | QWidget::DrawChildren;
        QCOMPARE(drawnAlone(&frame, 1, withChildren), drawnAlone(&plain, 1, withChildren));
        QCoreApplication::processEvents(); // the frame copied in this format too
        if (const QImage shown = onScreen(counter); !shown.isNull())
            QCOMPARE(shown, onScreen(label));
    }
}

QTEST_MAIN(CounterLabelTest)
#include "test_counter_label.moc"
