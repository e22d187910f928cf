#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace Vorn {

// ExportPreset: the eight option values of the sheet export that a preset
// file carries (no sheets, output path or rasterise choice). Loading takes
// any subset: an absent member stays unset and leaves its control alone.
struct ExportPreset
{
    std::optional<int> format;     // 0 PDF, 1 PNG, 2 JPEG
    std::optional<int> background; // 0 white, 1 black, 2 transparent (PNG only)
    std::optional<int> pdfDpi;
    std::optional<int> imgWidth;
    std::optional<int> imgHeight;
    std::optional<bool> imgKeepAspect;
    std::optional<int> jpgQuality;
    std::optional<int> combine; // 0 one PDF, 1 one file per sheet

    bool operator==(const ExportPreset &) const = default;
};

// exportPresetJson: the preset file's bytes: every member, in Qt's indented
// JSON (members sorted by key); unset members are written as 0 or false.
[[nodiscard]] QByteArray exportPresetJson(const ExportPreset &preset);

// readExportPreset: the members present in the bytes; a number that is not
// integral reads as 0 and a non-boolean "imgKeepAspect" as false (the dialog's
// spin boxes clamp). Empty with the reason ("Preset is not valid JSON:\n" and
// the parser's text) when the bytes are no JSON object.
[[nodiscard]] std::optional<ExportPreset> readExportPreset(const QByteArray &bytes, QString *error);

} // namespace Vorn
