/*
 * Checks the path helpers that turn names written for a drive-letter, backslash system into native
 * paths. They cover drive and root detection, trailing separators, parent folders, full paths
 * under the program folder, and resolving relative steps against a base. They also cover
 * case-blind lookup of existing files and making unique temporary files. ScopedProcessState pins
 * the program folder where results depend on it, and CaseBlindFiles lays out files in a temporary
 * folder for the lookups.
 */
#include "base/PathUtils.h"

#include "support/ProcessState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

TEST(PathUtils, HasDriveAcceptsLettersAndNativeRoots) {
    EXPECT_TRUE(HasDrive("C:\\a"));
    EXPECT_TRUE(HasDrive("d:"));
    EXPECT_TRUE(HasDrive("/home/x"));
    EXPECT_FALSE(HasDrive("a\\b"));
    // A lone leading backslash names no drive, so it does not count.
    EXPECT_FALSE(HasDrive("\\a"));
    EXPECT_FALSE(HasDrive(""));
}

TEST(PathUtils, BackslashAddAndRemove) {
    struct Case { QString in, added, removed; };
    const std::vector<Case> cases = {
        {"", "", ""},
        {"C:\\x", "C:\\x\\", "C:\\x"},
        {"C:\\x\\", "C:\\x\\", "C:\\x"},
        {"/home/x/", "/home/x/", "/home/x"},
        {"\\", "\\", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AddBackslash(c.in), c.added) << c.in.toStdString();
        EXPECT_EQ(RemoveBackslash(c.in), c.removed) << c.in.toStdString();
    }
}

