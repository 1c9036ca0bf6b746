#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The built-in texts of the login window and of a few labels (communication kinds, sexes, case
// priorities and case states), one catalogue per supported language.
class S
{
public:
    virtual ~S() = default;

    // The catalogue of the window's current language; none before the root view exists or for a
    // language without a catalogue.
    static const S* of();
    // The languages with a catalogue, in the order the window declares them: "en", "es", "fr".
    static QStringList supportedLanguages();

    // login window title
    virtual QString appTitle() const = 0;
    // login field; communication kind "email"
    virtual QString email() const = 0;
    // login field
    virtual QString password() const = 0;
    // login field
    virtual QString client_code() const = 0;
    // login button
    virtual QString loginButton() const = 0;
    // login link
    virtual QString passwordForgotten() const = 0;
    // communication kind "phone"
    virtual QString phone() const = 0;
    // communication kind "fax"
    virtual QString fax() const = 0;
    // communication kind "web_site"
    virtual QString webSite() const = 0;
    // communication kind "social_network"
    virtual QString socialNetwork() const = 0;
    // communication kind and sex "other"
    virtual QString other() const = 0;
    // sex "female"
    virtual QString female() const = 0;
    // sex "male"
    virtual QString male() const = 0;
    // case priority "normal"
    virtual QString normal() const = 0;
    // case priority "blocking"
    virtual QString blocking() const = 0;
    // case priority "critical"
    virtual QString critical() const = 0;
    // case priority "high"
    virtual QString high() const = 0;
    // case priority "low"
    virtual QString low() const = 0;
    // case state "open"
    virtual QString open() const = 0;
    // case state "analyze"
    virtual QString analyze() const = 0;
    // case state "ready.for.work"
    virtual QString readyForWork() const = 0;
    // case state "work.in.progress"
    virtual QString workInProgress() const = 0;
    // case state "ready.for.test"
    virtual QString readyForTest() const = 0;
    // case state "test.in.progress"
    virtual QString testInProgress() const = 0;
    // case state "in.progress"
    virtual QString inProgress() const = 0;
    // case state "resolved"
    virtual QString resolved() const = 0;
    // case state "unresolved"
    virtual QString unresolved() const = 0;
    // case state "to.complete"
    virtual QString toComplete() const = 0;
    // case state "close"
    virtual QString close() const = 0;
};

// The catalogue of the locale's language. Throws std::invalid_argument for a language without one.
const S& lookupS(const QLocale& locale);

// Hands the catalogues to the window: which locales it serves and the catalogue of each.
class SDelegate
{
public:
    SDelegate() = delete;

    static bool isSupported(const QLocale& locale);
    // An already built catalogue; throws as lookupS does.
    static const S& load(const QLocale& locale);
    // A catalogue once built for a locale is kept.
    static bool shouldReload() { return false; }
};
