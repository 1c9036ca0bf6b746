#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>

// A plugin beside the program whose entry point makes a factory, loaded when the factory is first
// asked for. When it cannot be loaded, `failure` and the reason are logged, once. The factory is
// the plugin's own object and goes with this one; the library stays loaded to the end of the run.
class PluginLibrary
{
public:
    // `folder`: where the plugin is; the program's own folder when empty.
    PluginLibrary(QString folder, QString name, QByteArray entryName, QString failure);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The factory the entry point (`Factory* entry(QObject* parent)`) made; null when the plugin
    // cannot be loaded.
    template<typename Factory> Factory* factory()
    {
        if (!m_factory) {
            if (const auto make = reinterpret_cast<Factory* (*)(QObject*)>(_entry()))
                m_factory = make(&m_owner);
        }
        return static_cast<Factory*>(m_factory);
    }

    // The factory when the plugin has been loaded already; null otherwise (nothing is loaded).
    template<typename Factory> Factory* loadedFactory() const
    {
        return static_cast<Factory*>(m_factory);
    }

private:
    QFunctionPointer _entry();

    QString m_folder;
    QString m_name;
    QByteArray m_entryName;
    QString m_failure;
    QLibrary m_library;
    QObject m_owner; // parent of the plugin's factory
    void* m_factory = nullptr;
    bool m_tried = false;
};
