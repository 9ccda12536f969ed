/*
 * Converts between Windows-1251 bytes and QString with a new Qt converter for each call, so no
 * state carries over.
 */
#include "ui/Cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace cp1251 {

QString toUnicode(std::string_view bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string fromUnicode(const QString& text)
{
    QStringEncoder encoder("windows-1251", QStringConverter::Flag::ConvertInvalidToNull);
    const QByteArray bytes = encoder.encode(text);
    std::string out(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Unencodable characters arrive as zero bytes; a real U+0000 also becomes '?'.
    for (char& c : out)
        if (c == '\0')
            c = '?';
    return out;
}

}  // namespace cp1251
