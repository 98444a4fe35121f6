// The "grid" object: its cells from a table file, column widths, its own
// cell drawing once a colour key is read (fixed cells, stripes by row or by
// column), and "grid_print" in column groups through the print path.

#include "controls/SkGrid.h"
#include "interpreter/SkStract.h"
#include "support/FakeSystem.h"
#include "support/LoaderFixture.h"

#include <QImage>

namespace {


class GridTest : public LoaderFixture {
protected:
    void SetUp() override {
        start({}, &system);
        QByteArray table = "3#6\r\n";
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 6; ++c) table += "r" + QByteArray::number(r) + "c" + QByteArray::number(c) + "\r\n";
        dir.write(QStringLiteral("speeds.txt"), table);
    }
    TSkGrid *grid(const char *keys) {
        const QByteArray text = QByteArray("[main]\ntype=form\nwidth=600\nheight=300\n"
                                           "[grid]\ntype=grid\nleft=0\ntop=0\nwidth=500\nheight=200\n"
                                           "load=speeds.txt\n") + keys;
        stract = load(text.constData());
        return qobject_cast<TSkGrid *>(stract->Objects.find(QStringLiteral("grid")));
    }
    FakeSystem system;
    TSkStract *stract = nullptr;
};

TEST_F(GridTest, KeysSetWidthsFontsAndCellsFromATableFile) {
    TSkGrid *g = grid("width_fix=100\nwidth_cell=50\nfont_cell=Arial*12\nprint_column=2\naction=x\n");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->columnCount(), 6);
    EXPECT_EQ(g->cellText(2, 5), QStringLiteral("r2c5"));
    // "width_cell" resets every column, then column 0 takes its own again.
    EXPECT_EQ(g->columnWidth(0), 100);
    for (int c = 1; c < 6; ++c) EXPECT_EQ(g->columnWidth(c), 50) << c;
    EXPECT_EQ(g->CellFont.pointSize(), 12);
    EXPECT_EQ(g->PrintColumns, 2);
    EXPECT_EQ(g->Action, QStringLiteral("x"));
    EXPECT_FALSE(g->OwnDrawing);  // no colour key: the theme draws it
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(GridTest, AColourKeyTurnsOnItsOwnDrawingWithFixedCellsAndStripes) {
    const struct {
        const char *keys;
        bool stripeRows;
    } cases[] = {{"", true}, {"draw_line=\n", false}, {"draw_line=1\n", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        const QByteArray keys =
            QByteArray("color_fix=#C0C0C0\ncolor_even=#FFFFFF\ncolor_noteven=#3366CC\nwidth_cell=60\n") + c.keys;
        TSkGrid *g = grid(keys.constData());
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->OwnDrawing);
        EXPECT_EQ(g->StripeRows, c.stripeRows);
        g->show();
        const QImage shot = g->grab().toImage();
        // A pixel near a cell's bottom right, clear of its text.
        const auto fill = [&](int row, int column) {
            const QRect cell = g->visualRect(g->model()->index(row, column));
            return shot.pixelColor(g->viewport()->mapTo(g, cell.bottomRight() - QPoint(2, 2)));
        };
        EXPECT_EQ(fill(0, 3), QColor(0xC0, 0xC0, 0xC0));  // row 0 is fixed
        EXPECT_EQ(fill(2, 0), QColor(0xC0, 0xC0, 0xC0));  // so is column 0
        // Row 1, column 2: odd row, even column.
        EXPECT_EQ(fill(1, 2), c.stripeRows ? QColor(0x33, 0x66, 0xCC) : QColor(Qt::white));
        EXPECT_EQ(fill(2, 1), c.stripeRows ? QColor(Qt::white) : QColor(0x33, 0x66, 0xCC));
        delete g;
    }
}

TEST_F(GridTest, PrintingGoesByColumnGroupsAndWithoutAPrinterIsTold) {
    TSkGrid *g = grid("print_column=2\ncolor_fix=#102030\n");
    ASSERT_NE(g, nullptr);
    const auto previous = TSkGrid::OnPrintLines;
    QStringList printed;
    QWidget *owner = nullptr;
    TSkGrid::OnPrintLines = [&](QWidget *to, const QStringList &lines, const QFont &) {
        owner = to;
        printed = lines;
    };
    stract->RunActionText(QStringLiteral("grid_print*grid"));
    TSkGrid::OnPrintLines = previous;
    EXPECT_EQ(owner, g->parentWidget());
    // Five data columns by two: 1-2, 2-3, 3-4, 4-5, each after column 0.
    EXPECT_EQ(printed.count(QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\">")), 4);
    EXPECT_EQ(printed.count(QStringLiteral("r1c0")), 4);
    EXPECT_EQ(printed.count(QStringLiteral("r1c2")), 2);
    EXPECT_EQ(printed.count(QStringLiteral("     <td bgcolor=\"#102030\">")), 4 * (3 + 2));

    // Through the real print path: no printer, the reader is told.
    ui.messages.clear();
    stract->RunActionText(QStringLiteral("grid_print*grid"));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Принтер не найден.")});
}

}  // namespace
