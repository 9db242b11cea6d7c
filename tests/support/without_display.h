#pragma once
// The environment of a program run as from a console without a desktop: no display of any kind,
// and no platform chosen for it.

#include <QProcessEnvironment>

namespace co2::test {

inline QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace co2::test
