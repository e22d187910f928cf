#pragma once

#include <QColor>
#include <QJsonValue>
#include <QMap>
#include <QString>

namespace Vorn {

// readDwgColour: the colour of a record of the DWG import's JSON. An object
// {"r","g","b","a"} is that colour (components 0 when missing or not whole
// numbers, alpha 255; invalid when any lies outside 0-255); the one-letter
// string "K" is black drawn by block (raises *byBlock), "W" black; anything
// else is the colour of the record's layer, black for a layer not in
// `layerColours`. *byBlock, when given, is lowered first.
QColor readDwgColour(const QJsonValue &value, const QString &layer, const QMap<QString, QColor> &layerColours,
                     bool *byBlock = nullptr);

} // namespace Vorn
