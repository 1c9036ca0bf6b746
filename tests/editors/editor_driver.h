#pragma once

#include "data/providers/editor_kind.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class EditorWorld;

// One editor of the program driven through the window as a user drives it, for the sweeps that
// go over every editor (EditorDrivers::all): each kind of allEditorKinds() has a driver, so that
// an editor added to the program is swept once it is given one. A step that cannot be done fails
// the running test (QVERIFY inside); the sweep stops there.
class EditorDriver
{
public:
    virtual ~EditorDriver() = default;

    virtual EditorKind kind() const = 0;
    // Names the driver in the sweep's rows ("administration type").
    virtual QString name() const = 0;
    // Whether the editor holds typed work before the user saves; one that writes each choice as
    // it is made has none for a way out to list (its unconfirmed writes are swept for lost
    // replies).
    virtual bool holdsTypedWork() const { return true; }
    // The path, under the server's base path, to which the editor's save posts.
    virtual std::string savePath() const { return "/object/save"; }

    // Opens the editor for a new row through the window's own controls, and types `text` in its
    // main field. The world is signed in.
    virtual void open(EditorWorld& world, const QString& text) = 0;
    // The user corrects the main field to `text` (a bill gets a line more as well).
    virtual void correct(EditorWorld& world, const QString& text) = 0;
    // The user saves: the editor's save button, or Ctrl+S.
    virtual void save(EditorWorld& world) = 0;
    // What the user does to try again once the save was not confirmed or was refused: the save
    // again, or, for an editor that closed before its save ended, "ROUVRIR" and then the save.
    virtual void retry(EditorWorld& world) = 0;
    // The user's "Annuler"; when the editor asks whether to drop what was typed, the driver
    // answers yes.
    virtual void cancel(EditorWorld& world) = 0;
    // The editor is on screen with its fields.
    virtual bool isOpen(EditorWorld& world) = 0;
    // How many stored rows hold `text` in the editor's main field.
    virtual int rowsHolding(EditorWorld& world, const QString& text) = 0;
};

namespace EditorDrivers {
using Factory = std::function<std::unique_ptr<EditorDriver>()>;

// Every driver registered, in the order of registration.
QList<Factory>& all();

struct Registration
{
    explicit Registration(Factory factory) { all().append(std::move(factory)); }
};
} // namespace EditorDrivers

#define AUMIRA_EDITOR_DRIVER(Class)                                                                \
    static const EditorDrivers::Registration editorDriver_##Class { [] {                           \
        return std::unique_ptr<EditorDriver>(new Class);                                           \
    } };
