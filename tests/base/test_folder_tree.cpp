// Whether a file lies in a folder's tree: by real names, whole folder names
// only, and however the folder is spelled.

#include "base/FolderTree.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(FolderTree, HoldsOnlyRegularFilesUnderTheRealFolder) {
    TempDir dir;
    const QString inside = dir.write(QStringLiteral("book/pages/a.htm"), "a");
    const QString sibling = dir.write(QStringLiteral("bookshelf/a.htm"), "b");
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("book"), dir.path() + QStringLiteral("alias")));
    const QString real = QFileInfo(inside).canonicalFilePath();
    const QString book = dir.path() + QStringLiteral("book");
    const QString manualStyle = QString(book).replace(QLatin1Char('/'), QLatin1Char('\\'));

    struct Case {
        QString file, folder;
        bool held;
    };
    const QList<Case> cases = {
        {inside, book, true},
        {inside, book + QLatin1Char('/'), true},
        {inside, manualStyle + QLatin1Char('\\'), true},
        {inside, dir.path() + QStringLiteral("alias"), true},  // the folder through a link
        {dir.path() + QStringLiteral("alias/pages/a.htm"), book, true},
        {inside, QStringLiteral("/"), true},
        {sibling, book, false},  // a longer name that begins with the folder's
        {book + QStringLiteral("/pages"), book, false},  // a folder is no file
        {book + QStringLiteral("/pages/none.htm"), book, false},
        {inside, dir.path() + QStringLiteral("none"), false},
        {inside, QString(), false},
        {QString(), book, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.file + QStringLiteral(" in ") + c.folder).toStdString());
        const std::optional<QString> found = FileInFolderTree(c.file, c.folder);
        EXPECT_EQ(found.has_value(), c.held);
        if (found) {
            EXPECT_EQ(*found, real);
        }
    }
}

}  // namespace
