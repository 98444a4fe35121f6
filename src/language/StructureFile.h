#pragma once
// A structure file read the way the profile functions of the manual's home
// platform read an initialization file: sections and keys found without
// regard to case, the first of two equal keys counts, blanks around names and
// values dropped, one pair of matching quotes around a value removed, blank
// lines and lines beginning with ";" ignored. The whole file is parsed into
// sections first; the loader builds from the parsed form.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class StructureFile {
public:
    // The limits the profile functions impose: a value is read as at most
    // this many characters; each list of names (the sections, the keys of one
    // section) is read into a buffer of this many bytes, each name followed by
    // a zero byte and one more zero at the end, and names beyond it are not seen.
    static constexpr int kMaxValueLength = 2047;
    static constexpr int kNameListBytes = 16384;

    StructureFile() = default;
    // Parses Windows-1251 bytes (CR LF, CR or LF line ends).
    static StructureFile parse(const QByteArray &bytes);

    // Section names in file order (each distinct name once, as first written),
    // cut at the name-list limit.
    QStringList sectionNames() const;
    // Every distinct section, those past the name-list limit included: the
    // loader tells the author when the two differ.
    qsizetype sectionCount() const { return m_sections.size(); }
    bool hasSection(const QString &section) const;
    // Key names of the section in file order (each distinct key once, as first
    // written), cut at the name-list limit. Empty for an unknown section.
    QStringList keyNames(const QString &section) const;
    // The value of the first occurrence of the key, cut to kMaxValueLength;
    // nothing when the section or key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &fallback) const;

private:
    struct Key {
        QString name;
        QString value;
    };
    struct Section {
        QString name;
        QList<Key> keys;  // first occurrence of each key only
        QHash<QString, qsizetype> keyIndex;  // lower-cased key name -> keys
    };
    const Section *find(const QString &section) const;
    QList<Section> m_sections;  // a section written twice is merged into its first occurrence
    QHash<QString, qsizetype> m_index;  // lower-cased section name -> m_sections
};
