/*
 * Draws the program's own mouse cursors and maps the cursor names and numbers of structure files
 * onto Qt cursor shapes. The drawn cursors are painted once, into 32 by 32 transparent images, on
 * the first registerCustomCursors or customCursor call, and are kept in a function-static table
 * keyed by their number. cursorFromText tries the names first and then a number. fromNumber looks
 * that number up in the table for 140-144 and in the name table otherwise.
 */
#include "toolkit/Cursors.h"

#include "base/TextUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

QImage blank() {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// sign: 0 none, 1 plus, -1 minus. Black strokes over a white halo, so the
// cursor shows on dark and light pages alike.
QCursor magnifier(int sign) {
    // The lens centre (12, 12) is also the hot spot given to QCursor below, so the click lands in
    // the middle of the lens.
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(12, 12);
    p.setPen(Qt::NoPen);
    // A translucent white disc fills the lens before the outline is stroked, so the sign inside
    // stays readable.
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(centre, 8, 8);
    QPainterPath path;
    path.addEllipse(centre, 8, 8);
    path.moveTo(18, 18);
    path.lineTo(27, 27);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice, 4 px white and then 2 px black, which leaves a 1 px white
    // rim on each side of the black line.
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(27, 27));  // the handle
    if (sign != 0) {
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
        // Every sign gets the horizontal bar from x 8 to 16; only a plus adds the vertical bar,
        // which crosses it at the centre.
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        if (sign > 0)
            p.drawLine(QPointF(12, 8), QPointF(12, 16));
    }
    p.end();
    return QCursor(QPixmap::fromImage(image), 12, 12);
}

// open: fingers spread, ready to take hold; closed: fingers folded, dragging.
QCursor hand(bool open) {
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(9, 14, 14, 12), 4, 4);  // the palm
    if (open) {
        const qreal tops[] = {5, 3, 4, 7};
        for (int i = 0; i < 4; ++i)
            path.addRoundedRect(QRectF(9 + i * 3.5, tops[i], 3.5, 17 - tops[i]), 1.7, 1.7);
        path.addRoundedRect(QRectF(3, 15, 8, 3.5), 1.7, 1.7);  // the thumb, out to the side
    } else {
        for (int i = 0; i < 4; ++i)
            path.addRoundedRect(QRectF(9 + i * 3.5, 10, 3.5, 6), 1.7, 1.7);
        path.addRoundedRect(QRectF(6, 15, 6, 3.5), 1.7, 1.7);
    }
    path.setFillRule(Qt::WindingFill);
    // Winding fill plus simplified merges palm, fingers and thumb into one outline, so the strokes
    // below trace only the hand's edge and not the overlaps inside it.
    const QPainterPath outline = path.simplified();
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.setPen(QPen(Qt::black, 1.2));
    p.drawPath(outline);
    p.end();
    return QCursor(QPixmap::fromImage(image), 16, 16);
}

QHash<int, QCursor> &customTable() {
    static QHash<int, QCursor> table;
    return table;
}

struct Named {
    const char *name;
    int number;
    Qt::CursorShape shape;
};

// The standard cursors by the names and numbers manuals use. crDefault (0)
// is left out on purpose: it means "no cursor of its own".
constexpr Named kNamed[] = {
    {"crNone", -1, Qt::BlankCursor},          {"crArrow", -2, Qt::ArrowCursor},
    {"crCross", -3, Qt::CrossCursor},         {"crIBeam", -4, Qt::IBeamCursor},
    {"crSize", -5, Qt::SizeAllCursor},        {"crSizeNESW", -6, Qt::SizeBDiagCursor},
    {"crSizeNS", -7, Qt::SizeVerCursor},      {"crSizeNWSE", -8, Qt::SizeFDiagCursor},
    {"crSizeWE", -9, Qt::SizeHorCursor},      {"crUpArrow", -10, Qt::UpArrowCursor},
    {"crHourGlass", -11, Qt::WaitCursor},     {"crDrag", -12, Qt::DragCopyCursor},
    {"crNoDrop", -13, Qt::ForbiddenCursor},   {"crHSplit", -14, Qt::SplitHCursor},
    {"crVSplit", -15, Qt::SplitVCursor},      {"crMultiDrag", -16, Qt::DragCopyCursor},
    {"crSQLWait", -17, Qt::WaitCursor},       {"crNo", -18, Qt::ForbiddenCursor},
    {"crAppStart", -19, Qt::BusyCursor},      {"crHelp", -20, Qt::WhatsThisCursor},
    {"crHandPoint", -21, Qt::PointingHandCursor}, {"crSizeAll", -22, Qt::SizeAllCursor},
};

// Numbers 140-144 are tried first, by range. 0 and any number found in neither table give nothing.
std::optional<QCursor> fromNumber(int number) {
    if (number >= crZoom && number <= crHandClosed)
        return customCursor(number);
    for (const Named &n : kNamed)
        if (n.number == number)
            return QCursor(n.shape);
    return std::nullopt;
}

}  // namespace

void registerCustomCursors() {
    QHash<int, QCursor> &table = customTable();
    // A filled table means the cursors were drawn already.
    if (!table.isEmpty())
        return;
    table.insert(crZoom, magnifier(0));
    table.insert(crZoomIn, magnifier(1));
    table.insert(crZoomOut, magnifier(-1));
    table.insert(crHandOpened, hand(true));
    table.insert(crHandClosed, hand(false));
}

QCursor customCursor(int number) {
    registerCustomCursors();
    return customTable().value(number, QCursor(Qt::ArrowCursor));
}

// Names win over numbers and match after trimming, in any case. crDefault is caught first because
// kNamed does not hold it.
std::optional<QCursor> cursorFromText(const QString &text) {
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("crDefault"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    for (const Named &n : kNamed)
        if (word.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return QCursor(n.shape);
    return fromNumber(TextToInt(text));  // throws for anything else
}

void SetBusyCursor(bool busy) {
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Pending events are handled while the hour-glass still shows. The override is restored only
    // when one is set, so an unpaired false does nothing.
    QCoreApplication::processEvents();
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}
