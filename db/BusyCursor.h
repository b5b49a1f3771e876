#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

// The hourglass while a helper waits for the database. Nested helpers keep it on until the
// outermost one finishes; an error report takes it off (clearAll) before showing its message.
// Without a GUI application (command-line tools) it does nothing.
class BusyCursor {
public:
    BusyCursor()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_set = true;
            ++s_depth;
        }
    }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    void restore()
    {
        if (!m_set)
            return;
        m_set = false;
        if (s_depth > 0) {
            --s_depth;
            QGuiApplication::restoreOverrideCursor();
        }
    }
    static void clearAll()
    {
        while (s_depth > 0) {
            --s_depth;
            QGuiApplication::restoreOverrideCursor();
        }
    }

private:
    bool m_set = false;
    static inline int s_depth = 0;
};
