#pragma once

#include <QtGlobal>

// Marks what the core library shares with the program, the suites and the plugins: the platform
// seams, the environment that holds them, the log and the JSON reader. The library shows nothing
// else of itself, so a start resolves a few hundred of its symbols rather than all of them.
#if defined(aumira_core_EXPORTS)
#define AUMIRA_CORE_EXPORT Q_DECL_EXPORT
#else
#define AUMIRA_CORE_EXPORT Q_DECL_IMPORT
#endif
