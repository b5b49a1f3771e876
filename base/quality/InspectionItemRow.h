#pragma once

#include "base/quality/QualitySql.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <array>

// One item of the inspection as the inspection screen keeps it: the standard's limits and
// any stored readings, read from a record of QualitySql::inspectionLoad (fields in
// InspectionColumn order). The screen changes its readings, check and verdict as the worker
// enters them, and builds the save from the kept rows.
struct InspectionItemRow {
    QString numSub;      // 세부출하검사번호: the standard's item row
    QString typeName;    // 유형명
    QString itemCode;    // 검사항목코드
    QString itemName;    // 항목명
    QString standard;    // 기준
    QString max;         // MAX, as the standard writes it
    QString min;         // MIN
    QString unit;        // 단위
    QString gauge;       // 검사구
    QString samples;     // 시료수
    std::array<QString, 9> x; // readings x1..x9 (the screen shows and judges x1..x3)
    QString check;       // 검사확인
    QString verdict;     // 판정
    QString remark;      // 비고
    QString inspectorNo; // 검사자사번 of the stored inspection
    QString complete;    // 등록완료유무: "1" when the stored readings were complete
    QString inspector;   // 검사자 of the stored inspection

    static InspectionItemRow fromRecord(const QVariantList& record);
    static QList<InspectionItemRow> fromRecords(const QList<QVariantList>& records);

    // The field of `column`, to read a cell's edit into the row.
    QString& field(QualitySql::InspectionColumn column);
    const QString& field(QualitySql::InspectionColumn column) const;

    // The first three readings, the ones judged.
    std::array<QString, 3> judgedReadings() const { return {x[0], x[1], x[2]}; }

    // The row as the save writes it.
    QualitySql::InspectionItem item() const;

    friend bool operator==(const InspectionItemRow&, const InspectionItemRow&) = default;
};
