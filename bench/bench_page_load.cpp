// A 1 MB page read from the archive and shown in the page view (its bytes
// looked up, decoded, hidden elements sought, the document built and the
// view painted), against QTextBrowser::setHtml of the same text painted in a
// browser of the same size: the difference is what the view adds.
//
// The view shows a long page top first and builds the whole page on a
// worker thread: BM_PageViewLoadFile times the page until it is on the
// screen, BM_PageViewWholePage until the whole page has replaced the top.

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "text/HtmlCharset.h"
#include "views/HtmlViewer.h"
#include "views/SkHtml.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {

// Paragraphs of Russian text with a heading, a table row and a link now and
// then, as the manual's pages have them, up to about 1 MB.
QByteArray bigPage() {
    QString page = QStringLiteral("<html><head><title>Большая страница</title></head><body>");
    int i = 0;
    while (page.size() < 1024 * 1024) {
        page += QStringLiteral("<h3>Раздел %1</h3><p>Перед поездкой проверьте натяжение гусеницы, уровень масла "
                               "и работу тормоза. <a href=\"p%1.htm#a\">Подробнее</a> о порядке проверки.</p>"
                               "<table><tr><td>Узел %1</td><td>Норма</td></tr></table>")
                    .arg(i++);
    }
    page += QStringLiteral("</body></html>");
    return Cp1251::encode(page);
}

struct Fixture {
    QTemporaryDir dir;
    QByteArray bytes = bigPage();
    Fixture() {
        const QString folder = dir.path() + QLatin1Char('/');
        SetExeDirOverride(folder);
        QFile out(folder + QStringLiteral("interface.dat"));
        out.open(QIODevice::WriteOnly);
        out.write(ArchiveWriter::build({{"pages\\big.htm", bytes, 1}}));
        out.close();
        OpenArchive(folder + QStringLiteral("interface.dat"));
    }
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

// Loads the page into a view again and again (read and built anew each
// time; only the history stays). wholePage: the time runs until the whole
// page has replaced its top; otherwise until the page is on the screen, and
// the rest is built apart from the time taken, so it does not run into the
// next round.
void loadPageRounds(benchmark::State &state, bool wholePage) {
    fixture();
    TSkHtml view;
    view.resize(800, 600);
    view.show();
    bool ok = true;
    for (auto _ : state) {
        ok &= view.LoadFile(QStringLiteral("pages\\big.htm"));
        if (wholePage) view.Viewer->finishLoading();
        view.repaint();
        view.Viewer->viewport()->repaint();
        QCoreApplication::processEvents();
        if (!wholePage) {
            state.PauseTiming();
            view.Viewer->finishLoading();
            state.ResumeTiming();
        }
    }
    if (!ok || view.Viewer->document()->characterCount() < 500000) state.SkipWithError("the page did not load");
    state.SetBytesProcessed(int64_t(state.iterations()) * fixture().bytes.size());
}

void BM_PageViewLoadFile(benchmark::State &state) { loadPageRounds(state, false); }
BENCHMARK(BM_PageViewLoadFile)->Unit(benchmark::kMillisecond);

void BM_PageViewWholePage(benchmark::State &state) { loadPageRounds(state, true); }
BENCHMARK(BM_PageViewWholePage)->Unit(benchmark::kMillisecond);

void BM_TextBrowserSetHtml(benchmark::State &state) {
    const QString text = decodePage(fixture().bytes);
    QTextBrowser browser;
    browser.resize(800, 600);
    browser.show();
    for (auto _ : state) {
        browser.setHtml(text);
        browser.repaint();
        browser.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * fixture().bytes.size());
}
BENCHMARK(BM_TextBrowserSetHtml)->Unit(benchmark::kMillisecond);

}  // namespace
