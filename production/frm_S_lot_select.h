#pragma once

#include "ui/ListDialog.h"
#include "base/production/LotSql.h"
#include "base/production/MaterialLots.h"
#include "base/production/Quantity.h"

#include <QList>

#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class frm_S_lot_select;
}

// Chooses the stock lot one component row of the material sheet is taken from. The worker
// scans the lot's barcode (a move ticket of the previous process or a material label) into
// txtBar_Code, which holds the focus the whole time so that a scanner's keys and its Enter
// land there, or picks a lot from the list of the component's lots with stock (cmdSave).
// A lot another row of the same component already carries is refused. Nothing is written
// to the database; the choice goes back to the result screen.
class frm_S_lot_select : public ListDialog {
    Q_OBJECT
public:
    // The component row the lot is chosen for.
    struct Request {
        QString kind;           // 구분 of the row; "완제품" means finished goods
        QString componentCode;  // 제품코드 of the row
        QString rowLot;         // the row's lot ("0": none yet)
        QString jobProduct;     // the running job's product
        QString resultKey;      // the running production result
        QString equipmentCode;
    };
    struct Choice {
        QString lotNo;
        Quantity stock;
    };

    // `sheet` is the material sheet as it stands, for the check against lots in use.
    frm_S_lot_select(const Request& request, const QList<MaterialRow>& sheet, QWidget* parent = nullptr);
    ~frm_S_lot_select() override;

    // Opens the dialog modally; the chosen lot, nullopt when closed without one.
    static std::optional<Choice> ask(const Request& request, const QList<MaterialRow>& sheet, QWidget* parent);
    std::optional<Choice> choice() const { return m_choice; }
    // The component row the dialog was opened for.
    const Request& request() const { return m_request; }

public slots:
    // Lists the component's lots again.
    void btn_Query_Click();
    // Takes the lot of the list's active row.
    void cmdSave_Click();
    // The scan in txtBar_Code ended by Enter.
    void txtBar_Code_Enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows the refusal, empties the barcode box and gives it the focus.
    void refuse(const QString& notice);
    // True (after the notice) when a row of the sheet already carries the lot for `product`.
    bool inUse(const QString& product, const QString& lotNo);
    void focusBarcode();

    Request m_request;
    std::unique_ptr<Ui::frm_S_lot_select> m_ui;
    QList<MaterialRow> m_sheet;
    QList<LotSql::LotRow> m_lots;  // the listed lots, as the grid shows them
    QLineEdit* m_barcode = nullptr;
    // The lot and product part of the scan being handled; reset by every key.
    QString m_scannedLot;
    QString m_scannedProduct;
    std::optional<Choice> m_choice;
};
