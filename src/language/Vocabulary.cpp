/*
 * Describes, as static tables, the words a structure file may use: each type word with its flags
 * and its own keys, each key with the kind of value it holds, and the action words. Lookups by
 * type go through a hash built once from the table and matched case-insensitively. Key lookups
 * lower-case the key before any match. keyRule resolves a key in a fixed order: "type" and
 * "master", then the type's own keys, then the common keys and "anchor" for placed types, and last
 * the catch-all of types that take any key. Action words are two plain lists plus a map from a
 * word to the type of the object its first argument names.
 */
#include "language/Vocabulary.h"

#include <QHash>

namespace {

using K = KeyKind;

// One key of a type. objectType matters only for Object kinds: it names the type the referenced
// object must have, and the default "" stands for any type. Keys are written lower-case because
// ruleIn compares them exactly.
struct Entry {
    const char *key;
    KeyKind kind;
    const char *objectType = "";
};

// The flags choose which keys beyond the type's own list apply. keysOfType and keyRule consult
// placed first, and consult anchored only when placed is set.
struct TypeEntry {
    const char *type;
    bool placed;     // laid out in a container: takes the common keys
    bool anchored;   // takes "anchor"
    bool container;  // holds other objects
    bool anyKey;     // every key is taken (nothing is ignored)
    QList<Entry> keys;
};

// The keys every placed control takes, read before its own.
const QList<Entry> kCommonKeys = {
    {"top", K::Int}, {"left", K::Int}, {"width", K::Int}, {"height", K::Int},
    {"enabled", K::Text}, {"cursor", K::Text}, {"visible", K::Text}, {"align", K::Text},
};

// Built once, on the first call, as a function-local static. findType keeps pointers into it,
// which stay valid because the list is never changed. Types with placed false get no common keys,
// so "form" spells them out in its own list. Own keys are searched before common ones, which lets
// "parent_panel" read "width" and "height" as Size rather than Int.
const QList<TypeEntry> &typeTable() {
    static const QList<TypeEntry> table = {
        {"form", false, false, false, false,
         {{"top", K::Int}, {"left", K::Int}, {"width", K::Int}, {"height", K::Int}, {"enabled", K::Text},
          {"cursor", K::Text}, {"visible", K::Text}, {"align", K::Text}, {"caption", K::Text}, {"title", K::Text},
          {"but_help", K::Action}, {"save_pos", K::Text}, {"min_width", K::Int}, {"min_height", K::Int},
          {"dialog", K::Text}, {"splash", K::Text}, {"action", K::Action}, {"reg_dat", K::Text}, {"size", K::Text},
          {"moving", K::Text}, {"esc_close", K::Text}, {"splash_close_auto", K::Text}, {"hint_color", K::Color},
          {"hint_font_color", K::Color}, {"message_font", K::Font}, {"help_id", K::Text}, {"effect", K::Text},
          {"but_max", K::MaxButtons}, {"hide_caption", K::Text}, {"ico", K::Text}, {"skin", K::Text},
          {"color", K::Color}}},
        {"hot_key", false, false, false, true, {}},
        {"none", false, false, false, true, {}},
        {"pop_menu", false, false, false, false,
         {{"glob_action", K::Action}, {"check", K::Int}, {"menu_system", K::Text}, {"length", K::Int},
          {"favorite", K::Text}, {"history_back", K::Object}, {"history_prev", K::Object},
          {"history_full", K::Object}, {"caption", K::Text}, {"action", K::Actions}, {"key", K::HotKeys},
          {"last_caption", K::Text}, {"last_action", K::Actions}, {"last_key", K::HotKeys}}},
        {"button", true, true, false, false,
         {{"text_align", K::Text}, {"transparent", K::Text}, {"word_wrap", K::Text}, {"action", K::Action},
          {"caption", K::Text}, {"hint", K::Text}, {"font", K::Font}, {"skin", K::Text}}},
        {"sp_button", true, true, false, false,
         {{"transparent", K::Text}, {"action", K::Action}, {"caption", K::Text}, {"hint", K::Text},
          {"group", K::Int}, {"but_next_tree", K::Object, "tree"}, {"but_prev_tree", K::Object, "tree"},
          {"down", K::Text}, {"font", K::Font}, {"menu", K::Object, "pop_menu"}, {"skin", K::Text}}},
        {"panel", true, true, true, false,
         {{"visible_ex", K::Text}, {"action", K::Action}, {"min_width", K::Int}, {"max_width", K::Int},
          {"min_height", K::Int}, {"skin", K::Text}}},
        {"parent_panel", true, true, true, true,
         {{"width", K::Size}, {"height", K::Size}, {"action", K::Action}, {"min_width", K::Int},
          {"min_height", K::Int}, {"color", K::Color}}},
        {"scroll_box", true, true, true, false, {{"skin", K::Text}}},
        {"split", true, false, false, false, {{"action", K::Action}, {"skin", K::Text}}},
        {"label", true, true, false, false,
         {{"url", K::Text}, {"action", K::Action}, {"caption", K::Text}, {"hint", K::Text}, {"font", K::Font},
          {"text_align", K::Text}, {"html_title", K::Object, "html"}, {"word_wrap", K::Text},
          {"auto_size", K::Text}, {"skin", K::Text}}},
        {"edit_box", true, true, false, false,
         {{"action", K::Action}, {"hint", K::Text}, {"only_number", K::Text}, {"min_link", K::Object, "edit_box"}}},
        {"combo_box", true, true, false, false,
         {{"action", K::Action}, {"count_line", K::Int}, {"load", K::File}, {"read_only", K::Text},
          {"skin", K::Text}}},
        {"check_box", true, true, false, false,
         {{"action", K::Action}, {"hint", K::Text}, {"caption", K::Text}, {"check", K::Text},
          {"enable_control", K::Objects}}},
        {"r_button", true, true, false, false,
         {{"action", K::Action}, {"hint", K::Text}, {"caption", K::Text}, {"check", K::Text}}},
        {"spin_edit", true, true, false, false, {{"hint", K::Text}, {"max", K::Int}, {"min", K::Int}}},
        {"track_bar", true, true, false, false, {{"action", K::Action}, {"hint", K::Text}, {"skin", K::Text}}},
        {"progress_bar", true, true, false, false, {{"hint", K::Text}}},
        {"list_box", true, true, false, false,
         {{"action", K::Action}, {"load", K::File}, {"multiselect", K::Text}, {"skin", K::Text}}},
        {"html", true, true, false, false,
         {{"action", K::Action}, {"move_cursor", K::Text}, {"load", K::File}, {"menu", K::Object, "pop_menu"},
          {"link_tree_ex", K::Object, "tree_ex"}, {"link_tree", K::Object, "tree"},
          {"label_title", K::Object, "label"}, {"font_name", K::Text}, {"font_size", K::Int}, {"move", K::Text}}},
        {"tree", true, true, false, false,
         {{"min_width", K::Int}, {"min_height", K::Int}, {"max_width", K::Int}, {"max_height", K::Int},
          {"action", K::Action}, {"load", K::File}, {"bordur", K::Text}, {"open_block", K::Text},
          {"link_html", K::Object, "html"}, {"color", K::Color}, {"font", K::Font}, {"color_select", K::Color},
          {"but_next", K::Object, "sp_button"}, {"but_prev", K::Object, "sp_button"}, {"skin", K::Text}}},
        {"tree_ex", true, true, false, false,
         {{"min_width", K::Int}, {"min_height", K::Int}, {"action", K::Action}, {"load", K::File},
          {"check", K::Text}, {"color_bg", K::Color}, {"color_bg_select", K::Color}, {"color_text", K::Color},
          {"color_text_select", K::Color}, {"color_track", K::Color}, {"color_scroll", K::Color},
          {"bordur", K::Text}, {"link_html", K::Object, "html"}}},
        // Types whose controls are still to come: a placeholder takes a hint.
        {"flash", true, true, true, false, {{"hint", K::Text}}},
        {"media", true, true, false, false, {{"hint", K::Text}}},
        {"image", true, true, false, false, {{"hint", K::Text}}},
        {"gif", true, true, false, false, {{"hint", K::Text}}},
        {"list_img", true, true, false, false, {{"hint", K::Text}}},
        {"pic", true, true, false, false, {{"hint", K::Text}}},
        {"grid", true, true, false, false,
         {{"width_fix", K::Int}, {"width_cell", K::Int}, {"font_fix", K::Font}, {"font_cell", K::Font},
          {"color_noteven", K::Color}, {"color_even", K::Color}, {"color_fix", K::Color}, {"draw_line", K::Text},
          {"print_column", K::Int}, {"action", K::Action}, {"skin", K::Text}, {"load", K::File}}},
        {"html_grid", true, true, false, false,
         {{"width_table", K::Int}, {"height_table", K::Int}, {"line", K::Int}, {"row", K::Int}, {"load", K::File},
          {"center", K::Text}, {"color_bordur", K::Text}, {"color_even", K::Text}, {"color_noteven", K::Text},
          {"color_line", K::Text}, {"size_bordur", K::Int}, {"font_name", K::Text}, {"font_size", K::Int},
          {"width_one_row", K::Int}, {"width_row", K::Int}}},
        {"diagram", true, true, false, false,
         {{"hint", K::Text}, {"height_line", K::Int}, {"max", K::Int}, {"font_caption", K::Font},
          {"font_number", K::Font}, {"color_polosa", K::Color}, {"color_separat", K::Color}, {"separate", K::Int},
          {"margin", K::Int}, {"load", K::File}}},
    };
    // The reference stays valid for the whole run; structureTypeWords and findType both walk this
    // same list.
    return table;
}

// The index maps each table word to its entry. The query is lower-cased, so "Button" finds
// "button", and an unknown word gives nullptr. QHash::insert keeps the later of two entries with
// the same word.
const TypeEntry *findType(const QString &typeWord) {
    static const QHash<QString, const TypeEntry *> index = [] {
        QHash<QString, const TypeEntry *> built;
        for (const TypeEntry &entry : typeTable()) built.insert(QString::fromLatin1(entry.type), &entry);
        return built;
    }();
    return index.value(typeWord.toLower(), nullptr);
}

// Linear search with an exact, case-sensitive compare, so callers pass an already lower-cased key.
// The first match wins. A key with no object type yields an empty objectType.
std::optional<KeyRule> ruleIn(const QList<Entry> &entries, const QString &key) {
    for (const Entry &entry : entries)
        if (key == QLatin1String(entry.key)) return KeyRule{entry.kind, QString::fromLatin1(entry.objectType)};
    return std::nullopt;
}

}  // namespace

