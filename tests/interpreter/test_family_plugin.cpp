// A control type plugs into the interpreter from outside it: a family
// registered by the test builds its controls, reads its keys, runs their
// clicks, answers its own word, shows in the lookups, and has its picture
// scaling suspended and resumed around "form_close" and "form_maxi".

#include "interpreter/ActionFixture.h"
#include "interpreter/ControlFamily.h"

#include <QPushButton>

namespace {

// Type word the family claims; the two probe sections in kWindow name it in their type key.
const char *const kProbeType = "scale_probe";

// What the probe family saw, in order.
QStringList &seen() {
    static QStringList log;
    return log;
}

// A distinct QObject subclass (Q_OBJECT, built through the moc include at the end) so qobject_cast
// in setKey and click can tell probes from other controls.
class ScaleProbe : public QPushButton {
    Q_OBJECT
public:
    // Spelled the same as kProbeType, the word typeOf is expected to report for a probe.
    static constexpr QLatin1String TypeWord{"scale_probe"};
    using QPushButton::QPushButton;
    // Raw value of the section's action key, stored by setKey and handed out by click.
    QString Action;
};

void registerProbeFamily() {
    ControlFamily family;
    family.name = QStringLiteral("scale probe");
    family.types = {QString::fromLatin1(kProbeType)};
    // The clicked signal is routed into sk.ControlClick with sk as the context object, so the
    // connection goes away with the interpreter that captured it by reference.
    family.create = [](TSkStract &sk, const QString &, QWidget *container) -> QWidget * {
        auto *probe = new ScaleProbe(container);
        QObject::connect(probe, &QPushButton::clicked, &sk, [&sk, probe] { sk.ControlClick(probe); });
        return probe;
    };
    // Claims only the action key and only on a probe; it returns false for any other key or
    // control.
    family.setKey = [](TSkStract &, QObject *control, const QString &, const QString &key, const QString &value) {
        auto *probe = qobject_cast<ScaleProbe *>(control);
        if (!probe || key != QLatin1String("action")) return false;
        probe->Action = value;
        return true;
    };
    // For first this copies "probe_word*clicked", which reaches the probe_word command below with
    // a1 "clicked".
    family.click = [](TSkStract &, QObject *control, RHelpAction &action) {
        auto *probe = qobject_cast<ScaleProbe *>(control);
        if (!probe) return false;
        action.Text = probe->Action;
        return true;
    };
    // Entries carry objectName, which the second test expects as the lower-case section names
    // "first" and "second".
    family.suspendScale = [](QObject *control) { seen() << QStringLiteral("suspend ") + control->objectName(); };
    family.resumeScale = [](QObject *control) { seen() << QStringLiteral("resume ") + control->objectName(); };
    RegisterControlFamily(family);
    RegisterCommand(QStringLiteral("probe_word"), [](CommandCall &c) { seen() << QStringLiteral("word ") + c.a1; });
}

// Two probes and one plain button: only first has an action, and plain is not of the family, so it
// never shows in the suspend and resume log.
const char *const kWindow = R"([main]
type=form
width=300
height=200

[first]
type=scale_probe
action=probe_word*clicked

[second]
type=scale_probe
top=40

[plain]
type=button
top=80
)";

class FamilyPlugin : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        registerProbeFamily();
        // Cleared before load, so anything the family logged while building the window would make
        // the first test's log differ.
        seen().clear();
        window = load(QStringLiteral("main.txt"), kWindow);
        ASSERT_TRUE(window.sk);
    }
    void TearDown() override {
        window.close();
        ActionTest::TearDown();
    }
    LoadedWindow window;
};

}  // namespace

TEST_F(FamilyPlugin, ATypeRegisteredOutsideTheInterpreterIsBuiltClickedAndLookedUp) {
    TSkStract &sk = *window.sk;
    // No messages means load accepted the family's type and keys without complaint.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    ScaleProbe *first = sk.Get<ScaleProbe>(QStringLiteral("FIRST"));
    ASSERT_NE(first, nullptr);
    // Both probe sections are found as ScaleProbe; the plain button is not counted.
    EXPECT_EQ(sk.Objects.all<ScaleProbe>().size(), 2);
    EXPECT_EQ(TSkStract::typeOf(first), QString::fromLatin1(kProbeType));
    first->click();
    EXPECT_EQ(seen(), QStringList{QStringLiteral("word clicked")});
}

TEST_F(FamilyPlugin, PictureScalingIsSuspendedAroundClosingAndMaximizing) {
    const struct {
        const char *action;
        QStringList expected;
    } cases[] = {
        {"form_maxi",
         {QStringLiteral("suspend first"), QStringLiteral("suspend second"), QStringLiteral("resume first"),
          QStringLiteral("resume second")}},
        {"form_close*1", {QStringLiteral("suspend first"), QStringLiteral("suspend second")}},
        {"form_mini", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        seen().clear();
        window.sk->RunActionText(QString::fromLatin1(c.action));
        EXPECT_EQ(seen(), c.expected);
    }
}

#include "test_family_plugin.moc"
