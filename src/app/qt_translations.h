#pragma once

#include <QObject>
#include <QString>

class QTranslator;

// Qt's own texts (dialog buttons, the standard dialogs) in the program's language: installs the
// translation of Qt's base module from the Qt installation for the language given, replacing the
// one installed before. Removed again when this object is destroyed.
class QtTranslations : public QObject
{
    Q_OBJECT
public:
    explicit QtTranslations(QObject* parent = nullptr);

    // Installs Qt's translation of `languageCode` ("fr", "en", "es"). Returns false, logs and
    // leaves Qt's built-in English texts when the installation has no translation for it.
    bool use(const QString& languageCode);

    // The language installed last, empty when none is.
    QString languageCode() const { return m_languageCode; }

private:
    QTranslator* m_translator = nullptr;
    QString m_languageCode;
};
