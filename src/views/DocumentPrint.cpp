#include "views/DocumentPrint.h"

#include "views/MetaFilePrinter.h"
#include "paper/PagedDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

namespace {

const QString kCannotWrite = QStringLiteral("Не удалось записать файл \r\n");

// Where a PDF job writes until it is complete; removed unless kept.
class PartialOutput {
public:
    explicit PartialOutput(QPrinter &printer) : m_printer(printer), m_final(printer.outputFileName()) {
        if (printer.outputFormat() != QPrinter::PdfFormat || m_final.isEmpty()) return;
        QTemporaryFile file(QFileInfo(m_final).absolutePath() + QStringLiteral("/.") +
                            QFileInfo(m_final).fileName() + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open()) {
            m_failed = true;
            return;
        }
        m_partial = file.fileName();
        file.close();
        m_printer.setOutputFileName(m_partial);
    }
    ~PartialOutput() {
        if (m_partial.isEmpty()) return;
        m_printer.setOutputFileName(m_final);
        QFile::remove(m_partial);
    }
    bool failed() const { return m_failed; }
    // Gives the finished file its final name; false when it cannot.
    bool keep() {
        if (m_partial.isEmpty()) return true;
        m_printer.setOutputFileName(m_final);
        QFile::remove(m_final);
        const bool renamed = QFile::rename(m_partial, m_final);
        if (renamed) m_partial.clear();
        return renamed;
    }
    QString finalName() const { return QDir::toNativeSeparators(m_final); }

private:
    QPrinter &m_printer;
    QString m_final;
    QString m_partial;
    bool m_failed = false;
};

// Pages are recorded in 96-dpi units. Replayed onto a device of another
// resolution through a scaled painter, their text would be scaled twice
// (once by the painter, once by the fonts resolving against the device);
// at 96 dpi they replay one to one. PDF and the desktop's print system take
// vectors and text, so nothing is lost; the printer gets its own back after.
class LayoutResolution {
public:
    explicit LayoutResolution(QPrinter &printer) : m_printer(printer), m_own(printer.resolution()) {
        m_printer.setResolution(96);
    }
    ~LayoutResolution() { m_printer.setResolution(m_own); }

private:
    QPrinter &m_printer;
    int m_own;
};

}  // namespace

int CountPrintedPages(const QTextDocument &document, const QPrinter &printer, double printScale) {
    return PagedDocument(document, PrintablePageSize(printer), printScale).pageCount();
}

PrintOutcome PrintDocument(const QTextDocument &document, QPrinter &printer, int first, int last,
                           const PrintSetup &setup) {
    PrintOutcome outcome;
    bool stop = false;
    if (setup.OnPageEvent) setup.OnPageEvent(0, stop);
    if (stop) return {PrintOutcome::Stopped, {}, 0};
    const PagedDocument paged(document, PrintablePageSize(printer), setup.PrintScale);
    first = std::max(first, 1);
    last = std::min(last, paged.pageCount());
    if (first > last) return outcome;

    PartialOutput output(printer);
    if (output.failed()) return {PrintOutcome::Failed, kCannotWrite + output.finalName(), 0};
    const LayoutResolution resolution(printer);
    QPainter painter;
    if (!painter.begin(&printer)) return {PrintOutcome::Failed, kCannotWrite + output.finalName(), 0};
    for (int number = first; number <= last; ++number) {
        if (setup.OnPageEvent) setup.OnPageEvent(number, stop);
        if (stop) {
            printer.abort();
            painter.end();
            return {PrintOutcome::Stopped, {}, outcome.pagesPrinted};
        }
        if (number > first) printer.newPage();
        painter.drawPicture(0, 0, paged.recordPage(number - 1, setup.OnPrintHeader, stop));
        ++outcome.pagesPrinted;
        if (stop) {
            painter.end();
            return {PrintOutcome::Stopped, {}, outcome.pagesPrinted};
        }
    }
    if (!painter.end() || !output.keep()) return {PrintOutcome::Failed, kCannotWrite + output.finalName(), 0};
    return outcome;
}
