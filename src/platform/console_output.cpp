/*
 * Exchanges text with the terminal that started the program. On Windows, when the standard handle
 * is missing, both functions attach to the parent's console and use the wide console calls.
 * Otherwise they go through the C streams in the local 8-bit encoding.
 */
#include "platform/console_output.h"

#include <cstdio>
#include <string>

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
        // The handle is fetched again because the one read before attaching was missing.
        WriteConsoleW(GetStdHandle(handleId), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
#endif
    std::FILE *stream = toError ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

std::optional<QString> readConsoleLine()
{
#ifdef Q_OS_WIN
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Access denied means the process already has a console, for instance from an earlier
    // writeToConsole, so reading can go on.
    if ((input == nullptr || input == INVALID_HANDLE_VALUE)
        && (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED)) {
        const HANDLE console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        if (console == INVALID_HANDLE_VALUE)
            return std::nullopt;
        wchar_t buffer[512];
        DWORD read = 0;
        const bool ok = ReadConsoleW(console, buffer, DWORD(std::size(buffer)), &read, nullptr) && read > 0;
        CloseHandle(console);
        if (!ok)
            return std::nullopt;
        return QString::fromWCharArray(buffer, int(read)).trimmed();
    }
#endif
    std::string line;
    for (int c = std::fgetc(stdin); c != '\n'; c = std::fgetc(stdin)) {
        // Input that stops without a newline still counts: "abc" before the end gives "abc"; only
        // an end with no bytes before it gives nothing.
        if (c == EOF) {
            if (line.empty())
                return std::nullopt;
            break;
        }
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line);
}

} // namespace co2
