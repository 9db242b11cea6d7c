/*
 * Checks that Qt's own texts appear in Chinese once installQtTranslations has run, which happens a
 * single time before the tests. One test reads the entries of a text box's context menu; the other
 * opens a modal message box and reads its texts while the call that shows it is still waiting.
 */
#include "platform/message_box.h"
#include "platform/qt_translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace co2;

namespace {

QStringList entriesOf(const QMenu &menu)
{
    QStringList entries;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return entries;
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(installQtTranslations()); }

    void textBoxMenuIsChinese()
    {
        QLineEdit edit(QStringLiteral("1234"));
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        const QStringList entries = entriesOf(*menu);
        QVERIFY2(entries.size() >= 6, qPrintable(entries.join(u'|')));
        for (const QString &entry : entries) {
            // One character from 0x4E00 up, where the CJK Unified Ideographs begin, marks an entry
            // as translated.
            QVERIFY2(std::any_of(entry.cbegin(), entry.cend(), [](QChar c) { return c.unicode() >= 0x4E00; }),
                     qPrintable(entry));
        }
    }

    // The tool's own boxes keep their title and text; only Qt's button caption is translated.
    void messageBoxKeepsItsTextsWithChineseButton()
    {
        QWidget parent;
        ModalMessageBoxes boxes;
        boxes.setParent(&parent);
        QString shownTitle, shownText, buttonText;
        // Queued before show blocks, so it fires inside the box's own event loop; accept then lets
        // show return.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownTitle = box->windowTitle();
            shownText = box->text();
            buttonText = box->button(QMessageBox::Ok)->text();
            box->accept();
        });
        boxes.show(QStringLiteral("你输入的值有误!"), QStringLiteral("系统提示"), BoxIcon::Exclamation);
        QCOMPARE(shownTitle, QStringLiteral("系统提示"));
        QCOMPARE(shownText, QStringLiteral("你输入的值有误!"));
        // The & marking the access key is removed before comparing.
        QCOMPARE(buttonText.remove(QLatin1Char('&')), QStringLiteral("确定"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "test_qt_translations.moc"
