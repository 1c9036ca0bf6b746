/*
 * Keeps at most one Qt translator installed: the former one goes before the new file is tried, so
 * a failed load leaves none.
 */
#include "app/qt_translations.h"

#include "data/services/app_logger.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslations::QtTranslations(QObject* parent)
    : QObject(parent)
{ }

bool QtTranslations::use(const QString& languageCode)
{
    // After a failed load the translator is null, so asking for the same language tries the file
    // again instead of stopping here.
    if (languageCode == m_languageCode && m_translator)
        return true;
    delete m_translator; // removes itself from the application
    m_translator = nullptr;
    m_languageCode.clear();

    auto* translator = new QTranslator(this);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + languageCode, folder)) {
        AppLogger::error(QStringLiteral("Traduction de Qt introuvable : qtbase_%1 dans %2")
                             .arg(languageCode, folder));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    m_translator = translator;
    m_languageCode = languageCode;
    return true;
}
