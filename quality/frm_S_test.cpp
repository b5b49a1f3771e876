/*
 * Records the moulding conditions of a job's work-order step: machine settings, times and day and
 * night production entries. buildLayout generates one touch field per database column from the
 * static array tables and keys each field and its caption by that column. load shows the job and
 * lsQuery reads any stored values into m_values by column. Touching a field opens the keypad,
 * stores the entry in m_values and redisplays. A save sends the values and captions in moldColumns
 * order to MoldSave, and only a successful save closes the screen.
 */
#include "quality/frm_S_test.h"
#include "ui_frm_S_test.h"

#include "db/Db.h"
#include "db/SqlValue.h"
#include "base/quality/MoldSave.h"
#include "base/quality/QualitySql.h"
#include "ui/Keypads.h"
#include "ui/TouchLabel.h"
#include "ui/TouchLook.h"
#include "ui/frm_MSG_001.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Used as the object name and as the prefix of the place text given to each database call.
const QString Location = QStringLiteral("frm_S_test");

// The looks of captions, shown values and touch fields (made on use: the palette is a global too).
QString valueStyle()
{
    return TouchLook::valueSheet(QStringLiteral("0 6px"));
}

QString touchStyle()
{
    return TouchLook::touchFieldSheet(QStringLiteral("0 6px"));
}

// One array of condition fields: its control name, row caption, element captions and columns.
struct ConditionArray {
    // Object-name prefix of the array's fields; the field of element i is named name_i (see
    // conditionField).
    const char* name;
    const char* caption;
    // Captions of the elements in column order; left empty for production arrays, whose fields are
    // captioned 1, 2 and 3.
    QList<const char*> elementCaptions;
    // Database column of each element; a field is found in m_conditions, m_values and m_captions
    // by this column.
    QList<const char*> columns;
};

const QList<ConditionArray>& settingArrays()
{
    // Built once on first call; each setting array has five elements, so the setting grid is five
    // fields wide.
    static const QList<ConditionArray> arrays = {
        {"lbl_cylinder", " 실린더 온도 (℃)", {"HN", "H1", "H2", "H3", "쿠션량"},
         {"cylinder1", "cylinder2", "cylinder3", "cylinder4", "cylinder5"}},
        {"lbl_sacul", " 사 출  압 력 (kgf/cm², %)", {"1차", "2차", "3차", "보압1차", "보압2차"},
         {"sacul1", "sacul2", "sacul3", "sacul4", "sacul5"}},
        {"lbl_speed", " 속       도 (mm/s, %)", {"1차", "2차", "3차", "4차", "-"},
         {"speed1", "speed2", "speed3", "speed4", "speed5"}},
        {"lbl_mm", " 계 량  거 리 (mm)", {"1차", "2차", "3차", "4차", "석백"}, {"mm1", "mm2", "mm3", "mm4", "mm5"}},
    };
    return arrays;
}

// Times: one column per array, element 0 the day row ("주"), 1 the night row ("야").
const QList<ConditionArray>& timeArrays()
{
    // Element 0 is the day entry and element 1 the night entry of each time.
    static const QList<ConditionArray> arrays = {
        {"lbltime_s", "사 출", {"주", "야"}, {"time_s_ju", "time_s_ya"}},
        {"lbltime_n", "냉 각", {"주", "야"}, {"time_n_ju", "time_n_ya"}},
        {"lbltime_h", "행 정", {"주", "야"}, {"time_h_ju", "time_h_ya"}},
    };
    return arrays;
}

// Production entries: one column per array, elements 0 to 2 as rows; the day block, then the night block.
const QList<ConditionArray>& productionArrays(bool day)
{
    static const QList<ConditionArray> dayArrays = {
        {"lbl_cv_ju", "생산 C/V 수", {}, {"cv_ju1", "cv_ju2", "cv_ju3"}},
        {"lbl_shot_ju", "생산 SHOT수", {}, {"shot_ju1", "shot_ju2", "shot_ju3"}},
        {"lbl_gadong_ju", " 가 동 시 간", {}, {"gadong_ju1", "gadong_ju2", "gadong_ju3"}},
    };
    static const QList<ConditionArray> nightArrays = {
        {"lbl_cv_ya", "생산 C/V 수", {}, {"cv_ya1", "cv_ya2", "cv_ya3"}},
        {"lbl_shot_ya", "생산 SHOT수", {}, {"shot_ya1", "shot_ya2", "shot_ya3"}},
        {"lbl_gadong_ya", " 가 동 시 간", {}, {"gadong_ya1", "gadong_ya2", "gadong_ya3"}},
    };
    // The day flag picks the block; both blocks have the same captions, and only the columns
    // differ.
    return day ? dayArrays : nightArrays;
}

