/*
 * Holds the window theme; seedFrom() notifies even when nothing changes.
 */
#include "data/providers/theme_notifier.h"

ThemeNotifier::ThemeNotifier(QObject* parent)
    : StateNotifier(AppTheme::light, parent)
{ }

void ThemeNotifier::seedFrom(const AppSettings& stored)
{
    setState(stored.appTheme);
}
