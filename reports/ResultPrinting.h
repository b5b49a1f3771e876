#pragma once

#include "base/reports/ProductionResultRow.h"

#include <QString>

#include <functional>

class QWidget;

// Which box a label is for.
enum class ResultBox { Small, Large };

// The packing quantities and label counts a worker leaves in the label dialog, as its
// fields hold them (decimal texts; an empty quantity: none).
struct LabelSettings {
    QString smallQty;
    QString smallCount;
    QString largeQty;
    QString largeCount;
};

// The printing the production results list offers, handed to the screen when it is made:
// the part ticket of a row, a box label of a row, and the label dialog. A missing service
// leaves its command without effect (the screen says so).
struct ResultPrinting {
    std::function<void(const ProductionResultRow&)> moveTicket;
    std::function<void(const ProductionResultRow&, ResultBox)> boxLabel;
    // Shows the label dialog for the row over `screen`; what the worker left there.
    std::function<LabelSettings(const ProductionResultRow&, QWidget* screen)> labelDialog;
};
