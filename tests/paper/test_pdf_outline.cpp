// Bookmarks added to a written PDF as an incremental update: the page
// objects found through the cross-reference tables and the page tree, the
// outline as PDF readers read it back, and files that are not what a plain
// writer makes refused with the reason and no update.

#include "paper/PdfOutline.h"
#include "support/PdfTools.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// A PDF written object by object, with a true cross-reference table.
class PdfBuilder {
public:
    // The header is the only text written before the first object, so with the default nine-byte
    // header object 1 starts at offset 9.
    explicit PdfBuilder(QByteArray start = "%PDF-1.4\n") : m_bytes(std::move(start)) {}

    // Records where the object's "N 0 obj" line starts, before appending it, so the table written
    // by finish points at that line; returns the builder so calls can be chained.
    PdfBuilder &object(int number, const QByteArray &body) {
        m_offsets[number] = m_bytes.size();
        m_bytes += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
        return *this;
    }
    // Appends bytes that no table lists, used for hand-written tables and trailers.
    PdfBuilder &raw(const QByteArray &bytes) {
        m_bytes += bytes;
        return *this;
    }
    qint64 size() const { return m_bytes.size(); }

    // The table of the objects written since the last one, the trailer with
    // the entries given, startxref and %%EOF (with no line break after it
    // when asked, as some writers end).
    QByteArray finish(const QByteArray &trailer, bool finalBreak = true) {
        // Each listed object gets a one-entry subsection "N 1" with a ten-digit zero-padded
        // offset, so object numbers need not be contiguous and no free entries are needed; in
        // threePagesFile the first entry is "1 1", then "0000000009 00000 n ". Clearing the
        // offsets afterwards makes a later finish list only later objects, as an incremental
        // update does.
        const qint64 xref = m_bytes.size();
        m_bytes += "xref\n";
        for (auto it = m_offsets.cbegin(); it != m_offsets.cend(); ++it)
            m_bytes += QByteArray::number(it.key()) + " 1\n" + QByteArray::number(it.value()).rightJustified(10, '0') +
                       " 00000 n \n";
        m_offsets.clear();
        m_bytes += "trailer\n<< " + trailer + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF";
        if (finalBreak) m_bytes += '\n';
        // Kept so a test can point a later trailer's /Prev at this table.
        m_lastXref = xref;
        return m_bytes;
    }
    qint64 lastXref() const { return m_lastXref; }

private:
    QByteArray m_bytes;
    QMap<int, qint64> m_offsets;
    qint64 m_lastXref = 0;
};

// The parent defaults to object 2, the page tree of threePages.
QByteArray page(int parent = 2) {
    return "<< /Type /Page /Parent " + QByteArray::number(parent) + " 0 R /MediaBox [0 0 200 200] >>";
}

// Catalog 1, page tree 2, pages 3, 4 and 5.
PdfBuilder threePages(const QByteArray &catalog = "<< /Type /Catalog /Pages 2 0 R >>") {
    PdfBuilder pdf;
    pdf.object(1, catalog).object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (int number : {3, 4, 5}) pdf.object(number, page());
    return pdf;
}

// /Size 6 covers object numbers 0 to 5.
QByteArray threePagesFile() { return threePages().finish("/Size 6 /Root 1 0 R"); }

// Every reference has generation 0, matching the "N 0 obj" lines the builder writes.
QList<PdfObjectRef> refs(std::initializer_list<int> numbers) {
    QList<PdfObjectRef> list;
    for (int number : numbers) list.append({number, 0});
    return list;
}

TEST(PdfPageObjects, FollowThePageTreeInOrder) {
    // An update that puts the pages in another order.
    PdfBuilder updated = threePages();
    // The first table makes the base file, and its offset becomes the /Prev of the update below,
    // whose table lists only the rewritten object 2.
    updated.finish("/Size 6 /Root 1 0 R");
    const qint64 first = updated.lastXref();
    updated.object(2, "<< /Type /Pages /Kids [5 0 R 3 0 R 4 0 R] /Count 3 >>");
    const QByteArray reordered = updated.finish("/Size 6 /Root 1 0 R /Prev " + QByteArray::number(first));

    // Pages come out depth first in /Kids order: in the nested case the root's kids are 6 then 3,
    // and 6 holds 5 then 4, giving 5, 4, 3. The third case never writes object 5, and since
    // nothing refers to it the file is still read.
    const struct {
        const char *what;
        QByteArray pdf;
        QList<PdfObjectRef> pages;
    } cases[] = {
        {"flat", threePagesFile(), refs({3, 4, 5})},
        {"nested, kids out of number order",
         PdfBuilder()
             .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
             .object(2, "<< /Type /Pages /Kids [6 0 R 3 0 R] /Count 3 >>")
             .object(3, page())
             .object(4, page(6))
             .object(5, page(6))
             .object(6, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 4 0 R] /Count 2 >>")
             .finish("/Size 7 /Root 1 0 R"),
         refs({5, 4, 3})},
        {"kids in an object of their own, comments and CR LF",
         PdfBuilder()
             .object(1, "<< /Type /Catalog % the root\r\n /Pages 2 0 R >>")
             .object(2, "<</Type/Pages/Kids 6 0 R/Count 2>>")
             .object(3, page())
             .object(4, page())
             .object(6, "[4 0 R\r\n3 0 R]")
             .finish("/Size 7 /Root 1 0 R"),
         refs({4, 3})},
        {"the newest table has the say", reordered, refs({5, 3, 4})},
    };
    for (const auto &c : cases) {
        QString error;
        // On failure no value comes back and the error text is filled in, which the assertion
        // prints.
        const auto pages = PdfPageObjects(c.pdf, &error);
        ASSERT_TRUE(pages) << c.what << ": " << error.toStdString();
        EXPECT_EQ(*pages, c.pages) << c.what;
    }
}