// Type words in table order, converted once and cached.
const QStringList &structureTypeWords() {
    static const QStringList words = [] {
        QStringList list;
        for (const TypeEntry &entry : typeTable()) list.append(QString::fromLatin1(entry.type));
        return list;
    }();
    return words;
}

// Case-insensitive through findType.
bool isStructureType(const QString &typeWord) { return findType(typeWord) != nullptr; }

// Own keys come first, in table order. Then come the common keys not already listed, so
// "parent_panel" lists "width" only once, at its own place. "anchor" comes last. For example,
// "split" gives action, skin and the eight common keys, with no anchor because it is not anchored.
// "form" gives only its own list. "type" and "master" are never listed, although keyRule accepts
// them.
QStringList keysOfType(const QString &typeWord) {
    const TypeEntry *type = findType(typeWord);
    if (!type) return {};
    QStringList keys;
    for (const Entry &entry : type->keys) keys.append(QString::fromLatin1(entry.key));
    if (type->placed) {
        for (const Entry &entry : kCommonKeys)
            if (!keys.contains(QLatin1String(entry.key))) keys.append(QString::fromLatin1(entry.key));
        if (type->anchored) keys.append(QStringLiteral("anchor"));
    }
    return keys;
}

// An unknown type gives an empty list, the same as a type with no own keys such as "hot_key".
QStringList ownKeysOfType(const QString &typeWord) {
    QStringList keys;
    if (const TypeEntry *type = findType(typeWord))
        for (const Entry &entry : type->keys) keys.append(QString::fromLatin1(entry.key));
    return keys;
}

