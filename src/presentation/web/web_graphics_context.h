#pragma once

// The graphics context the web engine shares its rendering through. The engine expects it to
// exist from the application's start, which would start the graphics driver in every run, even
// those that open no form (on a desktop that doubles the program's memory at its login window).
// The form pages' plugin makes it instead, just before the engine's first start.
namespace WebGraphicsContext {
// Makes the shared context when none exists yet. Where the platform has no graphics driver the
// context stays invalid, and the engine then draws without one.
void ensure();
} // namespace WebGraphicsContext
