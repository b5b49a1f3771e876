/*
 * Keeps one process-wide table of screens by name. Each entry holds a factory, an untyped loader,
 * an optional key type with its typed loader, and the widget once built. screen builds widgets
 * lazily and records their build order. show places the widget, windowed or full-screen, and
 * raises it. open and openKeyed run the untyped or keyed load after showing. The build order and
 * the main-screen name feed mainScreenGeometry.
 */
#include "ui/ScreenRegistry.h"

#include "ui/TouchLook.h"

#include <QApplication>
#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace {

struct Entry {
    ScreenRegistry::Factory factory;
    ScreenRegistry::Loader load;
    // Empty for screens registered without a key; an empty optional never equals the opener's key
    // type.
    std::optional<std::type_index> keyType;
    ScreenRegistry::detail::KeyedLoader keyed;
    // A QPointer, so a widget deleted elsewhere reads as null and screen() builds a fresh one.
    QPointer<QWidget> widget;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> e;
    return e;
}

QStringList& loadOrder()
{
    static QStringList order;
    return order;
}

bool g_windowed = false;
QString g_mainScreen = QStringLiteral("frm_S_jakupjisi_list");
std::function<void()> g_quit;

} // namespace

namespace ScreenRegistry {

void registerScreen(const QString& name, Factory factory, Loader load)
{
    // operator[] creates the entry when missing. Registering again replaces the factory and loader
    // and drops the keyed parts, but keeps a widget already built.
    Entry& e = entries()[name];
    e.factory = std::move(factory);
    e.load = std::move(load);
    e.keyType.reset();
    e.keyed = {};
}

namespace detail {

void registerKeyed(const QString& name, Factory factory, Loader load, std::type_index keyType, KeyedLoader keyed)
{
    // registerScreen resets keyType and keyed, so they are set only after it.
    registerScreen(name, std::move(factory), std::move(load));
    Entry& e = entries()[name];
    e.keyType = keyType;
    e.keyed = std::move(keyed);
}

QWidget* openKeyed(const QString& name, std::type_index keyType, const void* key)
{
    const auto it = entries().constFind(name);
    if (it == entries().cend() || !it->factory)
        return nullptr;
    if (it->keyType != keyType || !it->keyed) {
        qWarning() << "ScreenRegistry:" << name << "is not opened with a key of type" << keyType.name();
        return nullptr;
    }
    // The loader is copied out of the table before show runs the factory, so it does not depend on
    // `it` afterwards.
    const KeyedLoader keyed = it->keyed;
    QWidget* w = show(name);
    if (w)
        keyed(w, key);
    return w;
}

} // namespace detail

bool isRegistered(const QString& name)
{
    return entries().contains(name) && entries().value(name).factory;
}

bool isLoaded(const QString& name)
{
    return entries().contains(name) && entries().value(name).widget;
}

QWidget* screen(const QString& name)
{
    auto it = entries().find(name);
    if (it == entries().end() || !it->factory)
        return nullptr;
    if (!it->widget) {
        it->widget = it->factory();
        // Only a widget without its own object name gets the registry name.
        if (it->widget && it->widget->objectName().isEmpty())
            it->widget->setObjectName(name);
        // removeAll before appending: a screen rebuilt after deletion moves to the end of the
        // build order.
        loadOrder().removeAll(name);
        loadOrder() << name;
    }
    return it->widget;
}

QWidget* show(const QString& name)
{
    QWidget* w = screen(name);
    if (!w)
        return nullptr;
    if (g_windowed) {
        w->resize(TouchLook::PanelWidth, TouchLook::PanelHeight);
        w->showNormal();
    } else {
        // A kiosk panel often runs without a window manager, and nobody then honours the
        // full-screen request: the window takes the whole screen by itself.
        if (QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
            w->setGeometry(s->geometry());
        w->showFullScreen();
    }
    w->raise();
    w->activateWindow();
    return w;
}

QWidget* open(const QString& name)
{
    QWidget* w = show(name);
    // The load runs after the screen is shown, and only when a loader was registered.
    if (w && entries().value(name).load)
        entries().value(name).load(w);
    return w;
}

void setWindowed(bool windowed)
{
    g_windowed = windowed;
}

bool windowed()
{
    return g_windowed;
}

QRect mainScreenGeometry()
{
    // Example: with the main screen not built and a lot-trace screen built first, that screen's
    // geometry is used, provided it is visible.
    QWidget* main = isLoaded(g_mainScreen) ? entries().value(g_mainScreen).widget.data() : nullptr;
    for (int i = 0; !main && i < loadOrder().size(); ++i)
        main = entries().value(loadOrder().at(i)).widget;
    if (main && main->isVisible())
        return main->geometry();
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, TouchLook::PanelWidth, TouchLook::PanelHeight);
}

void setMainScreenName(const QString& name)
{
    g_mainScreen = name;
}

void setQuitHandler(std::function<void()> quit)
{
    g_quit = std::move(quit);
}

void quit()
{
    if (g_quit)
        g_quit();
    else
        QCoreApplication::exit(0);
}

void clear()
{
    // A null QPointer yields nullptr here, and deleting nullptr does nothing.
    for (auto& e : entries())
        delete e.widget.data();
    entries().clear();
    loadOrder().clear();
}

} // namespace ScreenRegistry
