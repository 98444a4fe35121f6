// Favorites (up to 20 pages the reader marked, shown in every favorites
// menu) and the values an interpreter keeps in the settings store under its
// own key: the favorites and the window's position.

#include "interpreter/SkStract.h"

#include "base/SettingsStore.h"
#include "base/TextUtils.h"
#include "interpreter/SkForm.h"
#include "interpreter/SkPopMenu.h"
#include "language/Arguments.h"

namespace {

constexpr int kMaxFavorites = 20;

QString favoriteName(int n) { return QStringLiteral("favorite_") + QString::number(n); }

// An entry is 'caption=link'; the link may itself hold "=" and "*".
QString captionOf(const QString &entry) { return entry.section(QLatin1Char('='), 0, 0); }
QString linkOf(const QString &entry) { return TextAfter(entry, QStringLiteral("=")); }

QStringList favoriteMenuNames(const QString &favoriteMenus) {
    return favoriteMenus.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Removes the favorite item (never a fixed lead or tail item) that runs the
// action; the fixed items are the menu's own commands and the counts that
// place favorites rely on them.
void removeFavoriteItemByAction(TSkPopMenu *menu, const QString &action) {
    const QString wanted = action.toLower();
    for (int i = menu->LeadCount; i < menu->ItemCount() - menu->TailCount; ++i) {
        const TSkItem *item = menu->ItemAt(i);
        if (item && item->Action.toLower() == wanted) {
            menu->DeleteItem(i);
            return;
        }
    }
}

}  // namespace

void TSkStract::AddFavorite(const QString &entry) {
    if (FavoriteMenus.isEmpty()) {
        ReportError(QStringLiteral("AddFavorite. Укажите меню которое хранит избранное (favorite)"));
        return;
    }
    if (!Favorites) Favorites.emplace();
    const QString link = linkOf(entry);
    // The same link is one favorite, whatever its caption. Links are compared
    // whole and without case, as page names are: 'a.htm' is not already there
    // because 'data.htm' is, but 'A.htm' is.
    for (const QString &existing : std::as_const(*Favorites))
        if (linkOf(existing).compare(link, Qt::CaseInsensitive) == 0) return;

    Favorites->prepend(entry);
    while (Favorites->size() > kMaxFavorites) Favorites->removeLast();

    const QString caption = captionOf(entry);
    for (const QString &name : favoriteMenuNames(FavoriteMenus)) {
        TSkPopMenu *menu = Get<TSkPopMenu>(name);
        if (!menu) continue;
        if (menu->GlobAction.isEmpty()) {
            ReportError(name + QStringLiteral(".AddFavorite. Пропишите в меню glob_action для работы избранного"));
            break;
        }
        const QString action = menu->GlobAction.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0
                                   ? link
                                   : InsertValue(menu->GlobAction, link, true);
        removeFavoriteItemByAction(menu, action);
        TSkItem *item = menu->InsertItem(menu->LeadCount, caption, QString(), action);
        if (item) item->Link = link;
        // The oldest favorite sits just above the tail items.
        if (menu->ItemCount() > menu->LeadCount + menu->TailCount + kMaxFavorites)
            menu->DeleteItem(menu->ItemCount() - menu->TailCount - 1);
    }
}

void TSkStract::DelFavorite(const QString &link) {
    if (!Favorites) return;
    // The entry whose link is this one, compared without case as the menus
    // compare their items' links; a link that merely contains the text is a
    // different page and stays.
    for (qsizetype i = 0; i < Favorites->size(); ++i) {
        if (linkOf(Favorites->at(i)).compare(link, Qt::CaseInsensitive) != 0) continue;
        Favorites->removeAt(i);
        for (const QString &name : favoriteMenuNames(FavoriteMenus))
            if (TSkPopMenu *menu = Get<TSkPopMenu>(name)) menu->DeleteByLink(link);
        return;
    }
}

void TSkStract::ReadFavorite() {
    if (FavoriteMenus.isEmpty()) return;
    if (RegPath.isEmpty()) {
        ReportError(QStringLiteral("ReadFavorite. Укажите путь в реестре (reg_dat для form)"));
        return;
    }
    // Oldest first: each one goes to the front, so number 0 ends up first.
    for (int n = kMaxFavorites; n >= 0; --n) {
        const QString entry = SettingsStore::readString(RegPath, favoriteName(n)).value_or(QString());
        if (!entry.isEmpty()) AddFavorite(entry);
    }
}

void TSkStract::SaveFavorites(bool free) {
    if (!Favorites) return;
    SettingsStore::Batch save;  // one atomic replace of the file for the whole list
    for (qsizetype i = 0; i < Favorites->size(); ++i) WriteReg(favoriteName(int(i)), Favorites->at(i));
    // Numbers past the list's end belong to favorites since deleted.
    if (!RegPath.isEmpty()) {
        for (int k = int(Favorites->size()); k < kMaxFavorites; ++k)
            if (SettingsStore::valueExists(RegPath, favoriteName(k))) SettingsStore::deleteValue(RegPath, favoriteName(k));
        SettingsStore::sync();
    }
    if (free) Favorites.reset();
}

void TSkStract::WriteReg(const QString &name, const QString &text) {
    if (RegPath.isEmpty()) {
        ReportError(QStringLiteral("WriteReg. Укажите путь в реестре (reg_dat для form)"));
        return;
    }
    SettingsStore::writeString(RegPath, name, text);
}

QString TSkStract::ReadReg(const QString &name) {
    if (RegPath.isEmpty()) {
        ReportError(QStringLiteral("WriteReg. Укажите путь в реестре (reg_dat для form)"));
        return {};
    }
    return SettingsStore::readString(RegPath, name).value_or(QString());
}

void TSkStract::SavePosition() {
    if (!Form) return;
    const QString text = QStringLiteral("%1;%2;%3;%4;%5")
                             .arg(Form->y())
                             .arg(Form->x())
                             .arg(Form->width())
                             .arg(Form->height())
                             .arg(Form->isFrameMaximized() ? 1 : 0);
    WriteReg(QStringLiteral("pos_") + FormName, text);
}

// A field that is no number throws ConversionError, which ends the loading
// that restores the position.
void TSkStract::RestorePosition() {
    if (!Form) return;
    const QStringList fields = ReadReg(QStringLiteral("pos_") + FormName).split(QLatin1Char(';'));
    if (fields.size() < 4) return;
    for (int i = 0; i < 4; ++i)
        if (fields[i].isEmpty()) return;
    const int top = TextToInt(fields[0]);
    const int left = TextToInt(fields[1]);
    const int width = TextToInt(fields[2]);
    const int height = TextToInt(fields[3]);
    // The maximized flag is stored but not applied: the window comes back
    // with the size it was saved with.
    Form->move(left, top);
    Form->resize(width, height);
}
