// The program's own font setup, taken before QApplication as the program takes it: the families
// the window names come from the bundled subset where the machine lacks them, characters outside
// the subset from the system's fonts, and a configuration the user names wins.

#include "platform/bundled_fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace co2;

namespace {

const QString kSubsetFamily = QStringLiteral("WenQuanYi Micro Hei co2tool");
bool g_bundledTaken = false;

// The family of the font each run of the text is drawn in.
QStringList familiesDrawing(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0)
                families.append(QStringLiteral("(missing glyph)"));
        families.append(
            QFontInfo(run.rawFont().familyName().isEmpty() ? font : QFont(run.rawFont().familyName())).family());
    }
    return families;
}

} // namespace

class BundledFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(g_bundledTaken); }

    void namedFamiliesFoundWithoutFallback_data()
    {
        QTest::addColumn<QString>("family");
        for (const char *family : {"宋体", "SimSun", "Perpetua Titling MT", "Arial"})
            QTest::newRow(family) << QString::fromUtf8(family);
    }
    // Either the machine's own font of that name or the subset, never some other family.
    void namedFamiliesFoundWithoutFallback()
    {
        QFETCH(QString, family);
        const QString found = QFontInfo(QFont(family)).family();
        QVERIFY2(found == kSubsetFamily || found == family, qPrintable(found));
    }

    void windowTextsDrawnFromTheSubset()
    {
        const QFont song(QStringLiteral("宋体"));
        QCOMPARE(familiesDrawing(QStringLiteral("二氧化碳浓度值"), song), QStringList{QFontInfo(song).family()});
        QCOMPARE(familiesDrawing(QStringLiteral("01 03 04 01 90 00 0A BA 3C"), song),
                 QStringList{QFontInfo(song).family()});
        // Qt's own, translated: a message box's button, a text box's edit menu, a file dialog.
        QCOMPARE(familiesDrawing(QStringLiteral("确定撤消全选查找范围"), song), QStringList{QFontInfo(song).family()});
    }

    void otherCharactersDrawnFromSystemFonts()
    {
        // 龘 and Ω are nowhere in the tool's texts: a device text or a typed character.
        for (const QString &text : {QStringLiteral("龘"), QStringLiteral("Ω")}) {
            const QStringList families = familiesDrawing(text, QFont(QStringLiteral("宋体")));
            QCOMPARE(families.size(), 1);
            QVERIFY2(families.front() != kSubsetFamily && families.front() != QStringLiteral("(missing glyph)"),
                     qPrintable(families.front()));
        }
    }

    void configurationOfTheUsersOwnWins()
    {
        const QByteArray taken = qgetenv("FONTCONFIG_FILE");
        QVERIFY(!useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR)));
        QCOMPARE(qgetenv("FONTCONFIG_FILE"), taken);
        qunsetenv("FONTCONFIG_FILE");
        QTemporaryDir withoutFonts;
        QVERIFY(!useBundledFonts(withoutFonts.path()));
        QVERIFY(!qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
        QVERIFY(useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR)));
        QCOMPARE(qgetenv("FONTCONFIG_FILE"), taken);
    }
};

int main(int argc, char *argv[])
{
    qunsetenv("FONTCONFIG_FILE");
    g_bundledTaken = useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR));
    QApplication app(argc, argv);
    BundledFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_bundled_fonts.moc"