// False for an unknown type as well as for a type without the flag.
bool typeTakesAnyKey(const QString &typeWord) {
    const TypeEntry *type = findType(typeWord);
    return type && type->anyKey;
}

// Examples: ("parent_panel", "WIDTH") lower-cases to "width" and is found among the own keys as
// Size. ("hot_key", "ctrl+a") matches nothing, the type is not placed, and anyKey makes it
// HotKeyEntry. ("none", anything) gives Text. An unknown type gives nothing, even for "type".
std::optional<KeyRule> keyRule(const QString &typeWord, const QString &key) {
    const TypeEntry *type = findType(typeWord);
    // The type must be known before anything else is checked, so "type" and "master" are accepted
    // only for known types.
    if (!type) return std::nullopt;
    // The type word is lower-cased inside findType; the key is lower-cased here so that every
    // later comparison can be exact.
    const QString lower = key.toLower();
    // Every section is placed by these two, whatever its type.
    if (lower == QLatin1String("type") || lower == QLatin1String("master")) return KeyRule{};
    // Own keys take precedence over common ones, so a type can redefine a common key's kind.
    if (auto rule = ruleIn(type->keys, lower)) return rule;
    // Non-placed types such as "form", "pop_menu" and "hot_key" never fall back to the common keys
    // or "anchor".
    if (type->placed) {
        if (auto rule = ruleIn(kCommonKeys, lower)) return rule;
        if (type->anchored && lower == QLatin1String("anchor")) return KeyRule{KeyKind::Anchor, {}};
    }
    // Only "hot_key" entries are 'key*action' pairs. Every other type that takes any key takes its
    // extra keys as plain text. The comparison uses the table's lower-case word, not the caller's
    // spelling.
    if (type->anyKey)
        return KeyRule{QLatin1String(type->type) == QLatin1String("hot_key") ? KeyKind::HotKeyEntry : KeyKind::Text,
                       {}};
    return std::nullopt;
}

