#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <type_traits>
#include <typeindex>

class QWidget;

// The terminal's screens by name. A screen is created on first use and stays loaded for the
// process; showing it again re-uses the same window. Screens register a factory and their
// load operation (lsQuery or btnFind_Click) once; a screen without a factory is not built
// yet, and navigation to it is shown disabled.
//
// How a screen is opened for something: the opener fills a key, a plain struct that names
// what the screen is to show, and calls ScreenRegistry::open(name, key). The screen's feature
// registers a typed loader for that key type beside its factory, which hands the key to the
// screen's own load operation:
//
//     // base/JobKeys.h: the key, below every feature, so any feature can open the screen
//     struct RunningJobKey { QString stepKey; QString resultKey; ... };
//
//     // production/ProductionScreens.cpp: the registration
//     ScreenRegistry::registerScreen<RunningJobKey, frm_S_dayReport>(
//         ScreenNames::ProductionResult, [] { return new frm_S_dayReport; },
//         [](frm_S_dayReport* s, const RunningJobKey& key) { s->load(key); },
//         [](frm_S_dayReport* s) { s->lsQuery(); });   // opened without a key: reload
//
//     // workorders/frm_S_jakupjisi_list.cpp: the opener
//     ScreenRegistry::open(ScreenNames::ProductionResult, key);
//
// The opener never reaches into the screen's controls, and the screen never reads an
// opener's: values go in through the key and come back from a modal dialog through its
// static opener (std::optional when the worker may cancel). A key that crosses feature
// folders lives in base/JobKeys.h; a screen used inside its own feature may take its values
// through a typed method of its class instead. A screen without a key registers the untyped
// form below and is opened by name alone.
namespace ScreenRegistry {

using Factory = std::function<QWidget*()>;
using Loader = std::function<void(QWidget*)>;

void registerScreen(const QString& name, Factory factory, Loader load = {});

namespace detail {
using KeyedLoader = std::function<void(QWidget*, const void* key)>;
void registerKeyed(const QString& name, Factory factory, Loader load, std::type_index keyType, KeyedLoader keyed);
QWidget* openKeyed(const QString& name, std::type_index keyType, const void* key);
} // namespace detail

// A screen opened with a Key: `open` builds it (factory), shows it and hands it the key;
// opened by name alone (the navigation bar) it runs `reload` when one is given.
template <class Key, class Screen = QWidget>
void registerScreen(const QString& name, Factory factory,
                    std::type_identity_t<std::function<void(Screen*, const Key&)>> open,
                    std::type_identity_t<std::function<void(Screen*)>> reload = {})
{
    Loader untyped;
    if (reload)
        untyped = [reload](QWidget* w) { reload(static_cast<Screen*>(w)); };
    detail::registerKeyed(name, std::move(factory), std::move(untyped), std::type_index(typeid(Key)),
                          [open](QWidget* w, const void* key) {
                              open(static_cast<Screen*>(w), *static_cast<const Key*>(key));
                          });
}

// Shows the screen and hands it the key. nullptr when the screen is not registered or was
// registered for another key type (nothing is shown then).
template <class Key>
QWidget* open(const QString& name, const Key& key)
{
    return detail::openKeyed(name, std::type_index(typeid(Key)), &key);
}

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
