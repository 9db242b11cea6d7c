#include "widgets/paint_pacer.h"

#include <QLabel>
#include <QTest>

using namespace co2;
using namespace std::chrono_literals;

namespace {

// What a label showed at each of its paints.
struct PaintedTexts : QObject {
    QStringList texts;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            texts.append(static_cast<QLabel *>(watched)->text());
        return false;
    }
};

// A window with one label, paced with a long frame (so that "within the frame" holds on a busy
// machine too), shown and painted, with nothing held.
struct PacedWindow {
    static constexpr std::chrono::milliseconds kFrame = 300ms;
    QWidget window;
    QLabel *label = new QLabel(QStringLiteral("idle"), &window);
    PaintPacer *pacer = new PaintPacer(&window, kFrame);
    PaintedTexts painted;

    bool settle()
    {
        window.resize(200, 60);
        label->setGeometry(10, 10, 180, 30);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QCoreApplication::processEvents();
        label->installEventFilter(&painted);
        return !pacer->holding();
    }
    // A change as a request makes it: shown, and the update request delivered.
    void change(const QString &text)
    {
        label->setText(text);
        QCoreApplication::processEvents();
    }
};

} // namespace

class PaintPacerTest : public QObject {
    Q_OBJECT
private slots:
    void awaitedChangeWithinTheFrame_data();
    void awaitedChangeWithinTheFrame();
    void awaitedChangeLate();
    void nothingAwaitedNothingHeld();
    void grabPaintsWhatIsHeld();
};

void PaintPacerTest::awaitedChangeWithinTheFrame_data()
{
    QTest::addColumn<int>("dueUs");
    QTest::addColumn<QStringList>("painted");
    QTest::newRow("due within the frame: painted once, as answered")
        << 50'000 << QStringList{QStringLiteral("answered")};
    QTest::newRow("due after the frame: every state painted")
        << 300'000 << QStringList{QStringLiteral("sent"), QStringLiteral("answered")};
}

// The state of a request is held only when its answer can come within the frame; held, it is
// painted with the answer, once the answer is shown, and nothing is left waiting.
void PaintPacerTest::awaitedChangeWithinTheFrame()
{
    QFETCH(int, dueUs);
    QFETCH(QStringList, painted);
    PacedWindow paced;
    QVERIFY(paced.settle());
    paced.pacer->awaitChange(std::chrono::microseconds(dueUs));
    paced.change(QStringLiteral("sent"));
    QCOMPARE(paced.pacer->holding(), painted.size() == 1);
    paced.label->setText(QStringLiteral("answered"));
    paced.pacer->changeMade();
    QVERIFY(!paced.pacer->holding());
    QTRY_COMPARE(paced.painted.texts, painted);
    QCoreApplication::processEvents();
    QCOMPARE(paced.painted.texts, painted);
}

// An answer that does not come within the frame: the request's state is painted at the frame's
// end, and the late answer is painted when it comes.
void PaintPacerTest::awaitedChangeLate()
{
    PacedWindow paced;
    QVERIFY(paced.settle());
    paced.pacer->awaitChange(1ms);
    paced.change(QStringLiteral("sent"));
    QVERIFY(paced.pacer->holding());
    QTRY_COMPARE(paced.painted.texts, QStringList{QStringLiteral("sent")});
    QVERIFY(!paced.pacer->holding());
    paced.change(QStringLiteral("answered"));
    QVERIFY(!paced.pacer->holding());
    paced.pacer->changeMade();
    QTRY_COMPARE(paced.painted.texts, (QStringList{QStringLiteral("sent"), QStringLiteral("answered")}));
}

// With no change awaited every change is painted as it comes; an answer shown with nothing held
// asks for no paint of its own.
void PaintPacerTest::nothingAwaitedNothingHeld()
{
    PacedWindow paced;
    QVERIFY(paced.settle());
    QStringList states;
    for (const QString &state : {QStringLiteral("typed"), QStringLiteral("clicked"), QStringLiteral("typed")}) {
        paced.change(state);
        QVERIFY(!paced.pacer->holding());
        states << state;
        QTRY_COMPARE(paced.painted.texts, states);
    }
    paced.pacer->changeMade();
    QCoreApplication::processEvents();
    QCOMPARE(paced.painted.texts, states);
}

// grab() draws the window as it now is, whether or not its paint is held.
void PaintPacerTest::grabPaintsWhatIsHeld()
{
    PacedWindow paced;
    QVERIFY(paced.settle());
    paced.pacer->awaitChange(1ms);
    paced.change(QStringLiteral("held"));
    QVERIFY(paced.pacer->holding());
    const QImage whileHeld = paced.window.grab().toImage();
    QCOMPARE(paced.painted.texts, QStringList{QStringLiteral("held")});
    paced.pacer->changeMade();
    QTRY_COMPARE(paced.painted.texts.size(), 2);
    QCOMPARE(paced.window.grab().toImage(), whileHeld);
}

QTEST_MAIN(PaintPacerTest)
#include "test_paint_pacer.moc"
