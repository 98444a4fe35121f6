// Request blocks come from other programs through the request channel.
// Input: one block as it arrives.

#include "base/Cp1251.h"
#include "base/CopyData.h"

#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QtEndian>

static void require(bool condition) {
    if (!condition) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // A copy of exactly the input's length, so that a read past the block is
    // caught by the address checker rather than landing in spare capacity.
    const QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<CopyDataRequest> request = parseCopyData(block);
    require(request.has_value() == (block.size() >= kRequestMinBlock));
    if (!request) return 0;
    require(request->Code == qFromLittleEndian<quint16>(block.constData()));
    // The name is the bytes from offset 16 up to the first zero, at most 274.
    const QByteArray field = block.mid(kRequestNameOffset, kRequestNameMax);
    const qsizetype zero = field.indexOf('\0');
    const QByteArray name = zero < 0 ? field : field.left(zero);
    require(request->Name == Cp1251::decode(name));
    // What a companion sends for that request reads back the same; with an
    // empty name its block is one byte short of a request, and is none.
    const std::optional<CopyDataRequest> again = parseCopyData(makeCopyDataBlock(request->Code, name));
    require(again.has_value() == !name.isEmpty());
    if (again) require(again->Code == request->Code && again->Name == request->Name);
    return 0;
}
