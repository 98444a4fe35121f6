#pragma once
// TfrmTesaurus: the thesaurus window. Its page, its find field and the
// control that runs "find_tez" all come from "struct_tesaurus.txt"; the class
// gives the window its caption and puts the keyboard in the find field.
// A new window is built for every opening and destroyed when it closes.

#include "interpreter/SkForm.h"
#include "language/HelpAction.h"

#include <QPointer>

class TSkStract;

class TfrmTesaurus : public TSkForm {
    Q_OBJECT
public:
    explicit TfrmTesaurus(QWidget *owner = nullptr);

    // The interpreter built on this window; its "edit_find" gets the focus
    // whenever the window shows.
    QPointer<TSkStract> Stract;

protected:
    void showEvent(QShowEvent *event) override;
};

// The thesaurus interpreter's unknown words: "find_tez" looks the text of
// "edit_find" up in "html_see" (again from the top once the end is passed)
// and says in "label_status" when there is nothing to find or nothing was
// found; any other word is shown as the action's whole text.
void ThesaurusCommand(TSkStract &stract, const RHelpAction &action);
