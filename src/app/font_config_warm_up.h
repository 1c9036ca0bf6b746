#pragma once

#include <thread>

// Loads the system's font configuration on a thread of its own from the program's first
// instruction, while the application object, the window and the settings are made and read, so
// that the first text the window lays out finds it loaded. Where the process has no such font
// library (Windows, macOS), it does nothing.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    // Returns once the configuration is loaded; at once when it already is or nothing was started.
    void wait();

private:
    std::thread m_thread;
};
