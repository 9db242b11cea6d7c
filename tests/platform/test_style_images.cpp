// Fusion's group box frame read at start-up with Qt's own PNG reader: a group box then paints
// without any image-format plugin being loaded, and with the same pixels as when the style reads
// the frame itself.

#include "platform/style_images.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QPixmapCache>
#include <QTest>

using namespace co2;

namespace {

int imagePluginsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? int(maps.readAll().count("/imageformats/")) : 0;
}

QImage paintedGroupBox()
{
    QGroupBox box(QStringLiteral("Frame6"));
    box.resize(160, 90);
    return box.grab().toImage();
}

} // namespace

class StyleImagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStringLiteral("fusion")); }

    void groupBoxWithoutImagePlugins()
    {
        QCOMPARE(imagePluginsMapped(), 0);
        readStyleImages();
        const QImage primed = paintedGroupBox();
#ifdef Q_OS_LINUX
        QCOMPARE(imagePluginsMapped(), 0);
#endif
        QPixmapCache::clear(); // the style reads the frame itself
        QCOMPARE(paintedGroupBox(), primed);
    }
};

QTEST_MAIN(StyleImagesTest)
#include "test_style_images.moc"
