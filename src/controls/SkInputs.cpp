#include "controls/SkInputs.h"

#include "controls/ListHint.h"
#include "controls/Logging.h"
#include "text/ListFile.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QWheelEvent>

#include <climits>
#include <cmath>

// --- TSkEditBox ---------------------------------------------------------------

TSkEditBox::TSkEditBox(QWidget *parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

int TSkEditBox::GetNumber() const {
    if (!OnlyNumber || text().isEmpty()) return 0;
    bool ok = false;
    const int number = text().toInt(&ok);
    return ok ? number : 0;
}

void TSkEditBox::SetNumber(int number) {
    if (!OnlyNumber) return;
    setText(QString::number(number));
    PushMin();
}

void TSkEditBox::SetMin(int minimum) {
    MinValue = minimum;
    if (GetNumber() < minimum) SetNumber(minimum);
}

void TSkEditBox::PushMin() {
    if (MinLink) MinLink->SetMin(GetNumber());
}

void TSkEditBox::SetMinLink(TSkEditBox *box) { MinLink = box && box->OnlyNumber ? box : nullptr; }

void TSkEditBox::SetOnlyNumber(bool on) {
    OnlyNumber = on;
    // Typing goes through FilterKey; the validator keeps pasted or dropped
    // text to digits as well.
    if (on) setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    else setValidator(nullptr);
}

bool TSkEditBox::FilterKey(const QString &typed) const {
    if (!OnlyNumber) return true;
    for (const QChar c : typed) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) continue;  // Backspace and the like type nothing
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

void TSkEditBox::KeyUpMin() {
    if (!OnlyNumber) return;
    if (GetNumber() < MinValue) SetNumber(MinValue);
    else PushMin();
}

void TSkEditBox::keyPressEvent(QKeyEvent *event) {
    const int key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? 13 : event->key();
    // The key's action may close the window and with it this box.
    QPointer<TSkEditBox> alive(this);
    emit keyDown(key);
    if (!alive) return;
    if (!FilterKey(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TSkEditBox::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    KeyUpMin();
}

// --- TSkComboBox --------------------------------------------------------------

TSkComboBox::TSkComboBox(QWidget *parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    SetReadOnly(false);
}

void TSkComboBox::SetReadOnly(bool readOnly) {
    ReadOnly = readOnly;
    setEditable(!readOnly);
    // Text typed into the box is no item: an item always has its value.
    if (!readOnly) setInsertPolicy(QComboBox::NoInsert);
}

void TSkComboBox::AddItem(const QString &caption, const QString &value) {
    if (caption.isEmpty()) return;
    Values.append(value);
    addItem(caption);
}

void TSkComboBox::ClearItems() {
    clear();
    Values.clear();
}

void TSkComboBox::LoadItems(const QString &file) {
    ClearItems();
    for (const ListFileItem &item : ReadListFile(file, kComboSeparator, Resources)) AddItem(item.caption, item.value);
    qCDebug(lcControls, "Combo box %s: %d items from %s", qUtf8Printable(objectName()), count(), qUtf8Printable(file));
}

QString TSkComboBox::SelectedValue() const {
    const int index = currentIndex();
    return index >= 0 && index < Values.size() ? Values.at(index) : QString();
}

void TSkComboBox::wheelEvent(QWheelEvent *event) { event->accept(); }

// --- TSkCheckBox, TSkRadioButton ----------------------------------------------

TSkCheckBox::TSkCheckBox(QWidget *parent) : QCheckBox(parent) { setFocusPolicy(Qt::StrongFocus); }

void TSkCheckBox::SetEnableList(const QString &text) {
    // A doubled or trailing ";" names no control.
    for (const QString &name : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) EnableControls.append(name.toLower());
}

TSkRadioButton::TSkRadioButton(QWidget *parent) : QRadioButton(parent) { setFocusPolicy(Qt::StrongFocus); }

// --- TSkSpinEdit --------------------------------------------------------------

namespace {
int toSpinValue(double number) {
    return static_cast<int>(std::clamp(std::round(number), double(INT_MIN), double(INT_MAX)));
}
}  // namespace

TSkSpinEdit::TSkSpinEdit(QWidget *parent) : QSpinBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setRange(INT_MIN, INT_MAX);
    // The limits apply once the reader has finished typing a number, not to
    // each digit on the way (a minimum of 5 would otherwise turn the "1" of
    // "12" into 5).
    setKeyboardTracking(false);
    connect(this, &QSpinBox::valueChanged, this, &TSkSpinEdit::ClampValue);
}

void TSkSpinEdit::SetMax(double maximum) {
    MaxValue = maximum;
    if (value() > maximum) setValue(toSpinValue(maximum));
}

void TSkSpinEdit::SetMin(double minimum) {
    MinValue = minimum;
    if (value() < minimum) setValue(toSpinValue(minimum));
}

void TSkSpinEdit::ClampValue() {
    // The bounds are applied to one target, the lower one first, and the
    // value set once: setting it raises this change event again, and with a
    // minimum above the maximum two separate settings would push the value
    // back and forth for ever. Set to the target it already has, the box
    // raises no further change.
    double target = value();
    if (target < MinValue) target = MinValue;
    if (target > MaxValue) target = MaxValue;
    setValue(toSpinValue(target));
}

// --- TSkTrackBar, TSkProgressBar ----------------------------------------------

TSkTrackBar::TSkTrackBar(QWidget *parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
}

TSkProgressBar::TSkProgressBar(QWidget *parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

// --- TSkListBox ---------------------------------------------------------------

namespace {
const QString kEntrySeparator = kListBoxSeparator.toString();
}

TSkListBox::TSkListBox(QWidget *parent) : QListWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    new ListHintHandler(this);
}

void TSkListBox::AddItem(const QString &caption, const QString &value) {
    addItem(caption);
    Entries.append(caption + kEntrySeparator + value);
}

void TSkListBox::ClearItems() {
    setUpdatesEnabled(false);
    clear();
    setUpdatesEnabled(true);
    Entries.clear();
}

void TSkListBox::LoadItems(const QString &file) {
    const QList<ListFileItem> items = ReadListFile(file, kListBoxSeparator, Resources);
    if (items.isEmpty()) return;
    setUpdatesEnabled(false);
    clear();
    Entries.clear();
    for (const ListFileItem &item : items) AddItem(item.caption, item.value);
    setUpdatesEnabled(true);
    qCDebug(lcControls, "List box %s: %d items from %s", qUtf8Printable(objectName()), count(), qUtf8Printable(file));
}

QString TSkListBox::ValueAt(int index) const {
    if (index < 0 || index >= Entries.size()) return {};
    const QString &entry = Entries.at(index);
    const qsizetype at = entry.indexOf(kEntrySeparator);
    return at < 0 ? QString() : entry.mid(at + kEntrySeparator.size());
}

void TSkListBox::SetMultiSelect(bool multiSelect) {
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TSkListBox::MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

void TSkListBox::mouseDoubleClickEvent(QMouseEvent *event) {
    QPointer<TSkListBox> alive(this);
    QListWidget::mouseDoubleClickEvent(event);
    if (alive) emit doubleClicked();
}
