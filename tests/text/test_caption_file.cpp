/*
 * Tests how a picture's caption file is named and read. The name swaps the last component's
 * extension for ".cap", and the caption is that file's first line, found either as a member of the
 * default archive or as a loose file under the program's folder. The fixture builds the archive,
 * writes one loose file and points the process at the temporary folder through ScopedProcessState
 * for the length of each test.
 */
#include "text/CaptionFile.h"

#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include "archive/Archive.h"
#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"
#include "base/PathUtils.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(CaptionFile, NameReplacesTheExtensionOfTheLastComponent) {
    const struct {
        const char *picture;
        const char *expected;
    } cases[] = {
        {"img\\a.gif", "img\\a.cap"},
        {"a.b.JPG", "a.b.cap"},
        {"img.v2\\plan", "img.v2\\plan.cap"},  // a dot in a folder is no extension
        {"img.v2/plan", "img.v2/plan.cap"},
        {"/home/reader/book/p.png", "/home/reader/book/p.cap"},
        {"pic.", "pic.cap"},
        {"noext", "noext.cap"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(CaptionFileName(QString::fromUtf8(c.picture)), QString::fromUtf8(c.expected));
    }
}

class CaptionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names and text are Windows-1251 bytes; plan.cap, the only member with 1 in the third
        // field, is the one the cases call scrambled, and the other three each feed one edge case:
        // no bytes, an empty first line, CR alone.
        const QByteArray archive = ArchiveWriter::build({
            {Cp1251::encode(u"img\\plan.cap"), Cp1251::encode(u"Схема двигателя\r\nвторая строка\r\n"), 1},
            {Cp1251::encode(u"img\\empty.cap"), QByteArray(), 0},
            {Cp1251::encode(u"img\\blank.cap"), QByteArray("\r\nsecond"), 0},
            {Cp1251::encode(u"img\\mac.cap"), QByteArray("first\rsecond"), 0},
        });
        ASSERT_FALSE(archive.isEmpty());
        m_dir.write(QStringLiteral("interface.dat"), archive);
        // Written in mixed case and with LF alone, so the lowercase backslash lookup below shows
        // loose names ignore case as archive members do.
        m_dir.write(QStringLiteral("Loose/Photo.CAP"), Cp1251::encode(u"Фото\nдальше"));
        // Emplaced only once the files exist so the archive can open; the optional lets TearDown
        // end the scope, restoring folder and settings, before the folder is removed.
        m_state.emplace(m_dir.path(), ProcessStateOptions{.archive = m_dir.path() + QStringLiteral("interface.dat")});
        ASSERT_TRUE(m_state->archive().isOpen()) << m_state->archive().lastError().toStdString();
    }
    void TearDown() override { m_state.reset(); }
    TempDir m_dir;
    std::optional<ScopedProcessState> m_state;
};

TEST_F(CaptionFileTest, FirstLineOfTheCaptionFileBesideThePicture) {
    const struct {
        QString picture;
        std::optional<QString> caption;
    } cases[] = {
        {QStringLiteral("img\\plan.gif"), QStringLiteral("Схема двигателя")},   // scrambled member, CR LF
        {QStringLiteral("IMG\\Plan.JPG"), QStringLiteral("Схема двигателя")},   // names ignore case
        {QStringLiteral("loose\\photo.png"), QStringLiteral("Фото")},          // loose file, LF
        {QStringLiteral("img\\mac.bmp"), QStringLiteral("first")},             // CR alone ends a line too
        {QStringLiteral("img\\blank.gif"), QString()},                         // an empty first line is still a line
        {QStringLiteral("img\\empty.gif"), std::nullopt},                      // no lines: caption unchanged
        {QStringLiteral("img\\nocap.gif"), std::nullopt},                      // no caption file
        {GetExeDir() + QStringLiteral("img\\plan.png"), QStringLiteral("Схема двигателя")},  // rooted name
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture.toStdString());
        // A fresh recorder per case, so a message from one picture cannot fail the next case's
        // check.
        RecordingUi ui;
        // Inside the scope GetExeDir() is the temporary folder, so the rooted case resolves to the
        // same archive member as the relative one.
        EXPECT_EQ(ReadPictureCaption(c.picture), c.caption);
        // A picture without a caption is normal: the reader is told nothing.
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
