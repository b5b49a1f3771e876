#pragma once

#include "print/SerialPrinter.h"
#include "reports/BoxLabel.h"

#include <QString>

// A box-label job for one production result of the results list: the print count checked,
// the product data and the lot read, the label written to the label printer's port (COM9,
// the device conf.ini names) and the port closed again, whatever happens.
namespace BoxLabelPrint {

// The results-list row's values for one box size.
struct Row {
    QString count;        // 소출력수 / 대출력수
    QString perBox;       // 소포장수량 / 대포장수량
    QString productCode;  // product_code
    QString resultNo;     // 생산실적순번
};

enum class Outcome { Printed, Refused, Failed };

// The port the label printer is on: conf.ini's COM9 at 9600 baud.
SerialPrinter::Settings port();

Outcome print(BoxLabel::Box box, const Row& row, const QString& location, const SerialPrinter::Settings& port);

inline const QString PrinterMessage = QStringLiteral("프린터의 연결상태를 확인하세요!!");
inline const QString CannotPrint = QStringLiteral("출력할 수 없습니다.");

} // namespace BoxLabelPrint
