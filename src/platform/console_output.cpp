#include "platform/console_output.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace co2 {

void writeToConsole(const QString &text, bool toError)
{
#ifdef Q_OS_WIN
    const DWORD handleId = toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    const HANDLE handle = GetStdHandle(handleId);
    if ((handle == nullptr || handle == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        const std::wstring wide = text.toStdWString();
        DWORD written = 0;
        WriteConsoleW(GetStdHandle(handleId), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::FILE *stream = toError ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace co2
