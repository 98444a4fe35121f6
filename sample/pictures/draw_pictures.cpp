// Draws the sample manual's still pictures and tree icons once; the results
// are committed, so the build never runs this. See sample/README.md.
//
//   g++ -std=c++20 -fPIC draw_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_pictures
//   QT_QPA_PLATFORM=offscreen /tmp/draw_pictures sample/manual/img

#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The size is set in pixels, not points, so each caption measures the same in the image whatever
// the screen reports.
QFont sans(int px, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// The dot marks the part and the line leads to the caption; a point passed to drawText is the
// baseline, so to = (20, 110) puts the text at (23, 114).
void label(QPainter &p, QPointF from, QPointF to, const QString &text) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(from, to);
    p.drawEllipse(from, 2, 2);
    p.setFont(sans(12));
    p.drawText(to + QPointF(3, 4), text);
}

// Side view of the machine with its main parts named.
QImage snowmobile() {
    QImage img(520, 260, QImage::Format_RGB32);
    img.fill(QColor(0xF4, 0xF8, 0xFC));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The white strip from y = 205 to the bottom edge (205 + 55 = 260) is the snow that the ski
    // and the track stand on.
    p.fillRect(0, 205, 520, 55, QColor(0xFF, 0xFF, 0xFF));
    // track
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.setPen(Qt::NoPen);
    // The track spans x 170 to 420 and y 170 to 208, so its middle is y = 189; the loop puts six
    // wheels there, at x = 190, 232, 274, 316, 358 and 400.
    p.drawRoundedRect(QRectF(170, 170, 250, 38), 18, 18);
    p.setBrush(QColor(0x88, 0x88, 0x88));
    for (int x = 190; x <= 400; x += 42)
        p.drawEllipse(QPointF(x, 189), 12, 12);
    // body
    QPainterPath body;
    body.moveTo(80, 165);
    body.lineTo(150, 120);
    body.lineTo(250, 110);
    body.lineTo(300, 130);
    body.lineTo(420, 135);
    body.lineTo(430, 170);
    body.lineTo(90, 175);
    // The outline closes back to (80, 165), under the headlight.
    body.closeSubpath();
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawPath(body);
    // seat and windshield
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawRoundedRect(QRectF(290, 118, 120, 18), 8, 8);
    // An alpha of 200 lets the body show faintly through the windshield.
    p.setBrush(QColor(0x90, 0xC0, 0xE0, 200));
    QPolygonF glass({QPointF(215, 112), QPointF(240, 75), QPointF(255, 78), QPointF(250, 110)});
    p.drawPolygon(glass);
    // ski
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 205), QPointF(170, 205));
    // Arc angles are in sixteenths of a degree: the arc starts at the top of the 30 px circle and
    // sweeps 100° counter-clockwise, which curls the front tip of the ski.
    p.drawArc(QRectF(25, 185, 30, 30), 90 * 16, 100 * 16);
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 4));
    // This strut joins the ski to the body.
    p.drawLine(QPointF(120, 203), QPointF(135, 170));
    // headlight
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xEE, 0x80));
    p.drawEllipse(QPointF(108, 152), 9, 7);

    label(p, QPointF(108, 152), QPointF(20, 110), QStringLiteral("Фара"));
    label(p, QPointF(240, 90), QPointF(200, 40), QStringLiteral("Ветровое стекло"));
    label(p, QPointF(350, 125), QPointF(360, 60), QStringLiteral("Сиденье"));
    label(p, QPointF(300, 200), QPointF(330, 240), QStringLiteral("Гусеница"));
    label(p, QPointF(90, 205), QPointF(60, 240), QStringLiteral("Лыжа"));
    p.setFont(sans(16, true));
    p.setPen(Qt::black);
    // The model name is right-aligned in a box ending 10 px from the right edge.
    p.drawText(QRectF(300, 8, 210, 24), Qt::AlignRight, QStringLiteral("Полярник-М"));
    return img;
}

// The handlebar and its controls, drawn soft like a photograph (JPEG).
QImage dashboard() {
    QImage img(480, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient covers the whole image, so the image needs no fill first.
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(0x50, 0x60, 0x78));
    sky.setColorAt(1, QColor(0x18, 0x1C, 0x24));
    p.fillRect(img.rect(), sky);
    // The handlebar is a 16 px line with round ends; the grips drawn later cover its ends.
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(40, 200, 440, 200);
    p.setPen(Qt::NoPen);
    // The gradient's radius equals the dial's, so the light centre fades to grey exactly at the
    // rim.
    QRadialGradient dial(240, 120, 70);
    dial.setColorAt(0, QColor(0xF0, 0xF0, 0xE8));
    dial.setColorAt(1, QColor(0x70, 0x70, 0x70));
    p.setBrush(dial);
    p.drawEllipse(QPointF(240, 120), 70, 70);
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(QPointF(240, 120), QPointF(285, 80));
    p.setPen(Qt::black);
    p.setFont(sans(13, true));
    p.drawText(QRectF(190, 150, 100, 20), Qt::AlignCenter, QStringLiteral("км/ч"));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.setPen(Qt::NoPen);
    // Both grips are centred on y = 200, the bar's line (180 + 40 / 2).
    p.drawRoundedRect(QRectF(20, 180, 60, 40), 10, 10);
    p.drawRoundedRect(QRectF(400, 180, 60, 40), 10, 10);
    p.setBrush(QColor(0xD0, 0x20, 0x20));
    p.drawEllipse(QPointF(360, 185), 12, 12);
    p.setPen(Qt::white);
    p.setFont(sans(12));
    p.drawText(QRectF(20, 230, 120, 20), QStringLiteral("Тормоз"));
    p.drawText(QRectF(390, 230, 80, 20), QStringLiteral("Газ"));
    p.drawText(QRectF(320, 150, 90, 20), QStringLiteral("Стоп"));
    return img;
}

