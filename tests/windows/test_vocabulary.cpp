// The words the core layers list for reading a manual without building it
// agree with what the program built from every family and window takes.

#include "base/TextUtils.h"
#include "interpreter/ActionFixture.h"
#include "interpreter/CommandWords.h"
#include "interpreter/ControlFamily.h"
#include "language/Vocabulary.h"

#include <QSet>

namespace {

// A value of the kind that converts, so that a family taking the key says so.
QString valueOf(const QString &type, const QString &key) {
    const KeyRule rule = keyRule(type, key).value_or(KeyRule{});
    switch (rule.kind) {
    case KeyKind::Int:
    case KeyKind::Size: return QStringLiteral("1");
    case KeyKind::Color: return QStringLiteral("#102030");
    case KeyKind::Font: return QStringLiteral("Sans*9");
    case KeyKind::Anchor: return QStringLiteral("1 1 * *");
    default: return QStringLiteral("nil");
    }
}

class Vocabulary : public ActionTest {};

TEST_F(Vocabulary, TheTypeWordsAreThoseTheFamiliesBuildAndTheLoadersOwn) {
    QSet<QString> built{QStringLiteral("form"), QStringLiteral("hot_key"), QStringLiteral("none")};
    for (const ControlFamily &family : controlFamilies())
        for (const QString &type : family.types) built.insert(type);
    const QStringList &listed = structureTypeWords();
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), built);
}

TEST_F(Vocabulary, EachFamilyTakesTheKeysListedForItsTypesAndNoOthersListed) {
    LoadedWindow window = load(QStringLiteral("struct_probe.txt"), "[main]\ntype=form\n");
    TSkStract &sk = *window.sk;
    sk.ReportErrors = false;  // keys naming objects name none here
    QSet<QString> allKeys;
    for (const QString &type : structureTypeWords())
        for (const QString &key : ownKeysOfType(type)) allKeys.insert(key);

    for (const ControlFamily &family : controlFamilies()) {
        // Pop-up menus read their sections as a whole when built.
        if (!family.placed) continue;
        for (const QString &type : family.types) {
            SCOPED_TRACE(type.toStdString());
            QWidget *control = family.create(sk, type, window.form->page(sk.PageIndex));
            ASSERT_NE(control, nullptr);
            const QStringList own = ownKeysOfType(type);
            for (const QString &key : allKeys) {
                bool taken = false;
                try {
                    taken = (family.commonKey && family.commonKey(control, key, valueOf(type, key))) ||
                            (family.setKey && family.setKey(sk, control, type, key, valueOf(type, key)));
                } catch (const ConversionError &error) {
                    ADD_FAILURE() << key.toStdString() << ": " << error.message().toStdString();
                }
                if (own.contains(key)) {
                    EXPECT_TRUE(taken) << "listed, not taken: " << key.toStdString();
                } else if (!typeTakesAnyKey(type)) {
                    EXPECT_FALSE(taken) << "taken, not listed: " << key.toStdString();
                }
            }
            delete control;
        }
    }
}

TEST_F(Vocabulary, TheRegisteredActionWordsAreExactlyThoseListed) {
    QStringList listed = registeredActionWords();
    listed.sort();
    EXPECT_EQ(registeredCommandWords(), listed);
    // A window's own words reach it only because no family registered them.
    for (const QString &word : windowActionWords()) EXPECT_FALSE(registeredCommandWords().contains(word)) << word.toStdString();
}

}  // namespace