void styleCaption(QLabel* l, int points = 13)
{
    l->setFont(TouchLook::nanumGothic(points, true));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(TouchLook::captionSheet());
    l->setMinimumHeight(30);
}

QLabel* captionLabel(const QString& text, QWidget* parent, int points = 13)
{
    auto* l = new QLabel(text, parent);
    styleCaption(l, points);
    return l;
}

} // namespace

frm_S_test::frm_S_test(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::frm_S_test>())
{
    setObjectName(Location);
    setWindowTitle(QStringLiteral("성형검사 등록"));
    buildLayout();
}

frm_S_test::~frm_S_test() = default;

TouchLabel* frm_S_test::conditionField(const QString& array, int index) const
{
    // E.g. array "lbl_cylinder" with index 0 finds "lbl_cylinder_0"; it is null when no such field
    // was generated.
    return findChild<TouchLabel*>(array + QLatin1Char('_') + QString::number(index));
}

void frm_S_test::buildLayout()
{
    m_ui->setupUi(this);
    const Ui::frm_S_test& ui = *m_ui;
    TouchLook::makeHeading(ui.lblTitle, 22, 50);

    // The job, copied from the result screen.
    for (QLabel* c : {ui.cappumbun, ui.capproduct_name, ui.capDate}) {
        styleCaption(c, 14);
        c->setFixedWidth(80);
    }
    // Only the three value labels go into m_fields, and load sets them by name.
    for (QLabel* v : {ui.lblpumbun, ui.lblproduct_name, ui.lblDate}) {
        v->setFont(TouchLook::nanumGothic(15, true));
        v->setStyleSheet(valueStyle());
        v->setMinimumHeight(44);
        m_fields.insert(v->objectName(), v);
    }

    // Makes one field and records it under its column. The caption is the array caption with its
    // spaces simplified plus the element caption, e.g. "실린더 온도 (℃) H1"; it also becomes the
    // field's accessible name and goes with the values to MoldSave.
    auto condition = [this](const ConditionArray& array, int index, const QString& elementCaption) {
        auto* f = new TouchLabel(this);
        f->setObjectName(QString::fromLatin1(array.name) + QLatin1Char('_') + QString::number(index));
        f->setFont(TouchLook::nanumGothic(16, true));
        f->setAlignment(Qt::AlignCenter);
        f->setStyleSheet(touchStyle());
        f->setMinimumHeight(TouchLook::MinTouchTarget - 6);
        const QString column = QString::fromLatin1(array.columns.at(index));
        m_conditions.insert(column, f);
        m_captions.insert(column, QString::fromUtf8(array.caption).simplified() + QLatin1Char(' ') + elementCaption);
        f->setAccessibleName(m_captions.value(column));
        connect(f, &TouchLabel::clicked, this, [this, column] { enter(column); });
        return f;
    };

    // Machine setting: a row caption beside each array, element captions above the fields.
    // The condition fields are generated from the arrays into the grids the layout file names.
    QGridLayout* setting = ui.setting;
    // Each array takes two grid rows, element captions over fields, and its row caption spans both
    // in column 0.
    int row = 0;
    for (const ConditionArray& array : settingArrays()) {
        QLabel* rowCaption = captionLabel(QString::fromUtf8(array.caption).trimmed(), this);
        rowCaption->setWordWrap(true);
        rowCaption->setFixedWidth(150);
        setting->addWidget(rowCaption, row, 0, 2, 1);
        for (int i = 0; i < array.columns.size(); ++i) {
            const QString elementCaption = QString::fromUtf8(array.elementCaptions.at(i));
            setting->addWidget(captionLabel(elementCaption, this), row, i + 1);
            setting->addWidget(condition(array, i, elementCaption), row + 1, i + 1);
        }
        row += 2;
    }

    // Times: columns 사출, 냉각, 행정; rows 주 and 야.
    QGridLayout* times = ui.times;
    // Column 0 holds the shift captions, which come from the first time array's element captions;
    // each time takes one column, with day in row 1 and night in row 2.
    times->addWidget(captionLabel(QStringLiteral("시간 (초)"), this), 0, 0);
    for (int c = 0; c < timeArrays().size(); ++c) {
        const ConditionArray& array = timeArrays().at(c);
        times->addWidget(captionLabel(QString::fromUtf8(array.caption), this), 0, c + 1);
        for (int i = 0; i < 2; ++i)
            times->addWidget(condition(array, i, QString::fromUtf8(array.elementCaptions.at(i))), i + 1, c + 1);
    }
    for (int i = 0; i < 2; ++i) {
        QLabel* shift = captionLabel(QString::fromUtf8(timeArrays().first().elementCaptions.at(i)), this, 15);
        shift->setFixedWidth(60);
        times->addWidget(shift, i + 1, 0);
    }

    // Production entries: the day block and the night block side by side.
    for (bool day : {true, false}) {
        QGridLayout* block = day ? ui.dayBlock : ui.nightBlock;
        QLabel* shift = captionLabel(day ? QStringLiteral("주") : QStringLiteral("야"), this, 15);
        shift->setFixedWidth(60);
        block->addWidget(shift, 0, 0, 4, 1);
        const QList<ConditionArray>& arrays = productionArrays(day);
        for (int c = 0; c < arrays.size(); ++c) {
            const ConditionArray& array = arrays.at(c);
            block->addWidget(captionLabel(QString::fromUtf8(array.caption).trimmed(), this), 0, c + 1);
            for (int i = 0; i < array.columns.size(); ++i)
                block->addWidget(condition(array, i, QString::number(i + 1)), i + 1, c + 1);
        }
    }

    TouchLook::styleButton(ui.btnSave, TouchLook::dialogButton(TouchLook::ConfirmBlue, 20));
    TouchLook::styleButton(ui.btnCancel, TouchLook::dialogButton(TouchLook::CancelPink, 20));
    for (QPushButton* b : {ui.btnSave, ui.btnCancel})
        b->setMinimumWidth(180);
    connect(ui.btnSave, &QPushButton::clicked, this, &frm_S_test::btnSave_Click);
    connect(ui.btnCancel, &QPushButton::clicked, this, &frm_S_test::btnCancel_Click);
}

