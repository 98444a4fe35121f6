// Printing. The page set (the document laid out for the paper into one
// recorded picture per page, what the preview shows and the printer gets)
// against QTextDocument::print of the same document into a PDF file, for
// the sample manual's longest page and a generated book of about 200
// printed pages; and turning a page in the print preview.

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "views/HtmlViewer.h"
#include "views/MetaFilePrinter.h"
#include "views/SkHtml.h"
#include "windows/PreviewWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

namespace {

// A book of chapters with headings, paragraphs, lists and tables, as long as
// the manual's pages get when they are put together: about 200 pages.
QByteArray generatedBook() {
    QString page = QStringLiteral("<html><head><title>Книга</title></head><body>");
    for (int chapter = 1; chapter <= 345; ++chapter) {
        page += QStringLiteral("<h2>Глава %1</h2>").arg(chapter);
        for (int i = 0; i < 12; ++i)
            page += QStringLiteral("<p>Перед поездкой проверьте натяжение гусеницы, уровень масла и работу тормоза; "
                                   "при морозе ниже двадцати градусов прогрейте двигатель на холостом ходу. "
                                   "Абзац %1 главы %2.</p>")
                        .arg(i)
                        .arg(chapter);
        page += QStringLiteral("<ul><li>Свечи зажигания</li><li>Ремень вариатора</li><li>Тормозная жидкость</li></ul>"
                               "<table border=\"1\"><tr><th>Узел</th><th>Норма</th></tr>"
                               "<tr><td>Гусеница</td><td>30 мм</td></tr><tr><td>Ремень</td><td>по износу</td></tr>"
                               "</table>");
    }
    page += QStringLiteral("</body></html>");
    return Cp1251::encode(page);
}

QByteArray sampleFile(const char *name) {
    QFile file(QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<TSkHtml> longest, book;
    Fixture() {
        const QString folder = dir.path() + QLatin1Char('/');
        SetExeDirOverride(folder);
        QFile out(folder + QStringLiteral("interface.dat"));
        out.open(QIODevice::WriteOnly);
        out.write(ArchiveWriter::build({
            {"pages\\service_log.htm", sampleFile("pages/service_log.htm")},
            {"pages\\book.htm", generatedBook()},
            {"struct_print.txt", sampleFile("struct_print.txt")},
        }));
        out.close();
        OpenArchive(folder + QStringLiteral("interface.dat"));
        longest = load(QStringLiteral("pages\\service_log.htm"));
        book = load(QStringLiteral("pages\\book.htm"));
    }
    static std::unique_ptr<TSkHtml> load(const QString &name) {
        auto view = std::make_unique<TSkHtml>();
        view->resize(800, 600);
        view->LoadFile(name);
        view->Viewer->finishLoading();
        return view;
    }
    const QTextDocument &document(int which) const {
        return *(which == 0 ? longest : book)->Viewer->document();
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

// The printer the program prints with when the desktop has none: PDF.
void pdfPrinter(QPrinter &printer, const QString &file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

// Argument 0: the sample's longest page; 1: the generated book.
void BM_PageSetLayout(benchmark::State &state) {
    const QTextDocument &document = fixture().document(int(state.range(0)));
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, fixture().dir.path() + QStringLiteral("/unused.pdf"));
    TMetaFilePrinter pages(printer);
    for (auto _ : state) {
        if (!pages.layOut(document, {})) state.SkipWithError("the layout stopped");
    }
    state.counters["pages"] = pages.pageCount();
}
BENCHMARK(BM_PageSetLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: Qt's own print of the same document into a PDF file.
void BM_TextDocumentPrintToPdf(benchmark::State &state) {
    const QTextDocument &document = fixture().document(int(state.range(0)));
    const QString file = fixture().dir.path() + QStringLiteral("/baseline.pdf");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        pdfPrinter(printer, file);
        document.print(&printer);
    }
}
BENCHMARK(BM_TextDocumentPrintToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One page turn in the preview of the book: the next page shown and painted.
void BM_PreviewPageSwitch(benchmark::State &state) {
    bool cancelled = false;
    auto preview = TfrmPreviewForm::CreatePreview(nullptr, *fixture().book->Viewer, cancelled);
    if (cancelled || !preview || preview->pageCount() < 2) {
        state.SkipWithError("no preview");
        return;
    }
    preview->resize(1000, 800);
    preview->show();
    QCoreApplication::processEvents();
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % preview->pageCount();
        preview->ShowPage(page);
        preview->pageBox(0)->repaint();
        if (preview->twoPages()) preview->pageBox(1)->repaint();
    }
    state.counters["pages"] = preview->pageCount();
}
BENCHMARK(BM_PreviewPageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
