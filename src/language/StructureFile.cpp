#include "language/StructureFile.h"

#include "base/Cp1251.h"
#include "language/Logging.h"
#include "language/StructureScan.h"

#include <QHash>

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimmed(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

QStringView unquoted(QStringView value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

// The names that fit a zero-separated list of kNameListBytes bytes: each name
// takes its length plus one, and one more zero ends the list. Every character
// decoded from the code page is one byte, so the length is the byte count.
template <typename Items, typename NameOf>
QStringList fittingNames(const Items &items, NameOf nameOf) {
    QStringList names;
    qsizetype used = 1;
    for (const auto &item : items) {
        const QString &name = nameOf(item);
        used += name.size() + 1;
        if (used > StructureFile::kNameListBytes) break;
        names.append(name);
    }
    return names;
}

}  // namespace

void scanStructureLines(QStringView all, const std::function<void(const StructureLine &)> &visit) {
    int number = 0;
    qsizetype pos = 0;
    const qsizetype size = all.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && all[end] != u'\r' && all[end] != u'\n') ++end;
        const QStringView line = trimmed(all.sliced(pos, end - pos));
        ++number;
        // CR LF, a lone CR and a lone LF all end a line.
        pos = end;
        if (pos < size && all[pos] == u'\r') ++pos;
        if (pos < size && all[pos] == u'\n') ++pos;

        if (line.isEmpty() || line.front() == u';') continue;

        StructureLine read;
        read.number = number;
        if (line.front() == u'[') {
            const qsizetype close = line.lastIndexOf(u']');
            if (close > 0) {
                read.kind = StructureLine::Section;
                read.name = trimmed(line.sliced(1, close - 1));
                visit(read);
                continue;
            }
            // No closing bracket: an ordinary line.
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0) {
            read.name = trimmed(line.first(equals));
            // A nameless key would end the list of key names: no key.
            if (!read.name.isEmpty()) {
                read.kind = StructureLine::Key;
                read.value = unquoted(trimmed(line.sliced(equals + 1)));
            }
        }
        visit(read);
    }
}

StructureFile StructureFile::parse(const QByteArray &bytes) {
    StructureFile file;
    const QString text = Cp1251::decode(bytes);

    qsizetype current = -1;  // the section the lines go to; -1 = none
    // Counted for the log: lines that name no key and keys written again are
    // dropped silently, which is not always what the author meant.
    int lines = 0, named = 0;

    scanStructureLines(text, [&](const StructureLine &line) {
        if (line.kind == StructureLine::Section) {
            // A nameless section would end the zero-separated list of
            // names; its lines belong to no section instead.
            if (line.name.isEmpty()) {
                current = -1;
                return;
            }
            const QString lower = line.name.toString().toLower();
            auto found = file.m_index.constFind(lower);
            if (found != file.m_index.constEnd()) {
                current = found.value();
            } else {
                current = file.m_sections.size();
                file.m_index.insert(lower, current);
                file.m_sections.append(Section{line.name.toString(), {}, {}});
            }
            return;
        }
        ++lines;
        // A line outside a section, or one that names no key, is ignored.
        if (current < 0 || line.kind != StructureLine::Key) return;
        ++named;
        Section &section = file.m_sections[current];
        QString lowerKey = line.name.toString().toLower();
        if (section.keyIndex.contains(lowerKey)) return;  // the first value counts
        section.keyIndex.insert(std::move(lowerKey), section.keys.size());
        section.keys.append(Key{line.name.toString(),
                                line.value.first(qMin<qsizetype>(line.value.size(), kMaxValueLength)).toString()});
    });
    if (lcLanguage().isDebugEnabled()) {
        int keys = 0;
        for (const Section &section : std::as_const(file.m_sections)) keys += int(section.keys.size());
        qCDebug(lcLanguage,
                "Parsed a structure file of %d bytes: %d sections, %d keys; ignored %d lines that name no key "
                "and %d keys written again",
                int(bytes.size()), int(file.m_sections.size()), keys, lines - named, named - keys);
    }
    return file;
}

QStringList StructureFile::sectionNames() const {
    return fittingNames(m_sections, [](const Section &s) -> const QString & { return s.name; });
}

const StructureFile::Section *StructureFile::find(const QString &section) const {
    const auto found = m_index.constFind(section.toLower());
    return found == m_index.constEnd() ? nullptr : &m_sections[found.value()];
}

bool StructureFile::hasSection(const QString &section) const { return find(section) != nullptr; }

QStringList StructureFile::keyNames(const QString &section) const {
    const Section *s = find(section);
    if (!s) return {};
    return fittingNames(s->keys, [](const Key &k) -> const QString & { return k.name; });
}

std::optional<QString> StructureFile::value(const QString &section, const QString &key) const {
    const Section *s = find(section);
    if (!s) return std::nullopt;
    const auto found = s->keyIndex.constFind(key.toLower());
    if (found == s->keyIndex.constEnd()) return std::nullopt;
    return s->keys[found.value()].value;
}

QString StructureFile::value(const QString &section, const QString &key, const QString &fallback) const {
    return value(section, key).value_or(fallback);
}
