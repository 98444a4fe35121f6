#pragma once
// TSkStract: the interpreter of one structure file. It reads the file, builds
// the window's objects on its own page of a TSkForm, keeps them in lists,
// finds them by name and runs the action texts they carry.
//
// The class is implemented across the files of its jobs:
//   structure/SkStract.cpp        construction, LoadStructure, splash, destruction
//   structure/ObjectBuilder.cpp   MakeObject, lookups, Activate and the layout handlers
//   structure/PropertySetter.cpp  SetProperty and the property vocabulary
//   actions/Dispatcher.cpp        ExecuteAction, RunActionText, ControlClick, ControlKeyDown
//   actions/MenuBuilder.cpp       BuildPopMenu, RefreshMenu, ReadHotKeys
//   actions/Favorites.cpp         favorites, settings-store values, window positions

#include "actions/HelpAction.h"
#include "structure/StructureFile.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QColor;
class QProgressBar;
class TSkForm;
class TSkSkin;
class ThemeEngine;
class TSkButton;
class TSkSpeedButton;
class TSkPanel;
class TParentPanel;
class TSkSplitter;
class TSkLabel;
class TSkPopMenu;
class TSkScrollBox;
class TSkComboBox;

class TSkStract : public QObject {
    Q_OBJECT
public:
    // form: the window to build on (not owned); file: the structure file's
    // name as the archive knows it.
    TSkStract(TSkForm *form, const QString &file);
    ~TSkStract() override;

    // --- loading (SkStract.cpp) ------------------------------------------
    // Reads the file and builds everything. Returns false when a conversion
    // error or a bad object name ended the loading; the error has then been
    // shown naming the structure file, and the objects built so far stay.
    bool LoadStructure();

    // --- building and lookups (ObjectBuilder.cpp) -------------------------
    // Builds one section. Returns the new control for container types
    // ("panel", "parent_panel", "scroll_box", "flash"), else nullptr.
    QWidget *MakeObject(QWidget *container, const QString &name, const QString &type);
    QObject *GetControl(const QString &name);
    QObject *GetComponent(const QString &name, const QString &typeWord);
    TSkButton *GetButton(const QString &name);
    TSkSpeedButton *GetSpButton(const QString &name);
    TSkPanel *GetPanel(const QString &name);
    TParentPanel *GetParentPanel(const QString &name);
    TSkSplitter *GetSplitter(const QString &name);
    TSkLabel *GetLabel(const QString &name);
    TSkPopMenu *GetPopMenu(const QString &name);
    TSkScrollBox *GetScrollBox(const QString &name);
    TSkSpeedButton *FindSpButtonByAction(const QString &word, const QString &rest);
    // The first combo box whose action's first "*"-field is the word (any
    // case), or nullptr; nothing is reported (SkinControl/InputFamily.cpp).
    TSkComboBox *FindComboByAction(const QString &word);
    // Shows the message as an error box (structure file name, CR LF, message)
    // while ReportErrors is on.
    void ReportError(const QString &message);
    void Activate();
    void RelayoutPanels();
    void StorePercentSizes();
    void UpdateMaxButtons(bool maximized);
    void MaximizeClicked();

    // --- properties (PropertySetter.cpp) ----------------------------------
    // Applies the section's keys to the object (the form for "form").
    // Throws ConversionError (archive/TextUtils.h) on a bad integer or colour;
    // LoadStructure catches it.
    void SetProperty(QObject *object, const QString &section, const QString &type);
    static QFont ParseFont(const QFont &font, const QString &text);
    // The same, handing back the font text's colour (a QFont has none):
    // *color is set when the text gives one and left alone otherwise.
    static QFont ParseFont(const QFont &font, const QString &text, QColor *color);
    void ApplyAnchor(QWidget *object, const QString &anchor, const QString &type);

    // --- actions (Dispatcher.cpp) -----------------------------------------
    void ExecuteAction(RHelpAction action);
    void RunActionText(const QString &text);
    void ControlClick(QObject *control);
    void ControlKeyDown(QObject *control, int key);

    // --- menus, hot keys, favorites, stored values (MenuBuilder.cpp, Favorites.cpp)
    void BuildPopMenu(TSkPopMenu *menu, const QString &section);
    bool RefreshMenu(TSkPopMenu *menu);
    void ReadHotKeys(const QString &section);
    void AddFavorite(const QString &entry);
    void DelFavorite(const QString &link);
    void ReadFavorite();
    void SaveFavorites(bool free);
    void WriteReg(const QString &name, const QString &text);
    QString ReadReg(const QString &name);
    void SavePosition();
    void RestorePosition();

    // --- state --------------------------------------------------------------
    QString FileName;              // the structure file as given to the constructor
    QString TempFile;              // the temporary copy of the structure file
    int PageIndex = 0;             // this interpreter's page in the form's page book
    bool SavePos = false;
    QString HelpId;
    bool SplashCloseAuto = true;
    QPointer<QWidget> SplashForm;
    QPointer<QProgressBar> SplashBar;
    int SplashStep = 1;
    std::unique_ptr<TSkSkin> Skins;
    std::unique_ptr<ThemeEngine> Engine;  // the interpreter's theme engine
    std::function<void(const RHelpAction &)> OnUnknownAction;
    StructureFile Ini;             // the parsed structure file
    QString SkinFile;
    TSkForm *Form = nullptr;
    bool ReportErrors = true;
    std::optional<QStringList> Favorites;  // "caption=link", newest first, at most 20
    QString FavoriteMenus;         // "menu;menu" of the favorites menus
    QString RegPath;               // settings-store key of this interpreter ("reg_dat")
    QString FormName;              // the lower-cased name of the "form" section

    // Every object built, in build order, and the lists per type word.
    // The interpreter owns them: its destructor deletes what is still alive.
    QList<QPointer<QObject>> Objects;
    QHash<QString, QList<QPointer<QObject>>> TypeLists;

    // The type word an object was built from ("button", …), kept on the
    // object as the dynamic property "quireType".
    static QString typeOf(const QObject *object);

    // Every interpreter alive, in creation order (for the state dump).
    static QList<TSkStract *> allInterpreters();

    // Depth guard for "click_but"/"click_spbut" re-entry.
    int ClickDepth = 0;

private:
    void BuildChildren(QWidget *container, const QString &name, QStringList &work);
    void OpenSplash(const QString &value);
    void AdvanceSplash();
    bool m_loading = false;
};
