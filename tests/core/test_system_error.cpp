/*
 * Checks how an error number and the system's own text become one message for the user: the tool's
 * words first, then the system's in full-width brackets. If either part is lacking, the other
 * stands alone. The rows supply the system text themselves, so they do not depend on the locale of
 * the machine.
 */
#include "core/system_error.h"
#include "core_test_text.h"

#include <QTest>

#include <algorithm>
#include <cerrno>

using namespace co2;

class SystemErrorTest : public QObject {
    Q_OBJECT
private slots:
    void textOfError_data()
    {
        QTest::addColumn<int>("errorNumber");
        QTest::addColumn<QString>("systemText");
        QTest::addColumn<QString>("shown");
        QTest::newRow("permission denied")
            << EACCES << QStringLiteral("Permission denied") << QStringLiteral("没有权限（Permission denied）");
        // EPERM shares its words with EACCES; only the bracketed system text tells them apart.
        QTest::newRow("not permitted, same words") << EPERM << QStringLiteral("Operation not permitted")
                                                   << QStringLiteral("没有权限（Operation not permitted）");
        QTest::newRow("is a directory") << EISDIR << QStringLiteral("Is a directory")
                                        << QStringLiteral("这是一个文件夹（Is a directory）");
        QTest::newRow("no such file") << ENOENT << QStringLiteral("No such file or directory")
                                      << QStringLiteral("文件或文件夹不存在（No such file or directory）");
        QTest::newRow("disk full") << ENOSPC << QStringLiteral("No space left on device")
                                   << QStringLiteral("磁盘空间已满（No space left on device）");
        // An empty system text must not leave empty brackets behind.
        QTest::newRow("without the system's text: the tool's words alone")
            << EROFS << QString() << QStringLiteral("该位置只读");
        QTest::newRow("unknown to the tool: the system's text alone")
            << EPIPE << QStringLiteral("Broken pipe") << QStringLiteral("Broken pipe");
        // 0 is handled like a number without words: the text passes through unchanged.
        QTest::newRow("no error number") << 0 << QStringLiteral("Unknown error") << QStringLiteral("Unknown error");
    }
    void textOfError()
    {
        QFETCH(int, errorNumber);
        QFETCH(QString, systemText);
        QFETCH(QString, shown);
        QCOMPARE(qs(systemErrorText(errorNumber, systemText.toStdString())), shown);
    }

    // Every number it lists it has words for, each once.
    void explainedNumbersHaveWords()
    {
        // Copied because the list is sorted below. Begin and end come from two calls, so both must
        // refer to the same stored list.
        std::vector<int> numbers(explainedErrorNumbers().begin(), explainedErrorNumbers().end());
        // A number without words would give back "x" as it is, like the EPIPE row above.
        for (const int number : numbers)
            QVERIFY2(systemErrorText(number, "x") != "x", qPrintable(QString::number(number)));
        // adjacent_find compares neighbours only, so duplicates must first be brought together by
        // sorting.
        std::sort(numbers.begin(), numbers.end());
        QVERIFY(std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end());
    }
};

QTEST_APPLESS_MAIN(SystemErrorTest)
#include "test_system_error.moc"
