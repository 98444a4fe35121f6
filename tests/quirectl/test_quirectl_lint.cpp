// quirectl lint: each broken manual gives exactly its finding lines, the
// sample gives only its deliberate one, and the exit status follows the
// worst finding.

#include "archive/ArchiveWriter.h"
#include "base/Cp1251.h"
#include "quirectl/QuirectlRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// One fixture manual and what lint must answer for it. In the table, a case with no findings
// expects status 0, one with only warnings expects 1, and one with any error expects 2.
struct LintCase {
    const char *name;
    // Names use the manual's backslash between folder and file, as in lists\a.lst. writeFolder
    // turns it into a real subfolder and writes the text as CP1251.
    QList<QPair<QString, QString>> files;  // name in the manual, text
    QStringList findings;                  // the lines lint writes, in order
    int exitCode;
};

// A window to hang objects on; its lines come first in every fixture.
const QString kForm = QStringLiteral("[main]\ntype=form\n");

QString withForm(const QString &sections) { return kForm + sections; }

// The list is built anew on each call. Both fixture tests walk the same list, so a folder and its
// packed archive are checked against identical expectations. Every case's main file is
// struct_main.txt, the name most findings start with.
QList<LintCase> lintCases() {
    const QString mainFile = QStringLiteral("struct_main.txt");
    return {
        {"clean",
         {{mainFile, withForm("[b]\ntype=button\naction=form_close//click_but*b\nfont=Arial*10*#FF0000*b\n"
                          "anchor=1 * 2 *\n")},
          {QStringLiteral("lists\\a.lst"), QStringLiteral("one;1\n")}},
         {},
         0},
        {"unknown type and no type",
         {{mainFile, withForm("[x]\ntype=gizmo\n[y]\ncaption=z\n")}},
         {"struct_main.txt:4: error: unknown object type 'gizmo'", "struct_main.txt:5: error: section 'y' gives no type"},
         2},
        {"key of no table, stray lines, repeats",
         {{mainFile, withForm("[b]\ntype=button\ncolour=1\njust words\ncaption=a\ncaption=b\n[B]\nhint=c\n")}},
         {"struct_main.txt:6: warning: the line names no key and is ignored",
          "struct_main.txt:8: warning: key 'caption' written again (first at line 7): the first value counts",
          "struct_main.txt:9: warning: section 'B' written again (first at line 3): its keys join the first",
          "struct_main.txt:5: warning: key 'colour' is no key of type 'button' and is ignored"},
         1},
        {"masters never built",
         {{mainFile, withForm("[a]\ntype=panel\nmaster=c\n[c]\ntype=panel\nmaster=a\n[l]\ntype=label\n"
                          "[d]\ntype=button\nmaster=l\n[e]\ntype=button\nmaster=nowhere\n")}},
         {"struct_main.txt:5: error: object 'a' is never built: its master 'c' is never built",
          "struct_main.txt:8: error: object 'c' is never built: its master 'a' is never built",
          "struct_main.txt:13: error: object 'd' is never built: its master 'l' is a label, which holds no objects",
          "struct_main.txt:16: error: object 'e' is never built: its master 'nowhere' names no section"},
         2},
        {"names that are no identifiers",
         {{mainFile, withForm("[2b]\ntype=button\n[a b]\ntype=label\n")}},
         {"struct_main.txt:3: error: object name '2b' is not an identifier",
          "struct_main.txt:5: error: object name 'a b' is not an identifier"},
         2},
        {"values that do not convert",
         {{mainFile, withForm("[b]\ntype=button\nwidth=wide\nfont=Arial*big\nanchor=1 2 3\n[t]\ntype=tree\n"
                          "color=#GG0000\n[p]\ntype=parent_panel\nwidth=50%\nheight=half%\n")}},
         {"struct_main.txt:5: error: key 'width': 'wide' is not a valid integer value",
          "struct_main.txt:6: error: key 'font': 'big' is not a valid integer value",
          "struct_main.txt:7: error: key 'anchor': '' is not a valid integer value",
          "struct_main.txt:10: error: key 'color': '#GG0000' is not a valid integer value",
          "struct_main.txt:14: error: key 'height': 'half' is not a valid integer value"},
         2},
        {"objects named by keys and actions",
         {{mainFile, withForm("[s]\ntype=sp_button\nmenu=nomenu\naction=click_but*ghost//panel_show_or_hide*s\n"
                          "[l]\ntype=label\nhtml_title=s\n")}},
         {"struct_main.txt:5: error: no pop_menu named 'nomenu'", "struct_main.txt:6: error: no button named 'ghost'",
          "struct_main.txt:6: error: 's' is a sp_button, not a panel",
          "struct_main.txt:9: error: 's' is a sp_button, not a html"},
         2},
        {"files named by load keys, actions and the tree",
         {{mainFile, withForm("[h]\ntype=html\nload=pages\\none.htm\naction=html_load*h*pages\\a.htm//html_load*h*gone.htm\n"
                          "[t]\ntype=tree\nload=tree.txt\n[c]\ntype=combo_box\nload=lists\\a.lst\n")},
          {QStringLiteral("pages\\a.htm"), QStringLiteral("<p>a</p>")},
          {QStringLiteral("lists\\a.lst"), QStringLiteral("one;1\n")},
          {QStringLiteral("tree.txt"), QStringLiteral("A;pages\\a.htm#top\n\tB;pages\\b.htm\n\tC;$html_go_top*h\n")}},
         {"struct_main.txt:5: error: file 'pages\\none.htm' is missing",
          "struct_main.txt:6: error: file 'gone.htm' is missing", "tree.txt:2: error: file 'pages\\b.htm' is missing"},
         2},
        {"action words and hot keys",
         {{mainFile, withForm("[b]\ntype=button\naction=fly_away*1//form_close\n[keys]\ntype=hot_key\nk1=Ctrl+Nope*nil\n"
                          "k2=F2*warp\n[m]\ntype=pop_menu\ncaption=a;b\naction=nil;nil\nkey=Ctrl+A;Shift+Huh\n")}},
         {"struct_main.txt:5: error: unknown action word 'fly_away'", "struct_main.txt:8: error: hot key 'Ctrl+Nope' names no key",
          "struct_main.txt:9: error: unknown action word 'warp'", "struct_main.txt:14: error: hot key 'Shift+Huh' names no key"},
         2},
        {"structure files opened by actions",
         {{mainFile, withForm("[b]\ntype=button\naction=form_show*dialog.txt\n[c]\ntype=button\naction=form_show*lost.txt\n")},
          {QStringLiteral("dialog.txt"), QStringLiteral("[w]\ntype=form\n[x]\ntype=gizmo\n")}},
         {"struct_main.txt:8: error: file 'lost.txt' is missing", "dialog.txt:4: error: unknown object type 'gizmo'"},
         2},
        {"pages of the search list",
         {{mainFile, kForm},
          {QStringLiteral("file.ind"), QStringLiteral("pages\\a.htm#:#A\n\npages\\gone.htm#:#Gone\npages\\gone.htm#:#Again\n")},
          {QStringLiteral("pages\\a.htm"), QStringLiteral("<p>a</p>")}},
         {"file.ind:3: warning: page 'pages\\gone.htm' is missing"},
         1},
    };
}

