// The object types whose controls are still to come: each builds a
// placeholder with the right name, parent and geometry, that says on screen
// and in the state dump what it stands for. Where it sits and the hint it
// shows are all that applies to it.

#include "controls/Logging.h"
#include "controls/Placeholder.h"
#include "interpreter/ControlFamily.h"

void registerPlaceholderFamily() {
    ControlFamily family;
    family.name = QStringLiteral("placeholders");
    family.types = {
        QStringLiteral("flash"), QStringLiteral("media"),     QStringLiteral("image"),
        QStringLiteral("gif"),   QStringLiteral("list_img"),  QStringLiteral("pic"),
    };
    family.containerTypes = {QStringLiteral("flash")};
    family.create = [](TSkStract &, const QString &type, QWidget *container) -> QWidget * {
        qCInfo(lcControls, "The type \"%s\" has no control yet: a placeholder stands in", qUtf8Printable(type));
        return new TSkPlaceholder(type, container);
    };
    family.setKey = [](TSkStract &, QObject *control, const QString &, const QString &key, const QString &value) {
        auto *widget = qobject_cast<QWidget *>(control);
        if (!widget || key != QLatin1String("hint")) return false;
        widget->setToolTip(value);
        return true;
    };
    family.dump = [](const QObject *control, QJsonObject &json) {
        if (!qobject_cast<const TSkPlaceholder *>(control)) return false;
        json["notBuiltYet"] = true;
        return true;
    };
    RegisterControlFamily(family);
}
