#pragma once
// The HTML viewer the page view is built around: a QTextBrowser that reads
// every page, picture and style sheet through the archive, keeps the page
// history, plays animated GIFs, and leaves link clicks to its owner.

#include "content/PageHistory.h"

#include <QHash>
#include <QStringList>
#include <QTextBrowser>
#include <optional>

class QMovie;

class THtmlViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit THtmlViewer(QWidget *parent = nullptr);

    // Loads a page ("name#anchor"), a picture document for picture names.
    // A name neither in the archive nor on disk gives the error text
    // "Не найден файл: " + name and the page shown stays.
    std::optional<QString> loadFromFile(const QString &name);
    // Shows a document built in memory; resources resolve against the folder
    // (the program's folder when empty). No history entry.
    void loadFromString(const QString &html, const QString &baseFolder);

    QString currentFile() const { return m_currentFile; }
    const PageHistory &history() const { return m_history; }
    // Shows the page of that history entry at its remembered position.
    // Negative, current or out-of-range indexes do nothing. A page gone
    // since gives the error text and nothing changes.
    std::optional<QString> setHistoryIndex(int index);

    int position() const;
    void setPosition(int position);
    int horzPosition() const;
    void setHorzPosition(int position);

    // Folder that relative resource names of the document shown resolve against.
    QString baseFolder() const { return m_baseFolder; }

    // Elements whose style hides them (display:none) cut out of the markup.
    static QString stripHidden(const QString &html);

signals:
    void historyChanged();

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QString resourceName(const QUrl &url) const;
    QVariant loadImage(const QString &name, const QUrl &url);
    QString documentOf(const QString &file, const QString &resolved);
    void showDocument(const QString &html, const QString &baseFolder);
    void stopMovies();

    PageHistory m_history;
    QString m_currentFile;
    QString m_baseFolder;
    QHash<QString, QMovie *> m_movies;  // per image name of the page shown
};
