/*
 * Shows and edits SpreadModel grids in a QTableView. SpreadHeaderView paints all of the model's
 * header rows itself, stretching each joined cell over its span. SpreadDelegate paints Button
 * cells as push buttons and reports their press and release. For other cells it builds a combo box
 * or a line editor limited by the column settings. shapeSpreadGrid applies one SpreadShape's
 * selection mode, edit triggers, font and row height to both the grid and its header.
 */
#include "ui/SpreadView.h"

#include "ui/TouchLook.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

#include <cmath>

SpreadHeaderView::SpreadHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // Sections start unclickable; shapeSpreadGrid can enable them.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void SpreadHeaderView::setRowHeight(int height)
{
    m_rowHeight = height;
    // The size hint depends on the row height, so the layout is asked to recompute.
    updateGeometry();
    viewport()->update();
}

SpreadModel* SpreadHeaderView::spreadModel() const
{
    return qobject_cast<SpreadModel*>(model());
}

QSize SpreadHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    const SpreadModel* m = spreadModel();
    // For example, a 30-pixel row height with 2 header rows gives a 60-pixel header.
    s.setHeight(m_rowHeight * (m ? m->headerRowCount() : 1));  // another model: one header row
    return s;
}

void SpreadHeaderView::paintCell(QPainter& painter, const QRect& rect, const QString& text) const
{
    painter.fillRect(rect, TouchLook::HeaderFace);
    painter.setPen(TouchLook::HeaderEdge);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(TouchLook::HeaderText);
    painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void SpreadHeaderView::paintEvent(QPaintEvent*)
{
    // A grid of typed rows has one header row with its model's captions and no joins.
    const SpreadModel* m = spreadModel();
    // A model that is not a SpreadModel is drawn as one header row from headerData, without joins.
    if (!model())
        return;
    QPainter painter(viewport());
    painter.setFont(m_font);
    const int rows = m ? m->headerRowCount() : 1;
    // The static empty list gives spans something that outlives this call when there is no
    // SpreadModel.
    static const QList<SpreadModel::HeaderSpan> noSpans;
    const QList<SpreadModel::HeaderSpan>& spans = m ? m->headerSpans() : noSpans;
    // Cells covered by a join but not its first cell are not drawn on their own.
    auto covered = [&](int hr, int col) {
        for (const auto& s : spans) {
            if (hr >= s.headerRow && hr < s.headerRow + s.rowCount && col >= s.col && col < s.col + s.colCount
                && !(hr == s.headerRow && col == s.col))
                return true;
        }
        return false;
    };
    for (int col = 0; col < count(); ++col) {
        // A hidden first column skips the join's first cell, and its other cells are covered, so
        // nothing of that join is drawn.
        if (isSectionHidden(col) || sectionSize(col) == 0)
            continue;
        for (int hr = 0; hr < rows; ++hr) {
            if (covered(hr, col))
                continue;
            QRect rect(sectionViewportPosition(col), hr * m_rowHeight, sectionSize(col), m_rowHeight);
            // A span's first cell widens to the summed widths of its visible columns, stopping at
            // count(), and grows rowCount rows high: widths 80, hidden and 60 give 140.
            for (const auto& s : spans) {
                if (s.headerRow == hr && s.col == col) {
                    int width = 0;
                    for (int c = col; c < col + s.colCount && c < count(); ++c)
                        width += isSectionHidden(c) ? 0 : sectionSize(c);
                    rect.setWidth(width);
                    rect.setHeight(m_rowHeight * std::max(1, s.rowCount));
                }
            }
            paintCell(painter, rect, m ? m->headerText(hr, col) : model()->headerData(col, Qt::Horizontal).toString());
        }
    }
}

SpreadDelegate::SpreadDelegate(SpreadModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Non-button cells use the default painting.
    if (m_model->cellType(index.row(), index.column()) != SpreadCellType::Button) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->fillRect(option.rect, m_model->background(index.row(), index.column()));
    QStyleOptionButton button;
    button.rect = option.rect.adjusted(2, 2, -2, -2);
    button.text = m_model->text(index.row(), index.column());
    // The button draws sunken only while this index is the one pressed in editorEvent.
    button.state = QStyle::State_Enabled | (m_pressed == index ? QStyle::State_Sunken : QStyle::State_Raised);
    button.fontMetrics = option.fontMetrics;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    painter->save();
    painter->setFont(option.font);
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    painter->restore();
}

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const int row = index.row();
    const int col = index.column();
    const SpreadColumn& c = m_model->column(col);
    const SpreadCellType type = m_model->cellType(row, col);
    // Counts open editors; destroyEditor decrements it.
    ++m_openEditors;
    if (type == SpreadCellType::ComboBox) {
        auto* combo = new QComboBox(parent);
        combo->addItems(m_model->comboItems(row, col));
        if (c.comboWidth > 0)
            combo->view()->setMinimumWidth(c.comboWidth * TouchLook::GridUnitPixels);
        return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (SpreadModel::isNumeric(type)) {
        // maxLength is the number of integer digits: 5 gives a range of ±99999, and 0 gives ±1e15;
        // decimals limits the fractional digits.
        const double bound = c.maxLength > 0 ? std::pow(10.0, c.maxLength) - 1 : 1e15;
        auto* validator = new QDoubleValidator(-bound, bound, c.decimals, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        // In the C locale '.' is the only decimal point, which matches the separator-free text
        // setEditorData puts in.
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else if (c.maxLength > 0) {
        // For text cells, maxLength caps the number of characters typed.
        edit->setMaxLength(c.maxLength);
    }
    Q_UNUSED(option);
    return edit;
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Selects the item whose text matches the shown text.
        combo->setCurrentText(m_model->text(index.row(), index.column()));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        const SpreadCellType type = m_model->cellType(index.row(), index.column());
        const QVariant v = m_model->value(index.row(), index.column());
        // Numbers are shown without thousands separators so the validator accepts the starting
        // text.
        edit->setText(SpreadModel::isNumeric(type) ? SpreadModel::formatNumber(v, m_model->column(index.column()).decimals, false)
                                                   : v.toString());
        // Selecting all lets the first key typed replace the old value.
        edit->selectAll();
    }
}

void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Both editors write through EditRole, so the model's setText parses number cells.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void SpreadDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    --m_openEditors;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool SpreadDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    // A Button cell emits buttonClicked with its 1-based column, then its 1-based row, then 1 on
    // press or 0 on release; other events on it are not handled.
    if (m_model->cellType(index.row(), index.column()) == SpreadCellType::Button) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = index;
            emit buttonClicked(index.column() + 1, index.row() + 1, 1);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_pressed = QPersistentModelIndex();
            emit buttonClicked(index.column() + 1, index.row() + 1, 0);
            return true;
        }
        return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void shapeSpreadGrid(QTableView* grid, SpreadHeaderView* header, const SpreadShape& shape)
{
    // Mode 1 is read-only item selection and keeps the grid's current selection mode; 2–5 select
    // whole rows (4 multi, 5 extended, 2 and 3 single); every other value gives extended cell
    // selection.
    switch (shape.operationMode) {
    case 1: // read only
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        break;
    case 2: // whole rows
    case 3:
    case 4:
    case 5:
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(shape.operationMode == 4   ? QAbstractItemView::MultiSelection
                               : shape.operationMode == 5 ? QAbstractItemView::ExtendedSelection
                                                          : QAbstractItemView::SingleSelection);
        break;
    default: // single cells selected and edited
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
    // Edit triggers are decided here for every mode: only modes 1 and 3 block editing.
    if (shape.operationMode != 1 && shape.operationMode != 3)
        grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                              | QAbstractItemView::EditKeyPressed);
    else
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, TouchLook::Locked);
    grid->setPalette(palette);
    grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 255); background: white; }"));
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setTabKeyNavigation(true);

    // colUserResize lets users drag column widths, and userColAction makes sections clickable.
    header->setSectionResizeMode(shape.colUserResize ? QHeaderView::Interactive : QHeaderView::Fixed);
    header->setSectionsClickable(shape.userColAction);

    QHeaderView* rows = grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 keeps a small rowHeight from being raised to the header's default minimum.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(shape.rowHeight);
    rows->setFixedWidth(5 * TouchLook::GridUnitPixels);
    rows->setDefaultAlignment(Qt::AlignCenter);

    grid->setFont(TouchLook::arial(shape.fontSize, shape.fontBold));
    // Header rows get the same height as the data rows.
    header->setRowHeight(shape.rowHeight);
    header->setHeaderFont(TouchLook::arial(shape.fontSize, shape.fontBold));
}