TEST(PdfPageObjects, RefuseWhatTheyCannotRead) {
    const QByteArray good = threePagesFile();
    // The table sends object 4 to where object 3 stands.
    const auto entry = [&good](int number) {
        // Builds the table text of one object in good: "N 1", a line break and the ten-digit
        // offset of its "N 0 obj" line.
        return QByteArray::number(number) + " 1\n" + QByteArray::number(good.indexOf(QByteArray::number(number) + " 0 obj")).rightJustified(10, '0');
    };
    // mid(4) drops the four characters of the "3 1" line, keeping only object 3's offset, which is
    // then given under number 4.
    const QByteArray moved = QByteArray(good).replace(entry(4), "4 1\n" + entry(3).mid(4));
    // Two hundred nested arrays inside the catalog, to be refused as too deep.
    QByteArray deep = "<< /Type /Catalog /Pages 2 0 R /Deep " + QByteArray(200, '[') + QByteArray(200, ']') + " >>";
    PdfBuilder circle = threePages();
    circle.finish("/Size 6 /Root 1 0 R");
    // Both numbers in this hand-written table are read from circle.size() before its bytes are
    // appended, so its startxref and /Prev name its own offset; its "0 0" subsection lists no
    // objects.
    const QByteArray selfPrevious = circle.raw("xref\n0 0\ntrailer\n<< /Size 6 /Root 1 0 R /Prev " +
                                               QByteArray::number(circle.size()) + " >>\nstartxref\n" +
                                               QByteArray::number(circle.size()) + "\n%%EOF\n")
                                        .finish("/Size 6 /Root 1 0 R /Prev " + QByteArray::number(circle.size()));
    // Each reason is a text the error must contain. "cut short" drops the last 40 bytes, which
    // takes the startxref keyword with them; "startxref past the end" writes a 9 after the offset,
    // turning, say, 300 into 3009; "objects past /Size" writes objects 4 and 5 under /Size 4.
    const struct {
        const char *what;
        QByteArray pdf;
        const char *reason;
    } cases[] = {
        {"not a PDF", "hello", "not a PDF"},
        {"cut short", good.left(good.size() - 40), "startxref"},
        {"startxref past the end", QByteArray(good).replace("\n%%EOF", "9\n%%EOF"), "outside the file"},
        {"a cross-reference stream",
         "%PDF-1.5\n1 0 obj\n<< /Type /XRef /Size 2 >>\nstream\nendstream\nendobj\nstartxref\n9\n%%EOF\n", "stream"},
        {"an object moved", moved, "not where the table puts it"},
        {"no catalog", PdfBuilder().object(1, "<< /Type /Pages >>").finish("/Size 2 /Root 1 0 R"), "no catalog"},
        {"no page tree", PdfBuilder().object(1, "<< /Type /Catalog >>").finish("/Size 2 /Root 1 0 R"), "no page tree"},
        {"a page tree in a circle",
         PdfBuilder()
             .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
             .object(2, "<< /Type /Pages /Kids [3 0 R 2 0 R] >>")
             .object(3, page())
             .finish("/Size 4 /Root 1 0 R"),
         "circle"},
        {"a kid that is no page",
         PdfBuilder()
             .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
             .object(2, "<< /Type /Pages /Kids [3 0 R] >>")
             .object(3, "<< /Type /Font >>")
             .finish("/Size 4 /Root 1 0 R"),
         "neither a page"},
        {"a missing object",
         PdfBuilder().object(1, "<< /Type /Catalog /Pages 2 0 R >>").finish("/Size 3 /Root 1 0 R"), "not in the cross-reference"},
        {"objects past /Size", threePages().finish("/Size 4 /Root 1 0 R"), "past /Size"},
        {"no /Root", threePages().finish("/Size 6"), "no /Root"},
        {"nested too deep", threePages(deep).finish("/Size 6 /Root 1 0 R"), "too deep"},
        {"an unended string", threePages("<< /Type /Catalog /Pages 2 0 R /T (open >>").finish("/Size 6 /Root 1 0 R"), "ends inside"},
        {"tables in a circle", selfPrevious, "circle"},
    };
    // Every case must fail and name its reason.
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(PdfPageObjects(c.pdf, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
        // No outline is made for what cannot be read.
        EXPECT_FALSE(PdfOutlineUpdate(c.pdf, {{"a", 0, 0}})) << c.what;
    }
}

// Writes the file with the update appended and returns its name.
QString withUpdate(const TempDir &dir, const QByteArray &pdf, const QByteArray &update) {
    // The update is only bytes appended after the original file, which stays unchanged in front of
    // them.
    return dir.write(QStringLiteral("out.pdf"), pdf + update);
}

TEST(PdfOutlineUpdate, ReadersFindTheOutlineInOrderAndNesting) {
    // Each item is a title, a zero-based page index and a level; the levels start at 0 and rise by
    // at most one per item. The titles carry parentheses, backslashes and Cyrillic letters.
    const QList<PdfOutlineItem> outline = {
        {QStringLiteral("Intro"), 0, 0},
        {QString::fromUtf8("Глава (1) \\ ок"), 1, 1},
        {QStringLiteral("deep (x)"), 2, 2},
        {QStringLiteral("Second :) \\ ("), 2, 1},
        {QString::fromUtf8("Конец"), 2, 0},
        {QStringLiteral("Back to the start"), 0, 0},
    };
    // Read back as level, title and one-based page: "deep (x)" on index 2 at level 2 becomes {2,
    // "deep (x)", 3}.
    const QList<pdf::OutlineEntry> expected = {
        {0, "Intro", 1}, {1, QString::fromUtf8("Глава (1) \\ ок"), 2}, {2, "deep (x)", 3},
        {1, "Second :) \\ (", 3}, {0, QString::fromUtf8("Конец"), 3},   {0, "Back to the start", 1},
    };
    // The third case brings an outline of its own, a /PageMode, an /Info dictionary and an /ID,
    // and the update must still produce the same outline.
    const struct {
        const char *what;
        QByteArray pdf;
    } cases[] = {
        {"plain", threePagesFile()},
        {"no line break after %%EOF", threePages().finish("/Size 6 /Root 1 0 R", false)},
        {"an outline already, a page mode, info and an ID",
         threePages("<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R /PageMode /UseNone >>")
             .object(6, "<< /Type /Outlines /Count 0 >>")
             .object(7, "<< /Title (The info) >>")
             .finish("/Size 8 /Root 1 0 R /Info 7 0 R /ID [<00AB> <00AB>]")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        QString error;
        const std::optional<QByteArray> update = PdfOutlineUpdate(c.pdf, outline, &error);
        ASSERT_TRUE(update) << error.toStdString();
        const QString file = withUpdate(dir, c.pdf, *update);
        EXPECT_TRUE(pdf::structureIsSound(file));
        EXPECT_EQ(pdf::outline(file), expected);
        EXPECT_EQ(pdf::outlineFaults(file), QStringList());
        // The update leaves the three pages as they were.
        EXPECT_EQ(pdf::pageCount(file), 3);
        // What the file said of itself still holds.
        const auto trailer = pdf::runTool("qpdf", {"--show-object=trailer", file});
        ASSERT_TRUE(trailer);
        // /Info 7 0 R is in the new trailer exactly when the original file had /Info.
        EXPECT_EQ(trailer->contains(QLatin1String("/Info 7 0 R")), c.pdf.contains("/Info"));
        const auto catalog = pdf::runTool("qpdf", {"--show-object=1", file});
        ASSERT_TRUE(catalog);
        // A /PageMode the catalog already had is kept; otherwise the update sets /UseOutlines.
        EXPECT_TRUE(catalog->contains(c.pdf.contains("/UseNone") ? QLatin1String("/PageMode /UseNone")
                                                                 : QLatin1String("/PageMode /UseOutlines")))
            << catalog->toStdString();
    }
}

TEST(PdfOutlineUpdate, RefusesAnOutlineThatDoesNotFit) {
    const QByteArray pdf = threePagesFile();
    // Errors count pages from 1, so index 3 shows as page 4 of 3 and index -1 as page 0 of 3. The
    // first item must be at level 0, and no item may be more than one level deeper than the one
    // before it.
    const struct {
        const char *what;
        QList<PdfOutlineItem> outline;
        const char *reason;
    } cases[] = {
        {"empty", {}, "empty"},
        {"a page past the end", {{"a", 0, 0}, {"b", 3, 1}}, "page 4 of 3"},
        {"a negative page", {{"a", -1, 0}}, "page 0 of 3"},
        {"a level skipped", {{"a", 0, 0}, {"b", 1, 2}}, "skips a level"},
        {"not starting at the top", {{"a", 0, 1}}, "skips a level"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(PdfOutlineUpdate(pdf, c.outline, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
    }
}

}  // namespace
