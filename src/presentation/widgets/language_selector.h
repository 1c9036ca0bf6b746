#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class LocaleNotifier;
class QToolButton;

// The login window's row of language flags, in this order: France ("fr"), the United States
// ("en"), Spain ("es"); the flag of the current language is underlined. A click loads that
// language's texts, then makes it the window's language; nothing is saved then (the login window
// stores the language at sign-in or when it closes).
//
// The flags are the emoji flags at size 28 where a colour emoji font is installed, else drawn
// flags of the same size, never empty boxes.
class LanguageSelector : public QWidget
{
    Q_OBJECT
public:
    explicit LanguageSelector(LocaleNotifier* locale, QWidget* parent = nullptr);

    // The codes of the flags, in order.
    static QStringList languageCodes();
    // Whether an installed font draws the emoji flags.
    static bool hasEmojiFont();

    // The flag of `code`, for tests and keyboard users.
    QToolButton* flagButton(const QString& code) const;
    // The code whose flag is underlined.
    QString underlinedCode() const { return m_underlined; }

protected:
    // A new look redraws the underline in its text colour.
    void changeEvent(QEvent* event) override;

private:
    void choose(const QString& code);
    void applyState();

    QPointer<LocaleNotifier> m_locale;
    QList<QToolButton*> m_flags;
    QString m_underlined;
};
