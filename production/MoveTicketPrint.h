#pragma once

#include "base/production/MoveTicket.h"
#include "print/PrintOutput.h"

class QPainter;

// The move ticket on paper: a landscape page with the ticket's values and its Code 39 bars.
namespace MoveTicketPrint {

// Whether the bars can be drawn: Code 39 takes digits, letters, space and - . $ / + %
// (small letters are drawn as capitals); a product code with "_", "#" or Hangul cannot.
bool hasBarcode(const MoveTicket& ticket);

// One ticket filling a landscape page of `size` points.
void draw(QPainter& painter, const QSizeF& size, const MoveTicket& ticket);
// `copies` identical tickets, one per page.
PrintOutput::Document document(const MoveTicket& ticket, int copies);

} // namespace MoveTicketPrint
