/*
 * Keeps the one process-wide instance, built on first use, that the rest of the run reaches
 * through current(). Seams are swapped as a whole, and the previous set is handed back so that a
 * caller can restore it. The response cache is owned here and closes on replacement, on request,
 * on reset() or when the application object goes.
 */
#include "data/platform/environment.h"

#include "data/services/key_value_store.h"

#include <QCoreApplication>

Environment::Environment() = default;

Environment::~Environment() = default;

Environment& Environment::current()
{
    static Environment environment;
    return environment;
}

QObject* Environment::rootContainer() const
{
    return m_root.data();
}

void Environment::setRootContainer(QObject* container)
{
    m_root = container;
}

PlatformSeams Environment::installSeams(const PlatformSeams& seams)
{
    return std::exchange(m_seams, seams);
}

void Environment::setResponseCache(std::unique_ptr<KeyValueStore> store)
{
    // The store's database connection must close while Qt's SQL layer is still there.
    static const bool closedAtExit = [] {
        // The static initialiser registers this routine once, with the first store installed,
        // however often the store is replaced later.
        qAddPostRoutine([] { Environment::current().m_responseCache.reset(); });
        return true;
    }();
    Q_UNUSED(closedAtExit);
    m_responseCache.reset();
    m_responseCache = std::move(store);
}

void Environment::closeResponseCache()
{
    m_responseCache.reset();
}

void Environment::reset()
{
    m_root = nullptr;
    m_seams = PlatformSeams();
    m_languageTexts = LanguageTexts();
    m_responseCache.reset();
    m_responseCacheFolder.clear();
}
