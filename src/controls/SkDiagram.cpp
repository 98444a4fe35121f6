/*
 * Draws a horizontal bar chart. LoadData parses the lines, raises the shared maximum and adds one
 * TPoloska per bar, stacked from the top by the layout manager. It then fits the diagram's height
 * to the bars. Each bar works out its rectangles from its size, maximum and value in LayoutBar. It
 * does this again on a resize, or when it is painted at a size other than the one last laid out.
 */
#include "controls/SkDiagram.h"

#include "toolkit/Layout.h"

#include <QLocale>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace {

QFont verdana() {
    QFont font(QStringLiteral("Verdana"));
    return font;
}

}  // namespace

TPoloska::TPoloska(QWidget *parent) : QWidget(parent), CaptionFont(verdana()), NumberFont(verdana()) {
    resize(150, 20);
}

void TPoloska::LayoutBar(int width, int height) {
    m_laidOut = QSize(width, height);
    const int b = Border, l = LineHeight;
    // The inner width is divided by the maximum: width 150, border 2 and maximum 100 give 1.46, so
    // a value of 50 ends the bar at pixel 73. A zero maximum gives 0 and no bar.
    PixelsPerUnit = Max != 0 ? (width - 2 * b) / Max : 0;
    const double right = std::nearbyint(PixelsPerUnit * Value);
    // The bar may not reach past what a rectangle holds, whatever the value.
    const int barRight = int(std::clamp(right, -double(QWIDGETSIZE_MAX), double(QWIDGETSIZE_MAX)));
    // Bar and text end above the separator, which takes the bottom LineHeight rows.
    BarRect = QRect(QPoint(b, b), QPoint(barRight - 1, height - b - l - 1));
    TextRect = QRect(QPoint(b + 5, b), QPoint(width - 2 * b - 1, height - b - l - 1));
    LineRect = QRect(QPoint(0, height - l), QPoint(width - 1, height - 1));
}

void TPoloska::layOutIfResized() {
    if (size() != m_laidOut) LayoutBar(width(), height());
}

void TPoloska::resizeEvent(QResizeEvent *event) {
    LayoutBar(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

void TPoloska::paintEvent(QPaintEvent *) {
    layOutIfResized();
    QPainter painter(this);
    painter.fillRect(rect(), Color);
    // A zero value is not filled, and neither is a bar that ends before its left border.
    if (Value != 0 && BarRect.right() >= BarRect.left()) painter.fillRect(BarRect, BarColor);
    painter.fillRect(LineRect, LineColor);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(CaptionFont);
    painter.setPen(CaptionColor);
    painter.drawText(TextRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Caption);
    painter.setFont(NumberFont);
    painter.setPen(NumberColor);
    painter.drawText(TextRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     DiagramNumber(Value, QLocale().decimalPoint().at(0)));
}

TskDiagram::TskDiagram(QWidget *parent) : QWidget(parent), CaptionFont(verdana()), NumberFont(verdana()) {
    resize(300, 200);
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

TskDiagram::~TskDiagram() = default;

void TskDiagram::ClearBars() {
    // A bar deleted elsewhere leaves a null pointer here, and deleting null does nothing.
    for (const QPointer<TPoloska> &bar : m_bars) delete bar.data();
    m_bars.clear();
    MaxValue = 0;
}

void TskDiagram::SetMax(double value) {
    if (value < MaxValue) return;
    MaxValue = value;
    for (const QPointer<TPoloska> &bar : m_bars)
        if (bar) bar->Max = value;
}

void TskDiagram::AddBar(const QString &caption, double value) {
    // The maximum is raised before the bar is built, so the bar starts with the new maximum.
    SetMax(value);
    auto *bar = new TPoloska(this);
    bar->Color = BarBackColor;
    Layout::manage(bar);
    Layout::setHeight(bar, BarHeight);
    bar->Max = MaxValue;
    bar->Value = value;
    bar->Caption = caption;
    bar->BarColor = BarColor;
    bar->LineColor = SeparatorColor;
    bar->CaptionFont = CaptionFont;
    bar->NumberFont = NumberFont;
    bar->CaptionColor = CaptionColor;
    bar->NumberColor = NumberColor;
    bar->LineHeight = Separator;
    bar->Border = Margin;
    // Aligned to the top, each after the ones before: the first line on top.
    Layout::setAlign(bar, alTop);
    bar->show();
    m_bars.append(bar);
    // The bar is laid out again now that its maximum and value are set, because the constructor's
    // resize came before them.
    bar->LayoutBar(bar->width(), bar->height());
    bar->update();
}

void TskDiagram::LoadData(const QStringList &lines) {
    const bool shown = !isHidden();
    // The diagram is hidden while the bars are rebuilt and shown again only if it was shown
    // before.
    hide();
    ClearBars();
    const QList<DiagramBar> data = ParseDiagramLines(lines);
    SetMax(DiagramMaximum(data));
    for (const DiagramBar &bar : data) AddBar(bar.caption, bar.value);
    FitHeight();
    if (shown) show();
}

void TskDiagram::SetBarHeight(int pixels) {
    BarHeight = pixels;
    for (const QPointer<TPoloska> &bar : m_bars)
        if (bar) {
            Layout::setHeight(bar, pixels);
            bar->layOutIfResized();
        }
}

void TskDiagram::FitHeight() {
    // Three bars of 20 pixels make 60; the 64-bit product is capped at the largest widget size.
    Layout::setHeight(this, int(std::min<qint64>(qint64(m_bars.size()) * BarHeight, QWIDGETSIZE_MAX)));
}
