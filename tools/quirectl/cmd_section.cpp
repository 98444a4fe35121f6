/*
 * The "section" command prints what one section of a structure file in a manual archive would
 * generate, without opening a window. run checks the arguments, opens the archive, parses the
 * structure file and picks a generator from the section's "type" key. htmlGridLines,
 * gridPrintLines and diagramBars each walk the section's keys through a Keys view and read any
 * file a "load" key names through readManualFile. Once openArchiveFor succeeds, each return in run
 * calls CloseArchive first, and a ConversionError raised while keys are applied becomes a message
 * naming file and section, with exit status 1.
 */
#include "CliSupport.h"

#include "archive/Archive.h"
#include "base/TextUtils.h"
#include "base/UiServices.h"
#include "language/StructureFile.h"
#include "text/DiagramData.h"
#include "text/GridHtml.h"
#include "text/ListFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {
// Declared ahead so that kSectionCommand below can name it before its definition.
int run(const QStringList &args);
}  // namespace

const CliCommand kSectionCommand = {
    "section", "what one section's table or diagram generates, without a window",
    "Usage: quirectl section ARCHIVE STRUCT_FILE SECTION\n"
    "\n"
    "Reads the section of the structure file in the manual and prints what its\n"
    "control generates, its keys applied in the order the program applies them:\n"
    "  html_grid  the HTML lines of its table\n"
    "  grid       the lines \"grid_print\" prints (a page of column-group tables)\n"
    "  diagram    its bars as JSON: caption, value, maximum and bar length in\n"
    "             pixels at the section's width\n"
    "Files the keys name are read from the archive or beside it. Errors name the\n"
    "file and the section; the exit status is then 1 (2 for a wrong command line).",
    run};

