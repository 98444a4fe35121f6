// Action texts come from structure files and from links in pages, so the
// splitter must take any text. Checks what every caller relies on.

#include "language/SkCommand.h"

#include <cstdint>
#include <cstdlib>

#include <QString>

static void require(bool condition) {
    if (!condition) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TSkCommand parsed(text);
    require(parsed.Count() == parsed.Commands.size());
    require(parsed.Count() <= text.count(QStringLiteral("//")) + 1);
    for (int i = 0; i < parsed.Count(); ++i) {
        const RCommand &command = parsed.Commands[i];
        require(!command.Word.isEmpty());
        require(!command.Word.contains(QLatin1Char('*')) && !command.Word.contains(QStringLiteral("//")));
        require(!command.ArgText.contains(QStringLiteral("//")));
        for (const QString &arg : command.Args) require(!arg.isEmpty() && !arg.contains(QLatin1Char('*')));
        require(text.endsWith(command.Rest));
        // Each command's rest is what follows it, so rests shrink along the chain.
        if (i > 0) require(command.Rest.size() < parsed.Commands[i - 1].Rest.size());

        // A rebuilt command is handed on and parsed again: it must come back
        // as the same single command.
        const TSkCommand again(parsed.Rebuild(i));
        require(again.Count() == 1);
        require(again.Commands[0].Args == command.Args);
        require(again.Commands[0].Word == command.Word.toLower());
    }
    require(parsed.Rebuild(parsed.Count()).isEmpty());
    return 0;
}
