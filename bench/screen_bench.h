#pragma once

// What the screen benchmarks share: a container signed in to the test server as user 1 of a
// tenant, a window laid out and painted at once, and the line each figure is printed as.

#include "data/models/user.h"
#include "data/providers/app_container.h"
#include "data/providers/auth_notifier.h"
#include "data/providers/settings_notifier2.h"
#include "data/providers/signed_in_session.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ScreenBench {
// Points `container` at `server` in the dark look and signs user 1 of `tenant` in.
inline void signIn(AppContainer& container, testserver::TestServer& server, int tenant)
{
    SettingsState2 settings;
    settings.appSettings = AppSettings(AppTheme::dark,
        OrderedTextMap { { "api.baseUrl", QString::fromStdString(server.baseUrl()) } });
    container.appSettingsProvider()->setState(AsyncValue<SettingsState2>::data(settings));
    container.authNotifierProvider()->setState(
        QString::fromStdString(server.sessions().open(tenant, 1)));
    User user;
    user.id = 1;
    user.idClient = tenant;
    container.userProvider()->setState(user);
    container.signedInSession()->setClientId(tenant);
}

// Lays the window out and paints it now.
inline void layOutAndPaint(QWidget* window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window->repaint();
}

// One figure's line: best, median and worst of `millis`, the label padded to `labelWidth`.
inline void report(const char* label, std::vector<double> millis, int labelWidth = 44)
{
    std::sort(millis.begin(), millis.end());
    std::printf("%-*s best %6.2f ms   median %6.2f ms   worst %6.2f ms   (%zu runs)\n", labelWidth,
        label, millis.front(), millis[millis.size() / 2], millis.back(), millis.size());
}
} // namespace ScreenBench
