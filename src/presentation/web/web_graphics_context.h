#pragma once

// The graphics context the web engine shares its rendering through. Qt documents one way to have
// it: Qt::AA_ShareOpenGLContexts set before the application object, which makes the context at the
// application's start and so starts the graphics driver in every run, even those that open no form
// (on a desktop that doubles the program's memory at its login window). The form pages' plugin
// makes it instead, just before the engine's first start, through Qt GUI's own setter of the
// shared context, which Qt keeps out of its public headers and promises nothing about from one
// version to the next: the plugin looks it up when it runs, and calls it only under the Qt version
// it was built with.
namespace WebGraphicsContext {
// Makes the shared context when none exists yet. Where the platform has no graphics driver the
// context stays invalid, and where the running Qt is not the one the plugin was built with none is
// made (the log says so), as where the running Qt GUI lacks the setter; the engine then draws
// without one.
void ensure();
// True when the running Qt (`runningVersion`, as qVersion() gives it) is the major and minor
// version the plugin was built with, the one whose setter it calls.
bool runsBuiltQt(const char* runningVersion);
// True when the loaded Qt GUI has the setter of the shared context.
bool qtHasShareContextSetter();
} // namespace WebGraphicsContext
