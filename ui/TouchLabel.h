#pragma once

#include <QLabel>

// A display field the worker touches to change it (good quantity, worker, start time …).
class TouchLabel : public QLabel {
    Q_OBJECT
public:
    explicit TouchLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
