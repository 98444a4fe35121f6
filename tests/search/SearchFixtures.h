#pragma once
// Books kept in memory for the search tests: pages by name, a loader over
// them, and a generated book of random pages.

#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "search/SearchIndex.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>

struct MemoryBook {
    QList<SearchPage> pages;
    QHash<QString, QByteArray> files;

    void add(const QString &file, const QString &title, const QString &html) {
        pages.append({file, title});
        files.insert(file, Cp1251::encode(html));
    }
    SearchPageLoader loader() const {
        return [this](const QString &file) -> std::optional<QByteArray> {
            const auto it = files.constFind(file);
            if (it == files.cend()) return std::nullopt;
            return *it;
        };
    }
};

// The sample manual's loose pages, as its "file.ind" lists them.
inline MemoryBook sampleManualBook() {
    const QString folder = QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual/");
    MemoryBook book;
    QFile ind(folder + "file.ind");
    if (ind.open(QIODevice::ReadOnly)) book.pages = ReadIndexFile(ind.readAll());
    for (const SearchPage &page : book.pages) {
        QFile file(toNativePath(folder + page.file));
        if (file.open(QIODevice::ReadOnly)) book.files.insert(page.file, file.readAll());
    }
    return book;
}

// Words the generated pages are made of, so queries can be drawn from them.
inline const QStringList &corpusWords() {
    static const QStringList words = {
        "тормоз", "Тормозная", "ЖИДКОСТЬ", "двигатель", "масло", "замена", "фильтр", "гусеница",
        "лыжа", "свеча", "зажигания", "ёмкость", "Ёлка", "проверка", "Brake", "fluid", "ENGINE",
        "oil", "filter", "track", "ski", "spark", "plug", "check", "и", "в", "на", "a", "the"};
    return words;
}

// A page of random text among markup: paragraphs, bold words splitting
// phrases, tables, entities, line breaks inside runs, scripts, comments,
// attribute values, stray ">" and the odd broken tag.
inline QString randomPage(QRandomGenerator &rng) {
    const QStringList &words = corpusWords();
    const auto word = [&] { return words.at(rng.bounded(int(words.size()))); };
    const auto phrase = [&] {
        QString text;
        const int n = 1 + rng.bounded(8);
        for (int i = 0; i < n; ++i) {
            if (i) {
                static const char *const gaps[] = {" ", "  ", "\r\n", " \r\n ", "\t", "&nbsp;", " &amp; "};
                text += QString::fromLatin1(gaps[rng.bounded(7)]);
            }
            text += word();
        }
        return text;
    };
    QString html = "<html><head><title>" + phrase() + "</title></head>\r\n<body>\r\n";
    const int blocks = 3 + rng.bounded(12);
    for (int b = 0; b < blocks; ++b) {
        switch (rng.bounded(8)) {
        case 0: html += "<p>" + phrase() + " <b>" + word() + "</b> " + phrase() + "</p>\r\n"; break;
        case 1:
            html += "<table border=1><tr><td>" + phrase() + "</td><td align=\"right\">" + phrase() +
                    "</td></tr></table>\r\n";
            break;
        case 2: html += "<script>var s = \"" + phrase() + "\"; if (a<b) x();</script>\r\n"; break;
        case 3: html += "<!-- " + phrase() + " -->\r\n"; break;
        case 4: html += "<a href=\"pages\\x.htm\" title=\"" + word() + "\">" + phrase() + "</a>\r\n"; break;
        case 5: html += "<p>" + phrase() + " > " + phrase() + "</p>\r\n"; break;
        case 6: html += "<p>&#1058;&#x43E;" + word() + " &copy; &bogus; " + phrase() + "</p>\r\n"; break;
        default: html += "<div>" + phrase() + "\r\n" + phrase() + "</div>\r\n"; break;
        }
    }
    return html + "</body></html>\r\n";
}

inline MemoryBook randomBook(int pageCount, quint32 seed) {
    QRandomGenerator rng(seed);
    MemoryBook book;
    for (int i = 0; i < pageCount; ++i) {
        const QString file = QStringLiteral("pages\\p%1.htm").arg(i);
        book.add(file, QStringLiteral("Страница %1").arg(i), randomPage(rng));
        // Some pages are listed twice.
        if (rng.bounded(20) == 0) book.pages.append(SearchPage{file, QStringLiteral("Повтор %1").arg(i)});
    }
    return book;
}
