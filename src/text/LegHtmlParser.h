#pragma once
// A small, forgiving, event-driven HTML tokenizer. It walks a page once and
// raises one event per token: tags with their attributes, declarations, text
// between tags, comments and script bodies. Malformed spots become OnError
// events and the walk goes on, so a broken page still yields its good text.
// No tree is built and no element is understood except that a script body is
// passed through unparsed.
//
// The full-text search runs it over every page of a book, so the walk builds
// strings only for the events that have a handler and reuses its buffers.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

using THtmlTokenEvent = std::function<void(const QString &token)>;
// The attribute list belongs to the walk and is reused for the next tag:
// copy it to keep it.
using THtmlTagEvent = std::function<void(const QString &htmlTag, const QStringList &attributes)>;
// posError counts from 1. Setting abort ends the walk.
using THtmlErrorEvent = std::function<void(int error, qsizetype posError, bool &abort)>;

// Character references decoded to the characters they name: "&#1040;",
// "&#x410;", "&eacute;". Unknown or unreadable references stay as written.
QString DecodeEntities(const QString &text);
// The same, appended to out (which is not cleared).
void DecodeEntities(QStringView text, QString &out);

class TLegHtmlParser {
public:
    TLegHtmlParser() = default;

    // The page line by line. Setting it (or the whole text) empties the
    // working text, which the next Parse forms again from these lines.
    QStringList Content() const;
    void setContent(const QStringList &lines);
    // The whole page at once, split into lines at CR LF, CR or LF exactly as
    // a line-by-line load would split it.
    void setText(const QString &text);

    // Decode character references in names, values, declarations and text.
    bool Translate = true;
    // When set, Parse walks only a working text left from an earlier walk
    // and does not form it from Content.
    bool EndParser = false;

    THtmlTokenEvent OnBlock;
    THtmlTokenEvent OnText;
    THtmlTokenEvent OnComment;
    THtmlTokenEvent OnScript;
    THtmlTokenEvent OnDTDTag;
    THtmlTagEvent OnTag;
    THtmlErrorEvent OnError;

    // Walks the working text from its start, raising events in text order.
    // A call from inside one of this parser's handlers does nothing.
    void Parse();
    // Ends the walk once the token being reported has raised its events.
    void StopParse();

    // Raw text of the last tag, "<" to ">".
    const QString &currentTag() const { return m_currentTag; }
    // The last token handed to OnText.
    const QString &currentText() const { return m_currentText; }

private:
    enum class State { Normal, InScript, CommentInScript };

    void parseMarkup();
    void parseComment(qsizetype start);
    void parseTag(qsizetype start);
    bool readAttributes(bool collect);
    void parseText();
    void parseScript();
    void skipLineBreak();
    bool skipWhite();
    void setError(int code, qsizetype index);
    void emitToken(const THtmlTokenEvent &handler, QStringView token, bool decode);
    void appendDecoded(QString &out, QStringView text) const;

    // The page as lines; filled lazily when the page was given whole.
    mutable QStringList m_lines;
    mutable bool m_linesStale = false;
    // The page joined with CR LF after every line.
    QString m_source;
    // What Parse walks; emptied by any change to the page.
    QString m_work;

    // Walk state. Indexes count from 0; errors report them from 1.
    QStringView m_text;
    qsizetype m_pos = 0;
    State m_state = State::Normal;
    int m_errorCode = 0;
    qsizetype m_errorPos = 0;
    bool m_stopped = false;
    bool m_walking = false;

    QString m_currentTag;
    QString m_currentText;
    QStringList m_attributes;
    QString m_scratch;
};
