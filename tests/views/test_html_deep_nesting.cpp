// Pages nested far deeper than any author writes them (a hostile page, or a
// request from outside naming one) load and show all their text.

#include "views/HtmlFixture.h"

namespace {

class DeepNestingTest : public HtmlFixture {};

TEST_F(DeepNestingTest, AHundredThousandLevelsLoadAndShowTheirLastWords) {
    const struct {
        const char *open;
        const char *close;
    } shapes[] = {
        {"<div>", "</div>"},
        {"<table><tr><td>", "</td></tr></table>"},
        {"<ul><li>", "</li></ul>"},
        {"<b>", "</b>"},
        {"<font color=\"red\">x", ""},  // never closed, text at every level
    };
    constexpr int levels = 100000;
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.open);
        const QByteArray page = "<html><body>" + QByteArray(shape.open).repeated(levels) + "the last words" +
                                QByteArray(shape.close).repeated(levels) + "</body></html>";
        dir.write(QStringLiteral("pages/deep.htm"), page);
        ASSERT_TRUE(view->LoadFile("pages\\deep.htm"));
        view->Viewer->finishLoading();
        EXPECT_TRUE(view->Viewer->toPlainText().trimmed().endsWith(QLatin1String("the last words")));
    }
}

}  // namespace
