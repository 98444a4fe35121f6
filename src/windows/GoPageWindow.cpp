/*
 * Builds the go-to-page dialog in code: a message label, a spin box starting at 1, and Ok and
 * cancel buttons that close the form with result 1 or 2. AskPage makes the dialog on its own
 * stack, sets the spin box's range and starting value, runs it modally and turns the result into a
 * page number, or 0 on anything but Ok.
 */
#include "windows/GoPageWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TGoPageForm::TGoPageForm(QWidget *owner) : TSkForm(owner) {
    setWindowTitle(QStringLiteral("Перейти на страницу"));
    SetDialog(true);
    SetSizeable(false);
    EscClose = true;
    QFont bold(QStringLiteral("Tahoma"), 8);
    bold.setBold(true);
    setFont(bold);

    // The client area lays out its page book; the dialog's body is one more child there.
    auto *client = new QWidget(clientArea());
    // The body joins the client area's layout only when it has one; otherwise it stays a plain
    // child.
    if (clientArea()->layout()) clientArea()->layout()->addWidget(client);
    auto *column = new QVBoxLayout(client);
    auto *message = new QLabel(QStringLiteral("Перейти на страницу"), client);
    message->setObjectName(QStringLiteral("lbIMessage"));
    // An unset MessageFont equals a default QFont, so the label then keeps the bold Tahoma set on
    // the form.
    if (MessageFont != QFont()) message->setFont(MessageFont);
    column->addWidget(message);
    auto *group = new QGroupBox(client);
    auto *groupRow = new QHBoxLayout(group);
    PageNum = new QSpinBox(group);
    PageNum->setObjectName(QStringLiteral("PageNum"));
    PageNum->setMinimum(1);
    groupRow->addWidget(PageNum);
    column->addWidget(group);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("Ok"), client);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), client);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { closeWithResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWithResult(mrCancel); });
    resize(231, 138 + 30);
}

int TGoPageForm::AskPage(QWidget *owner, int current, int count) {
    TGoPageForm dialog(owner);
    // A count of 0 still gives the range 1 to 1, so the spin box never has an empty range.
    dialog.PageNum->setMaximum(qMax(1, count));
    dialog.PageNum->setValue(current);
    dialog.PageNum->selectAll();
    dialog.PageNum->setFocus();
    return dialog.ShowModal() == mrOk ? dialog.PageNum->value() : 0;
}
