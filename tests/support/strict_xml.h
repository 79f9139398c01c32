#pragma once

#include <QByteArrayView>
#include <QString>

#include <expat.h>

#include <memory>

// Why a strict XML 1.0 parser (expat) refuses the bytes; empty when it accepts them. Files the
// program writes are read by other programs, which are not as lenient as its own reader.
inline QString strictXmlError(QByteArrayView bytes)
{
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                              &XML_ParserFree);
    if (!parser)
        return QStringLiteral("no parser");
    if (XML_Parse(parser.get(), bytes.data(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK)
        return QString();
    return QStringLiteral("%1 at line %2, column %3")
        .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser.get()))))
        .arg(XML_GetCurrentLineNumber(parser.get()))
        .arg(XML_GetCurrentColumnNumber(parser.get()) + 1);
}
