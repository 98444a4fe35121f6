#pragma once
// The input controls a manual's windows are built from: edit boxes, combo
// boxes, check boxes, radio buttons, spin edits, track bars, progress bars
// and list boxes. Each is a thin layer over a Qt control that adds what the
// structure files ask of it: an action text, items with hidden values read
// from list files, a digits-only mode with minimum links, value limits, and
// the controls a check box switches on and off.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

class TSkEditBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"edit_box"};
    explicit TSkEditBox(QWidget *parent = nullptr);

    QString Action;                // run by Enter
    QPointer<TSkEditBox> MinLink;  // the box whose minimum this box's number sets
    int MinValue = 0;
    bool OnlyNumber = false;

    // The text as a number while OnlyNumber is on (0 for an empty text or
    // one that is no 32-bit number); 0 otherwise.
    int GetNumber() const;
    // With OnlyNumber only: shows the number and passes it on as the linked
    // box's minimum.
    void SetNumber(int number);
    // A new minimum; a smaller number is raised to it.
    void SetMin(int minimum);
    void PushMin();
    // Links only a box that takes numbers; anything else unlinks.
    void SetMinLink(TSkEditBox *box);
    void SetOnlyNumber(bool on);
    // Whether a typed character may go into the box: while OnlyNumber is on,
    // only digits (and control keys such as Backspace, which type no character).
    bool FilterKey(const QString &typed) const;
    // After a key: a number below the minimum is put back to the minimum,
    // otherwise it is passed on down the link.
    void KeyUpMin();

signals:
    // Every key pressed, before the box handles it. Enter and Return arrive
    // as 13, as the action engine counts keys; other keys as Qt key codes
    // (the space bar, digits and letters coincide with those codes).
    void keyDown(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

class ResourceProvider;

class TSkComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"combo_box"};
    // Where list files are read from (not owned); the default archive when not set.
    const ResourceProvider *Resources = nullptr;
    explicit TSkComboBox(QWidget *parent = nullptr);

    QString Action;       // template: the selected item's value goes into "insert"
    bool ReadOnly = false;
    QStringList Values;   // one hidden value per item

    // Read-only: the reader picks from the list; otherwise the text is editable too.
    void SetReadOnly(bool readOnly);
    // An item with an empty caption is not added.
    void AddItem(const QString &caption, const QString &value);
    void ClearItems();
    // Replaces the items by those of the list file ("caption;value" lines).
    void LoadItems(const QString &file);
    // The value of the selected item; empty when none is selected or it has none.
    QString SelectedValue() const;

protected:
    // A wheel turned over the box while the reader scrolls the window must
    // not change the choice: the wheel does nothing here.
    void wheelEvent(QWheelEvent *event) override;
};

class TSkCheckBox : public QCheckBox {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"check_box"};
    explicit TSkCheckBox(QWidget *parent = nullptr);

    QString Action;               // template: "1" or "0" goes into "insert" or is appended
    QStringList EnableControls;   // lower-cased names of the controls that follow the check mark

    // Appends each ";"-separated name, lower-cased.
    void SetEnableList(const QString &text);
};

class TSkRadioButton : public QRadioButton {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"r_button"};
    explicit TSkRadioButton(QWidget *parent = nullptr);
    QString Action;  // kept for the structure file; a radio button runs nothing
};

// The limits that count are the control's own MinValue and MaxValue, kept
// whenever the value changes (the lower one first); the spin box itself takes
// any integer.
class TSkSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"spin_edit"};
    explicit TSkSpinEdit(QWidget *parent = nullptr);

    double MinValue = -1;
    double MaxValue = 1000000;

    void SetMax(double maximum);
    void SetMin(double minimum);
    void ClampValue();
};

class TSkTrackBar : public QSlider {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"track_bar"};
    explicit TSkTrackBar(QWidget *parent = nullptr);
    QString Action;  // run by the players that link the track bar
};

class TSkProgressBar : public QProgressBar {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"progress_bar"};
    explicit TSkProgressBar(QWidget *parent = nullptr);
};

class TSkListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr QLatin1String TypeWord{"list_box"};
    // Where list files are read from (not owned); the default archive when not set.
    const ResourceProvider *Resources = nullptr;
    explicit TSkListBox(QWidget *parent = nullptr);

    QString Action;       // template: the chosen item's value goes into "insert" or is appended
    QStringList Entries;  // one per item: caption + "#;#" + value

    void AddItem(const QString &caption, const QString &value);
    void ClearItems();
    // Replaces the items by those of the list file ("caption#;#value" lines);
    // a file without lines leaves the list as it was.
    void LoadItems(const QString &file);
    // The value of the item at the index; empty when there is none.
    QString ValueAt(int index) const;
    void SetMultiSelect(bool multiSelect);
    bool MultiSelect() const;

signals:
    // A double click anywhere in the box, on an item or not.
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class TSkStract;
// The first combo box whose action's first "*"-field is the word (any case),
// or nullptr; nothing is reported.
TSkComboBox *FindComboByAction(const TSkStract &sk, const QString &word);
