/*
 * Builds, once per process and from a fixed seed, the book that the search benchmarks read.
 * vocabulary draws the word list first, and then generatePage uses the same generator to fill each
 * page, in page order, with random markup blocks made of those words. generatedBook keeps each
 * page's file name and title, its HTML and the total byte count. Book::loader turns a page's file
 * name back into an index into that HTML. Because every step draws from one generator, adding or
 * reordering a draw changes every page after it.
 */
#pragma once
// A generated book of 10,000 pages (about 100 MB of Windows-1251 HTML:
// Cyrillic text, markup, tables, references, scripts and comments) for the
// search benchmarks. The same seed gives the same book every run.

#include "base/Cp1251.h"
#include "search/SearchIndex.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Also bounds the link targets, and page kPages / 2 is the one that gets the rare word.
constexpr int kPages = 10000;
// On one page only, and on none.
const QString kRareWord = QStringLiteral("зюйдвестка");
const QString kMissWord = QStringLiteral("щупальцеобразный");

// Pseudo-words from Cyrillic syllables: the common short ones repeated
// often, and a long tail of 60,000 word forms drawn by rank with a falling
// (log-uniform) frequency, as a real vocabulary of an inflected language has.
QList<QByteArray> vocabulary(QRandomGenerator &rng) {
    // There are 20 entries, matching rng.bounded(20) below. A word has 2 to 5 syllables, and one
    // word in ten starts with a capital.
    static const char *const syllables[] = {"ра", "то", "ме", "ни", "ко", "ло", "ва", "ст", "пр", "ди", "га", "ру",
                                            "же", "ны", "ть", "ся", "ом", "ой", "ка", "за"};
    QList<QByteArray> words;
    // These 11 common words take indices 0 to 10; generatePage relies on that count in bounded(11)
    // and size() - 11.
    for (const char *common : {"и", "в", "на", "не", "с", "по", "для", "при", "Тормоз", "Масло", "двигатель"})
        words.append(Cp1251::encode(QString::fromUtf8(common)));
    for (int i = 0; i < 60000; ++i) {
        QString word;
        const int n = 2 + rng.bounded(4);
        for (int s = 0; s < n; ++s) word += QString::fromUtf8(syllables[rng.bounded(20)]);
        if (rng.bounded(10) == 0) word[0] = word[0].toUpper();
        words.append(Cp1251::encode(word));
    }
    return words;
}

struct Book {
    QList<SearchPage> pages;
    QList<QByteArray> html;
    qsizetype htmlBytes = 0;
    // The lambda captures this, so the Book must outlive the loader, which the static in
    // generatedBook provides. "pages\42.htm" has 12 characters: the 6-character prefix is skipped,
    // and 12 - 10 = 2 digits are taken, giving 42.
    SearchPageLoader loader() const {
        return [this](const QString &file) -> std::optional<QByteArray> {
            return html.at(file.mid(6, file.size() - 10).toInt());  // "pages\N.htm"
        };
    }
};

QByteArray generatePage(QRandomGenerator &rng, const QList<QByteArray> &words, int number) {
    const auto word = [&]() -> const QByteArray & {
        // Common words half the time, the long tail otherwise.
        if (rng.bounded(2)) return words.at(rng.bounded(11));
        const qsizetype tail = words.size() - 11;
        // exp(u * ln(tail)) is log-uniform over 1 to tail. With tail 60,000, u = 0.5 gives rank
        // 244. After the clamp, index 10 + rank runs from 11 up to 60,010, the last word.
        const auto rank = qsizetype(std::exp(rng.generateDouble() * std::log(double(tail))));
        return words.at(10 + std::clamp<qsizetype>(rank, 1, tail));
    };
    const auto sentence = [&](QByteArray &out, int count) {
        for (int i = 0; i < count; ++i) {
            // A separator goes before every word but the first: CR LF one time in 12, otherwise a
            // space. One word in 40 gets &nbsp; before it.
            if (i) out += rng.bounded(12) == 0 ? QByteArray("\r\n") : QByteArray(" ");
            if (rng.bounded(40) == 0) out += "&nbsp;";
            out += word();
        }
        out += '.';
    };
    QByteArray page;
    page.reserve(11000);
    page += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head><title>";
    sentence(page, 4);
    page += "</title>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\r\n"
            "<link rel=\"stylesheet\" href=\"..\\css\\main.css\">\r\n"
            "<script language=\"JavaScript\">function go(a){ if (a<1) return; window.open('x.htm'); }</script>\r\n"
            "</head>\r\n<body bgcolor=\"#FFFFFF\">\r\n<h1>";
    sentence(page, 5);
    page += "</h1>\r\n";
    // Blocks are added until the page reaches 9500 bytes, and the last one may overshoot. Cases 0
    // to 2 each have a one-in-six chance, and the default long paragraph takes the remaining half.
    while (page.size() < 9500) {
        switch (rng.bounded(6)) {
        case 0:
            page += "<table width=\"100%\" border=\"1\" cellpadding=\"2\">\r\n";
            for (int r = 0; r < 3; ++r) {
                page += "<tr><td class=\"cell\">";
                sentence(page, 2);
                page += "</td><td align=\"right\">";
                page += QByteArray::number(rng.bounded(1000)) + " &plusmn; " + QByteArray::number(rng.bounded(10));
                page += "</td></tr>\r\n";
            }
            page += "</table>\r\n";
            break;
        case 1:
            page += "<p>";
            sentence(page, 6);
            // The link targets are "p<N>.htm", not the "pages\N.htm" names that the loader parses.
            page += " <a href=\"p" + QByteArray::number(rng.bounded(kPages)) + ".htm\">";
            sentence(page, 2);
            page += "</a> <b>";
            sentence(page, 1);
            page += "</b> ";
            sentence(page, 8);
            page += "</p>\r\n";
            break;
        case 2:
            page += "<!-- ";
            sentence(page, 4);
            page += " -->\r\n<img src=\"..\\img\\fig" + QByteArray::number(rng.bounded(500)) +
                    ".gif\" width=\"320\" height=\"200\" alt=\"";
            sentence(page, 2);
            page += "\">\r\n";
            break;
        default:
            page += "<p class=\"text\">";
            sentence(page, 25 + rng.bounded(20));
            page += " &laquo;";
            sentence(page, 2);
            page += "&raquo;</p>\r\n";
            break;
        }
    }
    // Added after the random blocks, on this one page only, once in capitals and once in lower
    // case.
    if (number == kPages / 2) page += "<p>" + Cp1251::encode(QStringLiteral("Надень ЗЮЙДВЕСТКУ и зюйдвестка")) + "</p>\r\n";
    page += "</body></html>\r\n";
    return page;
}

const Book &generatedBook() {
    static const Book book = [] {
        // The seed, together with the order of vocabulary and then pages 0 to 9999, makes every
        // run build the same book.
        QRandomGenerator rng(2024);
        const QList<QByteArray> words = vocabulary(rng);
        Book b;
        for (int i = 0; i < kPages; ++i) {
            b.pages.append({QStringLiteral("pages\\%1.htm").arg(i), QStringLiteral("Страница %1").arg(i)});
            b.html.append(generatePage(rng, words, i));
            // The sum of all page sizes, available for reporting throughput.
            b.htmlBytes += b.html.last().size();
        }
        return b;
    }();
    return book;
}

}  // namespace
