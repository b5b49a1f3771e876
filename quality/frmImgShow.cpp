/*
 * Keeps one frameless, always-on-top picture viewer in a static QPointer. showPicture creates the
 * viewer on first use, then sets its picture, resets its size and position and raises it. An event
 * filter on the picture label turns finger drags into window moves and closes the window on a
 * double click. Closing does not delete the window, so the next showPicture reuses it.
 */
#include "quality/frmImgShow.h"
#include "ui_frmImgShow.h"

#include "ui/TouchLook.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

// 10000 twips square, 1000 twips from the display's left and top edges.
constexpr int ViewerSide = 667;
// The twip figures at 15 twips per pixel: 10000/15 rounds to 667 and 1000/15 rounds to 67.
constexpr int ViewerOffset = 67;

QPointer<frmImgShow>& viewer()
{
    // QPointer becomes null if the viewer is destroyed, for example together with its owner, so
    // showPicture then builds a new one.
    static QPointer<frmImgShow> instance;
    return instance;
}

} // namespace

frmImgShow::frmImgShow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_ui(std::make_unique<Ui::frmImgShow>())
{
    setObjectName(QStringLiteral("frmImgShow"));
    // Close only hides the window, so viewer() keeps pointing at a live widget.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_ui->setupUi(this);
    m_img = m_ui->img;
    m_img->setScaledContents(true);
    m_img->setStyleSheet(TouchLook::labelSheet({.face = Qt::white, .border = 2, .edge = TouchLook::Blue}));
    // Touches land on the label, which fills the window, so the filter on the label handles
    // dragging and closing.
    m_img->installEventFilter(this);
    resize(ViewerSide, ViewerSide);
    move(ViewerOffset, ViewerOffset);
}

frmImgShow::~frmImgShow() = default;

frmImgShow* frmImgShow::showPicture(const QPixmap& picture, QWidget* owner)
{
    if (!viewer())
        viewer() = new frmImgShow(owner);
    frmImgShow* v = viewer();
    v->setPicture(picture);
    // Size and position are reset on every call, so a window dragged away comes back to its place.
    v->resize(ViewerSide, ViewerSide);
    v->move(ViewerOffset, ViewerOffset);
    v->show();
    v->raise();
    return v;
}

void frmImgShow::setPicture(const QPixmap& picture)
{
    m_img->setPixmap(picture);
}

bool frmImgShow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_img)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragging = true;
            // Stores the global press point and the window position at press time; each move sets
            // the window to that position plus the finger's travel since the press, so the
            // movement does not accumulate error.
            m_pressGlobal = e->globalPosition().toPoint();
            m_pressWindow = pos();
        }
        // Every press on the label is consumed, left button or not.
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragging)
            move(m_pressWindow + (e->globalPosition().toPoint() - m_pressGlobal));
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    // A double click also ends any drag, so a stray move afterwards does nothing.
    case QEvent::MouseButtonDblClick:
        m_dragging = false;
        close();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