TEST(PathUtils, ParentFolderStopsAtRoot) {
    struct Case { QString in, parent; };
    // Roots and a bare drive are their own parent, a trailing separator is ignored, and a single
    // relative name has an empty parent.
    const std::vector<Case> cases = {
        {"C:\\x\\y", "C:\\x"},
        {"C:\\x", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:", "C:"},
        {"C:\\x\\y\\", "C:\\x"},
        {"/home/x", "/home"},
        {"/home", "/"},
        {"/", "/"},
        {"pages\\a", "pages"},
        {"pages", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(ParentFolder(c.in), c.parent) << c.in.toStdString();
}

TEST(PathUtils, MakeFullPathPutsRelativeNamesUnderProgramFolder) {
    // Pins the program folder, so relative names and names starting with one backslash resolve
    // under it; separators after the folder stay as written.
    const ScopedProcessState state(QStringLiteral("/opt/quire/"));
    struct Case { QString in, out; };
    const std::vector<Case> cases = {
        {"", ""},
        {"C:\\a", "C:\\a"},
        {"\\a", "/opt/quire/a"},
        {"a", "/opt/quire/a"},
        {"data\\x.txt", "/opt/quire/data\\x.txt"},
        {"/srv/book/interface.dat", "/srv/book/interface.dat"},
    };
    for (const Case &c : cases) EXPECT_EQ(MakeFullPath(c.in), c.out) << c.in.toStdString();
}

TEST(PathUtils, ResolvePathClimbsSteps) {
    struct Case { QString path, base, out; };
    const std::vector<Case> cases = {
        {"..\\..\\b.htm", "C:\\x\\y\\z\\", "C:\\x\\b.htm"},
        {"..\\..\\..\\..\\b.htm", "C:\\x\\", "C:\\b.htm"},
        {"D:\\a.htm", "C:\\x\\", "D:\\a.htm"},
        {"p/q.gif", "C:\\x", "C:\\x\\p\\q.gif"},
        {"..\\img\\a.gif", "C:\\x\\pages", "C:\\x\\img\\a.gif"},
        {"", "C:\\x\\", ""},
        // Steps after a folder of the path cancel that folder, not the base's.
        {"a\\..\\b.htm", "C:\\x\\", "C:\\x\\b.htm"},
        {"a\\b\\..\\..\\..\\c.htm", "C:\\x\\y\\", "C:\\x\\c.htm"},
        // A leading separator does not double at the seam.
        {"\\a.htm", "C:\\x\\", "C:\\x\\a.htm"},
        {"sub\\", "C:\\x\\", "C:\\x\\sub\\"},
        {"..\\", "C:\\x\\y\\", "C:\\x\\"},
        {"a..\\b", "C:\\x\\", "C:\\x\\a..\\b"},   // "a.." is a name, not a step
        // Native bases.
        {"..\\..\\img\\a.gif", "/srv/book/pages/ru/", "/srv/book/img\\a.gif"},
        {"..\\..\\..\\a.gif", "/srv/", "/a.gif"},
        {"../a.gif", "/", "/a.gif"},
        {"/srv/a.htm", "C:\\x\\", "/srv/a.htm"},
        // A relative base climbs into the current folder.
        {"..\\a.htm", "pages", "a.htm"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolvePath(c.path, c.base), c.out) << c.path.toStdString() << " against " << c.base.toStdString();
}

TEST(PathUtils, ResolvePathEmptyBaseIsProgramFolder) {
    // An empty base stands for the program folder, so one step up from /opt/quire/bin/ reaches
    // /opt/quire/.
    const ScopedProcessState state(QStringLiteral("/opt/quire/bin/"));
    EXPECT_EQ(ResolvePath("..\\share\\a.dat", ""), "/opt/quire/share\\a.dat");
}

// Files laid out in lower case, looked up as a manual written on a
// case-blind system names them.
class CaseBlindFiles : public ::testing::Test {
protected:
    TempDir dir;
    // Lower-case img and mixed-case Pages/Глава.htm on disk, to be looked up under other
    // spellings.
    void SetUp() override {
        dir.write("img/pic.gif", "GIF89a");
        dir.write("Pages/Глава.htm", "<html>");
    }
};

TEST_F(CaseBlindFiles, ToNativePathFindsComponentsWithoutRegardToCase) {
    struct Case { QString written, found; };
    // Each component is matched against the disk without regard to case. Once a component is
    // missing, it and all that follow are left as written, though separators still become native.
    const std::vector<Case> cases = {
        {"IMG\\Pic.GIF", "img/pic.gif"},
        {"img/pic.gif", "img/pic.gif"},
        {"pages\\ГЛАВА.HTM", "Pages/Глава.htm"},
        {"IMG\\missing.gif", "img/missing.gif"},       // found folder, missing file stays as written
        {"NOPE\\Pic.GIF", "NOPE/Pic.GIF"},              // nothing after a missing folder is changed
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toNativePath(dir.path() + c.written), dir.path() + c.found) << c.written.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(toNativePath(dir.path() + "IMG\\PIC.gif")));
}

TEST_F(CaseBlindFiles, TrueFileNameAndLongPath) {
    // GetTrueFileName gives the last component as spelled on disk, or as written when nothing
    // matches.
    EXPECT_EQ(GetTrueFileName(dir.path() + "IMG\\PIC.GIF"), "pic.gif");
    EXPECT_EQ(GetTrueFileName(dir.path() + "img\\none.gif"), "none.gif");
    EXPECT_EQ(GetTrueFileName(dir.path() + "PAGES"), "Pages");
    // GetLongPath also drops the x\.. step, fixes the case and keeps a trailing separator.
    EXPECT_EQ(GetLongPath(dir.path() + "IMG\\x\\..\\PIC.GIF"), dir.path() + "img/pic.gif");
    EXPECT_EQ(GetLongPath(dir.path() + "PAGES\\"), dir.path() + "Pages/");

    // The current folder is switched so that a relative name resolves against dir, then put back
    // afterwards.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_EQ(GetLongPath("img\\PIC.GIF"), dir.path() + "img/pic.gif");
    QDir::setCurrent(previous);
}

TEST_F(CaseBlindFiles, MakeTempFileCreatesUniqueEmptyFiles) {
    // The folder is given in the wrong case, with and without a trailing separator. Both files
    // must land in the real img folder, empty, uniquely named and prefixed "BMA".
    const QString first = MakeTempFile(dir.path() + "IMG\\", "BMA");
    const QString second = MakeTempFile(dir.path() + "img", "BMA");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    for (const QString &name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile()) << name.toStdString();
        EXPECT_EQ(info.size(), 0);
        EXPECT_TRUE(info.fileName().startsWith("BMA")) << name.toStdString();
        EXPECT_EQ(info.absolutePath() + "/", dir.path() + "img/");
    }
    // A folder that does not exist gives an empty name instead of a file somewhere else.
    EXPECT_TRUE(MakeTempFile(dir.path() + "no/such/folder", "BMA").isEmpty());
}

TEST(PathUtils, SystemFoldersEndWithSeparator) {
    // Program, temporary and system folders must exist and end with a separator, so callers can
    // append file names directly.
    for (const QString &folder : {GetExeDir(), GetTempDir(), GetWindowsDir()}) {
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_TRUE(IsPathSeparator(folder.back())) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
}

}  // namespace
