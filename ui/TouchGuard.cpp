#include "ui/TouchGuard.h"

#include "ui/TouchButton.h"

#include <QApplication>
#include <QInputEvent>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <chrono>

namespace TouchGuard {

namespace {

// Window-system stamps are 32-bit milliseconds of the monotonic clock (the steady clock
// here); spans and stamps are compared modulo 2^32.
quint32 nowStamp()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct Span {
    quint32 start = 0;
    quint32 length = 0;
    bool used = false;
};

// The last few spans: touches queued behind one span are handed over right after it ends.
std::array<Span, 4> g_spans;
std::size_t g_next = 0;
int g_depth = 0;
quint32 g_start = 0;

class StaleTouchFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isStale(event))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

// One filter per application, owned by it: it goes with the application and a later one
// gets its own.
void installFilter()
{
    static QPointer<QObject> filter;
    if (filter || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    filter = new StaleTouchFilter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

Busy::Busy()
{
    if (g_depth++ == 0) {
        installFilter();
        g_start = nowStamp();
    }
}

Busy::~Busy()
{
    if (--g_depth > 0)
        return;
    g_spans[g_next] = Span{g_start, nowStamp() - g_start, true};
    g_next = (g_next + 1) % g_spans.size();
}

QPushButton* newButton(const QString& caption, QWidget* parent)
{
    return new TouchButton(caption, parent);
}

bool isStale(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        break;
    default:
        return false;
    }
    if (!event->spontaneous())
        return false;
    const quint32 stamp = quint32(static_cast<const QInputEvent*>(event)->timestamp());
    for (const Span& span : g_spans)
        if (span.used && quint32(stamp - span.start) <= span.length)
            return true;
    return false;
}

} // namespace TouchGuard

void TouchButton::mouseReleaseEvent(QMouseEvent* event)
{
    TouchGuard::Busy busy;
    QPushButton::mouseReleaseEvent(event);
}
