/*
 * Reads a request's code and name from a data block, and builds blocks of the same layout.
 */
#include "base/CopyData.h"

#include "base/Cp1251.h"

#include <QtEndian>

std::optional<CopyDataRequest> parseCopyData(const QByteArray &block) {
    if (block.size() < kRequestMinBlock) return std::nullopt;
    CopyDataRequest request;
    request.Code = qFromLittleEndian<quint16>(block.constData());
    // mid() stops at the end of the block, so a name with no zero byte ends with the block.
    QByteArray name = block.mid(kRequestNameOffset, kRequestNameMax);
    const qsizetype zero = name.indexOf('\0');
    if (zero >= 0) name.truncate(zero);
    request.Name = Cp1251::decode(name);
    return request;
}

QByteArray makeCopyDataBlock(quint16 code, const QByteArray &name) {
    QByteArray block(kRequestNameOffset, '\0');
    // The code overwrites the first two of the 16 zero bytes. For example, code 1 with the name
    // "a.bmp" makes a block of 16 + 5 + 1 = 22 bytes.
    qToLittleEndian(code, block.data());
    block += name;
    block += '\0';
    return block;
}
