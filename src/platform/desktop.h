#pragma once

#include "platform/result.h"

#include <QtGlobal>

/// Whether the menu bar stays when the last window has closed.
#ifdef Q_OS_MACOS
constexpr bool hasMenuBarWithoutWindow = true;
#else
constexpr bool hasMenuBarWithoutWindow = false;
#endif

/// Starts the application of that name ("Quivane.app") from the folder "App" of the bundle's resources, and does
/// not wait for it. One that is not in the bundle is no failure.
Status launchBundledApp(const QString& name);

/// False only when the system knows that there is no connection.
bool isNetworkAvailable();
