#include "platform/style_images.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>

namespace co2 {

namespace {

const QString kGroupBoxFrame = QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");

// A value's bytes as QPixmap::load writes them into its cache key: in memory order, each byte's
// low digit first.
template<typename T>
QString keyDigits(T value)
{
    static constexpr char digits[] = "0123456789abcdef";
    const auto *bytes = reinterpret_cast<const unsigned char *>(&value);
    QString text;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        text += QLatin1Char(digits[bytes[i] & 0xf]);
        text += QLatin1Char(digits[bytes[i] >> 4]);
    }
    return text;
}

// The key under which QPixmap(fileName) finds a file's pixmap in the cache (file, time, size, and
// the ordinary pixmap type 0).
QString pixmapCacheKey(const QString &fileName)
{
    const QFileInfo info(fileName);
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath()
        + keyDigits(static_cast<uint>(info.lastModified().toSecsSinceEpoch()))
        + keyDigits(static_cast<quint64>(info.size())) + keyDigits(0u);
}

} // namespace

void readStyleImages()
{
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        return;
    QImageReader reader(kGroupBoxFrame, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage frame = reader.read();
    if (!frame.isNull())
        QPixmapCache::insert(pixmapCacheKey(kGroupBoxFrame), QPixmap::fromImage(frame));
}

} // namespace co2
