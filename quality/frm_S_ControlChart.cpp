/*
 * Shows a modal control chart dialog for one inspection item. open builds the dialog and calls
 * load, which reads the product's inspection history. display builds the chart from that history's
 * subgroups, hands it to the chart view and fills the bounds line, the violation list and the
 * capability figures. Labels are looked up by object name in m_fields, which the constructor fills
 * after setupUi.
 */
#include "quality/frm_S_ControlChart.h"
#include "ui_frm_S_ControlChart.h"

#include "db/Db.h"
#include "quality/ControlChartView.h"
#include "base/quality/QualitySettings.h"
#include "ui/TouchLook.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QString Location = QStringLiteral("frm_S_ControlChart");

// Reversed bounds are tested first, so a MIN above MAX shows the alarm text rather than a range.
// The unit, with a leading space, is added only to the range and one-sided texts.
QString boundsText(const ControlChart::Bounds& bounds, const frm_S_ControlChart::Item& item)
{
    const QString unit = item.unit.isEmpty() ? QString() : QLatin1Char(' ') + item.unit;
    if (bounds.reversed())
        return QStringLiteral("규격 역전: MIN %1 > MAX %2 — 기준서를 확인하세요").arg(item.min.trimmed(), item.max.trimmed());
    if (bounds.upper && bounds.lower)
        return QStringLiteral("규격 %1 ~ %2%3").arg(item.min.trimmed(), item.max.trimmed(), unit);
    if (bounds.upper)
        return QStringLiteral("규격 상한 %1%2 (하한 없음)").arg(item.max.trimmed(), unit);
    if (bounds.lower)
        return QStringLiteral("규격 하한 %1%2 (상한 없음)").arg(item.min.trimmed(), unit);
    return QStringLiteral("규격 없음");
}

// The list of violations: red while there are any.
QString violationSheet(bool alarm)
{
    return TouchLook::labelSheet({.face = Qt::white, .ink = alarm ? TouchLook::AlarmRed : TouchLook::Ink, .border = 2,
                                  .padding = QStringLiteral("6px 10px")});
}

} // namespace

frm_S_ControlChart::frm_S_ControlChart(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frm_S_ControlChart>())
{
    setObjectName(Location);
    setWindowTitle(QStringLiteral("관리도"));
    setWindowFlag(Qt::FramelessWindowHint);
    setStyleSheet(TouchLook::screenSheet(QStringLiteral("QDialog#frm_S_ControlChart")));
    resize(1024, 768);

    m_ui->setupUi(this);
    const Ui::frm_S_ControlChart& ui = *m_ui;
    // Collects every QLabel once setupUi has made them; display looks labels up by these names, so
    // it must use names that exist in the form.
    for (QLabel* l : findChildren<QLabel*>())
        m_fields.insert(l->objectName(), l);
    m_view = ui.picChart;

    TouchLook::makeHeading(ui.lblTitle, 22, 54);
    TouchLook::ButtonStyle closeStyle = TouchLook::dialogButton(TouchLook::CancelPink, 20);
    closeStyle.minWidth = 150;
    TouchLook::styleButton(ui.btnClose, closeStyle);
    // Closing accepts the dialog, which ends exec() in open.
    connect(ui.btnClose, &QPushButton::clicked, this, &QDialog::accept);

    ui.lblBounds->setFont(TouchLook::nanumGothic(15, true));

    // Below the chart: the violations in words, and the capability.
    ui.lstViolations->setFont(TouchLook::nanumGothic(14, false));
    ui.lstViolations->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui.lstViolations->setWordWrap(true);
    // A fixed height keeps the chart from resizing as the list text grows.
    ui.lstViolations->setFixedHeight(196);
    ui.lstViolations->setStyleSheet(violationSheet(false));

    for (QLabel* caption : {ui.lblCaptionCp, ui.lblCaptionCpk, ui.lblCaptionPp, ui.lblCaptionPpk}) {
        caption->setFont(TouchLook::nanumGothic(15, true));
        caption->setStyleSheet(TouchLook::captionSheet());
        caption->setAlignment(Qt::AlignCenter);
    }
    for (QLabel* value : {ui.lblCp, ui.lblCpk, ui.lblPp, ui.lblPpk}) {
        value->setFont(TouchLook::nanumGothic(20, true));
        value->setStyleSheet(TouchLook::valueSheet());
        value->setAlignment(Qt::AlignCenter);
        value->setMinimumSize(110, 46);
    }
    ui.lblReadings->setFont(TouchLook::nanumGothic(13, false));
    ui.lblReadings->setAlignment(Qt::AlignCenter);
    ui.lblReadings->setWordWrap(true);
}

frm_S_ControlChart::~frm_S_ControlChart() = default;