namespace {

// For example, where("a.txt", "B") gives "a.txt [B]", the form every error message uses.
QString where(const QString &file, const QString &section) { return QStringLiteral("%1 [%2]").arg(file, section); }

// A named file of the manual; a missing one is told (on standard error).
std::optional<QByteArray> readManualFile(const QString &name) { return defaultArchive().loadIfThere(name); }

// Holds a reference, so the StructureFile must outlive the view; run keeps both in one scope.
struct Keys {
    const StructureFile &file;
    QString section;
    // Callers apply keys in this order, so for a setting a later key overrides an earlier one.
    QStringList names() const { return file.keyNames(section); }
    // A missing key reads as an empty string.
    QString value(const QString &key) const { return file.value(section, key, QString()); }
};

QStringList htmlGridLines(const Keys &keys) {
    TGridHtml grid;
    // Each key is lowercased, so matching ignores case, while the value passes unchanged.
    for (const QString &key : keys.names()) ApplyGridHtmlKey(grid, key.toLower(), keys.value(key), readManualFile);
    return grid.BuildHtml();
}

// Only "load" and five settings keys affect the output; any other key is ignored.
QStringList gridPrintLines(const Keys &keys) {
    GridPrintSetup setup;
    QList<QStringList> cells;
    for (const QString &name : keys.names()) {
        const QString key = name.toLower(), value = keys.value(name);
        if (key == QLatin1String("print_column")) setup.PrintColumns = TextToInt(value);
        else if (key == QLatin1String("color_fix")) setup.ColorFix = TextToColor(value);
        else if (key == QLatin1String("color_even")) setup.ColorEven = TextToColor(value);
        else if (key == QLatin1String("color_noteven")) setup.ColorNotEven = TextToColor(value);
        else if (key == QLatin1String("draw_line")) setup.StripeRows = TextToBool(value, false);
        else if (key == QLatin1String("load")) {
            // A file missing from the manual is skipped, and the earlier cells stay.
            if (const std::optional<QByteArray> bytes = readManualFile(value)) {
                TGridHtml table;
                table.LoadTable(*bytes);
                // An empty table leaves the cells of an earlier "load" in place; a non-empty one
                // replaces them all.
                if (table.RowCount() > 0) cells = table.rows();
            }
        }
    }
    return GridPrintLines(cells, setup);
}

// The diagram as its control lays it out: bars made by "load" with the
// maximum of the file, laid out again by "height_line" with the maximum of
// that moment ("max" reaches a bar's length only at its next layout).
QByteArray diagramBars(const Keys &keys) {
    // laidOutMax is the maximum the bar was last laid out with, which can lag behind maxValue.
    struct Bar {
        DiagramBar data;
        double laidOutMax = 0;
    };
    QList<Bar> bars;
    double maxValue = 0;
    int margin = 2;
    int barHeight = 20;
    // Read once, outside the key walk, so where "width" stands in the section does not matter;
    // when absent it is "300".
    const int width = TextToInt(keys.file.value(keys.section, QStringLiteral("width"), QStringLiteral("300")));
    for (const QString &name : keys.names()) {
        const QString key = name.toLower(), value = keys.value(name);
        if (key == QLatin1String("margin")) margin = TextToInt(value);
        else if (key == QLatin1String("max")) maxValue = std::max(maxValue, double(TextToInt(value)));
        else if (key == QLatin1String("height_line")) {
            // Only a new size lays the bars out again.
            const int height = TextToInt(value);
            // With barHeight 20, "height_line=20" changes nothing, while "height_line=24" lays out
            // every bar loaded so far again with the current maxValue.
            if (height != barHeight)
                for (Bar &bar : bars) bar.laidOutMax = maxValue;
            barHeight = height;
        } else if (key == QLatin1String("load")) {
            if (const std::optional<QByteArray> bytes = readManualFile(value)) {
                const QList<DiagramBar> data = ParseDiagramLines(ListFileLines(*bytes));
                // A later "load" drops the earlier bars and resets maxValue to the new data's
                // maximum, discarding any "max" read before it.
                bars.clear();
                maxValue = DiagramMaximum(data);
                for (const DiagramBar &bar : data) bars.append({bar, maxValue});
            }
        }
    }
    QJsonArray out;
    for (const Bar &bar : bars) {
        // Pixels per unit over the width less a margin on each side; a zero maximum gives zero.
        // Example: width 300, margin 2, laidOutMax 50 gives 296 / 50 = 5.92; value 10 gives end 59
        // and barLength 57.
        const double perUnit = bar.laidOutMax != 0 ? (width - 2 * margin) / bar.laidOutMax : 0;
        const double end = std::nearbyint(perUnit * bar.data.value);
        // "max" reports the final maxValue, not the maximum the bar was laid out with.
        out.append(QJsonObject{{"caption", bar.data.caption},
                               {"value", bar.data.value},
                               {"max", maxValue},
                               {"barLength", std::max(0.0, end - margin)}});
    }
    return QJsonDocument(out).toJson(QJsonDocument::Indented);
}

int run(const QStringList &args) {
    // Exactly three arguments are needed; anything else goes to the usage error.
    if (args.size() != 3) return failUsage(kSectionCommand, QStringLiteral("ARCHIVE, STRUCT_FILE and SECTION are required"));
    // A failed open returns 1 without calling CloseArchive.
    if (!openArchiveFor(kSectionCommand, args[0])) return 1;
    const QString &fileName = args[1], &section = args[2];
    const std::optional<QByteArray> bytes = FindPackData(fileName);
    if (!bytes) {
        writeErr(QStringLiteral("quirectl section: %1: no such structure file in the manual").arg(fileName));
        CloseArchive();
        return 1;
    }
    const StructureFile file = StructureFile::parse(*bytes);
    if (!file.hasSection(section)) {
        writeErr(QStringLiteral("quirectl section: %1: no such section").arg(where(fileName, section)));
        CloseArchive();
        return 1;
    }
    // A section with no "type" reads as empty and falls to the error branch below.
    const QString type = file.value(section, QStringLiteral("type"), QString()).toLower();
    const Keys keys{file, section};
    int status = 0;
    try {
        if (type == QLatin1String("html_grid")) writeOut(htmlGridLines(keys).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        else if (type == QLatin1String("grid")) writeOut(gridPrintLines(keys).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        else if (type == QLatin1String("diagram")) writeOutBytes(diagramBars(keys));
        else {
            writeErr(QStringLiteral("quirectl section: %1: a section of type '%2' generates nothing to show here "
                                    "(html_grid, grid and diagram do)")
                         .arg(where(fileName, section), type));
            status = 1;
        }
    } catch (const ConversionError &error) {
        writeErr(QStringLiteral("quirectl section: %1: %2").arg(where(fileName, section), error.message()));
        status = 1;
    }
    CloseArchive();
    return status;
}

}  // namespace
