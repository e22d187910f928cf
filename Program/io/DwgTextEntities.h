#pragma once

#include <QJsonObject>
#include <QString>

namespace Vorn {

// dwgTextRunsJson: the record's "runs" array as compact JSON, empty when it
// has none.
[[nodiscard]] QString dwgTextRunsJson(const QJsonObject &entity);

// dwgTextBlocksJson: the record's paragraph "blocks" as compact JSON with
// their indents, margins and tab stops turned from drawing units into scene
// units by `scale`; every other key kept. Empty when it has none.
[[nodiscard]] QString dwgTextBlocksJson(const QJsonObject &entity, double scale);

} // namespace Vorn