bool frm_S_ControlChart::load(const Item& item)
{
    // chartSubgroups limits how much history is read for the chart.
    const QualitySettings settings = QualitySettings::read();
    const auto history = InspectionHistory::load(DbConnection(), item.productCode, item.itemCode,
                                                 settings.chartSubgroups, Location);
    // A failed read still shows an empty chart; only the return value tells the caller about the
    // failure.
    display(item, history.value_or(QList<InspectionHistory::Reading>{}));
    return history.has_value();
}

void frm_S_ControlChart::display(const Item& item, const QList<InspectionHistory::Reading>& history)
{
    using namespace ControlChart;
    // Settings are read again because display can be given history directly, without load.
    const QualitySettings settings = QualitySettings::read();
    const Bounds bounds = ControlChart::bounds(item.max, item.min);
    m_chart = build(InspectionHistory::subgroups(history), bounds, settings.chart);

    m_fields.value(QStringLiteral("lblTitle"))->setText(QStringLiteral("관리도 — ") + item.itemName);
    QLabel* specLabel = m_fields.value(QStringLiteral("lblBounds"));
    specLabel->setText(boundsText(bounds, item));
    specLabel->setStyleSheet(
        TouchLook::labelSheet({.ink = bounds.reversed() ? TouchLook::AlarmRed : TouchLook::Ink, .border = 0}));
    const QString emptyNote = QStringLiteral("이 제품의 저장된 검사 이력이 없습니다.");
    m_view->setChart(m_chart, bounds, emptyNote);

    QStringList lines;
    // At most one status line is chosen: no history, too few points for limits (MinimumBaseline),
    // or no violations. Otherwise the violation lines follow.
    if (m_chart.points.isEmpty())
        lines << emptyNote;
    else if (!m_chart.limits)
        lines << QStringLiteral("관리한계를 계산하려면 검사 %1회 이상이 필요합니다 (지금 %2회).")
                     .arg(MinimumBaseline)
                     .arg(m_chart.points.size());
    else if (m_chart.violations.isEmpty())
        lines << QStringLiteral("관리 이상 없음");
    // As many as the list shows at arm's length; the chart marks every one.
    // The newest first.
    constexpr int Shown = 6;
    QList<Violation> newest = m_chart.violations;
    // Sorts by each violation's last point index, newest first; every violation needs at least one
    // point for last(). Violations ending at points 3, 9 and 9 list as the two at 9 in their
    // original order, then the one at 3.
    std::stable_sort(newest.begin(), newest.end(),
                     [](const Violation& a, const Violation& b) { return a.points.last() > b.points.last(); });
    for (qsizetype i = 0; i < newest.size() && i < Shown; ++i)
        lines << QStringLiteral("● ") + newest[i].text;
    // With 9 violations, 6 are listed and the last line counts the 3 others.
    if (m_chart.violations.size() > Shown)
        lines << QStringLiteral("… 외 %1건").arg(m_chart.violations.size() - Shown);
    QLabel* list = m_fields.value(QStringLiteral("lstViolations"));
    list->setText(lines.join(QLatin1Char('\n')));
    list->setStyleSheet(violationSheet(!m_chart.violations.isEmpty()));

    const Capability& c = m_chart.capability;
    // For one-sided capability, the Cpk and Ppk captions add the side taken from upperSide.
    const QString side = c.upperSide ? QStringLiteral(" (Cpu)") : QStringLiteral(" (Cpl)");
    m_fields.value(QStringLiteral("lblCaptionCpk"))->setText(c.oneSided ? QStringLiteral("Cpk") + side
                                                                        : QStringLiteral("Cpk"));
    m_fields.value(QStringLiteral("lblCaptionPpk"))
        ->setText(c.oneSided ? QStringLiteral("Ppk") + (c.upperSide ? QStringLiteral(" (Ppu)") : QStringLiteral(" (Ppl)"))
                             : QStringLiteral("Ppk"));
    m_fields.value(QStringLiteral("lblCp"))->setText(capabilityText(c, c.cp));
    m_fields.value(QStringLiteral("lblCpk"))->setText(capabilityText(c, c.cpk));
    m_fields.value(QStringLiteral("lblPp"))->setText(capabilityText(c, c.pp));
    m_fields.value(QStringLiteral("lblPpk"))->setText(capabilityText(c, c.ppk));
    // Shows how many readings the capability uses next to the configured minimum.
    m_fields.value(QStringLiteral("lblReadings"))
        ->setText(QStringLiteral("공정능력: 측정값 %1개 기준 (최소 %2개)").arg(c.readings).arg(settings.chart.capabilityMinimum));
}

void frm_S_ControlChart::open(const Item& item, QWidget* parent)
{
    // The dialog lives on the stack, so exec() blocks until it is closed and the dialog is
    // destroyed on return.
    frm_S_ControlChart chart(parent);
    chart.load(item);
    TouchLook::centre(&chart);
    chart.exec();
}
