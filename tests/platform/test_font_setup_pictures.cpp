// The window drawn with the program's own font setup, which reads none of the system's rule
// files, against the window drawn under the system's configuration with the bundled subset added
// beside it: pixel for pixel the same. Each is drawn by a process of its own (fontconfig is set
// up once a process); both and the two side by side are saved in build/screenshots/.
//
//   platform_font_setup_pictures --draw FILE.png     (the child: draws the window into FILE, with
//                                                      the program's font setup unless
//                                                      FONTCONFIG_FILE names a configuration)

#include "app/window/frm_main.h"
#include "platform/bundled_fonts.h"
#include "platform/style_images.h"

#include "pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;
using co2::test::sideBySide;

namespace {

const QString kFonts = QStringLiteral(CO2_PROGRAM_DIR "/fonts");

// The child's exit code when the program's font setup was not taken.
constexpr int kNoOwnSetup = 2;

// The system's configuration and fonts, with the subset beside them answering to the window's
// families, as a configuration layered on the system's would set it up.
QByteArray layeredOnTheSystem()
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
           "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n  <dir>"
        + QFile::encodeName(kFonts)
        + "</dir>\n"
          "  <match target=\"scan\">\n"
          "    <test name=\"family\"><string>WenQuanYi Micro Hei co2tool</string></test>\n"
          "    <edit name=\"family\" mode=\"append\"><string>宋体</string><string>SimSun</string>"
          "<string>Perpetua Titling MT</string><string>Arial</string></edit>\n"
          "  </match>\n</fontconfig>\n";
}

// Drawn under that configuration, or with the program's own setup for none.
QImage drawnUnder(const QString &configuration, const QString &picture)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FONTCONFIG_PATH"));
    env.remove(QStringLiteral("FONTCONFIG_FILE"));
    if (!configuration.isEmpty())
        env.insert(QStringLiteral("FONTCONFIG_FILE"), configuration);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--draw"), picture});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    return QImage(picture).convertToFormat(QImage::Format_RGB32);
}

int differingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return differing;
}

int drawWindow(const QString &picture)
{
    readStyleImages();
    frmMain window;
    window.show();
    QCoreApplication::processEvents();
    return window.grab().save(picture) ? 0 : 1;
}

} // namespace

class FontSetupPictures : public QObject {
    Q_OBJECT
private slots:
    void windowDrawnAsUnderTheSystemsConfiguration()
    {
        QTemporaryDir work;
        QFile layered(work.filePath(QStringLiteral("layered.conf")));
        QVERIFY(layered.open(QIODevice::WriteOnly) && layered.write(layeredOnTheSystem()) > 0);
        layered.close();
        QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
        const QString shots = QStringLiteral(CO2_SCREENSHOT_DIR "/main-window-fonts-");

        const QImage before = drawnUnder(layered.fileName(), shots + QStringLiteral("system.png"));
        const QImage after = drawnUnder({}, shots + QStringLiteral("own.png"));
        QVERIFY(!before.isNull());
        QVERIFY(!after.isNull());
        QVERIFY(sideBySide(before, after).save(shots + QStringLiteral("before-after.png")));
        QCOMPARE(after.size(), before.size());
        QCOMPARE(differingPixels(before, after), 0);
    }
};

int main(int argc, char *argv[])
{
    const bool child = argc == 3 && QByteArray(argv[1]) == "--draw";
    if (child && !qEnvironmentVariableIsSet("FONTCONFIG_FILE") && !useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR)))
        return kNoOwnSetup;
    QApplication app(argc, argv);
    if (child)
        return drawWindow(app.arguments()[2]);
    FontSetupPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_font_setup_pictures.moc"
