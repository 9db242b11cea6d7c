/*
 * Loads Qt's Chinese texts from the resources into a translator owned by the application object,
 * and deletes it on failure.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace co2 {

bool installQtTranslations()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm"))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace co2
