// Printing onto the desktop's default printer. Run by
// scripts/with-private-cups.sh: with a private CUPS server whose default is
// a PDF queue, the page goes through the real print system and the queue's
// PDF is read back; where that server cannot run (QUIRE_NO_CUPS says why),
// the same path runs on the system layer's fake printer into a PDF file,
// and the test says so.

#include "archive/ArchiveWriter.h"
#include "base/SystemUtils.h"
#include "support/FakeSystem.h"
#include "support/PdfTools.h"
#include "support/ProcessState.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "views/HtmlViewer.h"
#include "views/PrintPaths.h"
#include "views/SkHtml.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {


QByteArray longPage() {
    QByteArray page = "<html><head><title>Long</title></head><body>";
    for (int i = 0; i < 400; ++i) page += "<p>printed line " + QByteArray::number(i) + "</p>";
    return page + "</body></html>";
}

// The PDF files in the folder, newest last.
QFileInfoList pdfFiles(const QString &folder) {
    return QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
}

class RealPrinter : public ::testing::Test {
protected:
    void SetUp() override {
        const bool real = qEnvironmentVariableIsSet("CUPS_SERVER") && qEnvironmentVariableIsSet("QUIRE_PRINT_OUT");
        if (!real) {
            // Said on every run, so a machine without the print system is seen.
            std::fprintf(stderr, "NOTE: no private CUPS server (%s): the fake printer runs instead\n",
                         qgetenv("QUIRE_NO_CUPS").constData());
            options.system = &fake;
        }
        options.archive = dir.write(QStringLiteral("interface.dat"),
                                    ArchiveWriter::build({{"pages\\long.htm", longPage()}}));
        state = std::make_unique<ScopedProcessState>(dir.path(), options);
        form = std::make_unique<QWidget>();
        view = new TSkHtml(form.get());
        view->resize(400, 300);
        ASSERT_TRUE(view->LoadFile(QStringLiteral("pages\\long.htm")));
    }
    bool realPrinter() const { return options.system == nullptr; }

    TempDir dir;
    FakeSystem fake{QStringLiteral("office")};
    ProcessStateOptions options;
    std::unique_ptr<ScopedProcessState> state;
    std::unique_ptr<QWidget> form;
    TSkHtml *view = nullptr;
};

TEST_F(RealPrinter, ThePagesChosenReachTheDefaultPrinterAndItsLossIsTold) {
    RecordingUi ui;
    EXPECT_EQ(GetDefaultPrinter(), realPrinter() ? QStringLiteral("PDF") : QStringLiteral("office"));
    EXPECT_FALSE(PrinterMissing(QStringLiteral("Принтер не найден.")));

    // The dialog's answer: pages 2 to 3, on the printer it set up (or, on
    // the fake printer, into a file).
    const QString out = realPrinter() ? qEnvironmentVariable("QUIRE_PRINT_OUT") : dir.path() + QStringLiteral("out");
    QDir().mkpath(out);
    const QFileInfoList before = pdfFiles(out);
    PrintDialogRequest answer;
    answer.pageRange = true;
    answer.fromPage = 2;
    answer.toPage = 3;
    if (!realPrinter()) answer.outputFile = out + QStringLiteral("/printed.pdf");
    ui.printAnswers.append(answer);
    PrintHtml(*view->Viewer);
    ASSERT_EQ(ui.printDialogs.size(), 1);
    EXPECT_GE(ui.printDialogs[0].maxPage, 4);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();

    // The queue writes its file once the job has gone through the filters.
    QString printed;
    const QDeadlineTimer deadline(60000);
    while (printed.isEmpty() && !deadline.hasExpired()) {
        const QFileInfoList now = pdfFiles(out);
        if (now.size() > before.size()) {
            const QFileInfo newest = now.last();
            const qint64 size = newest.size();
            QThread::msleep(300);
            if (size > 0 && QFileInfo(newest.absoluteFilePath()).size() == size) printed = newest.absoluteFilePath();
        } else {
            QThread::msleep(100);
        }
    }
    ASSERT_FALSE(printed.isEmpty()) << "no PDF appeared in " << out.toStdString();
    EXPECT_EQ(pdf::pageCount(printed), 2);
    if (realPrinter()) QFile::remove(printed);

    // The printer goes: the print paths say so and print nothing.
    if (realPrinter()) {
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("PDF")});
        ASSERT_TRUE(lpadmin.waitForFinished(20000));
        ASSERT_EQ(lpadmin.exitCode(), 0) << lpadmin.readAllStandardError().toStdString();
    } else {
        fake.printer.clear();
    }
    EXPECT_TRUE(GetDefaultPrinter().isEmpty()) << GetDefaultPrinter().toStdString();
    EXPECT_TRUE(PrinterMissing(QStringLiteral("Принтер не найден.")));
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Принтер не найден.")});
}

}  // namespace