// The fixture as a folder of loose files ("\" in a name is a subfolder).
QString writeFolder(const TempDir &dir, const LintCase &lintCase) {
    // Each name's backslashes become '/', so lists\a.lst lands in manual/lists/a.lst. The text is
    // written as CP1251 bytes.
    for (const auto &[name, text] : lintCase.files)
        dir.write(QStringLiteral("manual/") + QString(name).replace(u'\\', u'/'), Cp1251::encode(text));
    return dir.path() + QStringLiteral("manual");
}

// What lint should write: the lines, each ended by a line break.
std::string expected(const QStringList &findings) {
    // An empty list gives an empty string, not a lone line break. Otherwise the lines are joined
    // and the last one is ended too, so {"a", "b"} gives "a\nb\n". Comparing std::string lets
    // gtest print both sides on failure.
    return findings.isEmpty() ? std::string() : (findings.join(u'\n') + u'\n').toStdString();
}

TEST(QuirectlLint, EachBrokenFolderGivesItsFindings) {
    for (const LintCase &lintCase : lintCases()) {
        // Failures carry the case name, since all cases run inside one test.
        SCOPED_TRACE(lintCase.name);
        // Each case gets its own TempDir, so the files of one fixture never reach another case's
        // lint.
        TempDir dir;
        const CliRun run = quirectl({QStringLiteral("lint"), writeFolder(dir, lintCase)});
        // The whole output must match, so an extra, missing or reordered line fails the case.
        EXPECT_EQ(run.text().toStdString(), expected(lintCase.findings));
        // Standard error is shown on a wrong status, to tell a crash or usage error from a lint
        // result.
        EXPECT_EQ(run.exitCode, lintCase.exitCode) << run.err.toStdString();
    }
}

