#include "app/tools/address_log_file.h"

#include "core/session_log_format.h"
#include "core/texts.h"
#include "platform/code_page.h"

#include <QDateTime>
#include <QFile>

namespace co2 {

std::variant<QString, AddressPlan> loadAddressPlan(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(text::kCannotReadFile).arg(path);
    auto plan = parseAddressPlan(file.readAll().toStdString());
    if (const auto *refusal = std::get_if<Refusal>(&plan))
        return QString::fromStdString(refusal->message);
    return std::get<AddressPlan>(std::move(plan));
}

std::set<std::uint8_t> addressesDoneIn(const QString &logPath)
{
    QFile file(logPath);
    return file.open(QIODevice::ReadOnly) ? addressesDone(file.readAll().toStdString()) : std::set<std::uint8_t>{};
}

AddressLogRow addressLogRowOf(const AddressAssignment &assignment)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto &text = assignment.deviceText();
    return {now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate).toStdString(),
            assignment.target(),
            assignment.present(),
            text ? decodeDeviceText(*text).toStdString() : std::string(),
            assignment.outcome(),
            assignment.reason()};
}

bool appendAddressLogRow(const QString &path, const AddressLogRow &row)
{
    QFile file(path);
    const bool fresh = !file.exists() || file.size() == 0;
    if (!file.open(QIODevice::Append))
        return false;
    const std::string lines = (fresh ? std::string(kUtf8ByteOrderMark) + addressLogHeader() : std::string())
        + addressLogRow(row);
    return file.write(lines.data(), qint64(lines.size())) == qint64(lines.size()) && file.flush();
}

} // namespace co2
