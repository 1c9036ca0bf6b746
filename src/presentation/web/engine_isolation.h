#pragma once

#include <QByteArray>

// Keeps the form pages off the network below the page, whatever their scripts do and from
// whichever frame: the web engine is started with switches under which a peer connection opens
// no UDP socket and offers no address of this machine (only relays over TCP are left), and every
// host the engine would look up or connect to, by name or by address, maps to nothing. Nothing is
// looked up and no packet leaves, for peer connections (STUN, TURN, mDNS), requests or
// connections opened ahead of need. The request interceptor and the pages' policy stay in front
// of it for what a page asks by address.
// The same switches bound each renderer's script heap (scriptHeapMiB): a page whose scripts would
// hold more ends its renderer, which the page reports (FormPage::stopped) rather than taking the
// machine's memory.
//
// The engine reads its switches once, from QTWEBENGINE_CHROMIUM_FLAGS, when its first profile is
// made (the program's arguments are then ignored): an object of this class sets them there for
// its lifetime, after what the variable already holds, and gives the variable back its value
// afterwards, so that no process the program starts later inherits them. The engine serves the
// form pages only, so the switches cost nothing elsewhere: the pages' own scheme, data: and blob:
// addresses are not looked up.
class EngineIsolation
{
public:
    // The heap that the scripts of one renderer may hold, in MiB: a hundred times a form's.
    static constexpr int scriptHeapMiB = 512;
    // The switches, as the variable takes them.
    static const QByteArray switches;
    // `flags` (the variable's text) followed by the switches, which win over the same switches
    // given before.
    static QByteArray flagsWith(const QByteArray& flags);

    EngineIsolation();
    ~EngineIsolation();
    EngineIsolation(const EngineIsolation&) = delete;
    EngineIsolation& operator=(const EngineIsolation&) = delete;

private:
    bool m_wasSet;
    QByteArray m_before;
};
