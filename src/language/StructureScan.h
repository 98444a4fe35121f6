#pragma once
// The line-by-line reading of a structure file that StructureFile::parse
// builds its sections from. It is public so that a checker can point at the
// line of a section or key while reading the file exactly as the loader
// does.

#include <QString>
#include <QStringView>
#include <functional>

struct StructureLine {
    enum Kind {
        Section,  // "[name]"; name empty for a nameless section
        Key,      // "key=value", blanks and one pair of quotes removed
        Other,    // a line that names no key (no "=", or nothing before it)
    };
    Kind kind = Other;
    int number = 0;      // from 1
    QStringView name;    // section or key name
    QStringView value;   // a key's value, not yet cut to the value limit
};

// Calls visit for every line that is neither blank nor a comment, in order.
// text is the decoded file (CR LF, CR or LF line ends).
void scanStructureLines(QStringView text, const std::function<void(const StructureLine &)> &visit);
