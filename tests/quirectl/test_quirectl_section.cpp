// quirectl section: what a table's or a diagram's section generates, its
// keys applied in order, compared with the expected text; and its errors.

#include "archive/ArchiveWriter.h"
#include "quirectl/QuirectlRun.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Each test runs the section command against an archive that SetUp writes into a fresh temporary
// directory. The archive holds one structure file and three data files.
class QuirectlSection : public ::testing::Test {
protected:
    void SetUp() override {
        // The structure file's sections cover each kind of case. "html", "grid", "bars" and
        // "later" generate output. "bad" gives a non-integer to line. "gone" loads none.txt, which
        // the archive lacks. "button" is of a type that generates nothing. Data lines end in CRLF,
        // as the loaded files would in a manual.
        archive = dir.write(QStringLiteral("interface.dat"),
                            ArchiveWriter::build({
                                {"struct_t.txt", "[t]\ntype=form\n"
                                                 "[html]\ntype=html_grid\nload=t.txt\nrow=3\nwidth_table=-1\n"
                                                 "color_line=0\ncenter=1\n"
                                                 "[grid]\ntype=grid\nload=g.txt\nprint_column=1\ncolor_fix=#102030\n"
                                                 "[bars]\ntype=diagram\nwidth=204\nmargin=2\nload=d.txt\nmax=40\n"
                                                 "[later]\ntype=diagram\nwidth=204\nload=d.txt\nmax=40\nheight_line=25\n"
                                                 "[bad]\ntype=html_grid\nline=many\n"
                                                 "[gone]\ntype=diagram\nload=none.txt\n"
                                                 "[button]\ntype=button\n"},
                                {"t.txt", "1#2\r\na\r\n\r\n"},
                                {"g.txt", "2#3\r\nh\r\nx\r\ny\r\n1\r\n2\r\n\r\n"},
                                {"d.txt", "a=10\r\nb=20\r\n"},
                            }));
    }
    // The arguments are "section ARCHIVE struct_t.txt NAME". The error test builds its own
    // argument lists instead, so it can drop or change the structure file.
    CliRun section(const char *name) {
        return quirectl({QStringLiteral("section"), archive, QStringLiteral("struct_t.txt"), QString::fromLatin1(name)});
    }
    TempDir dir;
    QString archive;
};

// The expected row has three cells, matching row=3, although t.txt supplies only "a". The later
// cells come out as "&nbsp;" and a blank, and the cell colours alternate.
TEST_F(QuirectlSection, AnHtmlGridPrintsItsTableAfterAllItsKeys) {
    const CliRun run = section("html");
    // ASSERT stops the test before the text comparison when the run fails, and prints stderr to
    // show why.
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.text(), QStringLiteral("<table height=\"100%\" border=\"0\" cellpadding=\"5\" cellspacing=\"1\">\n"
                                         "<tr>\n"
                                         "<td bgcolor=\"#CCCCCC\">a</td>\n"
                                         "<td bgcolor=\"#FFFFFF\">&nbsp;</td>\n"
                                         "<td bgcolor=\"#CCCCCC\"> </td>\n"
                                         "</tr>\n"
                                         "</table>\n"));
}

TEST_F(QuirectlSection, AGridPrintsTheLinesItsPrintCommandWould) {
    const CliRun run = section("grid");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Splitting on '\n' leaves an empty last element after the final newline. That is why the
    // closing "</html>" is looked for at the second-to-last position.
    const QStringList lines = run.text().split(QLatin1Char('\n'));
    // One column per table: two tables after column 0, then the page's end.
    EXPECT_EQ(lines.count(QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\">")), 2);
    // These are the cells coloured with the grid section's color_fix value. The count is written
    // as two tables times (2 + 1).
    EXPECT_EQ(lines.count(QStringLiteral("     <td bgcolor=\"#102030\">")), 2 * (2 + 1));
    // The lone "&nbsp" line must appear exactly once.
    EXPECT_EQ(lines.count(QStringLiteral("&nbsp")), 1);
    // The grid's output is a whole page, opening with "<html>".
    EXPECT_EQ(lines.first(), QStringLiteral("<html>"));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("</html>"));
}

// Both sections load d.txt with width=204 and max=40. "bars" adds margin=2, and "later" puts
// height_line after max. The expected bar lengths differ between the two.
TEST_F(QuirectlSection, ADiagramPrintsItsBarsAtTheSectionsWidth) {
    const struct {
        const char *section;
        int lengthOfA, lengthOfB;  // "max" after the load waits for the next layout
    } cases[] = {{"bars", 98, 198}, {"later", 48, 98}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        const CliRun run = section(c.section);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // stdout is parsed as a JSON array with one object per bar. Output that is not JSON gives
        // an empty array, which fails the size check.
        const QJsonArray bars = QJsonDocument::fromJson(run.out).array();
        ASSERT_EQ(bars.size(), 2);
        EXPECT_EQ(bars[0].toObject()["caption"].toString(), QStringLiteral("a"));
        // The value 10 comes from the "a=10" line of d.txt.
        EXPECT_EQ(bars[0].toObject()["value"].toDouble(), 10);
        // The max of 40 comes from the section's own key, not from the data file.
        EXPECT_EQ(bars[1].toObject()["max"].toDouble(), 40);
        EXPECT_EQ(bars[0].toObject()["barLength"].toInt(), c.lengthOfA);
        EXPECT_EQ(bars[1].toObject()["barLength"].toInt(), c.lengthOfB);
    }
}

// Every failure leaves stdout empty. A missing argument exits 2, and the other errors exit 1.
TEST_F(QuirectlSection, ErrorsNameTheFileAndTheSection) {
    const struct {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        {{"struct_t.txt", "nowhere"}, 1, "struct_t.txt [nowhere]: no such section"},
        {{"struct_none.txt", "html"}, 1, "struct_none.txt: no such structure file in the manual"},
        {{"struct_t.txt", "bad"}, 1, "struct_t.txt [bad]: 'many' is not a valid integer value"},
        {{"struct_t.txt", "button"}, 1, "struct_t.txt [button]: a section of type 'button' generates nothing"},
        {{"struct_t.txt"}, 2, "ARCHIVE, STRUCT_FILE and SECTION are required"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The case's arguments follow the archive. The last case therefore passes only the
        // structure file and no section.
        const CliRun run = quirectl(QStringList{QStringLiteral("section"), archive} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // The message is matched with contains rather than equality, so stderr may carry more text
        // around it.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A file a key names that is missing is told; the rest goes on.
    const CliRun gone = section("gone");
    // A data file missing from the archive does not fail the command. It is reported on stderr,
    // and the output is an empty array of bars.
    EXPECT_EQ(gone.exitCode, 0);
    EXPECT_TRUE(gone.err.contains(QStringLiteral("none.txt"))) << gone.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(gone.out).array().size(), 0);
}

}  // namespace
