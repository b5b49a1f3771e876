#pragma once

#include "base/JobKeys.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class frm_S_test;
}

class QLabel;
class TouchLabel;

// 성형검사 등록: the molding-condition sheet of a running job's work-order line. Cylinder
// temperatures, injection pressures, speeds and metering distances, the injection, cooling
// and stroke times of the day and night shift and three production entries per shift; every
// value is typed on the inspection keypad and stored as a number, one row per line and date.
//
// Opened with ScreenRegistry::open(ScreenNames::MoldConditions, QualityJobKey): the result
// screen's work-order line, product and date.
class frm_S_test : public QWidget {
    Q_OBJECT
public:
    explicit frm_S_test(QWidget* parent = nullptr);
    ~frm_S_test() override;

    void load(const QualityJobKey& key);
    // The job the sheet belongs to, as loaded: its work-order line keys the stored sheet.
    const QualityJobKey& job() const { return m_job; }

    // The condition field of an array element ("lbl_cylinder", 0), nullptr when unknown.
    TouchLabel* conditionField(const QString& array, int index) const;
    QLabel* field(const QString& name) const { return m_fields.value(name); }
    // The values in the order of QualitySql::moldColumns(); empty text = no value.
    QStringList values() const;

public slots:
    // Loads the stored sheet of the work-order line (whatever its date).
    void lsQuery();
    void btnSave_Click();
    void btnCancel_Click();

private:
    void buildLayout();
    void enter(const QString& column);
    void display();

    std::unique_ptr<Ui::frm_S_test> m_ui;
    QualityJobKey m_job;
    QHash<QString, QString> m_values;          // by column
    QHash<QString, TouchLabel*> m_conditions;  // by column
    QHash<QString, QString> m_captions;        // by column, for notices
    QHash<QString, QLabel*> m_fields;
};
