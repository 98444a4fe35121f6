#pragma once
// TSkStract: the interpreter of one structure file. It reads the file, builds
// the window's objects on its own page of a TSkForm, keeps them in lists,
// finds them by name and runs the action texts they carry.
//
// The class is implemented across the files of its jobs, all in this folder:
//   SkStract.cpp        construction, LoadStructure, splash, destruction
//   ObjectBuilder.cpp   MakeObject, lookups, Activate and the layout handlers
//   PropertySetter.cpp  SetProperty: the common keys and the form's keys
//   ActionRunner.cpp    ExecuteAction, RunActionText, ControlClick, ControlKeyDown
//                       are its ActionRunner's (Actions)
//   MenuBuilder.cpp     BuildPopMenu, RefreshMenu, ReadHotKeys
//   Favorites.cpp       favorites, settings-store values, window positions
// The objects themselves are kept by an ObjectRegistry; what each type of
// object does is its control family's (ControlFamily.h).

#include "interpreter/ActionRunner.h"
#include "interpreter/ObjectRegistry.h"
#include "language/HelpAction.h"
#include "language/StructureFile.h"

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
class ResourceProvider;
class TSkPopMenu;

class TSkStract : public QObject {
    Q_OBJECT
public:
    // form: the window to build on (not owned); file: the structure file's
    // name as the archive knows it; resources: where it and the files its
    // controls show are read from (not owned), the process's default
    // archive when not given.
    TSkStract(TSkForm *form, const QString &file, const ResourceProvider *resources = nullptr);
    ~TSkStract() override;

    // --- loading (SkStract.cpp) ------------------------------------------
    // Reads the file and builds everything. Returns false when a conversion
    // error or a bad object name ended the loading; the error has then been
    // shown naming the structure file, and the objects built so far stay.
    bool LoadStructure();

    // --- building and lookups (ObjectBuilder.cpp) -------------------------
    // Builds one section. Returns the widget children are built into for
    // container types ("panel", "parent_panel", "scroll_box", "flash"),
    // else nullptr.
    QWidget *MakeObject(QWidget *container, const QString &name, const QString &type);
    // Lookups by name that report a missing object (ReportError); the
    // registry's own lookups (Objects.find) are silent.
    QObject *GetControl(const QString &name);
    QObject *GetComponent(const QString &name, const QString &typeWord);
    // The object of the class's type word (T::TypeWord): Get<TSkSpeedButton>.
    template <class T>
    T *Get(const QString &name) {
        return qobject_cast<T *>(GetComponent(name, QString(T::TypeWord)));
    }
    // Shows the message as an error box (structure file name, CR LF, message)
    // while ReportErrors is on.
    void ReportError(const QString &message);
    void Activate();
    void RelayoutPanels();
    void StorePercentSizes();
    // Every control whose family fits pictures to its size stops (and
    // starts again) doing so, around "form_close" and "form_maxi".
    void SuspendImageScale();
    void ResumeImageScale();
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
    // One key of the "form" section, applied to the window.
    void SetFormKey(const QString &key, const QString &value);

    // --- actions (the runner's) -------------------------------------------
    void ExecuteAction(RHelpAction action) { Actions.run(std::move(action)); }
    void RunActionText(const QString &text);
    void ControlClick(QObject *control) { Actions.click(control); }
    void ControlKeyDown(QObject *control, int key) { Actions.keyDown(control, key); }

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
    // Where this interpreter's files are read from (nullptr: the default
    // archive). Controls that read files are handed it when built.
    const ResourceProvider *Resources = nullptr;
    const ResourceProvider &resources() const;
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

    // Every object built, in build order, by type word and by name. The
    // interpreter owns them: its destructor deletes what is still alive.
    ObjectRegistry Objects;

    // The type word an object was built from ("button", …).
    static QString typeOf(const QObject *object) { return ObjectRegistry::typeOf(object); }

    // Runs this interpreter's action texts.
    ActionRunner Actions{*this};

    // Every interpreter alive, in creation order (for the state dump).
    static QList<TSkStract *> allInterpreters();


private:
    void BuildChildren(QWidget *container, const QString &name, QStringList &work);
    void OpenSplash(const QString &value);
    void AdvanceSplash();
    bool m_loading = false;
};
