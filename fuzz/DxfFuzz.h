#pragma once

// The DXF targets' shared step: the drawing read as the import worker reads
// it (one thread: the entities section is only split past 4 MiB, far beyond
// an input of the engine's size), and the envelope parsed as the program
// parses the worker's output. An envelope that is no JSON object would be
// reported to the user as a broken worker, so it stops the input.

#include "io/dxf/DxfImport.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <string_view>

namespace VornFuzz {

inline void importDxfChecked(std::string_view bytes)
{
    Vorn::Dxf::ImportOptions options;
    options.threads = 1;
    const Vorn::Dxf::ImportResult result = Vorn::Dxf::importDxf(bytes, options);
    QJsonParseError error{};
    const QJsonDocument envelope =
        QJsonDocument::fromJson(QByteArray::fromRawData(result.json.data(), qsizetype(result.json.size())), &error);
    if (error.error != QJsonParseError::NoError || !envelope.isObject())
        __builtin_trap();
}

} // namespace VornFuzz
