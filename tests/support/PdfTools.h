#pragma once
// Reading back a PDF the program printed, with poppler-utils (installed by
// scripts/install-deps.sh): its text, page by page, its page count, the
// boxes of its words, the sizes of its pictures and its outline; and its
// structure checked strictly with qpdf. A missing tool fails the test that
// needs it.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <QXmlStreamReader>
#include <functional>
#include <optional>
#include <ostream>

namespace pdf {

// Standard output of a poppler tool; nothing when it could not run or failed.
inline std::optional<QString> runTool(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " did not run: " << process.errorString().toStdString() << " "
                      << process.readAllStandardError().toStdString()
                      << " (poppler-utils comes with scripts/install-deps.sh)";
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of page `page` (from 1), or of every page when 0, in reading order.
inline QStringList words(const QString &file, int page = 0) {
    QStringList arguments;
    if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << file << "-";
    const auto text = runTool("pdftotext", arguments);
    return text ? text->split(QRegularExpression("\\s+"), Qt::SkipEmptyParts) : QStringList();
}

inline int pageCount(const QString &file) {
    const auto info = runTool("pdfinfo", {file});
    if (!info) return -1;
    const auto match = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(*info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The heights, in points, of the boxes of every word on the first page.
inline QList<double> wordHeights(const QString &file) {
    const auto html = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", file, "-"});
    QList<double> heights;
    if (!html) return heights;
    static const QRegularExpression box("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\"");
    for (auto it = box.globalMatch(*html); it.hasNext();) {
        const auto m = it.next();
        heights << m.captured(4).toDouble() - m.captured(2).toDouble();
    }
    return heights;
}

// The width and height, in pixels, of every picture the file holds, in order.
inline QList<QSize> pictureSizes(const QString &file) {
    const auto list = runTool("pdfimages", {"-list", file});
    QList<QSize> sizes;
    if (!list) return sizes;
    // "page num type width height ...", after two heading lines.
    static const QRegularExpression row("^\\s*\\d+\\s+\\d+\\s+\\w+\\s+(\\d+)\\s+(\\d+)", QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(*list); it.hasNext();) {
        const auto m = it.next();
        sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return sizes;
}

// One entry of a PDF's outline as a reader lists it.
struct OutlineEntry {
    int depth = 0;  // 0 for a top-level entry
    QString title;
    int page = 0;  // from 1
    friend bool operator==(const OutlineEntry &, const OutlineEntry &) = default;
    friend void PrintTo(const OutlineEntry &entry, std::ostream *os) {
        *os << "{" << entry.depth << ", \"" << entry.title.toStdString() << "\", " << entry.page << "}";
    }
};

// The outline as poppler reads it (pdftohtml's <outline> element), in tree
// order; nothing when the file has none.
inline QList<OutlineEntry> outline(const QString &file) {
    const auto xml = runTool("pdftohtml", {"-xml", "-i", "-stdout", "-q", file});
    QList<OutlineEntry> entries;
    if (!xml) return entries;
    QXmlStreamReader reader(*xml);
    int depth = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("outline")) ++depth;
        if (reader.isEndElement() && reader.name() == QLatin1String("outline")) --depth;
        if (reader.isStartElement() && reader.name() == QLatin1String("item")) {
            const int page = reader.attributes().value(QLatin1String("page")).toInt();
            entries.append({depth, reader.readElementText(), page});
        }
    }
    if (reader.hasError()) ADD_FAILURE() << "pdftohtml wrote no readable XML: " << reader.errorString().toStdString();
    return entries;
}

// qpdf finds nothing wrong with the file's structure: every object where the
// cross-reference tables put it, nothing to reconstruct. Poppler mends such
// faults without a word, so its reading alone does not show them.
inline bool structureIsSound(const QString &file) { return runTool("qpdf", {"--check", file}).has_value(); }

// What is wrong with the links between the outline's items, read from
// qpdf's dump of the file's objects: each item's /Parent must be what it
// hangs under, /Prev and /Next its neighbours, its parent's /First and /Last
// the ends of its row, and /Count (every item shown open) the number of
// items below. Empty when every link holds; readers that only walk down
// and forward would not notice the others.
inline QStringList outlineFaults(const QString &file) {
    const auto dump = runTool("qpdf", {"--json=2", "--json-key=qpdf", file});
    if (!dump) return {"no dump"};
    const QJsonObject objects = QJsonDocument::fromJson(dump->toUtf8())["qpdf"][1].toObject();
    const auto object = [&](const QString &ref) { return objects["obj:" + ref]["value"].toObject(); };
    const QString outlines = object(objects["trailer"]["value"]["/Root"].toString())["/Outlines"].toString();
    if (outlines.isEmpty()) return {"no /Outlines in the catalog"};
    QStringList faults;
    QSet<QString> seen;
    const std::function<int(const QString &)> below = [&](const QString &ref) {
        const QJsonObject node = object(ref);
        int count = 0;
        QString previous;
        for (QString child = node["/First"].toString(); !child.isEmpty(); child = object(child)["/Next"].toString()) {
            if (seen.contains(child)) return faults.append(child + " met twice"), count;
            seen.insert(child);
            const QJsonObject item = object(child);
            if (item["/Parent"].toString() != ref) faults.append(child + ": /Parent is not " + ref);
            if (item["/Prev"].toString() != previous) faults.append(child + ": /Prev is not " + previous);
            count += 1 + below(child);
            previous = child;
        }
        if (node["/Last"].toString() != previous) faults.append(ref + ": /Last is not " + previous);
        if (count > 0 && node["/Count"].toInt() != count)
            faults.append(ref + ": /Count is " + QString::number(node["/Count"].toInt()) + ", not " + QString::number(count));
        return count;
    };
    below(outlines);
    return faults;
}

}  // namespace pdf
