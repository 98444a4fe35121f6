// The "diagram" object type: a bar chart from a data file.

#include "archive/Archive.h"
#include "archive/ResourceProvider.h"
#include "base/TextUtils.h"
#include "controls/SkDiagram.h"
#include "interpreter/ControlFamily.h"
#include "interpreter/SkStract.h"
#include "text/ListFile.h"

#include <QJsonArray>

namespace {

// Applies one structure-file key to a diagram and returns true when the key is one of the
// diagram's own; any other key returns false and leaves the diagram unchanged. The "font_caption"
// and "font_number" keys start from the current font and also write the colour the font text
// names.
bool setDiagramKey(TSkStract &sk, TskDiagram *diagram, const QString &key, const QString &value) {
    if (key == QLatin1String("hint")) diagram->setToolTip(value);
    else if (key == QLatin1String("height_line")) diagram->SetBarHeight(TextToInt(value));
    else if (key == QLatin1String("max")) diagram->SetMax(TextToInt(value));
    else if (key == QLatin1String("font_caption"))
        diagram->CaptionFont = TSkStract::ParseFont(diagram->CaptionFont, value, &diagram->CaptionColor);
    else if (key == QLatin1String("font_number"))
        diagram->NumberFont = TSkStract::ParseFont(diagram->NumberFont, value, &diagram->NumberColor);
    else if (key == QLatin1String("color_polosa")) diagram->BarColor = TextToColor(value);
    else if (key == QLatin1String("color_separat")) diagram->SeparatorColor = TextToColor(value);
    else if (key == QLatin1String("separate")) diagram->Separator = TextToInt(value);
    else if (key == QLatin1String("margin")) diagram->Margin = TextToInt(value);
    else if (key == QLatin1String("load")) {
        // The data comes from the manual (its archive or its own folder),
        // like every file a manual names; a missing one is told and the
        // bars stay as they were.
        if (const std::optional<QByteArray> bytes = resourcesOrDefault(sk.Resources).loadIfThere(value))
            diagram->LoadData(ListFileLines(*bytes));
    } else
        return false;
    // Reached by every recognised key, including a "load" whose file was not found, so a missing
    // data file still counts as a handled key.
    return true;
}

// Writes each live bar's caption, numbers and on-screen geometry, then the diagram's own maximum
// and bar height, into the state dump object.
void dumpDiagram(const TskDiagram *diagram, QJsonObject &json) {
    QJsonArray bars;
    for (const QPointer<TPoloska> &bar : diagram->bars()) {
        // A bar whose widget has been destroyed leaves a null QPointer in the list and is skipped,
        // so the dump never reads a deleted bar.
        if (!bar) continue;
        // Brings the bar's BarRect and geometry up to date before they are read, so the dump shows
        // the layout for the bar's current size.
        bar->layOutIfResized();
        // barLength is clamped at zero: a BarRect width of -3 is written as 0.
        bars.append(QJsonObject{
            {QStringLiteral("caption"), bar->Caption},
            {QStringLiteral("value"), bar->Value},
            {QStringLiteral("max"), bar->Max},
            {QStringLiteral("barLength"), std::max(0, bar->BarRect.width())},
            {QStringLiteral("geometry"), QJsonObject{{QStringLiteral("x"), bar->x()},
                                                     {QStringLiteral("y"), bar->y()},
                                                     {QStringLiteral("width"), bar->width()},
                                                     {QStringLiteral("height"), bar->height()}}},
        });
    }
    json[QStringLiteral("bars")] = bars;
    json[QStringLiteral("maxValue")] = diagram->MaxValue;
    json[QStringLiteral("barHeight")] = diagram->BarHeight;
}

}  // namespace

// Registers the single type word "diagram"; create ignores the type, as no other word reaches this
// family.
void registerDiagramFamily() {
    ControlFamily family;
    family.name = QStringLiteral("diagram");
    family.types = {QStringLiteral("diagram")};
    family.create = [](TSkStract &, const QString &, QWidget *container) -> QWidget * {
        return new TskDiagram(container);
    };
    family.setKey = [](TSkStract &sk, QObject *control, const QString &, const QString &key, const QString &value) {
        auto *diagram = qobject_cast<TskDiagram *>(control);
        // A control that is not a TskDiagram reports the key as not handled rather than failing.
        return diagram && setDiagramKey(sk, diagram, key, value);
    };
    family.dump = [](const QObject *control, QJsonObject &json) {
        const auto *diagram = qobject_cast<const TskDiagram *>(control);
        // Returning false tells the caller this family has nothing to dump for the control.
        if (!diagram) return false;
        dumpDiagram(diagram, json);
        return true;
    };
    RegisterControlFamily(family);
}
