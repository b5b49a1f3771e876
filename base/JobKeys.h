#pragma once

#include <QString>

// The keys one screen opens another with, for screens of different features: plain values,
// below every screen, so that the opener needs nothing of the opened screen's feature.

// One running job: the production result a worker records on, with what its work-order line
// says about it. The work-order list opens the result screen with it after a job start and
// for the running step a worker chose.
struct RunningJobKey {
    QString stepKey;       // work-order line (seq_SUB), the list's 작업지시번호
    // Production result (Op_Seq_sub). Empty: the screen goes on with the job it holds (the
    // list's 생산작업현황 with no running step chosen).
    QString resultKey;
    QString processCode;   // the line's process (공정코드)
    QString finishedFlag;  // 완제품유무: "완" on the process that yields the finished product
    QString orderNo;       // sales order (수주번호) and its line (No)
    QString orderLine;
    // The counts as the opener knows them (the list's good quantity as decimal text, defect
    // "0"); the result screen shows the counts stored with the production result instead.
    QString good = QStringLiteral("0");
    QString defect = QStringLiteral("0");

    friend bool operator==(const RunningJobKey&, const RunningJobKey&) = default;
};

// The running job the quality screens are opened for, as the result screen shows it: the
// initial, middle and final inspection and the mold test conditions of its work-order line.
struct QualityJobKey {
    QString productCode;
    QString stepKey;      // work-order line (seq_SUB): the inspection's seq, the mold sheet's key
    QString partNo;       // 품번
    QString productName;  // 품명
    QString quantity;     // the instruction quantity as the result screen shows it (지시수량)
    QString date;         // the result screen's date, yyyy-MM-dd

    friend bool operator==(const QualityJobKey&, const QualityJobKey&) = default;
};
