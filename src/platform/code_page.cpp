#include "platform/code_page.h"

#include <QByteArray>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#endif

namespace co2 {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';
constexpr char16_t kControlPictures = u'\u2400';
constexpr char16_t kDeletePicture = u'\u2421';

#ifdef Q_OS_WIN
bool isLeadByte(std::uint8_t byte)
{
    return IsDBCSLeadByteEx(CP_ACP, byte);
}

// One character from a unit of one or two bytes, or nothing when the code page maps none.
std::optional<QString> mapUnit(const QByteArray &unit)
{
    wchar_t wide[2];
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, unit.constData(), int(unit.size()), wide, 2);
    if (n != 1)
        return std::nullopt;
    return QString(QChar(char16_t(wide[0])));
}
#else
bool isLeadByte(std::uint8_t byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

std::optional<QString> mapUnit(const QByteArray &unit)
{
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(unit);
    if (!gbk.isValid() || gbk.hasError() || text.size() != 1 || text.front() == kReplacement)
        return std::nullopt;
    return text;
}
#endif

// A private-use code (which the code page gives for some unassigned bytes, 0xFF say) shows
// nothing a technician could read, so it counts as unmapped.
std::optional<QString> decodeUnit(const QByteArray &unit)
{
    const auto character = mapUnit(unit);
    if (character && character->front().category() == QChar::Other_PrivateUse)
        return std::nullopt;
    return character;
}

bool isTrailByte(std::uint8_t byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

} // namespace

QString decodeDeviceText(const DeviceTextBytes &bytes)
{
    QString text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte >= 0x20 && byte <= 0x7E) {
            text.append(QChar(byte));
        } else if (byte < 0x20) {
            text.append(QChar(char16_t(kControlPictures + byte)));
        } else if (byte == 0x7F) {
            text.append(QChar(kDeletePicture));
        } else if (isLeadByte(byte) && i + 1 < bytes.size() && isTrailByte(bytes[i + 1])) {
            const QByteArray pair{reinterpret_cast<const char *>(&bytes[i]), 2};
            if (const auto character = decodeUnit(pair)) {
                text.append(*character);
                ++i;
            } else {
                text.append(QChar(kReplacement));
            }
        } else if (isLeadByte(byte)) {
            text.append(QChar(kReplacement)); // a lead byte standing alone
        } else {
            const QByteArray single(1, char(byte));
            text.append(decodeUnit(single).value_or(QString(QChar(kReplacement))));
        }
    }
    return text;
}

} // namespace co2
