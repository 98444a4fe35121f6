#pragma once
// Themes: a theme file is a Qt style sheet stored in the archive whose rules
// select style objects through the widget property "themeObject"
// (QPushButton[themeObject="ButtonPrint"]). The current theme is the
// application's style sheet; a theme link is a style sheet on one widget.
// url() pictures in a theme are read from the archive.

#include <QString>
#include <memory>
#include <vector>

class QWidget;
class ResourceProvider;

// Sets the style object a widget draws with and makes the style take it.
void setThemeObject(QWidget *widget, const QString &object);
QString themeObject(const QWidget *widget);

// A theme loaded from a file (TTeThemeLink): loads from disk as described for
// links (the name itself, or a relative name against the program's folder).
class ThemeLink {
public:
    // Loads the file; on failure keeps any theme it had.
    void setThemeFile(const QString &file);
    QString themeFile() const { return m_file; }
    bool hasTheme() const { return !m_styleSheet.isEmpty(); }
    QString styleSheet() const { return m_styleSheet; }
    // Makes the widget draw from this link's theme (when it holds one).
    void applyTo(QWidget *widget) const;
private:
    QString m_file;
    QString m_styleSheet;
};

// The engine (TTeThemeEngine): setting ThemeFile reads the theme through the
// archive (member or loose file) and makes it the process's current theme;
// when nothing loads, the current theme is dropped (plain default look).
class ThemeEngine {
public:
    // Where theme files and their pictures are read from (not owned); the
    // default archive until one is set.
    void setResources(const ResourceProvider *resources) { m_resources = resources; }
    void setThemeFile(const QString &file);
    QString themeFile() const { return m_file; }
    // The current theme's name (the file last loaded), empty when none.
    static QString currentTheme();
private:
    const ResourceProvider *m_resources = nullptr;
    QString m_file;
};

// TSkSkin: the skin files one interpreter registered, one theme link each.
class TSkSkin {
public:
    TSkSkin();
    ~TSkSkin();
    // False for an empty path or a file name (without folder, any case)
    // already registered; otherwise registers it, loads its link and returns true.
    bool RegisterSkin(const QString &path);
    ThemeLink *FindLink(const QString &path) const;
    int count() const;
private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
