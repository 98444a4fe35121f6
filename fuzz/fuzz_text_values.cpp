// Values as structure files and page links carry them: integers, colours,
// captions and relative paths, plus the mount table and code-page bytes.
// Besides not crashing, each function must keep the promise it makes.

#include "base/Cp1251.h"
#include "base/PathUtils.h"
#include "base/SystemUtils.h"
#include "base/TextUtils.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Two header bytes come first: the first picks the check and the second is the length limit
    // that ShortenText gets.
    if (size < 2) return 0;
    const int selector = data[0];
    const int number = data[1];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    // The same decoded text feeds every check, and case 5 requires that encoding it gives back
    // exactly these bytes.
    const QString text = Cp1251::decode(bytes);

    // Six checks share the first byte; for example, 7 % 6 is 1 and checks the colour reader.
    switch (selector % 6) {
    case 0:
        try {
            const int value = TextToInt(text);
            // A value that reads must read again from its own decimal form to the same number.
            check(TextToInt(QString::number(value)) == value);
        } catch (const ConversionError &e) {
            // A refused integer's message must begin with a quote mark.
            check(e.message().startsWith(QLatin1Char('\'')));
        }
        break;
    case 1:
        try {
            check(TextToColor(text).isValid());
        } catch (const ConversionError &) {
        }
        break;
    case 2: {
        const QString shortened = ShortenText(text, number);
        // A limit of 0 is exempt; a limit of 5 allows at most 5 characters.
        check(number == 0 || shortened.size() <= number);
        const QString collapsed = CollapseSpaces(text);
        check(!collapsed.contains(QLatin1String("  ")) && !collapsed.contains(QLatin1Char('\r')) &&
              !collapsed.contains(QLatin1Char('\n')));
        break;
    }
    case 3: {
        const QString resolved = ResolvePath(text, QStringLiteral("C:\\x\\y\\"));
        // Only non-empty paths without a drive must stay under the base's drive and keep no ".."
        // part after resolving.
        if (!text.isEmpty() && !HasDrive(text)) {
            check(resolved.startsWith(QLatin1String("C:\\")));
            check(!resolved.split(QLatin1Char('\\')).contains(QLatin1String("..")));
        }
        break;
    }
    case 4:
        // Each parsed mount is looked up alone against the text; only a crash fails here.
        for (const MountEntry &mount : parseMountInfo(bytes)) mountHolding({mount}, text);
        break;
    case 5:
        check(Cp1251::encode(text) == bytes);
        check(Cp1251::encodeStrict(text) == bytes);
        break;
    }
    return 0;
}