TEST(QuirectlLint, AnArchiveIsReadLikeItsFolder) {
    // Packed, the same manuals give the same lines: members are found as the
    // viewer finds them.
    for (const LintCase &lintCase : lintCases()) {
        SCOPED_TRACE(lintCase.name);
        TempDir dir;
        const QString folder = writeFolder(dir, lintCase);
        const QString archive = dir.path() + QStringLiteral("book.dat");
        // Packing must succeed first. ASSERT returns from the whole test, so a pack failure skips
        // the remaining cases.
        ASSERT_EQ(quirectl({QStringLiteral("pack"), folder, QStringLiteral("-o"), archive}).exitCode, 0);
        // The archive path replaces the folder; the expected lines, file names included, stay the
        // same.
        const CliRun run = quirectl({QStringLiteral("lint"), archive});
        EXPECT_EQ(run.text().toStdString(), expected(lintCase.findings));
        EXPECT_EQ(run.exitCode, lintCase.exitCode) << run.err.toStdString();
    }
}

TEST(QuirectlLint, TheSampleGivesOnlyItsDeliberateMissingPage) {
    // sample/README.md: file.ind names a page that does not exist, to show
    // how the search skips it.
    const CliRun run = quirectl({QStringLiteral("lint"), QStringLiteral(QUIRE_SOURCE_DIR "/sample/manual")});
    // The exact text is compared, so any new finding in the sample, or a change in its file.ind,
    // fails here.
    EXPECT_EQ(run.text().toStdString(), "file.ind:52: warning: page 'pages\\old_routes.htm' is missing\n");
    // One warning and no error gives status 1.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
}

TEST(QuirectlLint, AManualThatCannotBeReadIsNamedWithStatus2) {
    TempDir dir;
    // Two unreadable inputs: a path with no file, and a file whose bytes are not an archive.
    const QString missing = dir.path() + QStringLiteral("absent.dat");
    // dir.write returns the path of the file it wrote.
    const QString broken = dir.write(QStringLiteral("broken.dat"), QByteArray("not an archive at all"));
    for (const QString &path : {missing, broken}) {
        SCOPED_TRACE(path.toStdString());
        const CliRun run = quirectl({QStringLiteral("lint"), path});
        EXPECT_EQ(run.exitCode, 2);
        // Nothing goes to standard output, and the message on standard error names the path given.
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(path)) << run.err.toStdString();
    }
    // lint with no manual at all is refused with the same status 2.
    const CliRun usage = quirectl({QStringLiteral("lint")});
    EXPECT_EQ(usage.exitCode, 2);
}

}  // namespace
