// quirectl tokens: one JSON object per extractor event, in order, UTF-8.

#include "base/Cp1251.h"
#include "quirectl/QuirectlRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The page is written in Windows-1251, so the tool has to decode it. The expected events are UTF-8
// text.
TEST(QuirectlTokens, ReportsEveryEventOfACp1251Page) {
    TempDir dir;
    const QString page = QStringLiteral(
        "<!DOCTYPE HTML>\r\n"
        "<p class=\"Заголовок\" nowrap>Тормозная &laquo;жидкость&raquo;</p>\r\n"
        "<!-- примечание -->\r\n"
        "<script>a<b</script>\r\n"
        "x > y");  // the ">" is character 129, counted in characters, not bytes
    const QString path = dir.write(QStringLiteral("page.htm"), Cp1251::encode(page));

    // The only argument is the page's path.
    const CliRun run = quirectl({QStringLiteral("tokens"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each piece of markup or text gives a "block" event with its raw text, followed by a typed
    // event. The typed events are dtd, a tag with its name and attributes, text with entities
    // decoded, comment and script. "a<b" inside the script stays a script token. The trailing "x >
    // y" gives only an error event, at position 129.
    const QStringList expected = {
        R"({"event":"block","token":"<!DOCTYPE HTML>"})",
        R"({"event":"dtd","token":"DOCTYPE HTML"})",
        R"({"event":"block","token":"<p class=\"Заголовок\" nowrap>"})",
        R"({"event":"tag","name":"p","attributes":["class=Заголовок"]})",
        R"({"event":"block","token":"Тормозная &laquo;жидкость&raquo;"})",
        R"({"event":"text","token":"Тормозная «жидкость»"})",
        R"({"event":"block","token":"</p>"})",
        R"({"event":"tag","name":"/p","attributes":[]})",
        R"({"event":"block","token":"<!-- примечание -->"})",
        R"({"event":"comment","token":" примечание "})",
        R"({"event":"block","token":"<script>"})",
        R"({"event":"tag","name":"script","attributes":[]})",
        R"({"event":"block","token":"a<b"})",
        R"({"event":"script","token":"a<b"})",
        R"({"event":"block","token":"</script>"})",
        R"({"event":"tag","name":"/script","attributes":[]})",
        R"({"event":"error","code":5,"pos":129})",
    };
    // The whole of stdout is compared at once: one object per line, in order, with a newline after
    // the last.
    EXPECT_EQ(run.out.toStdString(), (expected.join(u'\n') + u'\n').toStdString());
}

TEST(QuirectlTokens, Failures) {
    // A page that does not exist exits 1 and names its path on stderr.
    const CliRun missing = quirectl({QStringLiteral("tokens"), QStringLiteral("/no/such/page.htm")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/no/such/page.htm")));

    // Without a page argument only a non-zero exit and an empty stdout are required.
    const CliRun noFile = quirectl({QStringLiteral("tokens")});
    EXPECT_NE(noFile.exitCode, 0);
    EXPECT_TRUE(noFile.out.isEmpty());
}

}  // namespace