// False for an unknown type.
bool isContainerType(const QString &typeWord) {
    const TypeEntry *type = findType(typeWord);
    return type && type->container;
}

// All entries are lower-case because isKnownActionWord compares lower-cased words. The list is
// built once as a static.
const QStringList &registeredActionWords() {
    static const QStringList words = {
        // the interpreter's own
        "form_close", "form_mini", "form_maxi", "form_show", "run", "help_id", "help", "test", "menu_show",
        "menu_del_favore", "visible", "enabled", "nil",
        // buttons, panels, splitters, input controls
        "click_but", "click_spbut", "spbutton_down", "sbutton_down", "button_show_or_hide", "spbutton_show_or_hide",
        "panel_show_or_hide", "split_show_or_hide", "combo_load",
        // page views and printing
        "html_load", "html_back", "html_forward", "html_go_history", "html_go_top", "html_copy", "html_sel_all",
        "html_print", "html_preview",
        // grids
        "grid_print",
        // trees
        "tree_add_favorite", "tree_back", "tree_collapse", "tree_del_favorite", "tree_expand", "tree_forward",
        "tree_go", "tree_go_history", "tree_next", "tree_prev", "tree_show_or_hide", "treeex_add_favorite",
        "treeex_check_all", "treeex_go", "treeex_next", "treeex_prev", "treeex_show_or_hide",
        "treeex_un_check_all",
    };
    return words;
}

// Kept apart from the registered words; isKnownActionWord accepts a word found in either list.
const QStringList &windowActionWords() {
    static const QStringList words = {
        // the main window's two pages
        "go_main", "about", "visible_but_tree", "go_main_menu", "go_tesaurus", "go_find",
        // the search and the thesaurus
        "find_slovo", "find_tez",
        // the print preview
        "zoom", "print", "orient_page", "first_page", "prev_page", "next_page", "last_page", "goto_page",
        "zoom_page", "move_page", "one_page", "two_page", "fit_page", "fit_width_page", "print_zoom", "num_page",
    };
    return words;
}

// Case-insensitive; both lists are searched linearly.
bool isKnownActionWord(const QString &word) {
    const QString lower = word.toLower();
    return registeredActionWords().contains(lower) || windowActionWords().contains(lower);
}

// Only the words listed here name an object in their first argument. A known action such as
// "html_load" still gives nothing. An empty value, as for "visible" and "enabled", means an object
// of any type.
std::optional<QString> actionObjectType(const QString &word) {
    static const QHash<QString, QString> types = {
        {"click_but", "button"},          {"click_spbut", "sp_button"},
        {"spbutton_down", "sp_button"},   {"sbutton_down", "sp_button"},
        {"button_show_or_hide", "button"}, {"spbutton_show_or_hide", "sp_button"},
        {"panel_show_or_hide", "panel"},  {"split_show_or_hide", "split"},
        {"combo_load", "combo_box"},      {"menu_show", "pop_menu"},
        {"grid_print", "grid"},
        {"visible", ""},                  {"enabled", ""},
    };
    // The lookup is case-insensitive because the map keys are lower-case and the word is
    // lower-cased first.
    const auto found = types.constFind(word.toLower());
    if (found == types.constEnd()) return std::nullopt;
    return found.value();
}
