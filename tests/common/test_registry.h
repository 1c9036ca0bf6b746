#pragma once

#include "generous_waits.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Collects the test classes of one test executable so that a single main runs them all.
namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;

std::vector<Factory>& factories();

struct Registration
{
    explicit Registration(Factory factory) { factories().push_back(std::move(factory)); }
};

// Steps that must run before the application object exists (a URL scheme of the web engine).
std::vector<std::function<void()>>& beforeApplication();

struct BeforeApplication
{
    explicit BeforeApplication(std::function<void()> step)
    {
        beforeApplication().push_back(std::move(step));
    }
};
} // namespace TestRegistry

#define AUMIRA_TEST(Class)                                                                         \
    static const TestRegistry::Registration registration_##Class { [] {                            \
        return std::unique_ptr<QObject>(new Class);                                                \
    } };
