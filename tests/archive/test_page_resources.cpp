/*
 * Checks how page resources are found and copied out. Names match without regard to case or
 * separator style, either as members of the default archive or as loose files beside the program.
 * Each test uses a small archive built byte by byte, which a ScopedProcessState rooted in a
 * temporary folder opens as the default. ExtractToTemp makes a fresh temporary file on each call,
 * and the fixture records these files and deletes them in TearDown. A missing member still yields
 * an empty file plus one message to the user.
 */
#include "archive/Resources.h"

#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include "archive/Archive.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Member {
    QString name;
    QByteArray bytes;
    bool scrambled;
};

// An archive laid out byte by byte: header, member data, directory.
QByteArray buildArchive(const QList<Member> &members) {
    QByteArray data;
    QByteArray directory;
    // 15 is the 7-byte signature plus the 8-byte directory offset, so the first member's data
    // begins there.
    const qint64 dataStart = 15;
    for (const Member &member : members) {
        // Names are stored as CP1251, one byte per letter, so the length byte counts encoded
        // bytes: "pages\\глава.htm" gives 15.
        const QByteArray name = Cp1251::encode(member.name);
        directory += char(name.size());
        directory += name;
        char number[4];
        qToLittleEndian<quint32>(quint32(member.bytes.size()), number);
        directory.append(number, 4);
        // Offsets count from the start of the file: the first member's text is 19 bytes, so the
        // second member sits at 34.
        qToLittleEndian<quint32>(quint32(dataStart + data.size()), number);
        directory.append(number, 4);
        directory += char(member.scrambled ? 1 : 0);
        // Scrambled members are stored as Unscramble returns them; extraction is then expected to
        // give back the plain text.
        data += member.scrambled ? Unscramble(member.bytes) : member.bytes;
    }
    QByteArray archive("BMA\0\0\0\0", 7);
    char dirPos[8];
    // The directory follows the data, so its offset is 15 plus the total data length.
    qToLittleEndian<qint64>(dataStart + data.size(), dirPos);
    archive.append(dirPos, 8);
    return archive + data + directory;
}

class PageResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QByteArray archive = buildArchive({
            {QStringLiteral("struct_main.txt"), QByteArray("[main]\r\ntype=form\r\n"), false},
            {QStringLiteral("pages\\a.htm"), QByteArray("<p>a</p>"), true},
            {QString::fromUtf8("pages\\глава.htm"), QByteArray("<p>b</p>"), false},
        });
        m_dir.write(QStringLiteral("interface.dat"), archive);
        // The file is mixed case on disk, so that lookups written in lower case exercise the
        // case-blind match.
        m_dir.write(QStringLiteral("loose/Page.HTM"), QByteArray("loose"));
        QDir().mkpath(m_dir.path() + QStringLiteral("folder"));
        // For the test's life this makes m_dir the program folder and interface.dat the default
        // archive.
        m_state.emplace(m_dir.path(), ProcessStateOptions{.archive = m_dir.path() + QStringLiteral("interface.dat")});
        ASSERT_TRUE(m_state->archive().isOpen()) << m_state->archive().lastError().toStdString();
    }
    void TearDown() override {
        m_state.reset();
        for (const QString &file : m_tempFiles) QFile::remove(file);
    }
    QString extract(const QString &member) {
        const QString name = ExtractToTemp(member);
        // Only files that were actually created are recorded for removal in TearDown.
        if (!name.isEmpty()) m_tempFiles << name;
        return name;
    }

    TempDir m_dir;
    std::optional<ScopedProcessState> m_state;
    QStringList m_tempFiles;
};

TEST_F(PageResourcesTest, ResourceExists) {
    const struct {
        QString name;
        bool expected;
    } cases[] = {
        {QStringLiteral("struct_main.txt"), true},
        {QStringLiteral("STRUCT_MAIN.TXT"), true},
        {QStringLiteral("Pages\\A.htm"), true},
        {QStringLiteral("pages/a.htm"), true},
        {QString::fromUtf8("PAGES\\ГЛАВА.HTM"), true},
        // A full name under the archive's folder is a member too.
        {m_dir.path() + QStringLiteral("pages\\a.htm"), true},
        // Loose files beside the program, found without regard to case.
        {QStringLiteral("loose\\page.htm"), true},
        {m_dir.path() + QStringLiteral("loose/Page.HTM"), true},
        {QStringLiteral("pages\\missing.htm"), false},
        {QStringLiteral("folder"), false},  // a folder is no resource
        {QString(), false},
    };
    // RecordingUi collects what would be shown to the user, so the final check proves that lookups
    // show nothing.
    RecordingUi ui;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ResourceExists(c.name), c.expected);
    }
    EXPECT_TRUE(ui.messages.isEmpty());  // asking is silent
}

TEST_F(PageResourcesTest, ExtractToTempCopiesTheMember) {
    RecordingUi ui;
    const struct {
        QString member;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Struct_Main.txt"), QByteArray("[main]\r\ntype=form\r\n")},
        {QStringLiteral("pages\\a.htm"), QByteArray("<p>a</p>")},  // unscrambled
        {QStringLiteral("loose\\page.htm"), QByteArray("loose")},
    };
    QStringList names;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.member.toStdString());
        const QString name = extract(c.member);
        ASSERT_FALSE(name.isEmpty());
        // Temporary copies carry the "BMA" prefix.
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QLatin1String("BMA")));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        names << name;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 3);  // every call makes a file of its own
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(PageResourcesTest, ExtractToTempOfAMissingMemberLeavesAnEmptyFile) {
    RecordingUi ui;
    const QString name = extract(QStringLiteral("nothing.txt"));
    // A missing member still gets a temporary name: the file exists, holds nothing, and exactly
    // one not-found message is shown.
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(QFileInfo(name).isFile());
    EXPECT_EQ(QFileInfo(name).size(), 0);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QString::fromUtf8("Не найден файл")));
}

}  // namespace
