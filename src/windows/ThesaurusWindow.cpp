#include "windows/ThesaurusWindow.h"

#include "base/UiServices.h"
#include "controls/SkInputs.h"
#include "controls/SkLabel.h"
#include "interpreter/SkStract.h"
#include "language/SkCommand.h"
#include "search/SearchTexts.h"
#include "views/SkHtml.h"

namespace {


TSkEditBox *findField(TSkStract &stract) {
    return qobject_cast<TSkEditBox *>(stract.GetComponent(QStringLiteral("edit_find"), QStringLiteral("edit_box")));
}

void focusFindField(TSkStract &stract) {
    if (TSkEditBox *edit = findField(stract)) edit->setFocus(Qt::OtherFocusReason);
}

}  // namespace

TfrmTesaurus::TfrmTesaurus(QWidget *owner) : TSkForm(owner) {
    setWindowTitle(QStringLiteral("Тезаурус"));
}

void TfrmTesaurus::showEvent(QShowEvent *event) {
    TSkForm::showEvent(event);
    if (Stract) focusFindField(*Stract);
}

void ThesaurusCommand(TSkStract &stract, const RHelpAction &action) {
    if (TSkCommand(action.Text).FirstWord() != QLatin1String("find_tez")) {
        uiServices().showMessage(action.Text);
        return;
    }
    TSkLabel *status = stract.Get<TSkLabel>(QStringLiteral("label_status"));
    if (status) status->clear();
    TSkEditBox *edit = findField(stract);
    // The word is looked up as typed: a leading or trailing space is part of it.
    const QString query = edit ? edit->text() : QString();
    if (query.isEmpty()) {
        if (status) status->setText(kEnterText);
    } else if (auto *view = qobject_cast<TSkHtml *>(stract.GetComponent(QStringLiteral("html_see"), QStringLiteral("html")))) {
        if (!view->FindText(query) && status) status->setText(kNotFound);
    }
    // Back to the field, so the reader types on or asks for the next place.
    if (edit) edit->setFocus(Qt::OtherFocusReason);
}
