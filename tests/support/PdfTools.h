#pragma once
// Reading back a PDF the program printed, with poppler-utils (installed by
// scripts/install-deps.sh): its text, page by page, its page count, the
// boxes of its words and the sizes of its pictures. A missing tool fails
// the test that needs it.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <optional>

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

}  // namespace pdf
