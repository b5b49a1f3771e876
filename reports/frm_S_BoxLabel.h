#pragma once

#include <QDialog>
#include <QString>

class TouchLabel;

// Box labels of one results-list row, reached through the list's "라벨 출력" target: the
// row's packing quantities and label counts for the small and the large box, each touched
// to change it on the keypad, and one print button per box size. A changed packing quantity
// computes its count anew (the good quantity in whole boxes); a count can be typed over.
class frm_S_BoxLabel : public QDialog {
    Q_OBJECT
public:
    // The row's values; the dialog hands them back as the worker left them.
    struct Row {
        QString resultNo;     // 생산실적순번
        QString productCode;  // product_code
        QString partNo;       // 품번
        QString productName;  // 품명
        QString good;         // 양품수량
        QString smallQty;     // 소포장수량
        QString smallCount;   // 소출력수
        QString largeQty;     // 대포장수량
        QString largeCount;   // 대출력수
    };

    frm_S_BoxLabel(const Row& row, const QString& location, QWidget* parent = nullptr);

    // Opens the dialog for `row`; the row with the quantities and counts as the worker left them.
    static Row ask(const Row& row, const QString& location, QWidget* parent = nullptr);

    const Row& row() const { return m_row; }

public slots:
    void lblSmallQty_Click();
    void lblSmallCount_Click();
    void lblLargeQty_Click();
    void lblLargeCount_Click();
    void btnSmallLabel_Click();
    void btnLargeLabel_Click();

private:
    void display();

    Row m_row;
    QString m_location;
    TouchLabel* m_smallQty = nullptr;
    TouchLabel* m_smallCount = nullptr;
    TouchLabel* m_largeQty = nullptr;
    TouchLabel* m_largeCount = nullptr;
};
