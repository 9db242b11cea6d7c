// The program's own font setup, taken before QApplication as the program takes it: the families
// the window names come from the bundled subset where the machine lacks them, characters outside
// the subset from the system's fonts, and a configuration the user names wins.

#include "platform/bundled_fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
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

constexpr int kPicture = 64;

QImage blankPicture()
{
    QImage picture(kPicture, kPicture, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

void draw(QImage &picture, const QList<QGlyphRun> &runs)
{
    QPainter painter(&picture);
    for (const QGlyphRun &run : runs)
        painter.drawGlyphRun(QPointF(8, 48), run);
}

QImage pictureOf(const QString &text, QFont font)
{
    font.setPixelSize(40);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QImage picture = blankPicture();
    draw(picture, layout.glyphRuns());
    return picture;
}

// What the window's font draws for a character it has no glyph for.
QImage missingGlyphBox(QFont font)
{
    font.setPixelSize(40);
    QGlyphRun box;
    box.setRawFont(QRawFont::fromFont(font));
    box.setGlyphIndexes({0});
    box.setPositions({QPointF(0, 0)});
    QImage picture = blankPicture();
    draw(picture, {box});
    return picture;
}

bool hasInk(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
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

    void otherCharactersDrawnFromSystemFonts_data()
    {
        QTest::addColumn<QString>("text");
        // Nowhere in the tool's texts.
        QTest::newRow("a device text character in GBK") << QStringLiteral("龘");
        QTest::newRow("a typed character") << QStringLiteral("Ω");
    }
    void otherCharactersDrawnFromSystemFonts()
    {
        QFETCH(QString, text);
        const QFont song(QStringLiteral("宋体"));
        const QStringList families = familiesDrawing(text, song);
        QCOMPARE(families.size(), 1);
        QVERIFY2(families.front() != kSubsetFamily && families.front() != QStringLiteral("(missing glyph)"),
                 qPrintable(families.front()));

        // Drawn, it has ink, and it is not the box the subset draws for a character it lacks.
        const QImage drawn = pictureOf(text, song);
        QVERIFY(hasInk(drawn));
        QVERIFY(drawn != missingGlyphBox(song));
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
        // A folder of configurations the user names wins as well.
        qputenv("FONTCONFIG_PATH", QFile::encodeName(withoutFonts.path()));
        QVERIFY(!useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR)));
        QVERIFY(!qEnvironmentVariableIsSet("FONTCONFIG_FILE"));
        qunsetenv("FONTCONFIG_PATH");
        QVERIFY(useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR)));
        QCOMPARE(qgetenv("FONTCONFIG_FILE"), taken);
    }
};

int main(int argc, char *argv[])
{
    qunsetenv("FONTCONFIG_FILE");
    qunsetenv("FONTCONFIG_PATH");
    g_bundledTaken = useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR));
    QApplication app(argc, argv);
    BundledFonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_bundled_fonts.moc"
