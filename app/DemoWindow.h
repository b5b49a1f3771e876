#pragma once

#include <QWidget>

class QLabel;

// Plain window that shows the terminal is connected and how many work orders are open.
// Stands in until the start-up sequence opens the work-order overview.
class DemoWindow : public QWidget {
    Q_OBJECT
public:
    explicit DemoWindow(QWidget* parent = nullptr);
    void refresh();

private:
    QLabel* m_status = nullptr;
};