// The variator as a scheme (BMP): two pulleys and the belt.
QImage variator() {
    // The format is 24-bit with no alpha, which suits the BMP file it is saved as.
    QImage img(360, 200, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0xDD, 0xDD, 0xDD));
    p.drawEllipse(QPointF(90, 100), 40, 40);
    p.drawEllipse(QPointF(270, 100), 65, 65);
    p.setPen(QPen(QColor(0x00, 0x50, 0xA0), 5));
    // The belt lines join the pulleys' top points (100 − 40 = 60 and 100 − 65 = 35), and the next
    // line joins their bottom points.
    p.drawLine(QPointF(90, 60), QPointF(270, 35));
    p.drawLine(QPointF(90, 140), QPointF(270, 165));
    p.setPen(Qt::black);
    p.setFont(sans(12));
    p.drawText(QRectF(40, 160, 110, 20), Qt::AlignCenter, QStringLiteral("Ведущий шкив"));
    p.drawText(QRectF(210, 172, 120, 20), Qt::AlignCenter, QStringLiteral("Ведомый шкив"));
    p.drawText(QRectF(130, 78, 100, 20), Qt::AlignCenter, QStringLiteral("Ремень"));
    return img;
}

// The track tension check (PNG with a caption file).
QImage track() {
    QImage img(400, 180, QImage::Format_ARGB32);
    img.fill(QColor(0xFA, 0xFA, 0xF0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(40, 60);
    path.lineTo(360, 60);
    path.quadTo(390, 95, 360, 130);
    path.lineTo(220, 130);
    // This dip is the track sagging under the weight. A quadratic curve reaches (130 + 2·160 +
    // 130) / 4 = 145 at its middle.
    path.quadTo(200, 160, 180, 130);
    path.lineTo(40, 130);
    path.quadTo(10, 95, 40, 60);
    p.drawPath(path);
    // The dashed marks show the unloaded level and measure the sag downward from it.
    p.setPen(QPen(Qt::red, 2, Qt::DashLine));
    p.drawLine(170, 130, 230, 130);
    p.drawLine(200, 130, 200, 152);
    p.setPen(Qt::black);
    p.setFont(sans(12));
    p.drawText(QRectF(210, 150, 180, 20), QStringLiteral("прогиб 30–35 мм"));
    p.drawText(QRectF(120, 20, 200, 20), Qt::AlignCenter, QStringLiteral("Усилие 10 кг"));
    // The pen is black again here, so the force line runs from the caption down to the track.
    p.drawLine(200, 40, 200, 125);
    return img;
}

// 16 × 16 icons of the contents tree.
QImage icon(QColor fill, QChar letter) {
    QImage img(16, 16, QImage::Format_ARGB32);
    // The fill is transparent, so the corners outside the rounded square stay see-through in the
    // tree.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // darker(160) divides the fill's brightness by 1.6 for the border.
    p.setPen(fill.darker(160));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.setPen(Qt::white);
    p.setFont(sans(10, true));
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
    return img;
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    // The output folder is the first argument, or the current folder when no argument is given.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out + QStringLiteral("/icons"));
    // save picks the format from the file suffix; &= keeps ok false once any save fails.
    bool ok = snowmobile().save(out + QStringLiteral("/snowmobile.png"));
    // JPEG quality 85 keeps the soft gradients without large files.
    ok &= dashboard().save(out + QStringLiteral("/dashboard.jpg"), "JPG", 85);
    ok &= variator().save(out + QStringLiteral("/variator.bmp"));
    ok &= track().save(out + QStringLiteral("/track.png"));
    ok &= icon(QColor(0x20, 0x60, 0xB0), QChar(u'К')).save(out + QStringLiteral("/icons/book.png"));
    ok &= icon(QColor(0x40, 0x90, 0x40), QChar(u'С')).save(out + QStringLiteral("/icons/page.png"));
    ok &= icon(QColor(0x70, 0x70, 0x70), QChar(u'У')).save(out + QStringLiteral("/icons/gear.png"));
    ok &= icon(QColor(0xC0, 0x30, 0x20), QChar(u'!')).save(out + QStringLiteral("/icons/warn.png"));
    // The exit status is 1 if any picture failed to save.
    return ok ? 0 : 1;
}
