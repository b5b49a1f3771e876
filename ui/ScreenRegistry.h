#pragma once

#include <QRect>
#include <QString>

#include <functional>

class QWidget;

// The terminal's screens by name. A screen is created on first use and stays loaded for the
// process; showing it again re-uses the same window. Screens register a factory and their
// load operation (lsQuery or btnFind_Click) once; a screen without a factory is not built
// yet, and navigation to it is shown disabled.
namespace ScreenRegistry {

using Factory = std::function<QWidget*()>;
using Loader = std::function<void(QWidget*)>;

void registerScreen(const QString& name, Factory factory, Loader load = {});
bool isRegistered(const QString& name);
bool isLoaded(const QString& name);
// The screen, created on first use; nullptr when no screen of that name is registered.
QWidget* screen(const QString& name);
// Shows the screen (full-screen, or windowed at 1024x768 on a desktop) over the current one.
QWidget* show(const QString& name);
// Shows the screen and makes it load.
QWidget* open(const QString& name);

// Full-screen (the panel) or windowed (a desktop, --windowed).
void setWindowed(bool windowed);
bool windowed();

// The main screen, which the notice and confirmation dialogs are placed against: the
// work-order list when it is loaded, else the first loaded screen, else the primary screen.
QRect mainScreenGeometry();
void setMainScreenName(const QString& name);

// Ending the program after the quit confirmation; tests replace it.
void setQuitHandler(std::function<void()> quit);
void quit();

// Forgets every screen and registration (tests).
void clear();

} // namespace ScreenRegistry
