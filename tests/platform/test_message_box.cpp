#include "recorded_message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <stdexcept>

using namespace co2;

class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void titleDefaultsToApplicationTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("shownTitle");
        // A null title is replaced by the application's title before the box is recorded, so the
        // record holds what a user would read.
        QTest::newRow("no title of its own") << QString() << int(BoxIcon::None) << kApplicationTitle;
        QTest::newRow("own title with exclamation")
            << QStringLiteral("系统提示") << int(BoxIcon::Exclamation) << QStringLiteral("系统提示");
    }
    void titleDefaultsToApplicationTitle()
    {
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, shownTitle);
        RecordedMessageBoxes boxes;
        boxes.show(QStringLiteral("你输入的值有误!"), title, BoxIcon(icon));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown.front(), (MessageBox{QStringLiteral("你输入的值有误!"), shownTitle, BoxIcon(icon)}));
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("你输入的值有误!")});
    }

    void openOnlyWhileShown()
    {
        RecordedMessageBoxes boxes;
        QList<bool> openDuringShow;
        boxes.onShow = [&](const MessageBox &) { openDuringShow.append(boxes.isOpen()); };
        QVERIFY(!boxes.isOpen());
        boxes.show(QStringLiteral("a"));
        boxes.show(QStringLiteral("b"));
        // Two boxes in a row show that the open state is set again after the first has cleared it.
        QCOMPARE(openDuringShow, (QList<bool>{true, true}));
        QVERIFY(!boxes.isOpen());
    }

    // The box that does not wait is up, and not modal, once the call has returned.
    void boxLeftUpWithoutWaiting()
    {
        ModalMessageBoxes boxes;
        boxes.showWithoutWaiting(QStringLiteral("写入记录文件失败"));
        // isOpen stays false although the box is visible: a box nobody waits for does not count as
        // open.
        QVERIFY(!boxes.isOpen());
        // The pointer turns null when the box is destroyed, which the last check depends on.
        QPointer<QMessageBox> shown;
        // The call hands back no box, so it is searched for by its text among the top-level
        // windows.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(window);
                box && box->text() == QStringLiteral("写入记录文件失败"))
                shown = box;
        }
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->windowModality(), Qt::NonModal);
        QCOMPARE(shown->windowTitle(), kApplicationTitle);
        shown->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!shown); // closing deletes it
    }

    void closedAgainAfterAnException()
    {
        RecordedMessageBoxes boxes;
        // The exception leaves from within show; it must reach the caller, and the open state must
        // still be reset, or later callers would believe a box is up.
        boxes.onShow = [](const MessageBox &) { throw std::runtime_error("closed abnormally"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, boxes.show(QStringLiteral("a")));
        QVERIFY(!boxes.isOpen());
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "test_message_box.moc"
