#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <memory>

namespace Ui {
class frmImgShow;
}

class QLabel;

// The product picture, large, over the inspection screen (modeless): the picture fills the
// window; dragging the picture moves the window with the finger, a double touch closes it.
class frmImgShow : public QWidget {
    Q_OBJECT
public:
    explicit frmImgShow(QWidget* parent = nullptr);
    ~frmImgShow() override;

    // Shows the one viewer with `picture`, created on first use.
    static frmImgShow* showPicture(const QPixmap& picture, QWidget* owner = nullptr);

    QLabel* img() const { return m_img; }
    void setPicture(const QPixmap& picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::frmImgShow> m_ui;
    QLabel* m_img = nullptr;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_pressWindow;
};
