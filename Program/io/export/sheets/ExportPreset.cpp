#include "io/export/sheets/ExportPreset.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace Vorn {

namespace {

int exportPresetInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    return std::isfinite(d) && d == std::floor(d) && std::abs(d) < 2147483648.0 ? int(d) : 0;
}

} // namespace

QByteArray exportPresetJson(const ExportPreset &preset)
{
    const QJsonObject object{{QStringLiteral("format"), preset.format.value_or(0)},
                             {QStringLiteral("background"), preset.background.value_or(0)},
                             {QStringLiteral("pdfDpi"), preset.pdfDpi.value_or(0)},
                             {QStringLiteral("imgWidth"), preset.imgWidth.value_or(0)},
                             {QStringLiteral("imgHeight"), preset.imgHeight.value_or(0)},
                             {QStringLiteral("imgKeepAspect"), preset.imgKeepAspect.value_or(false)},
                             {QStringLiteral("jpgQuality"), preset.jpgQuality.value_or(0)},
                             {QStringLiteral("combine"), preset.combine.value_or(0)}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<ExportPreset> readExportPreset(const QByteArray &bytes, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = QStringLiteral("Preset is not valid JSON:\n%1").arg(parse.errorString());
        return std::nullopt;
    }
    const QJsonObject o = document.object();
    ExportPreset preset;
    auto integer = [&o](const char *key, std::optional<int> &field) {
        if (o.contains(QLatin1StringView(key)))
            field = exportPresetInteger(o.value(QLatin1StringView(key)));
    };
    integer("format", preset.format);
    integer("background", preset.background);
    integer("pdfDpi", preset.pdfDpi);
    integer("imgWidth", preset.imgWidth);
    integer("imgHeight", preset.imgHeight);
    if (o.contains(QStringLiteral("imgKeepAspect"))) {
        const QJsonValue keep = o.value(QStringLiteral("imgKeepAspect"));
        preset.imgKeepAspect = keep.isBool() && keep.toBool();
    }
    integer("jpgQuality", preset.jpgQuality);
    integer("combine", preset.combine);
    return preset;
}

} // namespace Vorn