void frm_S_test::load(const QualityJobKey& key)
{
    // The job is kept for the mold query and the save, which both use its step key.
    m_job = key;
    const std::pair<const char*, QString> fields[] = {
        {"lblproduct_name", key.productName}, {"lblpumbun", key.partNo}, {"lblDate", key.date},
    };
    for (const auto& [name, text] : fields)
        m_fields.value(QString::fromLatin1(name))->setText(text);
    lsQuery();
}

void frm_S_test::lsQuery()
{
    // Clearing first means a step with no stored row shows every field empty.
    m_values.clear();
    const auto mold =
        DbGetRows(QualitySql::moldLoad(m_job.stepKey), DbConnection(), Location + QStringLiteral(" lsQuery"));
    if (mold && !mold->rows.isEmpty()) {
        // Only the first row is read, and a null value becomes an empty string.
        for (const QString& column : QualitySql::moldColumns()) {
            const QVariant v = fieldValue(*mold, 0, column);
            m_values.insert(column, v.isNull() ? QString() : v.toString());
        }
    }
    display();
}

void frm_S_test::display()
{
    // Every field is rewritten from m_values, and a column with no value shows empty.
    for (auto it = m_conditions.cbegin(); it != m_conditions.cend(); ++it)
        it.value()->setText(m_values.value(it.key()));
}

QStringList frm_S_test::values() const
{
    QStringList out;
    // The list follows moldColumns, with an empty string for any column never read or entered, so
    // MoldSave gets one value per column in the same order as the captions.
    for (const QString& column : QualitySql::moldColumns())
        out << m_values.value(column);
    return out;
}

void frm_S_test::enter(const QString& column)
{
    // A cancelled keypad empties the field: an empty field keeps the stored value on saving.
    m_values.insert(column, frmKey2_jaju::ask(this).value_or(QString()));
    // Redisplaying rewrites every field, not only the one entered.
    display();
}

void frm_S_test::btnSave_Click()
{
    // Captions are gathered in the same moldColumns order as values(), so the nth caption names
    // the nth value.
    QStringList captions;
    for (const QString& column : QualitySql::moldColumns())
        captions << m_captions.value(column);
    const auto result = MoldSave::run(DbConnection(), {{m_job.stepKey, m_job.productCode, m_job.date, values()}, captions},
                                      Location + QStringLiteral(" btnSave_Click"));
    // A notice is shown whatever the outcome; only Saved closes, and otherwise the entries stay
    // for another try.
    if (!result.notice.isEmpty())
        frm_MSG_001::notify(result.notice, this);
    if (result.outcome == MoldSave::Outcome::Saved)
        close();
}

void frm_S_test::btnCancel_Click()
{
    close();
}
