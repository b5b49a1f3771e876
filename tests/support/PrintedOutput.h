#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading printed output back the way a person or a scanner would: the text of a PDF
// (pdftotext), the barcodes on its pages (pdftoppm pages decoded by zbarimg), the fonts it
// embeds (pdffonts); and a pseudo-terminal pair standing in for a serial label printer.
namespace PrintedOutput {

// The PDF's text in reading layout; pages separated by form feeds.
QString pdfText(const QString& pdf);
int pdfPages(const QString& pdf);
// The data of every barcode found on each page (one entry per page, symbols joined by
// line feeds, in zbarimg's order).
QStringList pageBarcodes(const QString& pdf, int dpi = 200);
// The barcodes of the first page cut into `parts` strips side by side, one entry per strip
// (a scanner held over each ticket of a page; zbarimg reports a repeated symbol once).
QStringList stripBarcodes(const QString& pdf, int parts, int dpi = 300);
// pdffonts' table.
QString pdfFonts(const QString& pdf);
// The PDFs in `folder`, oldest name first.
QStringList pdfsIn(const QString& folder);

// How many of this process's open file descriptors lead to `path`.
int openDescriptorsTo(const QString& path);

} // namespace PrintedOutput

// A pseudo-terminal pair: the slave path is the "serial port" the terminal opens, the
// master end is the printer that reads what arrives.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    bool ok() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    // Everything that arrived until nothing more came for `quietMs`.
    QByteArray readAll(int quietMs = 200);

private:
    int m_master = -1;
    int m_slave = -1;  // kept open so the line stays up between jobs
    QString m_slavePath;
};
